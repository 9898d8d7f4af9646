/*
 * Turns `rankEnd` messages into season-end popups. The constructor hooks the connection events;
 * OnWebSocketsConnected then adds the message handler and OnWebSocketsDisconnected takes it off.
 * OnRankingEnd opens the popup at once when ReadyToShow holds, else it leaves the record to
 * WaitingForPortraidCoroutine. Both look the popup manager up through Pops when they are about to
 * open, and each kind of season keeps its waiting routine in a slot of its own.
 */
#include "ui/end_ranking_listener.h"

#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/base/strings.h"
#include "platform/engine/screen.h"

namespace Quinterra {
namespace {

using WebSockets::MessageType;

// The opening test: portrait, and higher than wide.
bool ReadyToShow() {
    return engine::Screen::orientation() == engine::ScreenOrientation::Portrait &&
           engine::Screen::height() > engine::Screen::width();
}

PopupOpener* Pops() {
    ORVELManager* manager = ORVELManager::Instance();
    PlatformUIRoot* root = manager ? manager->uIManager<PlatformUIRoot>() : nullptr;
    return root ? root->popsManager() : nullptr;
}

}  // namespace

EndRankingListener::EndRankingListener(WebSockets::WebsocketsWrapper& _websocketsWrapper)
    : m_websocketsWrapper(&_websocketsWrapper),
      m_onConnected(engine::Delegate<void()>::From<&EndRankingListener::OnWebSocketsConnected>(this)),
      m_onDisconnected(engine::Delegate<void()>::From<&EndRankingListener::OnWebSocketsDisconnected>(this)),
      m_onRankingEnd(WebSockets::MessageCallback::From<&EndRankingListener::OnRankingEnd>(this)) {
    m_websocketsWrapper->AddOnConnectedListener(m_onConnected);
    m_websocketsWrapper->SocketReconnected += m_onConnected;
}

EndRankingListener::~EndRankingListener() {
    // The routines run on the manager and use this object when they resume, so they must be
    // stopped before it goes.
    if (ORVELManager* manager = ORVELManager::Instance()) {
        if (m_zbCoroutine) manager->StopCoroutine(m_zbCoroutine);
        if (m_realCoroutine) manager->StopCoroutine(m_realCoroutine);
    }
    if (WebSockets::WebsocketsWrapper* wrapper = Wrapper()) {
        wrapper->SocketConnected -= m_onConnected;
        wrapper->SocketReconnected -= m_onConnected;
        wrapper->SocketDisconnected -= m_onDisconnected;
        wrapper->RemoveListener(MessageType::rankEnd, m_onRankingEnd);
    }
}

// The wrapper while it is still the manager's (at shutdown it may already be gone).
WebSockets::WebsocketsWrapper* EndRankingListener::Wrapper() const {
    ORVELManager* manager = ORVELManager::Instance();
    return manager && manager->WebsocketsWrapper() == m_websocketsWrapper ? m_websocketsWrapper : nullptr;
}

void EndRankingListener::OnWebSocketsConnected() {
    // Connecting and reconnecting both lead here, so each handler is removed before it is added;
    // otherwise a repeated call would register it twice.
    m_websocketsWrapper->SocketDisconnected -= m_onDisconnected;
    m_websocketsWrapper->SocketDisconnected += m_onDisconnected;
    m_websocketsWrapper->RemoveListener(MessageType::rankEnd, m_onRankingEnd);
    m_websocketsWrapper->AddListener(MessageType::rankEnd, m_onRankingEnd);
}

// The connection handlers stay registered, so the next connection adds the message handler again.
void EndRankingListener::OnWebSocketsDisconnected() {
    m_websocketsWrapper->SocketDisconnected -= m_onDisconnected;
    m_websocketsWrapper->RemoveListener(MessageType::rankEnd, m_onRankingEnd);
}

engine::Coroutine& EndRankingListener::SlotOf(PopsManager::Type type) {
    return type == PopsManager::Type::END_SEASON_REAL ? m_realCoroutine : m_zbCoroutine;
}

void EndRankingListener::OnRankingEnd(WebSockets::IMessage& _messsage) {
    Log::Show("OnRankingEnd Show Popup");
    auto* message = dynamic_cast<WebSockets::EndRankingMessage*>(&_messsage);
    if (!message || !message->data) return;
    const RankingResultsData& data = *message->data;
    // Any type but "r" or "R", the empty text included, counts as the other kind.
    const bool real = base::AsciiLower(data.type) == "r";
    const PopsManager::Type type = real ? PopsManager::Type::END_SEASON_REAL : PopsManager::Type::END_SEASON_FAKE;
    // Written as a negated comparison, it turns away NaN along with zero and negative amounts.
    if (!(data.amount > 0)) return;

    if (ReadyToShow()) {
        PopupOpener* pops = Pops();
        if (!pops) {
            Log::Show("EndRankingListener: no UI root or popup manager; the season end is not shown",
                      Log::LogType::WARNING);
            return;
        }
        // With the same popup already current the new record is dropped, and the popup keeps its
        // data.
        if (pops->currentType() == type) return;
        pops->OpenAndPopulate(type, {data});
        return;
    }

    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) return;
    engine::Coroutine& slot = SlotOf(type);
    if (slot) {
        manager->StopCoroutine(slot);
        slot = {};
    }
    // The routine takes the record by value, because `data` refers into a message that may be gone
    // when the wait ends. ReadyToShow has just failed, so the routine waits at least one frame and
    // cannot clear the slot before this line fills it.
    slot = manager->StartCoroutine(WaitingForPortraidCoroutine(type, data));
}

engine::Routine EndRankingListener::WaitingForPortraidCoroutine(PopsManager::Type _type, RankingResultsData _data) {
    // A square portrait screen waits too: the loop and the opening ask the same.
    while (!ReadyToShow()) co_await engine::WaitForEndOfFrame();
    if (PopupOpener* pops = Pops(); pops && pops->currentType() == _type) co_await engine::WaitForEndOfFrame();
    // Looked up again, since the UI root may have gone during the frames waited.
    if (PopupOpener* pops = Pops()) {
        pops->OpenAndPopulate(_type, {_data});
    } else {
        Log::Show("EndRankingListener: no UI root or popup manager; the season end is not shown",
                  Log::LogType::WARNING);
    }
    // An empty slot tells OnRankingEnd that there is no routine to stop.
    SlotOf(_type) = {};
}

}  // namespace Quinterra
