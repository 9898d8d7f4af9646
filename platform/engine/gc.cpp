/*
 * Counts collection requests in one process-wide atomic, so calls from several threads add up, and
 * registers its zeroing through OnProcessReset.
 */
#include "platform/engine/gc.h"

#include <atomic>

#include "platform/engine/process_state.h"

namespace engine {
namespace {
std::atomic<int> g_collects{0};
}

void GC::Collect() { g_collects.fetch_add(1); }
int GC::collectCount() { return g_collects.load(); }
void GC::ResetForTests() { g_collects.store(0); }

namespace {
const bool kReset = OnProcessReset(&GC::ResetForTests);
}  // namespace

}  // namespace engine
