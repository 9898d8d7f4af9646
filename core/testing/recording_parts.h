#pragma once
// The app's own manager parts with what a test must see: the realtime wrapper runs on a
// recording channel, and Init's steps and the game's partial scores are kept.
#include <functional>
#include <vector>

#include "app/manager_parts.h"
#include "backend/realtime/testing/recording_channel.h"
#include "backend/realtime/websockets_wrapper.h"
#include "core/orvel_manager.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

class RecordingParts : public App::AppManagerParts {
public:
    void MakeRealtime(ORVELManager& manager) override {
        auto recording = std::make_unique<orvel::testing::RecordingChannel>();
        channel = recording.get();
        manager.websocketsWrapper = std::make_unique<WebSockets::WebsocketsWrapper>(std::move(recording));
    }
    void InitStepDone(ORVELManager&, int step) override {
        if (onInitStep) onInitStep(step);
    }
    void PushPartialScore(ORVELManager&, float score) override { pushedPartialScores.push_back(score); }

    std::function<void(int step)> onInitStep;
    std::vector<float> pushedPartialScores;
    // The channel of the wrapper MakeRealtime made last.
    orvel::testing::RecordingChannel* channel = nullptr;
};

}  // namespace orvel::testing
