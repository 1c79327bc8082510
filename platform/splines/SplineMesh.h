#pragma once
// A tube mesh along the SplineComputer of the same object (or the one set), written to the
// object's MeshFilter (added when missing) in the object's own space. Each channel is one tube: a
// ring of `sides` vertices around every sample of the spline, `radius` wide, scaled across by the
// channel's scale (x along the sample's right, y along its up) which runs from `minScale` at the
// start of the spline to `maxScale` at its end, times the points' size, and moved off the curve by
// `offset`. Ends are open. Texture coordinates: u around the tube (0..1, the seam doubled), v the
// percent along the spline.
//
// The mesh is rebuilt in LateUpdate when the spline or a channel changed since the last build, or
// at once by Rebuild; with buildWhenRead, after its first build, only when it is read. A build whose ring and side counts are those of the last one rewrites only
// the vertices and normals, in place: the triangles and texture coordinates depend on nothing
// else. The mesh belongs to the component and goes with it.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

class Mesh;
class MeshFilter;
class SplineComputer;
struct SplineSample;

class SplineMesh : public Behaviour {
  public:
    struct Channel {
        Vector2 minScale{1, 1};
        Vector2 maxScale{1, 1};
        // Vertices around the tube (at least 3).
        int sides = 8;
        // Half the width of the tube at scale 1.
        float radius = 0.5f;
        // Off the curve along the sample's right (x) and up (y).
        Vector2 offset{0, 0};
        friend bool operator==(const Channel&, const Channel&) = default;
    };

    // None: the SplineComputer of the same object.
    Ref<SplineComputer> spline;
    // Rebuild in LateUpdate when something changed.
    bool autoUpdate = true;
    // With autoUpdate: after the first build, rebuild when the mesh is read (through the
    // MeshFilter or mesh()) instead of every LateUpdate, for a tube that changes every frame but is
    // seldom looked at (nothing draws on the headless platform; a drawing front end reads it).
    bool buildWhenRead = false;

    int channelCount() const { return static_cast<int>(channels_.size()); }
    // A channel outside the list is logged and answers none.
    Channel* GetChannel(int index);
    const Channel* GetChannel(int index) const;
    Channel& AddChannel();
    Channel& AddChannel(const Channel& channel);
    void RemoveChannel(int index);

    // Builds the mesh now.
    void Rebuild();
    // The built mesh, brought up to date first when it builds on read; none before the first build.
    Mesh* mesh();
    // Builds done so far (a frame without changes builds nothing).
    int buildCount() const { return buildCount_; }

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    SplineComputer* Spline();
    bool Stale();

    // Rebuilds the parts that depend only on the ring count and each channel's sides: the
    // triangles, the texture coordinates and the unit circle of each channel.
    void BuildLayout(const std::vector<SplineSample>& samples);

    std::vector<Channel> channels_;
    Ref<Mesh> mesh_;
    uint64_t builtVersion_ = 0;
    std::vector<Channel> builtChannels_;
    int buildCount_ = 0;
    // What the triangles and texture coordinates of the mesh were made for, and the mesh's
    // version after the last build (a change from elsewhere asks for a whole build).
    size_t layoutRings_ = 0;
    std::vector<int> layoutSides_;
    uint64_t meshVersion_ = 0;
    bool layoutKnown_ = false;
    // Reused between builds.
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uvs_;
    std::vector<int32_t> triangles_;
    // Per channel, cos and sin of each vertex's angle around the tube (sides + 1 of them).
    std::vector<Vector2> circle_;
};

}  // namespace platform
