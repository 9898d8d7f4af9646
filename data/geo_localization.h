#pragma once
// The device location component on the platform manager's object. Before a real-money game the
// callers ask TakeLocalization whether the app may go on: off iPhone the answer is true at once;
// on iPhone the location service's last position is turned into a country code by the reverse
// geocoding service (its address and key are the settings "geocoding.base-url" and
// "geocoding.key"), which becomes the player's geoCountryCode and the "deviceCountry"
// preference. Every refusal shows a confirm popup and answers false once, when it is confirmed
// or goes unconfirmed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/location_service.h"
#include "platform/engine/component.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

class ORVELManager;

class GeoLocalization : public engine::Behaviour {
public:
    using Callback = std::function<void(bool)>;

    static constexpr const char* GEO_LOCATION_PLACEHOLDER = "NO_IOS_PLATFORM";
    static constexpr const char* UNKNOWN_COUNTRY = "unknown";
    static constexpr const char* BASE_URL_SETTING = "geocoding.base-url";
    static constexpr const char* KEY_SETTING = "geocoding.key";
    static constexpr const char* REVERSE_PATH = "v1/reverse.php";
    static constexpr int TIME_OUT = 20;
    static constexpr int MAX_WAIT = 5;

    // The reverse-geocoding reply.
    struct Address {
        std::string city;
        std::string country;
        std::string country_code;
    };
    struct GeocodeAPI {
        Address address;
    };
    struct GeoData {
        std::string city;
        std::string country;
        std::string country_code;  // upper case
    };

    // Stores the callback and starts the look-up. A look-up still running is stopped first and
    // its caller hears false once.
    void TakeLocalization(Callback _callback);
    void ShowRedirectToSettingsPopUp();
    void ShowGeolocationErrorPopUp();
    void OnConfirmRedirectionToSettings();
    void OnErrorConfirm();

    // The latitude or longitude as the query carries it: the shortest round-trip text with '.',
    // whatever the device's culture.
    static std::string CoordinateText(float value);

    // The device's location service; a stand-in unless a platform module gives another.
    std::shared_ptr<LocationService> locationService = std::make_shared<LocationService>();

    void OnDestroy() override;

private:
    engine::Routine LookUp();
    engine::Routine WatchPopup();
    engine::Routine ReverseGeocode(float latitude, float longitude);
    bool ShowPopup(const char* description, const char* button, void (GeoLocalization::*handler)());
    // The stored callback, once, then cleared; the popup's handler goes with it.
    void Answer(bool result);
    void DropPopup();
    ORVELManager* Manager() const;

    Callback m_callback;
    engine::Coroutine m_lookup;
    engine::Coroutine m_popupWatch;
    engine::Subscriptions m_confirm;
};

ORVEL_RECORD(GeoLocalization::Address, city, country, country_code)
ORVEL_RECORD(GeoLocalization::GeocodeAPI, address)

}  // namespace Quinterra
