/*
 * Starts a level's tutorials from three sources: a chain of level-start steps, one-shot custom
 * events, and two booster watches that poll the game through the functions in probe.
 * StartSequenceForLevel clears what an earlier start left, starts the first step, then the
 * watches, then registers the events; a completed step starts the next after a pause. Each start
 * takes a new sequence number that the step callbacks and the pause carry, so late ones from an
 * older start are ignored. DropLevelRegistrations stops all three sources but does not end a
 * tutorial already running.
 */
#include "level_flow/tutorials/TutorialSequenceController.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "player_data/record/GameData.h"

// ------------------------------------------------------------------ the game the watches read

TutorialSequenceController::WatchProbe TutorialSequenceController::DefaultProbe() {
    WatchProbe probe;
    probe.gameTakesInput = [] {
        const GameManager* level = GameManager::Instance();
        const BoosterManager* boosters = BoosterManager::Instance();
        return level && boosters && level->CanInteractWithGame() && !boosters->isLockByUsingBooster;
    };
    // Without a player record there is nobody to introduce a booster to: it counts as shown.
    probe.isTutShown = [](BoosterType type) {
        const GameData* record = GameData::Instance();
        return !record || record->IsBoosterTutShown(type);
    };
    probe.tutorialSituation = [](BoosterType type) {
        BoosterManager* boosters = BoosterManager::Instance();
        if (!boosters) return false;
        if (type == BoosterType::KnitPicker) return boosters->HasKnitPickerHintSituation();
        if (type == BoosterType::PaintBrush) return boosters->HasPaintBrushHintSituation();
        return false;
    };
    probe.hintSituation = [](BoosterType type) {
        BoosterManager* boosters = BoosterManager::Instance();
        if (!boosters) return false;
        if (type == BoosterType::KnitPicker) return boosters->HasKnitPickerHintPulseSituation();
        // The paint brush's hint is its tutorial's own situation.
        if (type == BoosterType::PaintBrush) return boosters->HasPaintBrushHintSituation();
        return false;
    };
    probe.canUseBooster = [](BoosterType type) {
        BoosterManager* boosters = BoosterManager::Instance();
        return boosters && boosters->CanUsePlayerBooster(type, false);
    };
    probe.setHintPulse = [](BoosterType type, bool on) {
        if (GameUIController* ui = GameUIController::Instance()) ui->SetBoosterHintPulse(type, on);
    };
    probe.switchOn = [](const std::string& key) {
        // The map is held in a local so that the iterator stays valid; a key that is not in it
        // counts as off.
        const BoosterToggleConfig::SwitchMap switches = BoosterToggleConfig::Current();
        auto found = switches.find(key);
        return found != switches.end() && found->second;
    };
    return probe;
}

// ------------------------------------------------------------------ the level's sequence

void TutorialSequenceController::StartSequenceForLevel(int32_t level) {
    lastRequestedLevel_ = level;
    // Whatever an earlier start left waiting belongs to that start: its custom events, its chained
    // tutorial still in its pause.
    DropEventRegistrations();
    if (_delayedStart.IsRunning()) StopCoroutine(_delayedStart);
    _delayedStart = {};
    const uint64_t run = ++_sequenceRun;
    _runningStep = SIZE_MAX;

    _tmpLevelStart.clear();
    for (const TutorialStepEntry& entry : steps)
        if (entry.levelIndex == level && entry.triggerType == TutorialTrigger::OnLevelStart)
            _tmpLevelStart.push_back(entry);

    platform::Ref<TutorialSequenceController> self(this);
    // Clearing is a separate pass because one tutorial may stand at several positions. With the
    // same tutorial at 0 and 2, clearing inside the loop below would drop the callback of position
    // 0 when position 2 is reached. Clearing also removes listeners that others added to
    // OnTutorialComplete.
    for (size_t i = 0; i < _tmpLevelStart.size(); ++i) {
        TutorialBase* tutorial = _tmpLevelStart[i].controller.Get();
        if (!tutorial) continue;
        tutorial->ClearOnComplete();
    }
    for (size_t i = 0; i < _tmpLevelStart.size(); ++i) {
        TutorialBase* tutorial = _tmpLevelStart[i].controller.Get();
        if (!tutorial) continue;
        tutorial->OnTutorialComplete.Add(EventManager::Callback([self, i, run] {
            if (TutorialSequenceController* controller = self.Get()) controller->OnStepCompleted(i, run);
        }));
    }
    if (!_tmpLevelStart.empty()) StartStep(0, run);

    StartBoosterWatches(level);

    for (const TutorialStepEntry& entry : steps)
        if (entry.levelIndex == level && entry.triggerType == TutorialTrigger::OnCustomEvent &&
            !entry.customEventName.empty())
            RegisterCustomEvent(level, entry);
}

void TutorialSequenceController::StartStep(size_t index, uint64_t sequenceRun) {
    if (sequenceRun != _sequenceRun) return;
    // A step whose tutorial has gone is passed over, so the ones after it still run.
    for (; index < _tmpLevelStart.size(); ++index) {
        if (TutorialBase* tutorial = _tmpLevelStart[index].controller.Get()) {
            // Set before the start, since a tutorial's first step runs inside StartTutorial: one
            // that finishes at once would otherwise find no running step, and the chain would stop
            // there.
            _runningStep = index;
            tutorial->StartTutorial();
            return;
        }
    }
    _runningStep = SIZE_MAX;
}

// Called for every position of the tutorial that completed. With the same tutorial at 0 and 2 and
// step 0 running, its completion calls this with 0 and with 2: the first schedules step 1, the
// second matches no running step and returns.
void TutorialSequenceController::OnStepCompleted(size_t index, uint64_t sequenceRun) {
    // The same tutorial may appear at several positions; only the running one chains.
    if (sequenceRun != _sequenceRun || index != _runningStep) return;
    _runningStep = SIZE_MAX;
    if (index + 1 >= _tmpLevelStart.size()) return;
    if (_delayedStart.IsRunning()) StopCoroutine(_delayedStart);
    _delayedStart = StartCoroutine(DelayedStart(index + 1, sequenceRun));
}

platform::Routine TutorialSequenceController::DelayedStart(size_t index, uint64_t sequenceRun) {
    // The sequence number is checked again after the pause, in StartStep, because another start
    // may have happened meanwhile.
    co_await platform::WaitForSeconds{transitionDelay};
    StartStep(index, sequenceRun);
}

// ------------------------------------------------------------------ custom events

void TutorialSequenceController::RegisterCustomEvent(int32_t level, const TutorialStepEntry& entry) {
    // The callback carries an id rather than a position or pointer, because entries move when the
    // vector grows or one is erased. The id also tells apart several entries registered under the
    // same event name.
    const uint64_t id = ++_nextRegistrationId;
    platform::Ref<TutorialSequenceController> self(this);
    EventManager::Callback callback([self, id] {
        if (TutorialSequenceController* controller = self.Get()) controller->OnCustomEventFired(id);
    });
    // The callback is kept with the entry because removing the listener later needs both the name
    // and the callback.
    _eventRegistrations.push_back({id, entry.customEventName, callback, entry.controller, level});
    EventManager::AddListener(entry.customEventName, callback);
}

// Each registration fires once. It is moved out and erased before the tutorial starts, because
// StartTutorial runs foreign code that may come back here and change the list; the loop must not
// go on after the erase, which invalidates its iterator.
void TutorialSequenceController::OnCustomEventFired(uint64_t registrationId) {
    for (auto it = _eventRegistrations.begin(); it != _eventRegistrations.end(); ++it) {
        if (it->id != registrationId) continue;
        EventRegistration registration = std::move(*it);
        _eventRegistrations.erase(it);
        EventManager::RemoveListener(registration.name, registration.callback);
        // Only a tutorial of the level being played, and only one that still exists.
        if (registration.level != lastRequestedLevel_) return;
        if (TutorialBase* tutorial = registration.tutorial.Get()) tutorial->StartTutorial();
        return;
    }
}

void TutorialSequenceController::DropEventRegistrations() {
    std::vector<EventRegistration> dropped;
    // The member list is emptied before the first listener is removed, so an id that still fires
    // during the removal finds no entry and does nothing.
    dropped.swap(_eventRegistrations);
    for (const EventRegistration& registration : dropped)
        EventManager::RemoveListener(registration.name, registration.callback);
}

void TutorialSequenceController::DropLevelRegistrations() {
    DropEventRegistrations();
    if (_delayedStart.IsRunning()) StopCoroutine(_delayedStart);
    _delayedStart = {};
    // Makes the callbacks of the current chain stale: a tutorial still running can complete, but
    // no step follows it.
    ++_sequenceRun;
    _runningStep = SIZE_MAX;
    StopWatches();
}

// The listeners are held by EventManager and would stay registered there after this component is
// gone.
void TutorialSequenceController::OnDestroy() {
    DropEventRegistrations();
}

// ------------------------------------------------------------------ booster watches

void TutorialSequenceController::StartBoosterWatches(int32_t level) {
    _knitPickerWatch = RestartBoosterWatch(
        _knitPickerWatch, level, knitPickerTutorial.Get(),
        {BoosterType::KnitPicker, BoosterToggleConfig::KnitPicker, knitPickerTutorialDelay, knitPickerHintDelay});
    _paintBrushWatch = RestartBoosterWatch(
        _paintBrushWatch, level, paintBrushTutorial.Get(),
        {BoosterType::PaintBrush, BoosterToggleConfig::PaintBrush, paintBrushTutorialDelay, paintBrushHintDelay});
}

void TutorialSequenceController::StopWatches() {
    if (_knitPickerWatch.IsRunning()) StopCoroutine(_knitPickerWatch);
    if (_paintBrushWatch.IsRunning()) StopCoroutine(_paintBrushWatch);
    _knitPickerWatch = {};
    _paintBrushWatch = {};
    // Both pulses are switched off even when no watch was running.
    if (probe.setHintPulse) {
        probe.setHintPulse(BoosterType::KnitPicker, false);
        probe.setHintPulse(BoosterType::PaintBrush, false);
    }
}

platform::RoutineHandle TutorialSequenceController::RestartBoosterWatch(const platform::RoutineHandle& current,
                                                                        int32_t level, TutorialBase* tutorial,
                                                                        const WatchRule& rule) {
    if (current.IsRunning()) StopCoroutine(current);
    if (probe.setHintPulse) probe.setHintPulse(rule.type, false);
    // The empty handle means no watch at all: without its tutorial or its switch, a booster gets
    // no hint pulse either.
    if (!tutorial || !probe.switchOn || !probe.switchOn(rule.switchKey)) return {};
    return StartCoroutine(WatchBoosterHint(level, tutorial, rule));
}

platform::Routine TutorialSequenceController::WatchBoosterHint(int32_t level, platform::Ref<TutorialBase> tutorial,
                                                               WatchRule rule) {
    // A watch that stops while its button pulses (a restart, the level's end) turns the pulse off.
    struct PulseGuard {
        // The guard owns a copy of the function, so its destructor needs nothing from the
        // controller when the routine is torn down.
        std::function<void(BoosterType, bool)> setHintPulse;
        BoosterType type;
        bool pulsing = false;
        ~PulseGuard() {
            if (pulsing && setHintPulse) setHintPulse(type, false);
        }
    };
    PulseGuard guard{probe.setHintPulse, rule.type};
    float heldFor = 0.f;
    bool wasShown = probe.isTutShown(rule.type);
    // One wait, made once and reused for every tick.
    const platform::WaitForSeconds tick{BoosterWatchInterval};
    for (;;) {
        co_await tick;
        // A running tutorial makes this false, so the held time below stays at zero until that
        // tutorial has ended.
        const bool looks = probe.gameTakesInput() && TutorialBase::CurrentTutorial() == nullptr;
        const bool shown = probe.isTutShown(rule.type);
        const bool situation =
            looks && (shown ? probe.hintSituation(rule.type) : probe.tutorialSituation(rule.type));
        // The tutorial and the hint have separate delays, so time gathered towards one must not
        // count for the other when the shown state changes.
        if (shown != wasShown) heldFor = 0.f;
        wasShown = shown;
        // Counts unbroken time in whole ticks. With an interval of 0.5 and a delay of 2, for
        // instance, the situation must hold on four ticks in a row; one tick without it starts
        // again from zero.
        heldFor = situation ? heldFor + BoosterWatchInterval : 0.f;
        if (shown) {
            // Judged anew at each tick, so the pulse goes off as soon as the situation ends or the
            // booster cannot be used. The booster is asked last, only once the delay has passed.
            const bool pulse = situation && heldFor >= rule.hintDelay && probe.canUseBooster(rule.type);
            // The button is told only about changes, and guard.pulsing keeps what it was last
            // told.
            if (pulse != guard.pulsing) {
                guard.pulsing = pulse;
                probe.setHintPulse(rule.type, pulse);
            }
        } else if (heldFor >= rule.tutorialDelay) {
            TutorialBase* watched = tutorial.Get();
            if (!watched) co_return;
            // A delay of zero gets here without the situation too, so the tutorial's own rule
            // receives it and decides. When it refuses, the held time keeps growing and it is
            // asked again at the next tick. The loop goes on after a start, so the same watch
            // later handles the hint pulse.
            if (watched->ShouldStartNow(level, situation)) watched->StartTutorial();
        }
    }
}
