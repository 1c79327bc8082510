#pragma once
// A spline through points kept in the object's own space: a uniform Catmull-Rom curve (through
// every point) or straight segments. Points can be set and read in world space or in local space;
// samples are evaluated by percent (0 at the first point, 1 at the last, each segment an equal
// share). The component only computes: a SplineMesh on the same object turns it into a tube.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

enum class SplineSpace { World = 0, Local = 1 };
enum class SplineType { CatmullRom = 0, Linear = 1 };

struct SplinePoint {
    Vector3 position{0, 0, 0};
    // The up direction a tube's cross-section keeps at this point (a hint: it is squared to the curve).
    Vector3 normal{0, 1, 0};
    // Scales the cross-section of a mesh along the spline at this point.
    float size = 1.f;
    Color color = Color::white();

    SplinePoint() = default;
    explicit SplinePoint(Vector3 position_, Vector3 normal_ = {0, 1, 0}, float size_ = 1.f,
                         Color color_ = Color::white())
        : position(position_), normal(normal_), size(size_), color(color_) {}
    friend bool operator==(const SplinePoint&, const SplinePoint&) = default;
};

// One place on the curve: unit forward (along growing percent) and unit up square to it.
struct SplineSample {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    float size = 1.f;
    Color color = Color::white();
    double percent = 0.0;
};

class SplineComputer : public Behaviour {
  public:
    SplineType type() const { return type_; }
    void SetType(SplineType type);
    // Samples per segment for LocalSamples and CalculateLength (at least 1).
    int sampleRate() const { return sampleRate_; }
    void SetSampleRate(int rate);

    int pointCount() const { return static_cast<int>(hasPending_ ? pending_.size() : points_.size()); }
    // Replaces every point; world positions are taken into the object's space as it is now, and
    // normals with them (world points are kept with that placement and converted when first read).
    void SetPoints(std::span<const SplinePoint> points, SplineSpace space = SplineSpace::World);
    // Writes the world points into a list already sized to their count.
    using PointWriter = std::function<void(std::span<SplinePoint>)>;
    // SetPoints in world space for points worked out only if something reads them: the count and
    // the object's placement are taken now, the writer runs (once) when the spline is next read,
    // and a later set replaces it unrun. Its owner keeps what the writer reads as it was at this
    // call until then, so the points are the ones SetPoints would have been given now.
    void SetWorldPointsLater(size_t count, PointWriter writer);
    std::vector<SplinePoint> GetPoints(SplineSpace space = SplineSpace::World) const;
    // An index equal to the count appends; any other index outside the list is logged and ignored.
    void SetPoint(int index, const SplinePoint& point, SplineSpace space = SplineSpace::World);
    void SetPointPosition(int index, Vector3 position, SplineSpace space = SplineSpace::World);
    // A point outside the list is logged and reads as a default point.
    SplinePoint GetPoint(int index, SplineSpace space = SplineSpace::World) const;

    // The curve at the percent (clamped to 0..1). No points: a default sample at the origin of the
    // asked space; one point: that point.
    SplineSample Evaluate(double percent, SplineSpace space = SplineSpace::World) const;
    Vector3 EvaluatePosition(double percent, SplineSpace space = SplineSpace::World) const {
        return Evaluate(percent, space).position;
    }
    // The length between two percents in world units, summed over the samples.
    float CalculateLength(double from = 0.0, double to = 1.0) const;

    // Evenly spaced samples in local space: (pointCount - 1) * sampleRate + 1 of them (one for a
    // single point, none without points); recomputed only after a change.
    const std::vector<SplineSample>& LocalSamples() const;
    // Grows with every change of the points, the type or the sample rate (setting the points a
    // spline already has is no change). World points set again before anything read the spline
    // count once, as the last of them against what was read.
    uint64_t version() const {
        Resolve();
        return version_;
    }

  private:
    // Where one evenly spaced sample falls: its segment, its place in it and the curve's weights
    // of the segment's four points for the position and for the derivative. They depend only on
    // the point count, the sample rate and the type, so a spline whose points move every frame
    // (a swaying thread) keeps them.
    struct SampleStep {
        int segment = 0;
        float t = 0.f;
        double percent = 0.0;
        float w[4]{};
        float dw[4]{};
    };
    SplineSample EvaluateLocal(double percent) const;
    // The world points set last, taken into local space (nothing when there are none waiting).
    void ApplyPending();
    // Keeps the inverse of the object's world placement current for the pending points.
    void TakePlacement();
    // Readers are const; the spline is never made const, so the cast only reaches its own state.
    void Resolve() const {
        if (hasPending_) const_cast<SplineComputer*>(this)->ApplyPending();
    }
    void Assign(std::span<const SplinePoint> points, bool world, const Matrix4x4& toLocal,
                const Quaternion& inverseRotation);
    void RebuildSampleSteps() const;
    void Touch() { ++version_; }

    std::vector<SplinePoint> points_;  // local space
    // World points not yet taken into local space, with the placement they were set under.
    std::vector<SplinePoint> pending_;
    bool hasPending_ = false;
    // Writes pending_ before it is taken into local space (none: pending_ holds the points).
    PointWriter pendingWriter_;
    Matrix4x4 pendingToLocal_{1.f};
    Quaternion pendingInverseRotation_{1, 0, 0, 0};
    uint64_t pendingStamp_ = 0;  // the world stamp the two above were taken at (0: none)
    SplineType type_ = SplineType::CatmullRom;
    int sampleRate_ = 10;
    uint64_t version_ = 1;
    mutable uint64_t samplesVersion_ = 0;
    mutable std::vector<SplineSample> samples_;
    mutable std::vector<SampleStep> steps_;
    mutable int stepsPoints_ = -1;
    mutable int stepsRate_ = -1;
    mutable SplineType stepsType_ = SplineType::CatmullRom;
    // The points with the mirrored ends before and after, for the sample loop.
    mutable std::vector<Vector3> padded_;
};

}  // namespace platform
