#include "backend/testing/routine_driver.h"

namespace orvel::testing {
using namespace ::Quinterra;

const char* NameOf(Routine routine) {
    switch (routine) {
        case Routine::Get: return "AWSGet";
        case Routine::GetWithoutSession: return "AWSGetWithoutSession";
        case Routine::Post: return "AWSPost";
        case Routine::PostWithoutSession: return "AWSPostWithoutSession";
        case Routine::Put: return "AWSPut";
        case Routine::Delete: return "AWSDelete";
        case Routine::PutBytes: return "AWSPutBytes";
        case Routine::PutBytesAsJson: return "AWSPutBytesAsJsonToS3";
        case Routine::PayPalGet: return "PayPalGet";
    }
    return "";
}

bool IsSigned(Routine routine) { return routine != Routine::GetWithoutSession && routine != Routine::PostWithoutSession; }

bool IsUpload(Routine routine) { return routine == Routine::PutBytes || routine == Routine::PutBytesAsJson; }

engine::Routine MakeRoutine(ServerDataManager& transport, const RoutineCall& c, Answer& answer) {
    auto text = [&answer](const std::string& value) {
        if (answer.trace) answer.trace("result");
        ++answer.count;
        answer.text = value;
    };
    ServerDataManager::ErrorCallback onError;
    if (c.withErrorCallback) onError = [&answer](const FullLocalizedError& e) {
            if (answer.trace) answer.trace("callback");
            answer.errorCallbacks.push_back(e);
        };
    const std::vector<std::uint8_t> bytes(c.body.begin(), c.body.end());
    switch (c.routine) {
        case Routine::Get:
            return transport.AWSGet(c.url, text, c.query, onError, c.skipCheckConnection, c.redactBody, c.showedLoading);
        case Routine::GetWithoutSession:
            return transport.AWSGetWithoutSession(c.url, c.body, text, c.query, c.headers, c.redactBody,
                                                  c.showedLoading);
        case Routine::Post: return transport.AWSPost(c.url, c.body, text, onError, c.redactBody, c.showedLoading);
        case Routine::PostWithoutSession:
            return transport.AWSPostWithoutSession(c.url, c.body, text, onError, c.redactBody, c.showedLoading);
        case Routine::Put:
            return transport.AWSPut(c.url, c.body, text, onError, c.headers, c.redactBody, c.showedLoading);
        case Routine::Delete:
            return transport.AWSDelete(
                c.url,
                [&answer](const std::string& value, const std::optional<FullLocalizedError>& error) {
                    if (answer.trace) answer.trace("result");
                    ++answer.count;
                    answer.text = value;
                    answer.error = error;
                },
                c.redactBody, c.showedLoading);
        case Routine::PutBytes:
            return transport.AWSPutBytes(c.url, bytes, text, c.headers, c.redactBody, c.showedLoading);
        case Routine::PutBytesAsJson:
            return transport.AWSPutBytesAsJsonToS3(c.url, bytes, text, c.headers, c.redactBody, c.showedLoading);
        case Routine::PayPalGet:
            return transport.PayPalGet(
                c.url,
                [&answer](const std::string& value, const ServerDataManager::HeaderMap& headers) {
                    if (answer.trace) answer.trace("result");
                    ++answer.count;
                    answer.text = value;
                    answer.headers = headers;
                },
                c.query, c.headers, c.redactBody, c.showedLoading);
    }
    return {};
}

}  // namespace orvel::testing
