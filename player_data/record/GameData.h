#pragma once
// The single record of the player's progress and economy, stored as one JSON text under
// "new_game_data" in the device store and written back after almost every change.
//
// The JSON keys are the field names below, in this order (the order is the format: saved texts
// are compared byte for byte). A text that lacks a key loads with that key's default; keys the
// record does not know are ignored. Fields that are not stored (the live instance, the level
// history, the streak, the open reward transaction) are kept apart from the field table.
//
// The thematic operations (hearts, boosters, level loop, daily reward, cosmetics, offers, no-ads)
// live in the GameData*.cpp files named by their sections; the coin operations and the reward
// transaction are in GameData.cpp.
// Every mutator saves before it raises its hub event: hub listeners are unguarded, and one that
// throws must not leave the change unsaved.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/SaturatingMath.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "player_data/record/ChristmasIapWishListPayload.h"
#include "player_data/record/DailyNoAdsProgress.h"
#include "player_data/record/Feature.h"
#include "player_data/record/GameDataRecords.h"
#include "player_data/record/LevelProgressionSnapshot.h"
#include "player_data/record/ProfileTypes.h"
#include "player_data/record/RvTicketRules.h"
#include "player_data/record/SurveyProgress.h"
#include "player_data/record/WelcomeBackState.h"

// A stored field with a getter and a setter that saves (needTouchLocalTime true).
#define GAMEDATA_SAVED(Type, Name, field) \
    Type Name() const {                   \
        return field;                     \
    }                                     \
    void Set##Name(Type value) {          \
        field = value;                    \
        Save(true);                       \
    }
// A stored field with a getter and a setter that does not save (written with the next save).
#define GAMEDATA_UNSAVED(Type, Name, field) \
    Type Name() const {                     \
        return field;                       \
    }                                       \
    void Set##Name(Type value) {            \
        field = value;                      \
    }
// An ISO date field ("o" text): the getter writes the minimum date into an empty field (not
// saved) and parses; the setter writes the "o" text and saves unless told not to.
#define GAMEDATA_DATE(Name, field, saves)      \
    platform::DateTime Name() {                \
        return ReadIsoDate(field);             \
    }                                          \
    void Set##Name(platform::DateTime value) { \
        field = value.ToString("o");           \
        if (saves) Save(true);                 \
    }

struct GoldenBenefitReconciliationPlan;
class LevelCatalogue;
enum class UserSegmentTier : int32_t;

class GameData {
  public:
    static constexpr const char* Key = "new_game_data";
    static constexpr const char* CoinStartKey = "coin_start";
    // Where an unreadable stored record is kept before a fresh one replaces it.
    static constexpr const char* CorruptKeyPrefix = "new_game_data_corrupt_";

    // ---- stored fields, in stored order ----
    WelcomeBackState welcomeBack;
    std::string welcomeBackShortConfigCache;
    std::string welcomeBackLongConfigCache;
    bool isNewUser = false;
    std::vector<std::string> cachedJustStartFlag;
    std::string uid;
    int32_t coin = 200;
    int32_t level = 1;
    std::vector<BoosterSaveData> boosters;
    int32_t _heart = 5;
    std::string _heartTimeStart;
    int32_t _heartTimeCheatBank = 0;
    bool _isInfiHeart = false;
    std::string _infiHeartTimeStart;
    int32_t _infiHeartDuration = 0;
    bool isRemoveAds = false;
    bool isEnableSound = true;
    bool isEnableMusic = true;
    bool isEnableVibra = true;
    std::vector<BoosterTutorialSaveData> shownBoosterTutorials;
    bool hasClickAnyRuvi = false;
    int32_t countUseReviveAds = 0;
    int32_t countUseReviveAdsCurrentDay = 0;
    bool isDoneRateUs = false;
    bool isDoneJoinFb = false;
    bool isDoneLikeFb = false;
    int32_t totalBoosterUsed = 0;
    int32_t totalHeartAdsUsed = 0;
    int32_t totalCoinAdsUsed = 0;
    int32_t totalCoinMultRwUsed = 0;
    int32_t currentDailyDay = 0;
    std::vector<int32_t> claimedDays;
    bool isDoneShowDaily = false;
    int32_t claimedChainOfferCount = 0;
    int32_t buyIAPChainOfferCount = 0;
    std::string showChainOfferPopupDate;
    bool isShowedChainOfferTutorial = false;
    int32_t chainOfferOption = 0;
    int32_t permernentIAPChainOfferCount = 0;
    std::string chainOfferTier;
    bool chainOfferUsingSegmentedStages = false;
    bool isDoneLogTimeSkipper = false;
    std::vector<AvatarSaveData> listAvatarSaveData;
    std::vector<AvatarSaveData> listFrameSaveData;
    std::vector<AvatarSaveData> listBadgeSaveData;
    std::string currentAvatar;
    std::string currentFrame;
    std::string currentBadge;
    std::string playerName;
    std::vector<std::string> listHomeData;
    std::vector<std::string> listFrameData;
    std::string startCoinOffersTime;
    int32_t coinOfferCycleCount = 0;
    int32_t superCoinOfferCycleCount = 0;
    bool isShowedThanksGivingTutorial = false;
    std::string showThanksGivingPopupDate;
    bool isShowedUmbrellaTutorial = false;
    std::string showUmbrellaPopupDate;
    bool isShowedAnniversaryTutorial = false;
    std::string showAnniversaryPopupDate;
    ChristmasIapWishListPayload ciwpl;
    int64_t _addBoxRemainSecondsUnixTime = 0;
    int64_t _startAddBoxUnixTime = 0;
    int64_t _endAddBoxUnixTime = 0;
    int32_t maxLevelLastVer = 0;
    int32_t maxLevelCurrentVer = 0;
    int32_t currentLevelNotLoop = 0;
    int32_t loopLevel = 0;
    int32_t oldStartLoopLevel = 0;
    bool isWinMaxLevelButNotLoadLoop = false;
    bool isPlayingLoopLastVer = false;
    int32_t passedOneDisplayLevelId = 0;
    int32_t passedTwoDisplayLevelId = 0;
    int64_t _startDoubleKeyUnixTime = 0;
    int64_t _durationDoubleKeySeconds = 0;
    bool hasSeenStreakAssistIntro = false;
    int32_t streakLevel = 0;
    float totalOocIapPurchaseAmount = 0;
    bool hasStartWinStreak = false;
    std::vector<std::string> unReClaimableRewards;
    std::string hardLevelKitStartTime;
    std::string hardLevelKitEndTime;
    std::string superHardLevelKitStartTime;
    std::string superHardLevelKitEndTime;
    int32_t hardLevelKitStartLevel = 0;
    int32_t superHardLevelKitStartLevel = 0;
    int32_t lastShowHardLevelKitUIVer = 0;
    int32_t lastShowSuperHardLevelKitUIVer = 0;
    std::string lastBuyHardLevelKitDate;
    std::string lastBuySuperHardLevelKitDate;
    int32_t currentPackIndex = 1;
    int64_t lastLoginUnixTime = 0;
    int64_t recurringOneForAllOddWeekPivotTimeUnix = 0;
    int32_t recurring_1_plus_1_concept = 1;
    int32_t recurring_one_or_all_concept = 1;
    int32_t _minLevelWhenUpdateStarterPackIapLogic = 0;
    bool startPurchaseBonusReachLevel = false;
    int32_t purchaseBonusCycleCount = 0;
    bool isSessionActive = false;
    bool isPurchaseBonusPurchaseBonusSessionJustStarted = false;
    std::string lastShownPurchaseBonus;
    bool _triggerRemoteMusicBG = true;
    int32_t _musicBackgroundRemote = 0;
    std::vector<CoinSpendData> _coinSpendHistory;
    std::vector<CoinSpendData> _coinSpend8dHistory;
    bool isShowedTokenCollectionTutorial = false;
    int32_t tokenKeyTypeCount = 0;
    std::string timeStartPlayCardAlbumEvent;
    std::vector<CardPackStreakOpen> cardPackStreakOpen;
    bool isClaimFreeStartSeason = false;
    // The season key ("card_album:yyyyMMdd") of the last free start pack given; empty before the
    // first. A season reset keeps it, so a restarted season does not pay the pack again.
    std::string lastFreeStartPackSeasonKey;
    bool isShowTutDone = false;
    bool moreCardPack = false;
    int32_t star = 0;
    std::string placeClaimCardPack;
    bool startAnniversary1Plus2ReachLevel = false;
    int32_t anniversary1Plus2CycleCount = 0;
    bool isAnniversarySessionActive = false;
    bool isAnniversary1Plus2SessionJustStarted = false;
    std::string lastShownAnniversary1Plus2;
    bool startBirthdayIap2ReachLevel = false;
    int32_t birthdayIap2CycleCount = 0;
    bool isBirthdayIap2SessionActive = false;
    bool isBirthdayIap2SessionJustStarted = false;
    std::string lastShownBirthdayIap2;
    std::string timeUserStartGame;
    int32_t countInterAdsShowed = 0;
    DailyNoAdsProgress dailyNoAdsProgress;
    bool hasTriggeredFirstNoAdsPrompt = false;
    std::vector<std::string> _forcedPopupFlags;
    LevelProgressionSnapshot levelProgressionSnapshot;
    std::string _specialDealTimeStart;
    bool _isSpecialLastChance = false;
    int32_t _specialDealPriceId = 0;
    bool _isNewSpecialDealLogic = false;
    bool _isSpecialDealOpenFirstTime = false;
    SurveyProgress surveyProgress;
    int64_t noAdTimeExpiryUtc = 0;
    int64_t noAdTimeLastGrantSeconds = 0;
    int32_t rvTicket = 0;
    int32_t vipPassSlot = 0;
    int64_t vipPassExpiryUtc = 0;
    int64_t vipPassLastGrantSeconds = 0;
    int64_t vipPassLastClaimDay = 0;
    int32_t vipPassGiftsRemaining = 0;
    bool vipPassFirstPopupShown = false;
    int32_t vipPassPurchaseCount = 0;
    // Store transactions whose purchase was granted, oldest first, at most
    // MaxProcessedIapTransactions: a transaction in this list grants nothing again. Each entry is
    // "<transaction id> <product id>", or the bare transaction id for an entry saved before the
    // product was kept (GameDataIap.cpp).
    std::vector<std::string> processedIapTransactions;

    // ---- not stored ----
    // Time-ordered level wins of this run (device local time -> level).
    std::map<platform::DateTime, int32_t> LevelHistoryInNewSession;
    // Kind (0 none, 1 wins, 2 losses) and length of the current streak.
    int32_t STT = 0;
    int32_t Amount = 0;

    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    GameData(GameData&&) = default;
    GameData& operator=(GameData&&) = default;

    // ---- the live record, loading and saving ----
    static GameData* Instance();
    // A new record with the defaults and isNewUser true; neither installed nor saved.
    static std::unique_ptr<GameData> CreateGameData();
    // Installs the stored record, or a new one (not saved) when nothing is stored. A stored text
    // that cannot be read (not a JSON object) is kept under CorruptKeyPrefix + unix seconds, an
    // error is logged and a new record is installed; a row that is no text (another type, or one
    // the store cannot read) is moved there exactly as stored, so the new record's first save
    // cannot overwrite it. A text with a value of the wrong JSON kind ("coin":"200") is kept there
    // too, with an error naming the first such place, but the rest of it is loaded and each such
    // value stays at its default. A value read outside its domain is brought back into it with a
    // warning naming the key. A record mended either way is saved at once (without stamping the
    // local save clock), so the error or warning does not come back each start.
    static void Load();
    // Installs the given record as the live one (the boot's new-game path, tests).
    static void Install(std::unique_ptr<GameData> data);
    // Saves the live record / the given one: nothing while a reward transaction is open on it;
    // else writes the JSON text, stamps the local save clock when asked, flushes the store.
    static void Save(bool needTouchLocalTime);
    static void Save(GameData* data, bool needTouchLocalTime);

    std::string ToJson() const;

    // Direct single values in the device store (no flush).
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static void SetInt(const std::string& key, int32_t value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);

    // ---- reward transaction ----
    // Runs the mutation as one all-or-nothing step: saves are held back while it runs and the
    // record is saved once at its end; effects passed to DispatchRewardEffect meanwhile run after
    // that save, each in its own guard. A mutation (or that save) that fails restores every
    // stored field from the snapshot taken at the start, drops the effects and rethrows. Calling
    // it while one is open throws InvalidOperationException "Nested reward transaction.".
    // The device store's flushes are held while the mutation runs, so what other writers save
    // meanwhile (a feature's own record, a counter) reaches the file in that same save; after a
    // failure their changes stay pending for the next flush.
    void CommitRewardMutation(const std::function<void()>& mutation);
    // Runs the effect now, or queues it while a reward transaction is open.
    void DispatchRewardEffect(std::function<void()> effect);
    bool IsRewardTransactionOpen() const { return pendingEffects_ != nullptr; }

    // ---- coins ----
    // Counts saturate at the largest int instead of wrapping: a reward reports what it added, and
    // one that added nothing (at the largest count) changes, sends and raises nothing. A spend
    // larger than the balance is refused: nothing changes, nothing is reported or raised, a warning
    // is logged and the answer is false.
    void AddCoin(int32_t value, const std::string& reason, const std::string& placement);
    [[nodiscard]] bool ConsumeCoin(int32_t value, const std::string& reason, const std::string& placement);
#if defined(TANGLORY_DEVTOOLS)
    // The developer tools' spend: what ConsumeCoin does, without the balance check, so a tester
    // can bring the balance below 0 (the lowest int is the floor, never a wrap). A developer
    // build's only: a release build has no such entry point.
    void DevConsumeCoin(int32_t value, const std::string& reason, const std::string& placement);
#endif
    // The device-local date as "yyyy-MM-dd", the date of a coin-spend entry.
    static std::string TodayString();
    // Adds the amount to today's entry of both spend histories (appending one when missing), then
    // drops the 30-day history's entries dated 30 or more whole days before today; saves.
    void AddCoinSpendToday(int32_t amount);

    // ---- coins, card stars, rewarded-ad tickets, add-box window (GameDataRewards.cpp) ----
    // Kept together: the remaining operations on the player's countable goods.
    //
    // A new player's start coins from the remote "coin_start", replacing the balance (a value
    // below 0, or a table with no such row, keeps the record's coins); clears the new-player flag.
    // Does not save: a level win calls it first and the win's next save writes it. Nothing for a
    // returning player.
    void SetCoinStartGame();
    // Boot and day-change clean-up: both histories get today's entry, the 30-day one is pruned
    // as by AddCoinSpendToday, the 8-day one loses entries dated 8 or more days before today, and
    // the segment averages are marked for a new computation. Saves once, without stamping the
    // local save clock: a clean-up is no progress, and counting it as such would let this copy
    // win the cloud conflict rule over newer progress from another device.
    void RemoveOldCoinSpendHistory();
    // The mean daily spend of the 30-day history's entries dated within the numberOfDays days
    // before today (today excluded), over the entries found, not over numberOfDays; 0 when there
    // is none. Today is the device-local date, the calendar the entries are written in.
    float GetAverageCoinSpendInLastDays(int32_t numberOfDays) const;

    // Card stars: the earn / spend event at once, the stars changed by max(value, 0) (no floor
    // on a spend: the caller checks first), saves, raises OnChangeStar.
    void AddCardStar(int32_t value, const std::string& reason, const std::string& placement);
    void ConsumeCardStar(int32_t value, const std::string& reason, const std::string& placement);
    // Card packs opened in a row per pack type: the count of the type's first entry (0 when
    // none). Increasing a type without an entry adds one with count 0 (the first opening starts
    // the row, it is not yet a repeat); resetting zeroes every entry of the type. Both save.
    int32_t GetCardPackStreakOpenCount(CardPackType type) const;
    void IncreaseStreakOpen(CardPackType type);
    void ResetStreakOpen(CardPackType type);

    // Rewarded-ad skip tickets held, a negative stored count reading as 0.
    int32_t RvTicketCount() const { return RvTicketRules::Sanitize(rvTicket); }
    // One ticket spent instead of a rewarded ad: false when there is none; else the count goes
    // down, saves, the spend event (reason "use", placement "reward_" + placement in lower case)
    // and OnRvTicketChanged follow at once, true.
    bool TryConsumeRvTicket(const std::string& placement);
    // Developer panel: no tickets; saves; OnRvTicketChanged(0).
    void DebugClearRvTicket();

    // Brings the add-box window to now (device clock). With time remaining: a clock set back
    // (now before the start) keeps the remaining seconds and moves start to now and the end to
    // now + remaining, saves and raises OnChangeAddBoxBonusTime; inside the window the remaining
    // seconds become the time left and the start now, saves, no event; at or past the end nothing
    // remains, start = end = now, saves and raises. With nothing remaining start = end = now in
    // memory only. Each save stamps the local save clock only when asked.
    void UpdateAddBoxSnapshot(bool needTouchLocalTime);

    // ---- hearts (GameDataHearts.cpp) ----
    // The cap is Configs::GetMaxHeart(), read at each change (5, or 8 with the season pass's
    // max-lives benefit). Every mutator saves, then raises GameConst::OnChangeHeart.
    //
    // Nothing while an unlimited window is open and increaseByWin is set. Sends the earn event for
    // "heart" when reason and placement are both non-empty; adds max(value, 0) clamped to 0..cap.
    void AddHeart(int32_t value, bool increaseByWin, const std::string& reason, const std::string& placement);
    // True while an unlimited window is open (nothing changes: the window pays). A spend larger
    // than the hearts held is refused: false, nothing changes, a warning is logged. Otherwise sends
    // the spend event for "heart" when reason and placement are non-empty, count - value clamped to
    // 0..cap, true.
    bool ConsumeHeart(int32_t value, const std::string& reason, const std::string& placement);
    // Hearts below 1 and no unlimited-heart time running.
    bool IsZeroHeart() const;
    // The moment the next heart is counted from (device local time, stored as an "o" text). An
    // unparsable text is replaced by now (not saved) and now is returned.
    platform::DateTime GetStartTime();
    void SetStartTime(platform::DateTime value);
    // Unlimited hearts: a duration below 1 minute does nothing; a closed or ended window restarts
    // at now with duration 0 before the minutes are added, an open one is extended. Sends the earn
    // event for "infi_heart"; the event and analytics wait for an open reward transaction.
    void AddInfiHeart(int32_t durationMinutes, const std::string& reason, const std::string& placement);
    platform::DateTime GetInfiHeartStartTime();
    platform::DateTime GetInfiHeartEndTime();
    void RemoveInfiHeart();
    // The time-cheat heart bank held while the season pass is blocked for clock manipulation.
    void BankHeartOverflowForTimeCheat(int32_t overflow, int32_t clampedHeart);
    void RestoreHeartFromTimeCheatBank(int32_t cap);
    void ForfeitHeartTimeCheatBank();
    // False when the plan changes nothing; else writes the changed count and/or frame, saves,
    // raises OnChangeHeart (false, count, 0) and/or OnChangeProfile, and answers true.
    bool ApplyGoldenBenefitReconciliation(const GoldenBenefitReconciliationPlan& plan);

    // ---- reward grants (GameDataRewards.cpp) ----
    // Booster stock: delta added, saturating at the largest int (an entry added when missing); a
    // positive delta sends the earn event (with what was added), a negative one the spend event;
    // raises OnChangeBooster; saves; true. A spend larger than the stock, or a grant at the largest
    // count, changes nothing, sends nothing, logs a warning and answers false.
    bool AddCount(BoosterType type, int32_t delta, const std::string& reason, const std::string& placement);
    int32_t GetCount(BoosterType type) const;
    // The booster tutorials shown: "shown" of the type's first entry (false when none); marking
    // sets it on that entry, or appends one, and saves.
    bool IsBoosterTutShown(BoosterType type) const;
    void MarkBoosterTutShown(BoosterType type);
    // Extends the add-box bonus window by minutes x 60 s (starting it now when none runs); nothing
    // below 1; saves.
    void IncreaseAddBoxTime(int32_t minutes, const std::string& reason, const std::string& placement);
    // Rewarded-ad tickets: nothing below 1; saturates at the largest int and reports what was
    // added (nothing at all at the largest count); saves; raises OnRvTicketChanged.
    void AddRvTicket(int32_t amount, const std::string& reason, const std::string& placement);
    int32_t RvTicket() const { return rvTicket; }
    // Coin-shower purchases: adds the store price to TotalOocIapPurchaseAmount (nothing for a
    // negative or non-finite amount); saves.
    void AddOocIapPurchaseAmount(float amount);
    float TotalOocIapPurchaseAmount() const { return totalOocIapPurchaseAmount; }
    // The ledger of handled store transactions (GameDataIap.cpp). The purchase manager records a
    // transaction inside the reward transaction that grants it, so the grant and its entry are
    // saved together or not at all. The oldest entries drop out past the bound: the store only
    // delivers again what was never confirmed, which is always recent.
    static constexpr size_t MaxProcessedIapTransactions = 1000;
    bool IsIapTransactionProcessed(const std::string& transactionId) const;
    // The product the ledger granted this transaction for: nullopt when the transaction is not in
    // the ledger, "" when its entry was saved with the id only.
    std::optional<std::string> IapTransactionProduct(const std::string& transactionId) const;
    // Appends the id with the product it granted (nothing for an empty or already recorded id);
    // saves.
    void RecordIapTransaction(const std::string& transactionId, const std::string& productId = {});
    const std::vector<std::string>& ProcessedIapTransactions() const { return processedIapTransactions; }
    // The token collection's double-key window: nothing below 1 second; a running window grows by
    // the seconds, an absent or ended one restarts at now with them; raises OnChangeDoubleKeyTime;
    // saves.
    void IncreaseDoubleKeyTime(int64_t increaseSeconds, const std::string& reason,
                               const std::string& placement);
    int64_t GetDoubleKeyEndTime() const {
        return SaturatingAdd(_startDoubleKeyUnixTime, _durationDoubleKeySeconds);
    }

    // ---- level outcome ----
    // Forced popups (the feature names in _forcedPopupFlags).
    bool HasForced(Feature feature) const;
    void ClearForced(Feature feature);
    void SetForced(Feature feature);
    void MarkForced(Feature feature) { SetForced(feature); }
    // Counts consecutive equal results (1 win, 2 lose); a different result restarts at 1.
    void AddSTTStreak(int32_t result);

    // ---- day checks (GameDataDaily.cpp) ----
    // Both day stamps hold one encoding: the decimal text of DateTime::Now().ToBinary(), a signed
    // 64-bit number whose low 62 bits are the instant as UTC ticks (100 ns since 0001-01-01) and
    // whose top bit, set for a local value, makes the number negative (so the text starts with
    // "-"). It names an instant, not a wall-clock reading: FromBinary gives back the local time of
    // that instant in the zone in force when read, and the day checks compare its local date.
    static constexpr const char* LastCheckTimeKey = "LastCheckTime";
    static constexpr const char* CheckDailyDayKey = "CheckDailyDay";
    // Whether a new local calendar day began since the last check stamped under "LastCheckTime"
    // (a device-local date-time in its 64-bit binary form, as decimal text). The first check and a
    // new day store now and flush; a clock set back is no new day. An unreadable stamp is logged
    // and the check starts again from now.
    static bool CheckNextDay();
    // On a new day the daily advertisement counters (boosters, hearts, coins, the win multiplier)
    // go back to 0 and the record is saved.
    void CheckResetBoosterUsed();
    // The same check on "CheckDailyDay": the whole local days since the stamped date (0 on the
    // first check, on the same day, after a clock set back and for an unreadable stamp). A new day
    // also clears isDoneShowDaily (saved by the caller).
    int32_t CheckDailyDay();

    // ---- daily reward (GameDataDaily.cpp) ----
    // Nothing below level 10 (not even the stamp). Otherwise moves the daily day on by the days
    // passed; going past day 6 starts a new cycle (claims emptied, one more daily_reward
    // participation in the analytics record); saves when a day passed.
    void CheckIncreaseDailyDay();
    // Adds the day to the claims unless already there; saves either way.
    void ClaimReward(int32_t dayIdx);
    void ClaimToday();
    bool HasClaimedRewardToday() const;
    // Some day before today in this cycle was not claimed (never on day 0).
    bool HasAnyMissedDay() const;
    // Developer panel: moves the day on by num without counting a participation.
    void CheatNextDay(int32_t num);
    void SetDoneShowDaily();

    // ---- revive counters (none of these saves) ----
    void IncreaseCountUseReviveAds() { countUseReviveAds = SaturatingAdd(countUseReviveAds, 1); }
    void IncreaseCountUseReviveAdsCurrentDay() {
        countUseReviveAdsCurrentDay = SaturatingAdd(countUseReviveAdsCurrentDay, 1);
    }
    void ResetCountUseReviveAdsCurrentDay() { countUseReviveAdsCurrentDay = 0; }

    // ---- settings (GameDataDaily.cpp) ----
    void SetSound(bool isEnable);
    void SetVibra(bool isEnable);
    // Switching music on plays the current track, off fades it out over 1 s; saves.
    void SetMusic(bool isEnable);
    // A value other than the stored one is stored, re-arms the remote override and saves.
    void SetMusicBackgroundRemote(int32_t value);
    // Reads the remote "music_background"; a new value overrides the music switch once (off for
    // 1 or 2, on otherwise), written by the next save. Later player choices stand until the remote
    // value changes again.
    void UpdateRemoteMusicBG();

    // ---- level progress (what a level's play and win change) ----
    // Stores the new level number, first advancing the loop state and the two passed display ids
    // when the player moves ahead inside a versioned catalogue; saves.
    void SetLevel(int32_t newLevel);
    // Records a win of the level at the current device local time (this run only, not saved); a
    // second win at the same moment keeps the first one's level.
    void UpdateLevelHistory(int32_t wonLevel);
    void ResetCountUseReviveAds() { countUseReviveAds = 0; }
    // Marks that the player has tapped a piece (saved with the next save).
    void SetHasClickAnyRuvi() { hasClickAnyRuvi = true; }

    // ---- level loop state (GameDataLevel.cpp) ----
    // The level catalogue, taken on first use and kept while it lives.
    static LevelCatalogue* InstanceGC();
    // First start with the versioned catalogue: the size the player's progress was made with is
    // worked out from the analytics record, the loop state is set from it; saves after each field.
    void OnCreateLevelLoopData();
    // The catalogue grew since the last start: the old size becomes the last version's, and a
    // player already looping past the old end keeps their loop place; saves.
    void OnUpdateLevelLoopData();
    // The stored progression snapshot, or nothing when it is empty.
    const LevelProgressionSnapshot* GetLevelProgressionSnapshot() const {
        return levelProgressionSnapshot.IsEmpty() ? nullptr : &levelProgressionSnapshot;
    }
    // Stores the snapshot (an empty one for nothing) and saves at once.
    void SetLevelProgressionSnapshot(const LevelProgressionSnapshot* snapshot);
    // The current Unix time (device clock, seconds) has reached the end of the add-box bonus.
    bool IsRealtimeEndAddBoxBonus() const;

    // ---- level moves, wins of this run and the streak (GameDataLevel.cpp) ----
    // Advances the loop state by offset levels, with "level" still the old level: the position not
    // looping climbs until one past the catalogue's end, then each further level goes into
    // "loopLevel". The first advance after a catalogue update, while the player was finishing a
    // level of the old loop, clears that flag and moves one position less. No save (SetLevel's).
    void SetLevelNew(int32_t offset);
    // Developer skip to level max(value, 1): without loop data a plain SetLevel; otherwise the
    // loop state and the two passed ids are set straight from the catalogue; one save.
    void DevSetLevel(int32_t value);
    // The position a level number plays over maxLevel positions and a loop of loopSize from 50.
    static int32_t DevIndexOfLevel(int32_t value, int32_t maxLevel, int32_t loopSize);
    // The level of the order-th win of this run (1-based, in time order); -1 when there are fewer.
    int32_t GetLevelPlayInSession(int32_t order) const;
    int32_t FirstLevelWinInNewSession() const { return GetLevelPlayInSession(1); }
    int32_t SecondLevelWinInNewSession() const { return GetLevelPlayInSession(2); }
    // Some win of this run at or after fromTime (device local time).
    bool CheckPlayerPlayAnyLevelFrom(platform::DateTime fromTime) const;
    // The level of the earliest win at or after fromTime; -1 when none.
    int32_t GetFirstLevelUserPlayFrom(platform::DateTime fromTime) const;
    // The current streak's length when it is one of wins / of losses, else 0 (not saved).
    int32_t WinStreak() const { return STT == 1 ? Amount : 0; }
    int32_t LoseStreak() const { return STT == 2 ? Amount : 0; }
    // Stores a new empty progression snapshot and saves.
    void ClearLevelProgressionSnapshot();

    // ---- plain accessors ----
    const std::string& Uid();
    WelcomeBackState& WelcomeBack() { return welcomeBack; }
    void IncreaseTokenKeyTypeCount();

    GAMEDATA_SAVED(int32_t, TotalBoosterUsed, totalBoosterUsed)
    GAMEDATA_SAVED(int32_t, TotalHeartAdsUsed, totalHeartAdsUsed)
    GAMEDATA_SAVED(int32_t, TotalCoinAdsUsed, totalCoinAdsUsed)
    GAMEDATA_SAVED(int32_t, TotalCoinMultRwUsed, totalCoinMultRwUsed)
    GAMEDATA_SAVED(int32_t, CurrentDailyDay, currentDailyDay)
    GAMEDATA_SAVED(int32_t, ClaimedChainOfferCount, claimedChainOfferCount)
    GAMEDATA_SAVED(int32_t, BuyIAPChainOfferCount, buyIAPChainOfferCount)
    GAMEDATA_SAVED(int32_t, PermernentIAPChainOfferCount, permernentIAPChainOfferCount)
    GAMEDATA_SAVED(int32_t, ChainOfferOption, chainOfferOption)
    GAMEDATA_SAVED(int32_t, CoinOfferCycleCount, coinOfferCycleCount)
    GAMEDATA_SAVED(int32_t, SuperCoinOfferCycleCount, superCoinOfferCycleCount)
    GAMEDATA_SAVED(int32_t, MaxLevelLastVer, maxLevelLastVer)
    GAMEDATA_SAVED(int32_t, MaxLevelCurrentVer, maxLevelCurrentVer)
    GAMEDATA_SAVED(int32_t, CurrentLevelNotLoop, currentLevelNotLoop)
    GAMEDATA_SAVED(int32_t, LoopLevel, loopLevel)
    GAMEDATA_SAVED(int32_t, OldStartLoopLevel, oldStartLoopLevel)
    GAMEDATA_SAVED(int32_t, PassedOneDisplayLevelId, passedOneDisplayLevelId)
    GAMEDATA_SAVED(int32_t, PassedTwoDisplayLevelId, passedTwoDisplayLevelId)
    GAMEDATA_SAVED(int32_t, StreakLevel, streakLevel)
    GAMEDATA_SAVED(int32_t, HardLevelKitStartLevel, hardLevelKitStartLevel)
    GAMEDATA_SAVED(int32_t, SuperHardLevelKitStartLevel, superHardLevelKitStartLevel)
    GAMEDATA_SAVED(int32_t, LastShowHardLevelKitUIVer, lastShowHardLevelKitUIVer)
    GAMEDATA_SAVED(int32_t, LastShowSuperHardLevelKitUIVer, lastShowSuperHardLevelKitUIVer)
    GAMEDATA_SAVED(int32_t, CurrentPackIndex, currentPackIndex)
    GAMEDATA_SAVED(int32_t, RecurringOneOrAllConcept, recurring_one_or_all_concept)
    GAMEDATA_SAVED(int32_t, Recurring1Plus1Concept, recurring_1_plus_1_concept)
    GAMEDATA_SAVED(int32_t, PurchaseBonusCycleCount, purchaseBonusCycleCount)
    GAMEDATA_SAVED(int32_t, Anniversary1Plus2CycleCount, anniversary1Plus2CycleCount)
    GAMEDATA_SAVED(int32_t, BirthdayIap2CycleCount, birthdayIap2CycleCount)
    GAMEDATA_SAVED(int32_t, CountInterAdsShowed, countInterAdsShowed)
    GAMEDATA_SAVED(int32_t, SpecialDealPriceId, _specialDealPriceId)

    // The property form saves as progress; SetLastLoginUnixTime (the login-time record) stores
    // the same field without touching the local save clock.
    int64_t LastLoginUnixTime() const { return lastLoginUnixTime; }
    void SetLastLoginUnixTimeAsProgress(int64_t value) {
        lastLoginUnixTime = value;
        Save(true);
    }
    void SetLastLoginUnixTime(int64_t value) {
        lastLoginUnixTime = value;
        Save(false);
    }
    // The getter, with its default pivot, is with the offer state.
    void SetRecurringOneForAllOddWeekPivotTimeUnix(int64_t value) {
        recurringOneForAllOddWeekPivotTimeUnix = value;
        Save(true);
    }

    GAMEDATA_SAVED(bool, IsDoneRateUs, isDoneRateUs)
    GAMEDATA_SAVED(bool, IsDoneJoinFb, isDoneJoinFb)
    GAMEDATA_SAVED(bool, IsDoneLikeFb, isDoneLikeFb)
    GAMEDATA_SAVED(bool, IsShowedChainOfferTutorial, isShowedChainOfferTutorial)
    GAMEDATA_SAVED(bool, ChainOfferUsingSegmentedStages, chainOfferUsingSegmentedStages)
    GAMEDATA_SAVED(bool, IsDoneLogTimeSkipper, isDoneLogTimeSkipper)
    GAMEDATA_SAVED(bool, IsShowedThanksGivingTutorial, isShowedThanksGivingTutorial)
    GAMEDATA_SAVED(bool, IsShowedUmbrellaTutorial, isShowedUmbrellaTutorial)
    GAMEDATA_SAVED(bool, IsShowedAnniversaryTutorial, isShowedAnniversaryTutorial)
    GAMEDATA_SAVED(bool, IsPlayingLoopLastVer, isPlayingLoopLastVer)
    GAMEDATA_SAVED(bool, HasSeenStreakAssistIntro, hasSeenStreakAssistIntro)
    GAMEDATA_SAVED(bool, HasStartWinStreak, hasStartWinStreak)
    GAMEDATA_SAVED(bool, IsPurchaseBonusSessionJustStarted, isPurchaseBonusPurchaseBonusSessionJustStarted)
    GAMEDATA_SAVED(bool, IsPurchaseBonusSessionActive, isSessionActive)
    GAMEDATA_SAVED(bool, StartPurchaseBonusReachLevel, startPurchaseBonusReachLevel)
    GAMEDATA_SAVED(bool, IsShowedTokenCollectionTutorial, isShowedTokenCollectionTutorial)
    GAMEDATA_SAVED(bool, IsShowTutDone, isShowTutDone)
    GAMEDATA_SAVED(bool, IsClaimFreeStartSeason, isClaimFreeStartSeason)
    GAMEDATA_SAVED(bool, MoreCardPack, moreCardPack)
    GAMEDATA_SAVED(bool, IsAnniversary1Plus2SessionJustStarted, isAnniversary1Plus2SessionJustStarted)
    GAMEDATA_SAVED(bool, IsAnniversary1Plus2SessionActive, isAnniversarySessionActive)
    GAMEDATA_SAVED(bool, StartAnniversary1Plus2ReachLevel, startAnniversary1Plus2ReachLevel)
    GAMEDATA_SAVED(bool, IsBirthdayIap2SessionJustStarted, isBirthdayIap2SessionJustStarted)
    GAMEDATA_SAVED(bool, IsBirthdayIap2SessionActive, isBirthdayIap2SessionActive)
    GAMEDATA_SAVED(bool, StartBirthdayIap2ReachLevel, startBirthdayIap2ReachLevel)
    GAMEDATA_SAVED(bool, IsNewSpecialDealLogic, _isNewSpecialDealLogic)
    GAMEDATA_SAVED(bool, IsSpecialDealOpenFirstTime, _isSpecialDealOpenFirstTime)
    bool IsSpecialLastChance() const { return _isSpecialLastChance; }
    void SetSpecialLastChance(bool value) {
        _isSpecialLastChance = value;
        Save(true);
    }
    bool IsEnableSound() const { return isEnableSound; }
    bool IsEnableMusic() const { return isEnableMusic; }
    bool IsEnableVibra() const { return isEnableVibra; }

    GAMEDATA_SAVED(std::string, PlayerName, playerName)
    GAMEDATA_SAVED(std::string, CurrentBadge, currentBadge)
    GAMEDATA_SAVED(std::string, PlaceClaimCardPack, placeClaimCardPack)
    GAMEDATA_SAVED(std::string, LastFreeStartPackSeasonKey, lastFreeStartPackSeasonKey)
    GAMEDATA_UNSAVED(std::string, WelcomeBackShortConfigCache, welcomeBackShortConfigCache)
    GAMEDATA_UNSAVED(std::string, WelcomeBackLongConfigCache, welcomeBackLongConfigCache)

    ChristmasIapWishListPayload& Ciwpl() { return ciwpl; }
    void SetCiwpl(const ChristmasIapWishListPayload& value) {
        ciwpl = value;
        Save(true);
    }

    GAMEDATA_DATE(LastShowChainOfferPopupDate, showChainOfferPopupDate, true)
    GAMEDATA_DATE(StartCoinOffersTime, startCoinOffersTime, true)
    GAMEDATA_DATE(TimeStartPlayCardAlbumEvent, timeStartPlayCardAlbumEvent, true)
    GAMEDATA_DATE(HardLevelKitEndTime, hardLevelKitEndTime, true)
    GAMEDATA_DATE(SuperHardLevelKitEndTime, superHardLevelKitEndTime, true)
    GAMEDATA_DATE(LastBuyHardLevelKitDate, lastBuyHardLevelKitDate, true)
    GAMEDATA_DATE(LastShowThanksGivingDate, showThanksGivingPopupDate, false)
    GAMEDATA_DATE(LastShowUmbrellaDate, showUmbrellaPopupDate, false)
    GAMEDATA_DATE(LastBuySuperHardLevelKitDate, lastBuySuperHardLevelKitDate, false)
    // An empty field reads as the maximum date-time (and is left empty).
    platform::DateTime TimeUserStartGame() const;
    void SetTimeUserStartGame(platform::DateTime value) {
        timeUserStartGame = value.ToString("o");
        Save(true);
    }
    // Setters are with the offer state.
    platform::DateTime HardLevelKitStartTime() { return ReadIsoDate(hardLevelKitStartTime); }
    platform::DateTime SuperHardLevelKitStartTime() { return ReadIsoDate(superHardLevelKitStartTime); }

    int32_t Coin() const { return coin; }
    int32_t Level() const { return level; }
    int32_t Heart() const { return _heart; }
    int32_t HeartTimeCheatBank() const { return _heartTimeCheatBank; }
    bool IsInfiHeart() const { return _isInfiHeart; }
    bool IsRemoveAds() const { return isRemoveAds; }
    bool HasClickAnyRuvi() const { return hasClickAnyRuvi; }
    bool IsDoneShowDaily() const { return isDoneShowDaily; }
    const std::string& CurrentAvatar() const { return currentAvatar; }
    const std::string& CurrentFrame() const { return currentFrame; }
    const std::vector<int32_t>& ClaimedDays() const { return claimedDays; }
    int32_t CountUseReviveAds() const { return countUseReviveAds; }
    int32_t CountUseReviveAdsCurrentDay() const { return countUseReviveAdsCurrentDay; }
    int32_t Star() const { return star; }
    int32_t TokenKeyTypeCount() const { return tokenKeyTypeCount; }
    const std::vector<CoinSpendData>& CoinSpend8dHistory() const { return _coinSpend8dHistory; }
    int32_t MusicBackgroundRemote() const { return _musicBackgroundRemote; }
    bool TriggerRemoteMusicBG() const { return _triggerRemoteMusicBG; }
    bool HasTriggeredFirstNoAdsPrompt() const { return hasTriggeredFirstNoAdsPrompt; }
    int64_t GetAddBoxStartTime() const { return _startAddBoxUnixTime; }
    int64_t GetAddBoxEndTime() const { return _endAddBoxUnixTime; }
    int64_t GetDoubleKeyStartTime() const { return _startDoubleKeyUnixTime; }
    int64_t NoAdTimeExpiryUtc() const { return noAdTimeExpiryUtc; }
    int64_t NoAdTimeLastGrantSeconds() const { return noAdTimeLastGrantSeconds; }
    int64_t VipPassExpiryUtc() const { return vipPassExpiryUtc; }
    int64_t VipPassLastGrantSeconds() const { return vipPassLastGrantSeconds; }
    int64_t VipPassLastClaimDay() const { return vipPassLastClaimDay; }
    int32_t VipPassGiftsRemaining() const { return vipPassGiftsRemaining; }
    bool VipPassFirstPopupShown() const { return vipPassFirstPopupShown; }
    int32_t VipPassPurchaseCount() const { return vipPassPurchaseCount; }

    // ---- profile cosmetics (GameDataProfile.cpp) ----
    // Items are matched by their member's name ("RubberDuck"); the older lists listHomeData and
    // listFrameData hold the names of avatars and frames owned before the unlock entries existed.
    //
    // Builds the unlock entries from the profile catalogue (ProfileConfig), in its order: an item
    // without an entry gets one, unlocked when the catalogue gives it for nothing or an older list
    // holds it; the golden frame never gets one. Entries already there are left as they are, so a
    // second run adds nothing. An empty name becomes "Player" + 10000..99998 (saved); an empty
    // avatar or frame becomes Halloween when the older list holds it, else the catalogue's first
    // (written by the next save). Ends with the season-pass reconciliation of hearts and frame.
    // Without the catalogue only the name and the reconciliation are done (with a logged error).
    void LoadProfileData();
    // The item's entry, or nullptr.
    const AvatarSaveData* GetAvatar(AvatarType type) const;
    const AvatarSaveData* GetFrame(FrameType type) const;
    const AvatarSaveData* GetBadge(BadgeType type) const;
    bool IsAvatarUnlock(AvatarType type) const;
    bool IsBadgeUnlock(BadgeType type) const;
    // The golden frame is never stored as owned: it is unlocked exactly while the season pass
    // grants golden access now and is not blocked for a clock cheat, whatever the lists hold.
    bool IsFrameUnlock(FrameType type) const;
    // The same by the member's name (reward and pass code that carry names).
    bool IsAvatarUnlock(const std::string& typeName) const;
    bool IsFrameUnlock(const std::string& typeName) const;
    // Adds to the item's unlock progress (saturating) and saves. An item without an entry is an
    // error: logged, nothing changes.
    void UpdateAvatarData(AvatarType type, int32_t amountToUnlock);
    void UpdateFrameData(FrameType type, int32_t amountToUnlock);
    void UpdateBadgeData(BadgeType type, int32_t amountToUnlock);
    // Marks the item unlocked and saves; its first unlock sends the earn event (the resource name,
    // 1, reason, placement). An item without an entry gets an unlocked one: a reward given before
    // the catalogue pass has run is kept, not dropped. UnlockFrame does nothing at all for the
    // golden frame; badges report as "badge". The number forms take reward amounts (an undefined
    // number does nothing).
    void UnlockAvatar(AvatarType type, const std::string& reason, const std::string& placement,
                      const std::string& resourceName);
    void UnlockFrame(FrameType type, const std::string& reason, const std::string& placement,
                     const std::string& resourceName);
    void UnlockBadge(BadgeType type, const std::string& reason, const std::string& placement);
    void UnlockAvatar(int32_t avatarType, const std::string& reason, const std::string& placement,
                      const std::string& resourceName);
    void UnlockFrame(int32_t frameType, const std::string& reason, const std::string& placement,
                     const std::string& resourceName);
    bool IsAvatarSelected(AvatarType type) const { return currentAvatar == AvatarTypeName(type); }
    bool IsFrameSelected(FrameType type) const { return currentFrame == FrameTypeName(type); }
    bool IsBadgeSelected(BadgeType type) const { return currentBadge == BadgeTypeName(type); }
    // Store and save; a change to another, non-empty name sends the spend event (item, the applied
    // resource name, 1, "use", "apply_avatar" / "apply_frame") at once.
    void SetCurrentAvatar(const std::string& name);
    void SetCurrentFrame(const std::string& name);
    // "rubber_duck_avatar", "blue_frame".
    static std::string AppliedAvatarResourceName(std::string_view avatarType);
    static std::string AppliedFrameResourceName(std::string_view frameType);
    // Lower case with an underscore before every capital but the first: "CANormal" -> "c_a_normal".
    static std::string ToSnakeCase(std::string_view pascal);
    // The older ownership lists: whether they hold the name; adding one (not saved) answers
    // whether it was missing.
    bool IsAvatarExists(AvatarType type) const;
    bool IsFrameExist(FrameType type) const;
    bool AddAvatarData(AvatarType type);
    bool AddFrameData(FrameType type);

    // ---- offer and event state (GameDataOffers.cpp) ----
    // Offer windows run on the device's local clock, as the offer screens that start them do;
    // once-a-day marks are the device-local date as "yyyyMMdd".
    //
    // The chain offer's pending tier: none for an empty or unknown name (names only, as stored).
    std::optional<UserSegmentTier> ChainOfferTier() const;
    void SetChainOfferTier(std::optional<UserSegmentTier> tier);

    static constexpr int64_t CoinOffersWindowSeconds = 5 * 60;
    // Time since the out-of-coin window started. A running window found past its 5 minutes is
    // finished on the way; a finished one (start at the minimum date-time) is not finished again,
    // so a countdown that reads this every frame neither saves nor raises each frame.
    platform::TimeSpan CoinOffersTimeSpan();
    // Start = the minimum date-time (saves), then raises OnFinishCoinOffers.
    void FinishCoinOffers();
    // More than 5 minutes since the start (always so for a finished window): the window restarts
    // now, one more cycle is counted, saves, true. Else false and nothing changes.
    bool CheckResetStartCoinOffersTime();

    static constexpr int64_t NewSpecialDealSeconds = 86400;
    static constexpr const char* SpecialDealDurationKey = "specialdeal_duration";
    // Stores the start and whether the 24-hour logic applies (the starter-pack switch); saves.
    void SetSpecialDealStartTime(platform::DateTime start);
    // The stored start. Without a readable one: a deal that may show starts now; otherwise the
    // deal is in its last chance (flag set, OnBuySpecialDeal raised) and the minimum date-time is
    // the answer. The flag is saved only when it changes.
    platform::DateTime TryGetSpecialDealStartTime();
    // Start plus the deal's length while the deal may show; else the last-chance step above.
    platform::DateTime TryGetSpecialDealEndTime();
    // The stored start, or the minimum date-time with the last-chance flag set (no event).
    platform::DateTime GetSpecialDealStartTime();
    platform::DateTime GetSpecialDealEndTime();
    // 86400 s under the 24-hour logic, else the remote "specialdeal_duration" seconds.
    int64_t SpecialDealDurationSeconds() const;

    // The hard / super-hard kit windows: the start is stored, the pack index follows the player's
    // tier, and the end is start + the pack's duration; saves.
    void SetHardLevelKitStartTime(platform::DateTime start);
    void SetSuperHardLevelKitStartTime(platform::DateTime start);
    // Pack index from the spender tier: C, B -> 2; A -> 3; S, SS -> 4; any other -> 1; saves.
    void UpdateCurrentPackIndex();
    static int32_t PackIndexForTier(UserSegmentTier tier);
    // Inside the window (start <= now <= end) and not bought today (local date).
    bool CheckHardLevelKitActive();
    bool CheckSuperHardLevelKitActive();
    // 0 when both windows start at the same moment (also never set), 1 when the hard one started
    // later, 2 when the super-hard one did.
    int32_t LastShowLevelKitType();

    static constexpr int64_t DefaultWeekPivotUnix = 1770249600;
    // Fixed on first read to the Monday 00:00 UTC of the default pivot's week (saved).
    int64_t RecurringOneForAllOddWeekPivotTimeUnix();
    // Fixed on first read (stored 0 or less) to the current level (saved).
    int32_t MinLevelWhenUpdateStarterPackIapLogic();

    bool HasShownPurchaseBonusFirstTimeInDay() const;
    bool HasShownAnniversary1Plus2FirstTimeInDay() const;
    bool HasShownBirthdayIap2FirstTimeInDay() const;
    void MarkShownPurchaseBonusFirstTimeInDay();
    void MarkShownAnniversary1Plus2FirstTimeInDay();
    void MarkShownBirthdayIap2FirstTimeInDay();

    // Rewards that may not be claimed again; marking one already there does not save.
    void MarkUnReClaimableReward(const std::string& rewardId);
    bool IsUnReClaimableReward(const std::string& rewardId) const;

    // ---- no-ads and prompt state (GameDataNoAds.cpp) ----
    // Permanent removal: the flag, the ads facade's no-ads flag, saves, and OnRemoveAds at once,
    // inside a reward transaction too (the banner and the ad paths must stop now, not after the
    // grant's other rewards).
    void RemoveAds();
    // Timed no-ads (NoAdsTimeRules): nothing for 0 minutes or less; else the expiry moves to
    // max(expiry, now) plus the minutes (an overflow throws OverflowException and changes
    // nothing), the last grant becomes the new expiry minus now; saves; OnNoAdsTimeChanged as a
    // reward effect.
    void AddNoAdTime(int32_t minutes, int64_t nowUnixSeconds);
    // No more time remains than the last grant's length counted from trusted now: a clock that ran
    // ahead when the time was granted does not lengthen it. Answers whether it cut the expiry.
    bool ClampNoAdTime(int64_t trustedNow);
    // Developer panel: no timed no-ads; saves; OnNoAdsTimeChanged at once.
    void DebugClearNoAdTime();

    // The daily interstitial progress toward the no-ads offer; each operation saves only when the
    // progress reports a change.
    DailyNoAdsProgress& GetDailyNoAdsProgress() { return dailyNoAdsProgress; }
    int32_t DailyNoAdsInterstitialCount() const { return dailyNoAdsProgress.Count(); }
    int32_t DailyNoAdsNextThreshold() const { return dailyNoAdsProgress.NextThreshold(); }
    bool HasPendingDailyNoAdsOffer() const { return dailyNoAdsProgress.Pending(); }
    bool RefreshDailyNoAdsState(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule);
    bool RecordDailyNoAdsInterstitial(const platform::DateTime& deviceNow,
                                      const DailyNoAdsSchedule& schedule);
    bool ConsumePendingDailyNoAdsOffer(const DailyNoAdsSchedule& schedule);
    bool ClearPendingDailyNoAdsOffer();
    bool ResetDailyNoAdsProgress(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule);

    // True (and saved) only the first time.
    bool TryMarkFirstNoAdsPromptTriggered();
    // The older prompts (AdChoice, NoAdsBundle) forced become the first no-ads prompt forced, and
    // the prompt counts as triggered; otherwise a player who has seen an interstitial counts as
    // triggered. One save, only when something changed.
    void MigrateFirstNoAdsPromptFlag();

    // The player survey; each mark saves only when the progress reports a change.
    SurveyProgress& GetSurveyProgress() { return surveyProgress; }
    bool IsSurveyLinkClicked() const { return surveyProgress.linkClicked; }
    bool HasPendingSurveyReward() const { return surveyProgress.HasPendingReward(); }
    int32_t SurveyShownCount() const { return surveyProgress.shownCount; }
    bool CanShowSurveyOn(const platform::DateTime& localNow, const std::string& surveyId) const {
        return surveyProgress.CanShowOn(localNow, surveyId);
    }
    void MarkSurveyShown(const platform::DateTime& localNow, const std::string& surveyId);
    void MarkSurveyLinkClicked(const std::string& surveyId);
    void MarkSurveyRewardClaimed();

    // ---- no-ads VIP pass (GameDataVipPass.cpp) ----
    // Times are unix seconds. Each changing operation saves and dispatches the pass's changed
    // notification as a reward effect.
    //
    // The recorded pack index, -1 for none.
    int32_t VipPassPack() const { return vipPassSlot - 1; }
    // A bought pack of `days` days: while the recorded pass still runs it is extended from its end
    // and keeps its gifts; otherwise it starts afresh from now. The purchase carries the first
    // day's gift, so no gift is due on the purchase's UTC day. Nothing for pack < 0 or days <= 0.
    // An expiry past the largest time throws platform::OverflowException and changes nothing.
    void RecordVipPassPurchase(int32_t pack, int32_t days, int64_t now);
    // One gift fewer, claimed today; nothing when none is left. The claim day never moves back:
    // a claim made with a clock set back cannot open a second gift on a day already claimed.
    void ClaimVipPassGift(int64_t now);
    // A pass never lasts longer than its granted length from trusted now, and a claim day in the
    // future is brought back to today; answers whether it changed anything.
    bool ClampVipPass(int64_t trustedNow);
    // The pass ran out: no pack, no gifts (expiry, length, claim day and count stay).
    void ClearVipPassPack();
    void MarkVipPassFirstPopupShown();
    // Developer panel: no pass at all (the purchase count stays), notified at once.
    void DebugClearVipPass();
    // Developer panel: the pass as if `seconds` had passed: expiry and claim day move back by
    // them (whole days for the claim day); notified at once.
    void DebugShiftVipPass(int64_t seconds);

  private:
    // Brings every stored value that lies outside its domain back into it (level from 1, coins
    // and counts from 0, hearts up to the largest cap, start moments not in the future, dates that
    // read), with one warning naming each key; answers whether anything changed.
    bool BringIntoDomains();
    // General parse of an "o" text; an empty field first gets the minimum date's text. A
    // non-empty text that does not parse throws FormatException.
    static platform::DateTime ReadIsoDate(std::string& field);
    void AddCoinSpendTodayNoSave(int32_t amount);
    bool HasClaimed(int32_t dayIdx) const;

    std::unique_ptr<std::vector<std::function<void()>>> pendingEffects_;
};

#undef GAMEDATA_SAVED
#undef GAMEDATA_UNSAVED
#undef GAMEDATA_DATE

PLATFORM_RECORD(
    GameData, welcomeBack, welcomeBackShortConfigCache, welcomeBackLongConfigCache, isNewUser,
    cachedJustStartFlag, uid, coin, level, boosters, _heart, _heartTimeStart, _heartTimeCheatBank,
    _isInfiHeart, _infiHeartTimeStart, _infiHeartDuration, isRemoveAds, isEnableSound, isEnableMusic,
    isEnableVibra, shownBoosterTutorials, hasClickAnyRuvi, countUseReviveAds, countUseReviveAdsCurrentDay,
    isDoneRateUs, isDoneJoinFb, isDoneLikeFb, totalBoosterUsed, totalHeartAdsUsed, totalCoinAdsUsed,
    totalCoinMultRwUsed, currentDailyDay, claimedDays, isDoneShowDaily, claimedChainOfferCount,
    buyIAPChainOfferCount, showChainOfferPopupDate, isShowedChainOfferTutorial, chainOfferOption,
    permernentIAPChainOfferCount, chainOfferTier, chainOfferUsingSegmentedStages, isDoneLogTimeSkipper,
    listAvatarSaveData, listFrameSaveData, listBadgeSaveData, currentAvatar, currentFrame, currentBadge,
    playerName, listHomeData, listFrameData, startCoinOffersTime, coinOfferCycleCount,
    superCoinOfferCycleCount, isShowedThanksGivingTutorial, showThanksGivingPopupDate,
    isShowedUmbrellaTutorial, showUmbrellaPopupDate, isShowedAnniversaryTutorial, showAnniversaryPopupDate,
    ciwpl, _addBoxRemainSecondsUnixTime, _startAddBoxUnixTime, _endAddBoxUnixTime, maxLevelLastVer,
    maxLevelCurrentVer, currentLevelNotLoop, loopLevel, oldStartLoopLevel, isWinMaxLevelButNotLoadLoop,
    isPlayingLoopLastVer, passedOneDisplayLevelId, passedTwoDisplayLevelId, _startDoubleKeyUnixTime,
    _durationDoubleKeySeconds, hasSeenStreakAssistIntro, streakLevel, totalOocIapPurchaseAmount,
    hasStartWinStreak, unReClaimableRewards, hardLevelKitStartTime, hardLevelKitEndTime,
    superHardLevelKitStartTime, superHardLevelKitEndTime, hardLevelKitStartLevel, superHardLevelKitStartLevel,
    lastShowHardLevelKitUIVer, lastShowSuperHardLevelKitUIVer, lastBuyHardLevelKitDate,
    lastBuySuperHardLevelKitDate, currentPackIndex, lastLoginUnixTime, recurringOneForAllOddWeekPivotTimeUnix,
    recurring_1_plus_1_concept, recurring_one_or_all_concept, _minLevelWhenUpdateStarterPackIapLogic,
    startPurchaseBonusReachLevel, purchaseBonusCycleCount, isSessionActive,
    isPurchaseBonusPurchaseBonusSessionJustStarted, lastShownPurchaseBonus, _triggerRemoteMusicBG,
    _musicBackgroundRemote, _coinSpendHistory, _coinSpend8dHistory, isShowedTokenCollectionTutorial,
    tokenKeyTypeCount, timeStartPlayCardAlbumEvent, cardPackStreakOpen, isClaimFreeStartSeason,
    lastFreeStartPackSeasonKey, isShowTutDone, moreCardPack, star, placeClaimCardPack, startAnniversary1Plus2ReachLevel, anniversary1Plus2CycleCount,
    isAnniversarySessionActive, isAnniversary1Plus2SessionJustStarted, lastShownAnniversary1Plus2,
    startBirthdayIap2ReachLevel, birthdayIap2CycleCount, isBirthdayIap2SessionActive,
    isBirthdayIap2SessionJustStarted, lastShownBirthdayIap2, timeUserStartGame, countInterAdsShowed,
    dailyNoAdsProgress, hasTriggeredFirstNoAdsPrompt, _forcedPopupFlags, levelProgressionSnapshot,
    _specialDealTimeStart, _isSpecialLastChance, _specialDealPriceId, _isNewSpecialDealLogic,
    _isSpecialDealOpenFirstTime, surveyProgress, noAdTimeExpiryUtc, noAdTimeLastGrantSeconds, rvTicket,
    vipPassSlot, vipPassExpiryUtc, vipPassLastGrantSeconds, vipPassLastClaimDay, vipPassGiftsRemaining,
    vipPassFirstPopupShown, vipPassPurchaseCount, processedIapTransactions)
