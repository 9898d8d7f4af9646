/*
 * Turns an asset file into a sprite by resolving its path, reading the bytes and decoding them
 * into a texture. A failure in any of these steps ends in the same log line and a null result.
 */
#include "core/pictures.h"

#include <cstdint>
#include <span>

#include "core/log.h"
#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"

namespace Quinterra {

std::shared_ptr<uikit::Sprite> LoadPicture(const std::string& relative) {
    // No name means no picture, which is not an error, so this returns before anything is logged.
    if (relative.empty()) return nullptr;
    const std::string path = engine::Assets::Resolve(relative);
    const auto bytes = path.empty() ? std::nullopt : engine::Files::Read(path);
    auto texture = std::make_shared<uikit::Texture2D>();
    std::string error;
    // The test of bytes has to come first, because the decoding dereferences it. When the read
    // itself failed, error stays empty and the log line ends without a reason.
    if (!bytes || !texture->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                                      &error)) {
        Log::Show("Picture " + relative + " cannot be read " + error, Log::LogType::ERROR);
        return nullptr;
    }
    texture->name = relative;
    // The size is known only after decoding, so the rectangle cannot be made earlier.
    auto sprite = uikit::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                              static_cast<float>(texture->height())),
                                        engine::Vector2(0.5f, 0.5f));
    if (sprite) sprite->name = relative;
    return sprite;
}

}  // namespace Quinterra
