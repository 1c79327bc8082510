#pragma once
// The in-level audio-ad show gate: when an audio ad may start, and what happens to a playing one
// while something else claims the screen or the sound (another full-screen ad, an expanded
// banner, the end of the level, a result screen, the app going to the background). It holds no
// network or settings of its own: the audio-ad manager owns one and answers through
// `OdeeoGateHost`. It is stepped once per frame by the manager (`Tick`), so tests drive it on a
// fake clock without an engine.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An icon slot on screen as the gate sees it. Slots register themselves when enabled and
// unregister when disabled or destroyed, so a registered slot is always alive.
class OdeeoGateSlot {
  public:
    virtual ~OdeeoGateSlot() = default;
    virtual std::string SlotName() const = 0;
    virtual bool IsAudioIcon() const = 0;
    virtual int32_t SlotPriority() const = 0;
    // Active in the hierarchy and enabled.
    virtual bool IsActiveAndEnabled() const = 0;
    virtual std::string OverridePlacementId() const = 0;
    virtual int32_t FallbackSpot() const = 0;
    // Switching off unregisters the slot; switching on registers it (and evaluates the gate).
    virtual void SetSlotEnabled(bool enabled) = 0;
};

// What the gate needs of the manager, its network and the settings.
class OdeeoGateHost {
  public:
    virtual ~OdeeoGateHost() = default;
    // Audio ads permitted; when not, the reason in the block-reason format.
    virtual bool CanShowAudioAds(std::string& blockReason) = 0;
    virtual bool NetworkStarted() const = 0;
    virtual bool InitializeUnderWay() const = 0;
    virtual bool AutoInitializeWhenGateOpens() const = 0;
    virtual void BeginInitialize() = 0;
    // 1 = after an ad break (AfterInterstitial), 2 = in gameplay on an interval.
    virtual int32_t PlacementMode() const = 0;
    virtual float IntervalSeconds() const = 0;
    // The first configured AudioIcon placement id, none when nothing is configured.
    virtual std::optional<std::string> IconPlacementId() const = 0;
    virtual bool UnitCreated(const std::string& id) const = 0;
    virtual bool IsAvailable(const std::string& id) const = 0;
    // A show without callbacks; false when the manager refused it.
    virtual bool Show(const std::string& id) = 0;
    virtual void Remove(const std::string& id) = 0;
    virtual void Suspend(const std::string& id) = 0;
    virtual void Resume(const std::string& id) = 0;
    // The network's application-pause entry.
    virtual void NetworkApplicationPause(bool paused) = 0;
    // Active placements that are not display banners and whose unit exists.
    virtual std::vector<std::string> SweepablePlacementIds() const = 0;
    // Pins the icon to the slot's screen rectangle; false when the slot has no canvas or
    // rectangle (the gate then places it at the fallback spot).
    virtual bool PinIconToSlot(const OdeeoGateSlot& slot, const std::string& id) = 0;
    virtual void PlaceIconAtSpot(const std::string& id, int32_t spot) = 0;
    virtual int64_t FrameCount() const = 0;
    virtual bool Quitting() const = 0;
    virtual bool ComponentActiveAndEnabled() const = 0;
    virtual bool WrapperLogs() const = 0;
    virtual void DumpDiagnostics() = 0;
    // Raised from HandleShow / HandleClose (the manager raises its own events there and fails
    // a pending reward on close).
    virtual void OnGateAdShown(const std::string& id) = 0;
    virtual void OnGateAdClosed(const std::string& id) = 0;
};

class OdeeoGate {
  public:
    static constexpr float MaxIntervalStepSeconds = 0.25f;
    static constexpr int32_t ModeAfterInterstitial = 1;
    static constexpr int32_t ModeInGameplayInterval = 2;

    explicit OdeeoGate(OdeeoGateHost& host) : host_(host) {}

    // The gate.
    void RefreshAdsVisibility();
    void LogSkipOnce(const std::string& reason);
    void ForceLogNextSkip() { lastSkipReason_.reset(); }

    // Level phases.
    void NotifyLevelStarted();
    void NotifyLevelEnded();
    void NotifyLevelResultShown();
    void NotifyLevelExitRequested();
    void NotifyLevelExitCancelled();

    // Tickets and covers.
    void NotifyAdBreakClosed();
    void PushOtherFullscreenAd(const std::string& source, bool killPlayingInstead);
    void PopOtherFullscreenAd(const std::string& source);
    void SetOutOfGameplay(bool value);
    void SetInBackground(bool value);
    void OnApplicationPause(bool paused);
    void ForwardSdkPause(bool paused, const std::string& source);

    // Bulk actions.
    void HideAllAudioAds();
    void SuspendAll();
    void ResumeAll();
    void KillAll();

    // Slots. The registry belongs to the gate; slots outlive no registration.
    void RegisterSlot(OdeeoGateSlot* slot);
    void UnregisterSlot(OdeeoGateSlot* slot);
    void RequestRefreshSlots();
    // A slot being destroyed: forgotten everywhere, also where it is remembered switched off.
    void SlotDestroyed(OdeeoGateSlot* slot);
    OdeeoGateSlot* PickSlot(bool audioIcon) const;

    // Network notices routed by the manager.
    void HandleShow(const std::string& id);
    void HandleClose(const std::string& id, const std::string& reason);
    // A show that failed leaves the id idle: no re-evaluation and no interval restart, so a
    // failing network is not asked again every frame.
    void HandleShowFailed(const std::string& id);

    // One frame of the interval countdown with the frame's unscaled duration.
    void Tick(float unscaledDeltaSeconds);

    bool InLevel() const { return inLevel_; }
    bool InBackground() const { return inBackground_; }
    bool OutOfGameplay() const { return outOfGameplay_; }
    bool KillWhileCovered() const { return killWhileCovered_; }
    bool LevelResultShown() const { return levelResultShown_; }
    int32_t OtherFullscreenAdDepth() const { return otherFullscreenAdDepth_; }
    int32_t SuspendedCount() const { return static_cast<int32_t>(suspended_.size()); }
    int32_t PlayingCount() const { return static_cast<int32_t>(playing_.size()); }
    bool IsPlaying(const std::string& id) const;
    float CooldownRemaining() const;
    bool CooldownPassed() const { return intervalElapsed_; }
    bool IntervalRunning() const { return intervalRunning_; }
    bool HasShowTrigger() const;
    bool ShowJustRequested() const;
    bool MakeupPending() const { return makeupPending_; }
    bool SdkPausedOutOfGameplay() const { return sdkPausedOutOfGameplay_; }
    const OdeeoGateSlot* BoundSlot() const { return boundSlot_; }
    int32_t RegisteredSlotCount() const { return static_cast<int32_t>(slots_.size()); }
    bool ExitRequestLatched() const { return exitRequestLatched_; }
    bool AdBreakEligible() const { return adBreakEligible_; }
    int32_t SlotsDisabledCount() const { return static_cast<int32_t>(slotsDisabledWhileCovered_.size()); }
    bool BackgroundMakeupUsed() const { return backgroundMakeupUsed_; }
    bool HadAudioAdWhenFullscreenOpened() const { return hadAudioAdWhenFullscreenOpened_; }
    const std::vector<OdeeoGateSlot*>& Slots() const { return slots_; }
    int32_t PendingGateShowCount() const { return static_cast<int32_t>(pendingGateShows_.size()); }

  private:
    bool Covered() const { return otherFullscreenAdDepth_ > 0 || inBackground_; }
    void SyncIconSlot();
    void BindSlot(OdeeoGateSlot& slot, const std::string& id);
    void Latch(const std::string& reason, bool exitRequest);
    void RestartInterval(const std::string& reason);
    void ResumeInterval(const std::string& reason);
    void StopInterval() { intervalRunning_ = false; }
    void StartCountdown(const std::string& reason);
    void FinishInterval();
    void ApplySuspendState();
    void KillPlayingAds();
    void HardSweep();
    void SuspendPlaying();
    void ResumeSuspended();
    void RemovePendingGateShows();
    void SwitchSlotsOnAgain();
    void RecoverStuckCover();
    void LogTransition(const std::string& what, const std::string& source) const;
    void ForwardRaw(bool paused, const std::string& source);
    static bool Contains(const std::vector<std::string>& list, const std::string& id);
    static void Erase(std::vector<std::string>& list, const std::string& id);

    OdeeoGateHost& host_;

    bool inLevel_ = false;
    bool levelResultShown_ = false;
    bool exitRequestLatched_ = false;

    int32_t otherFullscreenAdDepth_ = 0;
    bool killWhileCovered_ = false;
    bool hadAudioAdWhenFullscreenOpened_ = false;
    std::vector<OdeeoGateSlot*> slotsDisabledWhileCovered_;
    bool inBackground_ = false;
    bool outOfGameplay_ = false;
    bool sdkPausedOutOfGameplay_ = false;

    // Kept in insertion order; small, so vectors serve as sets.
    std::vector<std::string> playing_;
    std::vector<std::string> suspended_;
    std::vector<std::string> pendingGateShows_;
    std::vector<std::string> gateShownIds_;

    float intervalRemaining_ = 0.0f;
    bool intervalElapsed_ = false;
    bool intervalRunning_ = false;
    int64_t countdownStartFrame_ = -1;

    bool adBreakEligible_ = false;
    bool makeupPending_ = false;
    bool backgroundMakeupUsed_ = false;
    int64_t showRequestedFrame_ = -1;

    std::vector<OdeeoGateSlot*> slots_;
    OdeeoGateSlot* boundSlot_ = nullptr;

    std::optional<bool> lastCanShow_;
    std::optional<std::string> lastSkipReason_;
};
