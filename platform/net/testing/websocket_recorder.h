#pragma once
// Records every notification of one WebSocket, for tests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/runtime.h"
#include "platform/net/websocket.h"

namespace orvel::testing {
using namespace ::net;

// Every notification of one socket, in order, each checked to come from the frame loop's
// tick step on the main thread.
struct SocketRecorder {
    // `holdFrames`: once open, the socket is marked as awaiting a reply (as the realtime layer
    // does), so virtual frames keep pace with a peer that answers in real time.
    explicit SocketRecorder(WebSocket& socket, bool holdFrames = false) {
        socket.OnOpen += [this, &socket, holdFrames] {
            Note("open");
            if (holdFrames) socket.SetAwaitingReply(true);
        };
        socket.OnMessage += [this](const std::string& text) {
            Note("text");
            texts.push_back(text);
        };
        socket.OnBinary += [this](const std::vector<std::uint8_t>& bytes) {
            Note("binary");
            binaries.push_back(bytes);
        };
        socket.OnError += [this](const WebSocketError& e) {
            Note("error");
            errors.push_back(e);
        };
        socket.OnClose += [this](std::uint16_t code, const std::string& reason) {
            Note("closed");
            closeCode = code;
            closeReason = reason;
        };
    }
    void Note(std::string what) {
        events.push_back(std::move(what));
        if (!engine::MainThreadDispatcher::IsMainThread() || engine::Runtime::phase() != engine::FramePhase::Ticks)
            offFrame = true;
    }
    bool Saw(const std::string& what) const { return std::find(events.begin(), events.end(), what) != events.end(); }

    std::vector<std::string> events;
    std::vector<std::string> texts;
    std::vector<std::vector<std::uint8_t>> binaries;
    std::vector<WebSocketError> errors;
    std::uint16_t closeCode = 0;
    std::string closeReason;
    bool offFrame = false;
};

}  // namespace orvel::testing
