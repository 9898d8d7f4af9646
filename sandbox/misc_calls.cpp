/*
 * Registers the support, video and ad routes on the sandbox and keeps what they receive for tests
 * to read back. Handlers and readers share the message list and counters under one mutex. Install
 * must come first, because the playlist and HEAD seeding go through the sandbox pointer it stores
 * and do nothing without it. The ad route also pays a reward through the player's wallet. Separate
 * functions load the app's configuration and copy it into the content host's store.
 */
#include "sandbox/misc_calls.h"

#include "platform/base/encoding.h"
#include "platform/engine/files.h"
#include "sandbox/accounts.h"
#include "sandbox/sandbox.h"
#include "sandbox/wallet.h"

#include <nlohmann/json.hpp>

namespace sandbox {
namespace {

Response Empty() { return Response::Json(200, "{}"); }

constexpr const char* kEmptyPlaylist = R"({"items":[]})";
constexpr double kDefaultAdReward = 5;

// Served when the shipped file cannot be read: no maintenance, no store pages, no promos.
constexpr const char* kEmptyConfiguration =
    R"({"marketsURL":{"android":"","ios":""},"promo":[],"setup":{"maintenance":false},"initialPromo":{"steps":[]}})";

}  // namespace

void MiscCalls::Install(Sandbox& sandbox) {
    {
        std::lock_guard lock(m_mutex);
        m_sandbox = &sandbox;
    }
    sandbox.AddRoute(
        "POST", "player/support",
        [this](const Request& request) {
            auto json = nlohmann::json::parse(request.body, nullptr, false);
            // Parsing does not throw, so broken JSON, a non-object and a "message" that is not
            // text all end in the same 400, and nothing is kept.
            if (json.is_discarded() || !json.is_object() || !json.contains("message") || !json["message"].is_string())
                return Response::Error(400, "BadRequest", "a support message needs a text \"message\"");
            std::lock_guard lock(m_mutex);
            m_support.push_back({json["message"].get<std::string>(), request.body, request.playerId});
            return Empty();
        },
        Signing::Signed);
    sandbox.Reply("GET", "player/videos", kEmptyPlaylist);
    sandbox.AddRoute(
        "POST", "player/videos/{id}/watched",
        [this](const Request& request) {
            std::lock_guard lock(m_mutex);
            // A first view starts from 0. The id is decoded, so "a%20b" in the path counts for "a
            // b", the form WatchedCount must be given.
            ++m_watched[base::PercentDecode(request.params.at("id"))];
            return Empty();
        },
        Signing::Signed);
    // Added last, so it wins over the {id} route.
    sandbox.AddRoute(
        "POST", "player/videos/ads/watched",
        [this, &sandbox](const Request& request) {
            {
                // The lock covers only the counter and is released before the account lookup and
                // the wallet move.
                std::lock_guard lock(m_mutex);
                ++m_adsWatched;
            }
            // The player's ad reward in ZB (5 without ad settings), with its entry and push.
            double reward = kDefaultAdReward;
            // The default of 5 stands unless the account has an "ad" object with a numeric
            // "rewardAmount"; a missing or mistyped piece leaves it in place.
            if (const std::optional<AccountView> account = sandbox.Accounts().FindByPlayer(request.playerId)) {
                const auto ad = account->userGame.find("ad");
                if (ad != account->userGame.end() && ad->is_object()) {
                    const auto amount = ad->find("rewardAmount");
                    if (amount != ad->end() && amount->is_number()) reward = amount->get<double>();
                }
            }
            // A reward of 0 or less still counts the view and answers 200, but moves no money.
            if (!request.playerId.empty() && reward > 0)
                sandbox.Wallets().Move(request.playerId,
                                       WalletMove{.currency = "ZB", .amount = reward, .name = "video_ad"});
            return Empty();
        },
        Signing::Signed);
}

std::vector<SupportMessage> MiscCalls::SupportMessages() const {
    std::lock_guard lock(m_mutex);
    return m_support;
}

void MiscCalls::SetPlaylist(std::string json) {
    // The pointer is copied under the lock and used after it, so m_mutex is not held during the
    // call into the sandbox.
    Sandbox* sandbox;
    {
        std::lock_guard lock(m_mutex);
        sandbox = m_sandbox;
    }
    if (sandbox) sandbox->Reply("GET", "player/videos", std::move(json));
}

int MiscCalls::WatchedCount(const std::string& videoId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_watched.find(videoId);
    // Uses find, so asking about an unknown video adds no entry.
    return it == m_watched.end() ? 0 : it->second;
}

int MiscCalls::AdWatchedCount() const {
    std::lock_guard lock(m_mutex);
    return m_adsWatched;
}

void MiscCalls::Clear() {
    std::lock_guard lock(m_mutex);
    m_support.clear();
    m_watched.clear();
    m_adsWatched = 0;
    if (m_sandbox) m_sandbox->Reply("GET", "player/videos", kEmptyPlaylist);
}

void MiscCalls::SeedHeadStatus(HostKind host, std::string path, int status) {
    Sandbox* sandbox;
    {
        std::lock_guard lock(m_mutex);
        sandbox = m_sandbox;
    }
    if (!sandbox) return;
    sandbox->AddRoute(host, "HEAD", std::move(path), [status](const Request&) { return Response::Json(status, ""); });
}

std::string DefaultConfiguration() {
    std::optional<std::string> body = engine::Files::Read(std::string(ORVEL_ASSETS_DIR) + "/sandbox/config.json");
    // An empty file is treated like an unreadable one and gives the built-in configuration.
    return body && !body->empty() ? std::move(*body) : std::string(kEmptyConfiguration);
}

void SeedConfiguration(ObjectStore& content, std::string_view gameId, const std::string& body) {
    for (const char* folder : {"sand_box", "production", "beta", "development"})
        content.Put("games/" + std::string(gameId) + "/conf/" + folder + "/config.json", body, "application/json");
}

}  // namespace sandbox
