#pragma once
// WATCH_AD: offers a rewarded video for practice coins when a practice fee is above the
// balance. It shows the texts it is given, starts a video through the ad relay on confirm,
// reports a watched video to the server and animates the coins towards the new balance (the
// balance itself comes from the server's realtime message).
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/pop_up.h"

namespace uikit {
class Text;
}

namespace Quinterra {

class AnalyticsConnector;
struct PlayerData;

class WatchAdPopUp : public PopUp {
public:
    static constexpr std::int32_t DEFAULT_REWARD = 5;

    engine::Ref<uikit::Text> headerTitleText;
    engine::Ref<uikit::Text> descriptionText;
    engine::Ref<uikit::Text> textButton;
    engine::Ref<uikit::Text> rewardText;
    engine::Ref<uikit::Button> confirmButton;
    // Raised when the popup is left.
    engine::Event<> backEvent;
    bool hideBackButton = false;

    void Init() override;
    // [title, description, button label, reward text, hide the close button (optional; sticks)]
    void Populate(PopulateArgs args) override;
    void Localize() override {}
    void ClearListeners() override;
    void GoBack() override;

    static void BuildTemplate(engine::GameObject& root);

private:
    void WatchVideo();
    void OnVideoFinished();
    void AnimateCoins(float from, float to);
    void UnsucribeAll();

    const PlayerData* playerData = nullptr;
    PopsManager* popsManager = nullptr;
    engine::Ref<AnalyticsConnector> analyticsConnector;
    engine::Subscriptions m_subscriptions;
};

inline constexpr engine::TemplateHandle<WatchAdPopUp> WatchAdPopUpTemplate{"WatchAdPopUp",
                                                                           &WatchAdPopUp::BuildTemplate};

}  // namespace Quinterra
