/*
 * Polls for reachability in a coroutine and, once it is found, chooses a single way on in Resume.
 * Init, FastInit and a lost connection start the poll, which reports to OnReachability; a
 * connection event can also lead straight to Resume. m_isThereConnection links these paths: it
 * ends the poll's loop and keeps a later report from resuming again. A sign-in started by Resume
 * finishes in UserLogged.
 */
#include "ui/no_network_view.h"

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/network_controller.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/sprite_animator_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

// The table's "\n" (a backslash and an n) as line breaks.
std::string WithLineBreaks(std::string text) {
    // Each match shrinks from two characters to one, and the search goes on right after the new
    // break, so "a\\nb\\nc" in the source ends up as three lines.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

}  // namespace

// The template starts with both panels off, Init turns them on and a finished sign-in turns them
// off again.
void NoNetworkView::SetPanels(bool active) {
    if (m_animManager) m_animManager->gameObject()->SetActive(active);
    if (m_textBlock) m_textBlock->gameObject()->SetActive(active);
}

void NoNetworkView::Init() {
    View::Init();
    // Cleared before adding, so a second Init does not leave two subscriptions.
    m_events.Clear();
    m_events.Add(EventsManager::OnUnSubscribe, engine::Delegate<void()>::From<&NoNetworkView::UnsucribeAll>(this));
    SetPanels(true);
    Localize();
    ClearListeners();
    if (uiManager) uiManager->HideAllUI();
    if (viewsManager) viewsManager->ShowAllSafeArea();
    if (m_animManager) m_animManager->StartAnimation();
    // Must be false before the poll starts, because the loop runs only while there is no
    // connection.
    m_isThereConnection = false;
    StartPoll();
}

// Restarts just the poll; subscriptions, texts, panels and animation stay as they are.
void NoNetworkView::FastInit() {
    m_isThereConnection = false;
    StartPoll();
}

void NoNetworkView::Localize() {
    if (!localizationManager) return;
    if (m_noNetworkTitle) m_noNetworkTitle->SetText(base::ToUpper(localizationManager->GetLocalizedText("#NO_NETWORK")));
    if (m_infoMessage) m_infoMessage->SetText(WithLineBreaks(localizationManager->GetLocalizedText("#NO_NETWORK_INFO")));
}

void NoNetworkView::GoBack() {
    if (m_animManager) m_animManager->StopAnimation();
}

void NoNetworkView::OnNetworkConnectionOn() {
    m_isThereConnection = true;
    Resume();
}

void NoNetworkView::OnNetworkConnectionOff() {
    m_isThereConnection = false;
    StartPoll();
}

// Stops every coroutine of this view, so a sign-in that Resume started here is cancelled along
// with the poll.
void NoNetworkView::StopPoll() {
    StopAllCoroutines();
    m_corutine_UntilActiveStatus = {};
}

// Stopping first means that at most one poll runs at a time.
void NoNetworkView::StartPoll() {
    StopPoll();
    m_corutine_UntilActiveStatus = StartCoroutine(CheckUntilActive());
}

engine::Routine NoNetworkView::CheckUntilActive() {
    // The view can be destroyed while the coroutine or a network check is waiting, so both the
    // loop and the callback go through this reference and test it before each use.
    engine::Ref<NoNetworkView> self(this);
    auto report = [self](bool reachable) {
        if (self) self->OnReachability(reachable);
    };
    while (self && !self->m_isThereConnection) {
        ORVELManager* manager = ORVELManager::Instance();
        Quinterra::NetworkController* checker = manager ? manager->NetworkController.Get() : nullptr;
        // With a network controller the loop waits for its check, which answers through the
        // callback. Without one, the device's own status is reported directly and the loop waits a
        // frame.
        if (checker) {
            co_await checker->CheckNetworkUntilActiveStatus(report);
        } else {
            report(engine::Application::internetReachability() != engine::NetworkReachability::NotReachable);
            co_await engine::NextFrame{};
        }
        if (!self) co_return;
        co_await engine::WaitForEndOfFrame{};
    }
}

// Only the change from unreachable to reachable resumes. A second "reachable" leaves the flag true
// and does nothing more, while "unreachable" sets it to false.
void NoNetworkView::OnReachability(bool reachable) {
    if (!reachable || m_isThereConnection) {
        m_isThereConnection = m_isThereConnection && reachable;
        return;
    }
    // Set before Resume, so further reports find the connection already handled and the loop ends.
    m_isThereConnection = true;
    Resume();
}

void NoNetworkView::Resume() {
    // An alert raised for an unanswered sign-in while the device was reachable hears no return
    // of the connection: reachability seen here clears it.
    if (uiManager) uiManager->HasNetwork();
    // The owner is kept in a local and cleared at once, so a later return of the connection does
    // not go back to the same view again.
    auto* owner = dynamic_cast<View*>(m_owner);
    m_owner = nullptr;
    if (owner && owner->type == Type::REGISTER) {
        if (View* view = viewsManager ? viewsManager->GetView(Type::REGISTER) : nullptr) view->SetOwner(this);
        if (viewsManager) viewsManager->OpenView(Type::REGISTER, true, true);
        return;
    }
    // A refresh token or a player id is enough to try signing in, unless a confirmation is still
    // pending; then the player is signed out below.
    if (dataManager && (dataManager->hasRefreshToken() || dataManager->hasPlayerId()) &&
        !dataManager->hasPendingConfirm()) {
        // Subscribed before the sign-in starts so that its result is heard, and cleared first so
        // that repeated returns leave one listener.
        m_userLogged.Clear();
        m_userLogged.Add(EventsManager::OnUserLogged, engine::Delegate<void()>::From<&NoNetworkView::UserLogged>(this));
        if (uiManager) StartCoroutine(uiManager->ReLoginAfterBackOff());
        return;
    }
    if (viewsManager) viewsManager->ForceClose();
    if (uiManager) uiManager->HideAllUI();
    if (dataManager) dataManager->LogOut();
    // Leaving the platform unloads its UI scene: nothing opens after it.
    Log::Show("NoNetworkView: signed out; the platform closes");
    ::OrvelEvents::OrvelExit();
}

void NoNetworkView::UserLogged() {
    // One use only: later sign-ins must not bring the shell back through this view.
    m_userLogged.Clear();
    SetPanels(false);
    // The sign-in's own start choice may have opened another view (registration, sign-in).
    if (uiManager && viewsManager && viewsManager->currentType() == Type::NO_NETWORK) uiManager->ShowAllUI();
}

// Removes subscriptions only; a running poll goes on until StopPoll.
void NoNetworkView::UnsucribeAll() {
    m_events.Clear();
    m_userLogged.Clear();
    ClearListeners();
}

void NoNetworkView::UnSuscribe() {
    UnsucribeAll();
    View::UnSuscribe();
}

void NoNetworkView::OnDestroy() {
    StopPoll();
    if (m_animManager) m_animManager->StopAnimation();
}

void NoNetworkView::BuildTemplate(engine::GameObject& root) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    uikit::RectTransform* animation = uikit::Band("Animation", root.transform(), {0.3f, 0.6f}, {0.7f, 0.8f});
    uikit::RectTransform* block = uikit::Band("TextBlock", root.transform(), {0.05f, 0.25f}, {0.95f, 0.55f});
    auto* blockImage = block->gameObject()->AddComponent<uikit::Image>();
    blockImage->SetColor(uikit::DefaultTheme().panel);
    blockImage->SetRaycastTarget(false);
    auto* view = root.AddComponent<NoNetworkView>();
    view->type = Type::NO_NETWORK;
    view->m_animManager = animation->gameObject()->AddComponent<SpriteAnimatorManager>();
    // The wait has no known length, so the animation repeats.
    view->m_animManager->m_loop = true;
    view->m_textBlock = blockImage;
    view->m_noNetworkTitle = uikit::AddLabel(uikit::Band("Title", block, {0, 0.65f}, {1, 0.95f}, 24), uikit::TextStyle::Title);
    view->m_infoMessage = uikit::AddLabel(uikit::Band("Info", block, {0, 0.05f}, {1, 0.6f}, 24), uikit::TextStyle::Body);
    // Comes after the references are assigned, since SetPanels skips the ones that are null.
    view->SetPanels(false);
}

}  // namespace Quinterra
