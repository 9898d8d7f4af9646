/*
 * Checks input at two levels. The InputTest cases use no runtime: they simulate input, read it
 * back and call EndFrame by hand to step from one frame to the next. The InputFrameTest case runs
 * real frames, with a component that notes the key state in Update and again at the end of the
 * frame. Its log shows in which frame a press becomes visible and how long it lasts.
 */
#include "platform/engine/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    orvel::testing::ProcessStateReset reset;
};

TEST_F(InputTest, BackKeyHeldPressedAndReleasedPerFrame) {
    Input::SimulateKeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SimulateKeyDown(KeyCode::Escape);  // still held: no second press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::SimulateKeyUp(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    Input::SimulateKeyPress(KeyCode::Escape);  // a tap within one frame
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::SimulateTouch(7, TouchPhase::Began, {10, 10});
    Input::SimulateTouch(8, TouchPhase::Began, {50, 50});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::EndFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // EndFrame has zeroed the delta, so this move alone counts: (15, 30) minus (10, 10) gives (5,
    // 20).
    Input::SimulateTouch(7, TouchPhase::Moved, {15, 30});
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 7);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(15, 30));
    EXPECT_EQ(t.deltaPosition, Vector2(5, 20));
    // The ended finger stays listed until EndFrame removes it; finger 8 then shifts down to index
    // 0.
    Input::SimulateTouch(7, TouchPhase::Ended, {15, 30});
    Input::EndFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads as a default touch

    Input::SimulateTouch(9, TouchPhase::Began, {1, 1});
    // Hides fingers from the readers without dropping them, so both are back once multi-touch is
    // on again.
    Input::SetMultiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches().size(), 1u);
    Input::SetMultiTouchEnabled(true);
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, MouseWheelAndTextLastOneFrame) {
    Input::SimulateMousePosition({100, 200});
    Input::SimulateMouseButton(0, true);
    // Two scrolls in one frame add up: 1.5 + 0.5 = 2.
    Input::SimulateScroll({0, 1.5f});
    Input::SimulateScroll({0, 0.5f});
    Input::SimulateText("ab");
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_EQ(Input::inputString(), "ab");
    // Button 7 is outside 0 to 2, so it reads as not pressed and is never turned into a key code.
    EXPECT_FALSE(Input::GetMouseButton(7));
    Input::EndFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero());
    EXPECT_EQ(Input::inputString(), "");
    // The pointer position is not a per-frame state and survives EndFrame.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
}

// Notes what each reader of a frame sees of the back key.
struct BackKeyReader : Behaviour {
    // Must be set before the first frame runs, since Note dereferences it without a check.
    std::vector<std::string>* seen = nullptr;
    void Start() override { StartCoroutine(AtEndOfFrames()); }
    void Update() override { Note("update"); }
    Routine AtEndOfFrames() {
        for (;;) {
            // This reader resumes late in the frame but before Input::EndFrame, so it must see the
            // same press as Update did.
            co_await WaitForEndOfFrame();
            Note("end");
            co_await NextFrame();
        }
    }
    void Note(const char* who) {
        // A key pressed this frame is also held, so the press is tested first; otherwise "down"
        // would never be noted.
        std::string state = Input::GetKeyDown(KeyCode::Escape) ? "down" : Input::GetKey(KeyCode::Escape) ? "held" : "-";
        seen->push_back(std::to_string(Time::frameCount()) + " " + who + " " + state);
    }
};

class InputFrameTest : public orvel::testing::RuntimeTest {
protected:
    std::vector<std::string> seen;
};

TEST_F(InputFrameTest, PressesLastTheirFrameAndInputMadeInAFrameShowsInTheNext) {
    GameObject::Create("reader")->AddComponent<BackKeyReader>()->seen = &seen;
    Input::SimulateKeyDown(KeyCode::Escape);  // between frames: frame 1 sees it
    runtime.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // the frame's end cleared the press
    // Released between frames, so the key is no longer held when frame 2 reads it and both readers
    // note "-".
    Input::SimulateKeyUp(KeyCode::Escape);
    runtime.RunFrame();
    Runtime::AddTick([] {
        // The tick runs while frame 3 is under way, so the press is queued: frame 3 still notes
        // "-", frame 4 notes "down" and frame 5 "held".
        if (Time::frameCount() == 3) Input::SimulateKeyDown(KeyCode::Escape);  // inside frame 3
    });
    runtime.RunFrames(3);
    EXPECT_THAT(seen, ::testing::ElementsAre("1 update down", "1 end down", "2 update -", "2 end -", "3 update -",
                                             "3 end -", "4 update down", "4 end down", "5 update held",
                                             "5 end held"));
}

}  // namespace
}  // namespace engine
