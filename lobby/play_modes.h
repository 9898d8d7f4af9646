#pragma once
// The play modes: one object per competition the lobby offers, made from its record. A versus
// match on a bet is a MatchMode; tournaments and events are TournamentMode classes and brackets
// BracketMode classes, one per pot type. The texts are what the play page's cells show; Play is
// what a tap does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/localization.h"
#include "data/play_records.h"
#include "lobby/match_mode_data.h"
#include "lobby/play_section_type.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace uikit {
class Image;
}

namespace Quinterra {

class IPlayable {
public:
    virtual ~IPlayable() = default;
    virtual void Play() = 0;
};

class PlayBaseMode : public IPlayable, public std::enable_shared_from_this<PlayBaseMode> {
public:
    ~PlayBaseMode() override = default;
    PlayBaseMode(const PlayBaseMode&) = delete;
    PlayBaseMode& operator=(const PlayBaseMode&) = delete;

    // The record the mode was made from.
    const PlayBaseModeData& Data() const { return *m_data; }

    void Play() override = 0;
    virtual std::string GetTitle() const;
    virtual std::string GetSubTitle() const;
    // "" for no reward.
    virtual std::string GetCurrency(const Reward* reward) const;
    virtual std::string GetCurrencyRaw(const Reward* reward) const;
    virtual std::string GetFeeCurrency() const;
    virtual std::string GetFeeCurrencyRaw() const;
    virtual std::string GetPot(bool withCurrency) const;
    virtual std::string GetPrizes() const;
    virtual std::string GetPlayers() const;
    virtual std::string GetPrizesTitle() const;
    virtual std::string GetPlayersTitle() const;
    virtual std::string GetEntryTitle() const;

    // The free-entry text for a fee of 0.
    std::string GetEntryFee(bool withCurrency) const;
    bool IsFreeEntry() const;
    std::string GetCupsAmount() const;
    // "ª" for a practice-currency fee, else "º".
    std::string GetCupsAmountCurrency() const;
    bool IsFakeCurrency() const;

    // A float's shortest plain text (no exponent, no grouping) with the current culture's
    // decimal separator: 1000000 is "1000000", 0.5 "0.5" (or "0,5").
    static std::string PlainText(float value);

protected:
    explicit PlayBaseMode(std::unique_ptr<PlayBaseModeData> data) : m_data(std::move(data)) {}
    PlayBaseModeData& MutableData() { return *m_data; }
    // The localized text of a key; "" without a localization manager.
    static std::string Localized(const char* key, bool upper = false);

private:
    std::unique_ptr<PlayBaseModeData> m_data;
};

class MatchMode : public PlayBaseMode {
public:
    // The kind is the pot type read in lower case ("r" or "f"); the caller lists no other.
    explicit MatchMode(MatchModeData data);

    // After onboarding: asks the gate, opens matching on success and reports the tap.
    void Play() override;
    std::string GetPlayers() const override;

    // What a deposit made from a gate popup runs: matching on this bet.
    void PlayFromOneClickPayment();
    // MATCHING as a new view with [bet id, fee, prize, currency, true, title, record].
    void GoToMatching(const std::string& betId, float fee, float amountPrize, const std::string& currency,
                      const std::vector<Localization>& title);

    const MatchModeData& MatchData() const { return static_cast<const MatchModeData&>(Data()); }

    MatchModeType matchModeType = MatchModeType::r;
};

class TournamentBaseMode : public PlayBaseMode {
public:
    static constexpr const char* INFINITE_SYMBOL = "~";

    ~TournamentBaseMode() override;

    // The lobby button event, then RULES_AND_REWARDS as a new view with [this mode].
    void Play() override;
    // maxPlayers, "~" for 0.
    std::string GetPlayers() const override;
    // "" outside the rewards.
    virtual std::string GetRewardAmount(int index) const;
    // None outside the rewards.
    virtual const Reward* GetReward(int index) const;

    std::string GetBonusText() const;
    // "" outside the rewards.
    std::string GetRewardName(int index) const;
    std::string GetRewardType(int index) const;
    bool IsRewarded(int index) const;
    // 0 outside the rewards.
    float GetCrowns(int index) const;

    // The picture at the player's avatar repository and `url` into `image`, faded in; the load
    // runs on the platform manager and is kept in backgroundLoader. An empty url loads nothing.
    void LoadImageFromUrl(engine::Ref<uikit::Image> image, const std::string& url);
    void StopBackgroundLoader();

    // "BracketsButton" for a bracket, "LiveEventButton" for a live record, nothing otherwise.
    void SendTournamentButton() const;

    const TournamentModeData& Tournament() const { return static_cast<const TournamentModeData&>(Data()); }

    // The UI framework's avatar address (repository, file), given by the app.
    static std::function<std::string(const std::string& repo, const std::string& file)> avatarAddress;

    engine::Coroutine backgroundLoader;

protected:
    explicit TournamentBaseMode(TournamentModeData data)
        : PlayBaseMode(std::make_unique<TournamentModeData>(std::move(data))) {}
};

// Tournaments and events: the record's tokenDate becomes the digits of its date.
class TournamentMode : public TournamentBaseMode {
public:
    std::string GetStartDate() const { return Tournament().start; }
    std::string GetEndDate() const { return Tournament().end; }
    // Made from a server template (a fastId).
    bool IsFromServerTemplate() const { return !Tournament().fastId.empty(); }

protected:
    explicit TournamentMode(TournamentModeData data);
};

class MoneyTournament final : public TournamentMode {
public:
    explicit MoneyTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
};

class BonusCashTournament final : public TournamentMode {
public:
    explicit BonusCashTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
    std::string GetPrizes() const override;
};

class SpecialTournament final : public TournamentMode {
public:
    explicit SpecialTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
    // The prize's picture name.
    std::string GetPot(bool withCurrency) const override;
    // The prize's title.
    std::string GetPrizes() const override;
};

class FakeTournament final : public TournamentMode {
public:
    explicit FakeTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
};

// Brackets keep their record's tokenDate.
class BracketMode : public TournamentBaseMode {
public:
    // numFees, "~" for 0.
    std::string GetPlayers() const override;

protected:
    explicit BracketMode(TournamentModeData data) : TournamentBaseMode(std::move(data)) {}
};

class MoneyBracket final : public BracketMode {
public:
    explicit MoneyBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
};

class BonusCashBracket final : public BracketMode {
public:
    explicit BonusCashBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
    std::string GetPrizes() const override;
};

class SpecialBracket final : public BracketMode {
public:
    explicit SpecialBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
    // The prize's picture name.
    std::string GetPot(bool withCurrency) const override;
    // The prize's title in upper case.
    std::string GetPrizes() const override;
    // The reward's title in upper case; "" outside the rewards.
    std::string GetRewardName(int index) const;
    std::string GetRewardType(int index) const;
};

class FakeBracket final : public BracketMode {
public:
    explicit FakeBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
};

}  // namespace Quinterra
