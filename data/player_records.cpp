/*
 * Turns an avatar texture into Base64 JPEG text and finds the signed-in player or the opponent in
 * a list of participants. The lookups ask one process-wide source for the local id, once per call,
 * and return pointers into the caller's vector, which hold only while that vector is unchanged.
 */
#include "data/player_records.h"

#include <utility>

#include "core/log.h"
#include "platform/base/encoding.h"
#include "platform/engine/process_state.h"
#include "platform/uikit/texture.h"

namespace Quinterra {

namespace {

// Target pixel (x, y) takes the bilinear sample of the source at (x / width, y / height), with
// no half-pixel offset.
uikit::Texture2D Scaled(const uikit::Texture2D& source, int width, int height) {
    uikit::Texture2D scaled(width, height);
    std::vector<uikit::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    // Rows are the outer loop, so pixel (x, y) lands at index y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(source.GetPixelBilinear(static_cast<float>(x) / width, static_cast<float>(y) / height));
    scaled.SetPixels(pixels);
    scaled.Apply();
    return scaled;
}

}  // namespace

AvatarImages::AvatarImages(const uikit::Texture2D& texture) {
    const std::vector<std::uint8_t> jpeg = Scaled(texture, BIG_WIDTH, BIG_HEIGHT).EncodeToJPG();
    // Returning here leaves both texts empty, so IsInitialized() stays false.
    if (jpeg.empty()) {
        Log::Show("Error serializing image", Log::LogType::ERROR);
        return;
    }
    big = base::Base64Encode(jpeg);
}

namespace {
std::function<std::string()>& LocalPlayerIdSourceSlot() {
    // A function-local static is built on first use, so it is ready even during static
    // initialisation.
    static std::function<std::string()> source;
    return source;
}
// The constant exists for its initialiser, which registers the reset that drops the installed
// source.
const bool kResetRegistered = engine::OnProcessReset([] { LocalPlayerIdSourceSlot() = nullptr; });
}  // namespace

void Player::SetLocalPlayerIdSource(std::function<std::string()> source) {
    LocalPlayerIdSourceSlot() = std::move(source);
}

std::string Player::LocalPlayerId() {
    const auto& source = LocalPlayerIdSourceSlot();
    // Calling an empty std::function would throw, hence the test.
    return source ? source() : std::string();
}

const Player* Player::GetPlayer(const std::vector<Player>& players) {
    const std::string local = LocalPlayerId();
    for (const Player& player : players) {
        if (player.id == local) return &player;
    }
    return nullptr;
}

const Player* Player::GetOpponent(const std::vector<Player>& players) {
    const std::string local = LocalPlayerId();
    for (const Player& player : players) {
        if (player.id != local) return &player;
    }
    return nullptr;
}

bool Player::IsBracketPlayerTie(const std::vector<Player>& players) {
    const Player* own = GetPlayer(players);
    // A tie with status "pending" gives true, with "finished" false.
    return own != nullptr && own->state == "T" && own->status != STATUS_FINISHED;
}

}  // namespace Quinterra
