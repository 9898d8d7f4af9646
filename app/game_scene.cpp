#include "app/game_scene.h"

#include <string>

#include "app/game_art.h"
#include "game/board.h"
#include "game/card_view.h"
#include "game/game_manager.h"
#include "game/game_over_controller.h"
#include "game/gameplay_ui.h"
#include "game/localization_manager.h"
#include "game/points_image_animation_controller.h"
#include "game/sound_manager.h"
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
constexpr float kReferenceHeight = 1920.0f;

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
    const float r = ScreenHeightOverWidth();
    const Vector2 anchor(0.5f + world.x * r / 10.0f, (world.y + 5.0f) / 10.0f);
    return uikit::Place(name, canvas, anchor, anchor, {0, 0}, size);
}

uikit::Text* Label(RectTransform* rect, TextStyle style, const std::string& text, int size = 0) {
    uikit::Text* label = uikit::AddLabel(rect, style, text);
    if (size > 0) label->SetFontSize(size);
    label->SetRaycastTarget(false);
    return label;
}

uikit::EventSystem* LiveEventSystem() {
    if (uikit::EventSystem* current = uikit::EventSystem::current()) return current;
    uikit::EventSystem* found = nullptr;
    engine::detail::ForEachObject([&](GameObject& g) {
        if (!found) found = g.GetComponent<uikit::EventSystem>();
    });
    return found;
}

void BuildColumn(int index, Transform* parent, Board* board, JackPointsContainer* label) {
    const GameArt& art = TheGameArt();
    const float x = L::ColumnX(index);
    const float top = L::kFirstCardY + L::kCardHeight / 2.0f + 0.07f;
    const float bottom = L::kFirstCardY + (L::kLastCardY - L::kFirstCardY) * 4.0f / 5.0f - L::kCardHeight / 2.0f - 0.07f;
    const Vector2 size(L::kCardWidth + 0.1f, top - bottom);
    GameObject* object = WorldSprite("Column" + std::to_string(index + 1), parent, {x, (top + bottom) / 2.0f, 1.0f},
                                     size, art.columnSlot);
    object->SetActive(false);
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
    GameObject* arrow = WorldSprite("Arrow", object->transform(), {x, top + 0.35f, 0.5f}, {0.45f, 0.45f}, art.arrow);
    AddClip(arrow, "Bounce", 0.6f, uikit::WrapMode::Loop);
    arrow->SetActive(false);
    column->m_columnArrowAnimation = arrow;
    // The topmost decoration: cards go in under it.
    GameObject* banner = WorldSprite("Exceeded", object->transform(), {x, 0.9f, 0.5f}, {1.05f, 0.31f}, art.exceeded.english);
    AddClip(banner, "Exceeded", kBannerLength)
        ->AddEvent("Exceeded", {kBannerLength, "Hide", [banner] { banner->SetActive(false); }});
    banner->SetActive(false);
    column->m_exceededAnimation = banner;
    column->m_exceededSpriteEnglish = art.exceeded.english;
    column->m_exceededSpriteSpanish = art.exceeded.spanish;
    column->m_exceededSpriteFrench = art.exceeded.french;
    object->SetActive(true);
    board->cardContainers.push_back(column);
}

JackPointsContainer* BuildColumnLabel(int index, Transform* canvas) {
    RectTransform* rect = AtWorld("ColumnPoints" + std::to_string(index + 1), canvas, {L::ColumnX(index), -1.2f}, {200, 80});
    auto* points = rect->gameObject()->AddComponent<JackPointsContainer>();
    AddClip(rect->gameObject(), "Change", 0.2f);
    points->m_oneNumberLabel = Label(uikit::Stretch("One", rect), TextStyle::Title, "0", 56);
    points->m_twoNumbersLabel1 = Label(uikit::Band("Min", rect, {0, 0}, {0.45f, 1}), TextStyle::Body, "", 44);
    points->m_twoNumbersLabel2 = Label(uikit::Band("Max", rect, {0.55f, 0}, {1, 1}), TextStyle::Body, "", 44);
    auto* divider = uikit::Place("Divider", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 56});
    points->m_divisorLine = divider->gameObject()->AddComponent<uikit::Image>();
    points->m_divisorLine->SetRaycastTarget(false);
    points->m_twoNumbersLabel1->gameObject()->SetActive(false);
    points->m_twoNumbersLabel2->gameObject()->SetActive(false);
    divider->gameObject()->SetActive(false);
    return points;
}

SoundManager* BuildSounds(GameObject* parent) {
    auto* sounds = parent->AddComponent<SoundManager>();
    auto source = [&](const char* name) {
        return GameObject::Create(name, parent->transform())->AddComponent<media::AudioSource>();
    };
    sounds->m_musicAudioSource = source("Music");
    sounds->m_cardsAudioSource = source("Cards");
    sounds->m_sfxAudioSource = source("Effects");
    sounds->m_combosAudioSource = source("Combos");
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
    return sounds;
}

// Error marks, clock and points along the top; undo and pause along the bottom.
GameplayUI* BuildScreen(GameObject* canvasObject) {
    const GameArt& art = TheGameArt();
    Transform* canvas = canvasObject->transform();
    auto* ui = canvasObject->AddComponent<GameplayUI>();
    RectTransform* top = uikit::Band("TopBar", canvas, {0, 0.86f}, {1, 0.99f}, 24);
    ui->m_clock = top->gameObject()->AddComponent<uikit::Image>();
    ui->m_clock->SetColor(Color(0, 0, 0, 0.35f));
    ui->m_clock->SetRaycastTarget(false);
    ui->m_countdownLabel = Label(uikit::Band("Clock", top, {0, 0}, {0.33f, 1}), TextStyle::Title, "3:00", 84);
    ui->m_pointsLabel = Label(uikit::Band("Points", top, {0.33f, 0}, {0.67f, 1}), TextStyle::Title, "0", 84);
    RectTransform* marks = uikit::Band("Errors", top, {0.67f, 0}, {1, 1});
    for (int i = 0; i < 3; ++i) {
        auto* mark = uikit::Place("Error" + std::to_string(i + 1), marks, {0.2f + 0.3f * static_cast<float>(i), 0.5f},
                                  {0.2f + 0.3f * static_cast<float>(i), 0.5f}, {0, 0}, {80, 80});
        auto* image = mark->gameObject()->AddComponent<uikit::Image>();
        image->SetSprite(art.whiteCircle);
        image->SetRaycastTarget(false);
        ui->m_errorIndicators[static_cast<std::size_t>(i)] = image;
    }
    ui->m_whiteCircleSprite = art.whiteCircle;
    ui->m_gameErrorSprite = art.errorMark;
    auto undo = uikit::AddButton(uikit::Place("UndoButton", canvas, {0.25f, 0.045f}, {0.25f, 0.045f}, {0, 0}, {300, 110}),
                                 "UNDO", [ui] { ui->OnRollBackButtonTapped(); });
    auto pause = uikit::AddButton(uikit::Place("PauseButton", canvas, {0.75f, 0.045f}, {0.75f, 0.045f}, {0, 0}, {300, 110}),
                                  "PAUSE", [ui] { ui->OnLeaveGameButtonTapped(); });
    ui->m_rollBackButton = undo.button;
    ui->m_pauseButton = pause.button;
    RectTransform* end = uikit::Band("EndOfGame", canvas, {0, 0.5f}, {1, 0.6f});
    ui->endOfGameLabel = Label(end, TextStyle::Title, "", 52);
    end->gameObject()->SetActive(false);
    ui->m_popupLayer = uikit::Stretch("Popups", canvas);
    ui->m_pointsPopupTemplate = std::string(kPointsPopupTemplate.name);
    return ui;
}

MessagePopup* BuildPausePopup(Transform* canvas) {
    GameObject* root = uikit::CreateUIObject("PausePopup", canvas);
    uikit::MakeOverlay(*root, 50);
    root->AddComponent<uikit::CanvasGroup>();
    auto* popup = root->AddComponent<MessagePopup>();
    RectTransform* panel = uikit::Band("Panel", root->transform(), {0.1f, 0.3f}, {0.9f, 0.7f});
    auto* face = panel->gameObject()->AddComponent<uikit::Image>();
    face->SetColor(uikit::DefaultTheme().panel);
    Label(uikit::Band("Title", panel, {0, 0.78f}, {1, 0.96f}), TextStyle::Title, "PAUSE");
    uikit::AddButton(uikit::Band("ContinueButton", panel, {0.1f, 0.55f}, {0.9f, 0.74f}), "CONTINUE",
                     [popup] { popup->OnContinueGameButtonPressed(); });
    uikit::AddButton(uikit::Band("RulesButton", panel, {0.1f, 0.31f}, {0.9f, 0.5f}), "RULES",
                     [popup] { popup->OnTutorialButtonPressed(); });
    uikit::AddButton(uikit::Band("LeaveButton", panel, {0.1f, 0.07f}, {0.9f, 0.26f}), "LEAVE",
                     [popup] { popup->OnConfirmLeavingGameButtonPressed(); });
    root->SetActive(false);
    return popup;
}

GameOverController* BuildEndPanel(Transform* canvas) {
    GameObject* root = uikit::CreateUIObject("GameOver", canvas);
    uikit::MakeOverlay(*root, 60);
    root->AddComponent<uikit::CanvasGroup>();
    auto* panel = root->AddComponent<GameOverController>();
    RectTransform* box = uikit::Band("Panel", root->transform(), {0.06f, 0.18f}, {0.94f, 0.82f});
    box->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    panel->m_titleLabel = Label(uikit::Band("Title", box, {0, 0.86f}, {1, 0.98f}, 24), TextStyle::Title, "GAME OVER", 44);
    const char* names[] = {"UsedCards", "UnusedCards", "BestCombo", "Stacks", "GamePoints", "TimeBonus", "Total"};
    const char* captions[] = {"Cards used", "Cards left", "Best streak", "Columns closed", "Points", "Time bonus", "TOTAL"};
    uikit::Text* values[7];
    for (int i = 0; i < 7; ++i) {
        const float y1 = 0.84f - 0.085f * static_cast<float>(i), y0 = y1 - 0.08f;
        Label(uikit::Band(std::string(names[i]) + "Caption", box, {0.06f, y0}, {0.6f, y1}), TextStyle::Body, captions[i])
            ->SetAlignment(uikit::TextAnchor::MiddleLeft);
        values[i] = Label(uikit::Band(names[i], box, {0.6f, y0}, {0.94f, y1}), TextStyle::Body, "0");
        values[i]->SetAlignment(uikit::TextAnchor::MiddleRight);
    }
    panel->usedCardsLabel = values[0];
    panel->unusedCardsLabel = values[1];
    panel->bestComboLabel = values[2];
    panel->amountStacksCompletedLabel = values[3];
    panel->m_gamePointsLabel = values[4];
    panel->m_timeBonusPointsLabel = values[5];
    panel->m_totalPointsLabel = values[6];
    values[6]->SetFontSize(56);
    auto next = uikit::AddButton(uikit::Band("ContinueButton", box, {0.15f, 0.04f}, {0.85f, 0.16f}), "CONTINUE",
                                 [panel] { panel->OnContinueButtonTapped(); });
    panel->m_continueButton = next.button;
    root->SetActive(false);
    return panel;
}

}  // namespace

void BuildCardTemplate(GameObject& root) {
    const GameArt& art = TheGameArt();
    auto* renderer = root.AddComponent<uikit::SpriteRenderer>();
    renderer->SetSize({L::kCardWidth, L::kCardHeight});
    renderer->SetSprite(art.back);
    root.AddComponent<uikit::BoxCollider2D>()->SetSize({L::kCardWidth, L::kCardHeight});
    auto* view = root.AddComponent<CardView>();
    view->m_cardReverseSprite = art.back;
    view->m_heartSprites = art.faces[0];
    view->m_diamondSprites = art.faces[1];
    view->m_spadeSprites = art.faces[2];
    view->m_cloverSprites = art.faces[3];
}

void BuildPointsPopupTemplate(GameObject& root) {
    const GameArt& art = TheGameArt();
    auto* rect = root.AddComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({480, 240});
    rect->SetAnchoredPosition({0, 470});
    auto* popup = root.AddComponent<PointsImageAnimationController>();
    auto* picture = uikit::Place("Picture", rect, {0.5f, 1}, {0.5f, 1}, {0, -70}, {480, 140});
    popup->m_pointsAnimationImage = picture->gameObject()->AddComponent<uikit::Image>();
    popup->m_pointsAnimationImage->SetRaycastTarget(false);
    popup->m_pointsAnimationText =
        Label(uikit::Band("Number", rect, {0, 0}, {1, 0.4f}), TextStyle::Title, "", 72);
    // Readable over a white card as over the table.
    auto* outline = popup->m_pointsAnimationText->gameObject()->AddComponent<uikit::Outline>();
    outline->SetEffectColor(Color(0.05f, 0.08f, 0.1f));
    outline->SetEffectDistance({3, -3});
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
    animation->AddEvent("Points", {kPopupCountAt, "OnStartMovingPoints", [popup] { popup->OnStartMovingPoints(); }});
    animation->AddEvent("Points", {kPopupLength, "OnAnimationFinished", [popup] { popup->OnAnimationFinished(); }});
}

void BuildGameScene() {
    const GameArt& art = TheGameArt();
    const float r = ScreenHeightOverWidth();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    WorldSprite("Table", nullptr, {0, 0, 5}, {40, 12}, art.table);

    uikit::EventSystem* events = LiveEventSystem();
    if (!events) events = GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();

    GameObject* game = GameObject::Create("Game");
    game->SetActive(false);
    auto* manager = game->AddComponent<GameManager>();
    manager->m_eventSystem = events;
    game->AddComponent<LocalizationManager>();
    manager->soundManager = BuildSounds(game);

    GameObject* boardObject = GameObject::Create("Board", game->transform());
    auto* board = boardObject->AddComponent<Board>();
    manager->m_board = board;
    board->m_cardTemplate = std::string(kGameCardTemplate.name);
    GameObject* initial = GameObject::Create("InitialDeck", boardObject->transform());
    initial->transform()->SetPosition({L::kDeckFirstX, L::kDeckY, 1});
    board->initialDeck = initial->AddComponent<InitialDeck>();
    GameObject* deckObject = GameObject::Create("DrawingDeck", boardObject->transform());
    deckObject->transform()->SetPosition({(L::kDeckFirstX + L::kDeckLastX) / 2.0f, L::kDeckY, 1});
    auto* deck = deckObject->AddComponent<DrawingDeck>();
    GameObject* first = GameObject::Create("FirstCardPosition", deckObject->transform());
    first->transform()->SetPosition({L::kDeckFirstX, L::kDeckY, 1});
    GameObject* last = GameObject::Create("LastCardPosition", deckObject->transform());
    last->transform()->SetPosition({L::kDeckLastX, L::kDeckY, 1});
    deck->m_firstCardPosition = first->transform();
    deck->m_lastCardPosition = last->transform();
    deck->m_rectSize = {L::kDeckLastX - L::kDeckFirstX + L::kCardWidth, L::kCardHeight};
    board->drawingDeck = deck;
    GameObject* current = GameObject::Create("CurrentCard", boardObject->transform());
    current->transform()->SetPosition({L::kCurrentX, L::kDeckY, 1});
    board->currentPlayableCard = current->AddComponent<CurrentPlayableCard>();
    GameObject* discarded = GameObject::Create("DiscardedCards", boardObject->transform());
    discarded->transform()->SetPosition({0, 0, 1});
    board->deletedCards = discarded->transform();

    GameObject* canvasObject = uikit::CreateUIObject("GameCanvas");
    uikit::MakeOverlay(*canvasObject, 0, std::nullopt);
    auto* scaler = canvasObject->AddComponent<uikit::CanvasScaler>();
    scaler->SetUiScaleMode(uikit::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, kReferenceHeight});
    scaler->SetMatchWidthOrHeight(1.0f);
    Transform* canvas = canvasObject->transform();
    for (int i = 0; i < L::kColumns; ++i) BuildColumn(i, boardObject->transform(), board, BuildColumnLabel(i, canvas));
    board->cardsRemainingText =
        Label(AtWorld("CardsRemaining", canvas, {(L::kDeckFirstX + L::kDeckLastX) / 2.0f, L::kDeckY - 1.0f}, {400, 70}),
              TextStyle::Body, "", 48);
    board->cardsRemainingText->gameObject()->SetActive(false);
    RectTransform* hint = AtWorld("Hint", canvas, {0, -1.75f}, {kReferenceHeight / r, 70});
    Label(hint, TextStyle::Caption, "Tap a column to place the card", 40)->SetAlignment(uikit::TextAnchor::MiddleCenter);
    hint->gameObject()->SetActive(false);
    board->tutorialContainer = hint->gameObject();
    RectTransform* wild = AtWorld("WildWarning", canvas, {L::kCurrentX, L::kDeckY - 1.05f}, {260, 76});
    board->wildWarningImage = wild->gameObject()->AddComponent<uikit::Image>();
    board->wildWarningImage->SetRaycastTarget(false);
    AddClip(wild->gameObject(), "Pulse", 0.8f, uikit::WrapMode::Loop);
    wild->gameObject()->SetActive(false);
    board->wildWarningContainer = wild->gameObject();
    board->wildSpriteEnglish = art.wild.english;
    board->wildSpriteSpanish = art.wild.spanish;
    board->wildSpriteFrench = art.wild.french;

    manager->m_gameplayUI = BuildScreen(canvasObject);
    manager->m_messagePopup = BuildPausePopup(canvas);
    manager->m_gameOverController = BuildEndPanel(canvas);
    game->SetActive(true);
}

}  // namespace Quinterra::App
