#pragma once
// One signed-in session on both sides: the sandbox checks the requests signed with it, and the
// transport and the data hub hold it with an expiry an hour ahead.
#include <memory>
#include <string>

#include "backend/server_data_manager.h"
#include "data/data_manager.h"
#include "sandbox/sandbox.h"

namespace orvel::testing {
using namespace ::Quinterra;

// The credentials the sandbox knows and the transport signs with.
struct TestSession {
    std::string accessKeyId = "AKIDORVELTEST0001";
    std::string secretKey = "test-secret-key-0001";
    std::string sessionToken = "test-session-token-0001";
    std::string playerId = "player-0001";
    std::string realtimeToken = "test-realtime-token-0001";  // the realtime channel's "Auth"
};

// Another session of the same player: the one a renewal or a newer sign-in brings.
inline TestSession SecondSession() {
    TestSession second;
    second.accessKeyId = "AKIDORVELTEST0002";
    second.secretKey = "test-secret-key-0002";
    second.sessionToken = "test-session-token-0002";
    return second;
}

inline void SeedSession(sandbox::Sandbox& sandbox, DataManager& hub, const TestSession& s) {
    sandbox::Session issued;
    issued.accessKeyId = s.accessKeyId;
    issued.secretKey = s.secretKey;
    issued.sessionToken = s.sessionToken;
    issued.playerId = s.playerId;
    issued.realtimeToken = s.realtimeToken;
    sandbox.Sessions().Add(issued);
    auto record = std::make_shared<ServerSessionData>();
    record->Auth = s.realtimeToken;
    record->Credentials = Credentials{s.accessKeyId, "", s.secretKey, s.sessionToken};
    record->playerId = s.playerId;
    hub.ServerManager()->serverSessionData = record;
    hub.SetServerSessionData(record);
    hub.UpdateLoggedExpires(3600);
}

}  // namespace orvel::testing
