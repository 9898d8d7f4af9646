/*
 * These tests run the app's templates, scenes and settings asset inside the engine test runtime.
 * SetUp loads the shared settings and then registers the app, so a test can instantiate by
 * template name or load a scene at once. They follow templates through registration and removal,
 * look at what a built manager carries, and check how a second manager, the UI scene and an
 * unreadable setting behave. Much of the state is static (settings, template registry, event
 * lists), so the order of steps within a test matters.
 */
#include "app/platform_templates.h"

#include <gtest/gtest.h>

#include <optional>

#include "account/maintenance_popup.h"
#include "app/app_templates.h"
#include "app/testing/app_registry.h"
#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/scene_launcher.h"
#include "core/so_variables.h"
#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/template_registry.h"
#include "platform/media/audio.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "ui/currency_symbols.h"
#include "ui/ui_utilities.h"

namespace Quinterra {
namespace {

class PlatformTemplatesTest : public orvel::testing::RuntimeTest {
protected:
    // The settings come first and the registry second. The last argument of Load is a lookup that
    // answers nullopt for each name, so it supplies no value of its own. ASSERT_TRUE leaves SetUp
    // on failure, and app then stays empty.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AppSettings::Shared().Load(
            {AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error))
            << error;
        app.emplace();
    }
    // Runs before the base fixture's members are destroyed, so the app's registrations go while
    // runtime and log still exist.
    void TearDown() override { app.reset(); }

    // Optional, so that a test can end the registration early. Resetting it again in TearDown is
    // then a no-op.
    std::optional<orvel::testing::ScopedAppRegistry> app;
};

// One table holds the app's templates: every one registers and goes again at the end, and a
// test's override is taken away with them.
TEST_F(PlatformTemplatesTest, TheTemplateTableIsWalkedBothWays) {
    ASSERT_FALSE(AppTemplates().empty());
    for (const engine::TemplateEntry& entry : AppTemplates()) EXPECT_TRUE(engine::TemplateRegistry::Contains(entry.name)) << entry.name;
    EXPECT_NE(MaintenancePopupTemplate.Instantiate(), nullptr);
    app->OverrideTemplate("Probe", [](engine::GameObject& root) { root.SetName("probe"); });
    EXPECT_TRUE(engine::TemplateRegistry::Contains("Probe"));

    // Ends the registration in the middle of the test, to look at the registry afterwards.
    app.reset();
    for (const engine::TemplateEntry& entry : AppTemplates()) EXPECT_FALSE(engine::TemplateRegistry::Contains(entry.name)) << entry.name;
    EXPECT_FALSE(engine::TemplateRegistry::Contains("Probe"));
    // An unknown name still answers null, with a line in the log.
    EXPECT_EQ(MaintenancePopupTemplate.Instantiate(), nullptr);
    EXPECT_TRUE(log.Contains("Template 'MaintenancePopup' is not registered"));
}

TEST_F(PlatformTemplatesTest, TheManagerTemplateCarriesItsAssetsAndKeyMaterial) {
    ORVELManager* manager = engine::Object::Instantiate<ORVELManager>(kManagerTemplate);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->errorDatabase, nullptr);
    EXPECT_NE(manager->errorTranslator, nullptr);
    EXPECT_NE(manager->localizationManager(), nullptr);
    ASSERT_NE(manager->preferenceData, nullptr);
    EXPECT_FALSE(manager->preferenceData->PreferencesItems.empty());
    ASSERT_NE(manager->storageData, nullptr);
    EXPECT_FALSE(manager->storageData->StorageItems.empty());
    EXPECT_FALSE(manager->QRIcon.empty());
    ASSERT_NE(manager->OrvelVersion, nullptr);
    EXPECT_EQ(manager->OrvelVersion->GetValue(), ORVEL_VERSION);
    ASSERT_NE(manager->localizationManager()->currencySymbols, nullptr);
    EXPECT_EQ(manager->localizationManager()->currencySymbols->GetSymbol("EUR"), "€");
    EXPECT_EQ(manager->Levels, nullptr);  // no level table shipped: the configuration's levels count
    ASSERT_NE(manager->GetAudioSource(), nullptr);
    // The audio source must sit on the manager's own object, not on a child.
    EXPECT_EQ(manager->GetAudioSource()->gameObject(), manager->gameObject());
    EXPECT_TRUE(manager->AnalyticsConnector.empty());
    // The manager holds the notice by name only, so the name has to resolve in the registry.
    EXPECT_TRUE(engine::TemplateRegistry::Contains(manager->m_maintenancePopupTemplate));
    EXPECT_FALSE(log.Contains("cannot"));
}

// The UI scene reads the safe area as it wakes, before any view of it opens.
TEST_F(PlatformTemplatesTest, TheUISceneAppliesTheSafeAreaAsItStarts) {
    engine::Screen::SetSafeAreaInsets(0, 96, 0, 0);
    bool loaded = false;
    float topAtLoad = 0;
    engine::SceneManager::sceneLoaded += [&](engine::Scene scene, engine::LoadSceneMode) {
        // The event fires for any loaded scene; only the UI scene counts here.
        if (scene.name() != SceneLauncher::UI_SCENE) return;
        loaded = true;
        // Read inside the handler, because the anchor must already be right at load and not some
        // frames later.
        topAtLoad = SafeArea::GetTopAnchor();
    };
    engine::SceneManager::LoadSceneAsync(SceneLauncher::UI_SCENE, engine::LoadSceneMode::Additive);
    // The load is asynchronous: frames run until the handler has fired, ten at most, so a load
    // that never ends fails the test and does not hang it.
    for (int i = 0; i < 10 && !loaded; ++i) runtime.RunFrame();
    ASSERT_TRUE(loaded);
    // A top inset of 96 on a height of 1920 leaves 1824, so the anchor is 0.95. The bottom inset
    // is 0, and so is its anchor.
    EXPECT_NEAR(topAtLoad, 1824.0f / 1920.0f, 1e-6);
    EXPECT_EQ(SafeArea::GetBottomAnchor(), 0);
}

TEST_F(PlatformTemplatesTest, ADuplicateFromTheTemplateLeavesTheSharedLocalizationAlone) {
    ORVELManager* first = engine::Object::Instantiate<ORVELManager>(kManagerTemplate);
    ASSERT_NE(first, nullptr);
    LocalizationManager* shared = first->localizationManager();
    ASSERT_NE(shared, nullptr);
    LocalizationManager::SetPlayerLanguageAccessor([] { return std::string("es"); });
    int heard = 0;
    first->AddOnPlayerLanguageChanged([&heard] { ++heard; });
    // The count before the duplicate exists is the baseline; it must hold both right after the
    // instantiation and after the frame that removes the duplicate.
    const std::size_t signInListeners = EventsManager::OnUserLogged.size();

    // A Ref and not a raw pointer, since it turns false once the object is destroyed, which the
    // check after the frame relies on.
    engine::Ref<ORVELManager> duplicate = engine::Object::Instantiate<ORVELManager>(kManagerTemplate);
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->localizationManager(), shared);  // the same asset, left as it was
    EXPECT_EQ(EventsManager::OnUserLogged.size(), signInListeners);
    runtime.RunFrame();
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(ORVELManager::Instance(), first);
    EXPECT_EQ(EventsManager::OnUserLogged.size(), signInListeners);

    // The surviving manager's listener still hears a sign-in, once.
    EventsManager::UserLogged();
    // A listener lost with the duplicate would give 0, and one registered twice would give 2.
    EXPECT_EQ(heard, 1);
    // The accessor is static and would outlive this test, so it is emptied again.
    LocalizationManager::SetPlayerLanguageAccessor({});
}

TEST_F(PlatformTemplatesTest, TheSettingsAssetReadsTheShippedSettings) {
    std::string error;
    ASSERT_TRUE(LoadSettingsAsset(AppSettings::Shared(), error)) << error;
    EXPECT_EQ(SettingsAsset().GetValue().GameID, "zb21");
    EXPECT_EQ(SettingsAsset().GetValue().Environment, ENVIRONMENT::SAND_BOX);
    // LIVE matches no environment name, so the load must fail and name the setting in its reason.
    AppSettings::Shared().Set("quinterra.Environment", "LIVE");
    EXPECT_FALSE(LoadSettingsAsset(AppSettings::Shared(), error));
    EXPECT_EQ(error, "setting quinterra.Environment names no value");
}

}  // namespace
}  // namespace Quinterra
