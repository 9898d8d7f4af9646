/*
 * Runs the table of a card game in which columns are filled towards 21 points. PrepareBoard
 * shuffles and deals, leaving one card in play and the rest in the drawing deck. A click on a
 * column saves a snapshot for undo and starts the card's move; the column is scored when that
 * animation ends. It then either clears in a coroutine or stays, and both ways lead to
 * OnGameContainerEndedAnimation, which draws the next card or ends the game. Points and the
 * finished state live in the shared GameManager, which may be null.
 */
#include "game/board.h"

#include <algorithm>

#include "game/card_view.h"
#include "game/game_manager.h"
#include "game/gameplay_ui.h"
#include "game/localization_manager.h"
#include "game/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/text.h"

// Returns one of the caller's own references without copying it, so the arguments must outlive the
// use of the result. Any suffix other than "es" or "fr" gives the English sprite.
const std::shared_ptr<uikit::Sprite>& LanguageSprite(const std::shared_ptr<uikit::Sprite>& spanish,
                                                     const std::shared_ptr<uikit::Sprite>& french,
                                                     const std::shared_ptr<uikit::Sprite>& english) {
    const std::string suffix = LocalizationManager::Suffix();
    if (suffix == "es") return spanish;
    if (suffix == "fr") return french;
    return english;
}

// A null object or one without an Animation is passed over, so callers need not check first.
void PlayAnimationOf(engine::GameObject* object) {
    if (!object) return;
    if (auto* animation = object->GetComponent<uikit::Animation>()) animation->Play();
}

namespace {

GameManager* Game() { return GameManager::SharedManager(); }

SoundManager* Sounds() {
    GameManager* game = Game();
    return game ? game->soundManager : nullptr;
}

// Asks the manager whether the game is over, for whatever reason. With no manager the game counts
// as still running.
bool Finished() {
    GameManager* game = Game();
    return game && game->IsGameFinished();
}

}  // namespace

// ---- JackPointsContainer ---------------------------------------------------------------------

void JackPointsContainer::Start() {
    m_changePointsAnimation = gameObject()->GetComponent<uikit::Animation>();
    if (m_oneNumberLabel) m_oneNumberLabel->SetText("0");
}

// Equal totals share one label; different ones, which come from an ace, use two labels and the
// divider. A ten and a nine show 19 once, while an ace and a six show 7 and 17.
void JackPointsContainer::SetPoints(int points1, int points2) {
    const bool one = points1 == points2;
    if (m_oneNumberLabel) {
        m_oneNumberLabel->gameObject()->SetActive(one);
        if (one) m_oneNumberLabel->SetText(std::to_string(points1));
    }
    if (m_twoNumbersLabel1) {
        m_twoNumbersLabel1->gameObject()->SetActive(!one);
        m_twoNumbersLabel1->SetText(std::to_string(points1));
    }
    if (m_twoNumbersLabel2) {
        m_twoNumbersLabel2->gameObject()->SetActive(!one);
        m_twoNumbersLabel2->SetText(std::to_string(points2));
    }
    if (m_divisorLine) m_divisorLine->gameObject()->SetActive(!one);
    if (m_changePointsAnimation) m_changePointsAnimation->Play();
}

// ---- Board -----------------------------------------------------------------------------------

void Board::PrepareBoard() {
    if (wildWarningImage) wildWarningImage->SetSprite(LanguageSprite(wildSpriteSpanish, wildSpriteFrench, wildSpriteEnglish));
    // The shuffle must come before the deal, which empties this deck from the top.
    initialDeck->ShuffleCards();
    // A fresh record names no column or card, so RollBackLastAction does nothing until a column
    // has been clicked.
    m_lastUserAction = UserAction();
    engine::Input::SetMultiTouchEnabled(false);
    DealInitialCards();
}

void Board::DealInitialCards() {
    // Read once before drawing, because the loop needs the starting count to recognise the last
    // card.
    const int n = initialDeck->GetAmountOfCards();
    float delay = 0.0f;
    for (int i = 0; i < n; ++i) {
        PokerCard card;
        if (!initialDeck->DrawTopCard(card)) break;
        auto* view = engine::Object::Instantiate<CardView>(m_cardTemplate, transform());
        if (!view) break;
        view->transform()->SetPosition(initialDeck->transform()->position());
        view->SetCard(card);
        // The last card drawn becomes the first one in play and the others fill the drawing deck.
        // With 52 cards, i = 51 is the playable one.
        if (i == n - 1) currentPlayableCard->TakeInitialCardAfterDelay(view, delay);
        else drawingDeck->TakeInitialCard(view, delay);
        // Card i starts after i steps of delay, so the cards leave one after another.
        delay += sc_delayBetweenInitialCardsAnimations;
    }
    if (SoundManager* sounds = Sounds()) sounds->PlayInitialCardsSound();
}

void Board::ShowCardsRemaining() {
    if (!cardsRemainingText) return;
    cardsRemainingText->gameObject()->SetActive(true);
    cardsRemainingText->SetText(std::to_string(drawingDeck->GetAmountCards()));
}

void Board::OnContainerHasBeenClicked(CardContainerGame* column) {
    CardView* card = currentPlayableCard->GetCard();
    // A click is ignored while no card is in play or once the game has ended.
    if (!card || !column || Finished()) return;
    GameManager* game = Game();
    // The snapshot has to be complete before anything moves: the column's card list must not yet
    // contain the used card, and the counters must be those from before scoring.
    m_lastUserAction.columnAffected = column;
    m_lastUserAction.usedCard = card;
    m_lastUserAction.pointsBeforeAction = game ? game->GetPoints() : 0;
    m_lastUserAction.failsBeforeAction = game && game->m_gameplayUI ? game->m_gameplayUI->userFails() : 0;
    m_lastUserAction.previousCardsInColumn = column->GetAllCards();
    m_lastUserAction.bestCompletionsInARowBeforeAction = m_bestCompletionsInARow;
    m_lastUserAction.amountStacksCompletedBeforeAction = m_amountStacksCompleted;
    m_lastUserAction.completionsInARowBeforeAction = m_completionsInARow;
    m_lastUserAction.usedCardsBeforeAction = m_amountUsedCards;

    card->SetInteractable(false);
    // This places the card and starts its move. Scoring waits for OnCardHasFinishedAnimation.
    column->AddCard(card);
    for (CardContainerGame* c : cardContainers) c->HideArrow();
    if (tutorialContainer) tutorialContainer->SetActive(false);
    if (wildWarningContainer) wildWarningContainer->SetActive(false);
    if (game) game->OnUserStartedMovingCard();
    if (SoundManager* sounds = Sounds()) sounds->PlayMoveCardSound();
}

// Clicking a card instead of a column counts as a mistake: it gets an animation and a sound, and
// the state of the board does not change.
void Board::OnCardHasBeenClicked(CardView* cardView) {
    if (!cardView) return;
    cardView->DoErrorAnimation();
    if (SoundManager* sounds = Sounds()) sounds->PlayCardErrorSound();
}

// The pile the card now belongs to decides what follows. A card arriving in play brings up the
// arrows, and one arriving in a column has that column scored. Returning cards are not scored
// here, because RollBackLastAction scores the column itself.
void Board::OnCardHasFinishedAnimation(CardView* cardView, bool isReturning) {
    CardContainer* pile = cardView->GetContainerOrigin();
    if (pile == currentPlayableCard) {
        if (!m_hasTutorialBeenShown) {
            if (tutorialContainer) tutorialContainer->SetActive(true);
            ShowCardsRemaining();
            // Set at the first card's arrival, so the tutorial opens and the pause button is
            // enabled just once per board.
            m_hasTutorialBeenShown = true;
            if (GameManager* game = Game(); game && game->m_gameplayUI) game->m_gameplayUI->SetPauseButtonInteractable(true);
        }
        for (CardContainerGame* c : cardContainers) c->ShowArrowIfNeededWithCard(cardView);
    } else if (auto* column = dynamic_cast<CardContainerGame*>(pile); column && !isReturning) {
        UpdateColumn(column, false);
    }
}

// Scores a column after a change. The bust test comes first, so five cards adding up to 23 are a
// fail, while five adding up to 18 complete the column. An ace and a king give 11 and 21, which
// completes it through the higher total. A card with IsBlackJack() completes the column whatever
// the sum.
void Board::UpdateColumn(CardContainerGame* column, bool isRollback) {
    const int min = column->CalculateMinimumPoints();
    const int max = column->CalculateMaximumPoints();
    const bool bj = column->HasBlackJack();
    const int count = column->GetAmountCards();
    const bool sums21 = min == sc_jackPoints || max == sc_jackPoints;
    GameManager* game = Game();
    if (!bj && min >= 22 && !sums21) {
        m_completionsInARow = 0;
        if (game) game->OnUserMadeFail();
        column->ClearAllCards(deletedCards);
        column->ShowExceededAnimation();
    } else if (bj || sums21 || count == 5) {
        // Raised before the points are awarded, so the first completion in a row is passed on as
        // 1.
        m_completionsInARow += 1;
        m_amountStacksCompleted += 1;
        // Uses the count read at the top, since clearing the column empties its list.
        m_amountUsedCards += count;
        m_bestCompletionsInARow = std::max(m_bestCompletionsInARow, m_completionsInARow);
        if (game)
            game->ModifyUserPointsOnCompletedColumn(column->transform()->position(), bj, sums21, count == 5,
                                                    m_completionsInARow);
        column->ClearAllCards(deletedCards);
    } else {
        if (column->pointsContainer) column->pointsContainer->SetPoints(min, max);
        // During an undo the used card is already back in play and the streak has been restored,
        // so neither a draw nor a reset may follow.
        if (!isRollback) {
            // A card that leaves its column open also ends the streak, so completions have to come
            // from consecutive cards.
            m_completionsInARow = 0;
            // Nothing is cleared here, so the next card is drawn at once. In the other two
            // branches SendCardsToDiscarded makes this call when it is done.
            OnGameContainerEndedAnimation();
        }
    }
    ShowCardsRemaining();
}

void Board::OnGameContainerEndedAnimation() {
    // Once the game has ended nothing more is dealt (the clock, the third bust or leaving may
    // end it while a column still clears).
    if (Finished()) return;
    // This is the board's own test for an empty drawing deck, not the manager's finished state
    // checked above.
    if (IsGameFinished()) StartCoroutine(EndGameAfterUsingAllCards());
    else DrawNewCard();
}

void Board::DrawNewCard() {
    if (Finished()) return;
    CardView* top = drawingDeck->GetTopCard();
    if (!top) return;
    top->FlipCard();
    top->SetInteractable(true);
    currentPlayableCard->AddCard(top);
    ShowCardsRemaining();
    if (SoundManager* sounds = Sounds()) sounds->PlayDrawCardSound();
}

engine::Routine Board::EndGameAfterUsingAllCards() {
    GameManager* game = Game();
    if (!game || game->IsGameFinished()) co_return;
    // The manager may be destroyed during the wait. The raw pointer would not show that, but this
    // reference then tests false.
    engine::Ref<GameManager> keep = game;
    game->OnAnimationStarted();
    // The bonus needs a game without fails. It appears at the second column, hence the size check
    // before index 1.
    if (game->m_gameplayUI && game->m_gameplayUI->userFails() == 0 && cardContainers.size() > 1) {
        game->AddNoBustBonusPoints(cardContainers[1]->transform()->position());
        co_await engine::WaitForSeconds(1.0f);
        if (!keep) co_return;
    }
    // Comes after the bonus and its one-second pause, so those points are added while the game
    // still runs.
    game->FinishGame(false);
    if (game->m_gameplayUI) game->m_gameplayUI->ShowGameFinishedByCompletion();
    game->OnAnimationFinished();
}

// Undoes the last placed card. It needs a card in play as well as a recorded move, so it does
// nothing while the next card has not been drawn yet.
void Board::RollBackLastAction() {
    CardView* current = currentPlayableCard->GetCard();
    CardContainerGame* column = m_lastUserAction.columnAffected;
    if (!current || !column || !m_lastUserAction.usedCard || Finished()) return;
    // The card drawn since then goes back to the deck first, and the used card takes its place in
    // play.
    drawingDeck->RollbackCard(current);
    CardView* used = m_lastUserAction.usedCard;
    currentPlayableCard->AddCard(used);
    used->SetInteractable(true);
    m_bestCompletionsInARow = m_lastUserAction.bestCompletionsInARowBeforeAction;
    m_amountStacksCompleted = m_lastUserAction.amountStacksCompletedBeforeAction;
    m_completionsInARow = m_lastUserAction.completionsInARowBeforeAction;
    m_amountUsedCards = m_lastUserAction.usedCardsBeforeAction;
    // This list was taken before the used card was added, so that card is not put back into the
    // column. Cards the column does not accept are skipped.
    for (CardView* card : m_lastUserAction.previousCardsInColumn) {
        if (column->CanAcceptThisCard(card)) column->RollbackCard(card);
    }
    if (GameManager* game = Game())
        game->RollbackPointsAndErrors(m_lastUserAction.pointsBeforeAction, m_lastUserAction.failsBeforeAction);
    // One level deep: the record is spent.
    m_lastUserAction.columnAffected = nullptr;
    m_lastUserAction.usedCard = nullptr;
    // Must run after the cards are back, since it reads the totals from the column. Passing true
    // keeps it from drawing a card and clearing the restored streak.
    UpdateColumn(column, true);
}

void Board::ShowWildWarning(bool show) {
    if (!wildWarningContainer) return;
    wildWarningContainer->SetActive(show);
    if (show) PlayAnimationOf(wildWarningContainer);
}

// Looks at the drawing deck alone, so it is already true while the last card is in play.
// OnGameContainerEndedAnimation asks after a placed card has been scored.
bool Board::IsGameFinished() const { return drawingDeck->GetAmountCards() == 0; }

// ---- CardContainerGame -----------------------------------------------------------------------

void CardContainerGame::Start() {
    if (GameManager* game = Game()) m_board = game->GetBoard();
}

// Counts aces low for the minimum. The maximum raises a single ace by 10 if that stays within the
// limit: ace and six give 7 or 17, but ace, six and nine give 16 both times, as 26 is too much. An
// empty list gives 0.
int CardContainerGame::CalculatePoints(bool minimum, const std::vector<PokerCard>& cards) {
    int sum = 0;
    bool ace = false;
    for (const PokerCard& card : cards) {
        sum += card.Value();
        ace = ace || card.number == 1;
    }
    if (minimum) return sum;
    return ace && sum + 10 <= sc_jackPoints ? sum + 10 : sum;
}

// Copies the cards out of their views so that both overloads follow one rule. The views must not
// be null.
int CardContainerGame::CalculatePoints(bool minimum, const std::vector<CardView*>& cards) {
    std::vector<PokerCard> plain;
    plain.reserve(cards.size());
    for (const CardView* view : cards) plain.push_back(view->GetCard());
    return CalculatePoints(minimum, plain);
}

bool CardContainerGame::HasBlackJack() const {
    return std::any_of(m_cards.begin(), m_cards.end(), [](const CardView* c) { return c->GetCard().IsBlackJack(); });
}

// Works with the low total: at 15 a seven exceeds with 22, while a six lands on 21 and does not. A
// card with IsBlackJack() never exceeds.
bool CardContainerGame::WillExceedIfWeAddThisCard(CardView* cardView) const {
    if (cardView->GetCard().IsBlackJack()) return false;
    return CalculateMinimumPoints() + cardView->GetCard().Value() > sc_jackPoints;
}

engine::Vector3 CardContainerGame::CalculateNextPositionForCard() const {
    const engine::Vector3 first = m_firstCardPosition->position();
    const engine::Vector3 last = m_lastCardPosition->position();
    const float c = static_cast<float>(m_cards.size());
    // Moves down from the first position by a fifth of the distance per card already held: with
    // two cards and a distance of 5, the next one sits 2 along. Just y is interpolated.
    return {first.x, first.y + (last.y - first.y) * c / 5.0f, 1.0f};
}

void CardContainerGame::Place(CardView* cardView, bool isRollingBack) {
    // Has to be computed before the card joins m_cards, because the slot depends on the number of
    // cards already there.
    const engine::Vector3 position = CalculateNextPositionForCard();
    m_cards.push_back(cardView);
    cardView->SetInteractable(false);
    cardView->transform()->SetParent(transform());
    // Under the column's topmost decoration.
    cardView->transform()->SetSiblingIndex(std::max(transform()->childCount() - 2, 0));
    cardView->MoveToContainer(this, position, !isRollingBack, isRollingBack);
}

void CardContainerGame::AddCard(CardView* cardView) { Place(cardView, false); }

void CardContainerGame::RollbackCard(CardView* cardView) { Place(cardView, true); }

void CardContainerGame::OnPointerClick(uikit::PointerEventData&) {
    // Falls back to the manager when Start has not stored a board.
    Board* board = m_board ? m_board : (Game() ? Game()->GetBoard() : nullptr);
    if (board) board->OnContainerHasBeenClicked(this);
}

void CardContainerGame::ClearAllCards(engine::Transform* discardedContainer) {
    if (m_clearColumnShadowAnimation) m_clearColumnShadowAnimation->Play();
    StartCoroutine(SendCardsToDiscarded(discardedContainer));
}

// The container is held as a Ref because it may be destroyed while the coroutine waits; it is
// tested again for each card.
engine::Routine CardContainerGame::SendCardsToDiscarded(engine::Ref<engine::Transform> discardedContainer) {
    // The cards are moved to a local list and the column is emptied before the first wait, so the
    // column already counts as empty while they fly off.
    const std::vector<CardView*> cards = m_cards;
    m_cards.clear();
    const int n = static_cast<int>(cards.size());
    engine::Ref<GameManager> game = Game();
    if (game) game->OnAnimationStarted();
    co_await engine::WaitForSeconds(0.1f);
    // Goes from the last placed card back to the first.
    for (int i = n - 1; i >= 0; --i) {
        CardView* card = cards[static_cast<std::size_t>(i)];
        if (discardedContainer) card->transform()->SetParent(discardedContainer.Get());
        card->DoCardDanceAndMoveBottom();
        // Shares 0.2 seconds among the cards: four cards wait 0.05 each. With no cards the loop
        // body is not entered, so there is no division by zero.
        co_await engine::WaitForSeconds(0.2f / static_cast<float>(n));
    }
    if (pointsContainer) pointsContainer->SetPoints(0, 0);
    // The next card or the end of the game is started before OnAnimationFinished closes the
    // OnAnimationStarted made above.
    if (game && game->GetBoard()) game->GetBoard()->OnGameContainerEndedAnimation();
    if (game) game->OnAnimationFinished();
}

// Without a banner object the sound is left out too. The sprite is chosen before the banner is
// activated, so it appears in the current language.
void CardContainerGame::ShowExceededAnimation() {
    if (!m_exceededAnimation) return;
    if (auto* banner = m_exceededAnimation->GetComponent<uikit::SpriteRenderer>())
        banner->SetSprite(LanguageSprite(m_exceededSpriteSpanish, m_exceededSpriteFrench, m_exceededSpriteEnglish));
    if (SoundManager* sounds = Sounds()) sounds->PlayExceededSound();
    m_exceededAnimation->SetActive(true);
    PlayAnimationOf(m_exceededAnimation);
}

void CardContainerGame::ShowArrowIfNeededWithCard(CardView* cardView) {
    // Columns the card would bust get no arrow, though a click on them is still accepted.
    if (!m_columnArrowAnimation || WillExceedIfWeAddThisCard(cardView)) return;
    m_columnArrowAnimation->SetActive(true);
    PlayAnimationOf(m_columnArrowAnimation);
}

void CardContainerGame::HideArrow() {
    if (m_columnArrowAnimation) m_columnArrowAnimation->SetActive(false);
}

// Shows the totals it is given without comparing them with the cards in the column.
void CardContainerGame::UpdatePointsText(int minPoints, int maxPoints) {
    if (pointsContainer) pointsContainer->SetPoints(minPoints, maxPoints);
}
