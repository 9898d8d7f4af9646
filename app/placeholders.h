#pragma once
// Stand-ins for the views and popups of subsystems not built yet, reused until each lands: a
// stand-in shows its type's name, keeps every populate's arguments and its owner, and goes back
// by its manager (views the views manager's back action, popups the dismissal convention).
#include <vector>

#include "platform/engine/game_object.h"

#include "platform/engine/object.h"
#include "platform/engine/template_registry.h"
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

// The four home pages of the layout shell, each a stand-in until its own content lands.
class LayoutGames : public PlaceholderView {};
class LayoutPlay : public PlaceholderView {};
class LayoutWallet : public PlaceholderView {};
class LayoutLeague : public PlaceholderView {};

inline constexpr engine::TemplateHandle<LayoutGames> LayoutGamesTemplate{
    "LayoutGames", &PlaceholderView::BuildTemplateAs<LayoutGames, ViewsManagerType::LAYOUT_GAMES>};
inline constexpr engine::TemplateHandle<LayoutPlay> LayoutPlayTemplate{
    "LayoutPlay", &PlaceholderView::BuildTemplateAs<LayoutPlay, ViewsManagerType::LAYOUT_PLAY>};
inline constexpr engine::TemplateHandle<LayoutWallet> LayoutWalletTemplate{
    "LayoutWallet", &PlaceholderView::BuildTemplateAs<LayoutWallet, ViewsManagerType::LAYOUT_WALLET>};
inline constexpr engine::TemplateHandle<LayoutLeague> LayoutLeagueTemplate{
    "LayoutLeague", &PlaceholderView::BuildTemplateAs<LayoutLeague, ViewsManagerType::LAYOUT_LEAGUE>};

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

private:
    static void Build(engine::GameObject& root, PopupOpener::Type type);
};

#define ORVEL_PLACEHOLDER_VIEW(handle, name, type)                                              \
    inline constexpr engine::TemplateHandle<PlaceholderView> handle{                            \
        name, &PlaceholderView::BuildTemplate<ViewsManagerType::type>};
ORVEL_PLACEHOLDER_VIEW(LoginViewTemplate, "LoginView", LOGIN)
ORVEL_PLACEHOLDER_VIEW(RegisterViewTemplate, "RegisterView", REGISTER)
ORVEL_PLACEHOLDER_VIEW(WalletViewTemplate, "WalletView", WALLET)
ORVEL_PLACEHOLDER_VIEW(PaypalViewTemplate, "PaypalView", PAYPAL)
ORVEL_PLACEHOLDER_VIEW(CreditCardViewTemplate, "CreditCardView", CREDITCARD)
ORVEL_PLACEHOLDER_VIEW(MyProfileViewTemplate, "MyProfileView", MY_PROFILE)
ORVEL_PLACEHOLDER_VIEW(OtherProfileViewTemplate, "OtherProfileView", OTHER_PROFILE)
ORVEL_PLACEHOLDER_VIEW(ChallengeViewTemplate, "ChallengeView", CHALLENGE)
#undef ORVEL_PLACEHOLDER_VIEW

#define ORVEL_PLACEHOLDER_POPUP(handle, name, type)                                             \
    inline constexpr engine::TemplateHandle<PlaceholderPopup> handle{                           \
        name, &PlaceholderPopup::BuildTemplate<PopupOpener::Type::type>};
ORVEL_PLACEHOLDER_POPUP(PrePushNotificationPopupTemplate, "PrePushNotificationPopup", PRE_PUSH_NOTIFICATIONS)
ORVEL_PLACEHOLDER_POPUP(EndSeasonRealPopupTemplate, "EndSeasonRealPopup", END_SEASON_REAL)
ORVEL_PLACEHOLDER_POPUP(EndSeasonFakePopupTemplate, "EndSeasonFakePopup", END_SEASON_FAKE)
#undef ORVEL_PLACEHOLDER_POPUP

}  // namespace Quinterra
