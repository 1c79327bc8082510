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

SplineMesh::Channel& SplineMesh::AddChannel(const Channel& channel) {
    channels_.push_back(channel);
    return channels_.back();
}

void SplineMesh::RemoveChannel(int index) {
    if (!GetChannel(index)) return;
    channels_.erase(channels_.begin() + index);
}

SplineComputer* SplineMesh::Spline() {
    if (!spline) spline = GetComponent<SplineComputer>();
    return spline.Get();
}

bool SplineMesh::Stale() {
    const SplineComputer* s = Spline();
    return !mesh_ || !s || s->version() != builtVersion_ || builtChannels_ != channels_;
}

void SplineMesh::LateUpdate() {
    if (autoUpdate && Stale()) Rebuild();
}

void SplineMesh::OnDestroy() {
    if (Mesh* m = mesh_.Get()) Object::Destroy(m);
    mesh_.Reset();
}

void SplineMesh::Rebuild() {
    if (!mesh_) {
        mesh_ = Mesh::Create(gameObject().name() + " Tube");
        MeshFilter* filter = GetComponent<MeshFilter>();
        if (!filter) filter = gameObject().AddComponent<MeshFilter>();
        filter->SetSharedMesh(mesh_.Get());
    }
    ++buildCount_;
    builtChannels_ = channels_;
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    triangles_.clear();
    SplineComputer* s = Spline();
    builtVersion_ = s ? s->version() : 0;
    if (s) {
        const std::vector<SplineSample>& samples = s->LocalSamples();
        const size_t rings = samples.size();
        for (const Channel& c : channels_) {
            if (rings < 2) break;
            const int sides = std::max(3, c.sides);
            const auto first = static_cast<int32_t>(vertices_.size());
            const int perRing = sides + 1;
            for (size_t r = 0; r < rings; ++r) {
                const SplineSample& sample = samples[r];
                const auto t = static_cast<float>(sample.percent);
                const Vector2 scale = c.minScale + (c.maxScale - c.minScale) * t;
                const float halfWidth = c.radius * scale.x * sample.size;
                const float halfHeight = c.radius * scale.y * sample.size;
                // right x up = forward, so the faces below wind outwards.
                const Vector3 up = sample.up;
                const Vector3 right = glm::cross(up, sample.forward);
                const Vector3 centre = sample.position + right * c.offset.x + up * c.offset.y;
                for (int k = 0; k <= sides; ++k) {
                    const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(k) /
                                        static_cast<float>(sides);
                    const float cs = std::cos(angle), sn = std::sin(angle);
                    vertices_.push_back(centre + right * (cs * halfWidth) + up * (sn * halfHeight));
                    normals_.push_back(right * cs + up * sn);
                    uvs_.emplace_back(static_cast<float>(k) / static_cast<float>(sides), t);
                }
            }
            for (size_t r = 0; r + 1 < rings; ++r) {
                for (int k = 0; k < sides; ++k) {
                    const auto a = static_cast<int32_t>(first + static_cast<int32_t>(r) * perRing + k);
                    const int32_t b = a + 1, c2 = a + perRing, d = c2 + 1;
                    triangles_.insert(triangles_.end(), {a, b, c2, b, d, c2});
                }
            }
        }
    }
    Mesh& m = *mesh_;
    m.SetVertices(vertices_);
    m.SetNormals(normals_);
    m.SetUV(uvs_);
    m.SetTriangles(triangles_);
}

}  // namespace platform
