#pragma once
// What orvel prints while the platform starts: the configuration download, the manager's
// initialised report, each launch action carried out, each scene loaded and unloaded and each
// view and popup of the platform UI shown, one line each, in the order they happen. Lives for the frame loop; made before the first scene.
// Every line comes from an event, never from the log, which PRODUCTION switches off.
#include <ostream>
#include <string>

#include "app/shown_screens.h"
#include "platform/engine/event.h"
#include "platform/engine/scene_manager.h"

namespace Quinterra::App {

class StartupReport {
public:
    explicit StartupReport(std::ostream& out);
    ~StartupReport();
    StartupReport(const StartupReport&) = delete;
    StartupReport& operator=(const StartupReport&) = delete;

    void Print(const std::string& line);

private:
    std::ostream& m_out;
    engine::Delegate<void()> m_initialised;
    engine::DelegateToken m_configToken = 0;
    engine::DelegateToken m_launchToken = 0;
    engine::DelegateToken m_loadedToken = 0;
    engine::DelegateToken m_unloadedToken = 0;
    engine::DelegateToken m_tickToken = 0;
    ShownScreens m_screens;
};

}  // namespace Quinterra::App
