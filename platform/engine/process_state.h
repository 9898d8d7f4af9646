#pragma once
// Process-wide slots (static events, singletons, caches, the device's settables) register how
// they go back to their state at start, where they are defined; ResetProcessState() puts every
// one back. Tests run it between cases, so what one case leaves behind never reaches the next.
// The app never calls it.
//
// A slot in a .cpp registers beside its definition, with a namespace-scope constant:
//   const bool kReset = engine::OnProcessReset(&Screen::ResetForTests);
// A static event is a StaticEvent (event.h), which registers itself.
#include <cstddef>

namespace engine {

// `reset` runs on every process reset, in the order of registration. Returns true.
bool OnProcessReset(void (*reset)());
// `reset(slot)` runs on every process reset until ForgetProcessReset(slot).
void OnProcessReset(void* slot, void (*reset)(void* slot));
void ForgetProcessReset(void* slot);

// Main thread, between test cases: no frame may be running.
void ResetProcessState();
// How many resets are registered.
std::size_t ProcessResetCount();

}  // namespace engine
