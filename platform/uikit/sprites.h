#pragma once
// Sprites by name from the assets folder: "icons/coin" reads assets/icons/coin.png (a name
// with its extension works too). Each name is read once; a file that is missing or is not a
// PNG gives null (so an image shows its plain colour) and is logged once.
#include <memory>
#include <string>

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
