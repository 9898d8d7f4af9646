#pragma once
// Runs engine-called user code (Update, a tick, a dispatched action, a routine step) so that an
// escaping exception is logged and ends only that call.
#include <string_view>
#include <utility>

namespace engine::detail {

// Logs the exception being handled; call from inside a catch block.
void LogCurrentException(std::string_view where);

template <class F>
bool Guarded(std::string_view where, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        LogCurrentException(where);
        return false;
    }
}

}  // namespace engine::detail
