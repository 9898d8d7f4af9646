/*
 * Builds small UI objects under a canvas, attaches the widget under test, and checks the sprites,
 * texts, anchors, colours and log lines that come out. Time passes only where a test runs frames
 * through the runtime, so an expectation placed straight after a call checks the immediate effect,
 * and one placed after a run checks the effect of ticking. Several widgets report through static
 * events or static getters rather than through their own object, so a test can see the effects of
 * widgets other than the one it is looking at. Where a widget reads its fields when it is enabled,
 * its object is kept inactive until those fields are set.
 */
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "ui/sprite_animator_manager.h"
#include "ui/ui_utilities.h"

namespace orvel::testing {
namespace {

using namespace Quinterra;

class WidgetsTest : public UiTest {
protected:
    // The name matters beyond lookup: some tests expect it in a log message ("no image on Bare"),
    // and the text filler test passes its keys as object names.
    uikit::RectTransform* Rect(const std::string& name) { return Fill(name, m_canvas->transform()); }

    // Tests tell sprites apart by name alone, so names within one test must differ for a change of
    // sprite to be noticed.
    static std::shared_ptr<uikit::Sprite> MakeSprite(const std::string& name) {
        auto sprite = uikit::Sprite::Create(std::make_shared<uikit::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
        sprite->name = name;
        return sprite;
    }

    // A bare platform manager holding the shipped texts, in the device's language.
    void UseShippedTexts(engine::SystemLanguage language) {
        // The language is set before the manager and its texts exist, so they cannot come up in a
        // language left from before.
        engine::Application::SetSystemLanguage(language);
        m_manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
        m_manager->SetLocalizationManager(&LocalizationManager::LoadAsset("localization/localization_manager"));
    }

    // This initializer runs after the UiTest base is built and before the constructor body of a
    // derived fixture, which is why SpriteAnimatorTest can already call Rect in its constructor.
    uikit::Canvas* m_canvas = MakeCanvas();
    // Stays null unless a test calls UseShippedTexts; most widgets here are tested without a
    // manager.
    ORVELManager* m_manager = nullptr;
};

// ---- SpriteAnimatorManager ---------------------------------------------------------------------

class SpriteAnimatorTest : public WidgetsTest {
protected:
    // The sprites arrive after the component has been added, so ResetAnimation is called by hand
    // to put the image on f0, the state the tests start from. The end event is static: m_ended
    // counts the end of a run by any animator in the test, not just m_animator.
    SpriteAnimatorTest() {
        m_image = Add<uikit::Image>(Rect("Anim"));
        m_animator = m_image->gameObject()->AddComponent<SpriteAnimatorManager>();
        for (const char* name : {"f0", "f1", "f2"}) m_animator->m_sprites.push_back(MakeSprite(name));
        m_animator->ResetAnimation();
        m_subscriptions.Add(SpriteAnimatorManager::OnAnimationEnded, [this] { ++m_ended; });
    }

    // The sprite names shown, one entry per change, over `seconds` of 60 frames a second.
    std::vector<std::string> Shown(double seconds) {
        // The sprite showing at the start is only the value to compare with and is not listed.
        // With f0 showing and a full run to follow, the result is f1, f2, f0. An image without a
        // sprite reads as an empty name, and an empty result means nothing changed.
        std::vector<std::string> shown;
        const std::string first = m_image->sprite() ? m_image->sprite()->name : "";
        // The cast drops any part of a frame: 0.5 seconds gives 30 frames.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            runtime.RunFrame();
            const std::string name = m_image->sprite() ? m_image->sprite()->name : "";
            if (name != (shown.empty() ? first : shown.back())) shown.push_back(name);
        }
        return shown;
    }

    uikit::Image* m_image = nullptr;
    SpriteAnimatorManager* m_animator = nullptr;
    engine::Subscriptions m_subscriptions;
    // A running total over the whole test, so later checks in a test include the earlier runs.
    int m_ended = 0;
};

// The return to f0 is part of the run: three sprites give three changes, and the event comes once,
// with the index back at 0.
TEST_F(SpriteAnimatorTest, NonLoopingRunShowsEachFrameAndEndsOnTheFirstOnce) {
    EXPECT_EQ(m_image->sprite()->name, "f0");
    m_animator->StartAnimation();
    EXPECT_EQ(Shown(1.0), (std::vector<std::string>{"f1", "f2", "f0"}));
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(m_animator->index(), 0);
}

TEST_F(SpriteAnimatorTest, LoopingRunsOnAndAStopEndsWithoutTheEvent) {
    m_animator->m_loop = true;
    m_animator->StartAnimation();
    // Ten changes in 30 frames is about three frames a sprite. Ten steps round three sprites end
    // one past f0, on f1.
    EXPECT_EQ(Shown(0.5), (std::vector<std::string>{"f1", "f2", "f0", "f1", "f2", "f0", "f1", "f2", "f0", "f1"}));
    m_animator->StopAnimation();
    // Stopping freezes the current sprite: f1 stays, with no jump back to f0.
    EXPECT_TRUE(Shown(0.5).empty());
    EXPECT_EQ(m_image->sprite()->name, "f1");
    EXPECT_EQ(m_ended, 0);
}

TEST_F(SpriteAnimatorTest, RestartAndEnableStartOver) {
    m_animator->StartAnimation();
    // Long enough to be inside the run but well short of its end. Had the first run gone on beside
    // the second, two ends would be counted below.
    runtime.RunFor(0.06);
    m_animator->StartAnimation();  // the running one is replaced, not doubled
    Shown(1.0);
    EXPECT_EQ(m_ended, 1);

    m_animator->m_startOnAwake = true;
    // Switching the object off and on is what starts this run; StartAnimation is not called. The
    // count therefore goes from 1 to 2.
    m_image->gameObject()->SetActive(false);
    m_image->gameObject()->SetActive(true);
    EXPECT_EQ(m_image->sprite()->name, "f0");
    Shown(1.0);
    EXPECT_EQ(m_ended, 2);
}

TEST_F(SpriteAnimatorTest, NoSpritesOrNoImageIsLoggedNotACrash) {
    m_animator->m_sprites.clear();
    // With an empty list the start is refused with a log line, and no end is reported.
    m_animator->StartAnimation();
    runtime.RunFor(0.5);
    EXPECT_EQ(m_ended, 0);
    EXPECT_TRUE(log.Contains("no sprites"));

    auto* bare = Rect("Bare")->gameObject()->AddComponent<SpriteAnimatorManager>();
    EXPECT_TRUE(log.Contains("no image on Bare"));
    bare->m_sprites.push_back(MakeSprite("x"));
    // A missing image does not stop the run. It goes through its one sprite and raises the shared
    // event, taking the count from 0 to 1.
    bare->StartAnimation();
    runtime.RunFor(0.5);
    EXPECT_EQ(m_ended, 1);
}

// ---- RotatingAnimation, PageIndicator, NavigationBarItem ---------------------------------------

TEST_F(WidgetsTest, RotatingAnimationStepsClockwiseWhileEnabled) {
    uikit::Image* spinner = Add<uikit::Image>(Rect("Spinner"));
    engine::GameObject* host = Rect("Loading")->gameObject();
    // The component is added to an inactive object so that the angle and the target are in place
    // before it is first enabled.
    host->SetActive(false);
    auto* rotating = host->AddComponent<RotatingAnimation>();
    rotating->m_rotationAngle = 30;
    rotating->m_targetGraphic = spinner;
    host->SetActive(true);
    RunFor(1.0, 0.1);  // ten steps of 30 degrees: -300 is 60
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 60, 1e-2);
    // The spinner sits on another object and stays active, so an unchanged angle shows that the
    // stepping has stopped with its host.
    host->SetActive(false);
    RunFor(1.0, 0.1);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 60, 1e-2);
    host->SetActive(true);
    // Called before any frame runs after the host is enabled again, so no step gets in. The angle
    // still being 60 also shows that enabling does not turn the graphic back to zero.
    rotating->SetAnimationActive(false);
    RunFor(1.0, 0.1);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 60, 1e-2);
}

TEST_F(WidgetsTest, PageIndicatorShowsItsState) {
    uikit::Image* image = Add<uikit::Image>(Rect("Dot"));
    auto* dot = image->gameObject()->AddComponent<PageIndicator>();
    dot->m_activeSprite = MakeSprite("on");
    dot->m_inactiveSprite = MakeSprite("off");
    dot->SetActive(true);
    EXPECT_EQ(image->sprite()->name, "on");
    dot->SetActive(false);
    EXPECT_EQ(image->sprite()->name, "off");
    // With no image on the object the call must return after logging, and the log line names the
    // object.
    Rect("NoImage")->gameObject()->AddComponent<PageIndicator>()->SetActive(true);
    EXPECT_TRUE(log.Contains("PageIndicator: the image missing on NoImage"));
}

TEST_F(WidgetsTest, NavigationBarItemRaisesOnlyOnAChange) {
    uikit::Image* image = Add<uikit::Image>(Rect("PlayTab"));
    auto* item = image->gameObject()->AddComponent<NavigationBarItem>();
    item->m_itemImage = image;
    item->m_enabledColor = uikit::Color(1, 0.5f, 0);
    item->m_disabledColor = uikit::Color(0.2f, 0.2f, 0.2f);
    int changes = 0;
    item->OnStateChanged += engine::Delegate<void()>::Bind(item, [&] { ++changes; });

    item->SetActive(true, 0.1f);
    EXPECT_TRUE(item->IsActive());
    // No frame has run since the call, so the colour must already be the final one.
    EXPECT_EQ(image->color(), item->m_enabledColor);
    // Asking for the state it already has raises nothing, so the count stays at 1.
    item->SetActive(true, 0.1f);
    EXPECT_EQ(changes, 1);
    item->Disactivate();
    EXPECT_FALSE(item->IsActive());
    EXPECT_EQ(image->color(), item->m_disabledColor);
    EXPECT_EQ(changes, 2);
    // The item is already inactive here. Unlike SetActive, SetIsActive does not compare with the
    // current state, so the count still goes from 2 to 3.
    item->SetIsActive(false);  // written: raised
    EXPECT_EQ(changes, 3);
}

// ---- CharInputValidator ------------------------------------------------------------------------

TEST_F(WidgetsTest, CharInputValidatorKeepsTextAndDropsSymbols) {
    auto* field = Add<uikit::InputField>(Rect("Message"));
    auto* validator = field->gameObject()->AddComponent<CharInputValidator>();
    // Append returns whether the character was taken. The kept set goes beyond ASCII: an accented
    // letter and a no-break space pass as well.
    for (char32_t kept : {U'a', U'1', U'.', U' ', U'`', U'\u00F1', U'?', U'\u00A0', U'-'})
        EXPECT_TRUE(field->Append(kept)) << static_cast<std::uint32_t>(kept);
    // The list includes a character above U+FFFF, which is a single char32_t and must be refused
    // whole.
    for (char32_t dropped : {U'+', U'$', U'\u20AC', U'^', U'\U0001F600', U'<', U'|'})
        EXPECT_FALSE(field->Append(dropped)) << static_cast<std::uint32_t>(dropped);
    // Exactly the nine kept characters in their order; the refused ones leave no trace.
    EXPECT_EQ(field->text(), "a1. `\u00F1?\u00A0-");

    // The filter works only while the component is enabled: the same plus sign that was refused
    // above is now taken.
    validator->SetEnabled(false);
    EXPECT_TRUE(field->Append(U'+'));
}

// ---- AutomaticAnchors, SectionPanelController, PushNotificationBanner, SelfLocalizedTextFiller -

TEST_F(WidgetsTest, AutomaticAnchorsTurnOffsetsIntoAnchorsAndShineOnce) {
    uikit::RectTransform* parent = MakeRect("Parent", m_canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // The pivot is the lower left corner, so the rectangle runs from its position (50, 20) up and
    // to the right by its size, 100 by 40.
    uikit::RectTransform* shine = MakeRect("Shine", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {100, 40}, {0, 0});
    auto* animator = Add<uikit::Animator>(shine);
    Add<AutomaticAnchors>(shine);
    const uikit::WorldCorners before = shine->GetWorldCorners();
    runtime.RunFrame();
    // Offsets (50, 20)..(150, 60) from the centre of 400 x 200.
    EXPECT_NEAR(shine->anchorMin().x, 0.625f, 1e-5);
    // Each anchor is 0.5 plus the offset over the parent's size: 0.5 + 50/400 = 0.625 and 0.5 +
    // 20/200 = 0.6 for the lower corner, 0.5 + 150/400 = 0.875 and 0.5 + 60/200 = 0.8 for the
    // upper.
    EXPECT_NEAR(shine->anchorMin().y, 0.6f, 1e-5);
    EXPECT_NEAR(shine->anchorMax().x, 0.875f, 1e-5);
    EXPECT_NEAR(shine->anchorMax().y, 0.8f, 1e-5);
    // The anchors now carry the whole size, so nothing is left in sizeDelta, and the pivot has
    // moved to the centre.
    EXPECT_EQ(shine->sizeDelta(), engine::Vector2::zero());
    EXPECT_EQ(shine->pivot(), engine::Vector2(0.5f, 0.5f));
    const uikit::WorldCorners after = shine->GetWorldCorners();
    // Anchors, size and pivot have all changed, yet no corner may move on screen.
    for (int i = 0; i < 4; ++i) EXPECT_LT((after[i] - before[i]).magnitude(), 1e-3) << i;
    // Runs a second past the longest wait, so the play call has happened whatever wait was chosen,
    // and a second call within that time would show in the list.
    RunFor(AutomaticAnchors::MAX_SHINE_WAIT + 1.0);
    EXPECT_EQ(animator->calls(), (std::vector<std::string>{"Play(Shine)"}));
}

class RecordingSections : public ISectionPanel {
public:
    void SectionChanged(int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

TEST_F(WidgetsTest, SectionPanelSwitchesPanelsAndTellsTheListener) {
    engine::GameObject* host = Rect("Sections")->gameObject();
    auto* controller = host->AddComponent<SectionPanelController>();
    controller->leftButton = uikit::AddButton(Rect("Left"), "L").button;
    controller->rightButton = uikit::AddButton(Rect("Right"), "R").button;
    controller->leftPanel = Rect("LeftPanel")->gameObject();
    controller->rightPanel = Rect("RightPanel")->gameObject();
    runtime.RunFrame();

    // Pressed before a listener is set: the panels must switch without one, and this press is
    // missing from the recorded pages.
    controller->rightButton->Press();
    EXPECT_FALSE(controller->leftPanel->activeSelf());
    EXPECT_TRUE(controller->rightPanel->activeSelf());
    RecordingSections listener;
    controller->listener = &listener;
    controller->leftButton->Press();
    EXPECT_TRUE(controller->leftPanel->activeSelf());
    EXPECT_FALSE(controller->rightPanel->activeSelf());
    controller->rightButton->Press();
    // The left panel is reported as page 0 and the right one as page 1, once for each press made
    // since the listener was set.
    EXPECT_EQ(listener.pages, (std::vector<int>{0, 1}));
}

TEST_F(WidgetsTest, PushNotificationBannerShowsItsTextsAndItsNoHidesIt) {
    UseShippedTexts(engine::SystemLanguage::Spanish);
    engine::GameObject* root = Rect("PushBanner")->gameObject();
    // Kept inactive until the buttons and labels are assigned, because the banner fills its texts
    // and hooks its buttons on being shown.
    root->SetActive(false);
    auto* banner = root->AddComponent<PushNotificationBanner>();
    uikit::ButtonParts yes = uikit::AddButton(Fill("Yes", root->transform()), "");
    uikit::ButtonParts no = uikit::AddButton(Fill("No", root->transform()), "");
    banner->yesButton = yes.button;
    banner->noButton = no.button;
    banner->headerText = uikit::AddLabel(Fill("Header", root->transform()), uikit::TextStyle::Title);
    banner->bodyText = uikit::AddLabel(Fill("Body", root->transform()), uikit::TextStyle::Body);
    banner->yesText = yes.label;
    banner->noText = no.label;
    root->SetActive(true);

    EXPECT_EQ(banner->headerText->text(), "LAS NOTIFICACIONES ESTÁN DESACTIVADAS");
    EXPECT_EQ(banner->bodyText->text(), "NO RECIBIRÁS AVISOS DE TUS PARTIDAS, RESULTADOS Y PREMIOS.");
    EXPECT_EQ(yes.label->text(), "PULSA AQUÍ PARA ACTIVARLAS");
    EXPECT_EQ(no.label->text(), "RECHAZAR");
    // Yes leaves the banner up; only No closes it.
    yes.button->Press();
    EXPECT_TRUE(root->activeSelf());
    no.button->Press();
    EXPECT_FALSE(root->activeSelf());
    // Shown again: one listener each, not two.
    root->SetActive(true);
    EXPECT_EQ(yes.button->onClick.listenerCount(), 1);
    EXPECT_EQ(no.button->onClick.listenerCount(), 1);
}

TEST_F(WidgetsTest, SelfLocalizedTextFillsBeforeSignInOrAtEachSignIn) {
    UseShippedTexts(engine::SystemLanguage::English);
    uikit::Text* before = uikit::AddLabel(Rect("#REJECT"), uikit::TextStyle::Body, "placeholder");
    // The flag is set after the component is added but before the first frame, and that is early
    // enough for it to count.
    before->gameObject()->AddComponent<SelfLocalizedTextFiller>()->isBeforeLoginText = true;
    uikit::Text* after = uikit::AddLabel(Rect("#ACCEPT"), uikit::TextStyle::Body, "placeholder");
    after->gameObject()->AddComponent<SelfLocalizedTextFiller>();
    runtime.RunFrame();
    EXPECT_EQ(before->text(), "Reject");
    EXPECT_EQ(after->text(), "placeholder");
    // Only the label without the flag waits for this event; the other was filled by the first
    // frame.
    EventsManager::UserLogged();
    EXPECT_EQ(after->text(), "Accept");

    // The placeholder is put back so that a refill would be visible: an inactive object must
    // ignore the sign-in.
    after->SetText("placeholder");
    after->gameObject()->SetActive(false);
    EventsManager::UserLogged();
    EXPECT_EQ(after->text(), "placeholder");
}

// ---- UIUtilities, SafeArea ---------------------------------------------------------------------

TEST_F(WidgetsTest, FullSizeContainerFillsItsParent) {
    // The parent is offset and smaller than the canvas, so the size check below would fail for a
    // container that filled the canvas instead.
    uikit::RectTransform* parent = MakeRect("Deploy", m_canvas->transform(), {0, 0}, {1, 1}, {30, 40}, {-100, -200});
    uikit::RectTransform* views = UIUtilities::CreateFullSizeContainer(parent);
    ASSERT_NE(views, nullptr);
    views->gameObject()->SetName("Views");
    EXPECT_EQ(views->parent(), parent);
    EXPECT_EQ(views->anchorMin(), engine::Vector2::zero());
    EXPECT_EQ(views->anchorMax(), engine::Vector2::one());
    // With anchors from zero to one, a zero sizeDelta means exactly the parent's size.
    EXPECT_EQ(views->sizeDelta(), engine::Vector2::zero());
    EXPECT_EQ(views->localScale(), engine::Vector3::one());
    EXPECT_EQ(views->rect().size(), parent->rect().size());
    EXPECT_EQ(UIUtilities::CreateFullSizeContainer(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("no parent"));
}

TEST_F(WidgetsTest, SafeAreaAnchorsFollowTheScreen) {
    // The anchors are static and can be read before the test has made a SafeArea; both are 0 then,
    // and adding the first one sets the top to 1.
    EXPECT_EQ(SafeArea::GetTopAnchor(), 0);
    EXPECT_EQ(SafeArea::GetBottomAnchor(), 0);
    uikit::RectTransform* panel = Rect("SafeArea");
    Add<SafeArea>(panel);
    EXPECT_EQ(SafeArea::GetTopAnchor(), 1);
    EXPECT_EQ(SafeArea::GetBottomAnchor(), 0);

    engine::Screen::SetSafeAreaInsets(0, 96, 0, 48);  // a notch and a home bar
    runtime.RunFrame();
    // On a height of 1920, the top inset of 96 leaves 1920 - 96 = 1824, an anchor of 0.95, and the
    // bottom inset of 48 gives 0.025. The panel's upper corner lands on the same 1824.
    EXPECT_NEAR(SafeArea::GetTopAnchor(), 1824.0f / 1920.0f, 1e-6);
    EXPECT_NEAR(SafeArea::GetBottomAnchor(), 48.0f / 1920.0f, 1e-6);
    EXPECT_NEAR(panel->GetWorldCorners()[1].y, 1824, 1e-3);

    // A plain object keeps the anchors without a rectangle to fit.
    engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    engine::GameObject::Create("Root")->AddComponent<SafeArea>();
    // No frame has run since the insets were cleared, so the anchors are already up to date once
    // the component is added.
    EXPECT_EQ(SafeArea::GetTopAnchor(), 1);
}

}  // namespace
}  // namespace orvel::testing
