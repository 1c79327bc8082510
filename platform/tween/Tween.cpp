// Tween handles, sequence building and the Tweens entry points.
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/detail/TweenCore.h"

namespace platform {

using detail::SequenceCore;
using detail::StepMode;
using detail::TweenAccess;
using detail::TweenCore;
using detail::TweenerCore;
using detail::TweenManager;

namespace {

// Casting comes last: a caller such as Elapsed first subtracts the finished loops in double, so
// little precision is lost late in a long tween.
float ToFloat(double value) {
    return static_cast<float>(value);
}

// Timing settings are fixed once a tween has started or was put into a sequence.
bool CanChangeTiming(const TweenCore& core, const char* what) {
    // A locked tween costs the caller a warning and nothing more. The setters that ask here leave
    // their field as it was and still return the handle, so the rest of a call chain goes on.
    if (!core.locked) return true;
    Debug::LogWarning(std::string("Tween.") + what +
                      " ignored: the tween has already started or belongs to a sequence");
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Control

void Tween::Kill(bool complete) {
    // A default handle holds no core, and calls on it do nothing. The other controls and the
    // setters keep the same rule, so a failed creation needs no check by the caller.
    if (core_) core_->Kill(complete);
}

void Tween::Complete(bool withCallbacks) {
    if (core_) core_->Complete(withCallbacks);
}

void Tween::Pause() {
    if (core_) core_->Pause();
}

void Tween::Play() {
    if (core_) core_->Play();
}

void Tween::TogglePause() {
    if (!core_) return;
    if (core_->playing) {
        core_->Pause();
    } else {
        core_->Play();
    }
}

// A nested tween is left alone, because its direction and play state follow from the sequence that
// holds it.
void Tween::PlayForward() {
    if (!core_ || core_->parent) return;
    core_->Settle();
    core_->backwards = false;
    core_->Play();
}

// The direction changes even when nothing starts to play. At elapsed 0 there is nothing to run
// back through, so a paused tween stays paused. One that is already playing just turns round,
// without a second onPlay. A tween paused at 0.4 s starts playing again, and onPlay fires if it
// has played before.
void Tween::PlayBackwards() {
    if (!core_ || !core_->active || core_->parent) return;
    core_->Settle();
    core_->backwards = true;
    if (core_->elapsed <= 0 || core_->playing) return;
    core_->playing = true;
    if (core_->playedOnce) core_->Fire(&detail::TweenCallbacks::onPlay);
}

void Tween::Restart(bool includeDelay, float changeDelayTo) {
    if (core_) core_->Restart(includeDelay, changeDelayTo);
}

void Tween::Rewind(bool includeDelay) {
    if (core_) core_->Rewind(includeDelay);
}

void Tween::Goto(float to, bool andPlay) {
    if (core_) core_->GotoByHandle(to, andPlay);
}

// ---------------------------------------------------------------------------
// State

bool Tween::IsActive() const {
    return core_ && core_->active;
}

// The play state is read from the root. A nested tween therefore counts as playing while its
// outermost sequence plays, even if its own stretch of the timeline is not the one running.
bool Tween::IsPlaying() const {
    if (!core_ || !core_->active) return false;
    TweenCore* root = core_->Root();
    return root->active && root->playing;
}

// The active flag is not asked for here, so a handle kept after a kill can still tell whether the
// tween had completed.
bool Tween::IsComplete() const {
    return core_ && core_->complete;
}
bool Tween::IsBackwards() const {
    return core_ && core_->backwards;
}
bool Tween::IsInitialized() const {
    return core_ && core_->startupDone;
}

// Without loops this is the length of one cycle. With loops an endless tween answers -1, so
// callers must test for that before they calculate with the result. The start delay is not
// included; Delay reports it.
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return ToFloat(core_->duration);
    return core_->Infinite() ? -1.f : ToFloat(core_->FullDuration());
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    core_->SyncHot();
    if (includeLoops) return ToFloat(core_->elapsed);
    // A completed tween needs its own case. With a duration of 1 s, an elapsed time of 3 s and 3
    // completed loops, the subtraction below would give 0, although the last loop stands at its
    // end. In mid-run, 2.5 s elapsed with 2 completed loops gives 0.5 s.
    if (core_->complete) return ToFloat(core_->duration);
    return ToFloat(core_->elapsed - core_->completedLoops * core_->duration);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (!core_) return 0;
    core_->SyncHot();
    // An endless tween has no total to divide by, so it falls through to the share of the present
    // loop even when loops are asked for. With a duration of 2 s, a full duration of 6 s and 5 s
    // elapsed in the third loop, the answer is about 0.83 with loops and 0.5 without.
    if (includeLoops && !core_->Infinite()) {
        double full = core_->FullDuration();
        return full > 0 ? ToFloat(core_->elapsed / full) : (core_->complete ? 1.f : 0.f);
    }
    // A tween of zero length would divide by zero, so it is either not begun (0) or done (1).
    if (core_->duration <= 0) return core_->complete ? 1.f : 0.f;
    return Elapsed(false) / ToFloat(core_->duration);
}

int Tween::CompletedLoops() const {
    if (!core_) return 0;
    core_->SyncHot();
    return core_->completedLoops;
}
int Tween::Loops() const {
    return core_ ? core_->loops : 0;
}
float Tween::Delay() const {
    return core_ ? ToFloat(core_->delay) : 0.f;
}
float Tween::ElapsedDelay() const {
    return core_ ? ToFloat(core_->elapsedDelay) : 0.f;
}
float Tween::timeScale() const {
    return core_ ? core_->timeScale : 1.f;
}

// NaN and infinity fall back to normal speed, since either would spoil the times they are
// multiplied into. Zero is kept as given.
void Tween::SetTimeScale(float scale) {
    if (!core_) return;
    core_->Settle();
    core_->timeScale = std::isfinite(scale) ? scale : 1.f;
}

const void* Tween::target() const {
    return core_ ? core_->target : nullptr;
}

WaitUntil Tween::WaitForCompletion() const {
    // The condition holds its own reference to the core, so the wait may outlast this handle. A
    // killed tween ends the wait as well, or the waiting code could hang on a tween that will
    // never complete.
    auto core = core_;
    return WaitUntil{[core] { return !core || !core->active || core->complete; }};
}

WaitUntil Tween::WaitForKill() const {
    auto core = core_;
    return WaitUntil{[core] { return !core || !core->active; }};
}

// This also ends when the tween is killed before its first play, so passing the wait does not
// prove that it started.
WaitUntil Tween::WaitForStart() const {
    auto core = core_;
    return WaitUntil{[core] { return !core || !core->active || core->playedOnce; }};
}

WaitUntil Tween::WaitForElapsedLoops(int loops) const {
    auto core = core_;
    return WaitUntil{[core, loops] {
        if (!core || !core->active) return true;
        // The sync is inside the condition because the loop count must be current at the moment of
        // each poll. A killed core has already answered above and is not synced.
        core->SyncHot();
        return core->completedLoops >= loops;
    }};
}

// ---------------------------------------------------------------------------
// Settings

Tween& Tween::SetEase(Ease ease) {
    if (!core_) return *this;
    // An unknown value is logged and then handled as Unset, so the tween still gets a usable ease.
    if (!IsDefinedEase(ease)) {
        Debug::LogError("Tween.SetEase: unknown ease " + std::to_string(static_cast<int>(ease)) +
                        "; the default ease is used");
        ease = Ease::Unset;
    }
    const TweenSettings& settings = Tweens::settings();
    // Unset takes the ease from the settings, read now and not when the tween starts. The settings
    // can themselves hold an undefined value or Unset, and the second test catches the latter, so
    // the ease stored below is not Unset.
    if (ease == Ease::Unset)
        ease = IsDefinedEase(settings.defaultEaseType) ? settings.defaultEaseType : Ease::OutQuad;
    if (ease == Ease::Unset) ease = Ease::OutQuad;
    core_->Settle();
    auto& easing = core_->ease;
    easing.ease = ease;
    // Overshoot, period and shape are overwritten together, so nothing from an earlier SetEase
    // carries over into the new one.
    easing.overshoot = settings.defaultEaseOvershootOrAmplitude;
    easing.period = settings.defaultEasePeriod;
    easing.shape.reset();
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    // This must run first, because it writes the default overshoot and would wipe out the caller's
    // value if it came later.
    SetEase(ease);
    if (core_) {
        core_->Settle();
        core_->ease.overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    SetEase(ease);
    if (core_) {
        core_->Settle();
        // Amplitude and overshoot share one field; the chosen ease decides how it is read.
        core_->ease.overshoot = amplitude;
        core_->ease.period = period;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (!core_) return *this;
    core_->Settle();
    // The tween gets its own copy of the curve, so the caller may change or drop the original
    // afterwards.
    core_->ease.SetCurve(std::make_shared<const AnimationCurve>(curve));
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    if (!core_) return *this;
    // An empty function is refused here, at the call that passed it, instead of failing later
    // while the tween is being stepped.
    if (!ease) {
        Debug::LogError("Tween.SetEase: no ease function; the ease is left as it was");
        return *this;
    }
    core_->Settle();
    core_->ease.SetCustom(std::make_shared<const EaseFunction>(std::move(ease)));
    return *this;
}

Tween& Tween::SetDelay(float delay) {
    if (!core_ || !CanChangeTiming(*core_, "SetDelay")) return *this;
    // Written as a negated test so that NaN becomes 0 too, along with negative values.
    if (!(delay > 0)) delay = 0;
    core_->delay = delay;
    core_->elapsedDelay = 0;
    // The delay restarts from nothing, and a zero delay counts as already served. The three fields
    // must agree, or the tween would wait for a delay it does not have or skip one it does.
    core_->delayComplete = delay <= 0;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    // Keeps the loop type set earlier. The Restart fallback only fills the argument for a default
    // handle, which the other overload then ignores.
    return SetLoops(loops, core_ ? core_->loopType : LoopType::Restart);
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (!core_ || !CanChangeTiming(*core_, "SetLoops")) return *this;
    // Values below -1 are all taken as -1, and 0 becomes 1: -5 gives -1, so the core does not see
    // a loop count of zero.
    if (loops < -1) loops = -1;
    if (loops == 0) loops = 1;
    core_->loops = loops;
    core_->loopType = loopType;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    // Ignored without a warning on a nested tween, whose lifetime is its sequence's affair.
    if (core_ && !core_->parent) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    if (!core_) return *this;
    core_->Settle();
    core_->unscaled = isIndependentUpdate;
    return *this;
}

Tween& Tween::SetId(int id) {
    if (!core_) return *this;
    // A tween has one id, either a number or a string, and idKind tells which one counts. Setting
    // one kind replaces the other, so the tween is no longer found under its earlier id.
    core_->idKind = TweenCore::IdKind::Int;
    core_->intId = id;
    core_->stringId.reset();
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (!core_) return *this;
    core_->idKind = TweenCore::IdKind::String;
    core_->stringId = std::make_unique<std::string>(std::move(id));
    return *this;
}

void Tween::SetTargetKey(const void* key, std::shared_ptr<detail::LifeToken> life) {
    if (!core_) return;
    core_->Settle();
    // Key and life token are replaced together. A new key with the old token would tie the tween
    // to the life of the wrong object.
    core_->target = key;
    core_->targetLife = std::move(life);
}

Tween& Tween::SetLink(GameObject* gameObject, LinkBehaviour behaviour) {
    if (!core_) return *this;
    if (!IsAlive(gameObject)) {
        Debug::LogError("Tween.SetLink: no object (or a destroyed one); the tween is not linked");
        return *this;
    }
    auto link = std::make_unique<detail::TweenLink>();
    link->gameObject = gameObject;
    link->behaviour = behaviour;
    // The object's state at the moment of linking is recorded as the starting point, so an object
    // that is inactive already is not mistaken for one that has just been switched off.
    link->wasActive = gameObject->activeInHierarchy();
    core_->Settle();
    core_->link = std::move(link);
    return *this;
}

Tween& Tween::SetRelative(bool isRelative) {
    if (core_ && CanChangeTiming(*core_, "SetRelative")) core_->relative = isRelative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool isSpeedBased) {
    if (core_ && CanChangeTiming(*core_, "SetSpeedBased")) core_->speedBased = isSpeedBased;
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    // Callbacks can be set at any time, even on a running tween, since they do not touch its
    // timing. There is one slot per event, so a second call replaces the first callback and does
    // not add to it.
    if (core_) core_->EnsureCallbacks().onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnPlay(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onPlay = std::move(callback);
    return *this;
}
Tween& Tween::OnPause(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onPause = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onKill = std::move(callback);
    return *this;
}
Tween& Tween::OnRewind(TweenCallback callback) {
    if (core_) core_->EnsureCallbacks().onRewind = std::move(callback);
    return *this;
}

// ---------------------------------------------------------------------------
// Tweener

Tweener& Tweener::SetSnapping(bool snapping) {
    // The cast gives null both for a default handle and for a core that is not a tweener, so this
    // one test covers the two cases.
    if (auto* tweener = dynamic_cast<TweenerCore*>(core_.get())) {
        tweener->Settle();
        tweener->snapping = snapping;
    }
    return *this;
}

Tweener& Tweener::From(bool isRelative) {
    auto* tweener = dynamic_cast<TweenerCore*>(core_.get());
    if (!tweener || !tweener->active) return *this;
    // The ends can be turned round just once, and only before startup has fixed the values the
    // tween runs between.
    if (tweener->startupDone || tweener->isFrom) {
        Debug::LogWarning("Tweener.From ignored: the tween has already started or is a from-tween already");
        return *this;
    }
    // A destroyed target is passed over without a warning, in keeping with tweens that die
    // silently with their target.
    if (tweener->TargetGone()) return *this;
    if (!tweener->MakeFrom(isRelative))
        Debug::LogWarning("Tweener.From: this kind of tween cannot run backwards");
    return *this;
}

// ---------------------------------------------------------------------------
// Sequence

namespace {

// The gate for the building methods: null means leave the sequence as it is. A default handle is
// refused silently, a killed sequence with a warning, and one that has started or is nested with
// an error. The static cast relies on the IsSequence test before it.
SequenceCore* Building(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (!core || !core->IsSequence()) return nullptr;
    auto* sequence = static_cast<SequenceCore*>(core.get());
    if (!sequence->active) {
        Debug::LogWarning(std::string("Sequence.") + what + " ignored: the sequence was killed");
        return nullptr;
    }
    if (!sequence->CanChange()) {
        Debug::LogError(std::string("Sequence.") + what +
                        " ignored: the sequence has started or is nested; build it before its first step");
        return nullptr;
    }
    return sequence;
}

bool CanNest(SequenceCore& sequence, const std::shared_ptr<TweenCore>& tween, const char* what) {
    // The message is made only when one is logged: sequences are filled on every intro and effect.
    auto refuse = [what](const char* reason) {
        Debug::LogError(std::string("Sequence.") + what + " ignored: " + reason);
        return false;
    };
    // The tests run from the most basic to the more special, so the log names the first thing
    // wrong. They must all pass before the sequence is touched; a tween has one parent at most and
    // has to share the sequence's manager.
    if (!tween) return refuse("no tween (a default handle)");
    if (tween.get() == &sequence) return refuse("a sequence cannot hold itself");
    if (!tween->active) return refuse("the tween was killed");
    if (tween->parent) return refuse("the tween already belongs to a sequence");
    if (tween->locked) return refuse("the tween has already started");
    if (tween->manager != sequence.manager) return refuse("the tween belongs to another engine");
    return true;
}

void Nest(SequenceCore& sequence, double at, const std::shared_ptr<TweenCore>& tween) {
    sequence.Insert(at, tween);
    if (sequence.manager) sequence.manager->NoteDead();  // the tween leaves the top-level list
}

void Shift(SequenceCore& sequence, double by) {
    // The start time is held twice, in the item and in the nested tween, and both must move by the
    // same amount. Callback items have no tween. Items at 0 and 1 in a sequence of 2 s, shifted by
    // 0.5, end up at 0.5 and 1.5 in one of 2.5 s.
    for (auto& item : sequence.items) {
        item.start += by;
        if (item.tween) item.tween->sequencedStart += by;
    }
    sequence.duration += by;
    sequence.sorted = false;
}

}  // namespace

// The tween goes to the present end of the sequence, which includes intervals added after the last
// tween.
Sequence& Sequence::Append(const Tween& tween) {
    auto* sequence = Building(core_, "Append");
    if (sequence && CanNest(*sequence, tween.core_, "Append"))
        Nest(*sequence, sequence->duration, tween.core_);
    return *this;
}

// Placed by lastInsertTime and not by the duration, so the tween runs beside the last one added
// instead of after it.
Sequence& Sequence::Join(const Tween& tween) {
    auto* sequence = Building(core_, "Join");
    if (sequence && CanNest(*sequence, tween.core_, "Join"))
        Nest(*sequence, sequence->lastInsertTime, tween.core_);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    auto* sequence = Building(core_, "Insert");
    // The order of the arguments to max matters: a negative position gives 0, and so does NaN,
    // because the comparison fails and the first argument is returned.
    if (sequence && CanNest(*sequence, tween.core_, "Insert"))
        Nest(*sequence, std::max(0.f, atPosition), tween.core_);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    auto* sequence = Building(core_, "Prepend");
    // Both checks come before the shift, so a refused tween does not leave a gap at the front.
    if (!sequence || !CanNest(*sequence, tween.core_, "Prepend")) return *this;
    // The room made covers the tween's delay as well as its loops. A delay of 0.5 s and a full
    // duration of 2 s push the existing items back by 2.5 s.
    Shift(*sequence, tween.core_->delay + tween.core_->FullDuration());
    Nest(*sequence, 0, tween.core_);
    // Prepended: first among the items starting at the same time.
    std::rotate(sequence->items.begin(), sequence->items.end() - 1, sequence->items.end());
    // A Join that follows is then placed beside the prepended tween.
    sequence->lastInsertTime = sequence->items.front().start;
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    auto* sequence = Building(core_, "AppendInterval");
    // No item is stored; the sequence just gets longer, and the next Append starts after the gap.
    // Zero, negative and NaN intervals fail the test and change nothing.
    if (sequence && interval > 0) sequence->duration += interval;
    return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
    auto* sequence = Building(core_, "PrependInterval");
    if (sequence && interval > 0) Shift(*sequence, interval);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    auto* sequence = Building(core_, "AppendCallback");
    // A callback takes up no time, so the next Append starts at the same moment.
    if (sequence && callback) sequence->items.push_back({sequence->duration, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    auto* sequence = Building(core_, "InsertCallback");
    if (!sequence || !callback) return *this;
    double at = std::max(0.f, atPosition);
    sequence->items.push_back({at, nullptr, std::move(callback)});
    // The sequence is stretched to reach a callback set past its end. With a duration of 2 s and a
    // callback at 3 s it becomes 3 s long, and the next Append starts there.
    sequence->duration = std::max(sequence->duration, at);
    // The new item sits at the back of the list, whatever its time, so the items need sorting
    // again.
    sequence->sorted = false;
    return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
    // Nothing is shifted: the callback goes in front of the items that already start at 0 and
    // fires at the very beginning. Start times are not negative, so the front is its place in time
    // order too.
    auto* sequence = Building(core_, "PrependCallback");
    if (sequence && callback)
        sequence->items.insert(sequence->items.begin(), {0, nullptr, std::move(callback)});
    return *this;
}

// ---------------------------------------------------------------------------
// Tweens

TweenSettings& Tweens::settings() {
    // One object for the whole program, made on first use and handed out by reference. A change
    // affects the calls that read it afterwards, not eases already stored in tweens.
    static TweenSettings settings;
    return settings;
}

Tweener Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                        float duration) {
    // The mask has one bit per component, counted from the lowest, so 0b1000 picks the fourth,
    // alpha. The three zeros for the colour are fillers, and colour stays with whoever else sets
    // it.
    return detail::MakeMaskedTween<Color>(std::move(getter), std::move(setter), Color(0, 0, 0, endAlpha),
                                          duration, 0b1000u, "Tweens::ToAlpha");
}

Tweener Tweens::ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int axis,
                       float end, float duration) {
    // Must be checked before axis is used as an index and as a shift count below. A valid axis of
    // 1 writes end into y and gives the mask 0b010.
    if (axis < 0 || axis > 2) {
        Debug::LogError("Tweens::ToAxis: axis " + std::to_string(axis) +
                        " is not 0, 1 or 2; no tween was made");
        return Tweener();
    }
    Vector3 endValue(0, 0, 0);
    endValue[axis] = end;
    return detail::MakeMaskedTween<Vector3>(std::move(getter), std::move(setter), endValue, duration,
                                            1u << axis, "Tweens::ToAxis");
}

Tweener Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 direction,
                      float duration, int vibrato, float elasticity) {
    if (!getter || !setter) {
        Debug::LogError("Tweens::Punch needs a getter and a setter; no tween was made");
        return Tweener();
    }
    auto path = detail::MakeOffsetPath(std::move(getter), std::move(setter),
                                       detail::PunchOffsets(direction, duration, vibrato, elasticity));
    Tweener tween = detail::RegisterTweener(std::move(path), duration, "Tweens::Punch");
    // This ease replaces the default from the settings. The caller can still choose another on the
    // returned handle.
    return tween.SetEase(Ease::OutQuad);
}

Tweener Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                      Vector3 strength, int vibrato, float randomness, bool ignoreZAxis, bool fadeOut) {
    if (!getter || !setter) {
        Debug::LogError("Tweens::Shake needs a getter and a setter; no tween was made");
        return Tweener();
    }
    // The z strength is cleared as well as the flag being passed on, so the strength itself no
    // longer asks for movement along z.
    if (ignoreZAxis) strength.z = 0;
    auto path = detail::MakeOffsetPath(
        std::move(getter), std::move(setter),
        detail::ShakeOffsets(duration, strength, vibrato, randomness, ignoreZAxis, fadeOut));
    Tweener tween = detail::RegisterTweener(std::move(path), duration, "Tweens::Shake");
    return tween.SetEase(Ease::Linear);
}

Sequence Tweens::Sequence() {
    auto core = std::make_shared<SequenceCore>();
    // The qualified name is needed because inside Tweens a plain Sequence means this function and
    // not the type.
    if (!detail::RegisterNewTween(core, "Tweens::Sequence")) return platform::Sequence();
    return TweenAccess::Make<platform::Sequence>(std::move(core));
}

Tweener Tweens::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
    // The getter and the setter share this one value, which lives as long as either of them. The
    // setter stores the new number before it calls the callback, so the getter already agrees with
    // what the callback is told.
    auto value = std::make_shared<float>(from);
    return To([value] { return *value; },
              [value, update = std::move(onVirtualUpdate)](float v) {
                  *value = v;
                  if (update) update(v);
              },
              to, duration);
}

Tween Tweens::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    platform::Sequence sequence = Sequence();
    if (!sequence) return Tween();
    // The sequence holds nothing but empty time, so its completion is the delayed call. With a
    // delay of zero or less no interval is added and its length is 0.
    sequence.AppendInterval(delay).OnComplete(std::move(callback)).SetUpdate(ignoreTimeScale);
    // Returned as a plain Tween handle on the same core, so killing it cancels the call.
    return sequence;
}

float Tweens::EasedValue(float from, float to, float lifetimePercentage, Ease ease) {
    const TweenSettings& s = settings();
    if (ease == Ease::Unset || !IsDefinedEase(ease)) ease = s.defaultEaseType;
    float e = EaseValue(ease, lifetimePercentage, s.defaultEaseOvershootOrAmplitude, s.defaultEasePeriod);
    // The eased share is not clamped here. From 10 to 20, a share of 0.25 gives 12.5, and an ease
    // that overshoots to 1.1 gives 21.
    return from + (to - from) * e;
}

namespace {

template <class F>
int ForEachMatching(const TweenKey& key, F&& operation) {
    TweenManager* manager = TweenManager::Current(false);
    // With no manager there are no tweens to act on, so the answer is 0. Otherwise the count
    // covers the tweens for which the operation returned true, not all those that matched.
    if (!manager) return 0;
    int count = 0;
    for (auto& tween : manager->Matching(key))
        if (operation(*tween)) ++count;
    return count;
}

template <class F>
int ForEachRoot(F&& operation) {
    TweenManager* manager = TweenManager::Current(false);
    if (!manager) return 0;
    int count = 0;
    auto roots = manager->roots();  // a copy: operations may add tweens
    // The tests are repeated for each tween because an operation on an earlier one may run
    // callbacks that kill a later one or put it into a sequence.
    for (auto& tween : roots)
        if (tween->active && !tween->parent && operation(*tween)) ++count;
    return count;
}

// Unlike the pause, play, restart and rewind helpers, this one does not turn away nested tweens,
// so a kill by key can reach inside a sequence.
bool KillOne(TweenCore& t, bool complete) {
    if (!t.active) return false;
    t.Kill(complete);
    return true;
}

bool CompleteOne(TweenCore& t, bool withCallbacks) {
    // An endless tween has no end to jump to, and one already complete is not counted again.
    if (!t.active || t.Infinite() || t.complete) return false;
    t.Complete(withCallbacks);
    return true;
}

bool PauseOne(TweenCore& t) {
    if (!t.active || t.parent || !t.playing) return false;
    t.Pause();
    return true;
}

bool PlayOne(TweenCore& t) {
    if (!t.active || t.parent || t.playing) return false;
    t.Play();
    // Answers with the state after the call, so a tween that did not begin to play is left out of
    // the count.
    return t.playing;
}

bool RestartOne(TweenCore& t, bool includeDelay) {
    if (!t.active || t.parent) return false;
    t.Restart(includeDelay, -1);
    return true;
}

bool RewindOne(TweenCore& t, bool includeDelay) {
    if (!t.active || t.parent) return false;
    t.Rewind(includeDelay);
    return true;
}

}  // namespace

int Tweens::Kill(const TweenKey& key, bool complete) {
    return ForEachMatching(key, [complete](TweenCore& t) { return KillOne(t, complete); });
}
int Tweens::KillAll(bool complete) {
    return ForEachRoot([complete](TweenCore& t) { return KillOne(t, complete); });
}
int Tweens::Complete(const TweenKey& key, bool withCallbacks) {
    return ForEachMatching(key, [withCallbacks](TweenCore& t) { return CompleteOne(t, withCallbacks); });
}
int Tweens::CompleteAll(bool withCallbacks) {
    return ForEachRoot([withCallbacks](TweenCore& t) { return CompleteOne(t, withCallbacks); });
}
int Tweens::Pause(const TweenKey& key) {
    return ForEachMatching(key, PauseOne);
}
int Tweens::PauseAll() {
    return ForEachRoot(PauseOne);
}
int Tweens::Play(const TweenKey& key) {
    return ForEachMatching(key, PlayOne);
}
int Tweens::PlayAll() {
    return ForEachRoot(PlayOne);
}
int Tweens::Restart(const TweenKey& key, bool includeDelay) {
    return ForEachMatching(key, [includeDelay](TweenCore& t) { return RestartOne(t, includeDelay); });
}
int Tweens::RestartAll(bool includeDelay) {
    return ForEachRoot([includeDelay](TweenCore& t) { return RestartOne(t, includeDelay); });
}
int Tweens::Rewind(const TweenKey& key, bool includeDelay) {
    return ForEachMatching(key, [includeDelay](TweenCore& t) { return RewindOne(t, includeDelay); });
}
int Tweens::RewindAll(bool includeDelay) {
    return ForEachRoot([includeDelay](TweenCore& t) { return RewindOne(t, includeDelay); });
}
int Tweens::TogglePause(const TweenKey& key) {
    // The state is read once per tween and picks a single operation, so a tween is not paused and
    // resumed in the same call. Nested tweens are refused on either path.
    return ForEachMatching(key, [](TweenCore& t) { return t.playing ? PauseOne(t) : PlayOne(t); });
}

bool Tweens::IsTweening(const TweenKey& key, bool alsoCheckIfIsPlaying) {
    TweenManager* manager = TweenManager::Current(false);
    if (!manager) return false;
    for (auto& tween : manager->Matching(key)) {
        if (!alsoCheckIfIsPlaying) return true;
        // As in IsPlaying, a nested match is judged by its root, since the sequence decides
        // whether it moves.
        TweenCore* root = tween->Root();
        if (root->active && root->playing) return true;
    }
    return false;
}

std::vector<Tween> Tweens::TweensByKey(const TweenKey& key, bool playingOnly) {
    std::vector<Tween> out;
    TweenManager* manager = TweenManager::Current(false);
    if (!manager) return out;
    for (auto& tween : manager->Matching(key)) {
        if (playingOnly && !tween->Root()->playing) continue;
        out.push_back(TweenAccess::Make<Tween>(tween));
    }
    return out;
}

int Tweens::TotalActiveTweens() {
    // Top-level tweens are counted, so a sequence with five tweens inside adds one to the total
    // and not six.
    return ForEachRoot([](TweenCore&) { return true; });
}

int Tweens::TotalPlayingTweens() {
    return ForEachRoot([](TweenCore& t) { return t.playing; });
}

}  // namespace platform
