/*
 * Builds the play page as one vertical list: an optional header, a section for each configured
 * entry that has data, and an optional footer. Init subscribes RefreshPlayItems to the facade's
 * DataUpdated; each update destroys the sections, then shows the error panel or adds new sections,
 * lays them out and tells the DataDrawn listeners. m_playItems keeps the items in page order, and
 * m_hasHeader and m_hasFooter say whether its ends are header and footer, so index loops run from
 * HeaderCount() up to the size minus FooterCount().
 */
#include "lobby/layout_play.h"

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/play_facade.h"
#include "lobby/matches_and_tournaments_factory.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/layout_manager.h"
#include "ui/ui_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;
// Compared with the layout manager's active index, so the loading overlay appears only while this
// page is the one in front.
constexpr int PLAY_PAGE_INDEX = 1;

// The hub's facade now; the one kept from Init only while it is still that one (the hub, and
// its facade with it, may go before the page).
PlayFacade* HubFacade() {
    ORVELManager* manager = ORVELManager::Instance();
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    return hub ? hub->PlayFacade() : nullptr;
}

}  // namespace

PlayFacade* LayoutPlay::LiveFacade() const {
    // Compares pointers before anything uses the stored one, because m_facade may point to a
    // facade that is already gone. When the hub has changed, the result is null until Init stores
    // the new facade.
    return m_facade && m_facade == HubFacade() ? m_facade : nullptr;
}

PlaySetup& PlaySetup::LoadAsset() { return engine::Assets::Load<PlaySetup>("lobby/play_setup"); }

void LayoutPlay::Awake() {
    View::Awake();
    // A scroll rect that is already assigned wins; otherwise the first one among the children is
    // taken, inactive ones included.
    if (!m_scrollRect) m_scrollRect = gameObject()->GetComponentInChildren<uikit::ScrollRect>(true);
}

void LayoutPlay::Init() {
    View::Init();
    if (m_messagePanelTryAgain) {
        // Removed before being added, so a repeated Init does not make one click reload twice.
        m_messagePanelTryAgain->onClick.RemoveListener(Action::From<&LayoutPlay::ReloadView>(this));
        m_messagePanelTryAgain->onClick.AddListener(Action::From<&LayoutPlay::ReloadView>(this));
    }
    // Read at every Init: the hub may be made after the page's first one.
    m_facade = HubFacade();
    // Drops the earlier DataUpdated subscription before the one added below, so one update does
    // not rebuild the page twice.
    ClearListeners();
    // Until the next successful refresh, AddOnDrawnListener stops calling new listeners at once.
    m_notificatedDrawn = false;
    if (!m_initialized) {
        EventsManager::OnUnSubscribe += Action::From<&LayoutPlay::UnSubscribe>(this);
        m_initialized = true;
    }
    if (m_facade) m_facade->DataUpdated += engine::Delegate<void(bool)>::From<&LayoutPlay::RefreshPlayItems>(this);
}

// Subscribes afresh and rebuilds at once from what the facade already holds, without waiting for
// DataUpdated.
void LayoutPlay::FastInit() {
    m_initialized = false;
    Init();
    RefreshPlayItems(true);
}

void LayoutPlay::ClearListeners() {
    if (PlayFacade* facade = LiveFacade()) facade->DataUpdated -= engine::Delegate<void(bool)>::From<&LayoutPlay::RefreshPlayItems>(this);
    EventsManager::OnUnSubscribe -= Action::From<&LayoutPlay::UnSubscribe>(this);
}

void LayoutPlay::UnSubscribe() {
    EventsManager::OnUnSubscribe -= Action::From<&LayoutPlay::UnSubscribe>(this);
    ClearListeners();
}

void LayoutPlay::Populate(PopulateArgs) { engine::Debug::LogError("LayoutPlay.Populate is not implemented"); }
void LayoutPlay::GoBack() { engine::Debug::LogError("LayoutPlay.GoBack is not implemented"); }
void LayoutPlay::Hidden(Type) { engine::Debug::LogError("LayoutPlay.Hidden is not implemented"); }

void LayoutPlay::SetParent(uikit::ScrollRect* scrollRect, IScrollAdaptableContent*) {
    // A null argument falls back to the page's own scroll rect.
    m_scrollRect = scrollRect ? scrollRect : gameObject()->GetComponentInChildren<uikit::ScrollRect>(true);
}

// ---- rebuild

void LayoutPlay::RefreshPlayItems(bool success) {
    LayoutManager* layout = uiManager ? uiManager->layoutManager() : nullptr;
    if (layout && layout->GetActiveLayoutIndex() == PLAY_PAGE_INDEX && isActiveAndEnabled()) {
        // A beat still running from an earlier refresh is stopped and its loading overlay hidden
        // before a new one starts, so shows and hides stay paired.
        if (m_loadingRoutine.isRunning()) {
            StopCoroutine(m_loadingRoutine);
            StopLoadingBeat();
        }
        m_loadingRoutine = StartCoroutine(LoadingBeat());
    }
    // Done before the result is checked, so after a failed load no old sections remain behind the
    // error panel. The header and footer stay in place.
    DestroyPlayItems();
    if (!success) {
        ShowError();
        return;
    }
    AddPlayItems();
    Localize();
    NotifyDataDrawn();
    HideError();
}

// Shows the loading overlay for LOADING_TIME seconds. m_loadingShown is true exactly while a show
// still waits for its hide, which lets StopLoadingBeat supply the hide when the coroutine is cut
// short.
engine::Routine LayoutPlay::LoadingBeat() {
    UIEvents::Trigger_ShowLoading();
    m_loadingShown = true;
    co_await engine::WaitForSeconds(LOADING_TIME);
    m_loadingShown = false;
    UIEvents::Trigger_HideLoading(false);
}

void LayoutPlay::StopLoadingBeat() {
    m_loadingRoutine = {};
    if (!m_loadingShown) return;
    // Cleared before the event goes out, so a handler that leads back here does not send a second
    // hide.
    m_loadingShown = false;
    UIEvents::Trigger_HideLoading(false);
}

void LayoutPlay::OnDisable() {
    // The beat stops with the page; its show must not stay counted.
    StopLoadingBeat();
}

void LayoutPlay::OnDestroy() {
    StopLoadingBeat();
    // The facade, the static event and the button could otherwise call into a destroyed page. The
    // facade is reached through LiveFacade because it may be gone before the page.
    if (PlayFacade* facade = LiveFacade()) facade->DataUpdated -= engine::Delegate<void(bool)>::From<&LayoutPlay::RefreshPlayItems>(this);
    EventsManager::OnUnSubscribe -= Action::From<&LayoutPlay::UnSubscribe>(this);
    if (m_messagePanelTryAgain) m_messagePanelTryAgain->onClick.RemoveListener(Action::From<&LayoutPlay::ReloadView>(this));
}

void LayoutPlay::ReloadView() {
    HideError();
    // Only asks for the data; the sections are rebuilt when DataUpdated arrives.
    if (PlayFacade* facade = LiveFacade()) facade->GetPlayData();
}

void LayoutPlay::Refresh() {
    // Unlike RefreshPlayItems, this also recreates the header and footer, and it neither shows the
    // loading overlay nor calls the DataDrawn listeners.
    DestroyAllItems();
    AddPlayItems();
    Localize();
}

void LayoutPlay::Localize() {
    for (PlayItemBase* item : m_playItems) item->Localize();
}

std::size_t LayoutPlay::HeaderCount() const { return m_hasHeader ? 1 : 0; }
std::size_t LayoutPlay::FooterCount() const { return m_hasFooter ? 1 : 0; }

void LayoutPlay::ReportOnce(const std::string& what) {
    // insert reports true only for a new text, so a message that would return at each refresh is
    // logged once in the page's lifetime.
    if (m_reported.insert(what).second) engine::Debug::LogError("LayoutPlay: " + what);
}

PlayItemBase* LayoutPlay::AddItem(const std::string& templateName) {
    if (templateName.empty() || !m_scrollRect || !m_scrollRect->content()) return nullptr;
    // A template that failed once is not tried again; the text must match the one passed to
    // ReportOnce below, since that set serves as the memory.
    if (m_reported.contains("no template " + templateName)) return nullptr;
    engine::GameObject* object = engine::Object::Instantiate(templateName, m_scrollRect->content());
    if (!object) {
        ReportOnce("no template " + templateName);
        return nullptr;
    }
    PlayItemBase* item = object ? object->GetComponent<PlayItemBase>() : nullptr;
    if (object && !item) {
        engine::Debug::LogError("LayoutPlay: template " + templateName + " holds no page item");
        // An instance without a PlayItemBase would stay in the content without being in
        // m_playItems, where no cleanup could find it.
        engine::Object::Destroy(object);
    }
    return item;
}

void LayoutPlay::AddPlayItems() {
    if (!m_layoutPlaySetup) {
        ReportOnce("no play setup");
        return;
    }
    // The list is empty on the first build and after DestroyAllItems. Otherwise the header and
    // footer have survived DestroyPlayItems, and only the sections are put back between them.
    if (m_playItems.empty()) {
        m_hasHeader = m_hasFooter = false;
        if (PlayItemBase* header = AddItem(m_layoutPlaySetup->Header)) {
            m_playItems.push_back(header);
            m_hasHeader = true;
        }
        AddPlaySections(m_playItems.size());
        if (PlayItemBase* footer = AddItem(m_layoutPlaySetup->Footer)) {
            m_playItems.push_back(footer);
            m_hasFooter = true;
        }
    } else {
        AddPlaySections(HeaderCount());
    }
    if (m_scrollRect && m_scrollRect->content()) {
        engine::Transform* content = m_scrollRect->content();
        // Copied first, because SetSiblingIndex reorders the children during the loop. For a, b, c
        // the steps give b, c, a, then c, b, a, and the last changes nothing: the order is
        // reversed. Vertical placement does not depend on it, since AdaptContent sets the
        // positions from m_playItems.
        std::vector<engine::Transform*> children;
        for (int i = 0; i < content->childCount(); ++i) children.push_back(content->GetChild(i));
        const int n = static_cast<int>(children.size());
        for (int i = 0; i < n; ++i) children[static_cast<std::size_t>(i)]->SetSiblingIndex(n - 1 - i);
    }
    AdaptContent();
}

void LayoutPlay::AddPlaySections(std::size_t at) {
    PlayFacade* facade = LiveFacade();
    const MatchesAndTournamentsFactory::Sections* sections =
        facade ? MatchesAndTournamentsFactory::SectionsData(*facade) : nullptr;
    if (!sections) {
        ReportOnce("no section map");
        return;
    }
    // The setup, not the data map, decides the order of the sections; an entry with no data in the
    // map gets no section.
    for (const PlaySectionSetup& entry : m_layoutPlaySetup->playSectionSetup) {
        auto data = sections->find(entry.playSection);
        if (data == sections->end()) continue;
        auto* section = dynamic_cast<PlaySection*>(AddItem(m_layoutPlaySetup->playSectionTemplate));
        if (!section) continue;
        section->gameObject()->SetName(std::string(PlaySectionTypeName(entry.playSection)));
        section->m_layoutPlaySetup = m_layoutPlaySetup;
        section->SetUp(entry.playSection, m_scrollRect, entry.localizableTitle, entry.localizableSubtitle);
        section->SetParent(m_scrollRect, this);
        section->AddCellsItems(data->second.Cells);
        // Inserting at a rising index keeps the setup's order and pushes a footer along. With a
        // header and footer, the first section goes to index 1 and the next to 2, and the footer
        // stays last.
        m_playItems.insert(m_playItems.begin() + static_cast<std::ptrdiff_t>(at++), section);
    }
}

void LayoutPlay::AddPlayItem(PlayItemBase* item) {
    if (!item || !m_scrollRect || !m_scrollRect->content()) return;
    uikit::RectTransform* content = m_scrollRect->content();
    // The content's height serves as the running cursor. With H = 200 and an item of h = 100, the
    // content grows to 300 and the item is placed at y = -250, the middle of the new strip.
    const float H = content->sizeDelta().y;
    const float h = item->GetSize().y;
    content->SetSizeDelta({content->sizeDelta().x, H + h});
    if (uikit::RectTransform* rect = item->rectTransform()) rect->SetAnchoredPosition({0, -(H + h / 2)});
}

void LayoutPlay::AdaptContent() {
    if (!m_scrollRect || !m_scrollRect->content()) return;
    uikit::RectTransform* content = m_scrollRect->content();
    // Starts from zero height, so the layout can be repeated without adding to the previous one.
    content->SetSizeDelta({0, 0});
    const float gap = m_layoutPlaySetup ? m_layoutPlaySetup->GapBetweenSections : 0;
    if (m_hasHeader && !m_playItems.empty()) AddPlayItem(m_playItems.front());
    for (std::size_t i = HeaderCount(); i + FooterCount() < m_playItems.size(); ++i) {
        auto* section = dynamic_cast<IScrollAdaptableContent*>(m_playItems[i]);
        if (!section) continue;
        AddPlayItem(m_playItems[i]);
        section->SetParent(m_scrollRect, this);
        section->AdaptContent();
        content->SetSizeDelta({content->sizeDelta().x, content->sizeDelta().y + gap});
    }
    // A further gap comes before the footer. With a header of 100, two sections of 300 and a gap
    // of 20, the height runs 100, 400, 420, 720, 740, and this line makes it 760.
    content->SetSizeDelta({content->sizeDelta().x, content->sizeDelta().y + gap});
    if (m_hasFooter && !m_playItems.empty()) AddPlayItem(m_playItems.back());
}

void LayoutPlay::AddGap(float height) {
    if (!m_scrollRect || !m_scrollRect->content()) return;
    uikit::RectTransform* content = m_scrollRect->content();
    content->SetSizeDelta({content->sizeDelta().x, content->sizeDelta().y + height});
}

void LayoutPlay::DestroyPlayItems() {
    if (m_playItems.size() <= HeaderCount() + FooterCount()) return;
    // Runs backwards so that erasing does not shift the items still to be visited. Of five items
    // with header and footer, it removes 3, 2 and 1. The early return above also covers an empty
    // list.
    for (std::size_t i = m_playItems.size() - FooterCount(); i-- > HeaderCount();) {
        if (auto* section = dynamic_cast<PlaySection*>(m_playItems[i])) section->Destroy();
        engine::Object::Destroy(m_playItems[i]->gameObject());
        m_playItems.erase(m_playItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void LayoutPlay::DestroyAllItems() {
    while (!m_playItems.empty()) {
        PlayItemBase* item = m_playItems.back();
        if (auto* section = dynamic_cast<PlaySection*>(item)) section->Destroy();
        engine::Object::Destroy(item->gameObject());
        m_playItems.pop_back();
    }
    // The flags must match the emptied list, or HeaderCount and FooterCount would count items that
    // no longer exist.
    m_hasHeader = m_hasFooter = false;
}

// ---- error panel

void LayoutPlay::ShowError() {
    // The button and its margin are switched on along with the panel, whatever state they were
    // left in. Without a localization manager the texts stay as they are.
    if (m_messagePanelTryAgain) m_messagePanelTryAgain->gameObject()->SetActive(true);
    if (m_messagePanelTryAgainMargin) m_messagePanelTryAgainMargin->SetActive(true);
    if (m_messagePanel) m_messagePanel->SetActive(true);
    if (localizationManager) {
        if (m_messagePanelTitle) m_messagePanelTitle->SetText(localizationManager->GetLocalizedText("#OPS"));
        if (m_messagePanelMessage)
            m_messagePanelMessage->SetText(localizationManager->GetLocalizedText("#ERROR_GET_MATCHES_AND_TOURNAMENTS"));
    }
}

void LayoutPlay::HideError() {
    if (m_messagePanel) m_messagePanel->SetActive(false);
}

bool LayoutPlay::messagePanelShown() const { return m_messagePanel && m_messagePanel->activeSelf(); }

// ---- lookups and page operations

void LayoutPlay::DoFocusTo(const PlayBaseModeData* record, bool withMovement) {
    // Asks the sections in page order and stops at the first that reports success; if none does,
    // nothing more happens.
    for (std::size_t i = HeaderCount(); i + FooterCount() < m_playItems.size(); ++i)
        if (auto* section = dynamic_cast<PlaySection*>(m_playItems[i]))
            if (section->DoFocusTo(record, withMovement)) return;
}

PlaySection* LayoutPlay::GetPlaySectionOf(PlaySectionType type) const {
    for (PlayItemBase* item : m_playItems)
        if (auto* section = dynamic_cast<PlaySection*>(item))
            if (section->playSectionType() == type) return section;
    return nullptr;
}

PlaySection* LayoutPlay::GetFirstPlaySection() const {
    for (PlayItemBase* item : m_playItems)
        if (auto* section = dynamic_cast<PlaySection*>(item)) return section;
    return nullptr;
}

ILayoutPlayFooter* LayoutPlay::GetFooter() {
    // The last item counts as the footer only while the flag is set; the result is also null if
    // that item does not implement ILayoutPlayFooter.
    return m_hasFooter && !m_playItems.empty() ? dynamic_cast<ILayoutPlayFooter*>(m_playItems.back()) : nullptr;
}

void LayoutPlay::SetCollapsedSections(bool collapsed) {
    // Loops over a copy, so a change to m_playItems during SetCollapse cannot invalidate the
    // iteration.
    for (PlayItemBase* item : std::vector<PlayItemBase*>(m_playItems))
        if (auto* section = dynamic_cast<PlaySection*>(item)) section->SetCollapse(collapsed);
}

void LayoutPlay::AddOnDrawnListener(engine::Delegate<void()> action) {
    DataDrawn += action;
    // A listener that comes after the data was drawn is called at once, and it stays registered
    // for later refreshes.
    if (m_notificatedDrawn) action();
}

void LayoutPlay::RemoveDrawnListener(const engine::Delegate<void()>& action) { DataDrawn -= action; }

void LayoutPlay::NotifyDataDrawn() {
    DataDrawn.Invoke();
    m_notificatedDrawn = true;
}

void LayoutPlay::StopScroll() {
    if (m_scrollRect) m_scrollRect->SetVertical(false);
}

void LayoutPlay::ScrollToBottom() {
    if (m_scrollRect) m_scrollRect->SetNormalizedPosition({0, 0});
}

// ---- template

void LayoutPlay::BuildTemplate(engine::GameObject& root) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    root.AddComponent<uikit::Image>()->SetColor(uikit::Color(0.06f, 0.07f, 0.1f));
    auto* page = root.AddComponent<LayoutPlay>();
    page->type = ViewsManagerType::LAYOUT_PLAY;
    // The page keeps a pointer to the loaded asset, not a copy, so the asset must stay loaded as
    // long as the page.
    page->m_layoutPlaySetup = &PlaySetup::LoadAsset();
    // Room for the shell's top and bottom bars.
    uikit::RectTransform* area = uikit::Band("Scroll", root.transform(), {0, 0.1f}, {1, 0.9f});
    // The page places its items itself: a content without a layout group.
    uikit::RectTransform* frame = uikit::Stretch("PlayScroll", area);
    page->m_scrollRect = frame->gameObject()->AddComponent<uikit::ScrollRect>();
    page->m_scrollRect->SetHorizontal(false);
    uikit::RectTransform* viewport = uikit::Stretch("Viewport", frame);
    viewport->gameObject()->AddComponent<uikit::RectMask2D>();
    // The content hangs from the viewport's top edge and grows downward, which is why AddPlayItem
    // uses negative y positions.
    uikit::RectTransform* content = uikit::Place("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    page->m_scrollRect->SetViewport(viewport);
    page->m_scrollRect->SetContent(content);

    uikit::RectTransform* panel = uikit::Band("MessagePanel", root.transform(), {0.06f, 0.3f}, {0.94f, 0.6f});
    panel->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    page->m_messagePanel = panel->gameObject();
    page->m_messagePanelTitle = uikit::AddLabel(uikit::Band("Title", panel, {0, 0.7f}, {1, 0.95f}, 16), uikit::TextStyle::Title);
    page->m_messagePanelMessage = uikit::AddLabel(uikit::Band("Message", panel, {0, 0.4f}, {1, 0.7f}, 16), uikit::TextStyle::Body);
    page->m_messagePanelTryAgainMargin = uikit::Band("TryAgainMargin", panel, {0, 0.33f}, {1, 0.38f})->gameObject();
    uikit::ButtonParts retry = uikit::AddButton(uikit::Band("TryAgain", panel, {0.2f, 0.06f}, {0.8f, 0.32f}, 8), "#TRY_AGAIN");
    page->m_messagePanelTryAgain = retry.button;
    page->m_messagePanelTryAgainText = retry.label;
    // Hidden until ShowError turns it on.
    panel->gameObject()->SetActive(false);
}

}  // namespace Quinterra
