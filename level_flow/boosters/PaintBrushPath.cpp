/*
 * Measures a polyline by arc length, so a share of 0.5 means half the distance and not half the
 * points. The queries that take a share turn it into a distance, then walk the segments from the
 * start until one holds it; a share that falls exactly on a corner belongs to the earlier segment.
 * EasedT builds on TryGetSegment. Nothing is cached, so the points are measured again on each
 * call.
 */
#include "level_flow/boosters/PaintBrushPath.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

using platform::Vector2;

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

float SegmentLength(const PaintBrushPath::Points& points, size_t i) {
    return glm::length(points[i + 1] - points[i]);
}

}  // namespace

float PaintBrushPath::Length(const Points& points) {
    float total = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) total += SegmentLength(points, i);
    return total;
}

// With segments of length 3 and 1, t = 0.875 gives a distance of 3.5: the first segment uses up 3,
// and the point lies 0.5 into the second.
Vector2 PaintBrushPath::Evaluate(const Points& points, float t) {
    if (points.empty()) return {0, 0};
    if (points.size() == 1) return points[0];
    float remaining = Clamp01(t) * Length(points);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = SegmentLength(points, i);
        if (length >= remaining) {
            // Reached with nothing left to travel, as when the path starts with two equal points;
            // dividing would give 0 / 0.
            if (length <= 0) return points[i + 1];
            return points[i] + (points[i + 1] - points[i]) * (remaining / length);
        }
        remaining -= length;
    }
    // Rounding in the subtractions can leave a tiny rest after the last segment.
    return points.back();
}

Vector2 PaintBrushPath::Direction(const Points& points, float t) {
    if (points.size() < 2) return {1, 0};
    float remaining = Clamp01(t) * Length(points);
    // Starts at the last segment, which stands if rounding lets the loop run out.
    size_t segment = points.size() - 2;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = SegmentLength(points, i);
        if (length >= remaining) {
            segment = i;
            break;
        }
        remaining -= length;
    }
    const Vector2 delta = points[segment + 1] - points[segment];
    const float length = glm::length(delta);
    if (length <= 0) return {1, 0};
    return delta / length;
}

bool PaintBrushPath::TryGetSegment(const Points& points, float time, int& segment, float& fraction) {
    segment = 0;
    fraction = 0;
    if (points.size() < 2) return false;
    const float total = Length(points);
    if (total <= 0) return false;
    const float distance = Clamp01(time) * total;
    const size_t last = points.size() - 2;
    float before = 0;
    for (size_t i = 0; i <= last; ++i) {
        const float length = SegmentLength(points, i);
        if (before + length >= distance || i == last) {
            segment = static_cast<int>(i);
            fraction = length > 0 ? Clamp01((distance - before) / length) : 1.f;
            return true;
        }
        before += length;
    }
    return false;  // not reached: the last segment is always taken
}

float PaintBrushPath::EasedT(const Points& points, float time, const std::function<float(float)>& ease) {
    int segment = 0;
    float fraction = 0;
    if (!ease || !TryGetSegment(points, time, segment, fraction)) return Clamp01(time);
    float before = 0;
    for (int i = 0; i < segment; ++i) before += SegmentLength(points, static_cast<size_t>(i));
    const float length = SegmentLength(points, static_cast<size_t>(segment));
    // With lengths 3 and 1, time 0.875 is halfway along the second segment; an ease that maps 0.5
    // to 0.8 gives (3 + 0.8) / 4 = 0.95. Clamping the eased value keeps an overshooting curve
    // inside its segment.
    return Clamp01((before + length * Clamp01(ease(fraction))) / Length(points));
}

float PaintBrushPath::ClosestT(const Points& points, Vector2 point) {
    if (points.size() < 2) return 0;
    const float total = Length(points);
    if (total <= 0) return 0;
    float best = std::numeric_limits<float>::infinity();
    float bestAlong = 0;
    float before = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 ab = points[i + 1] - a;
        const float squared = glm::dot(ab, ab);
        const float fraction = squared > 0 ? Clamp01(glm::dot(point - a, ab) / squared) : 0.f;
        const float distance = glm::length(point - (a + ab * fraction));
        const float length = SegmentLength(points, i);
        // The infinite start value lets the first segment in.
        if (distance < best - ClosestTieEpsilon) {
            best = distance;
            bestAlong = before + length * fraction;
        }
        before += length;
    }
    return bestAlong / total;
}
