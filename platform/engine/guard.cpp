/*
 * Turns the exception being handled into one error log line.
 */
#include "platform/engine/guard.h"

#include <exception>
#include <string>

#include "platform/engine/debug.h"

namespace engine::detail {

void LogCurrentException(std::string_view where) {
    std::string text = "Exception in ";
    text.append(where);
    try {
        // Rethrows the caller's exception to learn its type; outside a catch block this would end
        // in std::terminate.
        throw;
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
        text += ": unknown exception";
    }
    Debug::LogError(text);
}

}  // namespace engine::detail
