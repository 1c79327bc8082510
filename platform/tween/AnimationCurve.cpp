/*
 * Builds, edits and samples keyframed curves held in one vector that every change leaves sorted by
 * time, because insertion and segment lookup are binary searches. Evaluate folds a time outside
 * the keys back into their range when a wrap mode asks for it, then EvaluateInside finds the two
 * neighbouring keys and blends them. Empty curves are answered earlier, since that last step needs
 * a key.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

void SortByTime(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    SortByTime(keys_);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    SortByTime(keys_);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero, so the slope falls back to 0. From (0, 0) to (2, 10) it is
    // 5 on both inner tangents, which makes the cubic a straight line.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.f;
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    SortByTime(keys_);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe(time, value));
}

// Unlike AddKey, this accepts a time another key already has; upper_bound puts the moved key after
// its equals.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    keys_.erase(keys_.begin() + index);
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // A NaN time compares false with every key, so the search in EvaluateInside would end past the
    // last key.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    float first = keys_.front().time;
    float last = keys_.back().time;
    float span = last - first;
    if (span > 0 && (time < first || time > last)) {
        WrapMode mode = time < first ? preWrap_ : postWrap_;
        if (mode == WrapMode::Loop) {
            // fmod keeps the sign: with keys from 1 to 3, time 0.5 gives -0.5, then 1.5, and is
            // read at 2.5.
            float offset = std::fmod(time - first, span);
            if (offset < 0) offset += span;
            time = first + offset;
        } else if (mode == WrapMode::PingPong) {
            // A full cycle is two spans: with keys from 1 to 3, time 4 gives offset 3, one past
            // the span, and is read at 2.
            float offset = std::fmod(time - first, 2 * span);
            if (offset < 0) offset += 2 * span;
            time = offset <= span ? first + offset : last - (offset - span);
        }
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key later than the time; its left neighbour starts the segment.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent must not reach the blend below, where it would yield infinities or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float u = (time - k0.time) / dt;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    // The tangents are per unit of time while u runs 0..1, hence the factor dt.
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

}  // namespace platform
