/*
 * Keeps one handler for the process in a function-local static, built on first use, so setting it
 * during static initialisation works.
 */
#include "core/loading_indicator_hook.h"

namespace Quinterra {
namespace {

LoadingIndicatorHook::HideHandler& Slot() {
    static LoadingIndicatorHook::HideHandler handler;
    return handler;
}

}  // namespace

void LoadingIndicatorHook::SetHideHandler(HideHandler handler) { Slot() = std::move(handler); }

void LoadingIndicatorHook::Hide(bool unLockHide) {
    if (const auto& handler = Slot()) handler(unLockHide);
}

}  // namespace Quinterra
