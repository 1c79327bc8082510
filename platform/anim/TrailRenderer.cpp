/*
 * Keeps a time-ordered list of world positions: a frame step first drops expired points and then,
 * while emitting, may append the current one; enabling and disabling only join and leave that
 * stepping.
 */
#include "platform/anim/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace platform {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return points_[index].position;
}

void TrailRenderer::OnEnable() {
    JoinFrameSteps(detail::AnimPhase::Trails);
}

void TrailRenderer::OnDisable() {
    LeaveFrameSteps();
}

void TrailRenderer::StepFrame() {
    if (!IsAlive() || !isActiveAndEnabled()) return;
    const double now = Time::timeAsDouble();
    std::erase_if(points_, [&](const Point& p) { return now - p.at >= time_; });
    // Expiry has already run, so a trail that stops emitting still loses its old points.
    if (!emitting_) return;
    Vector3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance_)
        points_.push_back({here, now});
}

}  // namespace platform
