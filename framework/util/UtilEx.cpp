/*
 * Switches paired image lists on and off, converts between a box and its corners, and fits an item
 * count to a length. The public functions are static and keep no state between calls, so they need
 * no call order; results go to the return value or to storage the caller passes in.
 */
#include "framework/util/UtilEx.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace {

void SetShown(platform::Image* image, bool shown) {
    if (platform::IsAlive(image)) image->gameObject().SetActive(shown);
}

// ⌊x⌋ as an int; a division by a zero size gives an infinity, which the cast must not see.
int32_t FloorToInt(float x) {
    if (std::isnan(x)) return 0;
    const double f = std::floor(static_cast<double>(x));
    // The limits are compared as doubles because a float cannot hold 2147483647 exactly; it would
    // round up to 2147483648, which is out of range for the cast.
    if (f >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (f <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

}  // namespace

void UtilEx::ActiveObject(const std::vector<platform::Image*>& darks, const std::vector<platform::Image*>& lights,
                          int32_t number) {
    // These two cases touch only the leading entries; later images keep whatever state they had.
    if (number == 1 || number == 2) {
        const size_t n = static_cast<size_t>(number);
        for (size_t i = 0; i < n && i < darks.size(); ++i) SetShown(darks[i], false);
        for (size_t i = 0; i < n && i < lights.size(); ++i) SetShown(lights[i], true);
        return;
    }
    const bool all = number == 3;
    for (auto* dark : darks) SetShown(dark, !all);
    for (auto* light : lights) SetShown(light, all);
}

void UtilEx::GetPointsNoAlloc(const platform::Bounds& bounds, std::span<platform::Vector3> points) {
    if (points.size() < 8) throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    // The index reads as bits, x = 4, y = 2, z = 1, a set bit taking the maximum: 5 is (hi.x,
    // lo.y, hi.z).
    const platform::Vector3 lo = bounds.center - bounds.extents, hi = bounds.center + bounds.extents;
    points[0] = {lo.x, lo.y, lo.z};
    points[1] = {lo.x, lo.y, hi.z};
    points[2] = {lo.x, hi.y, lo.z};
    points[3] = {lo.x, hi.y, hi.z};
    points[4] = {hi.x, lo.y, lo.z};
    points[5] = {hi.x, lo.y, hi.z};
    points[6] = {hi.x, hi.y, lo.z};
    points[7] = {hi.x, hi.y, hi.z};
}

platform::Bounds UtilEx::BoundsFromCorners(std::span<const platform::Vector3> corners) {
    // Starts inverted so that the first corner replaces both limits.
    platform::Vector3 lo(std::numeric_limits<float>::max());
    platform::Vector3 hi(std::numeric_limits<float>::lowest());
    for (const auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    platform::Bounds b;
    b.center = lo + (hi - lo) / 2.f;
    b.extents = (hi - lo) / 2.f;
    return b;
}

bool UtilEx::CalculateIdealCount(float availableSpace, float minSize, float maxSize, int32_t defaultCount,
                                 int32_t& count, float& size) {
    const int32_t smallest = FloorToInt(availableSpace / maxSize);
    const int32_t largest = FloorToInt(availableSpace / minSize);
    // With space 100 and sizes 20 to 50 the limits are 2 and 5: a default of 8 gives count 5, size
    // 20 and false.
    count = defaultCount < smallest ? smallest : std::min(defaultCount, largest);
    size = availableSpace / static_cast<float>(count);
    return defaultCount >= smallest && defaultCount <= largest;
}
