/*
 * Passes a message to the engine debug call that matches its level.
 */
#include "core/log.h"

#include "platform/engine/debug.h"

namespace Quinterra {

// Keep these levels equal to those in Show's switch: the template Show drops a non-text value
// whose level is missing here.
bool Log::IsWritten(LogType type) {
    return engine::Debug::IsEnabled() &&
           (type == LogType::MESSAGE || type == LogType::ERROR || type == LogType::WARNING);
}

void Log::Show(std::string_view message, LogType type) {
    switch (type) {
        case LogType::MESSAGE: engine::Debug::Log(message); break;
        case LogType::ERROR: engine::Debug::LogError(message); break;
        case LogType::WARNING: engine::Debug::LogWarning(message); break;
        default: break;  // not a level: nothing is written
    }
}

}  // namespace Quinterra
