#pragma once
// The one base of every stand-in for an outside SDK or native plug-in (analytics, push, ads,
// social sign-in, payment launcher, web view, camera, gallery, share ...). A stand-in does what
// the app expects of the real thing, in the same form everywhere:
//
//   class AdService : public services::StandIn {
//   public:
//       AdService() : StandIn("AdService") {}
//       void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) {
//           Record("ShowRewardedVideo", {placement});
//           Answer("ShowRewardedVideo", services::Reply::Ok(),
//                  [done](const services::Reply& r) { done(r.outcome == "delivered"); });
//       }
//   };
//
//   ads.Script("ShowRewardedVideo", services::Reply::Outcome("skipped").AfterFrames(3));
//
// - Every call is recorded with its arguments as text (thread-safe), for tests to read back.
// - Answers come from a script: replies queued per call name are used in order; with none
//   queued the call's default (SetDefault) answers, else the fallback the stand-in passes.
// - Every callback reaches the app on the main thread through engine::MainThreadDispatcher:
//   at the start of the next frame, `frames` frames later than that, or posted from a thread
//   of the stand-in's own as an SDK's callback thread would. A reply can also never come.
// - A stand-in destroyed before its callback runs never calls back.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct Call {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
};

// An answer and when it arrives. Each stand-in reads outcome and values its own way (an ad's
// "delivered" / "failed" / "skipped", a payment launcher's nonce in values[0]).
struct Reply {
    std::string outcome = "ok";
    std::vector<std::string> values;
    int frames = 0;           // extra frames after the next one before the callback runs
    bool fromThread = false;  // posted from another thread
    bool never = false;       // no callback at all

    static Reply Ok(std::vector<std::string> values = {}) { return Outcome("ok", std::move(values)); }
    static Reply Outcome(std::string outcome, std::vector<std::string> values = {});
    static Reply NoAnswer();

    Reply AfterFrames(int count) const;
    Reply FromThread() const;
    // values[index], or empty when there is no such value.
    const std::string& value(std::size_t index = 0) const;
};

class StandIn {
public:
    using Deliver = std::function<void(const Reply&)>;

    explicit StandIn(std::string service);
    virtual ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    const std::string& service() const { return m_service; }

    // ---- what the app called (any thread) ----
    std::vector<Call> calls() const;
    std::vector<Call> CallsTo(std::string_view name) const;
    std::size_t CallCount(std::string_view name) const;
    std::optional<Call> LastCall(std::string_view name) const;
    void ClearCalls();

    // ---- the script ----
    void Script(std::string call, Reply reply);
    void SetDefault(std::string call, Reply reply);
    // Replies still queued for `call`.
    std::size_t Scripted(std::string_view call) const;
    void ClearScript();

    // Waits until every reply made on another thread has been posted; a test calls it before
    // running the frame that should deliver them.
    void JoinThreads();

protected:
    void Record(std::string name, std::vector<std::string> args = {});
    // Sends the next reply for `call` to `deliver`, on the main thread, when the reply says.
    void Answer(std::string_view call, Reply fallback, Deliver deliver);
    // A callback not tied to a call (a push message arriving), at the start of the next frame
    // or `frames` frames later than that.
    void Post(std::function<void()> callback, int frames = 0);

private:
    struct State;
    void Dispatch(std::function<void()> callback, int frames, bool fromThread);

    std::string m_service;
    std::shared_ptr<State> m_state;
};

}  // namespace services
