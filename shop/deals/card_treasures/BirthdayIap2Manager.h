#pragma once
// The card-treasures offer's scene manager (remote switch "ca_cardtreasures"): one offer session per
// cycle of "ca2_cardtreasures", started at a home show, stepped once a second, ended by a purchase or
// by the cycle running out. An expired session stays on show as finished until its popup closes
// (FinalizePendingExpiredOfferNow). An expiry found while the home screen is not ready (away from
// home, trusted time unknown, a rollback reconciliation pending) is deferred to a marker and settled
// at the next home entry; a clock-rollback result is applied once the player record is loaded.
//
// The saved state lives in BirthdayIap2Service / BirthdayIap2Payload and two GameData mirrors; this
// class keeps only runtime flags. The purchase hook grants through BirthdayIap2Service on the one
// purchase path: the purchase manager hands it each verified transaction once, and the hook refuses
// only a purchase whose session key was already granted. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "remote_config/CommonToggleManager.h"
#include "framework/events/CommonHook.h"
#include "framework/events/HookFunc.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

class IAPProxy;
class CardConfigSO;
class BirthdayIap2Config;
class BirthdayIap2OfferSetConfig;
struct BirthdayIap2Payload;
struct UserEventCycleSnapshot;
enum class BirthdayIap2RollbackReconcileMode : int32_t;
namespace platform {
class GameObject;
class Text;
}  // namespace platform

enum class BirthdayIap2EndReason : int32_t { Bought = 0, Expired = 1, Other = 2 };
const char* ToString(BirthdayIap2EndReason reason);

class BirthdayIap2Manager : public CommonToggleManager<BirthdayIap2Manager> {
  public:
    static constexpr const char* RemoteKey = "ca_cardtreasures";
    static constexpr const char* ConfigPath = "BirthdayIap2/BirthdayIap2Config";
    static constexpr const char* CardConfigPath = "Configs/CardConfigSO";
    static constexpr const char* HomeSceneName = "Home";

    // ---- settings stored with the scene object ----
    int32_t levelStartShow = 30;
    // Loaded from ConfigPath (else the built-in default offers) when not set on the scene.
    BirthdayIap2Config* config = nullptr;
    // The card collection's asset (CardConfigPath) when not set; none makes the album count as locked.
    CardConfigSO* cardConfig = nullptr;

    // ---- events ----
    platform::Event<> OnSessionStartAction;
    platform::Event<> OnTimerTickAction;
    platform::Event<BirthdayIap2EndReason> OnSessionEndAction;
    platform::Event<> OnSessionFinalizedAction;
    platform::Event<> OnPackageBoughtAction;
    platform::Event<> OnRuntimeStateChangedAction;

    std::string RemoteConfigKey() const override { return RemoteKey; }

    // ---- queries ----
    bool IsBirthdayIap2Available() const;
    bool CanUseSystem() const;
    BirthdayIap2Config* Config() const { return config; }
    BirthdayIap2SessionState GetCurrentSessionState() const;
    bool TryGetLifecycleTimeRemaining(platform::TimeSpan& remaining) const;
    bool TryGetTimeRemaining(platform::TimeSpan& remaining) const;
    bool ShouldKeepOfferVisibleInCurrentHomeContext() const;
    bool ShouldAutoOpen() const;
    bool ShouldShowInLimitedOfferGroup() const;
    bool ShouldStartNewSession() const;
    static bool IsJustStartedSession();
    static void ConsumeJustStartedSession();
    bool TryGetCurrentOfferSet(const BirthdayIap2OfferSetConfig*& offerSetConfig) const;
    bool IsSessionRunning() const { return _isSessionActive; }
    bool IsExpiredPendingInHome() const { return _isExpiredPendingInHome; }
    bool IsHomeLifecycleActive() const { return _isHomeLifecycleActive; }
    bool IsHomeLifecycleReady() const { return _isHomeLifecycleReady; }
    bool IsTimerRunning() const { return static_cast<bool>(_timerRoutine); }
    bool IsDeferredExpiryResolverRunning() const { return static_cast<bool>(_deferredExpiryRoutine); }

    // ---- commands ----
    // Virtual: the popup's tests record the call.
    virtual void FinalizePendingExpiredOfferNow();
    void FinalizeExpiredSession();
    void MarkPendingFinishedForNextHomeEntry();
    void InterruptSession(BirthdayIap2EndReason reason);
    void FinalizeFinishedSession(BirthdayIap2EndReason reason);

    // ---- deferred expiry (stored marker settled at home; BirthdayIap2ManagerDeferredExpiry.cpp) ----
    bool HasDeferredExpiry() const;
    // True when a marker was stored now or was already there.
    bool DeferExpiredSessionUntilHome();
    void ResolveDeferredExpiryOnHome();
    // True when the marker was settled.
    bool TryResolveDeferredExpiry();
    void StopDeferredExpiryResolver();
    void RestoreRuntimeAfterDeferredExpiry(bool isActive);

    // ---- clock-rollback reconciliation ----
    void ReconcileRuntimeAfterRollback(BirthdayIap2RollbackReconcileMode mode);
    // A result that arrived before the player record loaded; applied by TryApplyDeferredRollbackReconciliation.
    void HoldRollbackReconcileMode(BirthdayIap2RollbackReconcileMode mode) { _pendingRollbackReconcileMode = mode; }
    bool TryApplyDeferredRollbackReconciliation();

    // ---- hooks (public so the hook lists and tests reach them) ----
    void OnHomeAwake();
    void OnHomeStartPost();
    bool OnIapProcess(const std::string& productId, const IAPProxy& iapProxy);
    void OnActiveSceneChanged(platform::Scene oldScene, platform::Scene newScene);
    void RestoreSession();
    void EnsureEventCycleReady();
    void RefreshHomeLifecycleReadiness();
    static bool HasStartedUnfinalizedPayload();

    // ---- fallback home icon (for a home screen without a BirthdayIap2HomeIcon) ----
    void UpdateFallbackHomeIcon();
    void UpdateFallbackHomeTimer();
    void OnFallbackHomeIconClicked();
    platform::GameObject* FallbackHomeIcon() const { return _fallbackHomeIcon.Get(); }
    platform::Text* FallbackHomeTimer() const { return _fallbackHomeTimer.Get(); }

    BirthdayIap2Manager();
    ~BirthdayIap2Manager() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;

  private:
    void LoadConfigs();
    void StartSession();
    void MarkSessionActive(bool active);
    void StartTimer();
    void StopTimer();
    void ShowFallbackHomeIcon();
    void HideFallbackHomeIcon();
    void DestroyFallbackHomeIcon();
    platform::Routine SessionTimerRoutine();
    platform::Routine DelayedRestoreSession();
    platform::Routine DeferredExpiryResolverRoutine();

    bool _isSessionActive = false;
    bool _isExpiredPendingInHome = false;
    bool _isHomeLifecycleActive = false;
    bool _isHomeLifecycleReady = false;
    platform::RoutineHandle _timerRoutine;
    platform::RoutineHandle _deferredExpiryRoutine;
    std::optional<BirthdayIap2RollbackReconcileMode> _pendingRollbackReconcileMode;
    // Refs: the icon goes with the home scene's canvas.
    platform::Ref<platform::GameObject> _fallbackHomeIcon;
    platform::Ref<platform::Text> _fallbackHomeTimer;
    // The built-in default offers when the asset is missing.
    std::unique_ptr<BirthdayIap2Config> _defaultConfig;
    bool hooksRegistered_ = false;

    CommonHook::Callback homeAwakeHook_;
    CommonHook::Callback homeStartHook_;
    CommonHook::HandleIAPProcessDelegate iapHook_;
    CommonHook::HandleLimitedOfferVisibilityConditionDelegate visibilityHook_;
};
