#include "lobby/play_items.h"

#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "data/play_records.h"
#include "lobby/layout_play.h"
#include "lobby/play_modes.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/mathf.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rich_text.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;

std::string Localized(const std::string& key, bool upper = false) {
    ORVELManager* manager = ORVELManager::Instance();
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    return texts ? texts->GetLocalizedText(key, upper) : key;
}

// A page item's root: anchored at the top centre of the scroll content, pivot in its centre.
uikit::RectTransform* ItemRoot(engine::GameObject& root, float width, float height) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width, height});
    return rect;
}

}  // namespace

// ---- PlayItemBase

uikit::RectTransform* PlayItemBase::rectTransform() {
    if (!m_rectTransform) m_rectTransform = gameObject()->GetComponent<uikit::RectTransform>();
    return m_rectTransform;
}

engine::Vector2 PlayItemBase::GetSize() {
    uikit::RectTransform* rect = rectTransform();
    if (!rect) return {};
    return {rect->rect().width, rect->rect().height};
}

void PlayItemBase::SetPosY(float y) {
    if (uikit::RectTransform* rect = rectTransform())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void PlayItemBase::SetIsVisible(bool visible) {
    m_isVisible = visible;
    gameObject()->SetActive(visible);
    if (!visible) {
        m_expanded = false;
        SetPosY(m_initialPosY);
    }
}

bool PlayItemBase::Validate(bool expand) {
    uikit::RectTransform* rect = rectTransform();
    if (!rect) return false;
    return rect->anchoredPosition().y != (expand ? m_targetPosY : m_initialPosY);
}

bool PlayItemBase::IsInFinalPos() {
    uikit::RectTransform* rect = rectTransform();
    return rect && rect->anchoredPosition().y == m_targetPosY;
}

void PlayItemBase::StopAnimation() {
    if (!isActiveAndEnabled()) return;
    if (m_cAnimation) StopCoroutine(m_cAnimation);
    m_cAnimation = {};
    m_animating = false;
}

void PlayItemBase::Animate(bool expand) {
    if (!isActiveAndEnabled()) {
        m_pendingAnimateExpand = expand;
        m_pendingAnimateCollapse = !expand;
        return;
    }
    m_pendingAnimateExpand = m_pendingAnimateCollapse = false;
    if (!Validate(expand)) {
        m_expanded = expand;
        return;
    }
    if (m_cAnimation) StopCoroutine(m_cAnimation);
    m_cAnimation = StartCoroutine(Slide(expand));
}

engine::Routine PlayItemBase::Slide(bool expand) {
    if (expand && !m_expanded) {
        m_animating = true;
        SetPosY(m_initialPosY);
        while (rectTransform()->anchoredPosition().y > m_targetPosY) {
            const float step = (m_initialPosY - m_targetPosY) * std::min(1.0f, ANIM_VELOCITY * engine::Time::deltaTime());
            SetPosY(rectTransform()->anchoredPosition().y - step);
            if (rectTransform()->anchoredPosition().y <= m_targetPosY) break;
            co_await engine::WaitForEndOfFrame{};
        }
    }
    SetPosY(m_targetPosY);
    // Not StopAnimation: stopping this very routine would end it before the mark below.
    m_animating = false;
    m_expanded = expand;
    co_await engine::NextFrame{};
    m_cAnimation = {};
}

void PlayItemBase::OnEnable() {
    if (m_pendingAnimateExpand)
        Animate(true);
    else if (m_pendingAnimateCollapse)
        Animate(false);
}

void PlayItemBase::OnDisable() {
    if (m_animating) {
        m_pendingAnimateExpand = true;
        m_pendingAnimateCollapse = false;
    }
    m_cAnimation = {};
    m_animating = false;
}

// ---- BannerCellItem

void BannerCellItem::SetUp(const std::string& text, const std::string& color) {
    if (descriptionText) descriptionText->SetText(uikit::EscapeRichText(text));
    uikit::Color parsed;
    m_baseColor = uikit::ColorUtility::TryParseHtmlString(color, parsed) ? parsed : uikit::Color(0, 0, 0, 0);
    if (background) background->SetColor(m_baseColor);
    if (descriptionRect && descriptionText)
        descriptionRect->SetSizeWithCurrentAnchors(uikit::RectTransform::Axis::Horizontal, descriptionText->preferredWidth());
}

void BannerCellItem::OnEnable() {
    PlayItemBase::OnEnable();
    if (m_moving) StopCoroutine(m_moving);
    if (m_fading) StopCoroutine(m_fading);
    m_moving = StartCoroutine(Moving());
    m_fading = StartCoroutine(Fading());
}

void BannerCellItem::OnDisable() {
    PlayItemBase::OnDisable();
    m_moving = {};
    m_fading = {};
}

engine::Routine BannerCellItem::Moving() {
    while (descriptionRect && bannerRect) {
        float x = descriptionRect->anchoredPosition().x - 5.0f;
        const float edge = descriptionRect->rect().width / 2 + bannerRect->rect().width / 2;
        if (x <= -edge) x = edge;
        descriptionRect->SetAnchoredPosition({x, descriptionRect->anchoredPosition().y});
        co_await engine::WaitForEndOfFrame{};
    }
}

engine::Routine BannerCellItem::Fading() {
    while (background) {
        const uikit::Color c = m_baseColor;
        const float f = 1 + 0.2f * uikit::Mathf::PingPong(engine::Time::time(), 1);
        background->SetColor(uikit::Color(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a));
        co_await engine::WaitForEndOfFrame{};
    }
}

void BannerCellItem::BuildTemplate(engine::GameObject& root) {
    uikit::RectTransform* rect = ItemRoot(root, 1000, 72);
    auto* banner = root.AddComponent<BannerCellItem>();
    banner->bannerRect = rect;
    banner->background = root.AddComponent<uikit::Image>();
    uikit::RectTransform* text = uikit::Place("Description", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 72});
    banner->descriptionRect = text;
    banner->descriptionText = uikit::AddLabel(text, uikit::TextStyle::Body);
}

// ---- PlayCellItem

void PlayCellItem::Start() {
    if (m_bound || !m_playGameButton) return;
    m_playGameButton->onClick.AddListener(Action::From<&PlayCellItem::PlayGame>(this));
    m_bound = true;
}

void PlayCellItem::OnDestroy() {
    if (m_playGameButton) m_playGameButton->onClick.RemoveListener(Action::From<&PlayCellItem::PlayGame>(this));
}

void PlayCellItem::Update() {
    if (!animCell || !m_playGameButton) return;
    const float s = 1 - 0.05f * uikit::Mathf::PingPong(engine::Time::time(), 1);
    m_playGameButton->transform()->SetLocalScale({s, s, 1});
}

void PlayCellItem::Localize() {}

void PlayCellItem::SetPlayMode(std::shared_ptr<PlayBaseMode> mode) {
    m_playMode = std::move(mode);
    SetInteractable(true);
    SetUpCell();
}

void PlayCellItem::SetUpCell() {
    if (!m_playMode) return;
    const PlayBaseModeData& data = m_playMode->Data();
    gameObject()->SetName(data.id);
    if (m_title) {
        std::string title = uikit::EscapeRichText(Localization::GetText(data.title));
        std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
        m_title->SetText(title);
    }
    if (m_subTitle) m_subTitle->SetText(uikit::EscapeRichText(Localization::GetText(data.subtitle)));
}

void PlayCellItem::SetInteractable(bool on) {
    if (m_playGameButton) m_playGameButton->SetInteractable(on);
    if (m_inactiveFade) m_inactiveFade->SetActive(!on);
}

void PlayCellItem::PlayGame() {
    if (!m_playMode || m_animating) return;
    std::shared_ptr<PlayBaseMode> mode = m_playMode;
    mode->Play();
}

void PlayCellItem::BuildTemplate(engine::GameObject& root) {
    ItemRoot(root, 1000, 220);
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    auto* cell = root.AddComponent<PlayCellItem>();
    cell->m_title = uikit::AddLabel(uikit::Band("Title", root.transform(), {0, 0.55f}, {0.7f, 1}, 12), uikit::TextStyle::Body);
    cell->m_subTitle = uikit::AddLabel(uikit::Band("SubTitle", root.transform(), {0, 0.1f}, {0.7f, 0.5f}, 12), uikit::TextStyle::Caption);
    uikit::ButtonParts play = uikit::AddButton(uikit::Band("PlayButton", root.transform(), {0.72f, 0.15f}, {1, 0.85f}, 12), "#PLAY");
    cell->m_playGameButton = play.button;
    cell->m_playIcon = play.label ? play.label->gameObject()->GetComponent<uikit::RectTransform>() : nullptr;
    uikit::RectTransform* fade = uikit::Stretch("InactiveFade", root.transform());
    fade->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::Color(0, 0, 0, 0.5f));
    cell->m_inactiveFade = fade->gameObject();
    cell->m_inactiveFade->SetActive(false);
}

// ---- PlaySection

void PlaySection::SetParent(uikit::ScrollRect* scrollRect, IScrollAdaptableContent* parent) {
    m_scrollRect = scrollRect;
    m_parent = parent;
}

void PlaySection::SetUp(PlaySectionType type, uikit::ScrollRect* scrollRect, const std::string& titleKey,
                        const std::string& subtitleKey) {
    m_playSectionType = type;
    m_titleLocalizationKey = titleKey;
    m_subtitleLocalizationKey = subtitleKey;
    if (m_title) m_title->SetText(Localized(titleKey));
    if (m_subTitle) m_subTitle->SetText(Localized(subtitleKey));
    m_scrollRect = scrollRect;
    if (m_collapseArrow) m_arrowRectTransform = m_collapseArrow->gameObject()->GetComponent<uikit::RectTransform>();
    for (engine::GameObject* icon : {m_eventIconGO, m_tournamentIconGO, m_versusIconGO, m_trainingIconGO})
        if (icon) icon->SetActive(false);
    if (m_collapseButton) {
        m_collapseButton->onClick.RemoveListener(Action::From<&PlaySection::CollapseOrExpand>(this));
        m_collapseButton->onClick.AddListener(Action::From<&PlaySection::CollapseOrExpand>(this));
    }
    engine::GameObject* icon = type == PlaySectionType::Events        ? m_eventIconGO
                               : type == PlaySectionType::Tournaments ? m_tournamentIconGO
                               : type == PlaySectionType::OneVsOne    ? m_versusIconGO
                                                                      : m_trainingIconGO;
    if (icon) icon->SetActive(true);
}

void PlaySection::AddCellsItems(const std::vector<std::shared_ptr<PlayBaseMode>>& modes) {
    if (!m_scrollRect || !m_scrollRect->content()) return;
    engine::Transform* content = m_scrollRect->content();
    const BannerInfo* banner = nullptr;
    for (const auto& mode : modes)
        if (mode && mode->Data().bannerInfo.title) {
            banner = &mode->Data().bannerInfo;
            break;
        }
    if (banner) {
        if (auto* cell = engine::Object::Instantiate<BannerCellItem>(m_bannerCellItem, content)) {
            m_hasTopBanner = true;
            cell->SetUp(Localization::GetText(*banner->title), banner->color);
            cell->SetIsVisible(true);
            m_playCellList.push_back(cell);
        }
    }
    int playCells = 0;
    for (const auto& mode : modes) {
        if (!mode) continue;
        auto* cell = engine::Object::Instantiate<PlayCellItem>(m_playCellItem, content);
        if (!cell) continue;
        cell->StoreMode(mode);
        cell->SetInteractable(true);
        cell->SetUpCell();
        cell->SetIsVisible(true);
        m_playCellList.push_back(cell);
        ++playCells;
    }
    if (m_collapseButton) m_collapseButton->gameObject()->SetActive(playCells >= 2);
    Setup();
}

void PlaySection::Setup() {
    if (m_playCellList.size() <= 1) return;
    SetCollapseRotation();
    if (!m_layoutPlaySetup || m_layoutPlaySetup->playSectionSetup.empty()) return;
    const auto& entries = m_layoutPlaySetup->playSectionSetup;
    const PlaySectionSetup* setup = &entries.back();
    for (const PlaySectionSetup& entry : entries)
        if (entry.playSection == m_playSectionType) {
            setup = &entry;
            break;
        }
    const int count = static_cast<int>(m_playCellList.size());
    bool usable = true;
    // A negative index is as unusable as one past the end.
    for (int index : setup->indexColapsedItems)
        if (index > count - 1 || index < 0) usable = false;
    std::vector<bool> visible(m_playCellList.size(), m_isExpanded);
    if (!m_isExpanded) {
        if (!usable) {
            visible[0] = true;
            if (m_hasTopBanner) visible[1] = true;
        } else if (!m_hasTopBanner) {
            for (int index : setup->indexColapsedItems) visible[static_cast<std::size_t>(index)] = true;
        } else {
            visible[0] = true;
            if (!setup->indexColapsedItems.empty()) visible[1] = true;
            for (std::size_t i = 2; i < setup->indexColapsedItems.size(); ++i)
                visible[static_cast<std::size_t>(setup->indexColapsedItems[i])] = true;
        }
    }
    for (std::size_t i = 0; i < m_playCellList.size(); ++i) m_playCellList[i]->SetIsVisible(visible[i]);
}

void PlaySection::AdaptContent() {
    uikit::RectTransform* rect = rectTransform();
    if (!rect) return;
    const float S = rect->rect().height;
    const float Y = rect->anchoredPosition().y;
    uikit::RectTransform* content = m_scrollRect ? m_scrollRect->content() : nullptr;
    int k = 0;
    for (PlayItemBase* item : m_playCellList) {
        if (!item->IsVisible()) continue;
        if (k++ == 0) totalSizeAcumulated = 0;
        const float h = item->GetSize().y;
        const float A = totalSizeAcumulated;
        item->SetInitialSizeY(S);
        item->SetTargetSizeY(h);
        item->SetInitialPosY(Y - S / 2);
        item->SetTargetPosY(Y - S / 2 - (A + (h + CELLS_GAP) / 2));
        totalSizeAcumulated = A + h + CELLS_GAP;
        if (content) content->SetSizeDelta({content->sizeDelta().x, content->sizeDelta().y + h + CELLS_GAP});
        item->Animate(m_isExpanded);
    }
}

void PlaySection::CollapseOrExpand() {
    m_isExpanded = !m_isExpanded;
    Setup();
    if (m_parent) m_parent->AdaptContent();
}

void PlaySection::SetCollapse(bool collapse) {
    m_isExpanded = !collapse;
    Setup();
    if (m_parent) m_parent->AdaptContent();
}

void PlaySection::SetCollapseButtonActive(bool active) {
    if (m_collapseButton) m_collapseButton->SetInteractable(active);
}

void PlaySection::ApplyArrow(float angle) {
    // Kept as set: a half turn read back from the rotation may come as a flip of the other axes.
    m_arrowZ = angle;
    if (m_arrowRectTransform) m_arrowRectTransform->SetLocalEulerAngles({0, 0, angle});
}

void PlaySection::ColourButton(bool expanded) {
    if (!m_collapseButton) return;
    if (auto* image = m_collapseButton->gameObject()->GetComponent<uikit::Image>())
        image->SetColor(expanded ? m_uncollapsed : m_collapsed);
}

uikit::Color PlaySection::buttonColor() const {
    auto* image = m_collapseButton ? m_collapseButton->gameObject()->GetComponent<uikit::Image>() : nullptr;
    return image ? image->color() : uikit::Color();
}

float PlaySection::arrowAngle() const {
    float z = std::fmod(m_arrowZ, 360.0f);
    if (z < 0) z += 360.0f;
    return z;
}

void PlaySection::StopArrow() {
    if (m_colapseRotation && isActiveAndEnabled()) StopCoroutine(m_colapseRotation);
    m_colapseRotation = {};
}

void PlaySection::SetCollapseRotation() {
    StopArrow();
    if (!isActiveAndEnabled()) {
        ApplyArrow(m_isExpanded ? EXPANDED_ROTATION : COLLAPSED_ROTATION);
        ColourButton(m_isExpanded);
        return;
    }
    m_colapseRotation = StartCoroutine(Turn(m_isExpanded));
}

engine::Routine PlaySection::Turn(bool expanded) {
    float a = arrowAngle();
    if (a > 180) a -= 180;
    if (expanded) {
        while (a <= 180) {
            a += 180 * std::min(1.0f, ANIM_VEL * engine::Time::deltaTime());
            ApplyArrow(-a);
            if (a <= 180) co_await engine::NextFrame{};
        }
        ApplyArrow(EXPANDED_ROTATION);
        ColourButton(true);
    } else {
        ColourButton(false);
        while (a >= 0) {
            a -= 180 * std::min(1.0f, ANIM_VEL * engine::Time::deltaTime());
            ApplyArrow(-a);
            co_await engine::NextFrame{};
        }
        ApplyArrow(COLLAPSED_ROTATION);
    }
    m_colapseRotation = {};
}

void PlaySection::OnDisable() {
    PlayItemBase::OnDisable();
    m_colapseRotation = {};
    m_focusMove = {};
    ApplyArrow(m_isExpanded ? EXPANDED_ROTATION : COLLAPSED_ROTATION);
    ColourButton(m_isExpanded);
}

bool PlaySection::Shows(const PlayBaseModeData* record) const {
    for (PlayItemBase* item : m_playCellList)
        if (auto* cell = dynamic_cast<PlayCellItem*>(item))
            if (cell->PlayMode() && &cell->PlayMode()->Data() == record) return true;
    return false;
}

float PlaySection::FocusTarget() const {
    uikit::RectTransform* view = m_scrollRect->viewport() ? m_scrollRect->viewport()
                                                          : m_scrollRect->gameObject()->GetComponent<uikit::RectTransform>();
    uikit::RectTransform* content = m_scrollRect->content();
    const float V = view ? view->rect().height : 0;
    const float H = content ? content->rect().height : 0;
    if (H <= V) return -1;
    auto* self = const_cast<PlaySection*>(this)->rectTransform();
    const float t = -(self->anchoredPosition().y + self->rect().height / 2);
    return uikit::Mathf::Clamp((H - V - t) / (H - V), 0.0f, 1.0f);
}

engine::Routine PlaySection::MoveScroll(float target) {
    const float start = m_scrollRect->verticalNormalizedPosition();
    float elapsed = 0;
    while (elapsed < 0.3f) {
        elapsed += engine::Time::deltaTime();
        m_scrollRect->SetVerticalNormalizedPosition(start + (target - start) * std::min(1.0f, elapsed / 0.3f));
        if (elapsed >= 0.3f) break;
        co_await engine::NextFrame{};
    }
}

bool PlaySection::DoFocusTo(const PlayBaseModeData* record, bool withMovement) {
    if (!record || !m_scrollRect || !Shows(record)) return false;
    const float p = FocusTarget();
    if (p < 0) {
        m_scrollRect->SetVerticalNormalizedPosition(0);
        return true;
    }
    if (withMovement && isActiveAndEnabled()) {
        if (m_focusMove) StopCoroutine(m_focusMove);
        m_focusMove = StartCoroutine(MoveScroll(p));
    } else {
        m_scrollRect->SetVerticalNormalizedPosition(p);
    }
    return true;
}

engine::Routine PlaySection::AnimateTo(const PlayBaseModeData* record) {
    for (PlayItemBase* item : m_playCellList) {
        auto* cell = dynamic_cast<PlayCellItem*>(item);
        if (!cell || !cell->PlayMode() || &cell->PlayMode()->Data() != record || !m_scrollRect) continue;
        const float p = FocusTarget();
        if (p < 0)
            m_scrollRect->SetVerticalNormalizedPosition(0);
        else
            co_await MoveScroll(p);
    }
    co_await engine::NextFrame{};
}

const PlayBaseModeData* PlaySection::GetPlayCellRecord(int index) const {
    PlayCellItem* cell = GetPlayCellBy(index);
    return cell && cell->PlayMode() ? &cell->PlayMode()->Data() : nullptr;
}

PlayCellItem* PlaySection::GetPlayCellBy(int index) const {
    if (index < 0) return nullptr;
    const std::size_t at = static_cast<std::size_t>(index) + (m_hasTopBanner ? 1 : 0);
    if (at >= m_playCellList.size()) return nullptr;
    return dynamic_cast<PlayCellItem*>(m_playCellList[at]);
}

BannerCellItem* PlaySection::GetTopBanner() const {
    if (!m_hasTopBanner || m_playCellList.empty()) return nullptr;
    return dynamic_cast<BannerCellItem*>(m_playCellList.front());
}

void PlaySection::Destroy() {
    if (m_collapseButton) m_collapseButton->onClick.RemoveListener(Action::From<&PlaySection::CollapseOrExpand>(this));
    for (auto it = m_playCellList.rbegin(); it != m_playCellList.rend(); ++it)
        engine::Object::Destroy((*it)->gameObject());
    m_playCellList.clear();
}

void PlaySection::OnDestroy() {
    // Cells live under the scroll content: a section that goes takes them with it.
    if (!m_playCellList.empty()) Destroy();
}

void PlaySection::BuildTemplate(engine::GameObject& root) {
    ItemRoot(root, 1000, 140);
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    auto* section = root.AddComponent<PlaySection>();
    section->m_title = uikit::AddLabel(uikit::Band("Title", root.transform(), {0.12f, 0.5f}, {0.8f, 1}, 8), uikit::TextStyle::Body);
    section->m_subTitle = uikit::AddLabel(uikit::Band("SubTitle", root.transform(), {0.12f, 0}, {0.8f, 0.5f}, 8), uikit::TextStyle::Caption);
    const char* icons[] = {"EventIcon", "TournamentIcon", "VersusIcon", "TrainingIcon"};
    engine::GameObject** slots[] = {&section->m_eventIconGO, &section->m_tournamentIconGO, &section->m_versusIconGO,
                                    &section->m_trainingIconGO};
    for (int i = 0; i < 4; ++i) {
        uikit::RectTransform* icon = uikit::Band(icons[i], root.transform(), {0, 0.2f}, {0.1f, 0.8f}, 8);
        icon->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().buttonFace);
        *slots[i] = icon->gameObject();
    }
    uikit::ButtonParts collapse = uikit::AddButton(uikit::Band("CollapseButton", root.transform(), {0.84f, 0.2f}, {1, 0.8f}, 8), "");
    section->m_collapseButton = collapse.button;
    uikit::RectTransform* arrow = uikit::Place("Arrow", collapse.button->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 24});
    section->m_collapseArrow = arrow->gameObject()->AddComponent<uikit::Image>();
    section->m_collapseArrow->SetColor(uikit::DefaultTheme().panel);
}

}  // namespace Quinterra
