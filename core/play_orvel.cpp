/*
 * Connects the play buttons of game scenes to the platform manager. Start replaces a button's
 * listeners with one handler, and each tap asks ManagerToOpen for a manager before calling
 * ShowOrvel. The manager is looked up at the tap and not at Start, so it may appear or go in
 * between.
 */
#include "core/play_orvel.h"

#include <string>

#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/uikit/selectable.h"

namespace Quinterra {

namespace {

// The manager when a tap may open the platform now; otherwise none, and a log line.
ORVELManager* ManagerToOpen(const char* who) {
    ORVELManager* manager = ORVELManager::Instance();
    // The null test comes first because the two after it call the manager. A null reason means
    // that nothing stands in the way.
    const char* why = !manager                 ? "there is no platform manager"
                      : manager->isOrvelOpen() ? "the platform is open"
                      : manager->LauncherBusy() ? "a scene switch is under way"
                                                : nullptr;
    if (!why) return manager;
    Log::Show(std::string(who) + ": the platform is not opened: " + why);
    return nullptr;
}

}  // namespace

void PlayOrvel::Start() {
    if (!playOrvelButton) {
        Log::Show("PlayOrvel: no button on " + gameObject()->name(), Log::LogType::ERROR);
        return;
    }
    // Clearing has to come before adding, or the new handler would be removed too.
    playOrvelButton->onClick.RemoveAllListeners();
    playOrvelButton->onClick.AddListener(engine::Delegate<void()>(&PlayOrvel::OpenPlatform));
}

void PlayOrvel::OpenPlatform() {
    if (ORVELManager* manager = ManagerToOpen("PlayOrvel")) manager->ShowOrvel();
}

void CustomPlayOrvelButton::Start() {
    if (!m_playOrvelButton) {
        Log::Show("CustomPlayOrvelButton: no button on " + gameObject()->name(), Log::LogType::ERROR);
        return;
    }
    m_playOrvelButton->onClick.RemoveAllListeners();
    // Bound to this component, unlike PlayOrvel's static handler, so the component has to be alive
    // when the button is tapped.
    m_playOrvelButton->onClick.AddListener(engine::Delegate<void()>::From<&CustomPlayOrvelButton::LaunchQuinterra>(this));
}

void CustomPlayOrvelButton::LaunchQuinterra() {
    ORVELManager* manager = ManagerToOpen("CustomPlayOrvelButton");
    if (!manager) return;
    // Placed after the check, so a refused tap is not reported, and before ShowOrvel, so the
    // report precedes the scene switch. The flag alone is not enough, as the hook may be unset.
    if (manager->hasAdjust && manager->adjustEvent) manager->adjustEvent("LANDING_PLAY");
    manager->ShowOrvel();
}

}  // namespace Quinterra
