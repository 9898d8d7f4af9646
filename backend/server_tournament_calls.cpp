#include "backend/server_tournament_calls.h"

#include <utility>

#include "core/log.h"

namespace Quinterra {

std::string ServerTournamentCalls::TokenDate(std::string_view date) {
    std::string digits;
    for (char c : date)
        if (c >= '0' && c <= '9') digits.push_back(c);
    return digits;
}

void ServerTournamentCalls::GetTournamentList(LoadCallback _callback, std::string _callbackID) {
    StartOnManager(GetTournaments(std::move(_callback), std::move(_callbackID)), "GetTournamentList");
}

engine::Routine ServerTournamentCalls::GetTournaments(LoadCallback _callback, std::string _callbackID) {
    Result<TournamentList> list;
    engine::Routine get = Get(list, "game/tourns/actives");
    co_await get;
    if (!list) {
        Log::Show("ERROR GETTING TOURNAMENT LIST", Log::LogType::ERROR);
        if (_callback) _callback(false, _callbackID);
        co_return;
    }
    Log::Show("TOURNAMENT Data = " + list.reply());
    for (TournamentModeData& item : list->items)
        if (item.type != TournamentModeData::TOURNAMENT_TYPE_BRACKET) item.tokenDate = TokenDate(item.date);
    if (dataManager) dataManager->AddTournaments(std::move(list->items), false);
    if (_callback) _callback(true, _callbackID);
}

void ServerTournamentCalls::GetBracketPlayConfigs(LoadCallback _callback, std::string _callbackID) {
    StartOnManager(GetBracketConfigs(std::move(_callback), std::move(_callbackID)), "GetBracketPlayConfigs");
}

engine::Routine ServerTournamentCalls::GetBracketConfigs(LoadCallback _callback, std::string _callbackID) {
    // An empty body does not read as the record: a failure like any other.
    Result<BracketConfigs> configs;
    engine::Routine get = Get(configs, "brackets/configs");
    co_await get;
    if (!configs) {
        Log::Show("ERROR GETTING BRACKETS CONFIGS", Log::LogType::ERROR);
        if (_callback) _callback(false, _callbackID);
        co_return;
    }
    Log::Show("BRACKETS CONFIGS = " + configs.reply());
    for (TournamentModeData& config : configs->configs) config.type = TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    if (dataManager) dataManager->AddBrackets(std::move(configs->configs), false);
    if (_callback) _callback(true, _callbackID);
}

}  // namespace Quinterra
