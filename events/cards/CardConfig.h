#pragma once
// The card collection's configuration asset (CardConfigSO, at "Configs/CardConfigSO") and the
// static door every card-pack grant goes through (CardConfig).
//
// The asset holds the season calendar and every question whether the album runs, the two
// remote switches, the pack types with their data and waiting counts, the album (sets, cards,
// collection rewards), the star chests and the small lookups. Seasons are fixed dates compared
// with the trusted clock: the old season runs from 1 August to 1 October 2026, the new one to
// 1 December 2026; the player's recorded album start decides whose assets the player sees.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardPackReward.h"
#include "events/cards/CardRarity.h"
#include "events/cards/CardStarChestData.h"
#include "events/cards/MoreCardPackConfig.h"
#include "events/cards/PackCardData.h"
#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/RatioNewCardByStreakConfig.h"
#include "framework/events/IapLogicId.h"
#include "home/screen/HomeClaimChain.h"
#include "platform/bus/Event.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/PrefEntry.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

struct IAPBonusCardPackUnit {
    IapLogicId logicId{};
    CardPackType type = CardPackType::None;
    int32_t amount = 0;
};
PLATFORM_RECORD(IAPBonusCardPackUnit, logicId, type, amount)

struct IAPBonusCardPackData {
    std::vector<IAPBonusCardPackUnit> datas;
};
PLATFORM_RECORD(IAPBonusCardPackData, datas)

const char* CardPackTypeName(CardPackType type);

class CardConfigSO : public HomeClaimChain {
  public:
    static constexpr const char* Path = "Configs/CardConfigSO";

    static constexpr const char* keyTurnOnCardAlbum = "turn_on_card_album";
    static constexpr const char* keyCardCollectionFeature = "card_collection_feature";
    static constexpr const char* legacySeason1Start = "15/06/2026";
    static constexpr const char* legacySeason1End = "01/08/2026";
    static constexpr const char* fixedTimeStartSeasonOld = "01/08/2026";
    static constexpr const char* fixedTimeEndEvent = "01/10/2026";
    static constexpr const char* defaultFirstDayStartSeason = "01/10/2026";
    static constexpr const char* fixedTimeEndSeason2Event = "01/12/2026";
    static constexpr const char* DefaultDuplicateStarPlacement = "card_mission_duplicate";
    static constexpr int32_t UnlockLevel = 30;

    // Registers the asset type with its JSON reader (idempotent). Reading links the parts
    // (back references of sets and cards).
    static void EnsureRegistered();
    // Sets the back references of the album, its sets and cards and the star chests. Code that
    // builds the asset by hand calls it after filling the lists.
    void Link();

    // ---- switches ----
    // The asset's own switch (a build may ship the album off).
    bool IsCardEventEnabled() const { return isCardEventEnabled; }
    void SetCardEventEnabled(bool value) { isCardEventEnabled = value; }
    // The asset's switch and the remote bool "turn_on_card_album".
    bool IsTurnOnCardEvent() const;
    // The player's level plus offset is above 29.
    static bool IsReachLevelUnlockEvent(int32_t offset);

    // ---- seasons (now = Now(), the trusted clock's date and time) ----
    // The trusted current time's date and time part (no zone).
    static platform::DateTime Now();
    platform::DateTime NowTime() const { return Now(); }
    static platform::DateTime SeasonOldStart();
    static platform::DateTime SeasonOldEnd();
    static platform::DateTime SeasonNewStart();
    static platform::DateTime SeasonNewEnd();
    static platform::DateTime LegacySeasonStart();
    static platform::DateTime LegacySeasonEnd();

    bool IsStartEvent(bool isOldSeason) const { return IsStartEventAt(Now(), isOldSeason); }
    // Switched on and now strictly after the season's start.
    bool IsStartEventAt(platform::DateTime now, bool isOldSeason) const;
    bool IsEndSeason() const { return IsEndSeasonAt(Now()); }
    bool IsEndSeasonAt(platform::DateTime now) const;
    bool IsEndSeasonOld() const;
    bool IsInEvent() const override { return IsInEventAt(Now()); }
    bool IsInEventAt(platform::DateTime now) const;
    bool IsInOldEvent() const;
    bool IsCardCollectionFeature() const { return IsCardCollectionFeatureAt(Now()); }
    bool IsCardCollectionFeatureAt(platform::DateTime now) const;
    bool IsEndEventNotShowEnd(bool isCheckOldSeason) const;
    bool IsEndOldEvent() const;
    // The player's recorded album start lies before 1 October 2026 (old assets).
    static bool InforRewardInOldEvent();
    bool IsRealInEventSeason() const;
    bool HasLegacySeasonStartTime() const;
    bool IsLegacySeasonOrphan() const;
    bool IsOutOfSeason(bool& isOutOfOldSeason) const;
    platform::DateTime GetStartTimeEvent() const;
    // The season's end minus one second.
    platform::DateTime GetEndTimeEvent() const;
    int64_t GetTimeRemainingBySecond() const;
    static int32_t GetTimeSinceEventStartHours(std::optional<platform::DateTime> now = std::nullopt);
    // The season holding utcNow, in UTC: start, end minus one tick, "card_album:{yyyyMMdd}".
    static bool TryGetActiveSeasonWindow(platform::DateTime utcNow, platform::DateTime& startUtc,
                                         platform::DateTime& endUtc, std::string& seasonKey);
    static void SetTimeStartPlayCardAlbumEvent();
    static bool TryParseFixedDate(const std::string& value, platform::DateTime& result);
    static bool TryParseStartEventDate(const std::string& value, platform::DateTime& result);

    // ---- pack types and pack data ----
    PackCardData* GetPackCardData(CardPackType type);
    const PackCardData* GetPackCardData(CardPackType type) const;
    // The pack type a grant or an opening uses now: the More variant of a mapped base type while
    // More packs are on (and the card-collection feature runs); else the type. Identity without
    // the asset's More part.
    CardPackType ResolveActivePackType(CardPackType type) const;
    // The base pack of a card-pack reward (Bronze for any other reward type), resolved likewise.
    CardPackType GetActivePackTypeByRewardType(Reward::Type type) const;
    PackCardData* GetPackCardDataByRewardType(Reward::Type type) { return GetPackCardData(GetActivePackTypeByRewardType(type)); }
    // The More icon of the reward's pack while More packs are on; false and no sprite otherwise.
    bool TryGetActiveCardPackIcon(Reward::Type type, std::string& sprite) const;
    // The base type of a More type (visuals and the first-open mask are keyed by base type),
    // whatever the flag.
    CardPackType NormalizeCardPackVisualType(CardPackType type) const;
    bool IsMoreCardPackEnabled() const;
    // The asset's More part ("moreCardPackConfig"), nullptr when the asset has none.
    MoreCardPackConfig* MoreCardPackConfigPart() { return hasMoreCardPackConfig_ ? &moreCardPackConfig : nullptr; }
    const MoreCardPackConfig* MoreCardPackConfigPart() const {
        return hasMoreCardPackConfig_ ? &moreCardPackConfig : nullptr;
    }
    // Code that builds the asset by hand sets or removes the More part.
    void SetMoreCardPackConfig(MoreCardPackConfig config) {
        moreCardPackConfig = std::move(config);
        hasMoreCardPackConfig_ = true;
    }
    void ClearMoreCardPackConfig() {
        moreCardPackConfig = MoreCardPackConfig{};
        hasMoreCardPackConfig_ = false;
    }
    // The first entry of that rarity; else an error and the first entry (nullptr when empty).
    const CardRarityConfig* GetCardRarity(CardRarity type) const;
    const IAPBonusCardPackUnit* GetIAPBonusCardPackUnit(IapLogicId logicId) const;
    void ResetRatioNewCardStreakOpen(CardPackType type) const;
    void IncreaseStreakOpen(CardPackType type) const;

    // ---- queue and claims ----
    // True with the type of the first pack data (list order) whose waiting count is above 0;
    // false with Bronze otherwise.
    bool HasCardPackWaitOpen(CardPackType& type) const;
    // Takes one pack of the queued type off its waiting count, the type the pack waits under, not
    // the type it opens as (a Silver pack queued before More packs came on opens as SilverMore but
    // leaves the Silver queue). False, and nothing changes, when none of that type waits or the type
    // has no pack data. The opening screen calls it once per pack it opens, before drawing.
    bool TryTakeCardPackWaitOpen(CardPackType queued);
    bool HasAlbumReward(CardAlbumData*& cardAlbumData);
    bool CanClaim() const { return cardCollectionAlbum.CanClaim(); }
    bool IsClaimed() const { return cardCollectionAlbum.IsClaimed(); }
    // Switched on and a pack waits, a set reward or the collection reward can be claimed.
    bool HasReward() const;

    // Grants one album reward (coins, hearts, boosters, a badge, card packs); another type is an
    // error and grants nothing.
    void CollectReward(const Reward& reward, const std::string& reason, const std::string& placement);
    // The season-end rewards: the star balance (starAmount) turns into as many coins (granted,
    // not listed); every claimable set reward and the claimable collection rewards, merged by
    // type. Granted when claimWhenGet; no flag changes.
    std::vector<Reward> GetEndSeasonReward(int32_t& starAmount, bool claimWhenGet);
    void SetAllNewCardIsOpen();
    // Before cloud data is applied: the album's direct resets and every waiting count to 0.
    void ResetData();

    // ---- pack opening (defined with pack opening) ----
    std::vector<CardUnitData*> ClaimPackCardData(CardPackType type, const std::string& placementOpen,
                                                 bool consumeFullNewCardBudget);
    void ClaimDuplicateStar(const std::vector<CardUnitData*>& listCardClaim, const std::string& placementDuplicate);
    CardUnitData* ClaimOneChestDropCard(float newCardExponent, CardRarity rarity, const std::string& placementOpen,
                                        const std::vector<CardUnitData*>& excludeCards, int32_t& cardAlbumIndex,
                                        int32_t& cardUnitIndex);
    std::string BuildCardPityStateText();
    void LogCardPityState();
    void LogNewCardRatioCurve();
    std::string BuildChestDropStateText();
    void TestOpen100PackRuby();
    void TestOpen10SilverPack();
    // Raised with the number of cards after each opened pack.
    platform::Event<int32_t> EventGetCard;

    // ---- the claim chain: pending card packs, stamp-card steps and album rewards, presented one
    // after another, one step per CheckClaimReward; each closing popup raises EventCheckClaimReward,
    // and the home screen answers by asking for the next step ----
    // A chain step set the running flag and its popup still shows (between steps it reads false,
    // so the next call proceeds).
    static bool IsClaimRewardChainRunning() { return _isClaimRewardChainRunning && IsClaimRewardChainPopupShowing(); }
    // The stamp card's presentation runs as the chain's step and shows; else the pack-opening
    // screen, the set reward popup or the collection reward popup shows (false without a popup
    // manager).
    static bool IsClaimRewardChainPopupShowing();
    // Back to idle: the running flag, the stamp step's and the stamp step's skip are cleared.
    static void EndClaimRewardChain();
    static bool IsClaimRewardChainStampStepRunning() { return _isClaimRewardChainStampStepRunning; }
    static bool IsStampStepSkippedUntilChainEnds() { return _skipStampStepUntilClaimRewardChainEnds; }
    // One step: a waiting pack, the stamp card's queued presentation, a set reward, the collection
    // reward, in that order; ignored while a step's popup shows. With nothing left the chain ends
    // and ActionCompleteClaim runs once and is emptied. Out of season (or after a legacy player's
    // packs were opened silently) the chain ends and ActionCompleteClaim runs but stays registered.
    void CheckClaimReward() override;
    // The level screen's variant: opens a waiting pack (a legacy player's packs silently) and then
    // leaves the callback to the screen's close; otherwise runs the callback. Sets no chain flag.
    void CheckClaimCardPackReward(const std::function<void()>& callback);
    // Opens every waiting pack without a screen (placement "card_mission_end_season") and empties
    // the queues; EventGetCard is raised once, with the number of cards of all the packs.
    void SilentClaimCardPackEndSeason();
    // Pushes the pack-opening screen for one pack of the type; its close raises
    // EventCheckClaimReward. False when no screen could open.
    bool ShowCardRewardPopup(CardPackType type);
    // The same with its own close action.
    bool ShowCardRewardPopup(CardPackType type, std::function<void()> onClosed);
    // Claims a claimable set reward and pushes the set reward popup, whose close raises
    // EventCheckClaimReward. False, and nothing claimed, when the set cannot be claimed; false,
    // with the reward claimed, when the popup could not open.
    bool ShowRewardCardAlbum(CardAlbumData* cardAlbumData, const std::string& placement);
    // Claims the collection reward (normal, then grand) and pushes its popup, whose hide runs
    // actionCompleteCheck when given, else raises EventCheckClaimReward. False as above.
    bool ShowRewardCardCollection(const std::string& placement, std::function<void()> actionCompleteCheck);
    // The stamp step's end: unless something was presented the stamp step is not tried again
    // until the chain ends; then the next step is asked for.
    void OnClaimRewardChainStampStepCompleted(bool presented);

    // ---- fields ----
    std::vector<CardRarityConfig> cardRarityConfigs;
    std::vector<PackCardData> packCardDatas;
    RatioNewCardByStreakConfig ratioNewCardByStreakConfig;
    CardStarChestData starChestData;
    IAPBonusCardPackData iapBonusData;
    // Read only when "moreCardPackConfig" is in the asset (MoreCardPackConfigPart).
    MoreCardPackConfig moreCardPackConfig;
    CardCollectionAlbum cardCollectionAlbum;
    // The chest drop's tiers and chests.
    CardChestDropConfig chestDropConfig;

    CardCollectionAlbum& CardCollectionAlbumData() { return cardCollectionAlbum; }
    const CardStarChestData& StarChestData() const { return starChestData; }
    const IAPBonusCardPackData& IapBonusData() const { return iapBonusData; }
    const RatioNewCardByStreakConfig& RatioNewCardByStreak() const { return ratioNewCardByStreakConfig; }

    PLATFORM_RECORD_FRIEND(CardConfigSO, isCardEventEnabled, cardRarityConfigs, packCardDatas,
                           ratioNewCardByStreakConfig, starChestData, iapBonusData, moreCardPackConfig,
                           cardCollectionAlbum, chestDropConfig)

  private:
    const MoreCardPackConfig* ActiveMorePart() const;
    // Steps 8 and 9 of the chain: idle again, then the continuations; emptied only when the chain
    // found nothing left (not when it ended out of season).
    void FinishClaimRewardChain(bool nothingLeft);

    bool isCardEventEnabled = false;
    bool hasMoreCardPackConfig_ = false;
    static inline bool _isClaimRewardChainRunning = false;
    static inline bool _isClaimRewardChainStampStepRunning = false;
    static inline bool _skipStampStepUntilClaimRewardChainEnds = false;
};

class CardConfig {
  public:
    // Raised whenever the album's season state changes (a season reset, after its batch and
    // before the new season's start is recorded; a free season start taken; the card page
    // opening), so features whose rewards follow the album (the win streak) settle theirs.
    // Listeners register where their feature registers itself.
    static inline platform::Event<> AlbumSeasonResetSync;

    // The configuration asset, loaded from the resource folder on first use and then kept;
    // nullptr (with the resource folder's logged error) when it is missing or unreadable. A later
    // call tries again, so an asset that appears later is found.
    static CardConfigSO* Config();

    // Every card-pack grant goes through here, in this order: the type is resolved (richer
    // variants), the grant qualifies for the stamp card when asked to or when the resolved type
    // is Amethyst or Ruby; a type without pack data is an error and nothing happens; the
    // waiting count "CardPackContainer_{n}" grows by amount (registered with the cloud record);
    // "resource_earn" "card_pack_" + the resolved type's name goes out; CardPackEarnedEvent is
    // sent on the bus. An amount below 1 is an error and grants nothing. It does not check the
    // season, the switch or the level: callers decide whether packs are offered.
    static void AddCardPackWaitOpen(CardPackType cardPackType, int32_t amount, std::string reason,
                                    bool participatesInStampCard, bool showStampCardPopup);
    static void AddRewardCardPackWaitOpen(CardPackType cardPackType, int32_t amount, std::string reason) {
        AddCardPackWaitOpen(cardPackType, amount, std::move(reason), false, false);
    }
    // A development-build grant from the developer panel (reason "DebugPanel"); in other builds
    // it logs an error and grants nothing.
    static void AddDebugCardPack(CardPackType cardPackType, int32_t amount);

    // The configuration asset's IsStartEvent; false without the asset.
    static bool IsStartEvent(bool oldSeason);

    // Once per run: with the asset loaded and the album switched on, hands every album save
    // entry (the collection's, then each pack type's waiting count) to the album cloud save, so
    // the record holds them all before the first sync. Until that has happened a later call
    // tries again (the asset or the switch may come later); after it, calls do nothing. Returns
    // whether this call handed them.
    static bool SetDataCloudSave();
    // The store entries the album keeps its progress in (empty without the asset).
    static std::vector<PrefEntry> CloudSaveEntries();
    static bool IsCloudSaveSet() { return cloudSaveSet_; }
    // Forgets the once-per-run mark (a new engine, tests).
    static void ResetCloudSave() { cloudSaveSet_ = false; }
    // Forgets the held asset (tests that swap resource folders).
    static void ForgetConfig();

  private:
    static inline bool cloudSaveSet_ = false;
};
