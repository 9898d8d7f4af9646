#include "app/ui_databases.h"

#include "app/placeholders.h"
#include "ui/common_popups.h"
#include "ui/pop_up.h"
#include "ui/view.h"

namespace Quinterra::App {

const ViewsDatabase& ViewsDatabaseAsset() {
    static const ViewsDatabase database{{
        std::string(LayoutPlayTemplate.name),
        std::string(LoginViewTemplate.name),
        std::string(RegisterViewTemplate.name),
        std::string(WalletViewTemplate.name),
        std::string(PaypalViewTemplate.name),
        std::string(CreditCardViewTemplate.name),
        std::string(MyProfileViewTemplate.name),
        std::string(OtherProfileViewTemplate.name),
        std::string(ChallengeViewTemplate.name),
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
    }};
    return database;
}

}  // namespace Quinterra::App
