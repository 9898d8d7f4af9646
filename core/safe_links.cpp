/*
 * Checks which scheme a link starts with and passes it to the system only if that scheme is
 * allowed; OpenSafeLink leaves the decision to IsSafeLink.
 */
#include "core/safe_links.h"

#include <string>

#include "core/log.h"
#include "platform/engine/application.h"

namespace Quinterra {

bool IsSafeLink(std::string_view url, bool allowStoreSchemes) {
    // Something must follow the scheme: "https://" alone opens nothing useful.
    auto opens = [&](std::string_view scheme) { return url.size() > scheme.size() && url.starts_with(scheme); };
    if (opens("https://")) return true;
    return allowStoreSchemes && (opens("market://") || opens("itms-apps://"));
}

bool OpenSafeLink(std::string_view url, bool allowStoreSchemes) {
    if (!IsSafeLink(url, allowStoreSchemes)) {
        Log::Show("Link refused, not a safe address: " + std::string(url), Log::LogType::WARNING);
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}

}  // namespace Quinterra
