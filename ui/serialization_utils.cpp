/*
 * Converts in both directions through an in-memory JPEG, PNG and Base64 step, reporting each
 * failure through the log instead of to the caller.
 */
#include "ui/serialization_utils.h"

#include "core/log.h"
#include "platform/base/encoding.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"

namespace Quinterra {

std::string SerializationUtils::SerializeSprite(const uikit::Texture2D* texture) {
    // A null or zero-sized texture becomes an empty buffer, so the check below covers it together
    // with an encoder that yields nothing.
    const std::vector<std::uint8_t> jpeg =
        texture && texture->width() > 0 && texture->height() > 0 ? texture->EncodeToJPG() : std::vector<std::uint8_t>();
    if (jpeg.empty()) {
        Log::Show(SERIALIZE_ERROR, Log::LogType::ERROR);
        return {};
    }
    return base::Base64Encode(jpeg);
}

std::shared_ptr<uikit::Sprite> SerializationUtils::DeserializeSprite(std::string_view serializedData) {
    const std::optional<std::vector<std::uint8_t>> bytes = base::Base64Decode(serializedData);
    // The 2 by 2 size is only a starting value: LoadImage gives the texture the picture's own
    // size, which is why the sprite's rectangle is read after it.
    auto texture = std::make_shared<uikit::Texture2D>(2, 2);
    if (!bytes || bytes->empty() || !texture->LoadImage(*bytes)) {
        Log::Show(DESERIALIZE_ERROR, Log::LogType::ERROR);
        return nullptr;
    }
    texture->Apply();
    auto sprite = uikit::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                              static_cast<float>(texture->height())),
                                        {0.5f, 0.5f});
    if (!sprite) Log::Show(DESERIALIZE_ERROR, Log::LogType::ERROR);
    return sprite;
}

}  // namespace Quinterra
