#pragma once
// Internals of the tween library, shared by its source files only.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Engine;
}

namespace platform::detail {

// What a jump of the tween's time may run.
enum class StepMode {
    Full,     // everything: the tween's callbacks, nested ones, sequence callbacks
    OwnOnly,  // the tween's own callbacks only (completion by jump, Goto)
    Silent,   // nothing (rewinds, restarts)
};

struct TweenCallbacks {
    TweenCallback onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;
};

struct TweenLink {
    Ref<GameObject> gameObject;
    LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy;
    bool wasActive = true;
};

// A curve or a function in place of a named ease: rare, so kept apart from the stepped state.
struct EaseShape {
    std::shared_ptr<const AnimationCurve> curve;
    std::shared_ptr<const EaseFunction> custom;
};

struct EaseSpec {
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultEaseOvershoot;
    float period = kDefaultEasePeriod;
    std::unique_ptr<EaseShape> shape;  // none for a named ease
    float Evaluate(float t) const { return shape ? EvaluateShaped(t) : EaseValue(ease, t, overshoot, period); }
    float EvaluateShaped(float t) const;
    void SetCurve(std::shared_ptr<const AnimationCurve> curve) {
        shape = std::make_unique<EaseShape>();
        shape->curve = std::move(curve);
    }
    void SetCustom(std::shared_ptr<const EaseFunction> custom) {
        shape = std::make_unique<EaseShape>();
        shape->custom = std::move(custom);
    }
};

class TweenManager;

// The value types a running tween can be stepped for from the manager's list of hot state.
enum class HotKind : uint8_t { None, Float, Vector2, Vector3 };

// What the frame's step of a plain running value tween reads and writes, kept by the manager in
// one array beside its list of tweens (see TweenManager). A tween is in that list only while its
// step needs nothing else: started, playing forward, no link, no callbacks, a named ease, a
// plain write. Its elapsed time and loop count live here then, not in the core; every operation
// on the tween takes it out first (TweenCore::Settle) and state queries copy them back
// (TweenCore::SyncHot).
struct HotTween {
    double elapsed = 0;
    double inverseDuration = 0;
    double duration = 0;
    double runningEnd = 0;  // the core's, or earlier for tweens of very many loops
    const LifeToken* life = nullptr;  // the target's, held by the core
    const void* setter = nullptr;     // the core's std::function<void(T)>
    EaseFunctionPointer ease = nullptr;
    float timeScale = 1;
    float overshoot = 0;
    float period = 0;
    int completedLoops = 0;
    HotKind kind = HotKind::None;
    bool unscaled = false;
    bool yoyo = false;
    // The start and end values, as the value type's floats.
    alignas(4) unsigned char start[12] = {};
    alignas(4) unsigned char end[12] = {};
};

// Aligned to a cache line, so the lines a running frame reads are whole lines of the object.
class alignas(64) TweenCore {
  public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    virtual bool IsSequence() const { return false; }

    // Seconds of all loops; infinity for infinite loops.
    double FullDuration() const;
    bool Infinite() const { return loops < 0; }
    bool TargetGone() const { return targetLife && !targetLife->alive; }
    TweenCore* Root();

    // One frame's step of a top-level tween (delay, move, completion, auto-kill).
    void Step(double dt);
    // Moves to the time (seconds over all loops) and applies the value. Answers
    // false when the tween cannot run (its target is gone); the caller kills it.
    bool Goto(double to, StepMode mode);

    // The operations of the handle and of the filtered calls.
    void Kill(bool complete);
    // Without callbacks of any kind; frees what the tween holds at the next clean-up.
    void KillSilently();
    void Complete(bool withCallbacks);
    void Pause();
    void Play();
    void Restart(bool includeDelay, float changeDelayTo);
    void Rewind(bool includeDelay);
    void GotoByHandle(double to, bool andPlay);

    // Drops callbacks, getters and setters (they may hold handles back to this).
    virtual void Release();
    // Out of the manager's hot list, if it is there, with its elapsed time and loop count back
    // in the core: first thing of every operation that reads or changes the tween's state.
    void Settle();
    // The elapsed time and loop count copied back from the hot list, the tween staying there:
    // for queries of them.
    void SyncHot();
    // Whether the tween's next step needs only its hot state, and that state when it does.
    bool CanRunHot() const;
    virtual HotKind FillHot(HotTween& hot) const {
        (void)hot;
        return HotKind::None;
    }
    void Fire(TweenCallback TweenCallbacks::*which);
    TweenCallbacks& EnsureCallbacks();

    // A running frame's step reads the object's first two cache lines and, for a value tween,
    // the first line of the subclass's fields (see ValueTweener), and nothing else: the first
    // line holds the timing and the state flags, the second the ease and what is asked to be
    // empty, the third what is set once or rarely read. Thousands of running tweens do not
    // fit the cache, so every line a frame reads per tween counts.

    // Timing.
    double elapsed = 0;  // over all loops, 0..FullDuration()
    // Set at startup for the running frame's step: 1 / duration, and the end of the last loop
    // (infinity for infinite loops, 0 without a duration).
    double inverseDuration = 0;
    double runningEnd = 0;
    double duration = 0;
    float timeScale = 1;
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;

    // State.
    bool active = true;
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool startupDone = false;
    bool playedOnce = false;
    bool delayComplete = true;
    bool unscaled = false;
    bool locked = false;  // stepped, started or nested: timing settings are fixed
    bool autoKill = true;
    bool relative = false;
    bool speedBased = false;

    EaseSpec ease;
    // Nesting: the owning sequence.
    TweenCore* parent = nullptr;
    std::unique_ptr<TweenLink> link;
    std::unique_ptr<TweenCallbacks> callbacks;
    std::shared_ptr<LifeToken> targetLife;

    // Rarely read.
    int loops = 1;
    bool released = false;
    // Identity.
    enum class IdKind : uint8_t { None, Int, String };
    IdKind idKind = IdKind::None;
    int intId = 0;
    double delay = 0;
    double elapsedDelay = 0;
    double sequencedStart = 0;  // where the tween starts in its sequence
    const void* target = nullptr;
    std::unique_ptr<std::string> stringId;  // set with IdKind::String
    TweenManager* manager = nullptr;
    // The tween's slot in its manager's hot list, or -1.
    int hotIndex = -1;

  protected:
    // Reads the start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Applies the state at (loop index, position in the loop).
    virtual void Apply(int loopIndex, double position, StepMode mode) = 0;
    // Apply for a running frame, given also the share of the loop (position / duration).
    virtual void ApplyRunning(int loopIndex, double position, float share) {
        (void)share;
        Apply(loopIndex, position, StepMode::Full);
    }
    // Sequences put their nested tweens back to the start (Restart) or the end.
    virtual void ResetNested(bool toEnd) { (void)toEnd; }
    // Back to the start values, silently (restart and rewind).
    virtual void RewindToStart();
    // The eased share at a position of the given loop (yoyo loops reversed).
    float EasedShare(int loopIndex, double position) const {
        float t = duration > 0 ? static_cast<float>(position / duration) : 1.f;
        if (loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1 - t;
        return ease.Evaluate(t);
    }
};

// A tween of one value. Subclasses read the start at startup and write the value
// for an eased share.
class TweenerCore : public TweenCore {
  public:
    bool snapping = false;
    bool isFrom = false;

    // Turns a to-tween into a from-tween (see Tweener::From).
    virtual bool MakeFrom(bool isRelative) {
        (void)isRelative;
        return false;
    }

  protected:
    bool Startup() override;
    void Apply(int loopIndex, double position, StepMode mode) override;
    // Captures the start and the change; false when the target is gone.
    virtual bool Capture() = 0;
    // The length of the change, for speed-based tweens.
    virtual double ChangeLength() const { return 0; }
    // Writes the value at the eased share e, in loop `increments` of an incremental loop.
    virtual void Write(float e, int increments) = 0;
};

class SequenceCore : public TweenCore {
  public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        TweenCallback callback;
    };
    bool IsSequence() const override { return true; }

    std::vector<Item> items;
    double lastInsertTime = 0;
    bool sorted = false;

    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool CanChange() const;
    void Release() override;

  protected:
    bool Startup() override;
    void Apply(int loopIndex, double position, StepMode mode) override;
    void ResetNested(bool toEnd) override;
    void RewindToStart() override;

  private:
    void MoveCursor(double to, StepMode mode);
    double TimelineEnd(int loopIndex) const;
    double TimelineStart(int loopIndex) const;
    double Eased(int loopIndex, double position) const;

    double cursor_ = 0;
    bool cursorInclusive_ = true;
    int appliedLoop_ = 0;
};

// The tweens of one engine: stepped from its tween phase, gone with it.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager, made and hooked into the frame on first use.
    // None without an engine.
    static TweenManager* Current(bool create);

    void Add(std::shared_ptr<TweenCore> tween);
    void Update();
    // Takes the tween out of the hot list, its time back in the core.
    void Eject(TweenCore& tween);
    // Copies the hot list's time of the tween back into the core.
    void Sync(TweenCore& tween) const;
    // Every tween out of the hot list.
    void EjectAll();
    // Every tween (nested ones included) matching the key, in creation order.
    std::vector<std::shared_ptr<TweenCore>> Matching(const TweenKey& key) const;
    const std::vector<std::shared_ptr<TweenCore>>& roots() const { return roots_; }
    void NoteDead() { ++dead_; }

  private:
    void CheckLink(TweenCore& tween);
    void Compact();
    // Puts a top-level tween into the hot list when its next step can run there.
    void MaybeRunHot(size_t index);

    std::vector<std::shared_ptr<TweenCore>> roots_;
    // Beside roots_, index for index: the hot state of the tweens stepped from there (kind None
    // for the others), so the frame's walk over plain running tweens reads only this array.
    std::vector<HotTween> hot_;
    size_t dead_ = 0;
    bool updating_ = false;
};

// Builds handles from cores and reaches a handle's core.
struct TweenAccess {
    template <class H>
    static H Make(std::shared_ptr<TweenCore> core) {
        H handle;
        static_cast<Tween&>(handle).core_ = std::move(core);
        return handle;
    }
    static const std::shared_ptr<TweenCore>& Core(const Tween& tween) { return tween.core_; }
};

// Registers a new tween with the current engine's manager and applies the
// library defaults; false (logged) without an engine.
bool RegisterNewTween(const std::shared_ptr<TweenCore>& tween, const char* what);
// The same for tweeners, answering the handle (a default handle on failure).
Tweener RegisterTweener(std::shared_ptr<TweenerCore> tween, float duration, const char* what);

// Punch and shake: a path of offsets around the start value, through Vector3
// getter and setter; the last offset is zero and the last step writes the start
// value itself, so the value settles exactly where it was.
std::shared_ptr<TweenerCore> MakeOffsetPath(std::function<Vector3()> getter,
                                            std::function<void(Vector3)> setter,
                                            std::vector<Vector3> offsets);
// A jump: the straight way from the start to the end, with numJumps arcs of
// jumpPower along y on top.
std::shared_ptr<TweenerCore> MakeJump(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                      Vector3 end, float jumpPower, int numJumps);
// A sequence holding one jump, eased as a whole with the default ease.
Sequence JumpSequence(std::shared_ptr<TweenerCore> jump, float duration, const char* what);
// A value tween writing only the components in `mask` (bit i: component i);
// the others are read afresh at every step.
template <class T>
Tweener MakeMaskedTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                        unsigned mask, const char* what);
std::vector<Vector3> PunchOffsets(Vector3 direction, float duration, int vibrato, float elasticity);
std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness,
                                  bool ignoreZAxis, bool fadeOut);

}  // namespace platform::detail
