/*
 * Runs the offer to watch a rewarded video, from opening to outcome. Init picks up the shared
 * managers and binds the buttons, then Populate fills the texts. A confirm tap puts
 * OnVideoFinished on the relay's FinishedVideo event, starts the video and leaves the popup at
 * once, so the outcome reaches this object after it has been left. OnVideoFinished then takes
 * itself off the event and acts on the result the relay holds.
 */
#include "lobby/watch_ad_popup.h"

#include <any>

#include "analytics/analytics_connector.h"
#include "analytics/mediador.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/popup_kit.h"
#include "ui/pops_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;
using PopupKit::SetText;

}  // namespace

void WatchAdPopUp::Init() {
    PopUp::Init();
    playerData = dataManager ? &dataManager->GetPlayerData() : nullptr;
    popsManager = popupsManager;
    analyticsConnector = orvelManager ? orvelManager->analytics : engine::Ref<AnalyticsConnector>();
    ClearListeners();
    if (closeButton) {
        // An earlier Populate may have hidden the button, so Init shows it again. hideBackButton
        // is not reset, so the next Populate hides it once more if the flag is still set.
        closeButton->gameObject()->SetActive(true);
        PopupKit::Rewire(closeButton, Action::From<&WatchAdPopUp::GoBack>(this));
    }
    PopupKit::Rewire(confirmButton, Action::From<&WatchAdPopUp::WatchVideo>(this));
    // Clearing before adding keeps a single OnUnSubscribe entry when Init runs again on the same
    // popup.
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&WatchAdPopUp::UnsucribeAll>(this));
}

void WatchAdPopUp::Populate(PopulateArgs args) {
    SetText(headerTitleText, ArgText(args, 0, "WatchAdPopUp"));
    SetText(descriptionText, ArgText(args, 1, "WatchAdPopUp"));
    SetText(textButton, ArgText(args, 2, "WatchAdPopUp"));
    SetText(rewardText, ArgText(args, 3, "WatchAdPopUp"));
    if (args.size() >= 5) hideBackButton = ArgBool(args, 4, hideBackButton, "WatchAdPopUp");
    // This hides but does not show: passing false as the fifth argument does not bring back a
    // button that is already hidden.
    if (hideBackButton && closeButton) closeButton->gameObject()->SetActive(false);
}

void WatchAdPopUp::ClearListeners() {
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    if (confirmButton) confirmButton->onClick.RemoveAllListeners();
}

// Drops the popup's own subscriptions and button listeners. A handler waiting on the relay's
// FinishedVideo is not touched, so a video already started can still report.
void WatchAdPopUp::UnsucribeAll() {
    m_subscriptions.Clear();
    ClearListeners();
}

void WatchAdPopUp::GoBack() {
    engine::Ref<WatchAdPopUp> self(this);
    backEvent();
    // A backEvent listener may destroy the popup, so self is tested before the member popsManager
    // is read.
    if (self && popsManager) popsManager->GoBack();
}

void WatchAdPopUp::WatchVideo() {
    engine::Ref<WatchAdPopUp> self(this);
    if (analyticsConnector) analyticsConnector->SendCustomStringEvent("2_Reward_ZB_Ad_Button");
    if (!self) return;
    Mediador* relay = orvelManager ? orvelManager->mediador() : nullptr;
    if (relay && relay->HasAds()) {
        const Action handler = Action::From<&WatchAdPopUp::OnVideoFinished>(this);
        // Never twice: one finished video is one reward.
        relay->FinishedVideo -= handler;
        // Subscribed before the video starts, so an outcome raised inside WatchVideoAd is not
        // missed.
        relay->FinishedVideo += handler;
        relay->WatchVideoAd();
        // No request made (no provider, or offline): no outcome will come for this handler.
        if (!relay->HasProvider() || orvelManager->NetworkConnectionStatus == 0) relay->FinishedVideo -= handler;
    }
    // The popup is left even when no ad was ready; in that case no alert follows.
    if (self) GoBack();
}

void WatchAdPopUp::OnVideoFinished() {
    Mediador* relay = orvelManager ? orvelManager->mediador() : nullptr;
    if (!relay) return;
    relay->FinishedVideo -= Action::From<&WatchAdPopUp::OnVideoFinished>(this);
    switch (relay->GetShowAdResult()) {
        case ShowAdResult::Failed:
            if (popsManager && popsManager->OpenPopup(Type::ALERT, true)) {
                if (PopUp* alert = popsManager->current()) alert->useForceClose = true;
                // The texts go to the current popup, so they are sent only after OpenPopup has
                // reported success.
                popsManager->Populate({std::any(Localized("#OPS", true)), std::any(Localized("#VIDEO_AD_NOT_AVAILABLE"))});
            }
            break;
        case ShowAdResult::Finished: {
            if (dataManager) dataManager->SetVideoAdAsWached();
            // The hub may have replaced the record since the popup opened.
            playerData = dataManager ? &dataManager->GetPlayerData() : nullptr;
            // Without ad settings the reward is 5, so a balance of 0 gives the range 0 to 5; a
            // rewardAmount of 7 gives 0 to 7.
            const float reward =
                static_cast<float>(playerData && playerData->ad ? playerData->ad->rewardAmount : DEFAULT_REWARD);
            const PlayerBalance* balance = dataManager ? dataManager->GetBalance() : nullptr;
            const float start = balance ? balance->fake : 0;
            AnimateCoins(start, start + reward);
            break;
        }
        case ShowAdResult::Skipped: break;
    }
}

void WatchAdPopUp::AnimateCoins(float from, float to) {
    // The layout's scroll controller is never set, so its coins bar is never the one animated;
    // the challenge view's coins bar comes with that view. Until then nothing animates.
    if (viewsManager && viewsManager->currentType() == ViewsManagerType::CHALLENGE)
        Log::Show("WatchAdPopUp: the challenge view has no coins bar yet", Log::LogType::MESSAGE);
}

void WatchAdPopUp::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = PopupKit::Frame(root, 0.26f, 0.74f);
    auto* popup = root.AddComponent<WatchAdPopUp>();
    popup->type = Type::WATCH_AD;
    popup->headerTitleText = PopupKit::Title(panel);
    popup->descriptionText = PopupKit::Body(panel, "Description", {0, 0.44f}, {1, 0.66f});
    popup->rewardText = uikit::AddLabel(uikit::Band("Reward", panel, {0, 0.24f}, {1, 0.42f}, 32),
                                        uikit::TextStyle::Title);
    const uikit::ButtonParts confirm = PopupKit::MainButton(panel, "ConfirmButton");
    popup->confirmButton = confirm.button;
    popup->textButton = confirm.label;
    popup->closeButton = PopupKit::CloseButton(panel);
}

}  // namespace Quinterra
