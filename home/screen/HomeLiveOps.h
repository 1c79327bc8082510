#pragma once
// Everything the home screen asks of the live-ops events and the offer services goes through this
// seam: the event framework (joins, snapshots, cycle processing), the event switches, and every
// event's and offer's own service. The default forwards each call to the real service; a test
// derives, overrides what it scripts or records, and installs it, so the order in which the home
// entry talks to the services can be checked as a trace. The features that put their home entries
// in the registry (HomeEntries.h) ask their services through seams of their own instead; a
// recording fake derives from those as well, to keep one trace.
//
// Player data (GameData, TempData, Configs, remote values) is not behind the seam: callers read
// it directly and tests set the real records.
//
// Main thread only, like the services it forwards to.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/UserEventCycleSnapshot.h"
#include "events/TokenCollectionCycleState.h"
#include "events/TokenUIData.h"
#include "platform/time/DateTime.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"

class FrameBase;
class HomeClaimChain;
struct HalloweenIapPayload;
struct HalloweenPayload;
struct MasterPassPayload;
struct TokenPayload;

class HomeLiveOps {
  public:
    virtual ~HomeLiveOps() = default;

    // The seam in force: the installed one, else the default that forwards to the services.
    static HomeLiveOps& Current();
    // Installs a seam (tests, benchmarks); nullptr restores the default.
    static void Install(HomeLiveOps* ops);

    // ---- event framework (EventService, EventCycleManager, rollback hooks) ----
    virtual bool HasJoined(const std::string& eventId);
    // False without the cycle manager or without a configuration.
    virtual bool EnsureJoined(const std::string& eventId);
    virtual bool GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& out);
    virtual bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out);
    // Nothing without the cycle manager.
    virtual void ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload,
                                         bool skipLegacy);
    virtual bool ConsumeJustStartedFlag(const std::string& eventId);
    // The event's own clock (device-local, or UTC for UTC schedules), to compare with its window.
    virtual platform::DateTime NowForEvent(const std::string& eventId);
    // Whether the event's stored payload is absent or its session has ended (the session-start
    // rule's payload test): the home entry that answers for the id, else the offers below. Ids
    // without a session payload answer true.
    virtual bool IsPayloadAbsentOrEnded(const std::string& eventId);
    virtual int64_t BeginHomeSession();
    virtual void EndHomeSession(int64_t token);
    virtual bool IsEventFrameworkPresent();

    // ---- switches (EventService and the services' own) ----
    virtual bool IsTokenCollectionEnabled();
    virtual bool IsHalloWeenEnabled();
    virtual bool IsHalloweenIAPEnabled();
    virtual bool IsMasterPassEnabled();
    // Fills the keys of the enabled passes.
    virtual bool IsMasterPassEnabled(std::vector<std::string>& enabledPassKeys);
    virtual bool IsChainOfferEnabled();
    virtual bool IsPiggyBankEnabled();
    // The switched-off events (constant false in this version).
    virtual bool IsBlackFridayStreakDealEnabled();
    virtual bool IsBlackFridayMassiveDealEnabled();

    // ---- joins through the services' own join ----

    // ---- payload initialisers and per-entry processing ----
    virtual void TokenCollectionInitPayload();
    virtual void MasterPassInitPayload(const std::vector<std::string>& enabledPassKeys);
    virtual bool MasterPassIsPendingEndSessionSettlement(const MasterPassPayload* payload);
    virtual void HalloweenTryInitCycleOnHomeEnter();
    virtual void HalloweenIapTryInitCycleOnHomeEnter();

    // ---- end of sessions (CheckEventEndSession order) ----
    virtual void HalloweenCheckEndSession();
    virtual void HalloweenIapCheckEndSession();


    // ---- out of coins ----
    // BlackFridayService.CurrentIAPPlacementType (an IAPPlacement value).
    virtual void SetBlackFridayCurrentIAPPlacementType(int32_t placement);

    // ---- Halloween and its offer ----
    virtual HalloweenPayload* HalloweenFindPayload();
    // True on a clock cheat.
    virtual bool HalloweenRefreshTimeCheatState(HalloweenPayload* payload);
    virtual bool HalloweenIsTimeSkipper();
    virtual bool HalloweenIsUnlockFeature();
    virtual bool HalloweenIsEventTimeOver();
    virtual int32_t HalloweenCurrentStage();
    virtual int32_t HalloweenConvertToStage(int32_t candies);
    virtual int32_t HalloweenThresholdAt(int32_t stage);
    // HalloweenConfig.GetTokenRequiredAt (at least 1) and GetMaxStage.
    virtual int32_t HalloweenGetTokenRequiredAt(int32_t stage);
    virtual int32_t HalloweenGetMaxStage();
    virtual std::shared_ptr<HalloweenIapPayload> HalloweenIapFindPayload();
    virtual bool HalloweenIapRefreshTimeCheatState(HalloweenIapPayload* payload);
    virtual bool HalloweenIapIsUnlockIAP();

    // ---- season passes ----
    virtual MasterPassPayload* MasterPassFindPayload();
    virtual void MasterPassSavePayload(const MasterPassPayload* payload);
    // True on a clock cheat.
    virtual bool MasterPassRefreshTimeCheatState(MasterPassPayload* payload);
    // MasterPassService._isTimeSkipper.
    virtual bool MasterPassIsTimeSkipper();
    virtual bool MasterPassIsUnlockFeature();
    virtual bool MasterPassIsUnlockHint();
    virtual int32_t MasterPassConvertToStage(const MasterPassPayload* payload, int32_t tokens);
    virtual int32_t MasterPassThresholdAt(const MasterPassPayload* payload, int32_t stage);
    virtual int32_t MasterPassCurrentStage();
    virtual bool MasterPassIsMasterPassFinished();
    virtual int32_t MasterPassGetEffectiveEventId(const MasterPassPayload* payload);
    // A FeatureType value.
    virtual int32_t MasterPassGetMetricoveFeatureType(const MasterPassPayload* payload);
    // MasterPassConfigManagement.MaxStage / MaxBankCoin of the payload's pass skin.
    virtual int32_t MasterPassMaxStage(const MasterPassPayload* payload);
    virtual int32_t MasterPassMaxBankCoin(const MasterPassPayload* payload);
    virtual int32_t MasterPassGetTokenRequired(const MasterPassPayload* payload, int32_t stage);
    // The pass popup, or none.
    virtual FrameBase* MasterPassPushMasterPassPopup(const MasterPassPayload* payload);
    virtual void MasterPassSummerReconcileCurrentCycle();
    virtual void MasterPassHalloweenReconcileCurrentCycle();

    // ---- token collection ----
    virtual std::shared_ptr<TokenPayload> TokenCollectionFindPayload();
    virtual void TokenCollectionSavePayload(std::shared_ptr<TokenPayload> payload);
    virtual bool TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state);
    virtual bool TokenCollectionIsGraceDisplayFinished();
    virtual bool TokenCollectionTryPeekHomeDelta(int32_t& delta);
    virtual int32_t TokenCollectionGetPendingFlyKeyCount(int32_t cap);
    virtual TokenUIData TokenCollectionGetClaimedUIData();

    // ---- the Christmas mini-game ----
    // The mini-game: no pickaxe is left (a new session may start only then).
    virtual bool ChristmasMinigameHasNoPickaxeLeft();

    // ---- card album (home-entry event processing) ----
    // IsInEvent / CheckClaimReward of the given claim chain (the card album's configuration).
    virtual bool CardIsInEvent(HomeClaimChain* config);
    virtual void CardCheckClaimReward(HomeClaimChain* config);

  private:
    static inline HomeLiveOps* installed_ = nullptr;
};
