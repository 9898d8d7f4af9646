#pragma once
// Stand-ins for the views and popups of subsystems not built yet, reused until each lands: a
// stand-in shows its type's name, keeps every populate's arguments and its owner, and goes back
// by its manager (views the views manager's back action, popups the dismissal convention).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

#include "platform/engine/object.h"
#include "platform/engine/template_registry.h"
#include "data/play_records.h"
#include "lobby/layout_play_page.h"
#include "ui/entry_screens.h"
#include "ui/pop_up.h"
#include "ui/view.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Button;
class Text;
}  // namespace uikit

namespace Quinterra {

class PlaceholderView : public View {
public:
    engine::Ref<uikit::Text> nameLabel;
    engine::Ref<uikit::Button> backButton;
    // Every populate's arguments, oldest first.
    std::vector<PopulateArgs> populated;
    int initCount = 0;
    int fastInitCount = 0;

    void Init() override;
    void FastInit() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;

    template <ViewsManagerType T>
    static void BuildTemplate(engine::GameObject& root) {
        Build(root, T, &Make<PlaceholderView>);
    }
    // A page or view class of its own that only stands in for now.
    template <class V, ViewsManagerType T>
    static void BuildTemplateAs(engine::GameObject& root) {
        Build(root, T, &Make<V>);
    }

private:
    template <class V>
    static PlaceholderView* Make(engine::GameObject& root) {
        return root.AddComponent<V>();
    }
    static void Build(engine::GameObject& root, ViewsManagerType type, PlaceholderView* (*make)(engine::GameObject&));
};

// The play page's parts as the page's callers reach them: each records what it is asked.
class PlaceholderPlaySection : public IPlaySection {
public:
    explicit PlaceholderPlaySection(PlaySectionType sectionType) : type(sectionType) {}
    const PlayBaseModeData* GetPlayCellRecord(int index) const override;
    // Ends one frame after it is started.
    engine::Routine AnimateTo(const PlayBaseModeData* record) override;

    PlaySectionType type;
    // The cells' records, in order.
    std::vector<std::shared_ptr<PlayBaseModeData>> cells;
    std::vector<const PlayBaseModeData*> animatedTo;
    int animationsEnded = 0;
};

class PlaceholderPlayFooter : public ILayoutPlayFooter {
public:
    void OpenCodeInputPopUp() override { ++codeInputsOpened; }
    int codeInputsOpened = 0;
};

// The four home pages of the layout shell, each a stand-in until its own content lands.
class LayoutGames : public PlaceholderView {};
// Records the page operations in place of the play page; its sections and footer are what a
// test gives it.
class RecordingLayoutPlay : public PlaceholderView, public ILayoutPlay {
public:
    void ScrollToBottom() override { calls.push_back("scroll to bottom"); }
    void SetCollapsedSections(bool collapsed) override { calls.push_back(collapsed ? "collapse" : "expand"); }
    IPlaySection* GetPlaySection(PlaySectionType sectionType) override;
    ILayoutPlayFooter* GetFooter() override { return footer.get(); }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<PlaceholderPlaySection>> sections;
    std::unique_ptr<PlaceholderPlayFooter> footer;
};
class LayoutWallet : public PlaceholderView {};
class LayoutLeague : public PlaceholderView {};

inline constexpr engine::TemplateHandle<LayoutGames> LayoutGamesTemplate{
    "LayoutGames", &PlaceholderView::BuildTemplateAs<LayoutGames, ViewsManagerType::LAYOUT_GAMES>};
// Tests that drive the page operations swap it in under the page's name.
inline constexpr engine::TemplateHandle<RecordingLayoutPlay> RecordingLayoutPlayTemplate{
    "LayoutPlay", &PlaceholderView::BuildTemplateAs<RecordingLayoutPlay, ViewsManagerType::LAYOUT_PLAY>};
// Tests of the play gate that only read what the matchmaking view was given swap this in.
inline constexpr engine::TemplateHandle<PlaceholderView> RecordingMatchingViewTemplate{
    "MatchingView", &PlaceholderView::BuildTemplate<ViewsManagerType::MATCHING>};
inline constexpr engine::TemplateHandle<LayoutWallet> LayoutWalletTemplate{
    "LayoutWallet", &PlaceholderView::BuildTemplateAs<LayoutWallet, ViewsManagerType::LAYOUT_WALLET>};
inline constexpr engine::TemplateHandle<LayoutLeague> LayoutLeagueTemplate{
    "LayoutLeague", &PlaceholderView::BuildTemplateAs<LayoutLeague, ViewsManagerType::LAYOUT_LEAGUE>};

class RegisterView : public PlaceholderView, public RegisterEntry {};

inline constexpr engine::TemplateHandle<RegisterView> RegisterViewTemplate{
    "RegisterView", &PlaceholderView::BuildTemplateAs<RegisterView, ViewsManagerType::REGISTER>};

class PlaceholderPopup : public PopUp {
public:
    engine::Ref<uikit::Text> nameLabel;
    std::vector<PopulateArgs> populated;

    void Init() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;

    template <PopupOpener::Type T>
    static void BuildTemplate(engine::GameObject& root) {
        Build(root, T);
    }

    // A popup class of its own that only stands in for now.
    template <class P, PopupOpener::Type T>
    static void BuildTemplateAs(engine::GameObject& root) {
        Build(root, T, &Make<P>);
    }

private:
    template <class P>
    static PlaceholderPopup* Make(engine::GameObject& root) {
        return root.AddComponent<P>();
    }
    static void Build(engine::GameObject& root, PopupOpener::Type type,
                      PlaceholderPopup* (*make)(engine::GameObject&) = &Make<PlaceholderPopup>);
};

// A stand-in that keeps the action its opener gave it as the last argument, so the deposit it
// stands for can be run as one that went through.
class ActionPlaceholderPopup : public PlaceholderPopup {
public:
    std::function<void()> action;
    void Populate(PopulateArgs args) override;
    // Runs the kept action once (nothing without one).
    void RunAction();
};

#define ORVEL_PLACEHOLDER_VIEW(handle, name, type)                                              \
    inline constexpr engine::TemplateHandle<PlaceholderView> handle{                            \
        name, &PlaceholderView::BuildTemplate<ViewsManagerType::type>};
ORVEL_PLACEHOLDER_VIEW(LoginViewTemplate, "LoginView", LOGIN)
ORVEL_PLACEHOLDER_VIEW(WalletViewTemplate, "WalletView", WALLET)
ORVEL_PLACEHOLDER_VIEW(PaypalViewTemplate, "PaypalView", PAYPAL)
ORVEL_PLACEHOLDER_VIEW(CreditCardViewTemplate, "CreditCardView", CREDITCARD)
ORVEL_PLACEHOLDER_VIEW(MyProfileViewTemplate, "MyProfileView", MY_PROFILE)
ORVEL_PLACEHOLDER_VIEW(OtherProfileViewTemplate, "OtherProfileView", OTHER_PROFILE)
ORVEL_PLACEHOLDER_VIEW(ChallengeViewTemplate, "ChallengeView", CHALLENGE)
ORVEL_PLACEHOLDER_VIEW(RulesAndRewardsViewTemplate, "RulesAndRewardsView", RULES_AND_REWARDS)
// Shared by every caller (the play page's footer, the main side menu) until the friends view lands.
ORVEL_PLACEHOLDER_VIEW(SocialViewTemplate, "SocialView", SOCIAL)
ORVEL_PLACEHOLDER_VIEW(SimpleReplayPortraitTemplate, "SimpleReplayPortraitView", SIMPLE_REPLAY_PORTRAIT)
ORVEL_PLACEHOLDER_VIEW(SimpleReplayLandscapeTemplate, "SimpleReplayLandscapeView", SIMPLE_REPLAY_LANDSCAPE)
ORVEL_PLACEHOLDER_VIEW(ReplayPortraitTemplate, "ReplayPortraitView", REPLAY_PORTRAIT)
ORVEL_PLACEHOLDER_VIEW(ReplayLandscapeTemplate, "ReplayLandscapeView", REPLAY_LANDSCAPE)
ORVEL_PLACEHOLDER_VIEW(TournamentResultViewTemplate, "TournamentResultView", RESULT_TOURNAMENT)
ORVEL_PLACEHOLDER_VIEW(BracketResultsViewTemplate, "BracketResultsView", BRACKET_RESULTS_VIEW)
#undef ORVEL_PLACEHOLDER_VIEW

#define ORVEL_PLACEHOLDER_POPUP(handle, name, type)                                             \
    inline constexpr engine::TemplateHandle<PlaceholderPopup> handle{                           \
        name, &PlaceholderPopup::BuildTemplate<PopupOpener::Type::type>};
ORVEL_PLACEHOLDER_POPUP(PrePushNotificationPopupTemplate, "PrePushNotificationPopup", PRE_PUSH_NOTIFICATIONS)
ORVEL_PLACEHOLDER_POPUP(EndSeasonRealPopupTemplate, "EndSeasonRealPopup", END_SEASON_REAL)
ORVEL_PLACEHOLDER_POPUP(EndSeasonFakePopupTemplate, "EndSeasonFakePopup", END_SEASON_FAKE)
// [title, description, confirm, bottom text, hide the close button (optional)]
ORVEL_PLACEHOLDER_POPUP(CancelWithdrawPopupTemplate, "CancelWithdrawPopup", CANCEL_WITHDRAW)
ORVEL_PLACEHOLDER_POPUP(FirstWinPopupTemplate, "FirstWinPopup", FIRST_WIN)
#undef ORVEL_PLACEHOLDER_POPUP

// [action]
inline constexpr engine::TemplateHandle<ActionPlaceholderPopup> BonusOfferPopupTemplate{
    "BonusOfferPopup", &PlaceholderPopup::BuildTemplateAs<ActionPlaceholderPopup, PopupOpener::Type::BONUS_OFFER>};
// [deposit option, card, action]
inline constexpr engine::TemplateHandle<ActionPlaceholderPopup> OneClickPopupTemplate{
    "OneClickPopup", &PlaceholderPopup::BuildTemplateAs<ActionPlaceholderPopup, PopupOpener::Type::ONECLICK>};

}  // namespace Quinterra
