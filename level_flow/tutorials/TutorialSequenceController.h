#pragma once
// The level scene's tutorial sequence: which tutorial runs on which level is data (steps); at each
// level start the level manager calls StartSequenceForLevel once the level has become playable.
// Level-start steps run one after another, transitionDelay apart; custom-event steps wait for their
// event in EventManager; the booster watches decide when to introduce the knit picker and the paint
// brush, and pulse their buttons as a hint once introduced.
//
// Registrations of custom-event steps belong to the level they were made for: they are dropped at
// the next level load (DropLevelRegistrations), at the next StartSequenceForLevel and with this
// component, so a retry never starts a tutorial twice and no tutorial of an ended level starts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/tutorials/EventManager.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "player_data/record/GameDataRecords.h"

enum class TutorialTrigger : int32_t { OnLevelStart = 0, OnCustomEvent = 1 };

struct TutorialStepEntry {
    // The player's level number (GameData.level) the step applies on.
    int32_t levelIndex = 0;
    platform::Ref<TutorialBase> controller;
    TutorialTrigger triggerType = TutorialTrigger::OnLevelStart;
    // The event name of an OnCustomEvent step; a step with an empty name is skipped.
    std::string customEventName;
};

class TutorialSequenceController : public platform::Behaviour {
  public:
    static constexpr float BoosterWatchInterval = 0.5f;

    std::vector<TutorialStepEntry> steps;
    // The watched booster tutorials; either may be empty (no watch for that booster).
    platform::Ref<TutorialBase> knitPickerTutorial;
    platform::Ref<TutorialBase> paintBrushTutorial;
    float knitPickerTutorialDelay = 2.f;
    float knitPickerHintDelay = 5.f;
    float paintBrushTutorialDelay = 5.f;
    float paintBrushHintDelay = 5.f;
    float transitionDelay = 0.25f;

    // What the booster watches read of the game. The defaults ask the level and booster managers,
    // the player record, the remote booster switches and the HUD; tests replace single entries.
    struct WatchProbe {
        // Both managers exist, the level takes input and no booster runs (CurrentTutorial is
        // checked by the watch itself).
        std::function<bool()> gameTakesInput;
        std::function<bool(BoosterType)> isTutShown;
        // The tutorial and the hint situations of the booster manager.
        std::function<bool(BoosterType)> tutorialSituation;
        std::function<bool(BoosterType)> hintSituation;
        // BoosterManager::CanUsePlayerBooster without tooltip.
        std::function<bool(BoosterType)> canUseBooster;
        // GameUIController::SetBoosterHintPulse.
        std::function<void(BoosterType, bool)> setHintPulse;
        // The booster's switch in BoosterToggleConfig::Current ("knit_picker", "paint_brush").
        std::function<bool(const std::string&)> switchOn;
    };
    static WatchProbe DefaultProbe();
    WatchProbe probe = DefaultProbe();

    // Starts the level's tutorials (see the file comment) and restarts both booster watches, also
    // when the level has no step.
    void StartSequenceForLevel(int32_t level);
    // Restarts the two booster watches for the level.
    void StartBoosterWatches(int32_t level);
    // Drops the custom-event registrations made for the last level, stops a pending chained start
    // and both watches, and turns their hint pulses off. The level manager calls it at every level load.
    void DropLevelRegistrations();

    // The level of the last StartSequenceForLevel; 0 before any.
    int32_t LastRequestedLevel() const { return lastRequestedLevel_; }
    // The level-start steps of the current level, in steps order.
    const std::vector<TutorialStepEntry>& LevelStartSteps() const { return _tmpLevelStart; }
    // The running watches (empty when none runs).
    const platform::RoutineHandle& KnitPickerWatch() const { return _knitPickerWatch; }
    const platform::RoutineHandle& PaintBrushWatch() const { return _paintBrushWatch; }
    // Custom-event registrations this controller holds now.
    size_t PendingEventRegistrations() const { return _eventRegistrations.size(); }

    void OnDestroy() override;

  private:
    struct WatchRule {
        BoosterType type;
        const char* switchKey;
        float tutorialDelay;
        float hintDelay;
    };
    struct EventRegistration {
        uint64_t id;
        std::string name;
        EventManager::Callback callback;
        platform::Ref<TutorialBase> tutorial;
        int32_t level;
    };

    platform::RoutineHandle RestartBoosterWatch(const platform::RoutineHandle& current, int32_t level,
                                                TutorialBase* tutorial, const WatchRule& rule);
    platform::Routine WatchBoosterHint(int32_t level, platform::Ref<TutorialBase> tutorial, WatchRule rule);
    // Waits transitionDelay, then starts the level-start step at index (of the same sequence).
    platform::Routine DelayedStart(size_t index, uint64_t sequenceRun);
    // Starts the first step from index on whose tutorial still exists.
    void StartStep(size_t index, uint64_t sequenceRun);
    void OnStepCompleted(size_t index, uint64_t sequenceRun);
    void RegisterCustomEvent(int32_t level, const TutorialStepEntry& entry);
    void OnCustomEventFired(uint64_t registrationId);
    void DropEventRegistrations();
    void StopWatches();

    std::vector<TutorialStepEntry> _tmpLevelStart;
    platform::RoutineHandle _knitPickerWatch;
    platform::RoutineHandle _paintBrushWatch;
    platform::RoutineHandle _delayedStart;
    std::vector<EventRegistration> _eventRegistrations;
    uint64_t _nextRegistrationId = 0;
    // Counts the sequences started, so a completion of a tutorial from an earlier sequence chains nothing.
    uint64_t _sequenceRun = 0;
    // The level-start step running now (of _sequenceRun); a completion of another chains nothing.
    size_t _runningStep = SIZE_MAX;
    int32_t lastRequestedLevel_ = 0;
};
