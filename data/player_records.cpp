#include "data/player_records.h"

#include <utility>

namespace Quinterra {

namespace {
std::function<std::string()>& LocalPlayerIdSourceSlot() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

void Player::SetLocalPlayerIdSource(std::function<std::string()> source) {
    LocalPlayerIdSourceSlot() = std::move(source);
}

std::string Player::LocalPlayerId() {
    const auto& source = LocalPlayerIdSourceSlot();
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
    return own != nullptr && own->state == "T" && own->status != STATUS_FINISHED;
}

}  // namespace Quinterra
