/*
 * Evaluates a colour over time from two independent key lists, one for colour and one for alpha.
 * The setters clamp and sort their keys through SortKeys(), and Sample() depends on that order
 * when Evaluate() looks up each list.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace platform {

namespace {

// Times outside the keys hold the nearest end key's value, and an empty list gives the fallback.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not before t. Fixed mode takes that key's value; otherwise, keys
        // at 0 and 0.5 with t 0.125 give u = 0.25. Two inner keys at one time form a hard step:
        // the first applies at that time, the second just after.
        if (t > keys[i].time) continue;
        if (mode == GradientMode::Fixed) return get(keys[i]);
        float span = keys[i].time - keys[i - 1].time;
        float u = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
        Value a = get(keys[i - 1]), b = get(keys[i]);
        return a + (b - a) * u;
    }
    return get(keys.back());
}

// Clamping comes first because it can change the order: times 1.5 and 1.2 both become 1 and then
// keep the order they were given in.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
    for (auto& k : keys) k.time = std::clamp(k.time, 0.f, 1.f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient() : colorKeys_{{Color::white(), 0}, {Color::white(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    SortKeys(keys);
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    SortKeys(keys);
    alphaKeys_ = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

// An empty colour list yields white and an empty alpha list yields opaque.
Color Gradient::Evaluate(float time) const {
    Vector3 rgb = Sample(colorKeys_, time, mode_, Vector3(1),
                         [](const GradientColorKey& k) { return Vector3(k.color.r, k.color.g, k.color.b); });
    float alpha = Sample(alphaKeys_, time, mode_, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

// Compares keys exactly, not the resulting colours, so an extra key that alters no colour still
// makes two gradients unequal.
bool operator==(const Gradient& a, const Gradient& b) {
    if (a.mode_ != b.mode_ || a.colorKeys_.size() != b.colorKeys_.size() ||
        a.alphaKeys_.size() != b.alphaKeys_.size())
        return false;
    for (size_t i = 0; i < a.colorKeys_.size(); ++i)
        if (a.colorKeys_[i].color != b.colorKeys_[i].color || a.colorKeys_[i].time != b.colorKeys_[i].time)
            return false;
    for (size_t i = 0; i < a.alphaKeys_.size(); ++i)
        if (a.alphaKeys_[i].alpha != b.alphaKeys_[i].alpha || a.alphaKeys_[i].time != b.alphaKeys_[i].time)
            return false;
    return true;
}

}  // namespace platform
