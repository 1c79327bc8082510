#pragma once
// The value-animation library: tweens move a value from where it is to an end
// value over a duration, through a getter and a setter (or a shortcut such as
// DOMove, see TransformTweens.h and UiTweens.h), with an ease, a delay, loops,
// callbacks, an id and a target; a Sequence plays tweens and callbacks on one
// timeline. Tweens run in the tween phase of the current engine's frame (after
// Update and the routines, before LateUpdate) and die with that engine.
//
//   Sequence s = Tweens::Sequence();
//   s.Append(DOScale(icon, 1.2f, 0.2f).SetEase(Ease::OutBack))
//    .AppendInterval(0.3f)
//    .Append(DOFade(group, 0, 0.2f))
//    .OnComplete([this] { Hide(); });
//
// Handles: Tween, Tweener (a tween of one value) and Sequence share a tween;
// copies name the same one. A default handle is "none": every operation on it
// does nothing and every query answers false or 0. A handle keeps answering
// after its tween was killed (IsActive() false).
//
// Timing: a new tween does nothing until the next tween phase; its start value is
// read when it starts (after its delay; inside a sequence, when the sequence
// reaches it). A frame advances each tween by Time::deltaTime (scaled), or by
// Time::unscaledDeltaTime with SetUpdate(true), times Tweens::settings().timeScale
// and the tween's own timeScale. Tweens are stepped in creation order; tweens
// made during the phase are first stepped in the next frame.
//
// Callbacks, per step: OnStart (once, the first time it plays, after its delay),
// OnPlay, then the value is applied, OnUpdate, OnStepComplete (a loop ended),
// OnComplete (all loops ended), then OnKill when auto-kill removes it. A callback
// that throws is logged and the others go on.
//
// Targets: a tween whose target (an engine Object given to a shortcut or to
// SetTarget) or linked object (SetLink) has been destroyed is killed at the next
// step without any callback (neither OnComplete nor OnKill): its callbacks would
// mostly reach the destroyed object. Kill your tweens in OnDestroy when something
// must happen. Inside a sequence, a nested tween whose target is gone is skipped
// and the sequence goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace platform {

class GameObject;
class Sequence;
class Tweener;

namespace detail {
class TweenCore;
struct TweenAccess;

// The identity of a target: its most-derived address, so a target reached through
// different bases is one target.
template <class T>
const void* TargetKeyOf(const T* target) {
    if constexpr (std::is_polymorphic_v<T>) {
        return target ? dynamic_cast<const void*>(target) : nullptr;
    } else {
        return target;
    }
}
template <class T>
std::shared_ptr<detail::LifeToken> TargetLifeOf(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return target ? target->LifeToken() : nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace detail

using TweenCallback = std::function<void()>;
// A custom ease: progress 0..1 to the eased share (0 at 0 and 1 at 1, as a rule).
using EaseFunction = std::function<float(float)>;

// What a linked object's state does to the tween (checked at every tween phase).
// Every behaviour also kills the tween, silently, when the object is destroyed.
enum class LinkBehaviour {
    KillOnDestroy,
    KillOnDisable,
    PauseOnDisable,
    PauseOnDisablePlayOnEnable,
    PauseOnDisableRestartOnEnable,
    PlayOnEnable,
    RestartOnEnable,
    CompleteOnDisable,
    CompleteAndKillOnDisable,
    RewindOnDisable,
    RewindAndKillOnDisable,
};

// How rotation shortcuts reach their end value.
enum class RotateMode {
    Fast,           // the end angles by the shortest way per axis (never a full turn)
    FastBeyond360,  // the end angles as given: 0 to 720 turns twice
    WorldAxisAdd,   // adds the angles, about the world axes
    LocalAxisAdd,   // adds the angles, about the object's own axes
};

// A target or an id, for the operations on every tween that has it.
class TweenKey {
  public:
    TweenKey(std::nullptr_t) {}
    TweenKey(int id) : kind_(Kind::Int), intId_(id) {}
    TweenKey(const char* id) : kind_(id ? Kind::String : Kind::None), stringId_(id ? id : "") {}
    TweenKey(std::string id) : kind_(Kind::String), stringId_(std::move(id)) {}
    TweenKey(std::string_view id) : kind_(Kind::String), stringId_(id) {}
    template <class T>
    TweenKey(const T* target)
        : kind_(target ? Kind::Target : Kind::None), target_(detail::TargetKeyOf(target)) {}
    template <class T>
    TweenKey(const Ref<T>& target) : TweenKey(target.Get()) {}

    enum class Kind { None, Target, Int, String };
    Kind kind() const { return kind_; }
    const void* target() const { return target_; }
    int intId() const { return intId_; }
    const std::string& stringId() const { return stringId_; }

  private:
    Kind kind_ = Kind::None;
    const void* target_ = nullptr;
    int intId_ = 0;
    std::string stringId_;
};

class Tween {
  public:
    Tween() = default;
    Tween(std::nullptr_t) {}

    // Whether the handle names a tween (which may have been killed since).
    explicit operator bool() const { return core_ != nullptr; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }
    friend bool operator==(const Tween& a, std::nullptr_t) { return a.core_ == nullptr; }
    void Reset() { core_.reset(); }

    // --- Control ---
    // Kills it (OnKill runs); with complete, completes it first. Nothing once killed.
    void Kill(bool complete = false);
    // Jumps to the end of the last loop: end values applied, OnComplete runs (and
    // auto-kill follows). withCallbacks also runs what the jump passes over: the
    // sequence's callbacks and its nested tweens' callbacks, OnUpdate and
    // OnStepComplete. Nothing for infinite loops. On a tween nested in a sequence
    // it also takes the tween out of the sequence's play.
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();
    void TogglePause();
    void PlayForward();
    // Plays towards the start; reaching it stops (OnRewind runs).
    void PlayBackwards();
    // Back to the start value (silently) and playing again; OnStart does not run again.
    void Restart(bool includeDelay = true, float changeDelayTo = -1);
    // Back to the start value and paused; OnRewind runs when it moved.
    void Rewind(bool includeDelay = true);
    // Jumps to that time (seconds over all loops, delay excluded); OnUpdate and, at
    // the end, OnComplete run.
    void Goto(float to, bool andPlay = false);

    // --- State ---
    // Not killed (and its engine alive).
    bool IsActive() const;
    // Active, not paused and not complete (a nested tween answers for its sequence).
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Started: its start value has been read.
    bool IsInitialized() const;
    // Seconds of one loop, or of all loops (-1 for infinite loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    // Elapsed over Duration, 0..1.
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    float ElapsedDelay() const;
    float timeScale() const;
    void SetTimeScale(float scale);
    // The target's identity (most-derived address), or nullptr.
    const void* target() const;

    // Routine and task waits (co_await tween.WaitForCompletion()).
    // Completion, or the tween gone (killed, or never made).
    WaitUntil WaitForCompletion() const;
    WaitUntil WaitForKill() const;
    WaitUntil WaitForStart() const;
    WaitUntil WaitForElapsedLoops(int loops) const;

    // --- Settings (chainable; a default handle ignores them) ---
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetEase(EaseFunction ease);
    // Only before the tween started and outside sequences (a nested tween's delay is
    // taken when it is inserted).
    Tween& SetDelay(float delay);
    // -1: infinite (inside a sequence: once, with a warning). Only before it started.
    Tween& SetLoops(int loops);
    Tween& SetLoops(int loops, LoopType loopType);
    Tween& SetAutoKill(bool autoKill = true);
    // true: unscaled time (runs while Time's timeScale is 0).
    Tween& SetUpdate(bool isIndependentUpdate);
    Tween& SetId(int id);
    Tween& SetId(std::string id);
    template <class T>
    Tween& SetTarget(const T* target) {
        SetTargetKey(detail::TargetKeyOf(target), detail::TargetLifeOf(target));
        return *this;
    }
    Tween& SetLink(GameObject* gameObject, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    // The end value counts from the start value (end = start + given end).
    Tween& SetRelative(bool isRelative = true);
    // The duration is a speed (units per second); ignored inside sequences.
    Tween& SetSpeedBased(bool isSpeedBased = true);

    // Each replaces the earlier callback of its kind.
    Tween& OnStart(TweenCallback callback);
    Tween& OnPlay(TweenCallback callback);
    Tween& OnPause(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);
    Tween& OnRewind(TweenCallback callback);

  protected:
    friend struct detail::TweenAccess;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    void SetTargetKey(const void* key, std::shared_ptr<detail::LifeToken> life);

    std::shared_ptr<detail::TweenCore> core_;
};

// The chainable settings again, answering the handle's own type.
template <class Self>
class TweenOf : public Tween {
  public:
    using Tween::Tween;

    Self& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Self& SetEase(Ease ease, float overshoot) { return Chain(Tween::SetEase(ease, overshoot)); }
    Self& SetEase(Ease ease, float amplitude, float period) {
        return Chain(Tween::SetEase(ease, amplitude, period));
    }
    Self& SetEase(const AnimationCurve& curve) { return Chain(Tween::SetEase(curve)); }
    Self& SetEase(EaseFunction ease) { return Chain(Tween::SetEase(std::move(ease))); }
    Self& SetDelay(float delay) { return Chain(Tween::SetDelay(delay)); }
    Self& SetLoops(int loops) { return Chain(Tween::SetLoops(loops)); }
    Self& SetLoops(int loops, LoopType loopType) { return Chain(Tween::SetLoops(loops, loopType)); }
    Self& SetAutoKill(bool autoKill = true) { return Chain(Tween::SetAutoKill(autoKill)); }
    Self& SetUpdate(bool isIndependentUpdate) { return Chain(Tween::SetUpdate(isIndependentUpdate)); }
    Self& SetId(int id) { return Chain(Tween::SetId(id)); }
    Self& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
    template <class T>
    Self& SetTarget(const T* target) {
        return Chain(Tween::SetTarget(target));
    }
    Self& SetLink(GameObject* gameObject, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
        return Chain(Tween::SetLink(gameObject, behaviour));
    }
    Self& SetRelative(bool isRelative = true) { return Chain(Tween::SetRelative(isRelative)); }
    Self& SetSpeedBased(bool isSpeedBased = true) { return Chain(Tween::SetSpeedBased(isSpeedBased)); }
    Self& OnStart(TweenCallback callback) { return Chain(Tween::OnStart(std::move(callback))); }
    Self& OnPlay(TweenCallback callback) { return Chain(Tween::OnPlay(std::move(callback))); }
    Self& OnPause(TweenCallback callback) { return Chain(Tween::OnPause(std::move(callback))); }
    Self& OnUpdate(TweenCallback callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
    Self& OnStepComplete(TweenCallback callback) { return Chain(Tween::OnStepComplete(std::move(callback))); }
    Self& OnComplete(TweenCallback callback) { return Chain(Tween::OnComplete(std::move(callback))); }
    Self& OnKill(TweenCallback callback) { return Chain(Tween::OnKill(std::move(callback))); }
    Self& OnRewind(TweenCallback callback) { return Chain(Tween::OnRewind(std::move(callback))); }

  private:
    Self& Chain(Tween&) { return static_cast<Self&>(*this); }
};

// A tween of one value.
class Tweener : public TweenOf<Tweener> {
  public:
    using TweenOf::TweenOf;
    // Written values rounded to whole numbers (every component).
    Tweener& SetSnapping(bool snapping = true);
    // Turns it around: the given end value becomes the start, set at once, and the
    // target's present value becomes the end. With isRelative the start is the
    // present value plus the given one. Only before the tween started.
    Tweener& From(bool isRelative = false);
};

// Tweens and callbacks on one timeline. Build it before its first step; a tween
// inserted into a sequence belongs to it (its delay becomes an offset, auto-kill
// is off, its own play state no longer matters) and is killed with it (its OnKill
// runs). Nested tweens run their callbacks as the timeline passes them, backwards
// too. A sequence's default ease is Linear; an ease set on it warps its timeline.
class Sequence : public TweenOf<Sequence> {
  public:
    using TweenOf::TweenOf;
    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last appended or inserted tween.
    Sequence& Join(const Tween& tween);
    // At that time (seconds from the start of the sequence).
    Sequence& Insert(float atPosition, const Tween& tween);
    // At the start; everything else moves later by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float interval);
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atPosition, TweenCallback callback);
    Sequence& PrependCallback(TweenCallback callback);
};

// Library-wide settings.
struct TweenSettings {
    Ease defaultEaseType = Ease::OutQuad;
    float defaultEaseOvershootOrAmplitude = kDefaultEaseOvershoot;
    float defaultEasePeriod = kDefaultEasePeriod;
    bool defaultAutoKill = true;
    bool defaultAutoPlay = true;
    LoopType defaultLoopType = LoopType::Restart;
    bool defaultTimeScaleIndependent = false;
    // Multiplies every tween's step.
    float timeScale = 1;
};

namespace detail {
template <class T>
struct IsTweenValue : std::false_type {};
template <>
struct IsTweenValue<float> : std::true_type {};
template <>
struct IsTweenValue<double> : std::true_type {};
template <>
struct IsTweenValue<int32_t> : std::true_type {};
template <>
struct IsTweenValue<Vector2> : std::true_type {};
template <>
struct IsTweenValue<Vector3> : std::true_type {};
template <>
struct IsTweenValue<Vector4> : std::true_type {};
template <>
struct IsTweenValue<Color> : std::true_type {};
template <class G>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<G&>>;

// Made for the value types above (see IsTweenValue).
template <class T>
Tweener MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
}  // namespace detail

// The library's entry points. Making a tween needs a current engine; without one
// the call logs an error and answers a default handle.
class Tweens {
  public:
    // A tween of any float, double, int, Vector2/3/4 or Color value through a getter
    // and a setter. Ints are rounded half to even.
    template <class Getter, class Setter>
    static Tweener To(Getter&& getter, Setter&& setter, detail::GetterValue<Getter> end, float duration) {
        using T = detail::GetterValue<Getter>;
        static_assert(detail::IsTweenValue<T>::value,
                      "tweens move float, double, int, vector and colour values");
        return detail::MakeValueTween<T>(std::function<T()>(std::forward<Getter>(getter)),
                                         std::function<void(T)>(std::forward<Setter>(setter)), end, duration);
    }
    // The colour's alpha only; the other channels are read afresh at every step.
    static Tweener ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                           float duration);
    // One axis of a vector (0 = x, 1 = y, 2 = z); the others are read afresh at every step.
    static Tweener ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int axis,
                          float end, float duration);
    // A shake of the value around where it starts that settles back on it.
    // vibrato: strokes per second; elasticity 0..1: how far back past the start
    // each stroke swings (0: never past it, 1: as far as forward).
    static Tweener Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         Vector3 direction, float duration, int vibrato = 10, float elasticity = 1);
    // Random strokes around the start value that settle back on it. strength per
    // axis; randomness 0..180 degrees of turn between strokes; ignoreZAxis keeps
    // the strokes in the x-y plane; fadeOut shrinks them towards the end.
    static Tweener Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                         Vector3 strength, int vibrato = 10, float randomness = 90, bool ignoreZAxis = true,
                         bool fadeOut = true);

    static platform::Sequence Sequence();
    template <class T>
    static platform::Sequence Sequence(const T* target) {
        platform::Sequence s = Sequence();
        s.SetTarget(target);
        return s;
    }

    // A float moved from `from` to `to`, handed to the callback at every step.
    static Tweener Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
    // Calls back after the delay (real time unless ignoreTimeScale is false).
    static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);
    // The value at that share of the way with the ease.
    static float EasedValue(float from, float to, float lifetimePercentage, Ease ease);

    // Operations on every tween with that target or id, nested ones included;
    // each answers how many tweens it reached.
    static int Kill(const TweenKey& targetOrId, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const TweenKey& targetOrId, bool withCallbacks = false);
    static int CompleteAll(bool withCallbacks = false);
    static int Pause(const TweenKey& targetOrId);
    static int PauseAll();
    static int Play(const TweenKey& targetOrId);
    static int PlayAll();
    static int Restart(const TweenKey& targetOrId, bool includeDelay = true);
    static int RestartAll(bool includeDelay = true);
    static int Rewind(const TweenKey& targetOrId, bool includeDelay = true);
    static int RewindAll(bool includeDelay = true);
    static int TogglePause(const TweenKey& targetOrId);
    // Whether an active tween (alsoCheckIfIsPlaying: a playing one) has that target or id.
    static bool IsTweening(const TweenKey& targetOrId, bool alsoCheckIfIsPlaying = false);
    static std::vector<Tween> TweensByKey(const TweenKey& targetOrId, bool playingOnly = false);
    // Top-level tweens (sequences count once).
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    static TweenSettings& settings();
    static float timeScale() { return settings().timeScale; }
    static void SetTimeScale(float scale) { settings().timeScale = scale; }
};

// Shortcuts on any target (a component, an object, whatever SetTarget was given).
inline int DOKill(const TweenKey& target, bool complete = false) {
    return Tweens::Kill(target, complete);
}
inline int DOComplete(const TweenKey& target, bool withCallbacks = false) {
    return Tweens::Complete(target, withCallbacks);
}
inline int DOPause(const TweenKey& target) {
    return Tweens::Pause(target);
}
inline int DOPlay(const TweenKey& target) {
    return Tweens::Play(target);
}
inline int DORestart(const TweenKey& target, bool includeDelay = true) {
    return Tweens::Restart(target, includeDelay);
}
inline int DORewind(const TweenKey& target, bool includeDelay = true) {
    return Tweens::Rewind(target, includeDelay);
}
inline int DOTogglePause(const TweenKey& target) {
    return Tweens::TogglePause(target);
}

}  // namespace platform
