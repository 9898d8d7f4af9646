#pragma once
// Waits for the realtime channel in tests: frames of the (virtual) clock with a little real
// time between them, since what the peer pushes to an idle open channel arrives in real time.
#include <chrono>
#include <functional>
#include <thread>

#include "backend/realtime/socket_manager.h"
#include "backend/realtime/websockets_wrapper.h"
#include "platform/engine/runtime.h"

namespace orvel::testing {

// False when `done` still fails after `realSeconds`.
inline bool RunFramesUntil(engine::Runtime& runtime, const std::function<bool()>& done, double realSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The wrapper's manager has had its first pong.
inline bool ChannelOpen(const Quinterra::WebSockets::WebsocketsWrapper& wrapper) {
    return wrapper.Manager() && wrapper.Manager()->State() == Quinterra::WebSockets::SocketManager::States::Open;
}

}  // namespace orvel::testing
