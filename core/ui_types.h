#pragma once
// Kinds the UI event hub carries. The UI framework's managers name them as their nested Type
// (LayoutManager::Type, ViewsManager::Type) with an alias; they are declared only here.
#include <cstdint>

namespace Quinterra {

// A layout item's kind.
enum class LayoutManagerType : std::int32_t {
    BACKGROUND = 0,
    SCROLLER = 1,
    SCROLLITEM = 2,
    TOPBAR = 3,
    NAVIGATION = 4,
};

// Every view of the platform. The names are also the view ids analytics reports.
enum class ViewsManagerType : std::int32_t {
    NONE = 0,
    SIMPLE_LOGIN = 1,
    LOGIN = 2,
    REGISTER = 3,
    VERSUS = 4,
    MATCHING = 5,
    MATCH_RESULT = 6,
    HISTORY = 7,
    RANKING = 8,
    MY_PROFILE = 9,
    LEGAL = 10,
    HELP = 11,
    PERSONAL_INFORMATION = 12,
    TRANSACTIONS = 13,
    DEPOSITS = 14,
    SIMPLE_REPLAY_PORTRAIT = 15,
    SIMPLE_REPLAY_LANDSCAPE = 16,
    REPLAY_PORTRAIT = 17,
    REPLAY_LANDSCAPE = 18,
    ADDMONEY = 19,
    PROMO = 20,
    PAYPAL = 21,
    WITHDRAW = 22,
    TOURNAMENT = 23,
    RESULT_TOURNAMENT = 24,
    GAMES = 25,
    CREDITCARD = 26,
    WITHDRAWCREDITCARD = 27,
    NO_NETWORK = 28,
    VIDEOPLAYER = 29,
    WALLET = 30,
    RULES_AND_REWARDS = 31,
    CHALLENGE = 32,
    OTHER_PROFILE = 33,
    SOCIAL = 34,
    UPDATE_NICKNAME_PHOTO = 35,
    BRACKET_RESULTS_VIEW = 36,
    BRACKET_VIEW = 37,
    LOGIN_GOOGLE = 38,
    LOGIN_MANUALLY = 39,
    LAYOUT_GAMES = 40,
    LAYOUT_PLAY = 41,
    LAYOUT_WALLET = 42,
    LAYOUT_LEAGUE = 43,
};

}  // namespace Quinterra
