#pragma once
// The popups the whole app uses for messages and simple questions: an alert, a confirmation, a
// one-line input, the support message and the gift shop's explanation. They answer through
// UIEvents (OnAlertOk, OnConfirmSent, OnInputSent); a caller subscribes before opening and
// removes its handler when called, or when the popup is dropped (PopUp::OnDropped) or the
// opening is refused (OpenPopup false).
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/pop_up.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Button;
class InputField;
class Text;
}  // namespace uikit

namespace Quinterra {

struct FullLocalizedError;

// [header, message, OK label (optional)]; OK raises UIEvents::Trigger_AlertOK.
class AlertPopup : public PopUp {
public:
    engine::Ref<uikit::Text> okLabel;
    engine::Ref<uikit::Text> header;
    engine::Ref<uikit::Button> okButton;
    engine::Ref<uikit::Text> message;

    void Init() override;
    void Localize() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;

    static void BuildTemplate(engine::GameObject& root);
};

// [title, description, confirm label, hide the close button (optional)]; confirm raises
// UIEvents::Trigger_ConfirmSent, the close button `backEvent`.
class ConfirmPopup : public PopUp {
public:
    engine::Ref<uikit::Text> headerTitleText;
    engine::Ref<uikit::Text> descriptionText;
    engine::Ref<uikit::Button> confirmButton;
    engine::Ref<uikit::Text> textButton;
    engine::Event<> backEvent;
    bool hideBackButton = false;

    void Init() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;
    void UnsucribeAll();

    static void BuildTemplate(engine::GameObject& root);

private:
    void Confirm();
    engine::Subscriptions m_subscriptions;
};

// [title, message, initial text (optional)]; send raises UIEvents::Trigger_InputSent(text).
class InputPopup : public PopUp {
public:
    std::vector<engine::Ref<uikit::Text>> localizedLabels;
    engine::Ref<uikit::Text> headerTitle;
    engine::Ref<uikit::Text> messageText;
    engine::Ref<uikit::Button> sendButton;
    engine::Ref<uikit::InputField> inputField;
    engine::Ref<uikit::Text> errorText;

    void Awake() override;
    void Init() override;
    void Localize() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;
    void UnsucribeAll();

    static void BuildTemplate(engine::GameObject& root);

private:
    void Send();
    void UpdateSendButton();
    engine::Subscriptions m_subscriptions;
};

// [title, placeholder]: a message to support, sent by the popup itself; the sent alert closes
// every popup, a failure shows its reason under the input and keeps the text.
class InputMessagePopup : public PopUp {
public:
    static constexpr const char* NO_NETWORK_ERROR = "no_network_connection";

    engine::Ref<uikit::Text> titleLabel;
    engine::Ref<uikit::Text> defaultText;
    engine::Ref<uikit::Text> sendLabel;
    engine::Ref<uikit::InputField> message;
    engine::Ref<uikit::Button> sendButton;
    engine::Ref<uikit::Text> errorText;

    void Init() override;
    void Localize() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;
    void UnsucribeAll();

    static void BuildTemplate(engine::GameObject& root);

private:
    void Send();
    void MessageSent();
    void ServerError(const FullLocalizedError& error);
    void SendAnswered(bool sent);
    void LeaveSend();

    engine::Subscriptions m_subscriptions;
    // The handlers of the send under way; every outcome removes them.
    engine::Subscriptions m_send;
    // Counts sends, so a late answer of an earlier one does nothing.
    int m_sendNumber = 0;
    bool m_serverErrorShown = false;
};

// The gift shop's fixed explanation; accept raises UIEvents::Trigger_AlertOK.
class InfoPrizesPopup : public PopUp {
public:
    engine::Ref<uikit::Text> headerText;
    engine::Ref<uikit::Text> info1Text;
    engine::Ref<uikit::Text> info2Text;
    engine::Ref<uikit::Button> acceptButton;

    void Init() override;
    void Localize() override;
    void Populate(PopulateArgs) override {}
    void GoBack() override;
    void UnsucribeAll();

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Subscriptions m_subscriptions;
};

inline constexpr engine::TemplateHandle<AlertPopup> AlertPopupTemplate{"AlertPopup", &AlertPopup::BuildTemplate};
inline constexpr engine::TemplateHandle<ConfirmPopup> ConfirmPopupTemplate{"ConfirmPopup",
                                                                           &ConfirmPopup::BuildTemplate};
inline constexpr engine::TemplateHandle<InputPopup> InputPopupTemplate{"InputPopup", &InputPopup::BuildTemplate};
inline constexpr engine::TemplateHandle<InputMessagePopup> InputMessagePopupTemplate{
    "InputMessagePopup", &InputMessagePopup::BuildTemplate};
inline constexpr engine::TemplateHandle<InfoPrizesPopup> InfoPrizesPopupTemplate{"InfoPrizesPopup",
                                                                                 &InfoPrizesPopup::BuildTemplate};

}  // namespace Quinterra
