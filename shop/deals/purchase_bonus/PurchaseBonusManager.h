#pragma once
// The purchase bonus's scene manager ("purchase_bonus", switched by the remote boolean of the same
// name): one timed pack at a time, its session from the home show that starts it to its purchase
// or expiry, the last chance that keeps an expired pack buyable until the player leaves the home
// context, the restore after a restart and the progression step at each session end. It keeps no
// saved state of its own: the payload (PurchaseBonusService) and four GameData fields hold it.
//
// The purchase hook (OnIAPHandleBought) grants the matched stage's rewards through the IAPProxy the
// purchase manager hands over for a verified, not yet processed transaction. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "remote_config/CommonToggleManager.h"
#include "framework/events/CommonHook.h"
#include "framework/events/HookFunc.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/purchase_bonus/PurchaseBonusOffer.h"
#include "shop/deals/purchase_bonus/PurchaseBonusProgressionCalculator.h"

class IAPProxy;
class PurchaseBonusConfigs;
class PurchaseBonusStrategy;
class PurchaseBonusRewardStage;
struct PurchaseBonusPayload;
struct UserEventCycleSnapshot;
enum class BigRewardType : int32_t;
enum class UserSegmentTier : int32_t;

enum class PurchaseBonusPackState : int32_t { NotStarted = 0, Active = 1, Expired = 2, InvalidClockRollback = 3, Bought = 4 };
enum class PurchaseBonusEndReason : int32_t { Expired = 0, Bought = 1, InvalidClockRollback = 2, Other = 3 };
const char* ToString(PurchaseBonusPackState state);
const char* ToString(PurchaseBonusEndReason reason);

class PurchaseBonusManager : public CommonToggleManager<PurchaseBonusManager> {
  public:
    static constexpr const char* RemoteKey = "purchase_bonus";
    static constexpr const char* OptionKey = "recurring_purchase_bonus_option";
    static constexpr const char* ConfigPath = "PurchaseBonus/PurchaseBonusConfigs";

    // ---- settings stored with the scene object ----
    int32_t overrideSegment = -1;
    // x = set, y = tier; -1 = no override (each half on its own).
    struct SetAndTier {
        int32_t x = -1;
        int32_t y = -1;
    } overrideSetAndTier;
    int32_t levelStartShowPurchaseBonus = 20;
    int32_t packageLifetimeHours = 24;
    int32_t packageLifetimeHoursUpdateCA = 12;
    int32_t coolDownToShowNextPackHour = 12;
    // Loaded from ConfigPath when not set on the scene.
    PurchaseBonusConfigs* purchaseBonusConfigs = nullptr;

    // ---- seams (tests and the host put fakes here; empty means the real service) ----
    std::function<bool()> cardCollectionProbe;       // CardConfig.IsCardCollectionFeature
    std::function<std::optional<UserSegmentTier>()> tierProbe;  // UserSegmentUtils.GetUserSegmentTier

    // ---- events ----
    platform::Event<> OnSessionStartAction;
    platform::Event<> OnTimerTickAction;
    platform::Event<PurchaseBonusEndReason> OnSessionEndAction;
    platform::Event<> OnPackageBoughtAction;
    platform::Event<> OnRewardGrantingAction;

    std::string RemoteConfigKey() const override { return RemoteKey; }

    // ---- queries ----
    bool IsPurchaseBonusAvailable() const;
    static int32_t GetOptionPurchaseBonus();
    bool IsSatisfyToShowRewardCA() const;
    PurchaseBonusPackState GetCurrentPackState() const;
    bool IsPackageActive() const { return GetCurrentPackState() == PurchaseBonusPackState::Active; }
    int32_t PackageLifetimeHours() const;
    bool TryGetTimeRemainingForCurrentPack(platform::TimeSpan& remaining) const;
    PurchaseBonusOffer CurrentOffer() const;
    int32_t CurrentSet() const { return CurrentOffer().Set; }
    int32_t CurrentDisplaySet() const { return CurrentSet(); }
    int32_t CurrentTier() const { return CurrentOffer().Tier; }
    // The strategy of CurrentOffer().Set.
    PurchaseBonusStrategy* CurrentStrategy() const;
    std::string CurrentPackName() const;
    BigRewardType CurrentRewardType() const;
    PurchaseBonusStrategy* GetStrategyBySet(int32_t set) const;
    int32_t GetSegment() const;
    bool IsCompletedProgression() const;
    bool IsProgressionCompleted() const { return IsCompletedProgression(); }
    bool HasPendingExpiredOffer() const;
    bool HasActiveSession() const;
    static bool IsJustStartedSession();
    bool ShouldKeepOfferVisibleInCurrentHomeContext() const;
    bool ShouldShowInLimitedOfferGroup() const;
    bool ShouldStartNewPurchaseBonusSession() const;
    bool IsConfigLoaded() const { return _configLoaded; }
    int32_t currentSetAtHomeAwake() const { return currentSet; }
    bool IsSessionRunning() const { return _isSessionActive; }
    bool IsExpiredPendingBySceneChange() const { return _isExpiredPendingBySceneChange; }

    static BigRewardType GetRewardTypeBySetAndTier(int32_t set, int32_t tier);

    // ---- commands ----
    static void ConsumeJustStartFlag();
    // Virtual: the menu bar's tests record the call.
    virtual void FinalizePendingExpiredOfferNow();
    void SetupProgression();
    void InterruptSession(PurchaseBonusEndReason reason);
    void InvokeBoughtPackage();

    // ---- hooks (public so the hook lists and tests reach them) ----
    void OnEnterHomeSetupStrategy();
    void OnHomeStartPost();
    bool OnIAPHandleBought(const std::string& productId, const IAPProxy& proxy);
    void OnActiveSceneChanged(platform::Scene from, platform::Scene to);
    // The restore after a start (run one frame after Start by DelayedRestoreSession).
    void RestoreSession();

    void Start() override;
    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;

  private:
    bool EnsureConfigFile();
    bool TryGetSnapshot(UserEventCycleSnapshot& snapshot) const;
    bool HasJoinedEvent() const;
    bool IsCycleActiveNow() const;
    int32_t LiveSet() const;
    int32_t LiveTier() const;
    void StartSession();
    void SetupSession(bool restoring);
    void ResetSessionEndState();
    void MarkSessionActive(bool active);
    void StartTimer();
    void StopTimer();
    void FinalizeSessionEnd(PurchaseBonusEndReason reason);
    void RecalculateProgression(bool isBuy);
    // The hook's grant of a matched stage; false when the stage grants nothing.
    bool GrantStage(const std::string& productId, const IAPProxy& proxy, int32_t set, int32_t tier,
                    const PurchaseBonusRewardStage& stage);
    platform::Routine SessionTimer();
    platform::Routine DelayedRestoreSession();

    PurchaseBonusStrategy* purchaseBonusStrategy = nullptr;
    PurchaseBonusProgressionCalculator _progressionCalculator;
    int32_t currentSet = 0;
    bool _configLoaded = false;
    bool _isOldSessionEnd = false;
    bool _isSessionActive = false;
    platform::RoutineHandle sessionTimer_;
    bool _boughtSessionFinalized = false;
    bool _isSessionEndFinalized = false;
    PurchaseBonusEndReason _finalSessionEndReason = PurchaseBonusEndReason::Other;
    bool _isExpiredPendingBySceneChange = false;
    bool hooksRegistered_ = false;

    CommonHook::Callback homeAwakeHook_;
    CommonHook::Callback homeStartHook_;
    CommonHook::HandleIAPProcessDelegate iapHook_;
    CommonHook::HandleLimitedOfferVisibilityConditionDelegate visibilityHook_;
};
