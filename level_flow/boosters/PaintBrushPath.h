#pragma once
// The paint brush's zig-zag path: operations on a polyline of 2D points, every parameter measured
// along the arc length and clamped to 0..1, so that equal steps of the parameter are equal
// distances on screen whatever the segments' lengths.
#include <functional>
#include <vector>

#include "platform/engine/Math.h"

class PaintBrushPath {
  public:
    using Points = std::vector<platform::Vector2>;

    // The sum of the segment lengths.
    static float Length(const Points& points);
    // The point at arc-length share t: (0, 0) without points, the point itself with one.
    static platform::Vector2 Evaluate(const Points& points, float t);
    // The unit vector along the segment that holds t (the last one beyond the end); (1, 0) with
    // fewer than two points or on a zero-length segment.
    static platform::Vector2 Direction(const Points& points, float t);
    // The segment that holds the arc-length share `time` and the fraction along it (1 on a
    // zero-length segment). False, with 0 and 0, for fewer than two points or a zero length.
    static bool TryGetSegment(const Points& points, float time, int& segment, float& fraction);
    // `time` eased inside its segment (the brush slows into every corner): the arc length before
    // the segment plus the segment's length times ease(fraction), over the whole length. Without an
    // ease or a segment: `time` itself.
    static float EasedT(const Points& points, float time, const std::function<float(float)>& ease);
    // The arc-length share of the path point nearest to `point`. A later segment wins only when it
    // is nearer by more than 0.00001, so a tie keeps the earlier segment. 0 for fewer than two
    // points or a zero length.
    static float ClosestT(const Points& points, platform::Vector2 point);

    static constexpr float ClosestTieEpsilon = 0.00001f;
};
