#pragma once
// The no-ads VIP pass as every screen, home-flow step and the purchase manager see it: which pack
// runs, whether packs are for sale, the daily gift, the run-out pass, and two in-memory hand-overs
// between popups. Time is the trusted-time provider's (unix seconds); the pass record lives in
// the player record, the rules in NoAdsVipPassRules.
//
// Trusted clamp: the reads that say so first bring the recorded pass back to at most its granted
// length from trusted now (a pass bought while the device clock ran ahead), when time is trusted.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "ui_kit/rewards/Reward.h"

class GameData;
class NoAdsVipPassConfigSO;

class NoAdsVipPass {
  public:
    // The configuration, loaded on first use and cached; loaded again while it is missing.
    static NoAdsVipPassConfigSO* Config();
    // Replaces the configuration (tools, tests); none goes back to loading the asset.
    static void SetConfig(NoAdsVipPassConfigSO* config);
    static int32_t PackCount();

    // Trusted time when it has arrived, before that the provider's local time that never moves
    // back.
    static int64_t Now();
    static bool IsTrusted();

    static bool PermanentNoAds();
    static bool RemoteEnabled();
    static bool FeatureEligible();

    // (trusted clamp) The running pack's index, or -1.
    static int32_t ActivePack();
    static bool IsActive() { return ActivePack() != -1; }
    static int64_t RemainingSeconds();
    static bool CanSell(int32_t pack);
    static bool CanSellAny();
    static bool IsVipPassLogicId(IapLogicId logicId);

    // Records a bought pack after its catalogue rewards were granted; false for a logic id of no
    // pack or without player record.
    static bool RecordPurchase(IapLogicId logicId);

    // (trusted clamp) Whether today's gift can be claimed.
    static bool CanClaimToday();
    // Claims today's gift: the rewards granted (one reward transaction with the record's gift
    // count), for the caller to present; none when nothing is due.
    static std::optional<std::vector<Reward>> ClaimToday();
    // The claim proper on a given record and time, after the clamp.
    static std::optional<std::vector<Reward>> ClaimToday(GameData& data, int64_t now, bool trusted,
                                                         const std::vector<Reward>& dailyRewards,
                                                         const std::string& placement);
    // Start-up: the silent level-start claim of the first levels, registered exactly once.
    static void RegisterHooks();
    static void UnregisterHooks();
    static void ClaimOnForcedGameplay();

    // (trusted clamp) The pass ran out under trusted time and its slot is still recorded.
    static bool HasPendingExpiry();
    static bool CanShowExpiredPopup();
    // Clears a run-out pass; answers whether a pack can be sold now. False and no change when
    // nothing has run out.
    static bool ConsumeExpiry();

    static void ArmChainAfterBundle() { chainAfterBundle_ = true; }
    static bool TryConsumeChainAfterBundle();

    static void SetAfterPurchaseFlow(std::function<void()> action) { afterPurchaseFlow_ = std::move(action); }
    static bool IsHoldingFlow() { return static_cast<bool>(afterPurchaseFlow_); }
    static void RunAfterPurchaseFlow();

    static inline platform::Event<> Changed;
    static void NotifyChanged();

    // "NO_ADS_VIP_PASS_REMAINING" with the remaining time as its parameter.
    static std::string FormatTooltip(int64_t seconds);

    // The in-memory state back to its start (the chain flag, the held action, the cached
    // configuration); tests and a new run.
    static void ResetState();

  private:
    static void ClampIfTrusted(GameData& data);

    // Held weakly: the asset belongs to the engine that loaded it and is gone after a restart.
    static inline platform::Ref<NoAdsVipPassConfigSO> config_;
    static inline bool chainAfterBundle_ = false;
    static inline std::function<void()> afterPurchaseFlow_;
};
