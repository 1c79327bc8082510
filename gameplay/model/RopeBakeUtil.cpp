/*
 * Cuts a mesh into rings of points at evenly spaced levels of the second-UV v and thins each ring.
 * Compute drives the work: for each level it sends the three edges of every triangle through
 * SampleEdge, measures the spread with ComputeDispersion, turns it into a point count with
 * ComputeAdaptiveK and lets ReduceRingPointsInPlace cut the ring down. Bake wraps this for a piece
 * and swaps in the finished result, while SameBake compares two results. Nothing is kept between
 * calls, so the outcome depends on the arguments alone.
 */
#include "gameplay/model/RopeBakeUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "gameplay/model/RuviPart.h"
#include "platform/engine/Debug.h"
#include "platform/render/Mesh.h"

using platform::Vector2;
using platform::Vector3;

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

float SqrDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d);
}

// Divides by the number of points, so the list must not be empty. ComputeDispersion returns early
// on an empty list, and ReduceRingPointsInPlace gets here only with more points than it keeps.
Vector3 Centroid(const std::vector<Vector3>& points) {
    Vector3 sum(0.f);
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

// Walks the points in order and keeps each that no kept point lies within MERGE_EPS of.
std::vector<Vector3> Merge(const std::vector<Vector3>& points) {
    constexpr float mergeSqr = RopeBakeUtil::MERGE_EPS * RopeBakeUtil::MERGE_EPS;
    std::vector<Vector3> kept;
    for (const Vector3& p : points) {
        // Only kept points are compared, so the result depends on the order. On a line at 0, 0.002
        // and 0.004 the second point is dropped for the first, and the third stays because it is
        // 0.004 from the first.
        bool near = false;
        for (const Vector3& q : kept) near = near || SqrDistance(p, q) < mergeSqr;
        if (!near) kept.push_back(p);
    }
    return kept;
}

// Farthest-point sampling: the point farthest from the centroid first, then each time the point
// farthest from everything chosen so far; the first wins a tie. Answers indices in choice order.
std::vector<size_t> FarthestPoints(const std::vector<Vector3>& points, const Vector3& centroid, size_t keep) {
    std::vector<size_t> chosen;
    size_t first = 0;
    // Below any squared distance, so the first point is accepted even when it lies exactly on the
    // centroid.
    float farthest = -1.f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = SqrDistance(points[i], centroid);
        if (d > farthest) {
            farthest = d;
            first = i;
        }
    }
    chosen.push_back(first);
    std::vector<bool> taken(points.size(), false);
    taken[first] = true;
    // Each point's smallest squared distance to the chosen ones.
    std::vector<float> nearest(points.size());
    // From here on nearest must cover every chosen point, which is why the loop below lowers it
    // after each choice. That costs one pass per choice instead of comparing every point with all
    // chosen ones.
    for (size_t i = 0; i < points.size(); ++i) nearest[i] = SqrDistance(points[i], points[first]);
    while (chosen.size() < keep) {
        size_t best = points.size();
        float bestDistance = -1.f;
        for (size_t i = 0; i < points.size(); ++i)
            if (!taken[i] && nearest[i] > bestDistance) {
                bestDistance = nearest[i];
                best = i;
            }
        // Every point is taken, so fewer than keep are returned.
        if (best == points.size()) break;
        chosen.push_back(best);
        taken[best] = true;
        for (size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], SqrDistance(points[i], points[best]));
    }
    return chosen;
}

}  // namespace

bool RopeBakeUtil::Approximately(float a, float b) {
    // The second term matters near zero: for 0 and 0 the relative part is 0, and the strict
    // comparison would call them different. A NaN on either side makes the comparison false.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// ---------------------------------------------------------------- the bake

bool RopeBakeUtil::Bake(RuviPart& part) {
    auto* filter = part.GetComponent<platform::MeshFilter>();
    const platform::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return false;
    // Runs before Compute can fail, so ropeBakeData is non-null from here on, whether the bake
    // succeeds or not.
    if (!part.ropeBakeData) part.ropeBakeData = std::make_shared<const RopeRingBakeData>();
    std::optional<RopeRingBakeData> baked = Compute(mesh, RingCountFor(part));
    if (!baked) {
        platform::Debug::LogError("[RopeBake][UV2_EMPTY] part = " + part.gameObject().name());
        return false;
    }
    // A new object rather than a refill: one bake is shared by the pieces of a shape and their
    // inner-layer copies, and a piece baked again must not change the others.
    part.ropeBakeData = std::make_shared<const RopeRingBakeData>(std::move(*baked));
    return true;
}

int32_t RopeBakeUtil::RingCountFor(bool overrideRingCount, int32_t overrideRingSampleCount) {
    // The minimum applies to the override as well: an override of -3 or 1 gives 2 rings.
    return std::max(MinRingCount, overrideRingCount ? overrideRingSampleCount : RING_SAMPLE_COUNT);
}

int32_t RopeBakeUtil::RingCountFor(const RuviPart& part) {
    return RingCountFor(part.overrideRingCount, part.overrideRingSampleCount);
}

std::optional<RopeRingBakeData> RopeBakeUtil::Compute(const platform::Mesh* mesh, int32_t ringCount) {
    if (!platform::IsAlive(mesh)) return std::nullopt;
    return Compute(mesh->vertices(), mesh->triangles(), mesh->uv2(), ringCount);
}

std::optional<RopeRingBakeData> RopeBakeUtil::Compute(const std::vector<Vector3>& vertices,
                                                      const std::vector<int32_t>& triangles,
                                                      const std::vector<Vector2>& uv2, int32_t ringCount) {
    // An empty list has no v range, and uv2[0] is read just below.
    if (uv2.empty()) return std::nullopt;
    RopeRingBakeData data;
    data.vertexCount = static_cast<int32_t>(vertices.size());
    data.triCount = static_cast<int32_t>(triangles.size());
    data.uv2Count = static_cast<int32_t>(uv2.size());
    // Starts from a real value, not from 0, which would stretch a range of 0.4..0.9 down to 0.
    data.uv2MinY = data.uv2MaxY = uv2[0].y;
    for (const Vector2& uv : uv2) {
        data.uv2MinY = std::min(data.uv2MinY, uv.y);
        data.uv2MaxY = std::max(data.uv2MaxY, uv.y);
    }

    // Raised here too because callers may pass a count that did not come from RingCountFor; it
    // keeps the divisor rings - 1 at 1 or more. With 5 rings over v 0.2..1, the levels are 1, 0.8,
    // 0.6, 0.4 and 0.2.
    const int32_t rings = std::max(MinRingCount, ringCount);
    std::vector<Vector3> points;
    for (int32_t i = 0; i < rings; ++i) {
        // Ring 0 at the top of v, the last at its bottom. std::lerp lands on the ends exactly: the
        // plain max + (min - max) * 1 can miss min by a bit in float and leave the last ring empty.
        const float level = std::lerp(data.uv2MaxY, data.uv2MinY,
                                      Clamp01(static_cast<float>(i) / static_cast<float>(rings - 1)));
        points.clear();
        // Indices left over after the last full triple are ignored.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            // An edge shared by two triangles is sampled twice. The duplicates stay in the list
            // while the dispersion is measured, and go only if the reduction has to merge.
            SampleEdge(vertices, uv2, a, b, level, points);
            SampleEdge(vertices, uv2, b, c, level, points);
            SampleEdge(vertices, uv2, c, a, level, points);
        }
        ReduceRingPointsInPlace(points, ComputeAdaptiveK(ComputeDispersion(points)));
        // A ring is stored even when no edge crossed its level, so the index of a ring always
        // tells its level. A mesh with one constant v gives a full set of empty rings.
        data.rings.push_back(RingPoints{points});
    }
    return data;
}

bool RopeBakeUtil::SameBake(const RopeRingBakeData* a, const RopeRingBakeData* b) {
    if (!a || !b) return !a && !b;
    if (a->vertexCount != b->vertexCount || a->triCount != b->triCount || a->uv2Count != b->uv2Count)
        return false;
    if (!Approximately(a->uv2MinY, b->uv2MinY) || !Approximately(a->uv2MaxY, b->uv2MaxY)) return false;
    if (a->rings.size() != b->rings.size()) return false;
    for (size_t r = 0; r < a->rings.size(); ++r) {
        const std::vector<Vector3>& pa = a->rings[r].points;
        const std::vector<Vector3>& pb = b->rings[r].points;
        if (pa.size() != pb.size()) return false;
        // Points are matched by index, so the same points in another order count as different. The
        // negated comparison also makes a NaN coordinate a difference.
        for (size_t i = 0; i < pa.size(); ++i)
            if (!(SqrDistance(pa[i], pb[i]) < 1e-10f)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- the steps

void RopeBakeUtil::SampleEdge(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uv2,
                              int32_t a, int32_t b, float level, std::vector<Vector3>& out) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    // The UV list may be shorter than the vertex list, so both are checked.
    const auto inRange = [&](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < vertices.size() &&
               static_cast<size_t>(index) < uv2.size();
    };
    if (!inRange(a) || !inRange(b)) return;
    const float va = uv2[static_cast<size_t>(a)].y, vb = uv2[static_cast<size_t>(b)].y;
    // Must come before the division by vb - va below. The ends of a flat edge can still enter the
    // ring through neighbouring edges that do change in v.
    if (Approximately(va, vb)) return;
    // Both ends count as inside, which is what gives the top and bottom rings their points. A
    // vertex exactly on the level is added once for each sloping edge that meets there.
    if (level < std::min(va, vb) || level > std::max(va, vb)) return;
    // With va 0.2, vb 0.6 and level 0.5, t is 0.75, three quarters of the way from a to b.
    const float t = Clamp01((level - va) / (vb - va));
    const Vector3& pa = vertices[static_cast<size_t>(a)];
    const Vector3& pb = vertices[static_cast<size_t>(b)];
    out.push_back(pa + (pb - pa) * t);
}

float RopeBakeUtil::ComputeDispersion(const std::vector<Vector3>& points) {
    if (points.empty()) return 0.f;
    const Vector3 centroid = Centroid(points);
    float sum = 0.f;
    for (const Vector3& p : points) sum += SqrDistance(p, centroid);
    return sum / static_cast<float>(points.size());
}

// Each limit belongs to the next step up: exactly 0.05 gives 6, not 5. The value is a squared
// length, so points all 0.3 from their centroid have a dispersion of 0.09 and also keep 6.
int32_t RopeBakeUtil::ComputeAdaptiveK(float dispersion) {
    if (dispersion < 0.01f) return 4;
    if (dispersion < 0.05f) return 5;
    if (dispersion < 0.15f) return 6;
    if (dispersion < 0.5f) return 7;
    return POINTS_PER_RING;
}

void RopeBakeUtil::ReduceRingPointsInPlace(std::vector<Vector3>& points, int32_t keep) {
    // Has to precede the cast, where a negative keep would become an enormous target.
    if (keep <= 0) {
        points.clear();
        return;
    }
    const auto target = static_cast<size_t>(keep);
    if (points.size() <= target) return;
    std::vector<Vector3> merged = Merge(points);
    if (merged.size() <= target) {
        points = std::move(merged);
        return;
    }
    const Vector3 centroid = Centroid(merged);
    std::vector<Vector3> chosen;
    for (size_t i : FarthestPoints(merged, centroid, target)) chosen.push_back(merged[i]);
    // The centre is that of all merged points, not of the chosen few. Angles run from -pi to pi,
    // so the order starts at the negative x side and passes negative z first.
    const auto angle = [&](const Vector3& p) { return std::atan2(p.z - centroid.z, p.x - centroid.x); };
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const Vector3& a, const Vector3& b) { return angle(a) < angle(b); });
    // Snapped after sorting, so rounding cannot change the order. Merged points are at least
    // 0.0025 apart, while two points sharing a grid point would be at most about 0.0017 apart, so
    // they stay distinct.
    for (Vector3& p : chosen) p = Quantize(p);
    points = std::move(chosen);
}

// Rounds in decimal digits instead of float arithmetic. For 0.0135f the text is 0.0135, the first
// three decimals give 13 units, the cut digit is a lone 5 and 13 is odd, so it becomes 14 and the
// result is 0.014. With 0.01251f the digit after the 5 breaks the tie, and 12 becomes 13.
float RopeBakeUtil::Quantize(float value) {
    // Floats this large are whole numbers, so already on the grid; NaN and infinities stay.
    if (!std::isfinite(value) || std::fabs(value) >= 1e7f) return value;
    // The shortest text that reads back to the float is the decimal it stands for.
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string_view digits(text, static_cast<size_t>(written.ptr - text));
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    const size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : digits.substr(dot + 1);

    // The value in thousandths, cut after the third decimal, then rounded on what was cut.
    int64_t units = 0;
    // Values just below 1e7 reach about 1e10 thousandths, more than 32 bits hold.
    for (char c : whole) units = units * 10 + (c - '0');
    for (size_t i = 0; i < 3; ++i) units = units * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 3) {
        const char first = fraction[3];
        const bool more = fraction.find_first_not_of('0', 4) != std::string_view::npos;
        if (first > '5' || (first == '5' && (more || units % 2 == 1))) ++units;
    }
    // Returns a plain zero, so that -0.0004 does not come back as negative zero.
    if (units == 0) return 0.f;

    // Back to the float nearest that multiple.
    const std::string grid = (negative ? "-" : "") + std::to_string(units / 1000) + "." +
                             std::to_string(1000 + units % 1000).substr(1);
    // Parsing the text gives the float closest to the decimal, where multiplying units by 0.001f
    // could miss it by a bit. If parsing failed, out would keep the input value.
    float out = value;
    std::from_chars(grid.data(), grid.data() + grid.size(), out);
    return out;
}

Vector3 RopeBakeUtil::Quantize(const Vector3& point) {
    return Vector3(Quantize(point.x), Quantize(point.y), Quantize(point.z));
}
