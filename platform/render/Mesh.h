#pragma once
// Meshes as data (vertices, triangles, normals, texture coordinates, colours and
// local bounds) and the MeshFilter that hands one to a renderer or collider.
// Triangles wind so that cross(b - a, c - a) points out of the front face.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"

namespace platform {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// An engine-owned asset: made with Create or loaded from resources/<path>.json:
//   {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...], "normals": [...],
//    "uv": [[u, v], ...], "uv2": [[u, v], ...]}
// Triangles naming missing vertices are logged and dropped.
class Mesh : public ScriptableObject {
  public:
    static constexpr int kUvChannels = 4;

    static Mesh* Create(std::string name = {});
    static Mesh* Create(const Mesh* source);
    // The shared built-in mesh of a primitive shape (one per engine): a unit cube,
    // a sphere of diameter 1, a cylinder and a capsule of height 2 and diameter 1
    // standing on y, a 10 x 10 plane facing +y and a unit quad facing -z.
    static Mesh* Builtin(PrimitiveType type);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Also recomputes the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    // As SetVertices and SetNormals, copied into the mesh's own lists, whose storage is kept: a
    // mesh rewritten every frame allocates nothing once its size is reached.
    void AssignVertices(std::span<const Vector3> vertices);
    void AssignNormals(std::span<const Vector3> normals) { normals_.assign(normals.begin(), normals.end()); }
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); }

    const std::vector<Vector2>& uv() const { return uvs_[0]; }
    void SetUV(std::vector<Vector2> uv) { uvs_[0] = std::move(uv); }
    // The second texture coordinates.
    const std::vector<Vector2>& uv2() const { return uvs_[1]; }
    void SetUV2(std::vector<Vector2> uv) { uvs_[1] = std::move(uv); }
    // Channel 0 to 3; another channel is logged and answers an empty list.
    const std::vector<Vector2>& GetUVs(int channel) const;
    void SetUVs(int channel, std::vector<Vector2> uv);

    const std::vector<int32_t>& triangles() const { return triangles_; }
    // A list that is not whole triangles or names missing vertices is logged and
    // leaves the triangles as they were.
    void SetTriangles(std::vector<int32_t> triangles);
    int subMeshCount() const { return 1; }

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) {
        bounds_ = bounds;
        Changed();
    }
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex.
    void RecalculateNormals();
    void Clear();

    bool isReadable() const { return true; }
    // Grows whenever the vertices, triangles or bounds change (for caches of shapes).
    uint64_t version() const { return version_; }
    // Grows whenever any mesh changes.
    static uint64_t anyVersion() { return anyVersion_; }
    // Some object now draws its shape from another mesh (or a mesh went away): counts as a change
    // of any mesh.
    static void NoteShapeSourcesChanged() { ++anyVersion_; }
    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    Mesh() = default;
    ~Mesh() override { NoteShapeSourcesChanged(); }

  private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_[kUvChannels];
    std::vector<int32_t> triangles_;
    Bounds bounds_;
    HideFlags hideFlags_ = HideFlags::None;
    uint64_t version_ = 0;
    static inline uint64_t anyVersion_ = 1;
    void Changed() {
        ++version_;
        ++anyVersion_;
    }
};

class MeshFilter : public Component {
  public:
    // The mesh, after the read hook (if any) has brought it up to date.
    Mesh* sharedMesh() const {
        if (beforeRead_ && !reading_) {
            reading_ = true;
            beforeRead_();
            reading_ = false;
        }
        return sharedMesh_.Get();
    }
    void SetSharedMesh(Mesh* mesh) {
        sharedMesh_ = mesh;
        Mesh::NoteShapeSourcesChanged();
    }
    // Called before each read of the shared mesh, for a generator that builds its mesh only when
    // someone looks at it (empty: none). Not called again from within itself.
    void SetBeforeRead(std::function<void()> hook) {
        beforeRead_ = std::move(hook);
        Mesh::NoteShapeSourcesChanged();
    }
    bool hasReadHook() const { return static_cast<bool>(beforeRead_); }
    // This filter's own copy, made from the shared mesh on first use (named
    // "<name> Instance"); later calls answer the same copy.
    Mesh* mesh();
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

  private:
    Ref<Mesh> sharedMesh_;
    Ref<Mesh> instance_;
    std::function<void()> beforeRead_;
    mutable bool reading_ = false;
};

}  // namespace platform
