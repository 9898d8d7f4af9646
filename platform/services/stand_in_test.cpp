#include "platform/services/stand_in.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace services {
namespace {

using ::testing::ElementsAre;

// A small stand-in of the kind the app's services derive: a camera that hands back a picture.
class Camera : public StandIn {
public:
    Camera() : StandIn("Camera") {}

    void TakePicture(int maxSize, std::function<void(const std::string& path)> done) {
        Record("TakePicture", {std::to_string(maxSize)});
        // An outcome other than "ok" hands back an empty path, which Collect shows as a frame
        // number with nothing after the colon.
        Answer("TakePicture", Reply::Ok({"camera.png"}), [done](const Reply& r) {
            done(r.outcome == "ok" ? r.value() : std::string());
        });
    }
    void Flash(bool on) { Record("Flash", {on ? "on" : "off"}); }
    void Disconnect() {
        // Captures this, so the callback must not run once the camera is gone; the lifetime check
        // in the base sees to that.
        Post([this] { notes.push_back("disconnected"); }, 1);
    }

    std::vector<std::string> notes;
};

class StandInTest : public orvel::testing::RuntimeTest {
protected:
    // "<frame>:<path>" for every picture handed back.
    std::function<void(const std::string&)> Collect() {
        return [this](const std::string& path) {
            got.push_back(std::to_string(engine::Time::frameCount()) + ":" + path);
            // Once false the flag stays false, so a single delivery on a wrong thread is still
            // seen at the end.
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        };
    }

    Camera camera;
    std::vector<std::string> got;
    bool onMainThread = true;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(StandInTest, CallsAreRecordedWithTheirArgumentsFromAnyThread) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i) camera.Flash(i % 2 == 0);
            camera.TakePicture(t, [](const std::string&) {});
        });
    }
    for (auto& thread : threads) thread.join();
    // Four threads record 100 flashes and one picture each: 4 * 101 = 404. A lost update in the
    // log would lower the count.
    EXPECT_EQ(camera.calls().size(), 404u);
    EXPECT_EQ(camera.CallCount("Flash"), 400u);
    std::vector<Call> pictures = camera.CallsTo("TakePicture");
    ASSERT_EQ(pictures.size(), 4u);
    // Only the number of arguments is checked, since the order in which the threads recorded their
    // pictures is not fixed.
    for (const Call& call : pictures) ASSERT_EQ(call.args.size(), 1u);

    camera.ClearCalls();
    camera.Flash(true);
    camera.Flash(false);
    EXPECT_EQ(camera.LastCall("Flash"), (Call{"Flash", {"off"}}));
    EXPECT_FALSE(camera.LastCall("TakePicture"));
    EXPECT_EQ(camera.service(), "Camera");
}

TEST_F(StandInTest, ScriptedRepliesInOrderThenTheDefaultThenTheFallback) {
    camera.TakePicture(1, Collect());  // nothing scripted: the stand-in's own answer
    camera.Script("TakePicture", Reply::Ok({"first.png"}));
    camera.Script("TakePicture", Reply::Outcome("cancelled"));
    EXPECT_EQ(camera.Scripted("TakePicture"), 2u);
    camera.TakePicture(2, Collect());
    camera.TakePicture(3, Collect());
    camera.SetDefault("TakePicture", Reply::Ok({"standing.png"}));
    camera.TakePicture(4, Collect());
    camera.TakePicture(5, Collect());
    // Removes the standing default too, so the sixth call falls back to camera.png like the first.
    camera.ClearScript();
    camera.TakePicture(6, Collect());
    EXPECT_TRUE(got.empty());  // nothing is answered inside the call
    runtime.RunFrame();
    // The third entry is the cancelled reply. All six share frame 1 and keep the order of the
    // calls.
    EXPECT_THAT(got, ElementsAre("1:camera.png", "1:first.png", "1:", "1:standing.png", "1:standing.png",
                                 "1:camera.png"));
    EXPECT_TRUE(onMainThread);
}

TEST_F(StandInTest, RepliesArriveWhenTheScriptSays) {
    camera.Script("TakePicture", Reply::Ok({"late.png"}).AfterFrames(2));
    camera.Script("TakePicture", Reply::NoAnswer());
    camera.Script("TakePicture", Reply::Ok({"soon.png"}));
    runtime.RunFrame();
    camera.TakePicture(1, Collect());  // asked in frame 1's wake: delivered in frame 4
    // Takes the NoAnswer reply from the queue, which leaves soon.png for the next call.
    camera.TakePicture(1, Collect());  // never
    camera.TakePicture(1, Collect());  // frame 2
    camera.Disconnect();               // frame 3
    runtime.RunFrames(10);
    // Sorted by arrival, not by call: the first call asked for two extra frames and comes last.
    // Running ten frames also shows that the unanswered call stays silent.
    EXPECT_THAT(got, ElementsAre("2:soon.png", "4:late.png"));
    EXPECT_THAT(camera.notes, ElementsAre("disconnected"));
}

TEST_F(StandInTest, RepliesFromAnotherThreadAreDeliveredOnTheMainThread) {
    camera.Script("TakePicture", Reply::Ok({"worker.png"}).FromThread());
    camera.Script("TakePicture", Reply::Ok({"worker-late.png"}).FromThread().AfterFrames(1));
    camera.TakePicture(1, Collect());
    camera.TakePicture(1, Collect());
    // Without the join the workers might not have posted yet, and both the pending count and the
    // delivery frames would depend on timing.
    camera.JoinThreads();
    EXPECT_TRUE(got.empty());
    // One entry is the callback for worker.png, the other the first hop of worker-late.png. They
    // may be queued in either order, but the extra frame settles which is delivered first.
    EXPECT_EQ(engine::MainThreadDispatcher::PendingCount(), 2u);
    runtime.RunFrames(2);
    EXPECT_THAT(got, ElementsAre("1:worker.png", "2:worker-late.png"));
    EXPECT_TRUE(onMainThread);
}

TEST_F(StandInTest, AStandInGoneBeforeItsCallbackNeverCallsBack) {
    auto doomed = std::make_unique<Camera>();
    doomed->Script("TakePicture", Reply::Ok({"a.png"}).FromThread());
    doomed->TakePicture(1, Collect());
    // The script held one reply, so this call uses the fallback posted from the main thread; both
    // ways of posting are covered.
    doomed->TakePicture(2, Collect());
    doomed->Disconnect();
    // The destructor joins the worker, so its post is already queued when the frames run and is
    // dropped there with the others.
    doomed.reset();
    // Three frames outlast the longest wait, the Disconnect callback due in the second.
    runtime.RunFrames(3);
    EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace services
