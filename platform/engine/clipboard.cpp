/*
 * Records each copied text in a list behind a mutex; the buffer's content is the newest entry, or
 * empty when there is none.
 */
#include "platform/engine/clipboard.h"

#include <mutex>

#include "platform/engine/process_state.h"

namespace engine {

namespace {

std::mutex g_mutex;
// Allocated once and not deleted, so it stays usable during static destruction. Callers hold
// g_mutex.
std::vector<std::string>& Copies() {
    static auto* copies = new std::vector<std::string>();
    return *copies;
}

const bool kReset = OnProcessReset(&Clipboard::ResetForTests);

}  // namespace

std::string Clipboard::systemCopyBuffer() {
    std::lock_guard lock(g_mutex);
    return Copies().empty() ? std::string() : Copies().back();
}

void Clipboard::SetSystemCopyBuffer(std::string text) {
    std::lock_guard lock(g_mutex);
    Copies().push_back(std::move(text));
}

std::vector<std::string> Clipboard::copies() {
    std::lock_guard lock(g_mutex);
    return Copies();
}

void Clipboard::ResetForTests() {
    std::lock_guard lock(g_mutex);
    Copies().clear();
}

}  // namespace engine
