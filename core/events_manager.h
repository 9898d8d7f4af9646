#pragma once
// The app-wide hub of data and session events: backend calls and the data hub raise, views and
// services subscribe. Each event is added to with +=, removed from with -= (the last equal
// handler; an absent one is ignored) and raised by the operation next to it. A raise calls the
// handlers present when it began, in order; a handler's exception ends the raise and reaches
// the raiser. Main thread only: other threads post through engine::MainThreadDispatcher.
//
// Records of other subsystems are only passed through, never inspected or kept.
//
// Convention: a view, popup or panel that subscribes here, to UIEvents or to OrvelEvents also
// subscribes its drop-all-listeners operation to OnUnSubscribe. That operation removes every
// handler the object added, its OnUnSubscribe handler included; Trigger_Unsuscribe, raised when
// the platform is hidden, so lets every such object go at once.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/hub_event.h"

namespace uikit {
class Sprite;
}

namespace Quinterra {

struct DepositPaymentCard;  // Deposit::PaymentCard of the wallet
struct FriendsDataList;
struct MatchEndData;
struct PackedUserData;
struct PromoVideosPlaylist;
struct TournamentEndData;
struct TournamentModeData;
struct TournamentScoreData;
struct WithdrawData;

class EventsManager {
public:
    EventsManager() = delete;

    // ---- Account
    using ServerPlayerDataLoaded = engine::Delegate<void()>;
    using UserLogin = engine::Delegate<void()>;
    using UserRegister = engine::Delegate<void()>;
    using ServerCheckNickname = engine::Delegate<void()>;
    using PassChanged = engine::Delegate<void()>;
    using ForgotPass = engine::Delegate<void()>;
    using PackedUserLoaded = engine::Delegate<void(const PackedUserData& pd)>;
    using ConfirmationSent = engine::Delegate<void()>;

    static inline HubEvent<ServerPlayerDataLoaded> OnPlayerDataLoaded;
    static inline HubEvent<UserLogin> OnUserLoggedOut;
    static inline HubEvent<UserLogin> OnUserLogged;
    static inline HubEvent<UserRegister> OnUserRegistered;
    // Raised when the nickname lookup failed, which means that the nickname is free.
    static inline HubEvent<ServerCheckNickname> OnAvailableNickname;
    static inline HubEvent<PassChanged> OnPassChanged;
    static inline HubEvent<ForgotPass> OnForgotPassSent;
    static inline HubEvent<PackedUserLoaded> OnPackedUserLoaded;
    static inline HubEvent<ConfirmationSent> OnConfirmationSent;

    static void PlayerDataLoaded() { OnPlayerDataLoaded(); }
    static void UserLoggedOut() { OnUserLoggedOut(); }
    static void UserLogged() { OnUserLogged(); }
    static void UserRegistered() { OnUserRegistered(); }
    static void NicknameIsAvailable() { OnAvailableNickname(); }
    static void PassHasChanged() { OnPassChanged(); }
    static void ForgotPassSent() { OnForgotPassSent(); }
    static void Trigger_PackedUserLoaded(const PackedUserData& pd) { OnPackedUserLoaded(pd); }
    static void Trigger_ConfirmationSent() { OnConfirmationSent(); }

    // ---- Wallet
    using ServerWalletDataLoaded = engine::Delegate<void()>;
    using RewardAvailable = engine::Delegate<void()>;
    using ServerBankDataLoaded = engine::Delegate<void()>;
    using Balance = engine::Delegate<void()>;
    using BuyResult =
        engine::Delegate<void(const std::string& html, const std::map<std::string, std::string>& headerDictionary)>;
    using BuyResultCC = engine::Delegate<void(const std::string& html)>;
    using TransactionFeed = engine::Delegate<void()>;
    using CardsAdquired = engine::Delegate<void(const std::vector<DepositPaymentCard>& cards)>;
    using DeletedCard = engine::Delegate<void()>;
    using DeletePayout = engine::Delegate<void()>;
    using WithdrawDataLoaded = engine::Delegate<void(const WithdrawData& withdrawData)>;
    using WithdrawDone = engine::Delegate<void()>;
    using WithdrawCreditCardDone = engine::Delegate<void(const std::string& data)>;

    static inline HubEvent<ServerWalletDataLoaded> OnWalletDataLoaded;
    static inline HubEvent<RewardAvailable> OnDailyRewardAvailable;
    static inline HubEvent<ServerBankDataLoaded> OnBankDataLoaded;
    static inline HubEvent<Balance> OnBalanceLoaded;
    static inline HubEvent<BuyResult> OnBuyTransactionCompleted;
    static inline HubEvent<BuyResultCC> OnBuyTransactionCompletedWithCreditCard;
    static inline HubEvent<TransactionFeed> OnTrasactionsLoaded;
    static inline HubEvent<CardsAdquired> OnCards;
    static inline HubEvent<DeletedCard> OnDeletedCard;
    static inline HubEvent<DeletePayout> OnDeletePayout;
    static inline HubEvent<WithdrawDataLoaded> OnWithdrawDataLoaded;
    static inline HubEvent<WithdrawDone> OnWithdrawDone;
    static inline HubEvent<WithdrawCreditCardDone> OnWithdrawCreditCardDone;

    static void WalletDataLoaded() { OnWalletDataLoaded(); }
    static void DailyRewardAvailable() { OnDailyRewardAvailable(); }
    static void BankDataLoaded() { OnBankDataLoaded(); }
    static void BalanceUpdated() { OnBalanceLoaded(); }
    static void BuyTransactionCompleted(const std::string& html,
                                        const std::map<std::string, std::string>& headerDictionary) {
        OnBuyTransactionCompleted(html, headerDictionary);
    }
    static void BuyTransactionCompletedWithCreditCard(const std::string& html) {
        OnBuyTransactionCompletedWithCreditCard(html);
    }
    static void TransactionsLoaded() { OnTrasactionsLoaded(); }
    static void CardLoaded(const std::vector<DepositPaymentCard>& cards) { OnCards(cards); }
    static void Trigger_DeletedCard() { OnDeletedCard(); }
    static void Trigger_DeletePayout() { OnDeletePayout(); }
    static void Trigger_WithdrawData(const WithdrawData& withdrawData) { OnWithdrawDataLoaded(withdrawData); }
    static void Trigger_WithdrawDone() { OnWithdrawDone(); }
    static void Trigger_WithdrawCreditCardDone(const std::string& data) { OnWithdrawCreditCardDone(data); }

    // ---- Match. StartMatching and StartChallenge set ORVELManager::isOrvelGame, MatchEnd
    // clears it, before the first handler runs (nothing is set while no manager exists).
    using MatchStart = engine::Delegate<void(const std::string& betId)>;
    // matchEndData is null when the end-of-match report failed.
    using MatchEnds = engine::Delegate<void(const MatchEndData* matchEndData)>;
    using ChallengeStart = engine::Delegate<void(const std::string& betId)>;
    using ChallengeResponseSent = engine::Delegate<void(bool accepted)>;
    using VideoSent = engine::Delegate<void()>;

    static inline HubEvent<MatchStart> OnStartMatching;
    static inline HubEvent<MatchEnds> OnMatchFinished;
    static inline HubEvent<ChallengeStart> OnStartChallenge;
    static inline HubEvent<ChallengeResponseSent> OnChallengeResponseSent;
    static inline HubEvent<VideoSent> OnVideoSent;

    static void StartMatching(const std::string& betId);
    static void MatchEnd(const MatchEndData* matchEndData = nullptr);
    static void StartChallenge(const std::string& betId);
    static void Trigger_ChallengeResponseSent(bool accepted) { OnChallengeResponseSent(accepted); }
    static void VideoSentToServer() { OnVideoSent(); }

    // ---- Tournament. Trigger_TournamentTurnBegin sets isOrvelGame, Trigger_TournamentTurnFinished
    // clears it, as above.
    using TournamentLoaded = engine::Delegate<void(const TournamentModeData& tData)>;
    using TournamentRegistered = engine::Delegate<void(const TournamentEndData& turn)>;
    using TournamentScore = engine::Delegate<void(const TournamentScoreData& scoreData)>;
    using TournamentTurnBegin = engine::Delegate<void()>;
    using TournamentTurnFinished = engine::Delegate<void()>;

    static inline HubEvent<TournamentLoaded> OnTournamentLoaded;
    static inline HubEvent<TournamentRegistered> OnTournamentRegistered;
    static inline HubEvent<TournamentScore> OnTournamentScore;
    static inline HubEvent<TournamentTurnBegin> OnTournamentTurnBegin;
    static inline HubEvent<TournamentTurnFinished> OnTournamentTurnFinished;

    static void Trigger_TournamentLoaded(const TournamentModeData& tData) { OnTournamentLoaded(tData); }
    static void Trigger_TournamentRegistered(const TournamentEndData& turn) { OnTournamentRegistered(turn); }
    static void Trigger_TournamentScore(const TournamentScoreData& scoreData) { OnTournamentScore(scoreData); }
    static void Trigger_TournamentTurnBegin();
    static void Trigger_TournamentTurnFinished();

    // ---- Friends. A failed call carries _success false, or an empty list for a search.
    using FriendsList = engine::Delegate<void(const FriendsDataList& fList)>;
    using FriendsRequests = engine::Delegate<void(const FriendsDataList& fList)>;
    using FriendsRequestsSent = engine::Delegate<void(const FriendsDataList& fList)>;
    using FriendRequestSent = engine::Delegate<void(bool _success, const std::string& _friendId)>;
    using FriendResponseSent =
        engine::Delegate<void(bool _success, const std::string& _friendId, const std::string& _response)>;
    using FriendDeleted = engine::Delegate<void(bool _success, const std::string& _friendId)>;
    using FriendSearchResult = engine::Delegate<void(const FriendsDataList& fList)>;

    static inline HubEvent<FriendsList> OnFriendsLoaded;
    static inline HubEvent<FriendsRequests> OnFriendsRequestLoaded;
    static inline HubEvent<FriendsRequestsSent> OnFriendsRequestSentLoaded;
    static inline HubEvent<FriendRequestSent> OnFriendRequestSent;
    static inline HubEvent<FriendResponseSent> OnFriendResponseSent;
    static inline HubEvent<FriendDeleted> OnFriendDeleted;
    static inline HubEvent<FriendSearchResult> OnFriendSearchResultLoaded;

    static void Trigger_FriendListLoaded(const FriendsDataList& fList) { OnFriendsLoaded(fList); }
    static void Trigger_FriendRequest(const FriendsDataList& fList) { OnFriendsRequestLoaded(fList); }
    // The list form raises OnFriendsRequestSentLoaded, the (bool, string) form OnFriendRequestSent.
    static void Trigger_FriendRequestSent(const FriendsDataList& fList) { OnFriendsRequestSentLoaded(fList); }
    static void Trigger_FriendRequestSent(bool _success, const std::string& _friendId) {
        OnFriendRequestSent(_success, _friendId);
    }
    static void Trigger_FriendResponseSent(bool _success, const std::string& _friendId,
                                           const std::string& _response) {
        OnFriendResponseSent(_success, _friendId, _response);
    }
    static void Trigger_FriendDeleted(bool _success, const std::string& _friendId) {
        OnFriendDeleted(_success, _friendId);
    }
    static void Trigger_FriendSearchResult(const FriendsDataList& fList) { OnFriendSearchResultLoaded(fList); }

    // ---- Other
    using ShopLoaded = engine::Delegate<void()>;
    using ShopItemBought = engine::Delegate<void()>;
    using NoNetwork = engine::Delegate<void()>;
    using HasNetwork = engine::Delegate<void()>;
    using GeoLocationAdquired = engine::Delegate<void()>;
    using URLCheck = engine::Delegate<void(const std::string& url, bool exist)>;
    using MessageSent = engine::Delegate<void()>;
    using MaskDrawn = engine::Delegate<void()>;
    using Unsuscribe = engine::Delegate<void()>;
    using ImageLoaded =
        engine::Delegate<void(const std::string& url, const std::shared_ptr<uikit::Sprite>& texture)>;
    using VideoPlaylist = engine::Delegate<void(const PromoVideosPlaylist& playlist)>;
    using VideoWatched = engine::Delegate<void()>;

    static inline HubEvent<ShopLoaded> OnShopDataLoaded;
    static inline HubEvent<ShopItemBought> OnShopItemBought;
    static inline HubEvent<NoNetwork> OnNoNetwork;
    static inline HubEvent<HasNetwork> OnNetwork;
    static inline HubEvent<GeoLocationAdquired> OnGeoLocated;
    static inline HubEvent<URLCheck> OnURLCheck;
    static inline HubEvent<MessageSent> OnMessageSent;
    static inline HubEvent<MaskDrawn> OnMaskDrawn;
    // The mass unsubscribe (see the convention above).
    static inline HubEvent<Unsuscribe> OnUnSubscribe;
    static inline HubEvent<ImageLoaded> OnImageLoaded;
    static inline HubEvent<VideoPlaylist> OnVideoPlaylist;
    static inline HubEvent<VideoWatched> OnVideoWatched;

    static void ShopDataLoaded() { OnShopDataLoaded(); }
    static void ShopItemBoughtEnds() { OnShopItemBought(); }
    static void Trigger_NoNetwork() { OnNoNetwork(); }
    static void Trigger_OnNetwork() { OnNetwork(); }
    static void GeoLocated() { OnGeoLocated(); }
    static void ResultCheckUrl(const std::string& url, bool exist) { OnURLCheck(url, exist); }
    static void SupportMessageSent() { OnMessageSent(); }
    static void MaskIsDrawn() { OnMaskDrawn(); }
    static void Trigger_Unsuscribe() { OnUnSubscribe(); }
    static void Trigger_OnImageLoaded(const std::string& url, const std::shared_ptr<uikit::Sprite>& texture) {
        OnImageLoaded(url, texture);
    }
    static void Trigger_VideoPlaylist(const PromoVideosPlaylist& playlist) { OnVideoPlaylist(playlist); }
    static void Trigger_VideoWatched() { OnVideoWatched(); }

    // ---- Handler types of the platform-game bridge (OrvelEvents)
    using GameStarted = engine::Delegate<void()>;
    using MatchAdquired = engine::Delegate<void(bool _found)>;
    using GamePlaying = engine::Delegate<void()>;
    using OrvelMode = engine::Delegate<void()>;
    using OrvelModeExit = engine::Delegate<void()>;
    using ScreenOrientationMode = engine::Delegate<void(bool isLandscape)>;
    using BeginVideoRecording = engine::Delegate<void()>;
    using EndVideoRecording = engine::Delegate<void()>;
    using VideoPauseRecording = engine::Delegate<void()>;
    using VideoResumeRecording = engine::Delegate<void()>;
    using GameTutorialReset = engine::Delegate<void()>;
    using AudioMute = engine::Delegate<void()>;
    using AudioRestored = engine::Delegate<void()>;
    using AudioSetVolumen = engine::Delegate<void(float amount)>;
    using GameQuickTutorialBegin = engine::Delegate<void()>;
    using GameQuickTutorialEnd = engine::Delegate<void()>;

    // Drops every handler of every event. For tests only.
    static void ResetForTests();
};

}  // namespace Quinterra
