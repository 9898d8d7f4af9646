/*
 * Lets a test check the order of hooks across objects: the overrides all pass through Note, which
 * appends to the one trace that sink points to.
 */
#pragma once
// A component that writes every hook it receives, as "<object>:<hook>", to a shared trace.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace orvel::testing {

using Trace = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    // Not owned: the test points it at its own trace and must reset it before that trace goes.
    // While null, hooks leave no entry.
    static inline Trace* sink = nullptr;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Unfocus"); }
    void OnApplicationQuit() override { Note("Quit"); }

    // The name is read at the time of the hook, so a later rename shows only in later entries.
    void Note(const std::string& what) {
        if (sink) sink->push_back(name() + ":" + what);
    }
};

}  // namespace orvel::testing
