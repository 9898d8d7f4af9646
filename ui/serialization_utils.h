#pragma once
// Pictures as text: a texture to Base64 of its JPEG, and Base64 of a PNG or JPEG back to a
// sprite. Neither throws: a failure is one error line and an empty result.
#include <memory>
#include <string>
#include <string_view>

namespace uikit {
class Sprite;
class Texture2D;
}  // namespace uikit

namespace Quinterra {

class SerializationUtils {
public:
    static constexpr const char* SERIALIZE_ERROR = "Error serializing image";
    static constexpr const char* DESERIALIZE_ERROR = "Invalid image string or unable to deserialize";

    // JPEG at the platform's default quality, then Base64 (standard alphabet, padded); "" on
    // failure.
    static std::string SerializeSprite(const uikit::Texture2D* texture);
    // A sprite over the whole decoded picture, pivot in the centre; null on failure.
    static std::shared_ptr<uikit::Sprite> DeserializeSprite(std::string_view serializedData);
};

}  // namespace Quinterra
