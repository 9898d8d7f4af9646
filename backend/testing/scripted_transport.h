#pragma once
// A transport that answers from a script, for data-hub and view tests: per method and path, a
// record or text with a status, after some frames, or a network failure, or no reply at all
// (the request then ends by its own time-out, on the engine clock); on a device without a
// network (engine reachability) every request fails unanswered. Every request is journalled as
// it was handed over. A test helper only; header-only, so any test can use it.
//
//   ScriptedTransport& fake = UseScripted(*transport);
//   fake.Answer("GET", "player/videos", playlist);
//   fake.Answer("POST", "player/support", "", 500).delayFrames = 2;
//   fake.Fail("GET", "player/videos");
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "backend/server_data_manager.h"
#include "backend/transport.h"
#include "platform/engine/application.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/net/url.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

class ScriptedTransport final : public Transport {
public:
    struct Script {
        int status = 200;
        std::string body;
        net::HeaderList headers;
        // Frames to wait before answering; 0 answers inside the call that sends.
        int delayFrames = 0;
        // No reply: a connection error ("Could not connect").
        bool networkFailure = false;
        // No reply ever: the request ends by its time-out.
        bool stall = false;
    };

    struct Sent {
        std::string method;
        std::string url;   // as handed over, query included
        std::string path;  // the URL's path
        net::HeaderList headers;
        std::optional<std::string> body;
    };

    // A pattern is a path ("/v1/player/videos") or its end after a "/" ("player/videos"); the
    // latest script that matches wins. Unscripted requests answer 404.
    Script& Answer(std::string method, std::string pattern, std::string text, int status = 200) {
        Script& script = Add(std::move(method), std::move(pattern));
        script.status = status;
        script.body = std::move(text);
        return script;
    }
    Script& Answer(std::string method, std::string pattern, const char* text, int status = 200) {
        return Answer(std::move(method), std::move(pattern), std::string(text), status);
    }
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    Script& Answer(std::string method, std::string pattern, const T& record, int status = 200) {
        return Answer(std::move(method), std::move(pattern), engine::DumpRecord(record), status);
    }
    Script& Fail(std::string method, std::string pattern) {
        Script& script = Add(std::move(method), std::move(pattern));
        script.networkFailure = true;
        return script;
    }
    Script& Stall(std::string method, std::string pattern) {
        Script& script = Add(std::move(method), std::move(pattern));
        script.stall = true;
        return script;
    }
    void Clear() {
        m_scripts.clear();
        journal.clear();
    }

    // What was sent, in order.
    std::vector<Sent> journal;
    std::vector<Sent> SentTo(std::string_view method, std::string_view pattern) const {
        std::vector<Sent> found;
        for (const Sent& sent : journal)
            if (sent.method == method && Matches(pattern, sent.path)) found.push_back(sent);
        return found;
    }

    engine::Routine Send(TransportRequest request, TransportReply& reply) override {
        Sent sent{request.method, request.url, PathOf(request.url), request.headers, request.body};
        journal.push_back(sent);
        Script script;
        script.status = 404;
        script.body = R"({"code":"not_found"})";
        for (auto it = m_scripts.rbegin(); it != m_scripts.rend(); ++it) {
            if (it->method == sent.method && Matches(it->pattern, sent.path)) {
                script = it->script;
                break;
            }
        }
        for (int i = 0; i < script.delayFrames; ++i) co_await engine::NextFrame();
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            // What reaches a device without a network: no reply.
            reply.result = TransportReply::Result::ConnectionError;
            reply.error = "Could not resolve host";
            co_return;
        }
        if (script.stall) {
            const double start = Now();
            const int limit = request.timeoutSeconds;
            auto over = [&] { return limit > 0 && Now() - start >= limit; };
            co_await engine::WaitUntil(over);
            reply.result = TransportReply::Result::ConnectionError;
            reply.error = "Request timeout";
            co_return;
        }
        if (script.networkFailure) {
            reply.result = TransportReply::Result::ConnectionError;
            reply.error = "Could not connect";
            co_return;
        }
        reply.status = script.status;
        reply.result = script.status < 400 ? TransportReply::Result::Success : TransportReply::Result::ProtocolError;
        reply.error = script.status < 400 ? std::string() : "HTTP/1.1 " + std::to_string(script.status);
        reply.headers = script.headers;
        if (sent.method != "HEAD") reply.body = script.body;
    }

    static std::string PathOf(std::string_view url) {
        const std::string_view path = net::SplitUrl(url).path;
        return path.empty() ? std::string("/") : std::string(path);
    }

private:
    struct Entry {
        std::string method;
        std::string pattern;
        Script script;
    };

    Script& Add(std::string method, std::string pattern) {
        m_scripts.push_back({std::move(method), std::move(pattern), {}});
        return m_scripts.back().script;
    }
    static bool Matches(std::string_view pattern, std::string_view path) {
        if (pattern == path) return true;
        return !pattern.starts_with('/') && path.size() > pattern.size() && path.ends_with(pattern) &&
               path[path.size() - pattern.size() - 1] == '/';
    }
    static double Now() {
        engine::Runtime* runtime = engine::Runtime::Current();
        return runtime ? runtime->clock().Now() : 0.0;
    }

    std::deque<Entry> m_scripts;
};

// Puts a scripted transport under the requests the transport sends from now on.
inline ScriptedTransport& UseScripted(ServerDataManager& server) {
    auto scripted = std::make_shared<ScriptedTransport>();
    ScriptedTransport& fake = *scripted;
    server.SetTransport(std::move(scripted));
    return fake;
}

}  // namespace orvel::testing
