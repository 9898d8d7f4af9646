#pragma once
// The result of one versus match (MATCH_RESULT): medal and prize, players, buttons, the info
// panel and the coin celebration; after drawing it shows at most one level-up or starter-pack
// prompt, may start a rewarded video and reports "MatchResults".
#include <optional>
#include <vector>

#include "data/play_records.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/view.h"

namespace uikit {
class Button;
class Text;
}  // namespace uikit

namespace Quinterra {

class AnimPanelRV;
class ButtonsPanelRV;
class InfoPanelRV;
class MedalPanelRV;
class PlayersPanelRV;
class PopUp;

class ResultsView : public View {
public:
    engine::Ref<MedalPanelRV> medalPanelRV;
    engine::Ref<PlayersPanelRV> playersPanelRV;
    engine::Ref<PlayersPanelRV> playersPanelRVShare;
    engine::Ref<ButtonsPanelRV> buttonsPanelRV;
    engine::Ref<InfoPanelRV> infoPanelRV;
    engine::Ref<AnimPanelRV> animPanelRV;
    engine::Ref<uikit::Text> m_headerTitle;
    engine::Ref<uikit::Button> backButton;
    std::vector<engine::Ref<engine::GameObject>> itemList;
    engine::Event<> OnEndDrawn;

    static constexpr const char* kNoPlayerDataLine =
        "No Player Data Loaded : ERROR DE ResultView -- ESPECIAL INFO (Networ Error) ";

    void Init() override;
    void Localize() override;
    void ClearListeners() override;
    // [match (may be absent), comeFromGamesView] or, for the error form, a third item of any value.
    void Populate(PopulateArgs args) override;
    void GoBack() override;
    void FastInit() override;
    void Hidden(Type type) override;
    void OnDestroy() override;

    bool EndDrawn() const { return endDrawn; }
    const std::optional<MatchEndData>& matchEndData() const { return _matchEndData; }
    bool comeFromGames() const { return comeFromGamesView; }
    void UpdateAnimList(engine::GameObject* item) { itemList.emplace_back(item); }
    bool IsPlayerWinner() const;
    engine::Routine ShowFirstWinPopUp();
    void LaunchError(bool loading);

    static void BuildTemplate(engine::GameObject& root);

private:
    void Draw(std::int32_t status, const PopulateArgs& args);
    void EndDrawing();
    bool ShowBumpPrompts();
    void StarterPackStep();
    bool OpenMilestone();
    void VideoAdRule();
    void SendMatchResults();
    void UnsucribeAll();
    void LeaveAlert();
    void LeaveLevelUp();
    std::string LocalId() const;

    std::optional<MatchEndData> _matchEndData;
    bool comeFromGamesView = false;
    bool endDrawn = false;
    engine::Subscriptions m_subscriptions;
    engine::Subscriptions m_alert;
    // The popups whose own events this view listens to; either may be destroyed first.
    engine::Ref<PopUp> m_alertPopup;
    engine::Ref<PopUp> m_levelUpPopup;
    std::weak_ptr<bool> m_pendingCheck;
};

inline constexpr engine::TemplateHandle<ResultsView> ResultsViewTemplate{"ResultsView", &ResultsView::BuildTemplate};

}  // namespace Quinterra
