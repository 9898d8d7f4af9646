/*
 * Builds and drives five dialogs: alert, confirmation, text input, support message and a fixed
 * explanation. BuildTemplate creates the widgets and stores them in the popup's fields, Init wires
 * buttons and subscriptions and resets texts, and Populate then writes the caller's items over
 * those defaults, so it has to run after Init. The buttons lead to methods that raise an event,
 * close through popupsManager, or do both. Event handlers may destroy the popup, so methods that
 * go on using it after an event hold an engine::Ref to themselves and test it first. The support
 * message also tracks a send under way in m_send and m_sendNumber.
 */
#include "ui/common_popups.h"

#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/full_localized_error.h"
#include "core/log.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/popup_kit.h"
#include "ui/pops_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;
using uikit::TextStyle;

using PopupKit::Body;
using PopupKit::CloseButton;
using PopupKit::Frame;
using PopupKit::MainButton;
using PopupKit::Rewire;
using PopupKit::SetText;
using PopupKit::Title;

// Both pointers come back to the template builder because the support popup rewrites its
// placeholder later, while the input popup keeps the field alone.
struct FieldParts {
    uikit::InputField* field = nullptr;
    uikit::Text* placeholder = nullptr;
};

// The typed text and the placeholder lie over the white image with the same inset of 12, so they
// take the same place. Both give up raycasts, which leaves touches to the field beneath them.
FieldParts Field(engine::Transform* panel, engine::Vector2 from, engine::Vector2 to) {
    uikit::RectTransform* rect = uikit::Band("InputField", panel, from, to, 32);
    rect->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::Color::white());
    auto* field = rect->gameObject()->AddComponent<uikit::InputField>();
    uikit::Text* text = uikit::AddLabel(uikit::Stretch("Text", rect, uikit::Insets::All(12)), TextStyle::Body);
    text->SetColor(uikit::DefaultTheme().button.color);
    text->SetAlignment(uikit::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    uikit::Text* placeholder =
        uikit::AddLabel(uikit::Stretch("Placeholder", rect, uikit::Insets::All(12)), TextStyle::Body);
    placeholder->SetColor(uikit::Color(0.33f, 0.34f, 0.38f));
    placeholder->SetAlignment(uikit::TextAnchor::MiddleLeft);
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    return {field, placeholder};
}

// The line starts without text of its own; the popups that own it empty it in Init.
uikit::Text* ErrorLine(engine::Transform* panel, engine::Vector2 from, engine::Vector2 to) {
    uikit::Text* label = uikit::AddLabel(uikit::Band("ErrorText", panel, from, to, 32), TextStyle::Caption);
    label->SetColor(uikit::Color(1.0f, 0.62f, 0.6f));
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

// ---- alert

void AlertPopup::Init() {
    PopUp::Init();
    // Resets both texts to their defaults on each Init, so an OK label given by an earlier caller
    // does not stay for the next one.
    Localize();
    Rewire(okButton, Action::From<&AlertPopup::GoBack>(this));
}

void AlertPopup::Localize() {
    SetText(okLabel, Localized("#ACCEPT", true));
    SetText(header, Localized("#WARNING", true));
}

void AlertPopup::Populate(PopulateArgs args) {
    SetText(header, ArgText(args, 0, "AlertPopup"));
    SetText(message, ArgText(args, 1, "AlertPopup"));
    // With two items the label keeps the "#ACCEPT" text that Localize set; a third item replaces
    // it for this opening.
    if (args.size() >= 3) SetText(okLabel, ArgText(args, 2, "AlertPopup"));
    UIEvents::Trigger_HideLoading(true);
}

// The alert is still open while the OnAlertOK handlers run. OnClose and those handlers can destroy
// it, so the Ref is tested before Dismiss touches the object again.
void AlertPopup::GoBack() {
    engine::Ref<AlertPopup> self(this);
    OnClose();
    UIEvents::Trigger_AlertOK();
    if (self) Dismiss();
}

// Nothing is wired here. The template holds just widgets and references to them, and Init connects
// the button on the popup that is opened.
void AlertPopup::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = Frame(root);
    auto* popup = root.AddComponent<AlertPopup>();
    popup->type = Type::ALERT;
    popup->header = Title(panel);
    popup->message = Body(panel, "Message", {0, 0.24f}, {1, 0.66f});
    const uikit::ButtonParts ok = MainButton(panel, "OkButton");
    popup->okButton = ok.button;
    popup->okLabel = ok.label;
}

// ---- confirm

void ConfirmPopup::Init() {
    PopUp::Init();
    if (closeButton) {
        // An earlier Populate may have switched the button off, so it is made active again before
        // the new items decide.
        closeButton->gameObject()->SetActive(true);
        Rewire(closeButton, Action::From<&ConfirmPopup::GoBack>(this));
    }
    Rewire(confirmButton, Action::From<&ConfirmPopup::Confirm>(this));
    // Clearing first keeps one subscription however often Init runs on the same popup.
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&ConfirmPopup::UnsucribeAll>(this));
}

void ConfirmPopup::Populate(PopulateArgs args) {
    SetText(headerTitleText, ArgText(args, 0, "ConfirmPopup"));
    SetText(descriptionText, ArgText(args, 1, "ConfirmPopup"));
    SetText(textButton, ArgText(args, 2, "ConfirmPopup"));
    // Without a fourth item the template's choice holds, not the last caller's.
    const bool hide = args.size() >= 4 ? ArgBool(args, 3, hideBackButton, "ConfirmPopup") : hideBackButton;
    // With three items and hideBackButton false the button is shown; a fourth item of true hides
    // it for this opening alone, because hideBackButton itself is not written.
    if (closeButton) closeButton->gameObject()->SetActive(!hide);
}

// Closes first and raises the event afterwards, so a popup opened by a confirm handler is not the
// one that GoBack takes away. No member is used after the close, which is why no Ref is held here.
void ConfirmPopup::Confirm() {
    if (popupsManager) popupsManager->GoBack();
    UIEvents::Trigger_ConfirmSent();
}

// The order is the reverse of Confirm: the backEvent handlers run while the popup is still open,
// and the manager goes back once they return, provided the popup survived them.
void ConfirmPopup::GoBack() {
    engine::Ref<ConfirmPopup> self(this);
    backEvent();
    if (self && popupsManager) popupsManager->GoBack();
}

// Leaves the buttons without listeners until the next Init wires them again. Listeners of
// backEvent are left in place.
void ConfirmPopup::UnsucribeAll() {
    m_subscriptions.Clear();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    if (confirmButton) confirmButton->onClick.RemoveAllListeners();
}

void ConfirmPopup::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = Frame(root);
    auto* popup = root.AddComponent<ConfirmPopup>();
    popup->type = Type::CONFIRM;
    popup->headerTitleText = Title(panel);
    popup->descriptionText = Body(panel, "Description", {0, 0.24f}, {1, 0.66f});
    const uikit::ButtonParts confirm = MainButton(panel, "ConfirmButton");
    popup->confirmButton = confirm.button;
    popup->textButton = confirm.label;
    popup->closeButton = CloseButton(panel);
}

// ---- input

void InputPopup::Awake() { UpdateSendButton(); }

void InputPopup::Init() {
    PopUp::Init();
    Localize();
    if (sendButton) sendButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    SetText(errorText, "");
    // Set silently, because a listener from an earlier Populate may still be attached to the
    // field. As no change is announced, UpdateSendButton has to be called by hand below.
    if (inputField) inputField->SetTextWithoutNotify("");
    Rewire(closeButton, Action::From<&InputPopup::GoBack>(this));
    Rewire(sendButton, Action::From<&InputPopup::Send>(this));
    UpdateSendButton();
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&InputPopup::UnsucribeAll>(this));
}

// The name of a label's game object serves as its translation key, so renaming such an object
// changes the text it shows.
void InputPopup::Localize() {
    for (const engine::Ref<uikit::Text>& label : localizedLabels)
        if (label) label->SetText(Localized(label->gameObject()->name()));
}

void InputPopup::Populate(PopulateArgs args) {
    SetText(headerTitle, ArgText(args, 0, "InputPopup"));
    // The initial text is optional; without a third item the field stays empty, as Init left it.
    if (args.size() >= 3 && inputField) inputField->SetText(ArgText(args, 2, "InputPopup"));
    SetText(messageText, ArgText(args, 1, "InputPopup"));
    if (inputField) {
        // Removing the old listeners keeps repeated calls from stacking them. The new one captures
        // a Ref instead of a bare pointer, so a change reported after the popup is gone does
        // nothing.
        inputField->onValueChanged.RemoveAllListeners();
        inputField->onValueChanged.AddListener([self = engine::Ref<InputPopup>(this)](std::string) {
            if (self) self->UpdateSendButton();
        });
    }
    // The initial text was set before the new listener was attached, so the button state is worked
    // out once more here.
    UpdateSendButton();
}

void InputPopup::UpdateSendButton() {
    // One character is enough, a space included. Without an input field the button stays disabled.
    if (sendButton) sendButton->SetInteractable(inputField && !inputField->text().empty());
}

// Has no check for empty text of its own and relies on UpdateSendButton keeping the button
// disabled. The text is copied before the event, and the popup closes after the handlers have run,
// if it still exists.
void InputPopup::Send() {
    const std::string text = inputField ? inputField->text() : std::string();
    engine::Ref<InputPopup> self(this);
    UIEvents::Trigger_InputSent(text);
    if (self && popupsManager) popupsManager->GoBack();
}

void InputPopup::GoBack() {
    engine::Ref<InputPopup> self(this);
    OnClose();
    // OnClose may have destroyed the popup, and the lines below use its members.
    if (!self) return;
    if (inputField) inputField->SetTextWithoutNotify("");
    UpdateSendButton();
    if (popupsManager) popupsManager->GoBack();
}

void InputPopup::UnsucribeAll() {
    m_subscriptions.Clear();
    if (sendButton) sendButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
}

void InputPopup::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = Frame(root);
    auto* popup = root.AddComponent<InputPopup>();
    popup->type = Type::INPUT;
    popup->headerTitle = Title(panel);
    popup->messageText = Body(panel, "Message", {0, 0.5f}, {1, 0.66f});
    const FieldParts field = Field(panel, {0, 0.34f}, {1, 0.5f});
    popup->inputField = field.field;
    popup->errorText = ErrorLine(panel, {0, 0.2f}, {1, 0.34f});
    const uikit::ButtonParts send = MainButton(panel, "SendButton");
    popup->sendButton = send.button;
    // The object's name is the key that Localize looks up, so this line is what gives the button
    // its label.
    send.label->gameObject()->SetName("#SEND");
    popup->localizedLabels.emplace_back(send.label);
    popup->closeButton = CloseButton(panel);
}

// ---- support message

void InputMessagePopup::Init() {
    PopUp::Init();
    Localize();
    // Listeners go before the field is emptied and are added again further down, so a reused popup
    // ends up with one of them.
    if (message) message->onValueChanged.RemoveAllListeners();
    if (sendButton) sendButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    SetText(errorText, "");
    if (message) message->SetTextWithoutNotify("");
    Rewire(closeButton, Action::From<&InputMessagePopup::GoBack>(this));
    Rewire(sendButton, Action::From<&InputMessagePopup::Send>(this));
    if (message) {
        message->onValueChanged.AddListener([self = engine::Ref<InputMessagePopup>(this)](std::string) {
            // The first edit after a failure takes the error away, so it does not stand next to a
            // text that has changed.
            if (self) SetText(self->errorText, "");
        });
    }
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&InputMessagePopup::UnsucribeAll>(this));
    // Closed unanswered mid-send: nobody waits for the answer any more.
    m_subscriptions.Add(OnDropped, Action::From<&InputMessagePopup::LeaveSend>(this));
}

// The title and placeholder set here are defaults that Populate replaces; the send label has no
// item in the list and stays as it is.
void InputMessagePopup::Localize() {
    SetText(titleLabel, Localized("#MESSAGE_SENT_TITLE"));
    SetText(defaultText, Localized("#POP_ORVEL_SUPPORT_INPUT_PLACEHOLDER_TEXT"));
    SetText(sendLabel, Localized("#SEND"));
}

void InputMessagePopup::Populate(PopulateArgs args) {
    SetText(titleLabel, ArgText(args, 0, "InputMessagePopup"));
    SetText(defaultText, ArgText(args, 1, "InputMessagePopup"));
}

// Checks the text, subscribes to both outcomes and then hands the text to dataManager. The popup
// stays open with its text, so the user can try again after a failure.
void InputMessagePopup::Send() {
    SetText(errorText, "");
    const std::string text = message ? message->text() : std::string();
    // The button is not disabled for an empty field as it is in InputPopup, so the check happens
    // here and the error line explains it.
    if (text.empty()) {
        SetText(errorText, Localized("#POP_CONTACT_ORVEL_SUPPORT_ERROR1"));
        return;
    }
    // A second tap during a send drops the first one's handlers, so one outcome is not handled
    // twice.
    LeaveSend();
    // If send 1 is still unanswered when send 2 starts, m_sendNumber is 2, and the callback that
    // captured 1 is ignored.
    const int number = ++m_sendNumber;
    // The handlers are added before the request starts, so an answer that arrives during the call
    // is not missed.
    m_send.Add(EventsManager::OnMessageSent, Action::From<&InputMessagePopup::MessageSent>(this));
    m_send.Add(ErrorManager::OnServerError,
               engine::Delegate<void(const FullLocalizedError&)>::From<&InputMessagePopup::ServerError>(this));
    if (!dataManager) {
        // Takes the same path as a failed request: m_send was just filled, so SendAnswered treats
        // the send as waiting and shows the network error.
        SendAnswered(false);
        return;
    }
    dataManager->SendSupportMessage(text, [self = engine::Ref<InputMessagePopup>(this), number](bool sent) {
        if (self && self->m_sendNumber == number) self->SendAnswered(sent);
    });
}

// Emptying m_send also marks the send as finished, since SendAnswered reads an empty set as
// already answered. Each outcome must therefore come through here.
void InputMessagePopup::LeaveSend() { m_send.Clear(); }

void InputMessagePopup::MessageSent() {
    LeaveSend();
    if (!popupsManager) return;
    const std::string title = Localized("#MESSAGE_SENT_TITLE", true);
    const std::string text = Localized("#MESSAGE_SENT");
    // When the opening is refused the method stops, as the next line would otherwise set
    // useForceClose on whichever popup was current before.
    if (!popupsManager->OpenPopup(Type::ALERT, true)) return;
    if (PopUp* alert = popupsManager->current()) alert->useForceClose = true;
    // Follows OpenPopup so that the alert's own defaults do not overwrite these texts. With two
    // items the OK label keeps its default.
    popupsManager->Populate({title, text});
}

void InputMessagePopup::ServerError(const FullLocalizedError& error) {
    // Ends the send first, so a later SendAnswered(false) finds m_send empty and does not replace
    // the server's reason with the network error.
    LeaveSend();
    SetText(errorText, error.ErrorDescription);
}

void InputMessagePopup::SendAnswered(bool sent) {
    // A send still waiting failed before the server said anything (offline, no session).
    if (m_send.empty()) return;
    LeaveSend();
    if (sent) return;
    // Without an error manager the bare key is shown, so the failure is still visible.
    SetText(errorText, errorManger ? errorManger->GetError(NO_NETWORK_ERROR).ErrorDescription
                                   : std::string(NO_NETWORK_ERROR));
}

void InputMessagePopup::GoBack() {
    if (popupsManager) popupsManager->GoBack();
}

void InputMessagePopup::UnsucribeAll() {
    m_subscriptions.Clear();
    // The handlers of a send are held apart from m_subscriptions and need clearing separately.
    LeaveSend();
    if (message) message->onValueChanged.RemoveAllListeners();
    if (sendButton) sendButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
}

void InputMessagePopup::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = Frame(root);
    auto* popup = root.AddComponent<InputMessagePopup>();
    popup->type = Type::INPUT_MESSAGE;
    popup->titleLabel = Title(panel);
    const FieldParts field = Field(panel, {0, 0.4f}, {1, 0.66f});
    popup->message = field.field;
    // Kept so that Localize and Populate can change the hint shown in the field.
    popup->defaultText = field.placeholder;
    popup->errorText = ErrorLine(panel, {0, 0.2f}, {1, 0.4f});
    const uikit::ButtonParts send = MainButton(panel, "SendButton");
    popup->sendButton = send.button;
    popup->sendLabel = send.label;
    popup->closeButton = CloseButton(panel);
}

// ---- gift shop explanation

void InfoPrizesPopup::Init() {
    PopUp::Init();
    // Populate is empty for this popup, so the texts set here are the ones it shows.
    Localize();
    Rewire(acceptButton, Action::From<&InfoPrizesPopup::GoBack>(this));
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&InfoPrizesPopup::UnsucribeAll>(this));
}

void InfoPrizesPopup::Localize() {
    SetText(headerText, Localized("#GIFTSHOP_ONLYZB_POPUP_TITLE"));
    SetText(info1Text, Localized("#GIFTSHOP_ONLYZB_POPUP_INFO1"));
    SetText(info2Text, Localized("#GIFTSHOP_ONLYZB_POPUP_INFO2"));
}

// Raises the event before closing. useForceClose, set from outside, then chooses between closing
// this popup by name and one step back in the manager.
void InfoPrizesPopup::GoBack() {
    engine::Ref<InfoPrizesPopup> self(this);
    UIEvents::Trigger_AlertOK();
    if (!self || !popupsManager) return;
    if (useForceClose)
        popupsManager->ForceClose(this);
    else
        popupsManager->GoBack();
}

void InfoPrizesPopup::UnsucribeAll() {
    m_subscriptions.Clear();
    if (acceptButton) acceptButton->onClick.RemoveAllListeners();
}

void InfoPrizesPopup::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = Frame(root);
    auto* popup = root.AddComponent<InfoPrizesPopup>();
    popup->headerText = Title(panel);
    popup->info1Text = Body(panel, "Info1", {0, 0.45f}, {1, 0.66f});
    popup->info2Text = Body(panel, "Info2", {0, 0.24f}, {1, 0.45f});
    const uikit::ButtonParts accept = MainButton(panel, "AcceptButton");
    accept.label->SetText("#ACCEPT");
    popup->acceptButton = accept.button;
}

}  // namespace Quinterra
