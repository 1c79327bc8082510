#pragma once
// The live object of one Swamp Quest event: it owns the configuration-derived rules, reads and
// saves the run record, takes now from trusted time, turns the game's events (level start, win,
// loss, home entry, coins spent, rewarded ads, trusted time arriving) into rule calls, keeps the
// few facts that last one application run (what the player has already seen), and tells
// listeners when the state changed. Every screen, step, widget and developer panel reaches it
// through SwampQuestRegistry (SwampQuestLevelExitInterceptor.h).
//
// Nearly every member observes first: it loads the record, lets the clock rebase it when the time
// stepped back, and saves the observed clock at most once per LastSeenSaveStepSeconds of
// progress (at once after a shift). Main thread only; OnStateChanged listeners run synchronously
// inside the save that raised them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/SwampQuestTables.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "platform/bus/Event.h"
#include "platform/time/DateTime.h"

// Where the event's now comes from, and a notification raised when a trusted time was obtained.
class ITimeSource {
  public:
    virtual ~ITimeSource() = default;
    virtual platform::DateTime Now() = 0;
    virtual platform::Event<>& OnTrustedTime() = 0;
};

// The run record's home. Load may answer none (no record yet).
class ISwampQuestStore {
  public:
    virtual ~ISwampQuestStore() = default;
    virtual std::shared_ptr<SwampQuestState> Load() = 0;
    virtual void Save(const std::shared_ptr<SwampQuestState>& state) = 0;
};

// The record as the event payload of its id ("event_" + id in the device store). Until a record
// was saved every load makes a new default one (neither saved nor kept); once loaded from the
// store or saved, the payload service hands every load the same object.
class EventPayloadStore : public ISwampQuestStore {
  public:
    explicit EventPayloadStore(std::string eventId) : _eventId(std::move(eventId)) {}
    std::shared_ptr<SwampQuestState> Load() override;
    void Save(const std::shared_ptr<SwampQuestState>& state) override;

  private:
    std::string _eventId;
};

// Trusted UTC time shared by all Swamp Quest events: the trusted-time service's now, or the
// device's UTC time when the service is missing or reports a time before MinValidUtc. Subscribes
// to the service's trusted-time notification once, on first use, and relays it to its listeners.
class SwampQuestTrustTimeSource : public ITimeSource {
  public:
    // 2020-01-01 00:00:00 UTC.
    static constexpr int64_t MinValidUtcUnix = 1'577'836'800;

    ~SwampQuestTrustTimeSource() override;
    platform::DateTime Now() override;
    // Adding a listener subscribes as well.
    platform::Event<>& OnTrustedTime() override;

  private:
    void EnsureSubscribed();
    void Raise();

    bool _subscribed = false;
    platform::Event<> _onTrustedTime;
};

class SwampQuestEvent : public ISwampQuestTimeSource {
  public:
    static constexpr int64_t LastSeenSaveStepSeconds = 30;

    // A change the developer panel applies through DebugApply: true when it changed the record.
    using DebugChange = std::function<bool(const SwampQuestRules&, SwampQuestState&, platform::DateTime)>;

    // store, remoteConfig and timeSource may be none (nothing persists / on with the default
    // configuration / device UTC); currentLevel none gives 0. Reloads the configuration and, with
    // a time source, listens for trusted time.
    SwampQuestEvent(SwampQuestDefinition definition, std::shared_ptr<ISwampQuestStore> store,
                    std::shared_ptr<ISwampQuestRemoteConfig> remoteConfig, std::shared_ptr<ITimeSource> timeSource,
                    std::function<int32_t()> currentLevel);
    ~SwampQuestEvent() override;
    SwampQuestEvent(const SwampQuestEvent&) = delete;
    SwampQuestEvent& operator=(const SwampQuestEvent&) = delete;

    const SwampQuestDefinition& Definition() const { return _definition; }
    const SwampQuestRules& Rules() const { return _rules; }
    const std::string& EventId() const { return _definition.eventId; }
    const SwampQuestClock& Clock() const { return _clock; }

    // ---- queries (each observes first) ----
    platform::DateTime Now() const override { return _clock.Now(); }
    int32_t CurrentLevel() const;
    int32_t DebugCurrentLevel() const { return CurrentLevel(); }
    bool IsRcEnabled() const;
    std::shared_ptr<SwampQuestState> State();
    // Observes, applies timeouts (saving and notifying when they eliminated), then the rules' status.
    SwampQuestStatus Status();
    bool IsIconVisible();
    SwampQuestPresentation PendingPresentation() const { return _pendingPresentation; }
    bool ResultSeenThisSession() const { return _resultSeenThisSession; }
    bool FinalJumpShownThisRun();
    bool AutoStartShownThisWindow();
    platform::DateTime MilestoneDeadline();
    platform::DateTime RunEnd();
    platform::DateTime NextStartTime();
    std::vector<int32_t> PlayerCounts();
    std::optional<SwampQuestTier> Tier();
    int32_t VisibleProfiles(int32_t step);
    int32_t RewardPerWinner();
    int32_t TotalReward();
    static bool IsIntroTutorialDue(const SwampQuestState* state);

    // The countdown companion's ends (SwampQuestTimer::Target values).
    std::optional<platform::DateTime> EndFor(int32_t target) const override;

    // ---- commands ----
    void ReloadConfig();
    bool StartRun();
    // The coins of one share when the prize was pending (claimed now, once); else 0. Grants nothing.
    int32_t ClaimReward();
    void MarkLoseAnimShown();
    void MarkEndShown() { _endShownThisSession = true; }
    void MarkResultSeenThisSession();
    void MarkFinalJumpShown();
    void MarkStartShownAfterLose() { StartShownAfterLoseThisSession = true; }
    void MarkAutoStartShown();
    void MarkFirstRunTutorialShown();
    void MarkStage2TutorialShown();
    SwampQuestPresentation TakePendingPresentation();
    void RecordFeatureShow(int64_t& firstShowUnix, int64_t& nowUnix);

    void HandleHomeEnter();
    void HandleStartLevel();
    void HandleWin();
    void HandleLose();
    void HandleCoinSpent(int32_t amount);
    void HandleRewarded();
    void HandleTrustedTime();

    // Development builds only: anywhere else they change nothing (DebugApply answers false).
    bool DebugApply(const DebugChange& change);
    void DebugReset();

    std::shared_ptr<SwampQuestState> Load();
    std::shared_ptr<SwampQuestState> Observe(platform::DateTime& now);
    void Save(const std::shared_ptr<SwampQuestState>& state, bool notify);

    // The start popup was opened right after a result in this application run.
    bool StartShownAfterLoseThisSession = false;
    // The deadline the milestone cleared by the latest win had.
    std::optional<platform::DateTime> PassedMilestoneDeadline;
    platform::Event<> OnStateChanged;

    // Saves made through Save in this process (benchmarks, tests).
    int64_t SaveCount() const { return _saveCount; }

  private:
    SwampQuestDefinition _definition;
    SwampQuestRules _rules;
    std::shared_ptr<ISwampQuestStore> _store;
    std::shared_ptr<ISwampQuestRemoteConfig> _remoteConfig;
    std::shared_ptr<ITimeSource> _timeSource;
    SwampQuestClock _clock;
    std::function<int32_t()> _currentLevel;
    SwampQuestPresentation _pendingPresentation = SwampQuestPresentation::None;
    bool _resultSeenThisSession = false;
    bool _endShownThisSession = false;
    std::optional<int32_t> _finalJumpShownSeed;
    platform::Delegate<> _trustedTimeHandler;
    // The record's clock as last written: the 30-second rule counts from it.
    std::optional<int64_t> _lastSeenWritten;
    int64_t _saveCount = 0;
};
