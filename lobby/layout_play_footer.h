#pragma once
// The play page's footer: the tournament-code entry (registered players only; guests are led
// to registration) and the shortcut to the social view.
#include <memory>
#include <optional>
#include <string>

#include "data/play_records.h"
#include "lobby/layout_play_page.h"
#include "lobby/play_items.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"

namespace uikit {
class Button;
class Text;
}  // namespace uikit

namespace Quinterra {

class DataManager;
class LayoutPlay;
class LocalizationManager;
class PopUp;
class PopsManager;
class ViewsManager;
struct FullLocalizedError;

class LayoutPlayFooter : public PlayItemBase, public ILayoutPlayFooter {
public:
    uikit::Text* m_codeTournamentText = nullptr;
    uikit::Text* m_socialText = nullptr;
    uikit::Button* m_codeTournamentButton = nullptr;
    uikit::Button* m_socialButton = nullptr;

    void Localize() override;
    void OpenCodeInputPopUp() override;
    void GoSocial();
    void RequestPass(const std::string& value);
    void OnEnterCodeCancel();
    void ResultTournamentByCode(bool success, const std::optional<TournamentModeData>& record);
    void FocusToTournamentCellItem();
    void OnErrorSearchByCode(const FullLocalizedError& error);
    void OpenRegisterPopup();
    void GoToRegister();
    void PopUpUnsubscribe();

    // The record just added by code, until its alert closes.
    const std::shared_ptr<const TournamentModeData>& tournamentAdded() const { return m_tournamentAdded; }

    static void BuildTemplate(engine::GameObject& root);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool TakeServices();
    // Handlers on one popup's events, removed together by their tokens (so each is added as an
    // owned lambda: a member delegate has none).
    struct PopupHooks {
        engine::Ref<PopUp> popup;
        engine::DelegateToken close = 0;
        engine::DelegateToken back = 0;
        engine::DelegateToken dropped = 0;
        void Clear();
    };
    void ForgetInput();
    void ForgetConfirm();
    void ForgetAlert();
    void ForgetPicker();

    LocalizationManager* m_localizationManager = nullptr;
    PopsManager* m_popsManager = nullptr;
    ViewsManager* m_viewsManager = nullptr;
    DataManager* m_dataManager = nullptr;
    std::shared_ptr<const TournamentModeData> m_tournamentAdded;
    LayoutPlay* m_layoutPlay = nullptr;

    engine::Subscriptions m_inputSent;
    engine::Subscriptions m_confirmSent;
    engine::Subscriptions m_serverError;
    PopupHooks m_input;
    PopupHooks m_confirm;
    PopupHooks m_alert;
    PopupHooks m_picker;
};

inline constexpr engine::TemplateHandle<LayoutPlayFooter> LayoutPlayFooterTemplate{"LayoutPlayFooter",
                                                                                  &LayoutPlayFooter::BuildTemplate};

}  // namespace Quinterra
