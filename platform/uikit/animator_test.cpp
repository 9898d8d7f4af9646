/*
 * Drives the animator, the legacy animation and the particle system through simulated time and
 * checks states, events and logged calls. Each test builds its components with Make, issues
 * commands and lets RunFor advance the frames. The run times stop clearly before or after a
 * boundary, so the results do not hang on a single frame.
 */
#include "platform/uikit/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace uikit {
namespace {

class MotionTest : public orvel::testing::RuntimeTest {
protected:
    // The component is already enabled when this returns, so settings made afterwards come too
    // late for its first OnEnable.
    template <class T>
    T* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent)->AddComponent<T>();
    }
};

TEST_F(MotionTest, AnimatorRecordsCallsMovesOnParametersAndTellsWhenAStateEnds) {
    auto* animator = Make<Animator>("Popup");
    animator->SetStateLength("Open", 0.5f, "Idle");
    animator->SetStateLength("Close", 0.25f);
    animator->AddTriggerTransition("Show", "Open");
    animator->AddBoolTransition("Visible", false, "Close");
    std::vector<std::string> ended;
    animator->stateEnded += [&](std::string state) { ended.push_back(state); };

    // Visible was never set and so reads false, which would also allow Close. Show was added first
    // and wins, and nothing evaluates again until SetBool.
    animator->SetTrigger("Show");
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_FALSE(animator->IsTriggerSet("Show"));  // consumed by the transition
    runtime.RunFor(0.45);
    EXPECT_TRUE(ended.empty());
    // 0.55 s in total passes Open's 0.5 s. Idle has no length and so reports no end.
    runtime.RunFor(0.1);
    EXPECT_EQ(ended, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetSpeed(2.0f);
    animator->SetBool("Visible", false);
    EXPECT_EQ(animator->currentState(), "Close");
    runtime.RunFor(0.15);  // twice as fast: 0.25 s of state in 0.125 s
    EXPECT_EQ(ended, (std::vector<std::string>{"Open", "Close"}));
    runtime.RunFor(1.0);
    EXPECT_EQ(ended.size(), 2u);  // told once per entry

    // No transition uses this trigger, so it would stay pending without the reset.
    animator->SetTrigger("Unknown");
    animator->ResetTrigger("Unknown");
    // Play does not look at transitions, so Open holds although Visible is false. That is what
    // leaves a transition to take on waking below.
    animator->Play("Open");
    EXPECT_FALSE(animator->GetBool("Visible"));
    EXPECT_EQ(animator->calls(), (std::vector<std::string>{"SetTrigger(Show)", "SetSpeed(2)", "SetBool(Visible,false)",
                                                           "SetTrigger(Unknown)", "ResetTrigger(Unknown)", "Play(Open)"}));

    // Disabled, it neither counts time nor moves; woken, it takes the transition its
    // parameters call for.
    animator->SetEnabled(false);
    runtime.RunFor(1.0);
    EXPECT_EQ(animator->stateTime(), 0.0f);
    EXPECT_EQ(ended.size(), 2u);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentState(), "Close");
}

TEST_F(MotionTest, LegacyAnimationFiresClipEventsAtTheirTimes) {
    auto* animation = Make<Animation>("Chip");
    animation->SetPlayAutomatically(false);
    std::vector<std::string> fired;
    AnimationClip clip;
    clip.name = "Bounce";
    clip.length = 1.0f;
    // Listed out of order on purpose: AddClip has to sort them for Lift to fire first.
    clip.events = {{0.75f, "Land", [&] { fired.push_back("Land handler"); }}, {0.25f, "Lift", nullptr}};
    animation->AddClip(clip);
    animation->AddClip("Spin", 0.5f, WrapMode::Loop);
    animation->AddEvent("Spin", {0.0f, "Turn", nullptr});
    animation->eventRaised += [&](std::string name) { fired.push_back(name); };

    EXPECT_TRUE(animation->Play("Bounce"));
    // The failed call must leave Bounce running, which the next check confirms.
    EXPECT_FALSE(animation->Play("Nope"));
    EXPECT_TRUE(animation->IsPlaying("Bounce"));
    (*animation)["Bounce"]->speed = 0.5f;
    // At half speed one second covers 0.5 s of the clip, past Lift at 0.25 but short of Land at
    // 0.75.
    runtime.RunFor(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"Lift"}));
    EXPECT_NEAR((*animation)["Bounce"]->normalizedTime(), 0.5f, 0.02f);
    // Another 0.55 s of clip time brings it past its length of 1, so it fires Land and switches
    // itself off.
    runtime.RunFor(1.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"Lift", "Land handler", "Land"}));
    EXPECT_FALSE(animation->isPlaying());

    fired.clear();
    animation->Play("Spin");
    // Turn sits at time zero of a 0.5 s clip, so it fires at 0, 0.5 and 1.0 s.
    runtime.RunFor(1.1);  // a looping clip fires its events on every pass
    EXPECT_EQ(fired, (std::vector<std::string>{"Turn", "Turn", "Turn"}));
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying("Spin"));
}

TEST_F(MotionTest, ParticleSystemsPlayWithTheirChildrenAndKeepTime) {
    auto* burst = Make<ParticleSystem>("Burst");
    burst->SetPlayOnAwake(false);
    // Burst began playing when it was created, before playOnAwake was switched off. This accounts
    // for the first two entries of its log.
    burst->Stop();
    auto* sparks = Make<ParticleSystem>("Sparks", burst->transform());
    burst->SetLoop(false);
    burst->SetDuration(1.0f);
    burst->SetStartColor(Color::red());
    EXPECT_TRUE(sparks->isPlaying());  // plays on awake by default

    // Stopped first, so that sparks playing again can only come from the parent's Play.
    sparks->Stop();
    burst->Play(true);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    runtime.RunFor(0.5);
    EXPECT_NEAR(burst->time(), 0.5f, 0.02f);
    // 1.1 s in total passes burst's duration of 1, while sparks still loops by default.
    runtime.RunFor(0.6);
    EXPECT_FALSE(burst->isPlaying());  // a burst that does not loop ends with its duration
    EXPECT_TRUE(sparks->isPlaying());

    burst->Stop(false);
    EXPECT_TRUE(sparks->isPlaying());
    // Reaches sparks by default, which keeps playing with no particles.
    burst->Clear();
    EXPECT_EQ(sparks->particleCount(), 0);
    burst->Stop();
    EXPECT_TRUE(sparks->isStopped());
    // Ending by duration leaves no entry, and the direct Stop on sparks went to its own log.
    EXPECT_EQ(burst->calls(), (std::vector<std::string>{"Play()", "Stop()", "SetStartColor(#FF0000FF)", "Play()", "Stop()",
                                                        "Clear()", "Stop()"}));
    EXPECT_EQ(burst->startColor(), Color::red());
}

}  // namespace
}  // namespace uikit
