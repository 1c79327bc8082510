#include "gameplay/level_data/SpiralPathGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Collider.h"

using platform::Vector3;

void SpiralPathGenerator::GenerateSpiralPath() {
    spiralPathPoints.clear();
    const platform::Transform* model = targetModel.Get();
    if (!model) return;
    const double wanted = std::nearbyint(static_cast<double>(spiralTurns) * pointsPerTurn);
    if (!(wanted > 0.0)) return;
    // A bound on the rays of one frame: a mistyped turn count must not stall the frame.
    const auto n = static_cast<int32_t>(std::min(wanted, 100000.0));
    const Vector3 centre = model->position();
    for (int32_t i = 0; i < n; ++i) {
        // A single ray sits at the start of the spiral (there is no span to divide).
        const float t = n > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.f, 1.f) : 0.f;
        const float angle = t * spiralTurns * 2.f * std::numbers::pi_v<float>;
        const float radius = spiralRadiusStart + t * (spiralRadiusEnd - spiralRadiusStart);
        const float height = centre.y + spiralHeightStart + t * (spiralHeightEnd - spiralHeightStart);
        const Vector3 origin(centre.x + radius * std::cos(angle), height, centre.z + radius * std::sin(angle));
        const Vector3 towards(centre.x - origin.x, 0.f, centre.z - origin.z);
        const float length = glm::length(towards);
        if (length < 0.00001f) continue;  // on the axis: no direction to cast in
        platform::RaycastHit hit;
        if (platform::Physics::Raycast(origin, towards / length, hit, raycastOffsetDistance, hitLayer))
            spiralPathPoints.push_back(hit.point);
    }
}
