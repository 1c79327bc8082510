// Tweeners: value tweens through getters and setters, punch and shake paths, jumps.
#include <type_traits>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/tween/detail/TweenCore.h"

namespace platform::detail {

namespace {

// Component access for the tweenable value types; the math runs in double.
template <class T>
struct Components;
template <>
struct Components<float> {
    static constexpr int count = 1;
    static double Get(const float& v, int) { return v; }
    static void Set(float& v, int, double x) { v = static_cast<float>(x); }
};
template <>
struct Components<double> {
    static constexpr int count = 1;
    static double Get(const double& v, int) { return v; }
    static void Set(double& v, int, double x) { v = x; }
};
template <>
struct Components<int32_t> {
    static constexpr int count = 1;
    static double Get(const int32_t& v, int) { return v; }
    // Rounds before clamping, and clamps before the cast, because casting a double outside the
    // int32 range is undefined. So 2.5 stores 2, 3.5 stores 4, and 3e9 stores 2147483647.
    static void Set(int32_t& v, int, double x) {
        double r = std::nearbyint(x);  // half to even
        r = std::clamp(r, -2147483648.0, 2147483647.0);
        v = static_cast<int32_t>(r);
    }
};
template <int N>
struct VectorComponents {
    static constexpr int count = N;
    template <class V>
    static double Get(const V& v, int i) {
        return v[i];
    }
    template <class V>
    static void Set(V& v, int i, double x) {
        v[i] = static_cast<float>(x);
    }
};
template <>
struct Components<Vector2> : VectorComponents<2> {};
template <>
struct Components<Vector3> : VectorComponents<3> {};
template <>
struct Components<Vector4> : VectorComponents<4> {};
template <>
struct Components<Color> {
    static constexpr int count = 4;
    static double Get(const Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
    // The chained conditional yields a reference to the chosen channel, so the assignment writes
    // into c itself. An index other than 0, 1 or 2 lands on alpha.
    static void Set(Color& c, int i, double x) {
        float f = static_cast<float>(x);
        (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = f;
    }
};

// Interpolates one value between start and end. Capture or MakeFrom must fix both ends before a
// write, since the write paths use them as they stand.
template <class T>
class ValueTweener final : public TweenerCore {
  public:
    using C = Components<T>;
    // One bit per component, lowest bit first: three components give (1 << 3) - 1 = 7. A mask
    // equal to this allows the paths that write without calling the getter.
    static constexpr unsigned kAll = (1u << C::count) - 1;

    // What each frame's write reads, in the cache line after the core's (beside the snapping
    // flag); the getter and the given end are read at the start.
    unsigned mask = kAll;
    std::function<void(T)> setter;
    T start{};
    T end{};
    std::function<T()> getter;
    // The value as the caller gave it. It stays apart from end because a relative tween adds it to
    // the current value, and a From tween uses it for start.
    T endValue{};

    // MakeFrom has already set both ends and moved the value, so a From tween must not read the
    // getter again here. Otherwise a current value of 10 with endValue 5 runs to 5, or to 15 when
    // relative.
    bool Capture() override {
        if (isFrom) return true;
        start = getter();
        end = relative ? Sum(start, endValue) : endValue;
        // Components that are not written keep the value they have at each step.
        for (int i = 0; i < C::count; ++i)
            if (!(mask & (1u << i))) C::Set(end, i, C::Get(start, i));
        return true;
    }

    // Straight-line distance between the ends: (0, 0, 0) to (3, 4, 0) gives 5. Masked-out
    // components add nothing, because Capture and MakeFrom make their start and end equal.
    double ChangeLength() const override {
        double sum = 0;
        for (int i = 0; i < C::count; ++i) {
            double d = C::Get(end, i) - C::Get(start, i);
            sum += d * d;
        }
        return std::sqrt(sum);
    }

    // Here rather than in the base, so the write is a direct call: this runs for every running
    // tween every frame.
    void Apply(int loopIndex, double position, StepMode) override {
        Write(EasedShare(loopIndex, position), loopType == LoopType::Incremental ? loopIndex : 0);
    }
    void ApplyRunning(int loopIndex, double, float share) override {
        // A select rather than a branch: the loops of many tweens turn at unrelated frames, so
        // a branch on the loop's parity is one the processor cannot learn.
        const float reversed = 1 - share;
        // The share is mirrored before easing, so an odd Yoyo loop retraces the same curve
        // backwards: 0.25 is evaluated as 0.75.
        share = loopType == LoopType::Yoyo && (loopIndex & 1) ? reversed : share;
        const float e = ease.Evaluate(share);
        if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, float>) {
            // FillHot tests these same conditions before handing the tween out as a hot record, so
            // a change to one must be made in the other.
            if (mask == kAll && loopType != LoopType::Incremental && !snapping) {
                // Exact comparisons return the stored ends, because start + (end - start) can
                // differ from end by a rounding. Other values of e are not clamped, so an ease
                // that overshoots carries the value past the end.
                setter(e == 1.f ? end : e == 0.f ? start : start + (end - start) * e);
                return;
            }
        }
        WriteApart(e, loopType == LoopType::Incremental ? loopIndex : 0);
    }

    // Write, kept out of the running frame's path so that path stays short.
    [[gnu::noinline]] void WriteApart(float e, int increments) { Write(e, increments); }

    void Write(float e, int increments) override {
        // The first Incremental loop has zero increments and so takes this shorter route too.
        if (mask == kAll && !increments && !snapping) {
            if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, float>) {
                // Single precision, as the values are: the same result to within a rounding, at a
                // fraction of the conversions, for the tweens every frame steps.
                setter(e == 1.f ? end : e == 0.f ? start : start + (end - start) * e);
                return;
            }
            // Types without the single-precision route are blended per component in double, and
            // C::Set converts back. That is where an int32_t gets its rounding and clamping.
            T value{};
            for (int i = 0; i < C::count; ++i) {
                const double s = C::Get(start, i);
                const double f = C::Get(end, i);
                C::Set(value, i, e == 1.f ? f : e == 0.f ? s : s + (f - s) * e);
            }
            setter(value);
            return;
        }
        // With a partial mask the current value is read at each write, so changes made elsewhere
        // to the unwritten components survive. A full mask overwrites all components and needs no
        // read.
        T value = mask == kAll ? T{} : getter();
        for (int i = 0; i < C::count; ++i) {
            if (!(mask & (1u << i))) continue;
            double s = C::Get(start, i);
            double f = C::Get(end, i);
            double x = e == 1.f ? f : e == 0.f ? s : s + (f - s) * e;
            // Shifts the result by one whole span per finished loop: from 0 to 10, at e = 0.5 with
            // 2 increments, x is 5 + 20 = 25.
            if (increments) x += (f - s) * increments;
            // Snapping comes after the increments, so the final position is what gets rounded.
            // std::round takes halves away from zero, so 2.5 becomes 3 here, even for int32_t.
            if (snapping) x = std::round(x);
            C::Set(value, i, x);
        }
        setter(value);
    }

    // Swaps the roles of the ends: the current value becomes the end and endValue the start. With
    // a current value of 10 and endValue 4, the tween runs from 4 to 10, or from 14 to 10 when
    // relative.
    bool MakeFrom(bool isRelative) override {
        T current = getter();
        start = isRelative ? Sum(current, endValue) : endValue;
        end = current;
        // Masked-out components start where they end, so they contribute no change.
        for (int i = 0; i < C::count; ++i)
            if (!(mask & (1u << i))) C::Set(start, i, C::Get(current, i));
        // Makes a later Capture keep these ends. Without it, the getter would be read after the
        // write below and the original value would be lost as the end.
        isFrom = true;
        T first = current;
        for (int i = 0; i < C::count; ++i)
            if (mask & (1u << i)) C::Set(first, i, C::Get(start, i));
        // The value jumps to its start at once, without waiting for the first step. This write
        // goes straight to the setter, so snapping does not apply to it.
        setter(first);
        return true;
    }

    // Copies the ends but passes the setter by address. The record therefore holds the ends as
    // they were at this call, and must not be used once this tweener is destroyed or Release has
    // emptied the setter.
    HotKind FillHot(HotTween& hot) const override {
        if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, float>) {
            // What ApplyRunning does on its direct path, and only that.
            if (mask != kAll || loopType == LoopType::Incremental || snapping || !setter) return HotKind::None;
            // memcpy is valid only for trivially copyable types, and the value must fit the
            // record's buffer; both are checked at compile time.
            static_assert(sizeof(T) <= sizeof(hot.start) && std::is_trivially_copyable_v<T>);
            std::memcpy(hot.start, &start, sizeof(T));
            std::memcpy(hot.end, &end, sizeof(T));
            hot.setter = &setter;
            if constexpr (std::is_same_v<T, float>) return HotKind::Float;
            if constexpr (std::is_same_v<T, Vector2>) return HotKind::Vector2;
            return HotKind::Vector3;
        } else {
            (void)hot;
            return HotKind::None;
        }
    }

    // Dropping the functions frees whatever their captures hold. Calling either one afterwards
    // would throw std::bad_function_call.
    void Release() override {
        TweenerCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

  private:
    // Adds in double through Components, so an int32_t sum that goes out of range stops at the
    // limit instead of overflowing.
    static T Sum(const T& a, const T& b) {
        T out = a;
        for (int i = 0; i < C::count; ++i) C::Set(out, i, C::Get(a, i) + C::Get(b, i));
        return out;
    }
};

// Moves the value through a list of offsets around its captured start, giving each stroke an equal
// share of e, and rests on start at both ends.
class OffsetPathTweener final : public TweenerCore {
  public:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    // Measured from start, not from the previous offset. A last offset of zero lets the path meet
    // the resting value without a jump.
    std::vector<Vector3> offsets;
    Vector3 start{0, 0, 0};

    bool Capture() override {
        start = getter();
        return true;
    }

    void Write(float e, int) override {
        // Both ends give start exactly, and an e outside 0 to 1 is held there. The empty test also
        // protects the size() - 1 below from wrapping round.
        if (e >= 1.f || e <= 0.f || offsets.empty()) {
            setter(start);
            return;
        }
        float at = e * static_cast<float>(offsets.size());
        // With 4 offsets and e = 0.6, at is 2.4, so stroke is 2 and u is 0.4. The min covers an e
        // just under 1 whose product rounds up to the size.
        size_t stroke = std::min(static_cast<size_t>(at), offsets.size() - 1);
        float u = at - static_cast<float>(stroke);
        // Each stroke eases in and out, so the value turns smoothly at every peak.
        float s = 0.5f - 0.5f * std::cos(u * 3.14159265f);
        // The first stroke leaves from start itself, which is offset zero; later ones leave from
        // the offset before them.
        Vector3 from = stroke == 0 ? Vector3(0, 0, 0) : offsets[stroke - 1];
        Vector3 value = start + from + (offsets[stroke] - from) * s;
        if (snapping) value = glm::round(value);
        setter(value);
    }

    void Release() override {
        TweenerCore::Release();
        getter = nullptr;
        setter = nullptr;
    }
};

// Follows the straight line from start to end and adds equal hops on y.
class JumpTweener final : public TweenerCore {
  public:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 endValue{0, 0, 0};
    Vector3 start{0, 0, 0};
    Vector3 end{0, 0, 0};
    float power = 0;
    int jumps = 1;

    bool Capture() override {
        start = getter();
        end = relative ? start + endValue : endValue;
        return true;
    }

    double ChangeLength() const override { return glm::length(end - start); }

    void Write(float e, int) override {
        Vector3 value = e >= 1.f ? end : start + (end - start) * e;
        // Hops are left out at the ends, so the value lands exactly on end. An e above 1 is held
        // at end as well.
        if (e > 0.f && e < 1.f) {
            float f = e * static_cast<float>(jumps);
            float u = f - std::floor(f);
            // 4u(1 - u) is 0 at both ends of a hop and 1 in the middle, so power is the height
            // above the line. With 2 jumps, e = 0.25 gives u = 0.5 and the full power; e = 0.5
            // gives u = 0 and touches the line.
            value.y += power * 4 * u * (1 - u);
        }
        if (snapping) value = glm::round(value);
        setter(value);
    }

    void Release() override {
        TweenerCore::Release();
        getter = nullptr;
        setter = nullptr;
    }
};

// Strokes are vibrato times duration, cut to a whole number: 10 and 0.5 give 5. The minimum of 2
// keeps the callers' division by strokes - 1 away from zero, and the cap bounds the list. Clamping
// in double comes before the cast so a huge product cannot overflow int.
int StrokeCount(float duration, int vibrato) {
    double strokes = static_cast<double>(std::max(vibrato, 0)) * std::max(duration, 0.f);
    return static_cast<int>(std::clamp(strokes, 2.0, 10000.0));
}

}  // namespace

template <class T>
Tweener MakeMaskedTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                        unsigned mask, const char* what) {
    // An empty std::function would throw when called, so it is refused here with a logged error
    // and an empty Tweener.
    if (!getter || !setter) {
        Debug::LogError(std::string("Tweens: ") + what + " needs a getter and a setter; no tween was made");
        return Tweener();
    }
    auto tween = std::make_shared<ValueTweener<T>>();
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->endValue = end;
    // Drops bits beyond the type's components, since the write paths compare the mask with kAll:
    // 0xF on a Vector3 becomes 7 and still counts as full.
    tween->mask = mask & ValueTweener<T>::kAll;
    return RegisterTweener(std::move(tween), duration, what);
}

template <class T>
Tweener MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return MakeMaskedTween<T>(std::move(getter), std::move(setter), end, duration, ValueTweener<T>::kAll,
                              "Tweens::To");
}

#define PLATFORM_TWEEN_VALUE_TYPE(T)                                                                    \
    template Tweener MakeMaskedTween<T>(std::function<T()>, std::function<void(T)>, T, float, unsigned, \
                                        const char*);                                                   \
    template Tweener MakeValueTween<T>(std::function<T()>, std::function<void(T)>, T, float);
// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A new type needs a line in this list and a Components specialization.
PLATFORM_TWEEN_VALUE_TYPE(float)
PLATFORM_TWEEN_VALUE_TYPE(double)
PLATFORM_TWEEN_VALUE_TYPE(int32_t)
PLATFORM_TWEEN_VALUE_TYPE(Vector2)
PLATFORM_TWEEN_VALUE_TYPE(Vector3)
PLATFORM_TWEEN_VALUE_TYPE(Vector4)
PLATFORM_TWEEN_VALUE_TYPE(Color)
#undef PLATFORM_TWEEN_VALUE_TYPE

std::shared_ptr<TweenerCore> MakeOffsetPath(std::function<Vector3()> getter,
                                            std::function<void(Vector3)> setter,
                                            std::vector<Vector3> offsets) {
    // Only builds the tweener; unlike MakeMaskedTween, it neither checks the functions nor
    // registers the result.
    auto tween = std::make_shared<OffsetPathTweener>();
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->offsets = std::move(offsets);
    return tween;
}

// With 5 strokes and elasticity 0.5, direction is scaled by 1, -0.375, 0.5, -0.125 and 0.
// Elasticity 0 makes the backward swings stop at the start value.
std::vector<Vector3> PunchOffsets(Vector3 direction, float duration, int vibrato, float elasticity) {
    int strokes = StrokeCount(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    std::vector<Vector3> offsets;
    offsets.reserve(static_cast<size_t>(strokes));
    // Swings that shrink evenly to nothing: forward, back by `elasticity`, forward...
    for (int i = 0; i < strokes - 1; ++i) {
        float decay = 1.f - static_cast<float>(i) / static_cast<float>(strokes - 1);
        float sign = i % 2 == 0 ? 1.f : -elasticity;
        offsets.push_back(direction * (decay * sign));
    }
    offsets.push_back(Vector3(0, 0, 0));
    return offsets;
}

std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness,
                                  bool ignoreZAxis, bool fadeOut) {
    int strokes = StrokeCount(duration, vibrato);
    randomness = std::clamp(randomness, 0.f, 180.f);
    std::vector<Vector3> offsets;
    offsets.reserve(static_cast<size_t>(strokes));
    float angle = Random::Range(0.f, 360.f);
    Vector3 direction = ignoreZAxis ? Vector3(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0)
                                    : Random::onUnitSphere();
    for (int i = 0; i < strokes - 1; ++i) {
        if (i > 0) {
            // Roughly back the other way, turned by up to `randomness` degrees.
            if (ignoreZAxis) {
                // Randomness 0 reverses the direction exactly, while 180 allows any angle.
                angle += 180.f + Random::Range(-randomness, randomness);
                direction = Vector3(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0);
            } else {
                float k = randomness / 180.f;
                // Blends the exact reverse with a random direction: randomness 90 gives k = 0.5,
                // equal parts of both.
                Vector3 mixed = -direction * (1 - k) + Random::onUnitSphere() * k;
                float length = glm::length(mixed);
                // The two parts can nearly cancel out, and dividing by such a small length would
                // be unstable, so the plain reverse is used then.
                direction = length > 1e-5f ? mixed / length : -direction;
            }
        }
        // Without fadeOut the swings stay at full strength until the closing zero offset brings
        // the value back in the last stroke.
        float decay = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(strokes - 1) : 1.f;
        // Strength multiplies per component, so (1, 0, 0) shakes along x alone.
        offsets.push_back(direction * strength * decay);
    }
    offsets.push_back(Vector3(0, 0, 0));
    return offsets;
}

std::shared_ptr<TweenerCore> MakeJump(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                      Vector3 end, float jumpPower, int numJumps) {
    auto tween = std::make_shared<JumpTweener>();
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->endValue = end;
    tween->power = jumpPower;
    // At least one hop, since zero would keep u at 0 and flatten the path to a straight line.
    tween->jumps = std::max(1, numJumps);
    return tween;
}

Sequence JumpSequence(std::shared_ptr<TweenerCore> jump, float duration, const char* what) {
    Tweener tween = RegisterTweener(std::move(jump), duration, what);
    if (!tween) return Sequence();
    // The jump runs linearly inside the sequence, which carries the default ease instead. An ease
    // on both would bend the timing twice.
    tween.SetEase(Ease::Linear);
    Sequence sequence = Tweens::Sequence();
    sequence.Append(tween);
    sequence.SetEase(Tweens::settings().defaultEaseType);
    return sequence;
}

}  // namespace platform::detail
