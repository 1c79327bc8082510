/*
 * Builds a chain of physics nodes along a polyline. CreateRope gathers the ends and mid points,
 * passes them through SmoothPoints, then walks the result by distance, instantiating a template at
 * each step and hinging it to the node made just before. Once the chain stands, its outer ends get
 * their world joints and the enclosing Rope, if there is one, receives the line settings. Nodes
 * are children of the maker, so they are placed in its local space.
 */
#include "gameplay/level_data/RopeMaker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "framework/util/ObjectUtils.h"
#include "gameplay/level_data/Rope2D.h"
#include "platform/engine/Debug.h"
#include "platform/physics/Physics2D.h"

using platform::Vector2;
using platform::Vector3;

namespace Rope2D {

namespace {

// Adds the end joint of the type at the anchor, its world point taken at the first step.
void AddEndJoint(RopeNode& node, RopeMaker::FixEndType type, Vector2 anchor) {
    platform::AnchoredJoint2D* joint = nullptr;
    if (type == RopeMaker::FixEndType::Pivotable)
        joint = node.gameObject().AddComponent<platform::HingeJoint2D>();
    else if (type == RopeMaker::FixEndType::Fixed)
        joint = node.gameObject().AddComponent<platform::FixedJoint2D>();
    // Free matches neither branch and adds nothing. For the other types no connected body is set,
    // which is what holds the node to the world and what RopeNode::GetFixedType looks for.
    if (!joint) return;
    joint->SetAnchor(anchor);
    joint->SetAutoConfigureConnectedAnchor(true);
}

}  // namespace

std::vector<Vector3> RopeMaker::AllLocalPoints() const {
    std::vector<Vector3> points;
    points.reserve(midPoints.size() + 2);
    points.push_back(end1);
    points.insert(points.end(), midPoints.begin(), midPoints.end());
    points.push_back(end2);
    return points;
}

std::vector<Vector3> RopeMaker::AllWorldPoints() const {
    std::vector<Vector3> points = AllLocalPoints();
    for (Vector3& p : points) p = transform().TransformPoint(p);
    return points;
}

Rope* RopeMaker::GetRope() const {
    return GetComponentInParent<Rope>(true);
}

float RopeMaker::AngleBetween(const Vector3& a, const Vector3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // Answering 0 here keeps repeated points from counting as corners, since the threshold in
    // SmoothPoints never drops below 10.
    if (denominator < 1e-15f) return 0.f;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.f, 1.f);
    return std::acos(cosine) * 180.f / std::numbers::pi_v<float>;
}

std::vector<Vector3> RopeMaker::SmoothPoints(std::vector<Vector3> points, float smoothness) {
    const float s = std::clamp(smoothness, 0.f, 1.f);
    const auto passes = static_cast<int>(std::nearbyint(s * 4.f));
    if (passes <= 0 || points.size() < 3) return points;
    // The threshold falls as smoothness rises, so gentler bends get cut too: 0.25 gives one pass
    // at 120 - 110 * 0.5 = 65 degrees, and 1 gives four passes at 10.
    const float threshold = 120.f - 110.f * std::min(std::sqrt(std::max(smoothness, 0.f)), 1.f);
    for (int pass = 0; pass < passes && points.size() > 2; ++pass) {
        const std::vector<Vector3> start = points;
        // Midpoint to insert before the point of each place.
        std::map<size_t, Vector3> midpoints;
        std::vector<std::pair<size_t, Vector3>> moves;
        // Only interior points are visited, so the first and last stay where they are and the rope
        // keeps its ends.
        for (size_t i = 1; i + 1 < start.size(); ++i) {
            const Vector3 incoming = start[i] - start[i - 1];
            const Vector3 outgoing = start[i + 1] - start[i];
            if (AngleBetween(incoming, outgoing) <= threshold) continue;
            const Vector3 before = midpoints.try_emplace(i, (start[i - 1] + start[i]) * 0.5f).first->second;
            // Two neighbouring corners share the midpoint between them. try_emplace hands back the
            // one already stored, so it is inserted once.
            const Vector3 after = midpoints.try_emplace(i + 1, (start[i] + start[i + 1]) * 0.5f).first->second;
            // With smoothness 0.25, the corner (2,0) between (0,0) and (2,2) turns 90 degrees: its
            // midpoints are (1,0) and (2,1), and it moves to about (1.67, 0.33).
            moves.emplace_back(i, (start[i] + before + after) / 3.f);
        }
        // The threshold is the same in each pass, so unchanged points would stay unchanged.
        if (moves.empty()) break;
        for (auto& [i, p] : moves) points[i] = p;
        // Moves come first because their places refer to the list before insertion. Inserting from
        // the back keeps the smaller places valid.
        for (auto it = midpoints.rbegin(); it != midpoints.rend(); ++it)
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(it->first), it->second);
    }
    return points;
}

std::vector<Vector3> RopeMaker::CalculateSmoothedLocalPoints() const {
    return SmoothPoints(AllLocalPoints(), smoothness);
}

void RopeMaker::CreateRope() {
    // The old nodes go before the templates are checked, so a list without a usable template
    // leaves the maker with no nodes.
    ObjectUtils::ClearChildrenOfType<RopeNode>(&transform(), true);
    std::vector<platform::Ref<RopeNode>> templates;
    for (auto& t : ropeNodePrefabs)
        if (t) templates.push_back(t);
    if (templates.empty()) return;

    const std::vector<Vector3> points = CalculateSmoothedLocalPoints();
    const float g = std::max(spacing + 1.f, 0.1f);
    // Distance along the polyline to the start of each segment.
    std::vector<float> starts(points.size(), 0.f);
    for (size_t i = 1; i < points.size(); ++i) starts[i] = starts[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = points.empty() ? 0.f : starts.back();
    // Turns a distance along the line into a centre and a unit direction. For (0,0), (2,0), (2,2)
    // the starts are 0, 2, 4, so distance 3 falls in the second segment and gives (2,1) heading
    // up. A distance exactly on a corner belongs to the segment before it.
    const auto placeAt = [&](float distance, Vector3& centre, Vector3& direction) {
        if (points.size() < 2) {
            centre = points.empty() ? Vector3(0.f) : points[0];
            direction = Vector3(1.f, 0.f, 0.f);
            return;
        }
        size_t segment = 0;
        while (segment + 2 < points.size() && distance > starts[segment + 1]) ++segment;
        const Vector3 d = points[segment + 1] - points[segment];
        const float length = glm::length(d);
        direction = length > 0.f ? d / length : Vector3(1.f, 0.f, 0.f);
        centre = points[segment] + direction * (distance - starts[segment]);
    };

    std::vector<RopeNode*> made;
    float distance = 0.f, previousLength = 0.f;
    for (int32_t i = 0;; ++i) {
        const RopeNode* prefab = ObjectUtils::GetRepeat(templates, i).Get();
        const float length = g * scale * prefab->nodeLength;
        // A node of no length never gets along the line: one is all such a template makes.
        if (i > 0 && !(length > 0.f)) {
            platform::Debug::LogError("RopeMaker: node template '" + prefab->gameObject().name() +
                                      "' has no length; the rope stops at " + std::to_string(i) + " nodes");
            break;
        }
        // Centres lie half of each neighbour's length apart. With spacing 0.5, scale 2 and
        // nodeLength 1 each length is 3, so a line of 10 gets centres at 0, 3, 6 and 9; 12 is past
        // the end.
        if (i > 0) distance += previousLength / 2.f + length / 2.f;
        // The first node sits on the first point; a centre past the last point ends the rope.
        if (i > 0 && distance > total) break;
        Vector3 centre, direction;
        placeAt(distance, centre, direction);
        RopeNode* node = ObjectUtils::InstantiatePrefab(prefab, &transform());
        if (!node) break;
        platform::Transform& t = node->transform();
        t.SetLocalPosition(centre);
        const float degrees = std::atan2(direction.y, direction.x) * 180.f / std::numbers::pi_v<float>;
        t.SetLocalRotation(glm::angleAxis(glm::radians(degrees), Vector3(0.f, 0.f, 1.f)));
        t.SetLocalScale(Vector3(scale));
        // The next node's hinge connects to this body, so it must be filled in before that step.
        if (!node->rb) node->rb = node->GetComponent<platform::Rigidbody2D>();
        if (!made.empty()) {
            RopeNode* previous = made.back();
            auto* hinge = node->gameObject().AddComponent<platform::HingeJoint2D>();
            hinge->SetAutoConfigureConnectedAnchor(false);
            hinge->SetConnectedBody(previous->rb.Get());
            hinge->SetUseLimits(true);
            hinge->SetLimits({jointAngleLimits.x, jointAngleLimits.y});
            const float safeScale = scale != 0.f ? scale : 1.f;
            // Anchors are in the node's own units, so the scale is divided out again. In the
            // example above they are -0.75 and 0.75, which meet halfway between the two centres.
            hinge->SetAnchor(Vector2(-1.f, 0.f) * length / safeScale / 2.f);
            hinge->SetConnectedAnchor(Vector2(1.f, 0.f) * g * previous->nodeLength / 2.f);
        }
        made.push_back(node);
        previousLength = length;
        // A polyline of no length holds one node.
        if (total <= 0.f) break;
    }
    if (!made.empty()) {
        // End anchors leave out the spacing factor and sit at the node's own edge. A chain of one
        // node gets only the joint of fixEnd1.
        AddEndJoint(*made.front(), fixEnd1, Vector2(-1.f, 0.f) * made.front()->nodeLength / 2.f);
        if (made.size() >= 2)
            AddEndJoint(*made.back(), fixEnd2, Vector2(1.f, 0.f) * made.back()->nodeLength / 2.f);
    }
    if (Rope* rope = GetRope()) {
        rope->nodeLineLengthFactor = g * scale;
        rope->RefreshVisuals();
        rope->SetLineWidth(scale);
    }
}

}  // namespace Rope2D
