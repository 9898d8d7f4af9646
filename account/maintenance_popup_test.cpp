/*
 * Opens the notice from its registered template and checks its three outcomes: closing without
 * data, showing escaped server text, and closing on the button.
 */
#include "account/maintenance_popup.h"

#include <gtest/gtest.h>

#include "data/config_records.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/rich_text.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "platform/uikit/text.h"

namespace Quinterra {
namespace {

class MaintenancePopupTest : public orvel::testing::UiTest {
protected:
    // The template is registered for the life of each test's fixture, so Open can instantiate it
    // and nothing stays registered afterwards.
    MaintenancePopupTest() { MaintenancePopupTemplate.Register(); }
    ~MaintenancePopupTest() override { MaintenancePopupTemplate.Unregister(); }

    MaintenancePopup* Open() { return MaintenancePopupTemplate.Instantiate(); }
};

TEST_F(MaintenancePopupTest, WithoutDataItClosesAtOnce) {
    engine::Ref<MaintenancePopup> popup = Open();
    ASSERT_TRUE(popup);
    popup->Init(nullptr);
    // Destruction takes effect with the frame; the reference then reads as false.
    runtime.RunFrame();
    EXPECT_FALSE(popup);
}

TEST_F(MaintenancePopupTest, ItShowsTheTitleTheEscapedMessageAndAButtonThatClosesIt) {
    ConfigData config;
    config.setup.maintenance = true;
    config.setup.maintenanceMessage =
        std::vector<Localization>{{"es", "Volvemos pronto"}, {"en", "Back soon <color=#FF0000FF>today</color>"}};
    engine::Ref<MaintenancePopup> popup = Open();
    popup->Init(&config);
    EXPECT_EQ(popup->m_title->text(), "#MAINTENANCE");
    EXPECT_EQ(popup->m_acceptLabel->text(), "#ACCEPT");
    // Server text in a rich-text label: it shows exactly as sent, and no tag takes effect.
    const auto runs = uikit::TextRuns(popup->m_message->text(), popup->m_message->supportRichText());
    // A working colour tag would split the text into several runs, so a single run without a
    // colour shows that the tag stayed plain text.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].color);
    EXPECT_NE(popup->m_message->text().find("Back soon <"), std::string::npos);

    // No message: an empty label, still closable.
    ConfigData bare;
    // Init runs a second time on the same popup, which must replace the earlier message.
    popup->Init(&bare);
    EXPECT_EQ(popup->m_message->text(), "");
    popup->m_acceptButton->Press();
    // The press only marks the object for destruction, so it is still there until the next frame.
    EXPECT_TRUE(popup);
    runtime.RunFrame();
    EXPECT_FALSE(popup);
}

}  // namespace
}  // namespace Quinterra
