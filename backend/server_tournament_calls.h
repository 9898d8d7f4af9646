#pragma once
// The tournament and bracket calls; the transport makes the one instance.
#include <functional>
#include <string>

#include "backend/server_call_group.h"
#include "data/play_records.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerTournamentCalls : public ServerCallGroup {
public:
    // (ok, the caller's id, unchanged).
    using LoadCallback = std::function<void(bool, const std::string&)>;

    static constexpr const char* SCORE_END = "f";
    static constexpr const char* SCORE_PARTIAL = "p";

    using ServerCallGroup::ServerCallGroup;

    // The lobby's live tournaments, to the play data; brackets among them keep their token date.
    void GetTournamentList(LoadCallback _callback, std::string _callbackID);
    // The bracket configurations, typed "bracket", to the play data. An empty body fails.
    void GetBracketPlayConfigs(LoadCallback _callback, std::string _callbackID);

    // The decimal digits of a tournament's date, run together: the seed's other half.
    static std::string TokenDate(std::string_view date);

private:
    engine::Routine GetTournaments(LoadCallback _callback, std::string _callbackID);
    engine::Routine GetBracketConfigs(LoadCallback _callback, std::string _callbackID);
};

}  // namespace Quinterra
