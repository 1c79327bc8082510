/*
 * Builds primitive shapes, reads meshes from JSON and keeps each mesh's derived data and change
 * counters in step with its lists. Shape builders fill a scratch Builder, whose lists then pass
 * through the mesh's ordinary setters. Vertices must be set before triangles, because the triangle
 * setter checks its indices against the current vertex count. Changes to vertices, triangles or
 * bounds raise both the mesh's own version and a counter shared by all meshes, which caches can
 * compare. A mesh filter swaps its shared mesh for a private copy when one is asked for.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The three vertex lists grow together in Add, so one index names a position with its normal and
// texture coordinates.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<int32_t> triangles;

    int32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int32_t>(positions.size() - 1);
    }
    // For convex shapes around the origin: winds each triangle to face outwards and
    // skips degenerate ones (the poles of a sphere).
    void Outward(int32_t a, int32_t b, int32_t c) {
        // The cross product is perpendicular to the triangle and its squared length is near zero
        // when two corners coincide. If it points against the centroid, seen from the origin,
        // swapping two corners reverses the winding. A flat shape through the origin gives a dot
        // product of 0, so this test cannot orient it.
        Vector3 pa = positions[a], pb = positions[b], pc = positions[c];
        Vector3 n = glm::cross(pb - pa, pc - pa);
        if (glm::dot(n, n) < 1e-12f) return;
        if (glm::dot(n, (pa + pb + pc) / 3.f) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Takes the corners in order around the edge and splits along a-c; in any other order the two
    // triangles would not tile the quad.
    void Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
        Outward(a, b, c);
        Outward(a, c, d);
    }
};

void BuildCube(Builder& m) {
    // Each row is a face normal n and two edge directions u and v with cross(u, v) = n. For the
    // first row, +y cross +z gives +x.
    const Vector3 axes[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (auto& face : axes) {
        Vector3 n = face[0], u = face[1], v = face[2], c = n * 0.5f;
        // Corners are not shared between faces, which gives 24 vertices instead of 8, so each face
        // keeps its own flat normal and full 0..1 texture square.
        int32_t a = m.Add(c - 0.5f * u - 0.5f * v, n, {0, 0});
        int32_t b = m.Add(c + 0.5f * u - 0.5f * v, n, {1, 0});
        int32_t d = m.Add(c + 0.5f * u + 0.5f * v, n, {1, 1});
        int32_t e = m.Add(c - 0.5f * u + 0.5f * v, n, {0, 1});
        m.Quad(a, b, d, e);
    }
}

// Latitude rings from the top pole down; `halfHeight` splits the sphere at the
// equator into two caps that far apart (a capsule), 0 for a sphere.
void BuildRoundShape(Builder& m, float radius, float halfHeight) {
    const int rings = 12, segments = 24;
    std::vector<std::pair<float, float>> rows;  // polar angle, y offset
    // The equator, i = 6, is pushed by both loops, giving 14 rows. In a capsule the two equator
    // rows sit at +halfHeight and -halfHeight, and the band between them forms the straight side.
    for (int i = 0; i <= rings / 2; ++i) rows.push_back({kPi * i / rings, halfHeight});
    for (int i = rings / 2; i <= rings; ++i) rows.push_back({kPi * i / rings, -halfHeight});
    // With no gap the two equator rows coincide, so one is dropped, leaving 13 rows.
    if (halfHeight == 0) rows.erase(rows.begin() + rings / 2);
    int first = static_cast<int>(m.positions.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        auto [theta, offset] = rows[r];
        // Runs to j = segments inclusive: the last column repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam. A row therefore has
        // 25 vertices.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * j / segments;
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            // The normal ignores the offset, since each cap is a half sphere around its own
            // shifted centre. The v coordinate follows the row number, not the distance along the
            // surface.
            m.Add(n * radius + Vector3(0, offset, 0), n,
                  {static_cast<float>(j) / segments, 1.f - static_cast<float>(r) / (rows.size() - 1)});
        }
    }
    int stride = segments + 1;
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int j = 0; j < segments; ++j) {
            // With a stride of 25, row 2 and column 3 give a = first + 53, and the vertex below it
            // is first + 78. At the poles one triangle of each quad has two coinciding corners,
            // and Outward drops it.
            int32_t a = first + static_cast<int32_t>(r) * stride + j;
            m.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
}

void BuildCylinder(Builder& m) {
    const int segments = 24;
    // Here h is half the height, so the cylinder runs from y = -1 to y = 1.
    const float r = 0.5f, h = 1.f;
    int first = static_cast<int>(m.positions.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = 2 * kPi * j / segments;
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        m.Add(n * r + Vector3(0, h, 0), n, {static_cast<float>(j) / segments, 1});
        m.Add(n * r - Vector3(0, h, 0), n, {static_cast<float>(j) / segments, 0});
    }
    for (int j = 0; j < segments; ++j) {
        // Side vertices alternate top and bottom, so column j starts at 2 * j: for j = 1 the
        // corners are 2 (top), 4 (next top), 5 (next bottom) and 3 (bottom), counted from first.
        int32_t a = first + 2 * j;
        m.Quad(a, a + 2, a + 3, a + 1);
    }
    // The caps repeat the rim positions with vertical normals; sharing the side's vertices would
    // shade the edge as if it were rounded.
    for (float side : {1.f, -1.f}) {
        Vector3 n(0, side, 0);
        int32_t centre = m.Add({0, side * h, 0}, n, {0.5f, 0.5f});
        int32_t ring = static_cast<int32_t>(m.positions.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * j / segments;
            m.Add({std::cos(phi) * r, side * h, std::sin(phi) * r}, n,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int j = 0; j < segments; ++j) m.Outward(centre, ring + j, ring + j + 1);
    }
}

// Writes its triangles directly because the plane lies in y = 0 and passes through the origin,
// where Outward cannot tell the sides apart. The grid has 11 x 11 = 121 vertices and 200
// triangles.
void BuildPlane(Builder& m) {
    const int cells = 10;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            m.Add({-5.f + i, 0, -5.f + j}, {0, 1, 0}, {1.f - i / 10.f, 1.f - j / 10.f});
    // Vertices were added with j running fastest, so at(1, 0) is 11 and at(2, 3) is 25.
    auto at = [&](int i, int j) { return static_cast<int32_t>(i * (cells + 1) + j); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // cross(+z, +z+x) = +y: the plane faces up.
            m.triangles.insert(m.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            m.triangles.insert(m.triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
}

void BuildQuad(Builder& m) {
    Vector3 n(0, 0, -1);
    int32_t a = m.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    int32_t b = m.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    int32_t c = m.Add({0.5f, 0.5f, 0}, n, {1, 1});
    int32_t d = m.Add({0.5f, -0.5f, 0}, n, {1, 0});
    m.triangles = {a, b, c, a, c, d};  // cross(+y, +x) = -z: faces the default camera
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Primitive";
}

std::vector<Vector3> ReadVector3s(const nlohmann::json& list, const char* what) {
    std::vector<Vector3> out;
    if (!list.is_array()) throw ArgumentException(std::string("\"") + what + "\" is not a list");
    for (auto& v : list) {
        // Only the element count is checked here; a text among the three passes this test and
        // makes the json library throw from get.
        if (!v.is_array() || v.size() != 3)
            throw ArgumentException(std::string("a point of \"") + what + "\" is not three numbers");
        out.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
    return out;
}

std::vector<Vector2> ReadVector2s(const nlohmann::json& list, const char* what) {
    std::vector<Vector2> out;
    if (!list.is_array()) throw ArgumentException(std::string("\"") + what + "\" is not a list");
    for (auto& v : list) {
        if (!v.is_array() || v.size() != 2)
            throw ArgumentException(std::string("a point of \"") + what + "\" is not two numbers");
        out.push_back({v[0].get<float>(), v[1].get<float>()});
    }
    return out;
}

// Lists of the wrong form throw, while well-formed triangles with bad indices are logged by
// SetTriangles and the rest of the mesh stays loaded.
void ReadMeshJson(std::string_view text, Object& target) {
    auto& mesh = dynamic_cast<Mesh&>(target);
    auto doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw ArgumentException("a mesh is a JSON object");
    if (auto v = doc.find("vertices"); v != doc.end()) mesh.SetVertices(ReadVector3s(*v, "vertices"));
    if (auto n = doc.find("normals"); n != doc.end()) mesh.SetNormals(ReadVector3s(*n, "normals"));
    if (auto u = doc.find("uv"); u != doc.end()) mesh.SetUV(ReadVector2s(*u, "uv"));
    if (auto u = doc.find("uv2"); u != doc.end()) mesh.SetUV2(ReadVector2s(*u, "uv2"));
    // Read last because the indices are checked against the vertices set above; without them any
    // index would be rejected.
    if (auto t = doc.find("triangles"); t != doc.end()) {
        if (!t->is_array()) throw ArgumentException("\"triangles\" is not a list");
        mesh.SetTriangles(t->get<std::vector<int32_t>>());
    }
}

const bool registered = [] {
    TypeRegistry::Register<Mesh>(ReadMeshJson);
    return true;
}();

}  // namespace

Mesh* Mesh::Create(std::string name) {
    (void)registered;
    auto* mesh = ScriptableObject::CreateInstance<Mesh>();
    mesh->SetName(std::move(name));
    return mesh;
}

Mesh* Mesh::Create(const Mesh* source) {
    if (!platform::IsAlive(source)) {
        Debug::LogError("Mesh: copy of a missing mesh; an empty mesh is made instead");
        return Create();
    }
    // The lists are copied in full, so editing the copy leaves the source alone. Hide flags and
    // the version count are not carried over.
    auto* mesh = Create(source->name());
    mesh->vertices_ = source->vertices_;
    mesh->normals_ = source->normals_;
    mesh->colors_ = source->colors_;
    for (int c = 0; c < kUvChannels; ++c) mesh->uvs_[c] = source->uvs_[c];
    mesh->triangles_ = source->triangles_;
    // Copied rather than recomputed, so bounds set by hand through SetBounds survive.
    mesh->bounds_ = source->bounds_;
    return mesh;
}

Mesh* Mesh::Builtin(PrimitiveType type) {
    static Ref<Mesh> cache[6];
    // The enumerator is used as the index, so the six cache slots depend on PrimitiveType keeping
    // the values 0 to 5.
    auto& slot = cache[static_cast<int>(type)];
    if (slot) return slot.Get();
    Builder b;
    switch (type) {
        case PrimitiveType::Sphere:
            BuildRoundShape(b, 0.5f, 0);
            break;
        case PrimitiveType::Capsule:
            BuildRoundShape(b, 0.5f, 0.5f);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveType::Cube:
            BuildCube(b);
            break;
        case PrimitiveType::Plane:
            BuildPlane(b);
            break;
        case PrimitiveType::Quad:
            BuildQuad(b);
            break;
    }
    Mesh* mesh = Create(PrimitiveName(type));
    mesh->SetVertices(std::move(b.positions));
    mesh->SetNormals(std::move(b.normals));
    mesh->SetUV(std::move(b.uvs));
    mesh->SetTriangles(std::move(b.triangles));
    mesh->SetDontUnloadUnusedAsset(true);
    slot = mesh;
    return mesh;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    // Also raises the change counters, so no separate Changed() call is needed here.
    RecalculateBounds();
}

// The span must not view this mesh's own vertex list, because assigning a vector from its own
// range is not allowed.
void Mesh::AssignVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
}

const std::vector<Vector2>& Mesh::GetUVs(int channel) const {
    // Static so that the returned reference stays valid after the call.
    static const std::vector<Vector2> none;
    if (channel < 0 || channel >= kUvChannels) {
        Debug::LogError("Mesh: texture coordinate channel " + std::to_string(channel) + " does not exist");
        return none;
    }
    return uvs_[channel];
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
    if (channel < 0 || channel >= kUvChannels) {
        Debug::LogError("Mesh: texture coordinate channel " + std::to_string(channel) + " does not exist");
        return;
    }
    uvs_[channel] = std::move(uv);
}

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name() +
                        "': the triangle list is not a multiple of 3; triangles are kept as they were");
        return;
    }
    // The whole list is checked before anything is stored, so a rejected list leaves no partial
    // change. With 4 vertices, indices 0 to 3 pass and 4 or -1 is refused. An empty list passes
    // and removes the triangles.
    for (int32_t index : triangles)
        if (index < 0 || index >= vertexCount()) {
            Debug::LogError("Mesh '" + name() + "': a triangle names vertex " + std::to_string(index) +
                            " of " + std::to_string(vertexCount()) + "; triangles are kept as they were");
            return;
        }
    triangles_ = std::move(triangles);
    Changed();
}

void Mesh::RecalculateBounds() {
    // Comes before the early return so that emptying the mesh counts as a change too.
    Changed();
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: points (2,
    // 1, 0) and (4, 3, 0) give a minimum of (2, 1, 0).
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size(), Vector3(0));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        auto a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Left unnormalised on purpose of the weighting: its length is twice the triangle's area,
        // so a triangle of area 2 pulls a shared vertex's normal twice as hard as one of area 1.
        Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (auto& n : sum) {
        float len = glm::length(n);
        // A vertex used by no triangle, or whose face normals cancel out, gets a zero normal
        // instead of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0);
    }
    normals_ = std::move(sum);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    for (auto& uv : uvs_) uv.clear();
    triangles_.clear();
    bounds_ = {};
    Changed();
}

Mesh* MeshFilter::mesh() {
    // The copy is reused only while it is still the shared mesh; after SetSharedMesh puts in
    // another, the next call copies that one. Testing instance_ first keeps two empty references
    // from counting as a match.
    if (instance_ && sharedMesh_.Get() == instance_.Get()) return instance_.Get();
    Mesh* shared = sharedMesh_.Get();
    Mesh* copy = shared ? Mesh::Create(shared) : Mesh::Create();
    copy->SetName((shared ? shared->name() : std::string()) + " Instance");
    instance_ = copy;
    // The filter now points at its copy, so later reads of the shared mesh see edits made through
    // the returned pointer, while other users of the original do not.
    sharedMesh_ = copy;
    return copy;
}

}  // namespace platform
