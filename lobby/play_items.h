#pragma once
// The items of the play page: the base every page item shares (its size and vertical slide),
// the collapsible section, the banner strip and the play cell. Cells and banners are children
// of the page's scroll content; their section places them relative to itself.
#include <memory>
#include <string>
#include <vector>

#include "lobby/layout_play_page.h"
#include "lobby/play_section_type.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/uikit/color.h"

namespace uikit {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace uikit

namespace Quinterra {

namespace SO {
class SO_ColorVariable;
}
using SO::SO_ColorVariable;

class PlayBaseMode;
struct BannerInfo;
struct PlayBaseModeData;
struct PlaySetup;

// Everything that sizes itself inside the page's scroll view.
class IScrollAdaptableContent {
public:
    virtual ~IScrollAdaptableContent() = default;
    virtual void SetParent(uikit::ScrollRect* scrollRect, IScrollAdaptableContent* parent) = 0;
    virtual void AdaptContent() = 0;
};

class PlayItemBase : public engine::Behaviour {
public:
    static constexpr float ANIM_VELOCITY = 3.0f;

    virtual engine::Vector2 GetSize();
    virtual void Localize() = 0;
    virtual void Animate(bool expand);

    bool Validate(bool expand);
    void StopAnimation();
    bool IsInFinalPos();

    uikit::RectTransform* rectTransform();
    bool IsVisible() const { return m_isVisible; }
    void SetIsVisible(bool visible);
    bool IsAnimating() const { return m_animating; }
    float InitialSizeY() const { return m_initialSizeY; }
    void SetInitialSizeY(float v) { m_initialSizeY = v; }
    float InitialPosY() const { return m_initialPosY; }
    void SetInitialPosY(float v) { m_initialPosY = v; }
    float TargetSizeY() const { return m_targetSizeY; }
    void SetTargetSizeY(float v) { m_targetSizeY = v; }
    float TargetPosY() const { return m_targetPosY; }
    void SetTargetPosY(float v) { m_targetPosY = v; }
    bool expanded() const { return m_expanded; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    uikit::RectTransform* m_rectTransform = nullptr;
    float m_initialSizeY = 0;
    float m_initialPosY = 0;
    float m_targetSizeY = 0;
    float m_targetPosY = 0;
    engine::Coroutine m_cAnimation;
    bool m_isVisible = true;
    bool m_pendingAnimateExpand = false;
    bool m_pendingAnimateCollapse = false;
    bool m_animating = false;
    bool m_expanded = false;

private:
    engine::Routine Slide(bool expand);
    void SetPosY(float y);
};

// The strip above a section's cells: a ticker text over a pulsing background.
class BannerCellItem : public PlayItemBase {
public:
    uikit::Text* descriptionText = nullptr;
    uikit::RectTransform* bannerRect = nullptr;
    uikit::RectTransform* descriptionRect = nullptr;
    uikit::Image* background = nullptr;

    void Localize() override {}
    // An unreadable colour leaves the strip fully transparent.
    void SetUp(const std::string& text, const std::string& color);
    // The colour SetUp gave: the pulse always brightens from it.
    uikit::Color baseColor() const { return m_baseColor; }

    static void BuildTemplate(engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Moving();
    engine::Routine Fading();
    engine::Coroutine m_moving;
    engine::Coroutine m_fading;
    uikit::Color m_baseColor = uikit::Color(0, 0, 0, 0);
};

// One row of a section: one play mode, its texts coloured by currency, a countdown for dated
// tournaments and events, and the play button that hands the tap to the mode.
class PlayCellItem : public PlayItemBase {
public:
    static constexpr const char* cyanColorCode = "#40C3F7FF";
    static constexpr const char* orangeColorCode = "#FFB700FF";

    uikit::Text* m_title = nullptr;
    uikit::Text* m_subTitle = nullptr;
    uikit::Text* m_amountValue = nullptr;
    uikit::Text* m_bonusValue = nullptr;
    uikit::Text* m_prizesValue = nullptr;
    uikit::Image* m_specialImage = nullptr;
    uikit::Text* m_specialRewardText = nullptr;
    uikit::Text* m_specialValue = nullptr;
    uikit::Text* m_numberPlayers = nullptr;
    uikit::Text* m_entryFee = nullptr;
    uikit::Button* m_playGameButton = nullptr;
    uikit::RectTransform* m_playIcon = nullptr;
    uikit::Text* m_playText = nullptr;
    uikit::Image* m_backgroundPot = nullptr;
    uikit::Color m_zbColor = uikit::Color(64 / 255.0f, 195 / 255.0f, 247 / 255.0f, 1);
    uikit::Color m_moneyColor = uikit::Color(1, 183 / 255.0f, 0, 1);
    const SO_ColorVariable* realCurrencyColor = nullptr;
    const SO_ColorVariable* fakeCurrencyColor = nullptr;
    engine::GameObject* m_inactiveFade = nullptr;
    engine::GameObject* specialPanel = nullptr;
    engine::GameObject* amountPanel = nullptr;
    engine::GameObject* m_amountVerticalLineRenderer = nullptr;
    engine::GameObject* m_pricesLeftLineRenderer = nullptr;
    uikit::Image* m_panelsBackground = nullptr;
    uikit::Image* m_eventBackGround = nullptr;
    bool animCell = false;

    void Localize() override;
    void SetPlayMode(std::shared_ptr<PlayBaseMode> mode);
    // The section stores the mode itself and then calls SetInteractable and SetUpCell.
    void StoreMode(std::shared_ptr<PlayBaseMode> mode) { m_playMode = std::move(mode); }
    void SetUpCell();
    void SetInteractable(bool on);
    void PlayGame();
    void Anim(bool on) { animCell = on; }
    void StartCrono();
    void SetTournamentAsFinished();
    // The event picture (background) or the prize picture from the player's `repoEvents`, with
    // a fade-in, on the platform manager; a new load of a kind stops the running one.
    void LoadImageFromUrl(uikit::Image* image, const std::string& address, bool background);
    void StopImageLoader();
    void StopRewardLoader();
    bool imageLoading() const { return imageLoader.isRunning(); }
    bool rewardLoading() const { return rewardLoader.isRunning(); }
    const std::shared_ptr<PlayBaseMode>& PlayMode() const { return m_playMode; }
    bool cronoOn() const { return m_cronoOn; }
    bool interactable() const;

    // Eight upper-case hex digits of the variable's colour (of the money colour without one).
    static std::string ColorText(const SO_ColorVariable* variable, uikit::Color fallback);
    // The prize line with its amounts in the colour `color`.
    static std::string ColoredPrizeLine(const PlayBaseMode& mode, const std::string& color);
    // Days, or "H h: M m : S s" in the loaded short words.
    std::string TimeLeft(double seconds) const;

    static void BuildTemplate(engine::GameObject& root);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetMatchCell();
    void CommonSetup();
    void SetTournamentCell();
    void PotTypePart();
    void SetupBonushTournament();
    void SetupSpecialTournament();
    void SetupMoneyTournament(bool fake);
    void SetupEvent();
    engine::Routine Crono(std::string start, std::string end);
    void StopCrono();

    std::shared_ptr<PlayBaseMode> m_playMode;
    engine::Coroutine imageLoader;
    engine::Coroutine rewardLoader;
    engine::Coroutine m_cronoRoutine;
    bool m_cronoOn = false;
    std::string m_startsOn, m_finishOn, m_days, m_hourShort, m_minuteShort, m_secondShort;
    bool m_bound = false;
};

class PlaySection : public PlayItemBase, public IScrollAdaptableContent, public IPlaySection {
public:
    static constexpr float ANIM_VEL = 4.0f;
    static constexpr float CELLS_GAP = 1.0f;
    static constexpr float COLLAPSED_ROTATION = 0.0f;
    static constexpr float EXPANDED_ROTATION = 180.0f;

    uikit::Text* m_title = nullptr;
    uikit::Text* m_subTitle = nullptr;
    uikit::Button* m_collapseButton = nullptr;
    uikit::Image* m_collapseArrow = nullptr;
    std::string m_playCellItem = "PlayCellItem";
    std::string m_bannerCellItem = "BannerCellItem";
    const PlaySetup* m_layoutPlaySetup = nullptr;
    uikit::Color m_collapsed = uikit::Color(0.55f, 0.57f, 0.62f);
    uikit::Color m_uncollapsed = uikit::Color(0.98f, 0.78f, 0.2f);
    engine::GameObject* m_eventIconGO = nullptr;
    engine::GameObject* m_tournamentIconGO = nullptr;
    engine::GameObject* m_versusIconGO = nullptr;
    engine::GameObject* m_trainingIconGO = nullptr;

    void Localize() override {}
    void SetParent(uikit::ScrollRect* scrollRect, IScrollAdaptableContent* parent) override;
    void AdaptContent() override;

    void SetUp(PlaySectionType type, uikit::ScrollRect* scrollRect, const std::string& titleKey,
               const std::string& subtitleKey);
    void AddCellsItems(const std::vector<std::shared_ptr<PlayBaseMode>>& modes);
    void CollapseOrExpand();
    void SetCollapse(bool collapse);
    void SetCollapseButtonActive(bool active);
    bool DoFocusTo(const PlayBaseModeData* record, bool withMovement);
    engine::Routine AnimateTo(const PlayBaseModeData* record) override;
    const PlayBaseModeData* GetPlayCellRecord(int index) const override;
    PlayCellItem* GetPlayCellBy(int index) const;
    BannerCellItem* GetTopBanner() const;
    void StopArrow();
    void Destroy();

    PlaySectionType playSectionType() const { return m_playSectionType; }
    bool HasTopBanner() const { return m_hasTopBanner; }
    bool isExpanded() const { return m_isExpanded; }
    const std::vector<PlayItemBase*>& items() const { return m_playCellList; }
    uikit::Color buttonColor() const;
    float arrowAngle() const;

    static void BuildTemplate(engine::GameObject& root);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Setup();
    void SetCollapseRotation();
    void ApplyArrow(float angle);
    void ColourButton(bool expanded);
    engine::Routine Turn(bool expanded);
    engine::Routine MoveScroll(float target);
    // The normalized position that brings the section's upper edge to the top; <0 when the
    // content is not taller than the view.
    float FocusTarget() const;
    bool Shows(const PlayBaseModeData* record) const;

    std::vector<PlayItemBase*> m_playCellList;
    PlaySectionType m_playSectionType = PlaySectionType::Events;
    bool m_isExpanded = true;
    uikit::ScrollRect* m_scrollRect = nullptr;
    IScrollAdaptableContent* m_parent = nullptr;
    engine::Coroutine m_colapseRotation;
    engine::Coroutine m_focusMove;
    uikit::RectTransform* m_arrowRectTransform = nullptr;
    bool m_hasTopBanner = false;
    float totalSizeAcumulated = 0;
    float m_arrowZ = EXPANDED_ROTATION;
    std::string m_titleLocalizationKey;
    std::string m_subtitleLocalizationKey;
};

}  // namespace Quinterra
