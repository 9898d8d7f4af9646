#pragma once
// The play page: one scroll view holding an optional header, one collapsible section per kind
// of competition the play data holds, and an optional footer. It rebuilds its sections from
// the play data facade's section map at every DataUpdated and shows an error panel when a
// load failed.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lobby/layout_play_page.h"
#include "lobby/play_items.h"
#include "lobby/play_section_type.h"
#include "platform/engine/event.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"
#include "platform/engine/template_registry.h"
#include "ui/view.h"

namespace uikit {
class Button;
class ScrollRect;
class Text;
}  // namespace uikit

namespace Quinterra {

class PlayFacade;

struct PlaySectionSetup {
    PlaySectionType playSection = PlaySectionType::Events;
    std::string localizableTitle;
    std::string localizableSubtitle;
    std::vector<std::int32_t> indexColapsedItems;
};

// The asset the page builds from; templates are named, "" for none.
struct PlaySetup {
    std::string Header;
    std::string playSectionTemplate = "PlaySection";
    std::vector<PlaySectionSetup> playSectionSetup;
    std::string Footer;
    float GapBetweenSections = 0;

    // The project's setup, "lobby/play_setup".
    static PlaySetup& LoadAsset();
};

class LayoutPlay : public View, public IScrollAdaptableContent, public ILayoutPlay {
public:
    static constexpr float LOADING_TIME = 0.5f;

    const PlaySetup* m_layoutPlaySetup = nullptr;
    engine::GameObject* m_messagePanel = nullptr;
    uikit::Text* m_messagePanelTitle = nullptr;
    uikit::Text* m_messagePanelMessage = nullptr;
    uikit::Text* m_messagePanelTryAgainText = nullptr;
    uikit::Button* m_messagePanelTryAgain = nullptr;
    engine::GameObject* m_messagePanelTryAgainMargin = nullptr;
    uikit::ScrollRect* m_scrollRect = nullptr;

    engine::Event<> DataDrawn;

    void Init() override;
    void Localize() override;
    void ClearListeners() override;
    void Populate(PopulateArgs args) override;
    void GoBack() override;
    void FastInit() override;
    void Hidden(Type type) override;
    void SetParent(uikit::ScrollRect* scrollRect, IScrollAdaptableContent* parent) override;
    void AdaptContent() override;

    void RefreshPlayItems(bool success);
    void ReloadView();
    void Refresh();
    void ChangePlaySetup(const PlaySetup* playSetup) { m_layoutPlaySetup = playSetup; }
    void DoFocusTo(const PlayBaseModeData* record, bool withMovement);
    PlaySection* GetPlaySectionOf(PlaySectionType type) const;
    PlaySection* GetFirstPlaySection() const;
    void AddOnDrawnListener(engine::Delegate<void()> action);
    void RemoveDrawnListener(const engine::Delegate<void()>& action);
    void NotifyDataDrawn();
    void StopScroll();
    void UnSubscribe();
    // Grows the scroll content by `height` until the next layout.
    void AddGap(float height);

    // ILayoutPlay
    void ScrollToBottom() override;
    void SetCollapsedSections(bool collapsed) override;
    IPlaySection* GetPlaySection(PlaySectionType type) override { return GetPlaySectionOf(type); }
    ILayoutPlayFooter* GetFooter() override;

    const std::vector<PlayItemBase*>& playItems() const { return m_playItems; }
    bool messagePanelShown() const;
    bool loadingRunning() const { return m_loadingRoutine.isRunning(); }

    static void BuildTemplate(engine::GameObject& root);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine LoadingBeat();
    void StopLoadingBeat();
    void AddPlayItems();
    void AddPlaySections(std::size_t at);
    PlayItemBase* AddItem(const std::string& templateName);
    void AddPlayItem(PlayItemBase* item);
    void DestroyPlayItems();
    void DestroyAllItems();
    void ShowError();
    void HideError();
    std::size_t HeaderCount() const;
    std::size_t FooterCount() const;
    PlayFacade* LiveFacade() const;

    PlayFacade* m_facade = nullptr;
    std::vector<PlayItemBase*> m_playItems;
    bool m_notificatedDrawn = false;
    engine::Coroutine m_loadingRoutine;
    // The beat's show is outstanding: a beat stopped from outside takes it back once.
    bool m_loadingShown = false;
    bool m_initialized = false;
    bool m_hasHeader = false;
    bool m_hasFooter = false;
    engine::Subscriptions m_massUnsubscribe;
    // What is missing is said once, not at every rebuild.
    std::set<std::string> m_reported;
    void ReportOnce(const std::string& what);
};

inline constexpr engine::TemplateHandle<LayoutPlay> LayoutPlayTemplate{"LayoutPlay", &LayoutPlay::BuildTemplate};
inline constexpr engine::TemplateHandle<PlaySection> PlaySectionTemplate{"PlaySection", &PlaySection::BuildTemplate};
inline constexpr engine::TemplateHandle<PlayCellItem> PlayCellItemTemplate{"PlayCellItem", &PlayCellItem::BuildTemplate};
inline constexpr engine::TemplateHandle<BannerCellItem> BannerCellItemTemplate{"BannerCellItem",
                                                                              &BannerCellItem::BuildTemplate};

ORVEL_RECORD(PlaySectionSetup, playSection, localizableTitle, localizableSubtitle, indexColapsedItems)
ORVEL_RECORD(PlaySetup, Header, playSectionTemplate, playSectionSetup, Footer, GapBetweenSections)

}  // namespace Quinterra
