#pragma once
// The season-end popup from the realtime `rankEnd` record: real money (type "r", any case) or
// ZB, shown at once on a portrait screen, else once the screen turns to portrait (one waiting
// routine per kind on the platform manager, the newer replacing the older). Made by the UI root;
// its destruction removes its handlers and stops its routines.
#include <memory>

#include "backend/realtime/websockets_wrapper.h"
#include "data/ranking_records.h"
#include "platform/engine/routine.h"
#include "ui/pops_manager.h"

namespace Quinterra {

class EndRankingListener {
public:
    explicit EndRankingListener(WebSockets::WebsocketsWrapper& _websocketsWrapper);
    ~EndRankingListener();
    EndRankingListener(const EndRankingListener&) = delete;
    EndRankingListener& operator=(const EndRankingListener&) = delete;

    void OnWebSocketsConnected();
    void OnWebSocketsDisconnected();
    void OnRankingEnd(WebSockets::IMessage& _messsage);
    engine::Routine WaitingForPortraidCoroutine(PopsManager::Type _type, RankingResultsData _data);

    const engine::Coroutine& zbCoroutine() const { return m_zbCoroutine; }
    const engine::Coroutine& realCoroutine() const { return m_realCoroutine; }

private:
    engine::Coroutine& SlotOf(PopsManager::Type type);
    WebSockets::WebsocketsWrapper* Wrapper() const;

    engine::Coroutine m_zbCoroutine;
    engine::Coroutine m_realCoroutine;
    WebSockets::WebsocketsWrapper* m_websocketsWrapper;
    engine::Delegate<void()> m_onConnected;
    engine::Delegate<void()> m_onDisconnected;
    WebSockets::MessageCallback m_onRankingEnd;
};

}  // namespace Quinterra
