/*
 * Finds sprites by name through one process-wide cache guarded by a mutex. Load answers from the
 * cache or has Read resolve, check and decode the file, then stores the outcome, failures
 * included. Register puts a ready sprite in the same map, where Load meets it before looking at
 * any file.
 */
#include "platform/uikit/sprites.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <span>

#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/process_state.h"

namespace uikit {

namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;  // null: could not be read
};

// Built on first use, so it is ready whatever the order of static initialisation.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool IsPng(const std::string& bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test must come first, since std::equal reads eight bytes. The bytes are compared as
    // unsigned because 0x89 would be negative in a signed char.
    return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, reinterpret_cast<const unsigned char*>(bytes.data()));
}

std::shared_ptr<Sprite> Read(const std::string& name) {
    std::string path = engine::Assets::Resolve(name);
    std::optional<std::string> bytes;
    if (!path.empty()) bytes = engine::Files::Read(path);
    // "icons/coin" is tried as it stands and then as "icons/coin.png". A dot anywhere in the name,
    // even in a folder, rules out the second try.
    if (!bytes && name.find('.') == std::string::npos) {
        path = engine::Assets::Resolve(name + ".png");
        if (!path.empty()) bytes = engine::Files::Read(path);
    }
    if (!bytes) {
        engine::Debug::LogError("Sprites: no picture \"" + name + "\" in the assets");
        return nullptr;
    }
    if (!IsPng(*bytes)) {
        engine::Debug::LogError("Sprites: \"" + name + "\" is not a PNG picture");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>();
    std::string error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (!texture->LoadImage(std::span<const std::uint8_t>(data, bytes->size()), &error)) {
        engine::Debug::LogError("Sprites: \"" + name + "\" does not decode: " + error);
        return nullptr;
    }
    texture->name = name;
    auto sprite = Sprite::Create(texture, engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                                       static_cast<float>(texture->height())),
                                 {0.5f, 0.5f});
    if (sprite) sprite->name = name;
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Sprites::Load(const std::string& name) {
    Cache& cache = TheCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        // The key is the exact spelling, so "icons/coin" and "icons/coin.png" are separate entries
        // with separate sprites. A stored null is returned as it is, without another read or log
        // line.
        if (auto it = cache.sprites.find(name); it != cache.sprites.end()) return it->second;
    }
    std::shared_ptr<Sprite> sprite = Read(name);
    std::lock_guard<std::mutex> lock(cache.mutex);
    // The file was read without the lock, so another thread may have stored this name meanwhile.
    // emplace keeps the entry already there, and both callers get that one.
    return cache.sprites.emplace(name, std::move(sprite)).first->second;
}

void Sprites::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Replaces an existing entry, including a remembered failure; holders of the old sprite keep
    // it.
    cache.sprites[name] = std::move(sprite);
}

void Sprites::ClearCache() {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.sprites.clear();
}

namespace {
const bool kReset = engine::OnProcessReset(&Sprites::ClearCache);
}  // namespace

}  // namespace uikit
