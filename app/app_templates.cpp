/*
 * Gathers the handles of the app's views, popups, layouts, menus and list cells into one constant
 * table and hands it out as a read-only span. Elsewhere a template is referred to by its handle's
 * name, as the UI scene does with LoadingTemplate.name, so that code still compiles when the
 * handle has no entry here.
 */
#include "app/app_templates.h"

#include "account/confirm_birth_data_popup.h"
#include "account/maintenance_popup.h"
#include "app/debug_templates.h"
#include "app/game_scene.h"
#include "app/placeholders.h"
#include "app/platform_templates.h"
#include "app/shell_templates.h"
#include "lobby/layout_play.h"
#include "lobby/layout_play_footer.h"
#include "lobby/starter_pack_popup.h"
#include "lobby/watch_ad_popup.h"
#include "results/result_panels.h"
#include "results/results_view.h"
#include "ui/common_popups.h"
#include "ui/loading.h"
#include "ui/no_network_view.h"
#include "ui/pop_up.h"

namespace Quinterra {
namespace {

// Handles of different classes all convert to the one entry type. The table is constexpr, so each
// handle must itself be a compile-time constant. Handles declared in the App namespace need the
// prefix here.
constexpr engine::TemplateEntry kTemplates[] = {
    ManagerTemplate,
    MaintenancePopupTemplate,
    BackgroundPopupFaceTemplate,
    AlertPopupTemplate,
    ConfirmPopupTemplate,
    InputPopupTemplate,
    InputMessagePopupTemplate,
    InfoPrizesPopupTemplate,
    PrePushNotificationPopupTemplate,
    EndSeasonRealPopupTemplate,
    EndSeasonFakePopupTemplate,
    CancelWithdrawPopupTemplate,
    FirstWinPopupTemplate,
    LevelUpPopUpTemplate,
    BonusOfferPopupTemplate,
    OneClickPopupTemplate,
    WatchAdPopUpTemplate,
    StarterPackPopUpTemplate,
    ConfirmBirthDataPopupTemplate,
    LayoutGamesTemplate,
    LayoutPlayTemplate,
    PlaySectionTemplate,
    PlayCellItemTemplate,
    BannerCellItemTemplate,
    LayoutPlayFooterTemplate,
    LayoutWalletTemplate,
    LayoutLeagueTemplate,
    NoNetworkViewTemplate,
    LoadingTemplate,
    LoginViewTemplate,
    RegisterViewTemplate,
    WalletViewTemplate,
    PaypalViewTemplate,
    CreditCardViewTemplate,
    MyProfileViewTemplate,
    OtherProfileViewTemplate,
    ChallengeViewTemplate,
    App::MatchingViewTemplate,
    RulesAndRewardsViewTemplate,
    SocialViewTemplate,
    ResultsViewTemplate,
    TournamentResultViewTemplate,
    BracketResultsViewTemplate,
    SimpleReplayPortraitTemplate,
    SimpleReplayLandscapeTemplate,
    ReplayPortraitTemplate,
    ReplayLandscapeTemplate,
    App::LayoutBackgroundTemplate,
    App::LayoutTopBarTemplate,
    App::LayoutNavigatorTemplate,
    App::MainSideMenuTemplate,
    App::AccountSideMenuTemplate,
    App::LanguageSideMenuTemplate,
    App::SideMenuCatcherTemplate,
    App::kGameCardTemplate,
    App::kPointsPopupTemplate,
    App::DebuggerMenuTemplate,
    App::DebugNetworkLineTemplate,
};

}  // namespace

// The span points at static storage, so callers may keep it. Its length comes from the array, so a
// new entry needs no count changed.
std::span<const engine::TemplateEntry> AppTemplates() { return kTemplates; }

}  // namespace Quinterra
