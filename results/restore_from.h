#pragma once
// After a game the platform UI is built again, so the result that follows it has to be opened
// by code: a restorer shows the loading, refreshes the player, waits for the hub's end event
// and opens the result view, or the error form. The finishing state makes one per game.
#include <string>

#include "core/result_restorer.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

class ORVELManager;
class UIManager;
class ViewsManager;
class PopUp;
struct MatchEndData;
struct FullLocalizedError;

class RestoreFrom : public ResultRestorer {
public:
    ~RestoreFrom() override;
    void ClearEvents() override;
    // The player data and balance events raised again, then the player's own public data asked.
    virtual void CommonTask();

protected:
    explicit RestoreFrom(ORVELManager* manager);
    // The root made at creation and its view manager, read again before each use: both are
    // gone once that root is destroyed (the view manager lives as long as its root).
    UIManager* Root() const;
    ViewsManager* Views() const;
    // The loading shown at creation hidden once, unless a result view hid it already.
    void HideOwnLoading();
    void ResultViewOpened() { m_loadingPending = false; }

    ORVELManager* orvelManager = nullptr;
    engine::Ref<UIManager> uiManager;
    engine::Subscriptions m_subscriptions;

private:
    bool m_loadingPending = true;
};

class RestoreFromVersus : public RestoreFrom {
public:
    explicit RestoreFromVersus(ORVELManager* manager);

private:
    void GoToMatchResult(const MatchEndData* data);
    void LoadResultView(const MatchEndData* data);
};

class RestoreFromTournament : public RestoreFrom {
public:
    explicit RestoreFromTournament(ORVELManager* manager);
    // The base destructor reaches only its own ClearEvents: the alert's handler goes here.
    ~RestoreFromTournament() override;
    void ClearEvents() override;

private:
    void LeaveAlert();
    void TournamentTurnFinished();
    void LoadTournamentResultView(bool errorWhilePlayingGame);
    void OnError(const FullLocalizedError& error);
    void GoBackToHome();

    // The alert's answer handler, and the alert, which may be destroyed first.
    engine::Subscriptions m_alert;
    engine::Ref<PopUp> m_alertPopup;
};

}  // namespace Quinterra
