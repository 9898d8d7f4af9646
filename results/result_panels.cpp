/*
 * Fills the smaller panels of a match result from one MatchEndData, then handles the level-up
 * popup and the rating marker. The players and medal panels first set a default look and then
 * switch parts on or off by the match's status letter, so the order inside their SetUp methods
 * matters. The local player's entry is found by id through LocalPlayerOf, and score, medal, prize
 * and coins all follow from that entry. Each SetUp also renews the panel's one subscription to
 * OnUnSubscribe, through which the panel lets go of its events.
 */
#include "results/result_panels.h"

#include <cctype>
#include <optional>

#include "account/social_facade.h"
#include "core/debugger.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "core/so_variables.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/play_records.h"
#include "data/score_records.h"
#include "platform/base/date_time.h"
#include "platform/base/number_format.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/converters.h"
#include "ui/currency_symbols.h"
#include "ui/popup_kit.h"
#include "ui/pops_manager.h"
#include "ui/ui_utilities.h"

namespace Quinterra {

namespace {

using Action = engine::Delegate<void()>;

// Null while there is no manager, so callers check the result before using it.
DataManager* Hub() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->dataManager.get() : nullptr;
}

std::string Localized(const char* key, bool upper = false) { return UIUtilities::Localized(key, upper); }

// Empty when there is no data manager. PopulateOpponent would then take any entry with a non-empty
// id as the opponent.
std::string LocalId() {
    DataManager* hub = Hub();
    return hub ? hub->GetLocalPlayerId() : std::string();
}

// Switches the text's whole game object, so anything placed under it goes with it. An unset
// reference is skipped, which lets a panel work with only some of its fields filled.
void Show(const engine::Ref<uikit::Text>& text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}

void SetText(const engine::Ref<uikit::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string ScoreText(float score) { return base::FormatNumber(score, "n0"); }

// A country's flag, the default one for none; a flag without a picture draws nothing.
void SetFlag(const engine::Ref<uikit::Image>& image, const std::string& country) {
    if (!image) return;
    ORVELManager* manager = ORVELManager::Instance();
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    image->SetSprite(texts ? texts->GetCountryFlag(country) : nullptr);
    image->SetEnabled(image->sprite() != nullptr);
}

}  // namespace

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, and a
    // plain char may be signed. The text is converted byte by byte, which suits the single status
    // and type letters compared here.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The pointer leads into match.players, so it is valid only as long as that match and its list
// stay unchanged. It is null both when the list is absent and when no entry has the id.
const Player* LocalPlayerOf(const MatchEndData& match, const std::string& localId) {
    if (!match.players) return nullptr;
    for (const Player& player : *match.players)
        if (player.id == localId) return &player;
    return nullptr;
}

// ---- players

void PlayersPanelRV::SetUp(const MatchEndData& match) {
    // Localize has to run before PopulateOpponent, which shows lookingForOpponentString when the
    // status is W.
    Localize();
    PopulatePlayer(match);
    PopulateOpponent(match);
    // Clearing first keeps a single subscription however often the panel is set up.
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&PlayersPanelRV::UnsubscribeAll>(this));
}

void PlayersPanelRV::Localize() {
    SetText(nowPlayingText, Localized("#POP_GAME_RESULT_NOW_PLAYING"));
    lookingForOpponentString = Localized("#POP_VERSUS_RANDOM_HEADER");
}

void PlayersPanelRV::PopulatePlayer(const MatchEndData& match) {
    DataManager* hub = Hub();
    // With a transparent sign-up the player sees the localized "#YOU" in upper case in place of a
    // nickname.
    const bool transparent = hub && hub->localDataManager && hub->localDataManager->hasTransparentSignUp();
    // Server text: a nickname opens no tags of its own.
    SetText(namePlayerText, transparent ? Localized("#YOU", true)
                                        : uikit::EscapeRichText(hub ? hub->GetPlayerData().nickname : std::string()));
    // Without an entry of their own the player gets an empty score, not a zero.
    const Player* own = LocalPlayerOf(match, LocalId());
    SetText(scorePlayerText, own ? ScoreText(own->score) : std::string());
    SetFlag(flagPlayerImage, hub ? hub->GetPlayerData().country : std::string());
}

void PlayersPanelRV::PopulateOpponent(const MatchEndData& match) {
    // The opponent's half is blanked before anything is decided, so the early returns below leave
    // no name, flag or score of an earlier match on screen.
    Show(nowPlayingText, false);
    Show(scoreOpponentPlayer, false);
    SetText(nameOpponentPlayer, "");
    SetFlag(flagOpponentImage, std::string());
    const std::string localId = LocalId();
    const Player* opponent = nullptr;
    // The loop does not stop at the first hit, so the last entry with another id wins: for the
    // local player, A and B in that order, B is shown.
    if (match.players)
        for (const Player& player : *match.players)
            if (player.id != localId) opponent = &player;
    const std::string status = Upper(match.status);
    // W is handled before the check for an opponent because its text needs no second entry.
    if (status == "W") {
        SetText(nameOpponentPlayer, lookingForOpponentString);
        return;
    }
    if (!opponent) return;
    const std::string nickname = uikit::EscapeRichText(opponent->nickname);
    if (status == "M") {
        Show(nowPlayingText, true);
        SetText(nameOpponentPlayer, nickname);
    } else if (status == "T") {
        // For T the nickname is put into the text only when the opponent is among the local
        // player's friends. Otherwise a general text appears that names nobody.
        DataManager* hub = Hub();
        const SocialFacade* social = hub ? hub->SocialFacade() : nullptr;
        const bool isFriend = social && social->GetFriend(opponent->id);
        SetText(nameOpponentPlayer, isFriend ? base::Format(Localized("#POP_GAME_RESULT_WAITING_FRIEND_NICK"), nickname)
                                             : Localized("#POP_VERSUS_MATCH_IN_FUTURE"));
    } else if (status == "E") {
        Show(scoreOpponentPlayer, true);
        SetText(scoreOpponentPlayer, ScoreText(opponent->score));
        SetText(nameOpponentPlayer, nickname);
    } else {
        // A status other than W, M, T or E returns before the flag and OpponentId are set, so the
        // opponent's half stays blank.
        return;
    }
    SetFlag(flagOpponentImage, opponent->country);
    OpponentId = opponent->id;
}

PlayersPanelRV* PlayersPanelRV::Build(engine::Transform* parent, const char* name) {
    using uikit::TextStyle;
    // The local player takes the left half and the opponent the right, with names above scores.
    // OpponentScore and NowPlaying use the same rectangle, which works because PopulateOpponent
    // hides both and then shows at most one: the score for E, the caption for M.
    uikit::RectTransform* area = uikit::Stretch(name, parent);
    auto* panel = area->gameObject()->AddComponent<PlayersPanelRV>();
    panel->namePlayerText = uikit::AddLabel(uikit::Band("PlayerName", area, {0, 0.5f}, {0.5f, 1}, 8), TextStyle::Body);
    panel->scorePlayerText = uikit::AddLabel(uikit::Band("PlayerScore", area, {0, 0}, {0.5f, 0.5f}, 8), TextStyle::Title);
    panel->nameOpponentPlayer = uikit::AddLabel(uikit::Band("OpponentName", area, {0.5f, 0.5f}, {1, 1}, 8), TextStyle::Body);
    panel->scoreOpponentPlayer = uikit::AddLabel(uikit::Band("OpponentScore", area, {0.5f, 0}, {1, 0.5f}, 8), TextStyle::Title);
    panel->nowPlayingText = uikit::AddLabel(uikit::Band("NowPlaying", area, {0.5f, 0}, {1, 0.5f}, 8), TextStyle::Caption);
    // Flags in the 3:2 of the flag pictures, beside the names.
    auto flag = [area](const char* name, float x) {
        // Both anchors are the same point, so the flag keeps its 72 by 48 size whatever the
        // panel's width. The height 0.75 is the middle of the name bands, which run from 0.5 to 1.
        const engine::Vector2 at{x, 0.75f};
        return uikit::Place(name, area, at, at, {0, 0}, {72, 48})->gameObject()->AddComponent<uikit::Image>();
    };
    panel->flagPlayerImage = flag("PlayerFlag", 0.06f);
    panel->flagOpponentImage = flag("OpponentFlag", 0.94f);
    return panel;
}

// ---- medal

bool MedalPanelRV::SetUp(const MatchEndData& match) {
    ORVELManager* manager = ORVELManager::Instance();
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    SetText(amountMatchWaitingText, Localized("#RESULTS_VIEW_HEADER_REWARD", true));
    if (backGroundPanel) backGroundPanel->SetActive(true);
    if (match.bet) {
        const std::string symbol = texts && texts->currencySymbols ? texts->currencySymbols->GetSymbol(match.bet->currency) : "";
        const std::string amount = Converters::NumberLocalizedAutodecimals(match.bet->total, "") + symbol;
        SetText(amountMatchWaiting, amount);
        SetText(amountMatchEnded, amount);
    }
    if (match.bet) {
        // R gives the yellow and F the blue, in either letter case. A colour variable that is set
        // wins over the built-in constant, and any other type leaves the optional empty and the
        // labels' colour as it was.
        const std::string type = Upper(match.bet->type);
        std::optional<uikit::Color> color;
        if (type == "R") color = yellowQuinterra ? yellowQuinterra->GetValue() : kBrandYellow;
        else if (type == "F") color = blueQuinterra ? blueQuinterra->GetValue() : kBrandBlue;
        if (color) {
            if (amountMatchWaiting) amountMatchWaiting->SetColor(*color);
            if (amountMatchEnded) amountMatchEnded->SetColor(*color);
        }
    }
    // This is the look of a match still open: caption and waiting amount shown, ended amount and
    // big medal hidden. The branches below only change what differs, so W and T need no branch of
    // their own.
    Show(amountMatchEnded, false);
    Show(amountMatchWaiting, true);
    Show(amountMatchWaitingText, true);
    if (medalIconBig) medalIconBig->gameObject()->SetActive(false);
    if (medalIcon) medalIcon->gameObject()->SetActive(true);
    // Turns false only when an ended match has an entry for the local player with an empty result.
    // A missing entry still counts as consistent. ResultsView::Draw raises the error alert on
    // false.
    bool consistent = true;
    const std::string status = Upper(match.status);
    if (status == "M") {
        Show(amountMatchWaiting, false);
    } else if (status == "E") {
        Show(amountMatchEnded, true);
        Show(amountMatchWaiting, false);
        Show(amountMatchWaitingText, false);
        const Player* own = LocalPlayerOf(match, LocalId());
        const std::string result = own ? own->result : std::string();
        if (own && result.empty()) consistent = false;
        else if (result == "W") m_animating = true;
        else if (result == "L") {
            // A loss swaps the normal medal and its background for the big icon. The ended amount
            // stays visible.
            if (medalIcon) medalIcon->gameObject()->SetActive(false);
            if (backGroundPanel) backGroundPanel->SetActive(false);
            if (medalIconBig) medalIconBig->gameObject()->SetActive(true);
        } else if (result == "D" && match.bet) {
            // A draw replaces the full prize written above with half of it: a total of 10 is shown
            // as 5, followed by the currency symbol.
            const std::string symbol =
                texts && texts->currencySymbols ? texts->currencySymbols->GetSymbol(match.bet->currency) : "";
            SetText(amountMatchEnded, Converters::NumberLocalizedAutodecimals(match.bet->total / 2, "") + symbol);
        }
    }
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&MedalPanelRV::UnsubscribeAll>(this));
    return consistent;
}

void MedalPanelRV::StopAnim() { m_animating = false; }

MedalPanelRV* MedalPanelRV::Build(engine::Transform* parent) {
    using uikit::TextStyle;
    uikit::RectTransform* area = uikit::Stretch("MedalPanelRV", parent);
    auto* panel = area->gameObject()->AddComponent<MedalPanelRV>();
    // The two medal icons are not created here and stay unset unless assigned elsewhere, which is
    // why SetUp checks them before use. Both amount labels fill the same band, and SetUp shows at
    // most one of them.
    panel->backGroundPanel = uikit::Band("Background", area, {0.2f, 0}, {0.8f, 1})->gameObject();
    panel->amountMatchWaitingText = uikit::AddLabel(uikit::Band("RewardCaption", area, {0, 0.6f}, {1, 1}, 8), TextStyle::Caption);
    panel->amountMatchWaitingText->SetAlignment(uikit::TextAnchor::MiddleCenter);
    panel->amountMatchWaiting = uikit::AddLabel(uikit::Band("AmountWaiting", area, {0, 0}, {1, 0.6f}, 8), TextStyle::Title);
    panel->amountMatchEnded = uikit::AddLabel(uikit::Band("AmountEnded", area, {0, 0}, {1, 0.6f}, 8), TextStyle::Title);
    return panel;
}

// ---- coins

void AnimPanelRV::SetUp(const MatchEndData& match) {
    // Reset first, so a panel reused after a win does not go on celebrating. Only a result of
    // exactly "W" starts the coins, and a missing own entry leaves them off.
    Anim = false;
    if (const Player* own = LocalPlayerOf(match, LocalId()); own && own->result == "W") Anim = true;
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&AnimPanelRV::UnsubscribeAll>(this));
}

// ---- level up

void LevelUpPopUp::Init() {
    PopUp::Init();
    // Old listeners are removed before GoBack is added. Otherwise a popup initialised twice would
    // run GoBack twice for one press.
    ClearListeners();
    if (confirmButton) confirmButton->onClick.AddListener(Action::From<&LevelUpPopUp::GoBack>(this));
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&LevelUpPopUp::UnsucribeAll>(this));
}

void LevelUpPopUp::ClearListeners() {
    // Removes every listener of the button, including those added from outside this class.
    if (confirmButton) confirmButton->onClick.RemoveAllListeners();
}

void LevelUpPopUp::UnsucribeAll() {
    m_subscriptions.Clear();
    ClearListeners();
}

void LevelUpPopUp::GoBack() {
    // The manager's GoBack may end this popup while the method is still running. The reference is
    // tested afterwards, so the base GoBack runs only on a popup that still exists.
    engine::Ref<LevelUpPopUp> self(this);
    if (popupsManager && popupsManager->BackGroundFade()) popupsManager->BackGroundFade()->SetActive(false);
    // Done before the manager is called, so another press during closing cannot start GoBack
    // again.
    ClearListeners();
    if (popupsManager) popupsManager->GoBack();
    if (self) PopUp::GoBack();
}

void LevelUpPopUp::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = PopupKit::Frame(root, 0.3f, 0.7f);
    auto* popup = root.AddComponent<LevelUpPopUp>();
    popup->type = Type::LEVELUP;
    popup->confirmButton = PopupKit::MainButton(panel, "ConfirmButton").button;
}

// ---- rating marker

void ShowRating() {
    // Shown before the storage is looked up, so the debug line appears even if the marker cannot
    // be kept.
    if (DebuggerController* debug = DebuggerController::Instance()) debug->ShowDebugText("RATING");
    DataManager* hub = Hub();
    if (!hub || !hub->localDataManager) return;
    StorageManager& storage = hub->localDataManager->storage();
    auto* marker = storage.GetStorageItemByID<RatingShowDate>("RatingShowDate");
    if (!marker) {
        Log::Show("No storage block RatingShowDate: the rating marker is not kept", Log::LogType::ERROR);
        return;
    }
    // The block is changed in place through the pointer, so the save by the same ID has to follow
    // both assignments. The time is UTC, not the device's local time.
    marker->date = base::DateTime::UtcNow().ToString("G");
    marker->show = true;
    storage.SaveStorageItemByID("RatingShowDate");
}

}  // namespace Quinterra
