// The tween state machine shared by tweeners and sequences, the sequence
// timeline, and the per-engine manager that steps them.
#include "platform/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform::detail {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// How many tweens ahead the frame's walk fetches into the cache.
constexpr size_t kPrefetchAhead = 16;

// A nested tween's own time for the sequence's time, with float noise of an eased
// timeline (under a microsecond) snapped onto its start and its end.
double SnapNested(double local, double full) {
    constexpr double kSnap = 1e-6;
    if (local < kSnap) return 0;
    if (local > full - kSnap) return full;
    return local;
}

void Guarded(const TweenCallback& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("Tween callback threw a non-standard exception");
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// EaseSpec

float EaseSpec::EvaluateShaped(float t) const {
    if (shape && shape->custom) return (*shape->custom)(t);
    if (shape && shape->curve) {
        const AnimationCurve& curve = *shape->curve;
        if (curve.length() == 0) return t;
        float first = curve.keys().front().time;
        float last = curve.keys().back().time;
        return curve.Evaluate(last > first ? first + t * (last - first) : t);
    }
    return EaseValue(ease, t, overshoot, period);
}

// ---------------------------------------------------------------------------
// TweenCore

TweenCore::TweenCore() = default;
TweenCore::~TweenCore() = default;

double TweenCore::FullDuration() const {
    return loops < 0 ? kInfinity : duration * loops;
}

TweenCore* TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent) t = t->parent;
    return t;
}

TweenCallbacks& TweenCore::EnsureCallbacks() {
    Settle();
    if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
    return *callbacks;
}

void TweenCore::Fire(TweenCallback TweenCallbacks::*which) {
    if (!callbacks) return;
    TweenCallback& slot = (*callbacks).*which;
    if (!slot) return;
    // Moved out while it runs: the callback may replace itself or kill the tween.
    TweenCallback running = std::move(slot);
    slot = nullptr;
    Guarded(running);
    if (callbacks && !released) {
        TweenCallback& after = (*callbacks).*which;
        if (!after) after = std::move(running);
    }
}

bool TweenCore::Goto(double to, StepMode mode) {
    Settle();
    if (!active) return true;
    if (TargetGone()) return false;
    if (!startupDone) {
        if (!Startup()) return false;
        startupDone = true;
        // Duration and loops are fixed from here on (startup may have set the duration from a
        // speed): the running frame's step reads them as these two.
        inverseDuration = duration > 0 ? 1.0 / duration : 0.0;
        runningEnd = duration > 0 ? FullDuration() : 0.0;
        locked = true;
    }
    double full = FullDuration();
    if (!(to > 0)) to = 0;  // also NaN
    if (to > full) to = full;
    int previousLoops = completedLoops;
    bool wasComplete = complete;
    elapsed = to;

    int loopIndex = 0;
    double position = 0;
    if (duration <= 0) {
        loopIndex = Infinite() ? 0 : loops - 1;
        completedLoops = Infinite() ? 0 : loops;
        complete = !Infinite();
    } else if (!Infinite() && to >= full) {
        loopIndex = loops - 1;
        position = duration;
        completedLoops = loops;
        complete = true;
    } else {
        double index = std::floor(to / duration);
        if (index > 1e9) index = 1e9;
        loopIndex = static_cast<int>(index);
        position = to - index * duration;
        completedLoops = loopIndex;
        complete = false;
    }

    if (!playedOnce && mode != StepMode::Silent) {
        playedOnce = true;
        Fire(&TweenCallbacks::onStart);
        if (!active) return true;
        Fire(&TweenCallbacks::onPlay);
        if (!active) return true;
    }
    Apply(loopIndex, position, mode);
    if (!active || mode == StepMode::Silent) return true;
    Fire(&TweenCallbacks::onUpdate);
    if (!active) return true;
    if (completedLoops > previousLoops) {
        Fire(&TweenCallbacks::onStepComplete);
        if (!active) return true;
    }
    if (complete && !wasComplete) Fire(&TweenCallbacks::onComplete);
    return true;
}

void TweenCore::Step(double dt) {
    if (!active || !playing) return;
    locked = true;
    // The usual frame of a running tween: started, forward, no callbacks to fire, and staying
    // inside its loops. What Goto would do then, without its checks for everything else.
    // This runs for every running tween every frame, so the time math is kept short: the
    // loop count comes from a product with the stored inverse and an integer conversion
    // (no division, no floor call). The time itself stays the double accumulator `elapsed`,
    // so long and looping tweens do not drift, and ends are reached through Goto, which
    // writes the exact end value.
    if (delayComplete && !backwards && startupDone && playedOnce && !callbacks && !TargetGone()) {
        const double to = elapsed + dt;
        // runningEnd is 0 for a tween without length, which therefore never runs here.
        if (to > 0 && to < runningEnd) {
            const double loopsDone = to * inverseDuration;
            if (loopsDone < 1e9) {
                // to > 0, so the conversion's truncation is the floor.
                int index = static_cast<int>(loopsDone);
                // The product may sit a rounding off a loop's edge: the loop is the one the
                // time is in, as a division would say.
                double share = loopsDone - index;
                double position = to - index * duration;
                if (position < 0) {
                    --index;
                    position += duration;
                    share = position * inverseDuration;
                } else if (position >= duration) {
                    ++index;
                    position -= duration;
                    share = position * inverseDuration;
                }
                elapsed = to;
                completedLoops = index;
                complete = false;
                ApplyRunning(index, position, static_cast<float>(share));
                return;
            }
        }
    }
    if (!delayComplete) {
        elapsedDelay += dt;
        if (elapsedDelay < delay) return;
        dt = elapsedDelay - delay;
        elapsedDelay = delay;
        delayComplete = true;
    }
    double to = backwards ? elapsed - dt : elapsed + dt;
    if (!Goto(to, StepMode::Full)) {
        KillSilently();
        return;
    }
    if (!active) return;
    if (!backwards && complete) {
        playing = false;
        if (autoKill) Kill(false);
    } else if (backwards && elapsed <= 0) {
        playing = false;
        Fire(&TweenCallbacks::onRewind);
    }
}

void TweenCore::Kill(bool completeFirst) {
    Settle();
    if (!active) return;
    if (completeFirst) Complete(false);
    if (!active) return;
    active = false;
    playing = false;
    if (IsSequence()) {
        auto* sequence = static_cast<SequenceCore*>(this);
        for (auto& item : sequence->items)
            if (item.tween) item.tween->Kill(false);
    }
    Fire(&TweenCallbacks::onKill);
    if (!parent && manager) manager->NoteDead();
}

void TweenCore::KillSilently() {
    Settle();
    if (!active) return;
    active = false;
    playing = false;
    if (IsSequence()) {
        auto* sequence = static_cast<SequenceCore*>(this);
        for (auto& item : sequence->items)
            if (item.tween) item.tween->KillSilently();
    }
    if (!parent && manager) manager->NoteDead();
}

void TweenCore::Complete(bool withCallbacks) {
    Settle();
    if (!active || Infinite()) return;
    delayComplete = true;
    elapsedDelay = delay;
    bool wasComplete = complete;
    bool ok = Goto(FullDuration(), withCallbacks ? StepMode::Full : StepMode::Silent);
    if (!ok) {
        KillSilently();
        return;
    }
    if (!active) return;
    if (!withCallbacks && complete && !wasComplete) {
        Fire(&TweenCallbacks::onComplete);
        if (!active) return;
    }
    playing = false;
    backwards = false;
    // A nested tween completed on its own leaves the sequence's play for good.
    if (parent || autoKill) Kill(false);
}

void TweenCore::Pause() {
    Settle();
    if (!active || parent || !playing) return;
    playing = false;
    Fire(&TweenCallbacks::onPause);
}

void TweenCore::Play() {
    Settle();
    if (!active || parent || playing) return;
    if (!backwards && complete) return;
    if (backwards && elapsed <= 0 && startupDone) return;
    playing = true;
    if (playedOnce && delayComplete) Fire(&TweenCallbacks::onPlay);
}

void TweenCore::RewindToStart() {
    if (!startupDone) return;
    if (!Goto(0, StepMode::Silent)) KillSilently();
}

void TweenCore::Restart(bool includeDelay, float changeDelayTo) {
    Settle();
    if (!active || parent) return;
    bool wasPaused = !playing;
    backwards = false;
    if (changeDelayTo >= 0) delay = changeDelayTo;
    RewindToStart();
    if (!active) return;
    elapsed = 0;
    completedLoops = 0;
    complete = false;
    if (includeDelay) {
        elapsedDelay = 0;
        delayComplete = delay <= 0;
    } else {
        elapsedDelay = delay;
        delayComplete = true;
    }
    playing = true;
    if (wasPaused && playedOnce && delayComplete) Fire(&TweenCallbacks::onPlay);
}

void TweenCore::Rewind(bool includeDelay) {
    Settle();
    if (!active || parent) return;
    bool moved = elapsed > 0 || completedLoops > 0 || (includeDelay && elapsedDelay > 0);
    RewindToStart();
    if (!active) return;
    elapsed = 0;
    completedLoops = 0;
    complete = false;
    backwards = false;
    playing = false;
    if (includeDelay) {
        elapsedDelay = 0;
        delayComplete = delay <= 0;
    } else {
        elapsedDelay = delay;
        delayComplete = true;
    }
    if (moved) Fire(&TweenCallbacks::onRewind);
}

void TweenCore::GotoByHandle(double to, bool andPlay) {
    Settle();
    if (!active || parent) return;
    delayComplete = true;
    elapsedDelay = delay;
    if (!Goto(to, StepMode::OwnOnly)) {
        KillSilently();
        return;
    }
    if (!active) return;
    playing = andPlay && !complete;
    if (complete && autoKill) Kill(false);
}

void TweenCore::Release() {
    Settle();
    released = true;
    callbacks.reset();
    link.reset();
}

void TweenCore::Settle() {
    if (hotIndex >= 0) {
        if (manager) {
            manager->Eject(*this);
        } else {
            hotIndex = -1;
        }
    }
}

void TweenCore::SyncHot() {
    if (hotIndex >= 0 && manager) manager->Sync(*this);
}

bool TweenCore::CanRunHot() const {
    return active && playing && !parent && !link && !callbacks && startupDone && playedOnce &&
           delayComplete && !backwards && !complete && runningEnd > 0 && !ease.shape && !TargetGone();
}

// ---------------------------------------------------------------------------
// TweenerCore

bool TweenerCore::Startup() {
    if (!Capture()) return false;
    if (speedBased && !parent) {
        double speed = duration;
        duration = speed > 0 ? ChangeLength() / speed : 0;
    }
    return true;
}

void TweenerCore::Apply(int loopIndex, double position, StepMode) {
    float e = EasedShare(loopIndex, position);
    Write(e, loopType == LoopType::Incremental ? loopIndex : 0);
}

// ---------------------------------------------------------------------------
// SequenceCore

bool SequenceCore::CanChange() const {
    return active && !locked && !parent;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (tween->Infinite()) {
        Debug::LogWarning("Sequence: a tween with infinite loops plays its loop once inside a sequence");
        tween->loops = 1;
    }
    double start = std::max(0.0, at + tween->delay);
    tween->parent = this;
    tween->locked = true;
    tween->autoKill = false;
    tween->delay = 0;
    tween->elapsedDelay = 0;
    tween->delayComplete = true;
    tween->speedBased = false;
    tween->playing = true;
    tween->sequencedStart = start;
    items.push_back({start, tween, {}});
    lastInsertTime = start;
    duration = std::max(duration, start + tween->FullDuration());
    sorted = false;
    return true;
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (auto& item : items) {
        if (item.tween) {
            item.tween->parent = nullptr;
            item.tween->Release();
        }
    }
    items.clear();
}

bool SequenceCore::Startup() {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    sorted = true;
    cursor_ = 0;
    cursorInclusive_ = true;
    appliedLoop_ = 0;
    return true;
}

double SequenceCore::TimelineEnd(int loopIndex) const {
    return loopType == LoopType::Yoyo && (loopIndex & 1) ? 0 : duration;
}

double SequenceCore::TimelineStart(int loopIndex) const {
    return loopType == LoopType::Yoyo && (loopIndex & 1) ? duration : 0;
}

double SequenceCore::Eased(int loopIndex, double position) const {
    if (duration <= 0) return 0;
    bool reversed = loopType == LoopType::Yoyo && (loopIndex & 1);
    if (ease.ease == Ease::Linear && !ease.shape) {
        // Kept in double: a linear timeline puts nested tweens exactly where they were inserted.
        return std::clamp(reversed ? duration - position : position, 0.0, duration);
    }
    return std::clamp(static_cast<double>(EasedShare(loopIndex, position)) * duration, 0.0, duration);
}

void SequenceCore::Apply(int loopIndex, double position, StepMode mode) {
    if (duration <= 0) {
        MoveCursor(0, mode);
        return;
    }
    // Crossing loop ends: finish the loop being left, then start the next one
    // (nested tweens back at their start, or at their end going backwards; a yoyo
    // just turns around). At most a few loops are played through per step.
    int guard = 0;
    while (appliedLoop_ < loopIndex && active) {
        if (++guard > 8) {
            appliedLoop_ = loopIndex;
            if (loopType != LoopType::Yoyo) ResetNested(false);
            break;
        }
        MoveCursor(TimelineEnd(appliedLoop_), mode);
        ++appliedLoop_;
        if (loopType != LoopType::Yoyo && active) ResetNested(false);
    }
    while (appliedLoop_ > loopIndex && active) {
        if (++guard > 8) {
            appliedLoop_ = loopIndex;
            if (loopType != LoopType::Yoyo) ResetNested(true);
            break;
        }
        MoveCursor(TimelineStart(appliedLoop_), mode);
        --appliedLoop_;
        if (loopType != LoopType::Yoyo && active) ResetNested(true);
    }
    if (active) MoveCursor(Eased(loopIndex, position), mode);
}

void SequenceCore::ResetNested(bool toEnd) {
    if (!toEnd) {
        for (size_t i = items.size(); i-- > 0 && active;) {
            TweenCore* t = items[i].tween.get();
            if (t && t->active && t->startupDone && !t->Goto(0, StepMode::Silent)) t->KillSilently();
        }
        cursor_ = 0;
    } else {
        for (size_t i = 0; i < items.size() && active; ++i) {
            TweenCore* t = items[i].tween.get();
            if (t && t->active && !t->Goto(t->FullDuration(), StepMode::Silent)) t->KillSilently();
        }
        cursor_ = duration;
    }
    cursorInclusive_ = true;
}

void SequenceCore::RewindToStart() {
    if (!startupDone) return;
    ResetNested(false);
    appliedLoop_ = 0;
}

void SequenceCore::MoveCursor(double to, StepMode mode) {
    bool fireCallbacks = mode == StepMode::Full;
    StepMode nestedMode = mode == StepMode::Full ? StepMode::Full : StepMode::Silent;
    double from = cursor_;
    bool inclusive = cursorInclusive_;
    cursor_ = to;
    cursorInclusive_ = false;
    if (to > from || (to == from && inclusive)) {
        for (size_t i = 0; i < items.size() && active; ++i) {
            Item& item = items[i];
            if (item.start > to) break;
            if (!item.tween) {
                if (fireCallbacks && item.callback &&
                    (item.start > from || (inclusive && item.start == from)))
                    Guarded(item.callback);
                continue;
            }
            TweenCore& t = *item.tween;
            if (!t.active) continue;
            double local = SnapNested(to - item.start, t.FullDuration());
            if ((!t.startupDone || local != t.elapsed) && !t.Goto(local, nestedMode)) t.KillSilently();
        }
    } else if (to < from) {
        for (size_t i = items.size(); i-- > 0 && active;) {
            Item& item = items[i];
            if (!item.tween) {
                if (fireCallbacks && item.callback && item.start >= to &&
                    (item.start < from || (inclusive && item.start == from)))
                    Guarded(item.callback);
                continue;
            }
            TweenCore& t = *item.tween;
            if (!t.active || !t.startupDone) continue;
            double local = SnapNested(to - item.start, t.FullDuration());
            if (local != t.elapsed && !t.Goto(local, nestedMode)) t.KillSilently();
        }
    }
}

// ---------------------------------------------------------------------------
// TweenManager

namespace {

struct Registration {
    Engine* engine;
    std::weak_ptr<TweenManager> manager;
};

// One frame of a tween in the hot list: what TweenCore::Step and the value tween's running write
// do for a started tween inside its loops, with the same arithmetic, so the values written are the
// same to the bit. False, with nothing changed, when the step leaves the tween's loops (or its
// time is out of range): the full step does that one.
template <class T>
inline bool StepHot(HotTween& hot, double dt) {
    const double to = hot.elapsed + dt;
    if (!(to > 0 && to < hot.runningEnd)) return false;
    // hot.runningEnd is below 5e8 loops (see MaybeRunHot), so the loop count fits an int.
    const double loopsDone = to * hot.inverseDuration;
    int index = static_cast<int>(loopsDone);
    double share = loopsDone - index;
    const double duration = hot.duration;
    double position = to - index * duration;
    if (position < 0) {
        --index;
        position += duration;
        share = position * hot.inverseDuration;
    } else if (position >= duration) {
        ++index;
        position -= duration;
        share = position * hot.inverseDuration;
    }
    hot.elapsed = to;
    hot.completedLoops = index;
    float t = static_cast<float>(share);
    const float reversed = 1 - t;
    t = hot.yoyo && (index & 1) ? reversed : t;
    const float e = hot.ease(t, hot.overshoot, hot.period);
    T start;
    T end;
    std::memcpy(&start, hot.start, sizeof(T));
    std::memcpy(&end, hot.end, sizeof(T));
    // The setter stays in the core: it may take its own tween out of this list while it runs.
    const auto& setter = *static_cast<const std::function<void(T)>*>(hot.setter);
    setter(e == 1.f ? end : e == 0.f ? start : start + (end - start) * e);
    return true;
}

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

void CollectMatching(const std::shared_ptr<TweenCore>& tween, const TweenKey& key,
                     std::vector<std::shared_ptr<TweenCore>>& out) {
    if (!tween->active) return;
    bool match = false;
    switch (key.kind()) {
        case TweenKey::Kind::Target:
            match = tween->target == key.target();
            break;
        case TweenKey::Kind::Int:
            match = tween->idKind == TweenCore::IdKind::Int && tween->intId == key.intId();
            break;
        case TweenKey::Kind::String:
            match = tween->idKind == TweenCore::IdKind::String && tween->stringId &&
                    *tween->stringId == key.stringId();
            break;
        case TweenKey::Kind::None:
            break;
    }
    if (match) out.push_back(tween);
    if (tween->IsSequence()) {
        auto* sequence = static_cast<SequenceCore*>(tween.get());
        for (auto& item : sequence->items)
            if (item.tween) CollectMatching(item.tween, key, out);
    }
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    EjectAll();
    auto all = std::move(roots_);
    roots_.clear();
    for (auto& tween : all) {
        tween->manager = nullptr;
        tween->KillSilently();
    }
    for (auto& tween : all) tween->Release();
}

TweenManager* TweenManager::Current(bool create) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->manager.expired()) {
            it = registry.erase(it);
            continue;
        }
        if (it->engine == engine) return it->manager.lock().get();
        ++it;
    }
    if (!create) return nullptr;
    // The engine's tween phase owns the manager, so the tweens die with the engine.
    auto manager = std::make_shared<TweenManager>();
    registry.push_back({engine, manager});
    engine->tweenPhase().Add(Delegate<>([manager] { manager->Update(); }));
    return manager.get();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->manager = this;
    roots_.push_back(std::move(tween));
    // During the frame's walk the hot list keeps its storage (a setter running from it may make
    // tweens); the new ones, not stepped before the next frame, get their slots at its end.
    if (!updating_) hot_.emplace_back();
}

void TweenManager::Eject(TweenCore& tween) {
    const auto index = static_cast<size_t>(tween.hotIndex);
    tween.hotIndex = -1;
    if (index >= hot_.size()) return;
    HotTween& hot = hot_[index];
    tween.elapsed = hot.elapsed;
    tween.completedLoops = hot.completedLoops;
    hot.kind = HotKind::None;
}

void TweenManager::Sync(TweenCore& tween) const {
    const auto index = static_cast<size_t>(tween.hotIndex);
    if (index >= hot_.size()) return;
    const HotTween& hot = hot_[index];
    tween.elapsed = hot.elapsed;
    tween.completedLoops = hot.completedLoops;
}

void TweenManager::EjectAll() {
    for (auto& tween : roots_)
        if (tween->hotIndex >= 0) Eject(*tween);
}

void TweenManager::MaybeRunHot(size_t index) {
    TweenCore& tween = *roots_[index];
    if (tween.hotIndex >= 0 || !tween.CanRunHot()) return;
    HotTween& hot = hot_[index];
    hot.kind = tween.FillHot(hot);
    if (hot.kind == HotKind::None) return;
    hot.elapsed = tween.elapsed;
    hot.inverseDuration = tween.inverseDuration;
    hot.duration = tween.duration;
    // Beyond 5e8 loops the full step takes over (its own limit is 1e9), so the hot step needs no
    // check of the loop count's range.
    hot.runningEnd = std::min(tween.runningEnd, tween.duration * 5e8);
    hot.life = tween.targetLife.get();
    hot.timeScale = tween.timeScale;
    hot.overshoot = tween.ease.overshoot;
    hot.period = tween.ease.period;
    hot.completedLoops = tween.completedLoops;
    hot.ease = EaseFunctionFor(tween.ease.ease);
    hot.unscaled = tween.unscaled;
    hot.yoyo = tween.loopType == LoopType::Yoyo;
    tween.hotIndex = static_cast<int>(index);
}

void TweenManager::CheckLink(TweenCore& tween) {
    TweenLink& link = *tween.link;
    GameObject* go = link.gameObject.Get();
    if (!go) {
        tween.KillSilently();
        return;
    }
    bool activeNow = go->activeInHierarchy();
    if (activeNow == link.wasActive) return;
    link.wasActive = activeNow;
    switch (link.behaviour) {
        case LinkBehaviour::KillOnDestroy:
            break;
        case LinkBehaviour::KillOnDisable:
            if (!activeNow) tween.Kill(false);
            break;
        case LinkBehaviour::PauseOnDisable:
            if (!activeNow) tween.Pause();
            break;
        case LinkBehaviour::PauseOnDisablePlayOnEnable:
            activeNow ? tween.Play() : tween.Pause();
            break;
        case LinkBehaviour::PauseOnDisableRestartOnEnable:
            activeNow ? tween.Restart(true, -1) : tween.Pause();
            break;
        case LinkBehaviour::PlayOnEnable:
            if (activeNow) tween.Play();
            break;
        case LinkBehaviour::RestartOnEnable:
            if (activeNow) tween.Restart(true, -1);
            break;
        case LinkBehaviour::CompleteOnDisable:
            if (!activeNow) tween.Complete(false);
            break;
        case LinkBehaviour::CompleteAndKillOnDisable:
            if (!activeNow) tween.Kill(true);
            break;
        case LinkBehaviour::RewindOnDisable:
            if (!activeNow) tween.Rewind(true);
            break;
        case LinkBehaviour::RewindAndKillOnDisable:
            if (!activeNow) {
                tween.Rewind(true);
                tween.Kill(false);
            }
            break;
    }
}

void TweenManager::Update() {
    if (updating_) return;
    updating_ = true;
    const TweenSettings& settings = Tweens::settings();
    double scaled = static_cast<double>(Time::deltaTime()) * settings.timeScale;
    double unscaled = static_cast<double>(Time::unscaledDeltaTime()) * settings.timeScale;
    const double steps[2] = {scaled, unscaled};
    // Tweens made during this pass wait for the next frame.
    size_t count = roots_.size();
    HotTween* const hot = hot_.data();  // stays put during the pass (see Add)
    for (size_t i = 0; i < count; ++i) {
        // Thousands of tweens do not fit the cache: the setter of the hot tween a few steps
        // ahead (in its core) is fetched while this one runs; the hot list itself is read in
        // order, which the processor fetches ahead on its own.
        if (i + kPrefetchAhead < count) __builtin_prefetch(hot[i + kPrefetchAhead].setter);
        {
            HotTween& slot = hot[i];
            if (slot.kind != HotKind::None) {
                if (!slot.life || slot.life->alive) {
                    const double dt = steps[slot.unscaled] * slot.timeScale;
                    bool stepped = false;
                    try {
                        switch (slot.kind) {
                            case HotKind::Float:
                                stepped = StepHot<float>(slot, dt);
                                break;
                            case HotKind::Vector2:
                                stepped = StepHot<Vector2>(slot, dt);
                                break;
                            case HotKind::Vector3:
                                stepped = StepHot<Vector3>(slot, dt);
                                break;
                            case HotKind::None:
                                break;
                        }
                    } catch (const std::exception& error) {
                        Debug::LogException(error);
                        roots_[i]->KillSilently();
                        continue;
                    } catch (...) {
                        Debug::LogError("A tween threw a non-standard exception and was killed");
                        roots_[i]->KillSilently();
                        continue;
                    }
                    if (stepped) continue;
                }
                // The end of its loops or a gone target: the full step below, from the core.
                Eject(*roots_[i]);
            }
        }
        TweenCore* tween = roots_[i].get();
        if (!tween->active || tween->parent) continue;
        try {
            if (tween->link) {
                CheckLink(*tween);
                if (!tween->active) continue;
            }
            if (tween->TargetGone()) {
                tween->KillSilently();
                continue;
            }
            if (!tween->playing) continue;
            tween->Step((tween->unscaled ? unscaled : scaled) * tween->timeScale);
            MaybeRunHot(i);
        } catch (const std::exception& error) {
            Debug::LogException(error);
            tween->KillSilently();
        } catch (...) {
            Debug::LogError("A tween threw a non-standard exception and was killed");
            tween->KillSilently();
        }
    }
    updating_ = false;
    hot_.resize(roots_.size());
    Compact();
}

void TweenManager::Compact() {
    if (dead_ == 0) return;
    dead_ = 0;
    std::vector<std::shared_ptr<TweenCore>> dying;
    size_t kept = 0;
    for (size_t i = 0; i < roots_.size(); ++i) {
        auto& tween = roots_[i];
        if (tween->parent) continue;  // owned by its sequence now
        if (!tween->active) {
            dying.push_back(std::move(tween));
            continue;
        }
        if (kept != i) {
            roots_[kept] = std::move(tween);
            hot_[kept] = hot_[i];
            if (roots_[kept]->hotIndex >= 0) roots_[kept]->hotIndex = static_cast<int>(kept);
        }
        ++kept;
    }
    roots_.resize(kept);
    hot_.resize(kept);
    // Released last: dropping callbacks may run destructors that reach the library.
    for (auto& tween : dying) tween->Release();
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Matching(const TweenKey& key) const {
    std::vector<std::shared_ptr<TweenCore>> out;
    if (key.kind() == TweenKey::Kind::None) return out;
    for (auto& tween : roots_)
        if (!tween->parent) CollectMatching(tween, key, out);
    return out;
}

// ---------------------------------------------------------------------------
// Registration of new tweens

bool RegisterNewTween(const std::shared_ptr<TweenCore>& tween, const char* what) {
    TweenManager* manager = TweenManager::Current(true);
    if (!manager) {
        Debug::LogError(std::string("Tweens: ") + what + " needs a running engine; no tween was made");
        return false;
    }
    const TweenSettings& settings = Tweens::settings();
    tween->ease.ease = tween->IsSequence() ? Ease::Linear : settings.defaultEaseType;
    if (tween->ease.ease == Ease::Unset || !IsDefinedEase(tween->ease.ease)) tween->ease.ease = Ease::OutQuad;
    tween->ease.overshoot = settings.defaultEaseOvershootOrAmplitude;
    tween->ease.period = settings.defaultEasePeriod;
    tween->autoKill = settings.defaultAutoKill;
    tween->loopType = settings.defaultLoopType;
    tween->unscaled = settings.defaultTimeScaleIndependent;
    tween->playing = settings.defaultAutoPlay;
    manager->Add(tween);
    return true;
}

Tweener RegisterTweener(std::shared_ptr<TweenerCore> tween, float duration, const char* what) {
    if (!(duration >= 0) || std::isinf(duration)) {
        Debug::LogWarning(std::string("Tweens: ") + what + " got a duration of " + std::to_string(duration) +
                          "; 0 is used");
        duration = 0;
    }
    tween->duration = duration;
    if (!RegisterNewTween(tween, what)) return Tweener();
    return TweenAccess::Make<Tweener>(std::move(tween));
}

}  // namespace platform::detail
