/*
 * Builds the card game's scene in code: camera, table, board, sounds, screen, popups and end
 * panel, along with the templates for a card and for the points popup. BuildGameScene runs the
 * helpers, which create a subtree, wire its callbacks and return the component that the manager or
 * the board then holds. Cards live in world units under a camera ten units high, and AtWorld
 * converts such points for labels on the canvas. The Game object stays inactive until its
 * references are filled in. Object names double as paths for GamePlayer's presses.
 */
#include "app/game_scene.h"

#include <string>

#include "app/game_art.h"
#include "game/board.h"
#include "game/card_view.h"
#include "game/game_manager.h"
#include "game/game_over_controller.h"
#include "game/gameplay_ui.h"
#include "game/home_controller.h"
#include "game/localization_manager.h"
#include "game/points_image_animation_controller.h"
#include "game/sound_manager.h"
#include "game/sound_settings_popup.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/media/audio.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/collider.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"

namespace Quinterra::App {

// Centres the columns on x = 0. With four columns, index 0 lands at -1.5 spacings and index 3 at
// +1.5.
float GameLayout::ColumnX(int index) {
    return (static_cast<float>(index) - (static_cast<float>(kColumns) - 1.0f) / 2.0f) * kColumnSpacing;
}

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using uikit::Color;
using uikit::RectTransform;
using uikit::TextStyle;
namespace L = GameLayout;

// Clip lengths and event times of the scene's animations.
constexpr float kPopupLength = 1.2f, kPopupCountAt = 0.6f;
constexpr float kBannerLength = 0.9f;
// The canvas is scaled by height, so the screen is 1920 canvas units tall on any device. The
// camera shows 10 world units over the same height, which makes one world unit 192 canvas units.
constexpr float kReferenceHeight = 1920.0f;
constexpr float kNoticeLength = 2.5f;
// The end panel's events are set between 0.3 and 2.0 seconds and have to fit within this length.
constexpr float kPanelLength = 2.4f;
constexpr int kStackIcons = 20;

// The position is in world space even when there is a parent: BuildColumn passes the same x for a
// column and for its children. The size is in world units too, whatever the picture's pixel size.
GameObject* WorldSprite(const std::string& name, Transform* parent, Vector3 position, Vector2 size,
                        const SpritePtr& sprite, Color color = Color::white()) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetPosition(position);
    auto* renderer = object->AddComponent<uikit::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSize(size);
    renderer->SetColor(color);
    return object;
}

// Reuses the object's Animation if it has one, so several clips can share a component. Automatic
// play is switched off, which leaves starting the clip to the code that needs it. The component is
// returned so that events can be added to the clip.
uikit::Animation* AddClip(GameObject* object, const std::string& clip, float length,
                          uikit::WrapMode wrap = uikit::WrapMode::Once) {
    auto* animation = object->GetComponent<uikit::Animation>();
    if (!animation) animation = object->AddComponent<uikit::Animation>();
    animation->SetPlayAutomatically(false);
    animation->AddClip(clip, length, wrap);
    return animation;
}

// A fixed-size rectangle centred on a world point, in the canvas's units.
RectTransform* AtWorld(const std::string& name, Transform* canvas, Vector2 world, Vector2 size) {
    // The visible world is 10 units high and 10 / r wide. On a 540 by 1080 screen r is 2 and the
    // width is 5 units, so x = 1.25 gives an anchor of 0.75, and y = -1.2 gives 0.38.
    const float r = ScreenHeightOverWidth();
    const Vector2 anchor(0.5f + world.x * r / 10.0f, (world.y + 5.0f) / 10.0f);
    // Using one anchor for both corners fixes the size. The ratio is read when the scene is built,
    // so a later change of screen shape would not move the rectangle.
    return uikit::Place(name, canvas, anchor, anchor, {0, 0}, size);
}

// A size of 0 keeps the style's own font size. The label is no raycast target, so a tap on it goes
// to whatever lies beneath, such as a column or a button.
uikit::Text* Label(RectTransform* rect, TextStyle style, const std::string& text, int size = 0) {
    uikit::Text* label = uikit::AddLabel(rect, style, text);
    if (size > 0) label->SetFontSize(size);
    label->SetRaycastTarget(false);
    return label;
}

// A label whose text is its key's in the game's text table, set when it starts.
uikit::Text* KeyLabel(RectTransform* rect, TextStyle style, const std::string& key, int size = 0) {
    uikit::Text* label = Label(rect, style, "", size);
    label->gameObject()->AddComponent<LocalizedText>()->key = key;
    return label;
}

// The button starts without text and its label takes the key's. onClick may be empty, as on the
// end panel, where listeners are added afterwards.
uikit::ButtonParts KeyButton(RectTransform* rect, const std::string& key, engine::Delegate<void()> onClick) {
    uikit::ButtonParts parts = uikit::AddButton(rect, "", std::move(onClick));
    parts.label->gameObject()->AddComponent<LocalizedText>()->key = key;
    return parts;
}

// Readable over the cards as over the table.
void Outlined(uikit::Text* label) {
    auto* outline = label->gameObject()->AddComponent<uikit::Outline>();
    outline->SetEffectColor(Color(0.02f, 0.03f, 0.04f));
    outline->SetEffectDistance({3, -3});
}

// When there is no current event system, the live objects are searched for one. BuildGameScene
// creates its own when this returns null, so a system kept by the platform is reused and not
// doubled.
uikit::EventSystem* LiveEventSystem() {
    if (uikit::EventSystem* current = uikit::EventSystem::current()) return current;
    uikit::EventSystem* found = nullptr;
    engine::detail::ForEachObject([&](GameObject& g) {
        if (!found) found = g.GetComponent<uikit::EventSystem>();
    });
    return found;
}

// Builds one column with its drop area, card positions, hint arrow and bust banner. The points
// label comes from the caller because it belongs to the canvas, while the column is a world
// object.
void BuildColumn(int index, Transform* parent, Board* board, JackPointsContainer* label) {
    const GameArt& art = TheGameArt();
    const float x = L::ColumnX(index);
    // The slot's top edge is the first card's centre plus half a card and a margin of 0.07.
    const float top = L::kFirstCardY + L::kCardHeight / 2.0f + 0.07f;
    // The bottom edge is measured four fifths of the way from the first card position to the last,
    // which is the fifth of six evenly spread places. If those ends were at 2 and -0.5, the lowest
    // centre counted would be 0; half a card and the margin come off that.
    const float bottom = L::kFirstCardY + (L::kLastCardY - L::kFirstCardY) * 4.0f / 5.0f - L::kCardHeight / 2.0f - 0.07f;
    const Vector2 size(L::kCardWidth + 0.1f, top - bottom);
    GameObject* object = WorldSprite("Column" + std::to_string(index + 1), parent, {x, (top + bottom) / 2.0f, 1.0f},
                                     size, art.columnSlot);
    // Kept inactive while its fields are being filled in.
    object->SetActive(false);
    // The collider is as large as the slot, so a tap on an empty part of the column counts as well
    // as one on a card.
    object->AddComponent<uikit::BoxCollider2D>()->SetSize(size);
    auto* column = object->AddComponent<CardContainerGame>();
    column->m_rectSize = size;
    column->pointsContainer = label;
    column->m_clearColumnShadowAnimation = AddClip(object, "Clear", 0.3f);
    GameObject* first = GameObject::Create("FirstCardPosition", object->transform());
    first->transform()->SetPosition({x, L::kFirstCardY, 1.0f});
    GameObject* last = GameObject::Create("LastCardPosition", object->transform());
    last->transform()->SetPosition({x, L::kLastCardY, 1.0f});
    column->m_firstCardPosition = first->transform();
    column->m_lastCardPosition = last->transform();
    // The camera looks from z = -10, so a smaller z is nearer: the arrow at 0.5 is drawn in front
    // of the slot at 1.
    GameObject* arrow = WorldSprite("Arrow", object->transform(), {x, top + 0.35f, 0.5f}, {0.45f, 0.45f}, art.arrow);
    AddClip(arrow, "Bounce", 0.6f, uikit::WrapMode::Loop);
    arrow->SetActive(false);
    column->m_columnArrowAnimation = arrow;
    // The topmost decoration: cards go in under it.
    GameObject* banner = WorldSprite("Exceeded", object->transform(), {x, 0.9f, 0.5f}, {1.05f, 0.31f}, art.exceeded.english);
    // The event at the very end of the clip switches the banner off, so showing it again means
    // activating it as well as playing the clip.
    AddClip(banner, "Exceeded", kBannerLength)
        ->AddEvent("Exceeded", {kBannerLength, "Hide", [banner] { banner->SetActive(false); }});
    banner->SetActive(false);
    column->m_exceededAnimation = banner;
    // The three language versions are handed over and the column chooses among them; the English
    // one is just the starting picture.
    column->m_exceededSpriteEnglish = art.exceeded.english;
    column->m_exceededSpriteSpanish = art.exceeded.spanish;
    column->m_exceededSpriteFrench = art.exceeded.french;
    // This sets the column's own flag. Its ancestor Game is still inactive, so the column comes
    // alive with the rest at the end of BuildGameScene.
    object->SetActive(true);
    // The position in this list has to equal `index`: AutoPlayer returns a list index, and Perform
    // turns it into the object name "Column" plus index + 1.
    board->cardContainers.push_back(column);
}

// Builds the two forms of a column's total: one number over the full width, or two numbers with a
// divider between them. The result goes into the column's pointsContainer.
JackPointsContainer* BuildColumnLabel(int index, Transform* canvas) {
    RectTransform* rect = AtWorld("ColumnPoints" + std::to_string(index + 1), canvas, {L::ColumnX(index), -1.2f}, {200, 80});
    auto* points = rect->gameObject()->AddComponent<JackPointsContainer>();
    AddClip(rect->gameObject(), "Change", 0.2f);
    points->m_oneNumberLabel = Label(uikit::Stretch("One", rect), TextStyle::Title, "0", 56);
    // The left number takes the first 45 percent and the right one starts at 55 percent, leaving
    // the middle tenth for the divider.
    points->m_twoNumbersLabel1 = Label(uikit::Band("Min", rect, {0, 0}, {0.45f, 1}), TextStyle::Body, "", 44);
    points->m_twoNumbersLabel2 = Label(uikit::Band("Max", rect, {0.55f, 0}, {1, 1}), TextStyle::Body, "", 44);
    auto* divider = uikit::Place("Divider", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 56});
    points->m_divisorLine = divider->gameObject()->AddComponent<uikit::Image>();
    points->m_divisorLine->SetRaycastTarget(false);
    // The label starts in its one-number form showing "0", so the parts of the other form are
    // switched off.
    points->m_twoNumbersLabel1->gameObject()->SetActive(false);
    points->m_twoNumbersLabel2->gameObject()->SetActive(false);
    divider->gameObject()->SetActive(false);
    return points;
}

// Creates one child object per audio source. With music, cards, effects and combos on separate
// sources, their volumes can be set apart, and BuildSoundPanel passes the four to its panel.
SoundManager* BuildSounds(GameObject* parent) {
    auto* sounds = parent->AddComponent<SoundManager>();
    auto source = [&](const char* name) {
        return GameObject::Create(name, parent->transform())->AddComponent<media::AudioSource>();
    };
    sounds->m_musicAudioSource = source("Music");
    sounds->m_cardsAudioSource = source("Cards");
    sounds->m_sfxAudioSource = source("Effects");
    sounds->m_combosAudioSource = source("Combos");
    // A clip is made from a name and a length in seconds.
    auto clip = [](const char* name, float seconds) { return media::AudioClip::Create(name, seconds); };
    sounds->initialCardsSound = clip("InitialCards", 1.9f);
    sounds->moveCardSound = clip("MoveCard", 0.2f);
    sounds->drawCardSound = clip("DrawCard", 0.25f);
    sounds->cardErrorSound = clip("CardError", 0.3f);
    sounds->exceededSound = clip("Exceeded", 0.8f);
    sounds->sum21PointsSound = clip("Sum21", 0.7f);
    sounds->blackJackSound = clip("BlackJack", 0.7f);
    sounds->complete5CardsSound = clip("FiveCards", 0.7f);
    sounds->buttonClickSound = clip("ButtonClick", 0.1f);
    sounds->cardCompleteSound = clip("CardComplete", 0.4f);
    sounds->gameOverScreenPointsSound = clip("EndPoints", 0.5f);
    sounds->gameOverScreenTotalPointsSound = clip("EndTotal", 0.8f);
    sounds->gameOverScreenUsedCardsSound = clip("EndUsedCards", 0.5f);
    sounds->endGameOutOfTime = clip("OutOfTime", 1.2f);
    sounds->endGameOutOfMovements = clip("OutOfMovements", 1.2f);
    sounds->endGameComplete = clip("GameComplete", 1.5f);
    sounds->comboCardsSound = clip("Combo", 0.8f);
    sounds->m_musicAudioSource->SetClip(clip("Music", 48.0f));
    // The music clip is 48 seconds long and repeats for as long as it is left playing.
    sounds->m_musicAudioSource->SetLoop(true);
    return sounds;
}

// Error marks, clock and points along the top; undo and pause along the bottom; the minute
// notice over the columns, the difference text resting under the counter.
GameplayUI* BuildScreen(GameObject* canvasObject) {
    // GameplayUI sits on the canvas object itself, and the parts built below are handed to it as
    // fields.
    const GameArt& art = TheGameArt();
    Transform* canvas = canvasObject->transform();
    auto* ui = canvasObject->AddComponent<GameplayUI>();
    RectTransform* top = uikit::Band("TopBar", canvas, {0, 0.86f}, {1, 0.99f}, 24);
    auto* band = top->gameObject()->AddComponent<uikit::Image>();
    band->SetColor(L::kTopBarColor);
    band->SetRaycastTarget(false);
    RectTransform* clock = uikit::Band("ClockArea", top, {0, 0}, {0.36f, 1});
    // The dial's centre is at 0.16 of an area 0.36 wide, about 0.058 of the bar, which puts it
    // left of the clock text that starts at 0.1.
    auto* dial = uikit::Place("Dial", clock, {0.16f, 0.5f}, {0.16f, 0.5f}, {0, 0}, {88, 88});
    ui->m_clock = dial->gameObject()->AddComponent<uikit::Image>();
    ui->m_clock->SetSprite(art.clockDial);
    ui->m_clock->SetRaycastTarget(false);
    ui->m_redColorForClock = Color(1.0f, 0.2f, 0.2f);
    // Placeholder text, shown until the clock first writes its own.
    ui->m_countdownLabel = Label(uikit::Band("Clock", top, {0.1f, 0}, {0.36f, 1}), TextStyle::Title, "3:00", 84);
    ui->m_pointsLabel = Label(uikit::Band("Points", top, {0.36f, 0}, {0.67f, 1}), TextStyle::Title, "0", 84);
    ui->increasingPointsColor = L::kCountingUpColor;
    RectTransform* marks = uikit::Band("Errors", top, {0.67f, 0}, {1, 1});
    for (int i = 0; i < 3; ++i) {
        // The three marks are centred at 0.2, 0.5 and 0.8 of their band and kept in that order in
        // m_errorIndicators.
        auto* mark = uikit::Place("Error" + std::to_string(i + 1), marks, {0.2f + 0.3f * static_cast<float>(i), 0.5f},
                                  {0.2f + 0.3f * static_cast<float>(i), 0.5f}, {0, 0}, {80, 80});
        auto* image = mark->gameObject()->AddComponent<uikit::Image>();
        image->SetSprite(art.whiteCircle);
        image->SetRaycastTarget(false);
        ui->m_errorIndicators[static_cast<std::size_t>(i)] = image;
    }
    ui->m_whiteCircleSprite = art.whiteCircle;
    ui->m_gameErrorSprite = art.errorMark;
    // The button is a child of the canvas that carries `ui`, so the raw pointer held by its
    // callback goes away together with the object it points to.
    auto undo = KeyButton(uikit::Place("UndoButton", canvas, {0.25f, 0.045f}, {0.25f, 0.045f}, {0, 0}, {340, 110}),
                          "GAMEPLAY_UNDO", [ui] { ui->OnRollBackButtonTapped(); });
    auto pause = KeyButton(uikit::Place("PauseButton", canvas, {0.75f, 0.045f}, {0.75f, 0.045f}, {0, 0}, {340, 110}),
                           "GAMEPLAY_PAUSE", [ui] { ui->OnLeaveGameButtonTapped(); });
    ui->m_rollBackButton = undo.button;
    ui->m_pauseButton = pause.button;
    RectTransform* difference = uikit::Place("PointsDifference", canvas, {0.5f, 0.82f}, {0.5f, 0.82f}, {0, 0}, {420, 90});
    ui->m_pointsDifferenceLabel = Label(difference, TextStyle::Title, "", 68);
    Outlined(ui->m_pointsDifferenceLabel);
    RectTransform* notice = uikit::Band("MinutesRemaining", canvas, {0, 0.62f}, {1, 0.69f}, 30);
    ui->m_minutesRemainingLabel = Label(notice, TextStyle::Title, "", 60);
    Outlined(ui->m_minutesRemainingLabel);
    // As with the bust banner, the clip's last event hides the notice, and it has to be activated
    // again for the next one.
    AddClip(notice->gameObject(), "Notice", kNoticeLength)
        ->AddEvent("Notice", {kNoticeLength, "Hide", [notice] { notice->gameObject()->SetActive(false); }});
    notice->gameObject()->SetActive(false);
    RectTransform* end = uikit::Band("EndOfGame", canvas, {0, 0.5f}, {1, 0.6f}, 30);
    ui->endOfGameLabel = Label(end, TextStyle::Title, "", 56);
    Outlined(ui->endOfGameLabel);
    end->gameObject()->SetActive(false);
    ui->m_popupLayer = uikit::Stretch("Popups", canvas);
    // The popup is kept by template name, so the name must be the one the template is registered
    // under.
    ui->m_pointsPopupTemplate = std::string(kPointsPopupTemplate.name);
    return ui;
}

// Builds a slider from a track, a fill and a round handle. The fill ignores raycasts while the
// track keeps them, so a touch on the bar reaches the track through the fill.
uikit::Slider* VolumeSlider(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax) {
    const GameArt& art = TheGameArt();
    RectTransform* rect = uikit::Band(name, parent, anchorMin, anchorMax);
    auto* track = uikit::Stretch("Track", rect, {24, 30, 24, 30})->gameObject()->AddComponent<uikit::Image>();
    track->SetColor(Color(0.3f, 0.32f, 0.38f));
    RectTransform* fillArea = uikit::Stretch("FillArea", rect, {24, 30, 24, 30});
    RectTransform* fill = uikit::Stretch("Fill", fillArea);
    auto* fillImage = fill->gameObject()->AddComponent<uikit::Image>();
    fillImage->SetColor(uikit::DefaultTheme().buttonFace);
    fillImage->SetRaycastTarget(false);
    RectTransform* handleArea = uikit::Stretch("HandleArea", rect, {24, 0, 24, 0});
    // Anchored from 0 to 1 vertically, the handle takes its height from the area and has a fixed
    // width of 56. With the area inset by 24, the knob's centre stays away from the slider's outer
    // ends.
    RectTransform* handle = uikit::Place("Handle", handleArea, {0, 0}, {0, 1}, {0, 0}, {56, 0});
    auto* knob = handle->gameObject()->AddComponent<uikit::Image>();
    knob->SetSprite(art.whiteCircle);
    auto* slider = rect->gameObject()->AddComponent<uikit::Slider>();
    slider->SetTargetGraphic(knob);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    return slider;
}

// The sound panel: the effects and music volumes, and the music button (which does nothing).
void BuildSoundPanel(Transform* parent, MessagePopup* popup, SoundManager* sounds) {
    RectTransform* rect = uikit::Band("SoundSettings", parent, {0.06f, 0.03f}, {0.94f, 0.3f});
    auto* panel = rect->gameObject()->AddComponent<SoundSettingsPopup>();
    KeyLabel(uikit::Band("SoundsCaption", rect, {0, 0.52f}, {0.34f, 1}), TextStyle::Body, "PAUSE_SOUND")
        ->SetAlignment(uikit::TextAnchor::MiddleLeft);
    KeyLabel(uikit::Band("MusicCaption", rect, {0, 0}, {0.34f, 0.48f}), TextStyle::Body, "PAUSE_MUSIC")
        ->SetAlignment(uikit::TextAnchor::MiddleLeft);
    panel->m_sfxSlider = VolumeSlider("SoundsSlider", rect, {0.34f, 0.52f}, {1, 1});
    panel->m_musicSlider = VolumeSlider("MusicSlider", rect, {0.34f, 0}, {0.82f, 0.48f});
    panel->m_sfxSlider->onValueChanged.AddListener([panel](float) { panel->OnSoundSliderChangedValue(); });
    uikit::AddButton(uikit::Band("MusicButton", rect, {0.84f, 0.04f}, {1, 0.44f}), "\u266B",
                     [popup] { popup->OnVolumeMusicPressed(); });
    // The sources come from the finished SoundManager, so BuildSounds must have run before the
    // pause popup is built.
    panel->m_cardsSfxAudio = sounds->m_cardsAudioSource;
    panel->m_sfxAudio = sounds->m_sfxAudioSource;
    panel->m_combosAudio = sounds->m_combosAudioSource;
    panel->m_musicAudio = sounds->m_musicAudioSource;
}

MessagePopup* BuildPausePopup(Transform* canvas, SoundManager* sounds) {
    const GameArt& art = TheGameArt();
    GameObject* root = uikit::CreateUIObject("PausePopup", canvas);
    // Built hidden: its sound panel stores the volumes whenever it is hidden.
    root->SetActive(false);
    // The overlays are ordered 0 for the game's canvas, 50 for this popup, 60 for the end panel
    // and 70 for the home screen, so a higher one covers those below it.
    uikit::MakeOverlay(*root, 50);
    root->AddComponent<uikit::CanvasGroup>();
    auto* popup = root->AddComponent<MessagePopup>();
    RectTransform* panel = uikit::Band("Panel", root->transform(), {0.08f, 0.2f}, {0.92f, 0.8f});
    auto* face = panel->gameObject()->AddComponent<uikit::Image>();
    face->SetColor(uikit::DefaultTheme().panel);
    auto* header = uikit::Place("Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -110}, {480, 140});
    // The title is a picture with words in it, so the three language versions are handed to a
    // LocalizedImage and no text key is used.
    auto* picture = header->gameObject()->AddComponent<LocalizedImage>();
    picture->targetImage = header->gameObject()->AddComponent<uikit::Image>();
    picture->targetImage->SetRaycastTarget(false);
    picture->esImage = art.paused.spanish;
    picture->frImage = art.paused.french;
    picture->enImage = art.paused.english;
    // The three buttons are each 0.14 of the panel high with gaps of 0.02, stepping down from 0.76
    // to 0.3, where the sound panel begins.
    KeyButton(uikit::Band("ContinueButton", panel, {0.1f, 0.62f}, {0.9f, 0.76f}), "PAUSE_CONTINUE",
              [popup] { popup->OnContinueGameButtonPressed(); });
    KeyButton(uikit::Band("RulesButton", panel, {0.1f, 0.46f}, {0.9f, 0.6f}), "PAUSE_RULES",
              [popup] { popup->OnTutorialButtonPressed(); });
    KeyButton(uikit::Band("LeaveButton", panel, {0.1f, 0.3f}, {0.9f, 0.44f}), "PAUSE_LEAVE",
              [popup] { popup->OnConfirmLeavingGameButtonPressed(); });
    BuildSoundPanel(panel, popup, sounds);
    // The popup is returned still inactive; whoever opens it has to activate it.
    return popup;
}

// Caption and value on one row of the end panel.
uikit::Text* PanelRow(const std::string& name, RectTransform* box, const std::string& key, float y1, float height,
                      uikit::Text** caption = nullptr) {
    // `y1` is the row's top edge, so a row at 0.9 with height 0.05 fills 0.85 to 0.9 and the next
    // can start at 0.85.
    const float y0 = y1 - height;
    uikit::Text* left = KeyLabel(uikit::Band(name + "Caption", box, {0.06f, y0}, {0.62f, y1}), TextStyle::Body, key);
    left->SetAlignment(uikit::TextAnchor::MiddleLeft);
    // Most rows have no further use for the caption, so it is passed out only when the caller asks
    // for it.
    if (caption) *caption = left;
    uikit::Text* value = Label(uikit::Band(name, box, {0.62f, y0}, {0.94f, y1}), TextStyle::Body, "0");
    value->SetAlignment(uikit::TextAnchor::MiddleRight);
    return value;
}

// Builds the end panel with its rows of results, the stack icons, the continue button and the
// timed clip that reveals them. It is returned inactive.
GameOverController* BuildEndPanel(Transform* canvas) {
    const GameArt& art = TheGameArt();
    GameObject* root = uikit::CreateUIObject("GameOver", canvas);
    root->SetActive(false);
    uikit::MakeOverlay(*root, 60);
    root->AddComponent<uikit::CanvasGroup>();
    auto* panel = root->AddComponent<GameOverController>();
    RectTransform* box = uikit::Band("Panel", root->transform(), {0.04f, 0.07f}, {0.96f, 0.93f});
    box->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    panel->m_titleLabel = KeyLabel(uikit::Band("Title", box, {0, 0.9f}, {1, 0.99f}, 16), TextStyle::Title, "GAMEOVER_TITLE", 52);
    // Four rows from 0.9 downwards end at 0.7, which is the top of the stack icons. Changing this
    // height means moving the bands below as well.
    constexpr float kRow = 0.05f;
    panel->usedCardsLabel = PanelRow("UsedCards", box, "GAMEOVER_USED_CARDS", 0.9f, kRow);
    panel->unusedCardsLabel = PanelRow("UnusedCards", box, "GAMEOVER_UNUSED_CARDS", 0.85f, kRow);
    panel->bestComboLabel = PanelRow("BestCombo", box, "GAMEOVER_BEST_COMBO", 0.8f, kRow);
    panel->amountStacksCompletedLabel = PanelRow("Stacks", box, "GAMEOVER_STACKS", 0.75f, kRow);
    // Two rows of ten: more columns than a deck can close.
    RectTransform* stacks = uikit::Band("StackIcons", box, {0.08f, 0.56f}, {0.92f, 0.7f});
    for (int i = 0; i < kStackIcons; ++i) {
        // Ten cells per row, centred: icon 0 is at x 0.05 in the upper row, icon 13 at x 0.35 in
        // the lower one. stackImages therefore runs left to right, upper row first.
        const float x = (static_cast<float>(i % 10) + 0.5f) / 10.0f, y = i < 10 ? 0.75f : 0.25f;
        auto* icon = uikit::Place("Stack" + std::to_string(i + 1), stacks, {x, y}, {x, y}, {0, 0}, {54, 75});
        auto* image = icon->gameObject()->AddComponent<uikit::Image>();
        image->SetSprite(art.stackOff);
        image->SetRaycastTarget(false);
        panel->stackImages.push_back(image);
    }
    panel->completedStackOnSprite = art.stackOn;
    panel->completedStackOffSprite = art.stackOff;
    panel->m_gamePointsLabel = PanelRow("GamePoints", box, "GAMEOVER_POINTS", 0.55f, kRow);
    panel->m_timeBonusPointsLabel = PanelRow("TimeBonus", box, "GAMEOVER_TIME_BONUS", 0.5f, kRow);
    uikit::Text* totalCaption = nullptr;
    // The caption is fetched here because the total's row is taller and both of its texts get a
    // larger font.
    panel->m_totalPointsLabel = PanelRow("Total", box, "GAMEOVER_TOTAL", 0.45f, 0.07f, &totalCaption);
    panel->m_totalPointsLabel->SetFontSize(60);
    totalCaption->SetFontSize(52);
    // Builds a row for a best score with a "new" mark that starts hidden. The caption and the mark
    // are written through the pointers straight into the panel's fields, while the value label is
    // returned.
    auto best = [&](const std::string& name, const std::string& key, float y1, uikit::Text** caption, uikit::Text** mark) {
        uikit::Text* value = PanelRow(name, box, key, y1, 0.06f, caption);
        *mark = KeyLabel(uikit::Band(name + "New", box, {0.5f, y1 - 0.06f}, {0.72f, y1}), TextStyle::Body, "GAMEOVER_NEW", 34);
        (*mark)->SetColor(L::kNewBestColor);
        (*mark)->gameObject()->SetActive(false);
        return value;
    };
    panel->m_bestTodayLabel = best("BestToday", "GAMEOVER_BEST_TODAY", 0.34f, &panel->m_bestTodayText, &panel->m_bestTodayNewText);
    panel->m_bestAllTimeLabel =
        best("BestAllTime", "GAMEOVER_BEST_ALLTIME", 0.27f, &panel->m_bestAllTimeText, &panel->m_bestAllTimeNewText);
    // The callback is left empty because the two listeners below need the finished button.
    auto next = KeyButton(uikit::Band("ContinueButton", box, {0.15f, 0.04f}, {0.85f, 0.15f}), "GAMEOVER_CONTINUE", {});
    uikit::Button* button = next.button;
    // The call that receives the button is added ahead of the one that continues. The lambda
    // copies the button's pointer, so it does not depend on the local ButtonParts.
    button->onClick.AddListener([panel, button] { panel->DisableButtonAfterTapped(button); });
    button->onClick.AddListener([panel] { panel->OnContinueButtonTapped(); });
    panel->m_continueButton = button;
    uikit::Animation* animation = AddClip(root, "GameOver", kPanelLength);
    // The reveal is timed by these events: stacks at 0.3 s, used cards at 0.6, points at 1.3 and
    // total at 2.0, with 0.4 s left before the clip ends. The callbacks hold a raw pointer to the
    // panel, which sits on the same object as the clip.
    animation->AddEvent("GameOver", {0.3f, "StartShowingStacks", [panel] { panel->StartShowingStacks(); }});
    animation->AddEvent("GameOver", {0.6f, "PlayUsedCardsSound", [panel] { panel->PlayUsedCardsSound(); }});
    animation->AddEvent("GameOver", {1.3f, "PlayPointSound", [panel] { panel->PlayPointSound(); }});
    animation->AddEvent("GameOver", {2.0f, "PlayTotalPointSound", [panel] { panel->PlayTotalPointSound(); }});
    return panel;
}

// The home screen, built inactive: nothing shows it, so the game deals at once.
GameObject* BuildHomeScreen(Transform* canvas) {
    GameObject* root = uikit::CreateUIObject("HomeScreen", canvas);
    root->SetActive(false);
    uikit::MakeOverlay(*root, 70, uikit::DefaultTheme().panel);
    root->AddComponent<uikit::CanvasGroup>();
    auto* home = root->AddComponent<HomeController>();
    KeyLabel(uikit::Band("Title", root->transform(), {0.05f, 0.55f}, {0.95f, 0.7f}), TextStyle::Title, "HOME_TITLE", 72);
    KeyButton(uikit::Band("PlayButton", root->transform(), {0.2f, 0.3f}, {0.8f, 0.38f}), "HOME_PLAY",
              [home] { home->OnPlayButtonTapped(); });
    // The manager holds the object itself here, not a component as with the other panels.
    return root;
}

}  // namespace

// Fills the template that the board's cards are made from. A card starts out showing its back, and
// its collider matches the sprite's size.
void BuildCardTemplate(GameObject& root) {
    const GameArt& art = TheGameArt();
    auto* renderer = root.AddComponent<uikit::SpriteRenderer>();
    renderer->SetSize({L::kCardWidth, L::kCardHeight});
    renderer->SetSprite(art.back);
    root.AddComponent<uikit::BoxCollider2D>()->SetSize({L::kCardWidth, L::kCardHeight});
    auto* view = root.AddComponent<CardView>();
    view->m_cardReverseSprite = art.back;
    // The suit order comes from GameArt: hearts, diamonds, spades, clubs. In each array the card's
    // number minus 1 is the index.
    view->m_heartSprites = art.faces[0];
    view->m_diamondSprites = art.faces[1];
    view->m_spadeSprites = art.faces[2];
    view->m_cloverSprites = art.faces[3];
}

// Fills the template for the popup that shows a picture and a number of points. It is anchored to
// the middle of its parent and shifted up by 470 canvas units.
void BuildPointsPopupTemplate(GameObject& root) {
    const GameArt& art = TheGameArt();
    auto* rect = root.AddComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Narrow enough to stay whole over the outer columns.
    rect->SetSizeDelta({320, 200});
    rect->SetAnchoredPosition({0, 470});
    auto* popup = root.AddComponent<PointsImageAnimationController>();
    // The picture fills the top 94 of the popup's 200 units, and the number's band takes the lower
    // 45 percent, or 90, so the two do not overlap.
    auto* picture = uikit::Place("Picture", rect, {0.5f, 1}, {0.5f, 1}, {0, -47}, {320, 94});
    popup->m_pointsAnimationImage = picture->gameObject()->AddComponent<uikit::Image>();
    popup->m_pointsAnimationImage->SetRaycastTarget(false);
    popup->m_pointsAnimationText =
        Label(uikit::Band("Number", rect, {0, 0}, {1, 0.45f}), TextStyle::Title, "", 68);
    // Readable over a white card as over the table.
    auto* outline = popup->m_pointsAnimationText->gameObject()->AddComponent<uikit::Outline>();
    outline->SetEffectColor(Color(0.05f, 0.08f, 0.1f));
    outline->SetEffectDistance({3, -3});
    // "21!" reads the same in the three languages, so a single picture does for it.
    popup->m_21pointsSprite = art.sum21;
    popup->m_wildSpriteSpanish = art.wild.spanish;
    popup->m_wildSpriteEnglish = art.wild.english;
    popup->m_wildSpriteFrench = art.wild.french;
    popup->m_5cardsSpriteSpanish = art.fiveCards.spanish;
    popup->m_5cardsSpriteEnglish = art.fiveCards.english;
    popup->m_5cardsSpriteFrench = art.fiveCards.french;
    popup->m_bigComboSpriteSpanish = art.bigCombo.spanish;
    popup->m_bigComboSpriteEnglish = art.bigCombo.english;
    popup->m_bigComboSpriteFrench = art.bigCombo.french;
    popup->m_superComboSpriteSpanish = art.superCombo.spanish;
    popup->m_superComboSpriteEnglish = art.superCombo.english;
    popup->m_superComboSpriteFrench = art.superCombo.french;
    popup->m_noBustBonusSpanish = art.noBust.spanish;
    popup->m_noBustBonusEnglish = art.noBust.english;
    popup->m_noBustBonusFrench = art.noBust.french;
    auto* animation = AddClip(&root, "Points", kPopupLength);
    // The number starts to move halfway through the 1.2 s clip, and the finishing call comes at
    // its very end.
    animation->AddEvent("Points", {kPopupCountAt, "OnStartMovingPoints", [popup] { popup->OnStartMovingPoints(); }});
    animation->AddEvent("Points", {kPopupLength, "OnAnimationFinished", [popup] { popup->OnAnimationFinished(); }});
}

// The entry point, and its order matters: sounds come before the pause popup that takes their
// sources, the canvas before the labels placed on it, and the Game object is activated last.
void BuildGameScene() {
    const GameArt& art = TheGameArt();
    const float r = ScreenHeightOverWidth();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // Half the visible height, so the camera shows 10 world units from -5 to 5. AtWorld has the
    // same figures built in and must change along with this one.
    camera->SetOrthographicSize(5);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Behind everything at z = 5. At 12 units high it overlaps the 10 visible ones, and at 40 wide
    // it covers screens up to four times as wide as they are high.
    WorldSprite("Table", nullptr, {0, 0, 5}, {40, 12}, art.table);

    uikit::EventSystem* events = LiveEventSystem();
    if (!events) events = GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();

    // The one text table outlives the scene: a later scene's copy removes itself.
    GameObject::Create("GameTexts")->AddComponent<LocalizationManager>();

    GameObject* game = GameObject::Create("Game");
    // Off while the board, sounds, screen and panels are being attached, so its components are not
    // running with half of their references.
    game->SetActive(false);
    auto* manager = game->AddComponent<GameManager>();
    manager->m_eventSystem = events;
    game->AddComponent<FPSTarget>();
    manager->soundManager = BuildSounds(game);

    GameObject* boardObject = GameObject::Create("Board", game->transform());
    auto* board = boardObject->AddComponent<Board>();
    manager->m_board = board;
    // The board keeps the card template's name, which has to match the registered one.
    board->m_cardTemplate = std::string(kGameCardTemplate.name);
    GameObject* initial = GameObject::Create("InitialDeck", boardObject->transform());
    initial->transform()->SetPosition({L::kDeckFirstX, L::kDeckY, 1});
    board->initialDeck = initial->AddComponent<InitialDeck>();
    GameObject* deckObject = GameObject::Create("DrawingDeck", boardObject->transform());
    // The deck object stands midway between its first and last card, which centres its rectangle
    // on the spread.
    deckObject->transform()->SetPosition({(L::kDeckFirstX + L::kDeckLastX) / 2.0f, L::kDeckY, 1});
    auto* deck = deckObject->AddComponent<DrawingDeck>();
    GameObject* first = GameObject::Create("FirstCardPosition", deckObject->transform());
    first->transform()->SetPosition({L::kDeckFirstX, L::kDeckY, 1});
    GameObject* last = GameObject::Create("LastCardPosition", deckObject->transform());
    last->transform()->SetPosition({L::kDeckLastX, L::kDeckY, 1});
    deck->m_firstCardPosition = first->transform();
    deck->m_lastCardPosition = last->transform();
    // From the left edge of the first card to the right edge of the last: the distance between
    // their centres plus one card width. Centres at -1 and 2 with cards 1 wide would give 4.
    deck->m_rectSize = {L::kDeckLastX - L::kDeckFirstX + L::kCardWidth, L::kCardHeight};
    board->drawingDeck = deck;
    GameObject* current = GameObject::Create("CurrentCard", boardObject->transform());
    current->transform()->SetPosition({L::kCurrentX, L::kDeckY, 1});
    board->currentPlayableCard = current->AddComponent<CurrentPlayableCard>();
    GameObject* discarded = GameObject::Create("DiscardedCards", boardObject->transform());
    discarded->transform()->SetPosition({0, 0, 1});
    board->deletedCards = discarded->transform();

    // A root object of its own, outside Game, which is why button paths begin with "GameCanvas/"
    // and column paths with "Game/Board/".
    GameObject* canvasObject = uikit::CreateUIObject("GameCanvas");
    uikit::MakeOverlay(*canvasObject, 0, std::nullopt);
    auto* scaler = canvasObject->AddComponent<uikit::CanvasScaler>();
    scaler->SetUiScaleMode(uikit::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, kReferenceHeight});
    // A match of 1 scales by height alone. The canvas is then 1920 units tall and 1920 / r wide,
    // for example 960 on a screen twice as high as it is wide.
    scaler->SetMatchWidthOrHeight(1.0f);
    Transform* canvas = canvasObject->transform();
    // The label is built as an argument, so it exists before its column does and can be stored in
    // it straight away.
    for (int i = 0; i < L::kColumns; ++i) BuildColumn(i, boardObject->transform(), board, BuildColumnLabel(i, canvas));
    board->cardsRemainingText =
        Label(AtWorld("CardsRemaining", canvas, {(L::kDeckFirstX + L::kDeckLastX) / 2.0f, L::kDeckY - 1.0f}, {400, 70}),
              TextStyle::Body, "", 48);
    board->cardsRemainingText->gameObject()->SetActive(false);
    // kReferenceHeight / r is the full canvas width, so the hint's box spans the screen whatever
    // its shape.
    RectTransform* hint = AtWorld("Hint", canvas, {0, -1.75f}, {kReferenceHeight / r, 70});
    KeyLabel(hint, TextStyle::Caption, "GAMEPLAY_HINT", 40)->SetAlignment(uikit::TextAnchor::MiddleCenter);
    hint->gameObject()->SetActive(false);
    board->tutorialContainer = hint->gameObject();
    // Placed under the current card by using that card's x and a point 1.05 units below the deck's
    // line.
    RectTransform* wild = AtWorld("WildWarning", canvas, {L::kCurrentX, L::kDeckY - 1.05f}, {260, 76});
    board->wildWarningImage = wild->gameObject()->AddComponent<uikit::Image>();
    board->wildWarningImage->SetRaycastTarget(false);
    AddClip(wild->gameObject(), "Pulse", 0.8f, uikit::WrapMode::Loop);
    // Hidden from the start; the board gets the container to switch it on and the three language
    // pictures to choose from.
    wild->gameObject()->SetActive(false);
    board->wildWarningContainer = wild->gameObject();
    board->wildSpriteEnglish = art.wild.english;
    board->wildSpriteSpanish = art.wild.spanish;
    board->wildSpriteFrench = art.wild.french;

    // These four panels share the one canvas, and the manager reaches them through the fields set
    // here. The pause popup also needs manager->soundManager, which was filled in earlier.
    manager->m_gameplayUI = BuildScreen(canvasObject);
    manager->m_messagePopup = BuildPausePopup(canvas, manager->soundManager);
    manager->m_gameOverController = BuildEndPanel(canvas);
    manager->m_homeScreen = BuildHomeScreen(canvas);
    // The references are complete, so the game, its board and its columns become active together.
    game->SetActive(true);
}

}  // namespace Quinterra::App
