#pragma once
// Pictures that asset data names by their files in the assets folder.
#include <memory>
#include <string>

namespace uikit {
class Sprite;
}

namespace Quinterra {

// The picture as a sprite over the whole of it, named after the file; null for an empty name,
// and null (logged) when the file cannot be read or decoded.
std::shared_ptr<uikit::Sprite> LoadPicture(const std::string& relative);

}  // namespace Quinterra
