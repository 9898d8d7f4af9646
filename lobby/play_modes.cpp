/*
 * Turns the record of a match or tournament into the texts of the play page, and carries out the
 * tap on its play button. The text getters read the record afresh and go through the localizer or
 * the currency symbols, giving an empty string when the platform manager or localizer is absent. A
 * match tap passes a gate first and then opens the matching view; a tournament tap reports itself
 * and opens the rules view, with no gate here. Either view is filled only if it really became the
 * current one. Tournaments also hold one picture load, which runs on the manager and must be
 * stopped with them.
 */
#include "lobby/play_modes.h"

#include <any>
#include <cctype>

#include "analytics/analytics_connector.h"
#include "core/analytics_properties.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/image_cache.h"
#include "lobby/validator.h"
#include "platform/base/culture.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "ui/converters.h"
#include "ui/currency_symbols.h"
#include "ui/image_setter.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

// Looked up again on each call and not kept, because the manager can go away while modes still
// exist.
LocalizationManager* Localizer() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->localizationManager() : nullptr;
}

const CurrencySymbols* Symbols() {
    LocalizationManager* localizer = Localizer();
    return localizer ? localizer->currencySymbols : nullptr;
}

std::string Symbol(const std::string& currency) {
    const CurrencySymbols* symbols = Symbols();
    return symbols ? symbols->GetSymbol(currency) : std::string();
}

std::string SymbolRaw(const std::string& currency) {
    const CurrencySymbols* symbols = Symbols();
    return symbols ? symbols->GetSymbolRaw(currency) : std::string();
}

// The title's "en" text in lower case; "UnKnown" as written without one.
std::string AnalyticsName(const std::vector<Localization>& title) {
    // English is asked for whatever language the player uses, so one mode reports under one name.
    const std::string en = Localization::GetLocalizationByISO(title, "en");
    return en.empty() ? std::string("UnKnown") : base::ToLowerInvariant(en);
}

// Both keys are added even without a data manager, then with empty values, so the events keep the
// same shape.
void AddPlayer(AnalyticsProperties& properties, ORVELManager& manager) {
    const PlayerData* player = manager.dataManager ? &manager.dataManager->GetPlayerData() : nullptr;
    properties.emplace("playerID", player ? player->playerId : std::string());
    properties.emplace("nickname", player ? player->nickname : std::string());
}

// The views manager of the UI root, or none (logged for `who`).
ViewsManager* Views(ORVELManager* manager, const char* who) {
    // A null manager is accepted, so callers can pass Instance() unchecked. A null answer has
    // already been logged and they simply return.
    UIManager* ui = manager ? manager->uIManager<UIManager>() : nullptr;
    ViewsManager* views = ui ? ui->viewManager() : nullptr;
    if (!views) Log::Show(std::string(who) + ": no views to open", Log::LogType::WARNING);
    return views;
}

}  // namespace

// ---- texts

std::string PlayBaseMode::PlainText(float value) {
    // The invariant text has "." as its decimal mark, and only that mark is swapped: 2.5 becomes
    // "2,5" where the culture uses a comma. Whole numbers have no mark and stay as they are; no
    // thousands separators are added.
    std::string text = base::ToStringInvariant(value);
    const std::string& separator = base::Culture::Current().NumberFormat().decimalSeparator;
    if (separator != ".")
        if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

std::string PlayBaseMode::Localized(const char* key, bool upper) {
    LocalizationManager* localizer = Localizer();
    return localizer ? localizer->GetLocalizedText(key, upper) : std::string();
}

std::string PlayBaseMode::GetTitle() const { return Localization::GetText(Data().title); }
std::string PlayBaseMode::GetSubTitle() const { return Localization::GetText(Data().subtitle); }

// Takes a pointer so that the result of GetReward, which may be null, can be passed straight in;
// null gives an empty text.
std::string PlayBaseMode::GetCurrency(const Reward* reward) const {
    return reward ? Symbol(reward->currency) : std::string();
}

std::string PlayBaseMode::GetCurrencyRaw(const Reward* reward) const {
    return reward ? SymbolRaw(reward->currency) : std::string();
}

std::string PlayBaseMode::GetFeeCurrency() const { return Symbol(Data().fee.currency); }
std::string PlayBaseMode::GetFeeCurrencyRaw() const { return SymbolRaw(Data().fee.currency); }

// The amount in full, with the symbol directly behind it and no space. GetPrizes is the shortened
// counterpart.
std::string PlayBaseMode::GetPot(bool withCurrency) const {
    std::string text = PlainText(Data().pot.amount);
    if (withCurrency) text += GetCurrency(&Data().pot);
    return text;
}

std::string PlayBaseMode::GetPrizes() const {
    return Converters::ConvertToKMBForPrices(Data().pot.amount) + GetCurrency(&Data().pot);
}

std::string PlayBaseMode::GetPlayers() const { return {}; }
std::string PlayBaseMode::GetPrizesTitle() const { return Localized("#PLAY_ITEM_PRIZES"); }
std::string PlayBaseMode::GetPlayersTitle() const { return Localized("#PLAY_ITEM_PLAYERS"); }
std::string PlayBaseMode::GetEntryTitle() const { return Localized("#PLAY_ITEM_ENTRY"); }

std::string PlayBaseMode::GetEntryFee(bool withCurrency) const {
    // A free entry answers with the localized word before the currency flag is looked at, so no
    // symbol ever follows it.
    if (IsFreeEntry()) return Localized("#TOURNAMENT_FEE_FREE");
    std::string text = PlainText(Data().fee.amount);
    if (withCurrency) text += GetFeeCurrency();
    return text;
}

// An exact comparison: a fee of 0.01 already counts as paid.
bool PlayBaseMode::IsFreeEntry() const { return Data().fee.amount == 0.0f; }
std::string PlayBaseMode::GetCupsAmount() const { return Converters::ConvertToKMBForPrices(Data().pot.amount); }
std::string PlayBaseMode::GetCupsAmountCurrency() const { return IsFakeCurrency() ? "ª" : "º"; }
// Judged by the currency of the fee, not of the pot. SendTournamentButton looks at the pot's
// currency instead, so the two can differ for one record.
bool PlayBaseMode::IsFakeCurrency() const { return Data().fee.currency == "ZB"; }

std::string MatchMode::GetPlayers() const { return "2"; }

std::string TournamentBaseMode::GetPlayers() const {
    // Zero stands for no limit: 0 gives the infinity symbol, 8 gives "8".
    const std::int32_t players = Tournament().maxPlayers;
    return players == 0 ? std::string(INFINITE_SYMBOL) : std::to_string(players);
}

// Brackets count by numFees where other tournaments use maxPlayers; zero is read the same way.
std::string BracketMode::GetPlayers() const {
    const std::int32_t fees = Tournament().numFees;
    return fees == 0 ? std::string(INFINITE_SYMBOL) : std::to_string(fees);
}

// With three rewards, indexes 0 to 2 answer and -1 or 3 give null. The pointer leads into the
// record's own list, so it must not be kept across a change of that list. The reward getters below
// rely on the null to return an empty or zero value.
const Reward* TournamentBaseMode::GetReward(int index) const {
    const std::vector<Reward>& rewards = Tournament().rewards;
    return index >= 0 && static_cast<std::size_t>(index) < rewards.size() ? &rewards[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

std::string TournamentBaseMode::GetRewardAmount(int index) const {
    const Reward* reward = GetReward(index);
    return reward ? PlainText(reward->amount) : std::string();
}

std::string TournamentBaseMode::GetBonusText() const { return Localized("#BONUS"); }

std::string TournamentBaseMode::GetRewardName(int index) const {
    const Reward* reward = GetReward(index);
    return reward ? Localization::GetText(reward->title) : std::string();
}

std::string TournamentBaseMode::GetRewardType(int index) const {
    const Reward* reward = GetReward(index);
    return reward ? reward->type : std::string();
}

// False both for a missing reward and for one whose amount is zero.
bool TournamentBaseMode::IsRewarded(int index) const {
    const Reward* reward = GetReward(index);
    return reward && reward->amount > 0;
}

// Zero can mean no such reward or a reward without crowns; use GetReward to tell them apart.
float TournamentBaseMode::GetCrowns(int index) const {
    const Reward* reward = GetReward(index);
    return reward ? reward->crowns : 0.0f;
}

namespace {
// Shared by the tournament and the bracket variant. Unlike the base prize line, the amount is not
// shortened and the raw symbol is used, followed by a space and the bonus word.
std::string BonusPrizes(const TournamentBaseMode& mode) {
    return PlayBaseMode::PlainText(mode.Data().pot.amount) + mode.GetCurrencyRaw(&mode.Data().pot) + " " +
           mode.GetBonusText();
}
}  // namespace

std::string BonusCashTournament::GetPrizes() const { return BonusPrizes(*this); }
std::string BonusCashBracket::GetPrizes() const { return BonusPrizes(*this); }

// The pot's img field takes the place of an amount, so the result is not a number to print, and
// the currency flag has no effect.
std::string SpecialTournament::GetPot(bool) const { return Data().pot.img; }
std::string SpecialTournament::GetPrizes() const { return Localization::GetText(Data().pot.title); }
std::string SpecialBracket::GetPot(bool) const { return Data().pot.img; }
// The bracket shows its prize title in upper case, while the special tournament above leaves it as
// written.
std::string SpecialBracket::GetPrizes() const { return base::ToUpper(Localization::GetText(Data().pot.title)); }
std::string SpecialBracket::GetRewardName(int index) const {
    return base::ToUpper(TournamentBaseMode::GetRewardName(index));
}
std::string SpecialBracket::GetRewardType(int index) const { return TournamentBaseMode::GetRewardType(index); }

// ---- the tournament picture

std::function<std::string(const std::string&, const std::string&)> TournamentBaseMode::avatarAddress;

// The load runs on the manager and not on this object, so it would carry on after the mode is
// gone.
TournamentBaseMode::~TournamentBaseMode() { StopBackgroundLoader(); }

void TournamentBaseMode::LoadImageFromUrl(engine::Ref<uikit::Image> image, const std::string& url) {
    // Stopped before the url is checked: an empty url therefore just cancels, and an older, slower
    // load cannot overwrite the new picture.
    StopBackgroundLoader();
    if (url.empty()) return;
    ORVELManager* manager = ORVELManager::Instance();
    ImageCache* images = manager && manager->dataManager ? manager->dataManager->GetImageCache() : nullptr;
    // avatarAddress is one static function shared by all tournaments. Calling it while unset would
    // throw, hence the test.
    if (!images || !avatarAddress) {
        Log::Show("TournamentBaseMode: no image cache or avatar address to load a picture", Log::LogType::WARNING);
        return;
    }
    // The data manager needs no further check, since a non-null image cache was obtained through
    // it.
    const std::string address = avatarAddress(manager->dataManager->GetPlayerData().repoAvatar.small, url);
    if (address.empty()) return;
    backgroundLoader = manager->StartCoroutine(images->LoadImage(address, image, &ImageSetter::SetImageWithFadeIn));
}

void TournamentBaseMode::StopBackgroundLoader() {
    if (ORVELManager* manager = ORVELManager::Instance(); manager && backgroundLoader.isRunning())
        manager->StopCoroutine(backgroundLoader);
    // Cleared even when nothing was stopped, so a repeated call finds an empty handle and does
    // nothing.
    backgroundLoader = {};
}

// ---- play

void MatchMode::Play() {
    ORVELManager* manager = ORVELManager::Instance();
    // A tap before onboarding is done is dropped silently, with no event and no log entry.
    if (!manager || manager->TutorialStep() != ONBOARDING_DONE) return;
    Validator* validator = manager->validator.get();
    if (!validator) {
        Log::Show("MatchMode: no play gate, the tap is ignored", Log::LogType::WARNING);
        return;
    }
    // Kept through the tap: the gate's popups may refile the section that holds the mode.
    const std::shared_ptr<PlayBaseMode> keep = weak_from_this().lock();
    // A reference into this mode, still read after the gate returns, which is why the mode has to
    // be held until then.
    const PlayBaseModeData& data = Data();
    AnalyticsProperties properties;
    AddPlayer(properties, *manager);
    properties.emplace("matchName", AnalyticsName(data.title));
    properties.emplace("currency", data.fee.currency);
    properties.emplace("entryValue", static_cast<double>(data.fee.amount));
    properties.emplace("winValue", static_cast<double>(data.pot.amount));
    properties.emplace("type", std::string(matchModeType == MatchModeType::f ? "practice" : "real"));

    // The gate's actions may outlive this tap; the mode is shared by its cell and section.
    std::weak_ptr<PlayBaseMode> self = weak_from_this();
    // Holds the mode weakly, so a late payment callback does nothing once the mode is gone. The
    // cast is needed because weak_from_this yields the base type.
    auto oneClick = [self] {
        if (auto mode = std::dynamic_pointer_cast<MatchMode>(self.lock())) mode->PlayFromOneClickPayment();
    };
    // Runs the whole tap again, with a new validation and an event of its own.
    auto again = [self] {
        if (auto mode = self.lock()) mode->Play();
    };
    const auto currency =
        matchModeType == MatchModeType::f ? Validator::CurrencyType::FAKE : Validator::CurrencyType::REAL;
    // The answer arrives at once, while the two actions are for the gate to call. Only ALL_OK
    // opens the matching view from here; other answers just add the reason to the event, which is
    // sent either way.
    const Validator::ValidationResponse answer = validator->ValidatePlay(currency, data.fee.amount, oneClick, again);
    if (answer == Validator::ValidationResponse::ALL_OK) {
        properties.emplace("action", std::string("success"));
        GoToMatching(data.id, data.fee.amount, data.pot.amount, data.fee.currency, data.title);
    } else {
        properties.emplace("action", std::string("fail"));
        properties.emplace("failDescription", Validator::FailDescription(answer));
    }
    // The gate may have closed the platform meanwhile: read the front again.
    manager = ORVELManager::Instance();
    if (manager && manager->analytics) manager->analytics->SendCustomNameWithPropertiesEvent("MatchButton", properties);
}

// The gate's follow-up action: it goes directly to matching without validating again and sends no
// event.
void MatchMode::PlayFromOneClickPayment() {
    const PlayBaseModeData& data = Data();
    GoToMatching(data.id, data.fee.amount, data.pot.amount, data.fee.currency, data.title);
}

// The arguments are copied into std::any values and read by position, so their order and exact
// types are a contract with the view: the fee is a float, and a cast to double would fail.
void MatchMode::GoToMatching(const std::string& betId, float fee, float amountPrize, const std::string& currency,
                             const std::vector<Localization>& title) {
    ORVELManager* manager = ORVELManager::Instance();
    ViewsManager* views = Views(manager, "MatchMode");
    if (!views) return;
    // Without a data manager this counts as not challenging, so the last argument of OpenView is
    // then true.
    const bool challenging = manager->dataManager && manager->dataManager->IsChallengingFriend();
    // The record as the view keeps it: a copy, so the view does not depend on this mode.
    PopulateArgs args{std::any(betId),     std::any(fee),   std::any(amountPrize),
                      std::any(currency),  std::any(true),  std::any(title),
                      std::any(MatchData())};
    // Opening may leave another view in front, so the type is checked before filling it; otherwise
    // the arguments are dropped.
    views->OpenView(ViewsManagerType::MATCHING, true, !challenging);
    if (View* view = views->current(); view && views->currentType() == ViewsManagerType::MATCHING)
        view->Populate(std::move(args));
}

void TournamentBaseMode::Play() {
    // Sent before the views are looked up, so the tap is reported even when no view can be opened.
    SendTournamentButton();
    ViewsManager* views = Views(ORVELManager::Instance(), "TournamentBaseMode");
    if (!views) return;
    // Requires that a shared_ptr owns the mode, otherwise this throws. The view receives shared
    // ownership rather than a copy, wrapped as a TournamentBaseMode pointer because std::any
    // matches the exact type.
    std::shared_ptr<PlayBaseMode> self = shared_from_this();
    views->OpenView(ViewsManagerType::RULES_AND_REWARDS, true, true);
    if (View* view = views->current(); view && views->currentType() == ViewsManagerType::RULES_AND_REWARDS)
        view->Populate({std::any(std::static_pointer_cast<TournamentBaseMode>(self))});
}

void TournamentBaseMode::SendTournamentButton() const {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager || !manager->analytics) return;
    const TournamentModeData& data = Tournament();
    const bool bracket = data.type == TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    // Brackets are reported whether live or not; other tournaments only while live.
    if (!bracket && !data.live) return;
    AnalyticsProperties properties;
    AddPlayer(properties, *manager);
    properties.emplace(bracket ? "bracketName" : "eventName", AnalyticsName(data.title));
    properties.emplace("action", std::string("success"));
    properties.emplace("type", std::string(data.pot.currency == "ZB" ? "practice" : "real"));
    properties.emplace("currency", data.pot.currency);
    properties.emplace("entryValue", static_cast<double>(data.fee.amount));
    properties.emplace("winValue", static_cast<double>(data.pot.amount));
    properties.emplace("layout", std::string("Play"));
    // Only events carry a code: the flag tells whether there is one, and the name is empty when
    // there is none.
    if (!bracket) {
        properties.emplace("codeEvent", !data.code.empty());
        properties.emplace("codeName", data.code);
    }
    manager->analytics->SendCustomNameWithPropertiesEvent(bracket ? "BracketsButton" : "LiveEventButton", properties);
}

}  // namespace Quinterra
