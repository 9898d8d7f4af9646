#pragma once
// The API's miscellaneous calls, built into every sandbox and signed: POST "player/support"
// (each message kept, decoded and raw), GET "player/videos" (a seeded playlist), the two
// "watched" POSTs (counted), plus seeded HEAD answers and the content host's configuration
// files for the app's run. Thread-safe.
#include "sandbox/message.h"
#include "sandbox/object_store.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

class Sandbox;

struct SupportMessage {
    std::string message;  // the body's "message", JSON-decoded (still form-escaped as sent)
    std::string rawBody;  // the body as received
    std::string playerId;  // the signer's
};

class MiscCalls {
public:
    // Adds the routes to the sandbox's API host; the sandbox does this when it is made.
    void Install(Sandbox& sandbox);

    std::vector<SupportMessage> SupportMessages() const;
    // The reply of GET "player/videos"; {"items": []} unless seeded.
    void SetPlaylist(std::string json);
    // POSTs to "player/videos/{id}/watched" per id (percent-decoded), and to
    // "player/videos/ads/watched".
    int WatchedCount(const std::string& videoId) const;
    int AdWatchedCount() const;
    void Clear();

    // A HEAD of `path` (absolute, as on the request line) on `host` answers `status`.
    void SeedHeadStatus(HostKind host, std::string path, int status);

private:
    mutable std::mutex m_mutex;
    Sandbox* m_sandbox = nullptr;
    std::vector<SupportMessage> m_support;
    std::map<std::string, int, std::less<>> m_watched;
    int m_adsWatched = 0;
};

// The configuration the app starts with: the shipped assets/sandbox/config.json.
std::string DefaultConfiguration();
// Puts `body` at "games/<gameId>/conf/<environment>/config.json" for each of the four
// environments' folders.
void SeedConfiguration(ObjectStore& content, std::string_view gameId, const std::string& body = DefaultConfiguration());

}  // namespace sandbox
