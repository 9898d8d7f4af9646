/*
 * Hands out process-wide delegate tokens, starting at 1 because 0 means none.
 */
#include "platform/engine/event.h"

namespace engine::detail {

DelegateToken NextDelegateToken() {
    static std::atomic<DelegateToken> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
