#pragma once
// The forced-update path: when the server says this app version is too old (error code "400"),
// the notice tells the player so; confirming it quits the app, and the quit opens the app's store
// page. The notice opens only on a platform UI whose popups are deployed; otherwise it is held
// until the next one is (the UI scene is loaded anew at every opening of the platform).
#include <string>

#include "core/platform_ui.h"

namespace Quinterra {

class DataManager;
class ManagerParts;

class VersionUpdater {
public:
    // `parts` read the store pages from the hub's configuration.
    explicit VersionUpdater(DataManager* dataManager, const ManagerParts* parts = nullptr);
    ~VersionUpdater();
    VersionUpdater(const VersionUpdater&) = delete;
    VersionUpdater& operator=(const VersionUpdater&) = delete;

    // Opens the notice now on a deployed UI root of an open platform, else holds it for the next
    // deploy (UIEvents::OnUIDeployed, subscribed once).
    void Show();
    // Drops a held notice; after a notice was shown, opens the store page of this platform.
    void OnAppQuit();

    // The notice was shown and not dropped: the app is expected to quit.
    bool armed() const { return m_quiting; }
    // The notice waits for the next deploy.
    bool held() const;
    // The store pages kept when the notice opened.
    const std::string& iOSURL() const { return m_iOSURL; }
    const std::string& androidURL() const { return m_androidURL; }

private:
    bool CanOpenNow() const;
    void OpenNotice(PopupOpener& pops);
    void Hold();
    void Unhold();
    void ShowHeld();
    void WatchDrop(PopupOpener& pops);
    void ForgetDrop();
    void OnNoticeDropped();
    void Disarm();

    std::string m_iOSURL;
    std::string m_androidURL;
    bool m_quiting = false;
    DataManager* dataManager;
    const ManagerParts* m_parts;
    PopupOpener::DroppedEvent m_dropped;
};

}  // namespace Quinterra
