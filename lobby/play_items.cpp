/*
 * Builds and runs the items of the play page: sections with a header, and the banners and play
 * cells listed below them. A section creates its items under the scroll content, picks which ones
 * show when collapsed, gives them a start and a target position and lets them slide there. A cell
 * turns its mode into texts, colours and panels, and for a dated tournament runs a countdown that
 * locks and opens the play button. Slides and countdowns asked for while an item is inactive are
 * kept in flags and taken up in OnEnable.
 */
#include "lobby/play_items.h"

#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "core/so_asset.h"
#include "core/so_variables.h"
#include "platform/base/date_time.h"
#include "platform/base/strings.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/image_cache.h"
#include "ui/image_setter.h"
#include "data/play_records.h"
#include "lobby/layout_play.h"
#include "lobby/play_modes.h"
#include "platform/engine/assets.h"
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
    // A missing text shows empty, never its key.
    return texts ? texts->GetLocalizedText(key, upper) : std::string();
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
    // Hiding also forgets the expansion and puts the item back at its start position, so that the
    // next expand slides it out again. With m_expanded left true, Slide would skip the movement
    // and jump to the target.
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
    // An inactive item can't run the slide, so the wish is stored and OnEnable replays it. The
    // latest call wins: one flag is set and the other cleared.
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
    // An expand of an item not yet expanded slides; the other cases go straight to the target.
    // That includes a collapse, since items that stay visible in a collapsed section are laid out
    // by their target position too.
    if (expand && !m_expanded) {
        m_animating = true;
        SetPosY(m_initialPosY);
        while (rectTransform()->anchoredPosition().y > m_targetPosY) {
            // The step is a share of the whole distance, not of what is left, so the speed is
            // constant. With a distance of 200 and velocity times frame time at 0.1, a frame moves
            // 20 and ten frames do it. The cap of 1 keeps one long frame from moving further than
            // the whole way.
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
    // The wait puts the clearing of the handle after the assignment in Animate, even if
    // StartCoroutine ran the routine straight up to here. Cleared earlier, the handle would be
    // filled again by that assignment and stay.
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
    // m_animating is set while an expand slides, so what was interrupted is an expand. m_expanded
    // is still false at that point, and OnEnable therefore starts the slide again from the
    // beginning.
    if (m_animating) {
        m_pendingAnimateExpand = true;
        m_pendingAnimateCollapse = false;
    }
    m_cAnimation = {};
    m_animating = false;
}

// ---- BannerCellItem

void BannerCellItem::SetUp(const std::string& text, const std::string& color) {
    // The text is escaped, so markup in it shows as plain characters. A colour that can't be
    // parsed gives a fully transparent background. The width is set last, because preferredWidth
    // has to be measured on the new text.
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
        // The step is 5 units per frame, whatever the frame time. edge is the offset at which the
        // text has just left the banner: with a banner of 1000 and a text of 400 it is 700, so the
        // text runs from 700 down to -695 and then reappears at 700.
        float x = descriptionRect->anchoredPosition().x - 5.0f;
        const float edge = descriptionRect->rect().width / 2 + bannerRect->rect().width / 2;
        if (x <= -edge) x = edge;
        descriptionRect->SetAnchoredPosition({x, descriptionRect->anchoredPosition().y});
        co_await engine::WaitForEndOfFrame{};
    }
}

engine::Routine BannerCellItem::Fading() {
    while (background) {
        // Scales the stored colour and not the current one, or the factor would build up frame
        // after frame. It swings between 1 and 1.2 and back in two seconds; a channel of 0.9 would
        // reach 1.08 and is cut to 1. Alpha is untouched, so a transparent background stays
        // invisible.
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

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(uikit::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

std::string PlayCellItem::ColorText(const SO_ColorVariable* variable, uikit::Color fallback) {
    return uikit::ColorUtility::ToHtmlStringRGBA(variable ? variable->GetValue() : fallback);
}

// Colours the prize and the cups currency, while the title, the plus sign and the cups amount keep
// the label's own colour. The result holds markup, so escaping it afterwards would show the tags
// as text.
std::string PlayCellItem::ColoredPrizeLine(const PlayBaseMode& mode, const std::string& color) {
    return mode.GetPrizesTitle() + " <color=#" + color + ">" + mode.GetPrizes() + "</color> + " + mode.GetCupsAmount() +
           "<color=#" + color + ">" + mode.GetCupsAmountCurrency() + "</color>";
}

void PlayCellItem::Start() {
    // m_bound keeps a second Start from adding the listener twice, which would call PlayGame twice
    // per press.
    if (m_bound || !m_playGameButton) return;
    m_playGameButton->onClick.AddListener(Action::From<&PlayCellItem::PlayGame>(this));
    m_bound = true;
}

void PlayCellItem::OnEnable() {
    PlayItemBase::OnEnable();
    // Localize comes first, since the countdown builds its lines from the words stored there.
    // m_cronoOn outlasts a disable, so a countdown that was cut off, or requested while the cell
    // was inactive, starts here.
    Localize();
    if (m_cronoOn) StartCrono();
}

void PlayCellItem::OnDestroy() {
    if (m_playGameButton) m_playGameButton->onClick.RemoveListener(Action::From<&PlayCellItem::PlayGame>(this));
    StopCrono();
    // The image loads run on the manager and not on this cell, so they don't end with it and have
    // to be stopped here.
    StopImageLoader();
    StopRewardLoader();
}

void PlayCellItem::LoadImageFromUrl(uikit::Image* image, const std::string& address, bool background) {
    // There is one slot for the event background and one for the reward picture, so an event with
    // a special prize can load both. The old load of the slot is stopped before the checks below:
    // even with an empty address, an earlier picture must not arrive late.
    if (background)
        StopImageLoader();
    else
        StopRewardLoader();
    if (address.empty() || !image) return;
    ORVELManager* manager = ORVELManager::Instance();
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    ImageCache* images = hub ? hub->GetImageCache() : nullptr;
    if (!images) return;
    // The cache decides how the address is fetched: signed on the object store only.
    const std::string url = hub->GetPlayerData().repoEvents + "/" + address;
    engine::Coroutine load =
        manager->StartCoroutine(images->LoadImage(url, engine::Ref<uikit::Image>(image), &ImageSetter::SetImageWithFadeIn));
    (background ? imageLoader : rewardLoader) = load;
}

void PlayCellItem::StopImageLoader() {
    if (ORVELManager* manager = ORVELManager::Instance(); manager && imageLoader.isRunning())
        manager->StopCoroutine(imageLoader);
    imageLoader = {};
}

void PlayCellItem::StopRewardLoader() {
    if (ORVELManager* manager = ORVELManager::Instance(); manager && rewardLoader.isRunning())
        manager->StopCoroutine(rewardLoader);
    rewardLoader = {};
}

void PlayCellItem::Update() {
    if (!animCell || !m_playGameButton) return;
    const float s = 1 - 0.05f * uikit::Mathf::PingPong(engine::Time::time(), 1);
    m_playGameButton->transform()->SetLocalScale({s, s, 1});
}

void PlayCellItem::Localize() {
    m_startsOn = Localized("#TOURNAMENT_STARTS_ON");
    m_finishOn = Localized("#TOURNAMENT_ENDS_ON");
    m_days = Localized("#DAYS_WORD");
    m_hourShort = Localized("#HOUR_SHORT");
    m_minuteShort = Localized("#MINUTE_SHORT");
    m_secondShort = Localized("#SECOND_SHORT");
    Write(m_playText, Localized("#PLAY", true));
}

void PlayCellItem::SetPlayMode(std::shared_ptr<PlayBaseMode> mode) {
    m_playMode = std::move(mode);
    // Opens the button before SetUpCell, because that call may start a countdown that locks it. In
    // the other order a tournament that has not begun could be left open.
    SetInteractable(true);
    SetUpCell();
}

void PlayCellItem::SetUpCell() {
    if (!m_playMode) return;
    gameObject()->SetName(m_playMode->Data().id);
    // Both panels start hidden and the setup for the mode turns on the one it needs, so a cell
    // that is given another mode doesn't keep the panel of the former one.
    Show(amountPanel, false);
    Show(specialPanel, false);
    // Upper-casing comes before escaping, so it can't alter what the escape puts in.
    Write(m_title, uikit::EscapeRichText(Upper(m_playMode->GetTitle())));
    if (m_panelsBackground) m_panelsBackground->SetEnabled(false);
    if (dynamic_cast<MatchMode*>(m_playMode.get()))
        SetMatchCell();
    else if (dynamic_cast<TournamentBaseMode*>(m_playMode.get()))
        SetTournamentCell();
}

void PlayCellItem::SetMatchCell() {
    const auto& mode = static_cast<const MatchMode&>(*m_playMode);
    const bool real = mode.matchModeType == MatchModeType::r;
    if (m_backgroundPot) m_backgroundPot->SetColor(real ? m_moneyColor : m_zbColor);
    const std::string color = real ? ColorText(realCurrencyColor, m_moneyColor) : ColorText(fakeCurrencyColor, m_zbColor);
    Show(amountPanel, true);
    Write(m_subTitle, uikit::EscapeRichText(mode.GetSubTitle()));
    Write(m_amountValue, mode.GetPot(true));
    Write(m_prizesValue, ColoredPrizeLine(mode, color));
    Write(m_numberPlayers, mode.GetPlayers() + " " + mode.GetPlayersTitle());
    Write(m_entryFee, Upper(mode.GetEntryTitle()) + "\n" + Upper(mode.GetEntryFee(true)));
}

// Puts the parts that tournaments share into a known state before the pot type fills in the rest.
// The empty prize line is a signal too: SetupEvent rewrites that line if something has been
// written into it since.
void PlayCellItem::CommonSetup() {
    const PlayBaseMode& mode = *m_playMode;
    if (m_backgroundPot) m_backgroundPot->SetColor(m_moneyColor);
    Show(m_pricesLeftLineRenderer, false);
    if (m_eventBackGround) m_eventBackGround->gameObject()->SetActive(false);
    Write(m_entryFee, mode.IsFreeEntry() ? Upper(mode.GetEntryFee(true))
                                         : Upper(mode.GetEntryTitle()) + "\n" + Upper(mode.GetEntryFee(true)));
    Write(m_numberPlayers, mode.GetPlayers() + " " + mode.GetPlayersTitle());
    Write(m_amountValue, mode.GetPot(true));
    Write(m_prizesValue, "");
    Write(m_specialRewardText, "");
}

void PlayCellItem::SetTournamentCell() {
    CommonSetup();
    if (auto* tournament = dynamic_cast<TournamentMode*>(m_playMode.get())) {
        // A countdown needs both dates and a tournament that is not from a server template;
        // otherwise the plain subtitle is written. m_cronoOn is set even when the cell is
        // inactive, so that OnEnable can start the countdown.
        const bool dated = !tournament->GetStartDate().empty() && !tournament->GetEndDate().empty();
        if (tournament->IsFromServerTemplate() || !dated) {
            Write(m_subTitle, uikit::EscapeRichText(tournament->GetSubTitle()));
        } else {
            m_cronoOn = true;
            if (isActiveAndEnabled()) StartCrono();
        }
        PotTypePart();
        const TournamentModeData& record = tournament->Tournament();
        // Has to follow PotTypePart, because it overrides what that wrote: the pot background, the
        // prize line and the reward text.
        if (base::AsciiLower(record.type) == "event" && !record.imgUrl.empty()) SetupEvent();
        return;
    }
    Write(m_subTitle, uikit::EscapeRichText(m_playMode->GetSubTitle()));
    PotTypePart();
}

void PlayCellItem::PotTypePart() {
    PlayBaseMode* mode = m_playMode.get();
    if (dynamic_cast<BonusCashTournament*>(mode) || dynamic_cast<BonusCashBracket*>(mode))
        SetupBonushTournament();
    else if (dynamic_cast<SpecialTournament*>(mode) || dynamic_cast<SpecialBracket*>(mode))
        SetupSpecialTournament();
    else if (dynamic_cast<MoneyTournament*>(mode) || dynamic_cast<MoneyBracket*>(mode))
        SetupMoneyTournament(false);
    else if (dynamic_cast<FakeTournament*>(mode) || dynamic_cast<FakeBracket*>(mode))
        SetupMoneyTournament(true);
}

void PlayCellItem::SetupBonushTournament() {
    Write(m_specialValue, uikit::EscapeRichText(Upper(m_playMode->GetPrizesTitle() + " " + m_playMode->GetPrizes())));
    Show(amountPanel, true);
    Write(m_bonusValue, Localized("#bonus_cash", true));
    if (m_bonusValue) m_bonusValue->gameObject()->SetActive(true);
}

void PlayCellItem::SetupSpecialTournament() {
    LoadImageFromUrl(m_specialImage, m_playMode->Data().pot.imgUrl, false);
    Write(m_specialValue, uikit::EscapeRichText(Upper(m_playMode->GetPrizesTitle() + " " + m_playMode->GetPrizes())));
    Show(specialPanel, true);
    Write(m_specialRewardText, uikit::EscapeRichText(Upper(m_playMode->GetPrizes())));
}

void PlayCellItem::SetupMoneyTournament(bool fake) {
    // Two separate choices: the currency of the mode colours the text, while the flag passed in
    // for the class colours the pot background.
    const std::string color = m_playMode->IsFakeCurrency() ? ColorText(fakeCurrencyColor, m_zbColor)
                                                           : ColorText(realCurrencyColor, m_moneyColor);
    Write(m_prizesValue, ColoredPrizeLine(*m_playMode, color));
    Show(amountPanel, true);
    if (fake && m_backgroundPot) m_backgroundPot->SetColor(m_zbColor);
}

void PlayCellItem::SetupEvent() {
    if (m_backgroundPot) m_backgroundPot->SetEnabled(false);
    Show(m_amountVerticalLineRenderer, false);
    Show(m_pricesLeftLineRenderer, true);
    if (m_panelsBackground) m_panelsBackground->SetEnabled(true);
    if (m_eventBackGround) m_eventBackGround->gameObject()->SetActive(true);
    for (uikit::Text* label : {m_amountValue, m_bonusValue, m_prizesValue, m_specialValue, m_numberPlayers, m_entryFee})
        if (label) label->SetColor(uikit::Color::black());
    // The prize line is built again without markup, since colour tags inside it would keep their
    // parts in the currency colour instead of black. An empty line means the pot type wrote none,
    // and it stays empty.
    if (m_prizesValue && !m_prizesValue->text().empty())
        m_prizesValue->SetText(m_playMode->GetPrizesTitle() + " + " + m_playMode->GetPrizes() + " + " +
                               m_playMode->GetCupsAmount() + m_playMode->GetCupsAmountCurrency());
    Write(m_specialRewardText, "");
    LoadImageFromUrl(m_eventBackGround, m_playMode->Data().imgUrl, true);
}

std::string PlayCellItem::TimeLeft(double seconds) const {
    // From one day up, the whole days alone are shown: 90061 seconds give 1 and the word for days.
    // Below that come hours, minutes and seconds, so 3725 seconds give 1, 2 and 5.
    const base::TimeSpan span = base::TimeSpan::FromSeconds(seconds);
    if (span.Days() >= 1) return std::to_string(span.Days()) + " " + m_days;
    return std::to_string(span.Hours()) + " " + m_hourShort + ": " + std::to_string(span.Minutes()) + " " +
           m_minuteShort + " : " + std::to_string(span.Seconds()) + " " + m_secondShort;
}

void PlayCellItem::StopCrono() {
    if (m_cronoRoutine && isActiveAndEnabled()) StopCoroutine(m_cronoRoutine);
    m_cronoRoutine = {};
}

void PlayCellItem::StartCrono() {
    Write(m_subTitle, "");
    StopCrono();
    auto* tournament = dynamic_cast<TournamentMode*>(m_playMode.get());
    if (!tournament || !isActiveAndEnabled()) return;
    m_cronoRoutine = StartCoroutine(Crono(tournament->GetStartDate(), tournament->GetEndDate()));
}

// Counts down to the start with the button locked, then to the end with it open, then marks the
// tournament as finished. The dates are taken by value so that the strings live in the coroutine's
// frame; references could dangle after the first wait.
engine::Routine PlayCellItem::Crono(std::string start, std::string end) {
    const std::optional<base::DateTime> S = base::DateTime::ParseIso8601Utc(start);
    const std::optional<base::DateTime> E = base::DateTime::ParseIso8601Utc(end);
    if (!S || !E) {
        // An unreadable date counts nothing down: the subtitle stays.
        m_cronoOn = false;
        Write(m_subTitle, uikit::EscapeRichText(m_playMode->GetSubTitle()));
        co_return;
    }
    // Every (re)start takes the lock from the phase, so a cell shown after the start is open.
    if ((*E - base::DateTime::UtcNow()).TotalSeconds() <= 0) {
        SetTournamentAsFinished();
        co_return;
    }
    double left = (*S - base::DateTime::UtcNow()).TotalSeconds();
    SetInteractable(left <= 0);
    while (left > 0) {
        Write(m_subTitle, m_startsOn + " " + TimeLeft(left));
        co_await engine::WaitForSeconds(1);
        // Read from the clock again instead of subtracting 1, so waits that run long don't add up
        // to a wrong time.
        left = (*S - base::DateTime::UtcNow()).TotalSeconds();
    }
    SetInteractable(true);
    left = (*E - base::DateTime::UtcNow()).TotalSeconds();
    while (left > 0) {
        Write(m_subTitle, m_finishOn + " " + TimeLeft(left));
        co_await engine::WaitForSeconds(1);
        left = (*E - base::DateTime::UtcNow()).TotalSeconds();
    }
    SetTournamentAsFinished();
}

void PlayCellItem::SetTournamentAsFinished() {
    // Not StopCrono: this may run inside the countdown itself.
    m_cronoRoutine = {};
    if (auto* tournament = dynamic_cast<TournamentBaseMode*>(m_playMode.get())) {
        const std::string& type = tournament->Tournament().type;
        if (type == "event")
            Write(m_subTitle, Localized("#TOURNAMENT_FINISHED", true));
        else if (type == "tournament")
            Write(m_subTitle, uikit::EscapeRichText(tournament->GetSubTitle()));
    }
    SetInteractable(false);
    m_cronoOn = false;
}

void PlayCellItem::SetInteractable(bool on) {
    if (m_playGameButton) m_playGameButton->SetInteractable(on);
    if (m_inactiveFade) m_inactiveFade->SetActive(!on);
}

bool PlayCellItem::interactable() const { return m_playGameButton && m_playGameButton->interactable(); }

void PlayCellItem::PlayGame() {
    if (!m_playMode || m_animating) return;
    // This copy keeps the mode alive through Play, even if the call leads to the cell being
    // destroyed or given another mode.
    std::shared_ptr<PlayBaseMode> mode = m_playMode;
    mode->Play();
}

void PlayCellItem::BuildTemplate(engine::GameObject& root) {
    ItemRoot(root, 1000, 240);
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    auto* cell = root.AddComponent<PlayCellItem>();
    engine::Transform* at = root.transform();
    cell->realCurrencyColor = &SO::LoadAsset<SO_ColorVariable>("so/money_color");
    cell->fakeCurrencyColor = &SO::LoadAsset<SO_ColorVariable>("so/zb_color");
    // First child: the event picture lies under every text.
    cell->m_eventBackGround = uikit::Stretch("EventBackground", at)->gameObject()->AddComponent<uikit::Image>();
    cell->m_eventBackGround->gameObject()->SetActive(false);
    cell->m_title = uikit::AddLabel(uikit::Band("Title", at, {0, 0.72f}, {0.62f, 1}, 10), uikit::TextStyle::Body);
    cell->m_subTitle = uikit::AddLabel(uikit::Band("SubTitle", at, {0, 0.52f}, {0.62f, 0.72f}, 10), uikit::TextStyle::Caption);
    uikit::RectTransform* amount = uikit::Band("AmountPanel", at, {0, 0}, {0.62f, 0.52f});
    cell->amountPanel = amount->gameObject();
    uikit::RectTransform* pot = uikit::Band("Pot", amount, {0, 0.5f}, {0.4f, 1}, 6);
    cell->m_backgroundPot = pot->gameObject()->AddComponent<uikit::Image>();
    cell->m_amountValue = uikit::AddLabel(pot, uikit::TextStyle::Button);
    cell->m_prizesValue = uikit::AddLabel(uikit::Band("Prizes", amount, {0.42f, 0.5f}, {1, 1}, 6), uikit::TextStyle::Caption);
    cell->m_bonusValue = uikit::AddLabel(uikit::Band("Bonus", amount, {0, 0}, {0.4f, 0.5f}, 6), uikit::TextStyle::Caption);
    cell->m_bonusValue->gameObject()->SetActive(false);
    cell->m_specialValue = uikit::AddLabel(uikit::Band("Special", amount, {0.42f, 0}, {1, 0.5f}, 6), uikit::TextStyle::Caption);
    uikit::RectTransform* special = uikit::Band("SpecialPanel", at, {0, 0}, {0.62f, 0.52f});
    cell->specialPanel = special->gameObject();
    cell->m_specialImage = uikit::Band("SpecialImage", special, {0, 0}, {0.3f, 1}, 6)->gameObject()->AddComponent<uikit::Image>();
    cell->m_specialRewardText = uikit::AddLabel(uikit::Band("SpecialReward", special, {0.32f, 0}, {1, 1}, 6), uikit::TextStyle::Caption);
    cell->m_numberPlayers = uikit::AddLabel(uikit::Band("Players", at, {0.62f, 0.8f}, {1, 1}, 4), uikit::TextStyle::Caption);
    cell->m_entryFee = uikit::AddLabel(uikit::Band("EntryFee", at, {0.62f, 0.36f}, {1, 0.8f}, 4), uikit::TextStyle::Caption);
    uikit::ButtonParts play = uikit::AddButton(uikit::Band("PlayButton", at, {0.66f, 0.04f}, {0.96f, 0.34f}, 4), "#PLAY");
    cell->m_playGameButton = play.button;
    cell->m_playIcon = play.label ? play.label->gameObject()->GetComponent<uikit::RectTransform>() : nullptr;
    cell->m_playText = play.label;
    // Added last, so it lies over the other parts and dims the whole cell. SetInteractable
    // switches it together with the button.
    uikit::RectTransform* fade = uikit::Stretch("InactiveFade", at);
    fade->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::Color(0, 0, 0, 0.5f));
    cell->m_inactiveFade = fade->gameObject();
    cell->m_inactiveFade->SetActive(false);
}

// ---- PlaySection

void PlaySection::SetParent(uikit::ScrollRect* scrollRect, IScrollAdaptableContent* parent) {
    m_scrollRect = scrollRect;
    m_parent = parent;
}

// Can be repeated on the same section: the icons are all turned off first, and the listener is
// removed before it is added. Two listeners would toggle twice per press and leave the section as
// it was.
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

// Creates the banner, if there is one, and then a cell per mode, all under the scroll content.
// Null modes and failed copies are skipped. Starting from an empty list, the banner takes position
// 0, which Setup, GetPlayCellBy and GetTopBanner rely on.
void PlaySection::AddCellsItems(const std::vector<std::shared_ptr<PlayBaseMode>>& modes) {
    if (!m_scrollRect || !m_scrollRect->content()) return;
    engine::Transform* content = m_scrollRect->content();
    const BannerInfo* banner = nullptr;
    // The first mode with a banner title decides, and titles of later modes are not shown. The
    // pointer stays valid because modes keeps its owner alive for the whole call.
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
    // The banner doesn't count here: with a single play cell there is nothing to collapse.
    if (m_collapseButton) m_collapseButton->gameObject()->SetActive(playCells >= 2);
    Setup();
}

void PlaySection::Setup() {
    // One item or none leaves nothing to hide. The check also guarantees that positions 0 and 1
    // exist for the lines below.
    if (m_playCellList.size() <= 1) return;
    SetCollapseRotation();
    if (!m_layoutPlaySetup || m_layoutPlaySetup->playSectionSetup.empty()) return;
    const auto& entries = m_layoutPlaySetup->playSectionSetup;
    // The last entry is the fallback for a section type without an entry of its own.
    const PlaySectionSetup* setup = &entries.back();
    for (const PlaySectionSetup& entry : entries)
        if (entry.playSection == m_playSectionType) {
            setup = &entry;
            break;
        }
    const int count = static_cast<int>(m_playCellList.size());
    // One bad index makes the whole list unusable. The collapsed section then shows its first play
    // cell, plus the banner if it has one.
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
            // The banner and the first play cell take the place of the first two entries, whatever
            // their values, and entries from the third on count as list positions. With five items
            // and the entries 0, 2 and 3, positions 0, 1 and 3 show; without a banner the same
            // entries show 0, 2 and 3.
            visible[0] = true;
            if (!setup->indexColapsedItems.empty()) visible[1] = true;
            for (std::size_t i = 2; i < setup->indexColapsedItems.size(); ++i)
                visible[static_cast<std::size_t>(setup->indexColapsedItems[i])] = true;
        }
    }
    for (std::size_t i = 0; i < m_playCellList.size(); ++i) m_playCellList[i]->SetIsVisible(visible[i]);
}

// Stacks the visible items below the header. They start at its lower edge, Y - S / 2, and A is the
// height taken by the items above. With Y at -100, S at 140, items of 240 and a gap of 10, the
// start is -170 and the first two targets are -295 and -545.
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
        // Adds to the height the content already has. A layout that sets this height must do so
        // before the call, or the room for the items is lost.
        if (content) content->SetSizeDelta({content->sizeDelta().x, content->sizeDelta().y + h + CELLS_GAP});
        item->Animate(m_isExpanded);
    }
}

void PlaySection::CollapseOrExpand() {
    m_isExpanded = !m_isExpanded;
    // Visibility has to be settled before the layout, since AdaptContent passes over hidden items.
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
    // Brings the start into 0 to 180, so each loop has a bound to cross, whatever angle a turn
    // that was cut off left behind.
    if (a > 180) a -= 180;
    if (expanded) {
        while (a <= 180) {
            // Half a turn is shared out by time: with ANIM_VEL times frame time at 0.25, a frame
            // turns 45 degrees. Passing the bound does no harm, since the exact end angle is set
            // after the loop.
            a += 180 * std::min(1.0f, ANIM_VEL * engine::Time::deltaTime());
            ApplyArrow(-a);
            if (a <= 180) co_await engine::NextFrame{};
        }
        ApplyArrow(EXPANDED_ROTATION);
        // The colour changes at the end of an expand but at the start of a collapse.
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
    // A turn may have been cut off halfway, so arrow and colour go straight to the look that fits
    // the current state.
    ApplyArrow(m_isExpanded ? EXPANDED_ROTATION : COLLAPSED_ROTATION);
    ColourButton(m_isExpanded);
}

// Compares addresses and not ids. The record must be the very one held by a cell's mode, such as
// GetPlayCellRecord returns; an equal copy is not found.
bool PlaySection::Shows(const PlayBaseModeData* record) const {
    for (PlayItemBase* item : m_playCellList)
        if (auto* cell = dynamic_cast<PlayCellItem*>(item))
            if (cell->PlayMode() && &cell->PlayMode()->Data() == record) return true;
    return false;
}

// Gives the scroll position, 1 for the top and 0 for the bottom, that brings the top of this
// section to the top of the view, or -1 when the content fits and can't scroll. t is the distance
// from the content's top to the section's: at y -570 with a height of 140 it is 500. With a
// content of 2000 and a view of 800 the result is 700 / 1200, about 0.58. Callers must have
// checked m_scrollRect.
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
    // Moves evenly for 0.3 seconds. The share is capped at 1, so the last step lands on the
    // target, and the break spares a further frame.
    while (elapsed < 0.3f) {
        elapsed += engine::Time::deltaTime();
        m_scrollRect->SetVerticalNormalizedPosition(start + (target - start) * std::min(1.0f, elapsed / 0.3f));
        if (elapsed >= 0.3f) break;
        co_await engine::NextFrame{};
    }
}

// Gives false, and scrolls nothing, when there is no record, no scroll view or no cell here for
// the record. A movement is started but not awaited, so true means that the focus was accepted,
// not that it was reached.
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

// Unlike DoFocusTo, this waits for the scroll to arrive, so a caller can await the whole movement.
// The last wait makes it take at least one frame even when no cell matches.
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
    // index counts play cells alone, so a banner shifts it by one: index 0 is then list position
    // 1. A position past the end gives null, as a negative index does.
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
    // The pointers must not be used after their objects are destroyed. The empty list also keeps
    // OnDestroy from running these steps again.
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
    // Names and slots are matched by index, so both arrays must keep the same order. All four
    // icons are built here, and SetUp later leaves one of them on.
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
