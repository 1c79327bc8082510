/*
 * Sweeps a tube of vertex rings along the samples of a SplineComputer, one ring per sample for
 * each channel, and puts the mesh on a MeshFilter. LateUpdate, mesh() and a hook on the filter all
 * lead to Rebuild once Stale sees a changed spline or channel list. Rebuild rewrites positions and
 * normals every time, but has BuildLayout redo texture coordinates, triangles and unit circles
 * only when ring or side counts change or the mesh was altered elsewhere.
 */
#include "platform/splines/SplineMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/splines/SplineComputer.h"

namespace platform {

SplineMesh::Channel* SplineMesh::GetChannel(int index) {
    return const_cast<Channel*>(std::as_const(*this).GetChannel(index));
}

const SplineMesh::Channel* SplineMesh::GetChannel(int index) const {
    if (index < 0 || index >= channelCount()) {
        Debug::LogError("SplineMesh: no channel " + std::to_string(index) + " of " +
                        std::to_string(channelCount()));
        return nullptr;
    }
    return &channels_[static_cast<size_t>(index)];
}

SplineMesh::Channel& SplineMesh::AddChannel() {
    return AddChannel(Channel{});
}

// The reference points into channels_, so a later add or remove can invalidate it.
SplineMesh::Channel& SplineMesh::AddChannel(const Channel& channel) {
    channels_.push_back(channel);
    return channels_.back();
}

void SplineMesh::RemoveChannel(int index) {
    // GetChannel has logged a bad index by now, so erase gets only valid positions.
    if (!GetChannel(index)) return;
    channels_.erase(channels_.begin() + index);
}

SplineComputer* SplineMesh::Spline() {
    if (!spline) spline = GetComponent<SplineComputer>();
    return spline.Get();
}

// Channels are compared by value, so edits made through a reference are noticed without a flag.
// Asking for the version also resolves world points the spline still holds back.
bool SplineMesh::Stale() {
    const SplineComputer* s = Spline();
    return !mesh_ || !s || s->version() != builtVersion_ || builtChannels_ != channels_;
}

void SplineMesh::LateUpdate() {
    // The first build happens here even with buildWhenRead, because Rebuild is what creates the
    // mesh and installs the filter's hook.
    if (!autoUpdate || (buildWhenRead && mesh_)) return;
    if (Stale()) Rebuild();
}

Mesh* SplineMesh::mesh() {
    if (buildWhenRead && autoUpdate && mesh_ && Stale()) Rebuild();
    return mesh_.Get();
}

void SplineMesh::OnDestroy() {
    // The hook goes first, so that a later read of the filter cannot start a rebuild on a
    // destroyed mesh.
    if (MeshFilter* filter = GetComponent<MeshFilter>()) filter->SetBeforeRead({});
    if (Mesh* m = mesh_.Get()) Object::Destroy(m);
    mesh_.Reset();
}

void SplineMesh::BuildLayout(const std::vector<SplineSample>& samples) {
    const size_t rings = samples.size();
    layoutRings_ = rings;
    layoutSides_.clear();
    uvs_.clear();
    triangles_.clear();
    circle_.clear();
    if (rings < 2) return;
    for (const Channel& c : channels_) {
        const int sides = std::max(3, c.sides);
        layoutSides_.push_back(sides);
        const auto first = static_cast<int32_t>(uvs_.size());
        // The seam vertex is doubled: k = 0 and k = sides share a place but carry u = 0 and u = 1.
        const int perRing = sides + 1;
        for (int k = 0; k <= sides; ++k) {
            const float angle =
                2.f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(sides);
            circle_.emplace_back(std::cos(angle), std::sin(angle));
        }
        for (size_t r = 0; r < rings; ++r) {
            const auto t = static_cast<float>(samples[r].percent);
            for (int k = 0; k <= sides; ++k)
                uvs_.emplace_back(static_cast<float>(k) / static_cast<float>(sides), t);
        }
        for (size_t r = 0; r + 1 < rings; ++r) {
            for (int k = 0; k < sides; ++k) {
                // With 4 sides a ring has 5 vertices; for first = 0, r = 1, k = 2 the corners are
                // 7, 8, 12 and 13, giving triangles 7, 8, 12 and 8, 13, 12.
                const auto a = static_cast<int32_t>(first + static_cast<int32_t>(r) * perRing + k);
                const int32_t b = a + 1, c2 = a + perRing, d = c2 + 1;
                triangles_.insert(triangles_.end(), {a, b, c2, b, d, c2});
            }
        }
    }
}

void SplineMesh::Rebuild() {
    if (!mesh_) {
        mesh_ = Mesh::Create(gameObject().name() + " Tube");
        MeshFilter* filter = GetComponent<MeshFilter>();
        if (!filter) filter = gameObject().AddComponent<MeshFilter>();
        filter->SetSharedMesh(mesh_.Get());
        // Whoever reads the tube through the filter sees it current, whether it builds on read or not.
        filter->SetBeforeRead([self = Ref<SplineMesh>(this)] {
            if (SplineMesh* tube = self.Get(); tube && tube->buildWhenRead && tube->autoUpdate && tube->Stale())
                tube->Rebuild();
        });
        layoutKnown_ = false;
    }
    ++buildCount_;
    builtChannels_ = channels_;
    SplineComputer* s = Spline();
    // 0 stands for no spline; a spline's own count starts at 1.
    builtVersion_ = s ? s->version() : 0;
    static const std::vector<SplineSample> kNoSamples;
    const std::vector<SplineSample>& samples = s ? s->LocalSamples() : kNoSamples;
    const size_t rings = samples.size();

    Mesh& m = *mesh_;
    // Equal ring counts mean equal percents, so the texture coordinates still fit: 4 points at
    // rate 10 and 3 points at rate 15 both give 31 rings.
    bool sameLayout = layoutKnown_ && m.version() == meshVersion_ && layoutRings_ == rings &&
                      layoutSides_.size() == (rings < 2 ? 0 : channels_.size()) &&
                      m.triangles().size() == triangles_.size() && m.uv().size() == uvs_.size();
    for (size_t i = 0; sameLayout && i < layoutSides_.size(); ++i)
        sameLayout = layoutSides_[i] == std::max(3, channels_[i].sides);
    if (!sameLayout) BuildLayout(samples);

    vertices_.resize(uvs_.size());
    normals_.resize(uvs_.size());
    // Runs through the vertices in BuildLayout's order (channel, ring, side), which the triangle
    // indices rely on.
    size_t v = 0;
    const Vector2* circle = circle_.data();
    for (size_t ci = 0; ci < layoutSides_.size(); ++ci) {
        const Channel& c = channels_[ci];
        const int perRing = layoutSides_[ci] + 1;
        for (size_t r = 0; r < rings; ++r) {
            const SplineSample& sample = samples[r];
            const auto t = static_cast<float>(sample.percent);
            // Scales from 1 to 2 give 1.5 halfway; with radius 0.5 and size 1 the half width there
            // is 0.75.
            const Vector2 scale = c.minScale + (c.maxScale - c.minScale) * t;
            const float halfWidth = c.radius * scale.x * sample.size;
            const float halfHeight = c.radius * scale.y * sample.size;
            // right x up = forward, so the faces wind outwards.
            const Vector3 up = sample.up;
            const Vector3 right = glm::cross(up, sample.forward);
            const Vector3 centre = sample.position + right * c.offset.x + up * c.offset.y;
            // Plain floats: the loop runs for every vertex of every live tube, every frame.
            const float ax = right.x * halfWidth, ay = right.y * halfWidth, az = right.z * halfWidth;
            const float bx = up.x * halfHeight, by = up.y * halfHeight, bz = up.z * halfHeight;
            const float rx = right.x, ry = right.y, rz = right.z, ux = up.x, uy = up.y, uz = up.z;
            const float cx = centre.x, cy = centre.y, cz = centre.z;
            Vector3* outVertex = vertices_.data() + v;
            Vector3* outNormal = normals_.data() + v;
            for (int k = 0; k < perRing; ++k) {
                const float cs = circle[k].x, sn = circle[k].y;
                outVertex[k].x = cx + ax * cs + bx * sn;
                outVertex[k].y = cy + ay * cs + by * sn;
                outVertex[k].z = cz + az * cs + bz * sn;
                // The half sizes are left out, which keeps the normal at unit length.
                outNormal[k].x = rx * cs + ux * sn;
                outNormal[k].y = ry * cs + uy * sn;
                outNormal[k].z = rz * cs + uz * sn;
            }
            v += static_cast<size_t>(perRing);
        }
        // One circle serves all rings of a channel, so it moves on only here.
        circle += perRing;
    }

    m.AssignVertices(vertices_);
    m.AssignNormals(normals_);
    if (!sameLayout) {
        m.SetUV(uvs_);
        m.SetTriangles(triangles_);
    }
    // Taken after the writes above, so that they do not pass for an outside change next time.
    meshVersion_ = m.version();
    layoutKnown_ = true;
}

}  // namespace platform
