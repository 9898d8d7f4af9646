/*
 * Tests clip lookup by name and AudioSource playback by running the fixture's runtime for set
 * spans, then reading isPlaying(), time() and the recorded calls. The playback tests share one
 * source on an object named Speaker with a one-second clip, so a span such as 1.05 ends just past
 * the clip and leaves a margin for frame steps. The listener, the call log and the time scale are
 * static state that outlives a test, so the fixture resets them, while the lookup test clears the
 * clip registry itself.
 */
#include "platform/media/audio.h"

#include <gtest/gtest.h>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/record.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace media {
namespace {

class AudioTest : public orvel::testing::RuntimeTest {
protected:
    AudioTest() {
        AudioListener::ResetForTests();
        AudioSource::ClearLog();
        source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("Win", 1.0f));
    }
    // Undoes the zero scale set by PlaybackRunsOnUnscaledTime, even when an expectation there has
    // failed.
    ~AudioTest() override { engine::Time::SetTimeScale(1.0f); }

    AudioSource* source = nullptr;
};

struct Jingle {
    engine::AssetName<AudioClip> clip;
};

ORVEL_RECORD(Jingle, clip)

TEST_F(AudioTest, AClipFieldResolvesToTheRegisteredClip) {
    auto win = AudioClip::Create("Win", 1.5f);
    AudioClip::Register(win);
    std::optional<Jingle> jingle = engine::ParseRecord<Jingle>(R"({"clip": "Win"})");
    ASSERT_TRUE(jingle);
    EXPECT_EQ(jingle->clip.Get(), win);
    AudioClip::Register(AudioClip::Create("Win", 2.0f));  // a later registration replaces it
    // The field looks its name up at each Get(), so the record parsed earlier sees the new clip.
    EXPECT_FLOAT_EQ(jingle->clip.Get()->length(), 2.0f);

    engine::LogCapture log;
    EXPECT_EQ(engine::AssetName<AudioClip>("Lose").Get(), nullptr);
    EXPECT_EQ(engine::AssetName<AudioClip>().Get(), nullptr);
    EXPECT_EQ(log.Count("no clip \"Lose\""), 1u);
    // The empty name gives null without a log line, so the total stays at one.
    EXPECT_EQ(log.Lines().size(), 1u);
    AudioClip::ClearRegistered();
    EXPECT_EQ(jingle->clip.Get(), nullptr);
}

TEST_F(AudioTest, PlayingEndsAfterTheClipLength) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFor(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    runtime.RunFor(0.55);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, PlaybackRunsOnUnscaledTime) {
    engine::Time::SetTimeScale(0.0f);  // a paused game still finishes its sounds
    source->Play();
    runtime.RunFor(1.05);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopPauseDelayAndOneShots) {
    source->SetLoop(true);
    source->Play();
    // Two full passes of the one-second clip leave 0.5 into the third.
    runtime.RunFor(2.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.05f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float held = source->time();
    runtime.RunFor(1.0);
    EXPECT_EQ(source->time(), held);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(false);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());  // waiting out the delay counts as playing
    // 0.5 of delay plus 1.0 of clip ends at 1.5: 1.2 falls inside it, and the further 0.4 reaches
    // 1.6.
    runtime.RunFor(1.2);
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFor(0.4);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(AudioClip::Create("Coin", 0.25f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFor(0.3);
    EXPECT_FALSE(source->isPlaying());

    // SetLoop() leaves no entry here; the static log puts the object's name before each call.
    EXPECT_EQ(source->calls(), (std::vector<std::string>{"Play(Win)", "Pause()", "UnPause()", "Stop()",
                                                         "PlayDelayed(Win,0.5)", "PlayOneShot(Coin,0.5)"}));
    EXPECT_EQ(AudioSource::log().front(), "Speaker: Play(Win)");
}

TEST_F(AudioTest, VolumeMuteAndTheListener) {
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    // Source volume times listener volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.4f);
    source->SetMute(true);
    EXPECT_EQ(source->EffectiveVolume(), 0.0f);

    AudioListener::SetPause(true);
    source->Play();
    // Twice the clip length: without the pause the source would have finished.
    runtime.RunFor(2.0);
    EXPECT_TRUE(source->isPlaying());  // held by the listener's pause
    AudioListener::SetPause(false);
    runtime.RunFor(1.05);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // No Play() call here: enabling the source starts its clip by itself.
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    source->Play();
    source->SetClip(nullptr);
    source->Stop();
    source->Play();  // nothing to play: recorded, not playing
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->calls().back(), "Play(null)");
}

}  // namespace
}  // namespace media
