#pragma once
// The app's own manager parts with what a test must see: Init's steps and the game's partial
// scores are kept, and then go to the data hub as the app's parts send them.
#include <functional>
#include <string>
#include <vector>

#include "app/manager_parts.h"
#include "core/orvel_manager.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

class RecordingParts : public App::AppManagerParts {
public:
    void InitStepDone(ORVELManager&, int step) override {
        if (onInitStep) onInitStep(step);
    }
    void PushPartialScore(ORVELManager& manager, float score) override {
        pushedPartialScores.push_back(score);
        trace.push_back("push");
        App::AppManagerParts::PushPartialScore(manager, score);
    }
    void ResetPlayerMatchData(ORVELManager& manager) override {
        trace.push_back("reset");
        App::AppManagerParts::ResetPlayerMatchData(manager);
    }

    std::function<void(int step)> onInitStep;
    std::vector<float> pushedPartialScores;
    std::vector<std::string> trace;
};

}  // namespace orvel::testing
