#include "platform/splines/SplineComputer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"

namespace platform {

namespace {

constexpr float kTiny = 1e-6f;

Vector3 NormalizedOr(Vector3 v, Vector3 fallback) {
    const float length = glm::length(v);
    return length > kTiny ? v / length : fallback;
}

// Any unit vector square to the direction.
Vector3 Perpendicular(Vector3 direction) {
    Vector3 other = std::fabs(direction.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    return NormalizedOr(glm::cross(glm::cross(direction, other), direction), Vector3(0, 0, 1));
}

// The hint squared to the direction; a hint along the direction gives any square vector.
Vector3 SquareTo(Vector3 hint, Vector3 direction) {
    const Vector3 v = hint - direction * glm::dot(hint, direction);
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : Perpendicular(direction);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void SplineComputer::SetType(SplineType type) {
    if (type_ == type) return;
    type_ = type;
    Touch();
}

void SplineComputer::SetSampleRate(int rate) {
    rate = std::max(1, rate);
    if (sampleRate_ == rate) return;
    sampleRate_ = rate;
    Touch();
}

void SplineComputer::SetPoints(std::span<const SplinePoint> points, SplineSpace space) {
    if (space == SplineSpace::World) {
        // A thread sets its points every frame and only a drawing front end reads them: the
        // points and the object's placement as it is now are kept, and taken into local space
        // when next read (the same operations then as now, so the same local points).
        TakePlacement();
        pending_.assign(points.begin(), points.end());
        pendingWriter_ = nullptr;
        hasPending_ = true;
        return;
    }
    ApplyPending();
    Assign(points, false, Matrix4x4(1.f), Quaternion(1, 0, 0, 0));
}

void SplineComputer::TakePlacement() {
    // The object rarely moves while its points change every frame: its inverse placement is taken
    // again only when its world matrix was.
    const Transform& t = transform();
    const uint64_t stamp = t.worldStamp();
    if (stamp == pendingStamp_) return;
    pendingToLocal_ = t.worldToLocalMatrix();
    pendingInverseRotation_ = glm::inverse(t.rotation());
    pendingStamp_ = stamp;
}

void SplineComputer::SetWorldPointsLater(size_t count, PointWriter writer) {
    TakePlacement();
    pending_.resize(count);
    pendingWriter_ = std::move(writer);
    hasPending_ = true;
}

void SplineComputer::ApplyPending() {
    if (!hasPending_) return;
    hasPending_ = false;
    if (pendingWriter_) {
        // Moved out first: a writer that reads the spline finds its points pending no more.
        PointWriter writer = std::move(pendingWriter_);
        pendingWriter_ = nullptr;
        writer(std::span<SplinePoint>(pending_));
    }
    Assign(pending_, true, pendingToLocal_, pendingInverseRotation_);
}

void SplineComputer::Assign(std::span<const SplinePoint> points, bool world, const Matrix4x4& toLocal,
                            const Quaternion& inverseRotation) {
    // One inverse of the object's placement serves every point, and points that come out as
    // they were leave the spline unchanged.
    bool changed = points.size() != points_.size();
    if (changed) points_.resize(points.size());
    // Points mostly share one normal (a thread's are all up): a normal with the same bits as the
    // one before turns into the same bits, so it is turned once.
    Vector3 lastNormal(0.f);
    Vector3 lastTurned(0.f);
    bool haveTurned = false;
    for (size_t i = 0; i < points.size(); ++i) {
        SplinePoint local = points[i];
        if (world) {
            local.position = Vector3(toLocal * Vector4(local.position, 1.f));
            if (!haveTurned || std::memcmp(&lastNormal, &local.normal, sizeof(Vector3)) != 0) {
                lastNormal = local.normal;
                lastTurned = inverseRotation * local.normal;
                haveTurned = true;
            }
            local.normal = lastTurned;
        }
        if (points_[i] == local) continue;
        points_[i] = local;
        changed = true;
    }
    if (changed) Touch();
}

std::vector<SplinePoint> SplineComputer::GetPoints(SplineSpace space) const {
    Resolve();
    std::vector<SplinePoint> out;
    out.reserve(points_.size());
    for (int i = 0; i < pointCount(); ++i) out.push_back(GetPoint(i, space));
    return out;
}

void SplineComputer::SetPoint(int index, const SplinePoint& point, SplineSpace space) {
    ApplyPending();
    if (index < 0 || index > pointCount()) {
        Debug::LogError("SplineComputer: no point " + std::to_string(index) + " of " +
                        std::to_string(pointCount()));
        return;
    }
    SplinePoint local = point;
    if (space == SplineSpace::World) {
        local.position = transform().InverseTransformPoint(point.position);
        local.normal = transform().InverseTransformDirection(point.normal);
    }
    if (index == pointCount()) {
        points_.push_back(local);
    } else {
        if (points_[static_cast<size_t>(index)] == local) return;
        points_[static_cast<size_t>(index)] = local;
    }
    Touch();
}

void SplineComputer::SetPointPosition(int index, Vector3 position, SplineSpace space) {
    ApplyPending();
    if (index < 0 || index >= pointCount()) {
        Debug::LogError("SplineComputer: no point " + std::to_string(index) + " of " +
                        std::to_string(pointCount()));
        return;
    }
    const Vector3 local = space == SplineSpace::World ? transform().InverseTransformPoint(position) : position;
    SplinePoint& p = points_[static_cast<size_t>(index)];
    if (p.position == local) return;
    p.position = local;
    Touch();
}

SplinePoint SplineComputer::GetPoint(int index, SplineSpace space) const {
    Resolve();
    if (index < 0 || index >= pointCount()) {
        Debug::LogError("SplineComputer: no point " + std::to_string(index) + " of " +
                        std::to_string(pointCount()));
        return {};
    }
    SplinePoint p = points_[static_cast<size_t>(index)];
    if (space == SplineSpace::World) {
        p.position = transform().TransformPoint(p.position);
        p.normal = transform().TransformDirection(p.normal);
    }
    return p;
}

SplineSample SplineComputer::EvaluateLocal(double percent) const {
    Resolve();
    SplineSample s;
    percent = std::clamp(percent, 0.0, 1.0);
    s.percent = percent;
    const int n = pointCount();
    if (n == 0) return s;
    if (n == 1) {
        const SplinePoint& p = points_[0];
        s.position = p.position;
        s.up = SquareTo(p.normal, s.forward);
        s.size = p.size;
        s.color = p.color;
        return s;
    }
    const double scaled = percent * (n - 1);
    const int segment = std::min(static_cast<int>(std::floor(scaled)), n - 2);
    const auto t = static_cast<float>(scaled - segment);
    const auto at = [&](int i) -> Vector3 {
        // Past the ends the curve continues straight: the end mirrored through its neighbour.
        if (i < 0) return 2.f * points_[0].position - points_[1].position;
        if (i >= n) return 2.f * points_[static_cast<size_t>(n - 1)].position - points_[static_cast<size_t>(n - 2)].position;
        return points_[static_cast<size_t>(i)].position;
    };
    const Vector3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    Vector3 derivative;
    if (type_ == SplineType::Linear) {
        s.position = p1 + (p2 - p1) * t;
        derivative = p2 - p1;
    } else {
        const float t2 = t * t, t3 = t2 * t;
        s.position = 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                             (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
        derivative = 0.5f * ((p2 - p0) + 2.f * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t +
                             3.f * (3.f * p1 - p0 - 3.f * p2 + p3) * t2);
    }
    // Coincident points have no direction of their own: the chord, else the default forward.
    s.forward = NormalizedOr(derivative, NormalizedOr(p2 - p1, NormalizedOr(p3 - p0, Vector3(0, 0, 1))));
    const SplinePoint& a = points_[static_cast<size_t>(segment)];
    const SplinePoint& b = points_[static_cast<size_t>(segment + 1)];
    s.up = SquareTo(a.normal + (b.normal - a.normal) * t, s.forward);
    s.size = a.size + (b.size - a.size) * t;
    s.color = Mix(a.color, b.color, t);
    return s;
}

SplineSample SplineComputer::Evaluate(double percent, SplineSpace space) const {
    SplineSample s = EvaluateLocal(percent);
    if (space == SplineSpace::World) {
        const Transform& t = transform();
        s.position = t.TransformPoint(s.position);
        s.forward = NormalizedOr(t.TransformDirection(s.forward), s.forward);
        s.up = SquareTo(t.TransformDirection(s.up), s.forward);
    }
    return s;
}

void SplineComputer::RebuildSampleSteps() const {
    const int n = pointCount();
    stepsPoints_ = n;
    stepsRate_ = sampleRate_;
    stepsType_ = type_;
    steps_.clear();
    if (n < 2) return;
    const int count = (n - 1) * sampleRate_ + 1;
    steps_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SampleStep& step = steps_[static_cast<size_t>(i)];
        step.percent = static_cast<double>(i) / (count - 1);
        const double scaled = step.percent * (n - 1);
        step.segment = std::min(static_cast<int>(std::floor(scaled)), n - 2);
        const auto t = static_cast<float>(scaled - step.segment);
        step.t = t;
        if (type_ == SplineType::Linear) {
            step.w[0] = 0.f, step.w[1] = 1.f - t, step.w[2] = t, step.w[3] = 0.f;
            step.dw[0] = 0.f, step.dw[1] = -1.f, step.dw[2] = 1.f, step.dw[3] = 0.f;
            continue;
        }
        // The uniform Catmull-Rom curve of EvaluateLocal, gathered by point.
        const float t2 = t * t, t3 = t2 * t;
        step.w[0] = 0.5f * (-t + 2.f * t2 - t3);
        step.w[1] = 0.5f * (2.f - 5.f * t2 + 3.f * t3);
        step.w[2] = 0.5f * (t + 4.f * t2 - 3.f * t3);
        step.w[3] = 0.5f * (t3 - t2);
        step.dw[0] = 0.5f * (-1.f + 4.f * t - 3.f * t2);
        step.dw[1] = 0.5f * (-10.f * t + 9.f * t2);
        step.dw[2] = 0.5f * (1.f + 8.f * t - 9.f * t2);
        step.dw[3] = 0.5f * (3.f * t2 - 2.f * t);
    }
}

const std::vector<SplineSample>& SplineComputer::LocalSamples() const {
    Resolve();
    if (samplesVersion_ == version_) return samples_;
    samplesVersion_ = version_;
    const int n = pointCount();
    if (n < 2) {
        samples_.clear();
        if (n == 1) samples_.push_back(EvaluateLocal(0.0));
        return samples_;
    }
    if (stepsPoints_ != n || stepsRate_ != sampleRate_ || stepsType_ != type_) RebuildSampleSteps();
    // Past the ends the curve continues straight: the end mirrored through its neighbour.
    padded_.resize(static_cast<size_t>(n + 2));
    for (int i = 0; i < n; ++i) padded_[static_cast<size_t>(i + 1)] = points_[static_cast<size_t>(i)].position;
    padded_[0] = 2.f * padded_[1] - padded_[2];
    padded_[static_cast<size_t>(n + 1)] = 2.f * padded_[static_cast<size_t>(n)] - padded_[static_cast<size_t>(n - 1)];

    samples_.resize(steps_.size());
    for (size_t i = 0; i < steps_.size(); ++i) {
        const SampleStep& step = steps_[i];
        const Vector3* p = &padded_[static_cast<size_t>(step.segment)];
        SplineSample& s = samples_[i];
        s.percent = step.percent;
        s.position = p[0] * step.w[0] + p[1] * step.w[1] + p[2] * step.w[2] + p[3] * step.w[3];
        const Vector3 derivative = p[0] * step.dw[0] + p[1] * step.dw[1] + p[2] * step.dw[2] + p[3] * step.dw[3];
        // Coincident points have no direction of their own: the chord, else the default forward.
        s.forward = NormalizedOr(derivative, Vector3(0.f));
        if (s.forward == Vector3(0.f))
            s.forward = NormalizedOr(p[2] - p[1], NormalizedOr(p[3] - p[0], Vector3(0, 0, 1)));
        const SplinePoint& a = points_[static_cast<size_t>(step.segment)];
        const SplinePoint& b = points_[static_cast<size_t>(step.segment + 1)];
        // The up of each sample is carried over from the one before, so a cross-section does not
        // flip where the curve turns towards a point's normal; the first takes its point's normal.
        if (i == 0) {
            s.up = SquareTo(a.normal + (b.normal - a.normal) * step.t, s.forward);
        } else {
            // SquareTo written out with one square root and one division: this chain runs
            // sample after sample and its latency is the loop's.
            const Vector3 hint = samples_[i - 1].up;
            const Vector3 v = hint - s.forward * glm::dot(hint, s.forward);
            const float lengthSquared = glm::dot(v, v);
            s.up = lengthSquared > 1e-8f ? v * (1.f / std::sqrt(lengthSquared)) : SquareTo(hint, s.forward);
        }
        s.size = a.size + (b.size - a.size) * step.t;
        s.color = Mix(a.color, b.color, step.t);
    }
    return samples_;
}

float SplineComputer::CalculateLength(double from, double to) const {
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to < from) std::swap(from, to);
    const int n = pointCount();
    if (n < 2 || to == from) return 0.f;
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) * (n - 1) * sampleRate_)));
    float length = 0.f;
    Vector3 previous = Evaluate(from).position;
    for (int i = 1; i <= steps; ++i) {
        const Vector3 next = Evaluate(from + (to - from) * i / steps).position;
        length += glm::length(next - previous);
        previous = next;
    }
    return length;
}

}  // namespace platform
