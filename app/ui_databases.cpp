/*
 * Supplies the UI scene's fixed data: two lists of template names, one for views and one for
 * popups, and two sets of avatar pictures painted in code. Each accessor builds its database on
 * the first call and returns a reference to that same object from then on. The lists hold names
 * rather than templates, so a name has to match a registered template to be of use.
 */
#include "app/ui_databases.h"

#include "app/placeholders.h"
#include "app/shell_templates.h"
#include "lobby/layout_play.h"
#include "account/avatar_database.h"
#include "account/confirm_birth_data_popup.h"
#include "lobby/starter_pack_popup.h"
#include "lobby/watch_ad_popup.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"
#include "results/result_panels.h"
#include "results/results_view.h"
#include "ui/common_popups.h"
#include "ui/no_network_view.h"
#include "ui/pop_up.h"
#include "ui/view.h"

namespace Quinterra::App {

const ViewsDatabase& ViewsDatabaseAsset() {
    // A function-local static is built once, on the first call, even with several threads calling,
    // and lasts until the program exits, so callers may keep the reference. Each name is copied
    // into its own string.
    static const ViewsDatabase database{{
        std::string(LayoutGamesTemplate.name),
        std::string(LayoutPlayTemplate.name),
        std::string(LayoutWalletTemplate.name),
        std::string(LayoutLeagueTemplate.name),
        std::string(LoginViewTemplate.name),
        std::string(RegisterViewTemplate.name),
        std::string(WalletViewTemplate.name),
        std::string(PaypalViewTemplate.name),
        std::string(CreditCardViewTemplate.name),
        std::string(MyProfileViewTemplate.name),
        std::string(OtherProfileViewTemplate.name),
        std::string(ChallengeViewTemplate.name),
        std::string(App::MatchingViewTemplate.name),
        std::string(RulesAndRewardsViewTemplate.name),
        std::string(SocialViewTemplate.name),
        std::string(ResultsViewTemplate.name),
        std::string(TournamentResultViewTemplate.name),
        std::string(BracketResultsViewTemplate.name),
        std::string(SimpleReplayPortraitTemplate.name),
        std::string(SimpleReplayLandscapeTemplate.name),
        std::string(ReplayPortraitTemplate.name),
        std::string(ReplayLandscapeTemplate.name),
        std::string(NoNetworkViewTemplate.name),
    }};
    return database;
}

const PopsupsDatabase& PopupsDatabaseAsset() {
    static const PopsupsDatabase database{{
        std::string(AlertPopupTemplate.name),
        std::string(ConfirmPopupTemplate.name),
        std::string(InputPopupTemplate.name),
        std::string(InputMessagePopupTemplate.name),
        std::string(PrePushNotificationPopupTemplate.name),
        std::string(EndSeasonRealPopupTemplate.name),
        std::string(EndSeasonFakePopupTemplate.name),
        std::string(CancelWithdrawPopupTemplate.name),
        std::string(FirstWinPopupTemplate.name),
        std::string(LevelUpPopUpTemplate.name),
        std::string(BonusOfferPopupTemplate.name),
        std::string(OneClickPopupTemplate.name),
        std::string(WatchAdPopUpTemplate.name),
        std::string(StarterPackPopUpTemplate.name),
        std::string(ConfirmBirthDataPopupTemplate.name),
    }};
    return database;
}

namespace {

// A plain picture of one colour until the avatar art ships.
std::shared_ptr<uikit::Sprite> PlainAvatar(uikit::Color color) {
    // The side sets both the texture's size and the sprite's rectangle, so the picture covers the
    // whole texture whatever value is used here.
    constexpr int kSide = 64;
    auto texture = std::make_shared<uikit::Texture2D>(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) texture->SetPixel(x, y, color);
    // Comes after the loops, once all 64 by 64 = 4096 pixels have been set.
    texture->Apply();
    return uikit::Sprite::Create(texture, {0, 0, kSide, kSide}, {0.5f, 0.5f}, 100);
}

AvatarDatabase MakeAvatars(std::initializer_list<uikit::Color> colors) {
    AvatarDatabase database;
    // Entries follow the order of the colours, and each gets a texture of its own. With three
    // colours the database has entries 0 to 2, so reordering the colours changes which picture an
    // index means.
    for (uikit::Color color : colors) database.avatars.push_back(PlainAvatar(color));
    return database;
}

}  // namespace

const AvatarDatabase& AvatarDatabaseAsset() {
    // The first colour becomes entry 0, the default avatar, so a new colour belongs at the end.
    static const AvatarDatabase database =
        MakeAvatars({uikit::Color(0.55f, 0.6f, 0.7f), uikit::Color(0.95f, 0.6f, 0.2f), uikit::Color(0.3f, 0.7f, 0.45f)});
    return database;
}

const AvatarDatabase& AvatarTournamentDatabaseAsset() {
    static const AvatarDatabase database = MakeAvatars({uikit::Color(0.7f, 0.5f, 0.9f)});
    return database;
}

}  // namespace Quinterra::App
