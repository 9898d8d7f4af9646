/*
 * Runs the two buttons at the foot of the play page: one adds a tournament by its code, the other
 * opens the social view. The code path branches on the player's data: with an email the input
 * popup opens and its text goes to the play facade, with only a birth date the register question
 * opens, with neither the date is asked first. A good reply opens an alert, and closing that alert
 * takes the page to the section of the added record. Handlers on a popup are kept as tokens in its
 * PopupHooks, those on static events in Subscriptions, and a Forget method empties what belongs to
 * one popup before it is hooked again.
 */
#include "lobby/layout_play_footer.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "analytics/analytics_connector.h"
#include "core/error_manager.h"
#include "core/full_localized_error.h"
#include "core/localization_manager.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/play_facade.h"
#include "lobby/layout_play.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/common_popups.h"
#include "ui/entry_screens.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;
using PType = PopupOpener::Type;

// True also proves that manager and its analytics are not null, so callers use both after it
// without another check.
bool OnboardingDone(ORVELManager* manager) {
    return manager && manager->analytics && manager->TutorialStep() == ONBOARDING_DONE;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char may give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Takes off what was added, by token, if the popup still exists. A token of 0 means that handler
// was never added, so a half-filled set can be cleared, and a second call does nothing.
void LayoutPlayFooter::PopupHooks::Clear() {
    if (PopUp* shown = popup.Get()) {
        if (close) shown->OnClose -= close;
        if (dropped) shown->OnDropped -= dropped;
        // backEvent belongs to ConfirmPopup alone, so the popup has to be cast before the handler
        // can come off.
        if (back)
            if (auto* confirm = dynamic_cast<ConfirmPopup*>(shown)) confirm->backEvent -= back;
    }
    popup.Reset();
    close = back = dropped = 0;
}

// Reads the managers afresh at each call and answers whether all four were found. After a false
// answer some members may still be set, which is how Localize works with the localization manager
// alone.
bool LayoutPlayFooter::TakeServices() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) return false;
    m_localizationManager = manager->localizationManager();
    m_dataManager = manager->dataManager.get();
    UIManager* ui = manager->uIManager();
    m_popsManager = ui ? ui->popsManager() : nullptr;
    m_viewsManager = ui ? ui->viewManager() : nullptr;
    return m_localizationManager && m_popsManager && m_viewsManager && m_dataManager;
}

// The result of TakeServices is ignored here because the handlers that need the services take them
// again when they run.
void LayoutPlayFooter::Start() {
    TakeServices();
    m_layoutPlay = gameObject()->GetComponentInParent<LayoutPlay>(true);
    if (m_codeTournamentButton)
        m_codeTournamentButton->onClick.AddListener(Action::From<&LayoutPlayFooter::OpenCodeInputPopUp>(this));
    if (m_socialButton) m_socialButton->onClick.AddListener(Action::From<&LayoutPlayFooter::GoSocial>(this));
}

// The handlers hold this footer's address, while popups and static events can outlive it, so
// everything hooked has to come off here.
void LayoutPlayFooter::OnDestroy() {
    if (m_codeTournamentButton) m_codeTournamentButton->onClick.RemoveAllListeners();
    if (m_socialButton) m_socialButton->onClick.RemoveListener(Action::From<&LayoutPlayFooter::GoSocial>(this));
    ForgetInput();
    ForgetConfirm();
    ForgetAlert();
    ForgetPicker();
    m_serverError.Clear();
}

void LayoutPlayFooter::Localize() {
    // Covers a call that comes before Start, or after a Start that found no services.
    if (!m_localizationManager) TakeServices();
    if (!m_localizationManager) return;
    if (m_codeTournamentText)
        m_codeTournamentText->SetText(m_localizationManager->GetLocalizedText("#CODE_TOURNAMENT_ITEM", true));
    if (m_socialText) m_socialText->SetText(m_localizationManager->GetLocalizedText("#LAYOUT_FRIENDS_TITLE", true));
}

// Both parts go together: OnInputSent is a static event, so a handler left on it would pass the
// text of another opener's input popup to RequestPass.
void LayoutPlayFooter::ForgetInput() {
    m_inputSent.Clear();
    m_input.Clear();
}

void LayoutPlayFooter::ForgetConfirm() {
    m_confirmSent.Clear();
    m_confirm.Clear();
}

// Also drops the added record, so whoever needs it must copy the pointer first.
void LayoutPlayFooter::ForgetAlert() {
    m_alert.Clear();
    m_tournamentAdded.reset();
}

// The picker drops its own callback when backed out of or dropped; it may be showing for
// another opener by now, whose callback must stay.
void LayoutPlayFooter::ForgetPicker() { m_picker.Clear(); }

void LayoutPlayFooter::OpenCodeInputPopUp() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!TakeServices()) return;
    if (OnboardingDone(manager)) manager->analytics->SendCustomStringEvent("2_Game_Code_Button");
    const PlayerData& player = m_dataManager->GetPlayerData();
    if (!player.email.empty()) {
        // Without this a second opening would leave two handlers on OnInputSent, and one code
        // would be requested twice.
        ForgetInput();
        // Handlers go on only once the popup is shown: a refused opening keeps none.
        if (!m_popsManager->OpenPopup(PType::INPUT, true)) return;
        m_inputSent.Add(UIEvents::OnInputSent,
                        engine::Delegate<void(const std::string&)>::From<&LayoutPlayFooter::RequestPass>(this));
        m_input.popup = m_popsManager->current();
        if (PopUp* input = m_input.popup.Get()) {
            m_input.close = input->OnClose += Action::Bind(this, [this] { OnEnterCodeCancel(); });
            m_input.dropped = input->OnDropped += Action::Bind(this, [this] { ForgetInput(); });
        }
        m_popsManager->Populate({std::any(m_localizationManager->GetLocalizedText("#POPUP_INPUT_CODE_TOURNAMENT_TITLE", true)),
                                 std::any(m_localizationManager->GetLocalizedText("#POPUP_INPUT_CODE_TOURNAMENT_TEXT"))});
        return;
    }
    if (!player.birthDate.empty()) {
        OpenRegisterPopup();
        return;
    }
    ForgetPicker();
    if (!m_popsManager->OpenPopup(PType::DATE_PICKER, true)) return;
    m_picker.popup = m_popsManager->current();
    if (auto* picker = dynamic_cast<BirthDateEntry*>(m_picker.popup.Get())) {
        // A plain assignment, not an added handler: it has no token and Clear leaves it in place.
        // It may therefore run after the footer is gone, hence the Ref in place of this.
        picker->ConfirmSuccessful = [footer = engine::Ref<LayoutPlayFooter>(this)] {
            if (LayoutPlayFooter* self = footer.Get()) {
                self->m_picker.Clear();
                self->OpenRegisterPopup();
            }
        };
        m_picker.dropped = m_picker.popup->OnDropped += Action::Bind(this, [this] { ForgetPicker(); });
    }
}

// Reached directly when the birth date is known, or from the date picker once a date is confirmed.
void LayoutPlayFooter::OpenRegisterPopup() {
    if (!TakeServices()) return;
    ForgetConfirm();
    if (!m_popsManager->OpenPopup(PType::CONFIRM, true)) return;
    m_confirmSent.Add(UIEvents::OnConfirmSent, Action::From<&LayoutPlayFooter::GoToRegister>(this));
    m_confirm.popup = m_popsManager->current();
    if (auto* confirm = dynamic_cast<ConfirmPopup*>(m_confirm.popup.Get())) {
        m_confirm.back = confirm->backEvent += Action::Bind(this, [this] { PopUpUnsubscribe(); });
        m_confirm.dropped = confirm->OnDropped += Action::Bind(this, [this] { ForgetConfirm(); });
    }
    m_popsManager->Populate({std::any(m_localizationManager->GetLocalizedText("#WARNING", true)),
                             std::any(m_localizationManager->GetLocalizedText("#ONLY_REGISTERED")),
                             std::any(m_localizationManager->GetLocalizedText("#REGISTER", true))});
}

// The question is answered, so its handlers go before the UI is hidden. The flag is set ahead of
// OpenView, and a view that is no RegisterEntry still opens without it.
void LayoutPlayFooter::GoToRegister() {
    ForgetConfirm();
    ORVELManager* manager = ORVELManager::Instance();
    if (UIManager* ui = manager ? manager->uIManager() : nullptr) ui->HideAllUI();
    if (!TakeServices()) return;
    if (View* view = m_viewsManager->GetView(ViewsManagerType::REGISTER))
        if (auto* entry = dynamic_cast<RegisterEntry*>(view)) entry->AccesedFromSideMenu = false;
    m_viewsManager->OpenView(ViewsManagerType::REGISTER, true, true);
}

void LayoutPlayFooter::PopUpUnsubscribe() { ForgetConfirm(); }

void LayoutPlayFooter::OnEnterCodeCancel() { ForgetInput(); }

void LayoutPlayFooter::RequestPass(const std::string& value) {
    // A send raises no close: the cancel handler goes with the send one.
    ForgetInput();
    // Drops the handler of an earlier request still waiting, so one error opens one alert. The new
    // handler goes on before the request so that an error raised during the call is heard too.
    m_serverError.Clear();
    m_serverError.Add(ErrorManager::OnServerError,
                      ErrorManager::OnServerCallError::From<&LayoutPlayFooter::OnErrorSearchByCode>(this));
    PlayFacade* facade = m_dataManager ? m_dataManager->PlayFacade() : nullptr;
    if (!facade) {
        // With no request sent, no reply would come to take the handler off.
        m_serverError.Clear();
        return;
    }
    // The code is sent in lower case: "AbC1" goes out as "abc1".
    facade->AddTournamentCode(Lower(value), [footer = engine::Ref<LayoutPlayFooter>(this)](
                                                bool success, const std::optional<TournamentModeData>& record) {
        // The footer may have gone with a refresh while the request ran.
        if (LayoutPlayFooter* self = footer.Get()) self->ResultTournamentByCode(success, record);
    });
}

void LayoutPlayFooter::ResultTournamentByCode(bool success, const std::optional<TournamentModeData>& record) {
    m_serverError.Clear();
    // A failed or empty reply opens nothing here; the alert for a server error comes from
    // OnErrorSearchByCode.
    if (!success || !record || !TakeServices()) return;
    ForgetAlert();
    if (!m_popsManager->OpenPopup(PType::ALERT, true)) return;
    // The reference lasts only for this call and the alert closes later, so a copy is kept. It is
    // stored after ForgetAlert, which would have reset it.
    m_tournamentAdded = std::make_shared<const TournamentModeData>(*record);
    m_alert.popup = m_popsManager->current();
    if (PopUp* alert = m_alert.popup.Get()) {
        m_alert.close = alert->OnClose += Action::Bind(this, [this] { FocusToTournamentCellItem(); });
        m_alert.dropped = alert->OnDropped += Action::Bind(this, [this] { ForgetAlert(); });
    }
    const bool event = record->type == "event";
    m_popsManager->Populate(
        {std::any(m_localizationManager->GetLocalizedText(event ? "#TOURNAMENT_EVENTS" : "#TOURNAMENT_HEADER", true)),
         std::any(m_localizationManager->GetLocalizedText(event ? "#POP_EVENT_SEARCH_BY_CODE_ADDED"
                                                                : "#POP_TOURNAMENT_SEARCH_BY_CODE_ADDED"))});
}

void LayoutPlayFooter::FocusToTournamentCellItem() {
    // Copied first, because ForgetAlert resets the member.
    std::shared_ptr<const TournamentModeData> added = m_tournamentAdded;
    ForgetAlert();
    if (!added || !m_layoutPlay) return;
    // The page's cells hold the facade's own records: the added one is found by its id.
    for (PlayItemBase* item : m_layoutPlay->playItems())
        if (auto* section = dynamic_cast<PlaySection*>(item))
            for (int i = 0; const PlayBaseModeData* shown = section->GetPlayCellRecord(i); ++i)
                if (shown->id == added->id) {
                    // The cell's own pointer is passed, not the kept copy, since DoFocusTo knows a
                    // record by its address. False asks for a jump without movement.
                    m_layoutPlay->DoFocusTo(shown, false);
                    return;
                }
}

void LayoutPlayFooter::OnErrorSearchByCode(const FullLocalizedError& error) {
    m_serverError.Clear();
    if (!TakeServices()) return;
    if (!m_popsManager->OpenPopup(PType::ALERT, true)) return;
    m_popsManager->Populate({std::any(m_localizationManager->GetLocalizedText("#OPS", true)), std::any(error.ErrorDescription)});
}

// The view opens during the onboarding too; only the analytics event waits for its end.
void LayoutPlayFooter::GoSocial() {
    ORVELManager* manager = ORVELManager::Instance();
    if (OnboardingDone(manager)) manager->analytics->SendCustomStringEvent("2_Social_Home");
    if (TakeServices()) m_viewsManager->OpenView(ViewsManagerType::SOCIAL, true, true);
}

void LayoutPlayFooter::BuildTemplate(engine::GameObject& root) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    // Both anchors are the top centre of the parent, so the size is absolute: 1000 by 150, shared
    // by two bands of half the width each.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetSizeDelta({1000, 150});
    auto* footer = root.AddComponent<LayoutPlayFooter>();
    uikit::ButtonParts code = uikit::AddButton(uikit::Band("CodeButton", root.transform(), {0, 0}, {0.5f, 1}, 16), "#CODE_TOURNAMENT_ITEM");
    uikit::ButtonParts social = uikit::AddButton(uikit::Band("SocialButton", root.transform(), {0.5f, 0}, {1, 1}, 16), "#LAYOUT_FRIENDS_TITLE");
    footer->m_codeTournamentButton = code.button;
    footer->m_codeTournamentText = code.label;
    footer->m_socialButton = social.button;
    footer->m_socialText = social.label;
}

}  // namespace Quinterra
