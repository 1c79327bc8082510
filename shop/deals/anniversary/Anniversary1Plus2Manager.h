#pragma once
// The anniversary one-plus-two deal's scene manager ("anniversary_1plus2", switched by the remote
// boolean of the same name): once per event cycle, a timed session with one paid pack and two free
// gifts that the purchase unlocks. It decides when a session starts, derives the pack state from
// the device clock, steps the session once per second, takes the paid product from the store,
// claims and auto-grants the gifts and finalizes the cycle's offer. An expired session that is
// still pending stays on show and buyable as a last chance until it is settled (its popup closed,
// the Home tab entered, or its unclaimed gifts granted by the end step).
//
// It keeps no saved state of its own: the payload (Anniversary1Plus2Service) and two GameData flags
// hold it, so a last chance survives scene changes and restarts.
//
// The purchase hook grants a verified purchase of the paid product once per session (the session
// key). A purchase no session can take (clock set back, no session started, the cycle's offer
// already finalized) still gets the paid rewards, since the catalogue entry carries none; only a
// session unlocks the gifts. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "remote_config/CommonToggleManager.h"
#include "framework/events/CommonHook.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/time/TimeSpan.h"

class IAPProxy;
class Anniversary1Plus2Configs;
class Anniversary1Plus2SegmentStrategy;
class Anniversary1Plus2RewardStage;
struct Anniversary1Plus2Payload;

enum class Anniversary1Plus2PackState : int32_t {
    NotStarted = 0,
    Active = 1,
    Expired = 2,
    Finalized = 3,
    InvalidClockRollback = 4
};
// The session timer raises only Expired; the listeners handle every value.
enum class Anniversary1Plus2EndReason : int32_t { Expired = 0, InvalidClockRollback = 1, Other = 2, Bought = 3 };
const char* ToString(Anniversary1Plus2PackState state);
const char* ToString(Anniversary1Plus2EndReason reason);

class Anniversary1Plus2Manager : public CommonToggleManager<Anniversary1Plus2Manager> {
  public:
    static constexpr const char* RemoteKey = "anniversary_1plus2";
    static constexpr const char* ConfigPath = "Anniversary1Plus2/Anniversary1Plus2Configs";
    // The pack name when the paid stage has none.
    static constexpr const char* DefaultPackName = "anniversary_1plus2";

    // ---- settings stored with the scene object ----
    int32_t packageLifetimeHours = 24;
    // Loaded from ConfigPath when not set on the scene.
    Anniversary1Plus2Configs* anniversary1Plus2Configs = nullptr;

    // ---- events ----
    platform::Event<> OnSessionStartAction;
    platform::Event<> OnTimerTickAction;
    // At most once per session.
    platform::Event<Anniversary1Plus2EndReason> OnSessionEndAction;
    platform::Event<> OnSessionFinalizedAction;
    platform::Event<> OnPaidBoughtAction;
    platform::Event<> OnRewardGrantingAction;

    std::string RemoteConfigKey() const override { return RemoteKey; }

    // ---- queries (the payload is always read through the service) ----
    Anniversary1Plus2PackState GetCurrentPackState() const;
    bool CanStartNewSessionNow() const;
    bool HasStartedUnfinalizedPayload() const;
    bool IsAnniversary1Plus2Available() const;
    bool ShouldStartNewAnniversary1Plus2Session() const;
    bool HasPendingExpiredOffer() const;
    bool ShouldKeepOfferVisibleInCurrentHomeContext() const;
    bool HasActivePopup() const;
    bool HasActiveSession() const;
    bool ShouldAutoGrantExpiredRewards() const;
    // Only while Active: lifetime minus the time since the start, true when above zero.
    bool TryGetTimeRemainingForCurrentPack(platform::TimeSpan& remaining) const;
    // The first Paid stage of the current strategy, or null.
    const Anniversary1Plus2RewardStage* CurrentPaidStage() const;
    // Its pack name, else DefaultPackName.
    std::string CurrentPaidPackName() const;
    // Free1 for gift 0, Free2 for gift 1, else null.
    const Anniversary1Plus2RewardStage* GetFreeStage(int32_t freeIndex) const;
    // Some gift is unlocked and not claimed (the two low bits of the masks only).
    bool HasUnclaimedFreeRewards() const;
    static bool IsJustStartedSession();
    static void ConsumeJustStartedFlag();
    int32_t PackageLifetimeHours() const { return packageLifetimeHours; }
    const Anniversary1Plus2SegmentStrategy* CurrentStrategy() const { return currentStrategy; }
    bool IsConfigLoaded() const { return _configLoaded; }
    bool IsSessionRunning() const { return _isSessionActive; }
    bool IsExpiredPendingBySceneChange() const { return _isExpiredPendingBySceneChange; }
    Anniversary1Plus2EndReason FinalSessionEndReason() const { return _finalSessionEndReason; }

    // ---- configuration, payload, strategy ----
    // The stored payload; else one made by the event cycle's processing; else, inside an active
    // cycle window, a new one for the player's segment; else null.
    std::shared_ptr<Anniversary1Plus2Payload> EnsurePayloadForCurrentSession();
    // currentStrategy = the configuration's strategy for the payload's segment (segment 2 as the
    // fallback); null without the configuration or a payload.
    void SetupStrategy(const Anniversary1Plus2Payload* payload);
    // SetupStrategy of EnsurePayloadForCurrentSession (the popup's refresh).
    void RefreshStrategy();

    // ---- actions ----
    // Claims gift 0 or 1 of a bought offer; the second claim finalizes (finalized = true). Looks at
    // neither the pack state nor the clock, so gifts are claimable during the last chance.
    bool TryClaimFreeReward(int32_t freeIndex, std::vector<Reward>& rewards, bool& finalized);
    // Grants every unlocked, unclaimed gift and finalizes; summary = what was granted.
    bool TryAutoGrantExpiredRewardsAndFinalize(std::vector<Reward>& summary);
    // The menu bar's call on arriving back at the Home tab (virtual: its tests record the call).
    virtual void FinalizePendingExpiredOfferOnHomeContextExit();
    void FinalizePendingExpiredOfferNow();
    void FinalizePayload();
    void InterruptSession(Anniversary1Plus2EndReason reason);

    // ---- hooks (public so the hook lists and tests reach them) ----
    void OnEnterHomeSetupStrategy();
    void OnHomeStartPost();
    bool OnIAPHandleBought(const std::string& productId, const IAPProxy& proxy);
    void OnActiveSceneChanged(platform::Scene from, platform::Scene to);
    // The restore after a start (run one frame after Start by DelayedRestoreSession, and when the
    // deal is switched on later in the run); nothing while switched off.
    void RestoreSession();

    void Start() override;
    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;

  private:
    bool EnsureConfigFile();
    void EnsureEventCycleReady();
    // The Paid stage selling productId: the current strategy's, else any segment's (a purchase
    // that reaches no session may come from an earlier segment or cycle).
    const Anniversary1Plus2RewardStage* FindPaidStageFor(const std::string& productId) const;
    void StartSession();
    void SetupSession(bool restoring);
    void ResetSessionEndState();
    void MarkSessionActive(bool active);
    void StopSession();
    void StartTimer();
    void StopTimer();
    void FinalizeSessionEnd(Anniversary1Plus2EndReason reason);
    void SetPendingLastChance();
    void ShowPaidRewardPopup(const std::vector<Reward>& rewards);
    platform::Routine SessionTimer();
    platform::Routine DelayedRestoreSession();

    const Anniversary1Plus2SegmentStrategy* currentStrategy = nullptr;
    bool _configLoaded = false;
    bool _isOldSessionEnd = false;
    bool _isSessionActive = false;
    platform::RoutineHandle _sessionTimerRoutine;
    bool _boughtSessionFinalized = false;
    bool _isSessionEndFinalized = false;
    bool _isSessionEndNotified = false;
    Anniversary1Plus2EndReason _finalSessionEndReason = Anniversary1Plus2EndReason::Other;
    bool _isExpiredPendingBySceneChange = false;
    bool hooksRegistered_ = false;
    bool started_ = false;

    CommonHook::Callback homeAwakeHook_;
    CommonHook::Callback homeStartHook_;
    CommonHook::HandleIAPProcessDelegate iapHook_;
};
