#include "platform/engine/screen.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/runtime_fixture.h"

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    orvel::testing::ProcessStateReset reset;
};

TEST_F(ScreenTest, RequestedRotationSwapsTheResolutionAfterTheDelay) {
    for (int delay : {0, 1, 3}) {
        SCOPED_TRACE(delay);
        Screen::ResetForTests();
        Screen::SetRotationDelayFrames(delay);
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);  // reported at once
        for (int frame = 1; frame < delay; ++frame) {
            Screen::Step();
            EXPECT_EQ(Screen::width(), 1080) << "frame " << frame;
        }
        if (delay > 0) Screen::Step();
        EXPECT_EQ(Screen::width(), 1920);
        EXPECT_EQ(Screen::height(), 1080);
        EXPECT_FALSE(Screen::rotationPending());

        // Landscape to the other landscape keeps the resolution; back to portrait swaps again.
        Screen::SetOrientation(ScreenOrientation::LandscapeRight);
        for (int i = 0; i < delay; ++i) Screen::Step();
        EXPECT_EQ(Screen::width(), 1920);
        Screen::SetOrientation(ScreenOrientation::Portrait);
        for (int i = 0; i < delay; ++i) Screen::Step();
        EXPECT_EQ(Screen::width(), 1080);
        EXPECT_EQ(Screen::height(), 1920);
    }
}

TEST_F(ScreenTest, ALaterRequestReplacesAPendingOne) {
    Screen::SetRotationDelayFrames(2);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::Step();
    Screen::SetOrientation(ScreenOrientation::Portrait);  // the phone never turned
    EXPECT_FALSE(Screen::rotationPending());
    for (int i = 0; i < 5; ++i) Screen::Step();
    EXPECT_EQ(Screen::width(), 1080);

    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    for (int i = 0; i < 5; ++i) Screen::Step();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(ScreenTest, SafeAreaFollowsTheRotation) {
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetSafeAreaInsets(0, 100, 0, 50);  // notch at the top, bar at the bottom
    EXPECT_EQ(Screen::safeArea(), Rect(0, 50, 1080, 1770));
    Screen::SetRotationDelayFrames(0);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);  // the notch turns to the left
    EXPECT_EQ(Screen::safeArea(), Rect(100, 0, 1770, 1080));
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::safeArea(), Rect(50, 0, 1770, 1080));
    Screen::SetResolution(800, 600);
    EXPECT_EQ(Screen::safeArea(), Rect(50, 0, 650, 600));
}

}  // namespace
}  // namespace engine
