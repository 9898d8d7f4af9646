#pragma once
// The popup manager of the UI root, in the form the platform manager calls so far: open a popup
// by type, then hand it its arguments. The pools, the history and the popups themselves come
// with the UI framework.
#include <any>
#include <cstdint>
#include <vector>

namespace Quinterra {

class PopsManager {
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

    virtual ~PopsManager() = default;

    // Shows the popup of that type (a new history entry when isNew) and makes it current.
    virtual void OpenPopup(Type type, bool isNew) {}
    // Hands the arguments to the current popup.
    virtual void Populate(std::vector<std::any> args) {}
};

}  // namespace Quinterra
