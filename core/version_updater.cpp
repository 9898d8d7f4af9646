#include "core/version_updater.h"

#include <any>

#include "core/localization_manager.h"
#include "core/log.h"
#include "core/manager_parts.h"
#include "core/orvel_manager.h"
#include "core/safe_links.h"
#include "core/ui_events.h"
#include "platform/engine/application.h"

namespace Quinterra {

namespace {

using Handler = engine::Delegate<void()>;

void QuitApp() { engine::Application::Quit(); }

const Handler& QuitOperation() {
    static const Handler quit(&QuitApp);
    return quit;
}

std::string Localized(const char* key, bool upper) {
    ORVELManager* manager = ORVELManager::Instance();
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    return texts ? texts->GetLocalizedText(key, upper) : std::string(key);
}

}  // namespace

VersionUpdater::VersionUpdater(DataManager* dataManager, const ManagerParts* parts)
    : dataManager(dataManager), m_parts(parts) {}

VersionUpdater::~VersionUpdater() {
    Unhold();
    ForgetDrop();
    if (m_quiting) UIEvents::OnAlertOk -= QuitOperation();
}

bool VersionUpdater::held() const {
    return UIEvents::OnUIDeployed.Contains(Handler::From<&VersionUpdater::ShowHeld>(const_cast<VersionUpdater*>(this)));
}

bool VersionUpdater::CanOpenNow() const {
    // After leaving the platform the root stays set until it is cleaned, its managers already
    // emptied: only a deployed root of an open platform has popups to show.
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager || !manager->isOrvelOpen()) return false;
    PlatformUIRoot* root = manager->uIManager<PlatformUIRoot>();
    return root && root->allDeployed() && root->popsManager();
}

void VersionUpdater::Show() {
    if (!CanOpenNow()) {
        Log::Show("VersionUpdater: no platform UI to show the update notice on; it waits for the next one");
        Hold();
        return;
    }
    OpenNotice(*ORVELManager::Instance()->uIManager<PlatformUIRoot>()->popsManager());
}

void VersionUpdater::OpenNotice(PopupOpener& pops) {
    if (!pops.OpenPopup(PopupOpener::Type::ALERT, true)) {
        // Under the no-network alert: nothing is armed, the next opening of the platform tries.
        Log::Show("VersionUpdater: the update notice did not open; it waits for the next platform UI",
                  Log::LogType::WARNING);
        Hold();
        return;
    }
    pops.Populate({std::any(Localized("#UPDATE_AVAILABLE", true)), std::any(Localized("#UPDATE_REQUIRED", false)),
                   std::any(Localized("#UPDATE", true))});
    if (dataManager && m_parts) {
        ManagerParts::StorePages pages = m_parts->MarketsURL(*dataManager);
        m_iOSURL = std::move(pages.ios);
        m_androidURL = std::move(pages.android);
    }
    m_quiting = true;
    if (!UIEvents::OnAlertOk.Contains(QuitOperation())) UIEvents::OnAlertOk += QuitOperation();
    WatchDrop(pops);
}

void VersionUpdater::Hold() {
    if (!held()) UIEvents::OnUIDeployed += Handler::From<&VersionUpdater::ShowHeld>(this);
}

void VersionUpdater::Unhold() { UIEvents::OnUIDeployed -= Handler::From<&VersionUpdater::ShowHeld>(this); }

void VersionUpdater::ShowHeld() {
    Unhold();
    Show();
}

void VersionUpdater::WatchDrop(PopupOpener& pops) {
    ForgetDrop();
    m_dropped = pops.Dropped(PopupOpener::Type::ALERT);
    if (m_dropped.event) *m_dropped.event += Handler::From<&VersionUpdater::OnNoticeDropped>(this);
}

void VersionUpdater::ForgetDrop() {
    if (m_dropped.owner && m_dropped.event) *m_dropped.event -= Handler::From<&VersionUpdater::OnNoticeDropped>(this);
    m_dropped = {};
}

void VersionUpdater::OnNoticeDropped() {
    // Closed without the player's confirmation: no other alert may quit now, and the notice
    // comes back with the next platform UI.
    Log::Show("VersionUpdater: the update notice was closed unconfirmed; it waits for the next platform UI");
    Disarm();
    Hold();
}

void VersionUpdater::Disarm() {
    m_quiting = false;
    UIEvents::OnAlertOk -= QuitOperation();
    ForgetDrop();
}

void VersionUpdater::OnAppQuit() {
    Unhold();
    if (!m_quiting) return;
    Disarm();
    const std::string& url =
        engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? m_iOSURL : m_androidURL;
    if (url.empty()) return;
    // The pages come from the downloaded configuration: only web and store addresses open.
    OpenSafeLink(url, true);
}

}  // namespace Quinterra
