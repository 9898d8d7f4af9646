#pragma once
// Drives any of the transport's nine request routines the same way: one kind, one URL, and
// what came back (how many answers, the text, the error or header map of the pair forms, the
// error callback's calls).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/server_data_manager.h"
#include "core/full_localized_error.h"
#include "platform/engine/routine.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

enum class Routine { Get, GetWithoutSession, Post, PostWithoutSession, Put, Delete, PutBytes, PutBytesAsJson, PayPalGet };

const char* NameOf(Routine routine);
bool IsSigned(Routine routine);
bool IsUpload(Routine routine);

struct Answer {
    int count = 0;
    std::string text;
    std::optional<FullLocalizedError> error;  // AWSDelete's pair
    ServerDataManager::HeaderMap headers;     // PayPalGet's map
    std::vector<FullLocalizedError> errorCallbacks;
    // Told "callback" and "result" as they happen, to trace their order.
    std::function<void(const char*)> trace;
};

struct RoutineCall {
    Routine routine = Routine::Get;
    std::string url;
    std::string query;
    std::string body;  // JSON text or the bytes
    bool withErrorCallback = false;
    std::optional<ServerDataManager::HeaderMap> headers;  // replaceHeaders / _addHeaders
    bool redactBody = false;
    bool showedLoading = false;
    bool skipCheckConnection = false;
};

// The routine, unstarted; its answers go to `answer`, which must outlive it.
engine::Routine MakeRoutine(ServerDataManager& transport, const RoutineCall& call, Answer& answer);

}  // namespace orvel::testing
