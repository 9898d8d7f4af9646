/*
 * Gives popups their shared life cycle: Init takes the references and the language, the Analyze
 * methods report showing and hiding by type name, and Dismiss closes through the popups manager.
 * The global unsubscribe event undoes Init. A separate fade component sizes the dimmer behind a
 * popup to the UI root.
 */
#include "ui/pop_up.h"

#include <array>

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/view_kit.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"

namespace Quinterra {
namespace {

// Indexed by the numeric value of PopupOpener::Type, so the order must follow that enum: 1 is
// "ALERT" and 38 is "STARTER_PACK". An inserted type needs its name at the same position.
constexpr std::array<const char*, 39> kPopupNames{
    "NONE",         "ALERT",          "CONFIRM",       "INPUT",
    "INPUT_MESSAGE", "CHANGE_NICKNAME", "CHANGE_PASS", "CHANGE_ACCOUNT",
    "CHANGE_AVATAR", "FAST_PROFILE",  "DATE_PICKER",   "EXPERIENCE",
    "GIFT_DETAIL",  "PENDING_CONFIRM_ALERT", "EXPERIENCE_MORE_INFO", "FRIEND_REQUESTS",
    "ADD_FRIEND",   "GIFT_CODE",      "TOURNAMENT_RULES", "ALERT_LARGE",
    "CONFIRM_LARGE", "ONECLICK",      "BONUSCASH",     "END_SEASON_REAL",
    "END_SEASON_FAKE", "LOGIN",       "REGISTER",      "BONUS_OFFER",
    "ALERT_GRAD",   "WITHDRAW_SUCCESFULL", "CANCEL_WITHDRAW", "USER_PREVIEW",
    "INPUT_RRSS",   "PRE_PUSH_NOTIFICATIONS", "WATCH_AD", "PRE_PUSH_NOTIFICATIONS004",
    "FIRST_WIN",    "LEVELUP",        "STARTER_PACK",
};

}  // namespace

std::string PopupTypeName(PopupOpener::Type type) {
    // A negative value turns into a huge unsigned one, so the single comparison below covers both
    // ends and gives an empty name.
    const auto index = static_cast<std::size_t>(type);
    return index < kPopupNames.size() ? kPopupNames[index] : std::string();
}

void PopUp::Init() {
    // A popup that already holds its references only refreshes the language, which avoids a second
    // subscription.
    if (orvelManager) {
        SetLanguage();
        return;
    }
    if (!TakeRefs("Popup " + PopupTypeName(type))) return;
    m_unsubscribe.Add(EventsManager::OnUnSubscribe, engine::Delegate<void()>::From<&PopUp::UnSuscribe>(this));
    SetLanguage();
    useForceClose = false;
}

void PopUp::UnSuscribe() {
    m_unsubscribe.Clear();
    playerLanguage.clear();
    DropRefs();
}

void PopUp::SetLanguage() { playerLanguage = CurrentPlayerLanguage(); }

void PopUp::AnalyzeShow() {
    if (PopupEvent) PopupEvent->Trigger(PopupTypeName(type), true);
}

void PopUp::AnalyzeHide() {
    if (PopupEvent) PopupEvent->Trigger(PopupTypeName(type), false);
}

// The force flag lasts for one dismissal and then falls back to the normal way of closing.
void PopUp::Dismiss() {
    if (popupsManager) {
        if (useForceClose)
            popupsManager->ForceClose(this);
        else
            popupsManager->GoBack();
    }
    useForceClose = false;
}

void PopUpBackgroundFade::OnEnable() {
    if (m_sized) return;
    m_sized = true;
    auto* rect = gameObject()->GetComponent<uikit::RectTransform>();
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
    auto* rootRect = root ? root->gameObject()->GetComponent<uikit::RectTransform>() : nullptr;
    if (!rect || !rootRect) return;
    const engine::Vector2 size = rootRect->rect().size();
    // With both anchors on the centre point the size delta is the full size, so a 1080 by 1920
    // root gives 1080 by 2020, 50 units beyond the top and bottom.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({size.x, size.y + 100});
}

void PopUpBackgroundFade::BuildTemplate(engine::GameObject& root) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    // Here the anchors stretch, so the 100 is added to the parent's height.
    rect->SetSizeDelta({0, 100});
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().dimmer);
    root.AddComponent<PopUpBackgroundFade>();
}

}  // namespace Quinterra
