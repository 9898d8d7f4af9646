/*
 * Turns scripted replies into ad events for the registered listeners. A call is recorded at once,
 * while its events come later, when the callback handed to Answer runs. Listeners are held as
 * plain pointers that are not owned, so one must be removed before it is destroyed.
 */
#include "platform/services/ad_service.h"

#include <algorithm>

namespace services {

AdServiceStand::AdServiceStand(std::vector<std::string> placements)
    : StandIn("AdService"), m_placements(std::move(placements)) {}

AdServiceStand::~AdServiceStand() = default;

void AdServiceStand::AddListener(AdListener* listener) {
    Record("AddListener");
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void AdServiceStand::RemoveListener(AdListener* listener) {
    Record("RemoveListener");
    std::erase(m_listeners, listener);
}

template <class F>
void AdServiceStand::Tell(F&& tell) {
    const std::vector<AdListener*> listeners = m_listeners;
    // The second lookup skips a listener that an earlier one removed during this round; one added
    // during the round waits for the next event.
    for (AdListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) tell(*listener);
}

void AdServiceStand::Initialize(const std::string& gameId, bool testMode) {
    Record("Initialize", {gameId, testMode ? "test" : "live"});
    Answer("Initialize", Reply::Ok(), [this](const Reply& reply) {
        m_initialized = true;
        // Values in the scripted reply replace the constructor's placements, so a test can make
        // only some of them ready.
        const std::vector<std::string> ready = reply.values.empty() ? m_placements : reply.values;
        for (const std::string& placement : ready) Tell([&](AdListener& l) { l.OnAdReady(placement); });
    });
}

void AdServiceStand::Show(const std::string& placementId) {
    Record("Show", {placementId});
    Answer("Show", Reply::Outcome("finished"), [this, placementId](const Reply& reply) {
        if (reply.outcome == "error") {
            Tell([&](AdListener& l) { l.OnAdError(reply.value()); });
            return;
        }
        Tell([&](AdListener& l) { l.OnAdStarted(placementId); });
        // An outcome other than "skipped" or "failed" ends as Finished, a plain "ok" included.
        AdShowResult result = AdShowResult::Finished;
        if (reply.outcome == "skipped") result = AdShowResult::Skipped;
        if (reply.outcome == "failed") result = AdShowResult::Failed;
        Tell([&](AdListener& l) { l.OnAdFinished(placementId, result); });
    });
}

}  // namespace services
