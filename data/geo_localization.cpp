#include "data/geo_localization.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "backend/server_data_manager.h"
#include "backend/transport.h"
#include "backend/uri.h"
#include "core/app_settings.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/platform_ui.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "platform/base/encoding.h"
#include "platform/base/number_format.h"
#include "platform/engine/application.h"

namespace Quinterra {
namespace {

LocalDataManager* Preferences(ORVELManager* manager) {
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    return hub ? hub->localDataManager.get() : nullptr;
}

void SetDeviceCountry(ORVELManager* manager, std::string_view country, bool save) {
    if (LocalDataManager* local = Preferences(manager)) local->SetDeviceCountry(country, save);
}

PopupOpener* Popups(ORVELManager* manager) {
    PlatformUIRoot* root = manager ? manager->uIManager<PlatformUIRoot>() : nullptr;
    return root ? root->popsManager() : nullptr;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

std::string GeoLocalization::CoordinateText(float value) { return base::ToStringInvariant(value); }

ORVELManager* GeoLocalization::Manager() const {
    if (auto* own = GetComponent<ORVELManager>()) return own;
    return ORVELManager::Instance();
}

void GeoLocalization::TakeLocalization(Callback _callback) {
    // The earlier caller would otherwise never hear, or hear the later one's refusal.
    if (m_lookup.isRunning()) StopCoroutine(m_lookup);
    m_lookup = {};
    Answer(false);
    m_callback = std::move(_callback);
    m_lookup = StartCoroutine(LookUp());
}

void GeoLocalization::OnDestroy() {
    m_confirm.Clear();
    m_callback = nullptr;
}

engine::Routine GeoLocalization::LookUp() {
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    if (engine::Application::isEditor() || engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer) {
        co_await engine::NextFrame();
        SetDeviceCountry(Manager(), GEO_LOCATION_PLACEHOLDER, false);
        Answer(true);
        co_return;
    }
    LocationService& service = *locationService;
    service.Start();
    if (!service.isEnabledByUser()) {
        // Also without a stored country: the caller must hear an answer.
        ShowRedirectToSettingsPopUp();
        co_return;
    }
    int maxWait = MAX_WAIT;
    while (service.status() == LocationService::Status::Initializing && maxWait > 0) {
        co_await engine::WaitForSecondsRealtime(1.0f);
        --maxWait;
    }
    if (maxWait < 1) {
        Log::Show("*******Timed out");
        SetDeviceCountry(Manager(), UNKNOWN_COUNTRY, true);
        ShowGeolocationErrorPopUp();
        co_return;
    }
    if (service.status() == LocationService::Status::Failed) {
        SetDeviceCountry(Manager(), UNKNOWN_COUNTRY, true);
        ShowRedirectToSettingsPopUp();
        co_return;
    }
    service.Stop();
    const LocationService::LocationInfo position = service.lastData();
    // 0 is the service's "no fix"; -0 compares equal to it.
    if (position.latitude == 0.0f || position.longitude == 0.0f) {
        ShowGeolocationErrorPopUp();
        co_return;
    }
    engine::Routine reverse = ReverseGeocode(position.latitude, position.longitude);
    co_await reverse;
}

engine::Routine GeoLocalization::ReverseGeocode(float latitude, float longitude) {
    const AppSettings& settings = AppSettings::Shared();
    std::string base = settings.GetString(BASE_URL_SETTING);
    const std::string key = settings.GetString(KEY_SETTING);
    const std::optional<AbsoluteUri> origin = AbsoluteUri::Parse(base);
    ORVELManager* manager = Manager();
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    ServerDataManager* server = hub ? hub->ServerManager() : nullptr;
    if (!origin || origin->scheme() != "https" || key.empty() || !server) {
        Log::Show("GeoLocalization: the geocoding service is not set up (an HTTPS address and a key)",
                  Log::LogType::ERROR);
        ShowGeolocationErrorPopUp();
        co_return;
    }
    if (base.back() != '/') base += '/';
    const std::string coordinates =
        "&lat=" + CoordinateText(latitude) + "&lon=" + CoordinateText(longitude) + "&format=json";
    const std::string address = base + REVERSE_PATH;
    // The key is a secret: the log line never carries it.
    Log::Show("GEOLOCATION GET " + address + "?key=***" + coordinates);

    TransportReply reply;
    engine::Routine send = server->transport().Send(
        TransportRequest{"GET", address + "?key=" + base::PercentEncode(key) + coordinates, {}, std::nullopt, TIME_OUT},
        reply);
    co_await send;

    std::optional<GeocodeAPI> answer;
    std::string error;
    if (reply.result == TransportReply::Result::Success) answer = engine::ParseRecord<GeocodeAPI>(reply.body, error);
    else error = reply.status ? "HTTP " + std::to_string(reply.status) : reply.error;
    if (!answer || answer->address.country_code.empty()) {
        Log::Show("GeoLocalization: no country from the geocoding service: " +
                      (error.empty() ? std::string("no country code") : error),
                  Log::LogType::ERROR);
        ShowGeolocationErrorPopUp();
        co_return;
    }
    const GeoData geoData{answer->address.city, answer->address.country, Upper(answer->address.country_code)};
    hub = manager ? manager->dataManager.get() : nullptr;
    if (hub) {
        PlayerData player = hub->GetPlayerData();
        player.geoCountryCode = geoData.country_code;
        hub->SetPlayerData(std::move(player), false);
    }
    SetDeviceCountry(manager, geoData.country_code, true);
    Answer(true);
}

// ---- the refusal popups

void GeoLocalization::ShowRedirectToSettingsPopUp() {
    ShowPopup("#POPUP_GEOLOCALIZATION_DESCRIPTION", "#FIX", &GeoLocalization::OnConfirmRedirectionToSettings);
}

void GeoLocalization::ShowGeolocationErrorPopUp() {
    ShowPopup("#GEO_FAILED_ERROR", "#ACCEPT", &GeoLocalization::OnErrorConfirm);
}

bool GeoLocalization::ShowPopup(const char* description, const char* button, void (GeoLocalization::*handler)()) {
    DropPopup();
    m_confirm.Add(UIEvents::OnConfirmSent, UIEvents::ConfirmSent::Bind(this, [this, handler] { (this->*handler)(); }));
    ORVELManager* manager = Manager();
    PopupOpener* popups = Popups(manager);
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    auto text = [texts](const char* key) { return texts ? texts->GetLocalizedText(key) : std::string(key); };
    // The close button stays hidden: the answer comes from the confirm or from the popup going.
    if (!popups || !popups->OpenAndPopulate(PopupOpener::Type::CONFIRM, {text("#POPUP_GEOLOCALIZATION_ALERT"),
                                                                          text(description), text(button), true})) {
        Log::Show("GeoLocalization: the refusal popup did not open", Log::LogType::WARNING);
        Answer(false);
        return false;
    }
    m_popupWatch = StartCoroutine(WatchPopup());
    return true;
}

engine::Routine GeoLocalization::WatchPopup() {
    // Another popup shown over it, or every popup closed (ForceClose, the platform's exit): it
    // can no longer be confirmed.
    while (true) {
        co_await engine::NextFrame();
        PopupOpener* popups = Popups(Manager());
        if (!popups || popups->currentType() != PopupOpener::Type::CONFIRM) break;
    }
    m_popupWatch = {};
    Log::Show("GeoLocalization: the refusal popup went unconfirmed", Log::LogType::WARNING);
    Answer(false);
}

void GeoLocalization::OnConfirmRedirectionToSettings() { Answer(false); }

void GeoLocalization::OnErrorConfirm() { Answer(false); }

void GeoLocalization::DropPopup() {
    m_confirm.Clear();
    if (m_popupWatch.isRunning()) StopCoroutine(m_popupWatch);
    m_popupWatch = {};
}

void GeoLocalization::Answer(bool result) {
    DropPopup();
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback) callback(result);
}

}  // namespace Quinterra
