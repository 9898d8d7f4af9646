#pragma once
// Sprites by name from the assets folder: "icons/coin" reads assets/icons/coin.png (a name
// with its extension works too). Each name is read once; a file that is missing or is not a
// PNG gives null (so an image shows its plain colour) and is logged once.
#include <memory>
#include <string>

#include "platform/engine/asset_name.h"
#include "platform/uikit/sprite.h"

namespace uikit {

class Sprites {
public:
    static std::shared_ptr<Sprite> Load(const std::string& name);
    // A sprite made by code, found by Load under `name`.
    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    // Forgets what was loaded; for tests.
    static void ClearCache();
};

}  // namespace uikit

// An asset field naming a sprite: engine::AssetName<uikit::Sprite>, read through Sprites::Load.
template <>
struct engine::AssetResolver<uikit::Sprite> {
    static std::shared_ptr<uikit::Sprite> Resolve(const std::string& name) {
        return name.empty() ? nullptr : uikit::Sprites::Load(name);
    }
};
