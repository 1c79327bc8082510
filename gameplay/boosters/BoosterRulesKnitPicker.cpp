// The knit picker's pure rules: the box ranking, the choice among pieces by view depth, the hint
// situations and the geometry of the view search.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/boosters/BoosterRules.h"

// Stateless helpers that rank, pick and test the values they are handed, plus some vector
// arithmetic; nothing is kept between calls. The box ranking sorts a copy: more filled slots
// first, then the higher MinPriority, then the smaller PositionX, with full ties left in input
// order. Both situation checks build on IsKnitPickerHintBox, and the screen test passes its margin
// through ClampKnitPickerMargin. Degenerate input yields a neutral result: null, false, zero, a
// fixed direction or the identity rotation.
std::vector<BoosterRules::BoxCandidate> BoosterRules::SortForKnitPicker(const std::vector<BoxCandidate>& candidates) {
    std::vector<BoxCandidate> ranked(candidates);
    std::stable_sort(ranked.begin(), ranked.end(), [](const BoxCandidate& a, const BoxCandidate& b) {
        if (a.FilledCount != b.FilledCount) return a.FilledCount > b.FilledCount;
        if (a.MinPriority != b.MinPriority) return a.MinPriority > b.MinPriority;
        return a.PositionX < b.PositionX;
    });
    return ranked;
}

// Each depths[i] belongs to pieces[i]. A random index is drawn only when several pieces lie within
// ViewDepthEpsilon of the nearest, so a clear winner consumes no draw.
RuviPartInfo* BoosterRules::PickLowestPriorityFacingCamera(std::span<RuviPartInfo* const> pieces,
                                                           std::span<const float> depths,
                                                           const RandomIndexFunction& randomIndex) {
    if (pieces.empty() || pieces.size() != depths.size()) return nullptr;
    if (pieces.size() == 1) return pieces[0];
    float nearest = std::numeric_limits<float>::max();
    for (float depth : depths) nearest = std::min(nearest, depth);
    // Two passes instead of a list of the tied pieces: nothing is allocated for a pick.
    auto tied = [&](size_t i) { return depths[i] <= nearest + ViewDepthEpsilon; };
    int32_t count = 0;
    for (size_t i = 0; i < pieces.size(); ++i) count += tied(i) ? 1 : 0;
    int32_t wanted = 0;
    if (count > 1) {
        const int32_t drawn = randomIndex ? randomIndex(count) : RandomIndex(count);
        // Keeps an out-of-range draw from a supplied function from running past the last tied
        // piece.
        wanted = std::clamp(drawn, 0, count - 1);
    }
    // The countdown moves only on tied pieces: with ties at 0, 2 and 3 and wanted 1, index 2 is
    // returned.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (tied(i) && wanted-- == 0) return pieces[i];
    return nullptr;
}

// One queued or outer piece vetoes the box, while null entries are skipped; at least one piece
// must have a priority above 0, so an empty span gives false.
bool BoosterRules::IsKnitPickerHintBox(int32_t filled, int32_t empty, std::span<RuviPartInfo* const> pieces) {
    if (filled != 2 || empty != 1) return false;
    bool onModel = false;
    for (const RuviPartInfo* piece : pieces) {
        if (!piece) continue;
        if (piece->State() == PartState::InQueue) return false;
        if (IsOuterOnModel(piece)) return false;
        if (piece->Priority() > 0) onModel = true;
    }
    return onModel;
}

bool BoosterRules::IsKnitPickerHintSituation(std::span<const HintBoxState> boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](const HintBoxState& box) { return IsKnitPickerHintBox(box); });
}

// An outer piece in any box vetoes the pulse, even in a box that is no hint itself, so the loop
// cannot stop at the first hint.
bool BoosterRules::IsKnitPickerHintPulseSituation(std::span<const HintBoxState> boxes) {
    bool hint = false;
    for (const HintBoxState& box : boxes) {
        for (const RuviPartInfo* piece : box.ColorInfos)
            if (IsOuterOnModel(piece)) return false;
        hint = hint || IsKnitPickerHintBox(box);
    }
    return hint;
}

platform::Vector3 BoosterRules::FibonacciSphereDirection(int32_t i, int32_t n) {
    if (n <= 0) return {0, 1, 0};
    // The half step keeps samples off the poles: for n = 4, y runs 0.75, 0.25, -0.25, -0.75. The
    // result has unit length for i in 0..n-1.
    const float y = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float r = std::sqrt(std::max(0.f, 1.f - y * y));
    const float theta = static_cast<float>(i) * 2.3999631f;
    return {r * std::cos(theta), y, r * std::sin(theta)};
}

// Any positive count gives at least 1: 10 samples give 19 / 10 = 1, 11 give 2.
int32_t BoosterRules::KnitPickerVisibleSlack(int32_t sampleCount) {
    // Integer ceiling: 0.1f * 10 in floats may land a hair above 1 and round up to 2.
    return sampleCount <= 0 ? 0 : (sampleCount + 9) / 10;
}

float BoosterRules::ClampKnitPickerMargin(float margin) {
    // Written as a negation so that NaN also becomes 0.
    if (!(margin >= 0.f)) return 0.f;
    // The cap leaves a band from 0.49 to 0.51, so IsInsideScreenMargin can still succeed.
    return std::min(margin, 0.49f);
}

bool BoosterRules::IsInsideScreenMargin(platform::Vector3 viewport, float margin) {
    const float m = ClampKnitPickerMargin(margin);
    return viewport.x >= m && viewport.x <= 1.f - m && viewport.y >= m && viewport.y <= 1.f - m;
}

float BoosterRules::KnitPickerTurnEase(float s) {
    const float t = std::clamp(s, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

platform::Quaternion BoosterRules::FromToRotation(platform::Vector3 from, platform::Vector3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 0.f || lt <= 0.f) return {1, 0, 0, 0};
    const platform::Vector3 a = from / lf, b = to / lt;
    const float d = std::clamp(glm::dot(a, b), -1.f, 1.f);
    if (d >= 1.f - 1e-6f) return {1, 0, 0, 0};
    // Here 1 + d and the cross product both approach zero, so the general formula below would have
    // nothing reliable to normalise.
    if (d <= -1.f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to them.
        platform::Vector3 axis = glm::cross(platform::Vector3(1, 0, 0), a);
        // When a lies along x the first cross product vanishes; y is then certain to be usable.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(platform::Vector3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const platform::Vector3 axis = glm::cross(a, b);
    // (1 + cos, sin * axis) normalises to the half-angle quaternion without trigonometry: for 90
    // degrees, (1, axis) becomes about (0.707, 0.707 * axis).
    return glm::normalize(platform::Quaternion(1.f + d, axis.x, axis.y, axis.z));
}

float BoosterRules::AngleBetween(platform::Vector3 from, platform::Vector3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 0.f || lt <= 0.f) return 0.f;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    const float d = std::clamp(glm::dot(from / lf, to / lt), -1.f, 1.f);
    return glm::degrees(std::acos(d));
}
