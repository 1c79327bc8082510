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

    const float ringStep = maxRadius / static_cast<float>(RadialSteps);
    const float runStep = maxRadius / static_cast<float>(RadialSteps * 4);
    const float runLimit = 2.f * maxRadius;
    for (int i = 1; i <= RadialSteps; ++i) {
        const float r = ringStep * static_cast<float>(i);
        for (int j = 0; j < Directions; ++j) {
            const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(Directions);
            const platform::Vector2 dir(std::cos(angle), std::sin(angle));
            if (!hits(centre + r * dir)) continue;
            // Follow the run of hits outward, so the anchor sits inside the model, not on its rim.
            float last = r;
            for (float next = last + runStep; next <= runLimit && hits(centre + next * dir); next += runStep)
                last = next;
            result = centre + dir * ((r + last) * 0.5f);
            return true;
        }
    }
    return false;
}
