#include "gameplay/model/ScreenMeshAnchor.h"

#include <cmath>
#include <numbers>

bool ScreenMeshAnchor::TryFindPointOnMesh(platform::Vector2 centre, float maxRadius,
                                          const std::function<bool(platform::Vector2)>& hits,
                                          platform::Vector2& result) {
    result = centre;
    if (!hits) return false;
    if (hits(centre)) return true;
    if (maxRadius <= 0.f) return false;

    // Radii are counted in quarter rings (maxRadius / 96): ring i is 4 i of them and the run may
    // reach 2 * 96. Whole steps, so the outermost step is not lost to rounding (a float radius
    // summed step by step can pass 2 * maxRadius just before reaching it).
    constexpr int kQuarters = 4;
    constexpr int kRunLimit = 2 * RadialSteps * kQuarters;
    const float quarter = maxRadius / static_cast<float>(RadialSteps * kQuarters);
    for (int i = 1; i <= RadialSteps; ++i) {
        const int ring = i * kQuarters;
        const float r = quarter * static_cast<float>(ring);
        for (int j = 0; j < Directions; ++j) {
            const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(Directions);
            const platform::Vector2 dir(std::cos(angle), std::sin(angle));
            if (!hits(centre + r * dir)) continue;
            // Follow the run of hits outward, so the anchor sits inside the model, not on its rim.
            int last = ring;
            while (last < kRunLimit && hits(centre + quarter * static_cast<float>(last + 1) * dir)) ++last;
            result = centre + dir * (quarter * static_cast<float>(ring + last) * 0.5f);
            return true;
        }
    }
    return false;
}
