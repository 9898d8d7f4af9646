#include "data/geo_localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>

#include "app/testing/hub_fixture.h"
#include "core/localization_manager.h"
#include "core/orvel_events.h"
#include "core/ui_events.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/common_popups.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
using ::testing::ElementsAre;
using Status = LocationService::Status;

constexpr const char* kKey = "0123456789abcd";

// A signed-in hub on an iPhone, the geocoding route of the sandbox's content host knowing Madrid,
// the UI root's popups, and the location component on the manager with its stand-in service.
class GeoLocalizationTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        WithUiRoot<SandboxHubTest>::SetUp();
        StartSignedIn();
        AppSettings::Shared().Set(GeoLocalization::BASE_URL_SETTING, sandbox.BaseUrl(sandbox::HostKind::ContentHost));
        AppSettings::Shared().Set(GeoLocalization::KEY_SETTING, kKey, true);
        sandbox.Geocoding().SetKey(kKey);
        sandbox.Geocoding().SeedPosition("40.4168", "-3.7038", {"Madrid", "Spain", "es"});
        engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
        geo = manager->gameObject()->AddComponent<GeoLocalization>();
        service = geo->locationService.get();
        service->SetLastData(40.4168f, -3.7038f);
    }

    void Take() {
        geo->TakeLocalization([this](bool ok) { answers.push_back(ok); });
    }
    ConfirmPopup* Shown() const { return dynamic_cast<ConfirmPopup*>(pops->current()); }
    std::string ShownDescription() const {
        ConfirmPopup* popup = Shown();
        return popup && popup->descriptionText ? popup->descriptionText->text() : std::string();
    }
    std::string Text(const char* key) const { return manager->localizationManager()->GetLocalizedText(key); }
    void Confirm() {
        ASSERT_NE(Shown(), nullptr);
        Shown()->confirmButton->onClick.Invoke();
    }
    bool UntilPopup(double seconds = 15) {
        return runtime.RunUntil([&] { return Shown() != nullptr || !answers.empty(); }, seconds);
    }
    LocalDataManager& preferencesFront() { return *hub->localDataManager; }
    std::size_t ConfirmHandlers() const { return UIEvents::OnConfirmSent.size(); }

    GeoLocalization* geo = nullptr;
    LocationService* service = nullptr;
    std::vector<bool> answers;
};

TEST_F(GeoLocalizationTest, OffTheIPhoneTheAnswerIsTrueAfterThreeFrameEndsAndAFrame) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    hub->GetPlayerData().geoCountryCode = "FR";
    Take();
    runtime.RunFrames(3);
    EXPECT_TRUE(answers.empty());
    runtime.RunFrame();
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(preferencesFront().GetDeviceCountry(), GeoLocalization::GEO_LOCATION_PLACEHOLDER);
    EXPECT_EQ(hub->GetPlayerData().geoCountryCode, "FR");
    EXPECT_TRUE(service->calls().empty());
    EXPECT_TRUE(sandbox.Geocoding().Queries().empty());
}

TEST_F(GeoLocalizationTest, AFoundCountryIsStoredUpperCaseWithACultureFreeQuery) {
    engine::Application::SetDeviceCulture("es-ES");
    Take();
    ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 30));
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(hub->GetPlayerData().geoCountryCode, "ES");
    EXPECT_EQ(preferencesFront().GetDeviceCountry(), "ES");
    EXPECT_THAT(sandbox.Geocoding().Queries(),
                ElementsAre(std::string("key=") + kKey + "&lat=40.4168&lon=-3.7038&format=json"));
    EXPECT_EQ(log.Count(kKey), 0u);
    EXPECT_EQ(log.Count("key=***&lat=40.4168"), 1u);
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_EQ(service->CallCount("Stop"), 1u);
}

TEST_F(GeoLocalizationTest, EachRefusalShowsItsPopupAndAnswersFalseOnConfirm) {
    const std::string redirect = Text("#POPUP_GEOLOCALIZATION_DESCRIPTION");
    const std::string failed = Text("#GEO_FAILED_ERROR");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const std::string& popup;
        const char* country;  // "deviceCountry" afterwards
    };
    const Case cases[] = {
        {"off, a country stored",
         [this] {
             preferencesFront().SetDeviceCountry("IT", true);
             service->SetEnabledByUser(false);
         },
         redirect, "IT"},
        {"off, none stored", [this] { service->SetEnabledByUser(false); }, redirect, ""},
        {"initializing for five seconds",
         [this] { service->SetStartStatus(Status::Initializing); }, failed, "unknown"},
        {"failed", [this] { service->SetStartStatus(Status::Failed); }, redirect, "unknown"},
        {"latitude 0", [this] { service->SetLastData(0.0f, -3.7038f); }, failed, ""},
        {"latitude -0", [this] { service->SetLastData(-0.0f, -3.7038f); }, failed, ""},
        {"longitude 0", [this] { service->SetLastData(40.4168f, 0.0f); }, failed, ""},
        {"unknown position", [this] { service->SetLastData(1.5f, 2.5f); }, failed, ""},
        {"geocoder 500",
         [this] {
             sandbox.SetFault(sandbox::HostKind::ContentHost, "GET", "v1/reverse.php", sandbox::Fault::Status(500));
         },
         failed, ""},
        {"malformed reply",
         [this] {
             sandbox.SetFault(sandbox::HostKind::ContentHost, "GET", "v1/reverse.php", sandbox::Fault::Malformed());
         },
         failed, ""},
    };
    std::list<TempDir> folders;
    std::list<PreferencesData> tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "deviceCountry" keeps its first value: each case starts on a data folder of its own.
        folders.emplace_back();
        tables.push_back(ShippedPreferences());
        engine::Application::SetPersistentDataPath(folders.back().path().string());
        hub->localDataManager = std::make_unique<LocalDataManager>(&tables.back(), &blocks);
        sandbox.ClearFaults();
        service->SetEnabledByUser(true);
        service->SetStartStatus(Status::Running);
        service->SetLastData(40.4168f, -3.7038f);
        answers.clear();
        const std::size_t handlers = ConfirmHandlers();
        c.arrange();
        Take();
        ASSERT_TRUE(UntilPopup(30));
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(ShownDescription(), c.popup);
        EXPECT_FALSE(Shown()->closeButton->gameObject()->activeSelf());
        Confirm();
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_EQ(preferencesFront().GetDeviceCountry(), c.country);
        EXPECT_EQ(ConfirmHandlers(), handlers);
        runtime.RunFrames(2);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_EQ(hub->GetPlayerData().geoCountryCode, "");
    }
    EXPECT_EQ(log.Count("*******Timed out"), 1u);
}

TEST_F(GeoLocalizationTest, AServiceRunningOnlyInTheFifthSecondStillTimesOut) {
    service->SetStartStatus(Status::Initializing);
    runtime.SetFrameSeconds(0.1);
    Take();
    runtime.RunFor(4.5);
    EXPECT_EQ(Shown(), nullptr);
    service->SetStatus(Status::Running);
    ASSERT_TRUE(UntilPopup(3));
    EXPECT_EQ(ShownDescription(), Text("#GEO_FAILED_ERROR"));
    EXPECT_EQ(log.Count("*******Timed out"), 1u);
    EXPECT_EQ(preferencesFront().GetDeviceCountry(), "unknown");
}

TEST_F(GeoLocalizationTest, AStalledGeocoderShowsTheErrorPopupAtTwentySeconds) {
    sandbox.SetFault(sandbox::HostKind::ContentHost, "GET", "v1/reverse.php", sandbox::Fault::Stall());
    runtime.SetFrameSeconds(0.25);
    Take();
    auto asked = [&] {
        for (const sandbox::JournalEntry& entry : sandbox.Journal().Snapshot(sandbox::HostKind::ContentHost))
            if (entry.path == "/v1/reverse.php") return true;
        return false;
    };
    ASSERT_TRUE(runtime.RunUntil(asked, 5));
    const double sent = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(UntilPopup(30));
    const double waited = engine::Time::unscaledTimeAsDouble() - sent;
    EXPECT_GE(waited, 19.5);
    EXPECT_LT(waited, 22.0);
    EXPECT_EQ(ShownDescription(), Text("#GEO_FAILED_ERROR"));
    EXPECT_TRUE(answers.empty());
    Confirm();
    EXPECT_THAT(answers, ElementsAre(false));
    sandbox.ClearFaults();
}

TEST_F(GeoLocalizationTest, ASecondLookUpAnswersTheFirstFalseOnce) {
    std::vector<bool> first;
    geo->TakeLocalization([&](bool ok) { first.push_back(ok); });
    runtime.RunFrame();
    Take();
    EXPECT_THAT(first, ElementsAre(false));
    ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 30));
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(first, ElementsAre(false));

    // Over a refusal popup still open: the first hears false once, its handler goes.
    service->SetEnabledByUser(false);
    std::vector<bool> waiting;
    geo->TakeLocalization([&](bool ok) { waiting.push_back(ok); });
    ASSERT_TRUE(runtime.RunUntil([&] { return Shown() != nullptr; }, 5));
    const std::size_t handlers = ConfirmHandlers();
    answers.clear();
    Take();
    EXPECT_THAT(waiting, ElementsAre(false));
    EXPECT_EQ(ConfirmHandlers(), handlers - 1);
}

TEST_F(GeoLocalizationTest, ARefusalPopupThatGoesUnconfirmedAnswersFalseOnce) {
    service->SetEnabledByUser(false);
    const std::size_t handlers = ConfirmHandlers();
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"displaced", [this] { pops->OpenPopup(PopupOpener::Type::ALERT, true); }},
        {"force-closed", [this] { pops->ForceClose(); }},
        {"reset on the platform's exit", [] { OrvelEvents::OrvelExit(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        pops->ForceClose();
        answers.clear();
        Take();
        ASSERT_TRUE(runtime.RunUntil([&] { return Shown() != nullptr; }, 5));
        EXPECT_EQ(ConfirmHandlers(), handlers + 1);
        end();
        runtime.RunFrames(2);
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_EQ(ConfirmHandlers(), handlers);
        // A later confirm elsewhere reaches nobody.
        UIEvents::Trigger_ConfirmSent();
        EXPECT_EQ(answers.size(), 1u);
    }

    // An opening refused (under the no-network alert): false at once, no handler.
    pops->ForceClose();
    root->SetNoNetworkShown(true);
    answers.clear();
    Take();
    ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 5));
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_EQ(ConfirmHandlers(), handlers);
    root->SetNoNetworkShown(false);
}

}  // namespace orvel::testing
