#pragma once
// The platform UI as the platform manager reaches it: the UI root of "orVelUI", its popup
// manager and the onboarding's tutorial. The UI framework and the onboarding derive their
// classes from these, so the manager finds them by type without knowing their layers.
#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace Quinterra {

class PopupOpener {
public:
    enum class Type : std::int32_t {
        NONE = 0,
        ALERT = 1,
        CONFIRM = 2,
        INPUT = 3,
        INPUT_MESSAGE = 4,
        CHANGE_NICKNAME = 5,
        CHANGE_PASS = 6,
        CHANGE_ACCOUNT = 7,
        CHANGE_AVATAR = 8,
        FAST_PROFILE = 9,
        DATE_PICKER = 10,
        EXPERIENCE = 11,
        GIFT_DETAIL = 12,
        PENDING_CONFIRM_ALERT = 13,
        EXPERIENCE_MORE_INFO = 14,
        FRIEND_REQUESTS = 15,
        ADD_FRIEND = 16,
        GIFT_CODE = 17,
        TOURNAMENT_RULES = 18,
        ALERT_LARGE = 19,
        CONFIRM_LARGE = 20,
        ONECLICK = 21,
        BONUSCASH = 22,
        END_SEASON_REAL = 23,
        END_SEASON_FAKE = 24,
        LOGIN = 25,
        REGISTER = 26,
        BONUS_OFFER = 27,
        ALERT_GRAD = 28,
        WITHDRAW_SUCCESFULL = 29,
        CANCEL_WITHDRAW = 30,
        USER_PREVIEW = 31,
        INPUT_RRSS = 32,
        PRE_PUSH_NOTIFICATIONS = 33,
        WATCH_AD = 34,
        PRE_PUSH_NOTIFICATIONS004 = 35,
        FIRST_WIN = 36,
        LEVELUP = 37,
        STARTER_PACK = 38,
    };

    virtual ~PopupOpener() = default;

    // Shows the popup of that type (a new history entry when isNew) and makes it current; false
    // when nothing opened, and then the Populate that follows is dropped.
    virtual bool OpenPopup(Type type, bool isNew) { return false; }
    // Hands the arguments to the current popup.
    virtual void Populate(std::vector<std::any> args) {}
    // The type of the current popup; none while no popup is shown.
    virtual std::optional<Type> currentType() const { return std::nullopt; }

    // The event raised when the popup of `type` is closed unanswered (a forced close, a reset,
    // a full history), with the object it belongs to: a handler is removed only while that
    // object is alive. Empty when there is no popup of that type.
    struct DroppedEvent {
        engine::Ref<engine::Object> owner;
        engine::Event<>* event = nullptr;
    };
    virtual DroppedEvent Dropped(Type type) { return {}; }

    // Opens the popup, then hands it `args` only once it is current: an opening that did nothing
    // (under the no-network screen) would give them to another popup. False, and a log line,
    // when it did not open.
    bool OpenAndPopulate(Type type, std::vector<std::any> args);
};

class PlatformUIRoot : public engine::Behaviour {
public:
    // Builds the managers, once per UI root.
    virtual void Init() {}
    // Passed on to the open view and the side menus.
    virtual void OnNetworkConnectionTurnedOn() {}
    virtual void OnNetworkConnectionTurnedOff() {}
    // The popup manager; none until the UI framework provides one.
    virtual PopupOpener* popsManager() { return nullptr; }
    // Every manager's items are deployed (the first platform-mode event's chain has ended).
    virtual bool allDeployed() const { return false; }
    // Hides the layout items and force-closes the views.
    virtual void HideAllUI() {}
};

// Found under the object named "TutorialManager"; hears connectivity while the onboarding is
// unfinished.
class OnboardingTutorial : public engine::Behaviour {
public:
    virtual void OnNetworkConnectionTurnedOn() {}
    virtual void OnNetworkConnectionTurnedOff() {}
};

}  // namespace Quinterra
