/*
 * Checks mesh data and the bounds renderers report. The mesh tests cover winding, refused input
 * and copies made on demand; the renderer tests follow local bounds through the transforms into
 * world space, for meshes, sprites and lines. Bad calls must log an error and leave the data as it
 * was, so the log count tells how many were refused.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mesh, BuiltinShapesFaceOutwardWithTheirDocumentedSize) {
    Engine engine;
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
    for (auto& c : cases) {
        Mesh* mesh = Mesh::Builtin(c.type);
        SCOPED_TRACE(mesh->name());
        ExpectNear(mesh->bounds().size(), c.size);
        ExpectNear(mesh->bounds().center, {0, 0, 0});
        ASSERT_FALSE(mesh->triangles().empty());
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            // The winding order decides which way this normal points, so two swapped indices would
            // turn it inward and fail the check below.
            Vector3 n = glm::cross(b - a, d - a);
            // The solid shapes are centred on the origin, so a triangle's centroid serves as its
            // outward direction. The plane and the quad are flat: their centroids lie in their own
            // surface and would give a dot product of 0, so they need fixed directions.
            Vector3 outward = c.type == PrimitiveType::Plane  ? Vector3(0, 1, 0)
                              : c.type == PrimitiveType::Quad ? Vector3(0, 0, -1)
                                                              : (a + b + d) / 3.f;
            // The strict comparison also rejects a triangle without area, whose normal is zero.
            ASSERT_GT(glm::dot(n, outward), 0) << "triangle " << i / 3;
        }
        EXPECT_EQ(Mesh::Builtin(c.type), mesh) << "one shared mesh per shape";
    }
}

TEST(Mesh, BadTrianglesAreRefusedAndFiltersCopyOnDemand) {
    Engine engine;
    ScopedLogCapture log;
    Mesh* mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Index 3 is past the last of the three vertices, and the next call's two indices do not make
    // a triangle. Each list is refused whole, and the first one stays.
    mesh->SetTriangles({0, 1, 3});
    mesh->SetTriangles({0, 1});
    EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(log->Count(LogType::Error), 2);
    mesh->RecalculateNormals();
    // Cross product of the edges (0, 1, 0) and (1, 0, 0): z = 0 * 0 - 1 * 1 = -1.
    ExpectNear(mesh->normals()[0], {0, 0, -1});
    // Channels count from 0 but the accessors from 1, so channel 1 is read back as uv2.
    mesh->SetUVs(1, {{0, 0.2f}, {0, 0.8f}, {1, 0.5f}});
    EXPECT_EQ(mesh->uv2().size(), 3u);
    mesh->SetUVs(9, {});
    EXPECT_EQ(log->Count(LogType::Error), 3);

    auto* filter = GameObject::Create("f")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(mesh);
    // The first call gives the filter its own copy, and later calls return the same one. The
    // shared mesh is left alone.
    Mesh* own = filter->mesh();
    EXPECT_NE(own, mesh);
    EXPECT_EQ(own->name(), "tri Instance");
    EXPECT_EQ(own->vertices(), mesh->vertices());
    EXPECT_EQ(filter->mesh(), own);
}

TEST(Renderer, BoundsFollowTheTransformChain) {
    Engine engine;
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* go = GameObject::Create("cube", &parent->transform());
    go->transform().SetLocalEulerAngles({0, 0, 90});
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Builtin(PrimitiveType::Capsule));
    auto* r = go->AddComponent<MeshRenderer>();
    ExpectNear(r->localBounds().size(), {1, 2, 1});
    // Turned a quarter about z and doubled: 4 wide, 2 high.
    ExpectNear(r->bounds().center, {10, 0, 0});
    // The local size (1, 2, 1) becomes (2, 1, 1) after the quarter turn, and the parent's scale
    // makes it (4, 2, 2).
    ExpectNear(r->bounds().size(), {4, 2, 2});

    auto* sprite = GameObject::Create("bg")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->bounds().size(), Vector3(0)) << "no sprite, no size";
    // 200 by 100 pixels at 100 per unit give 2 by 1 units. The pivot (0, 0) puts the lower left
    // corner at the object's origin, so the bounds start at 0 and are not centred.
    sprite->SetSprite(Sprite::Create("bg", {0, 0, 200, 100}, {0, 0}, 100));
    ExpectNear(sprite->localBounds().min(), {0, 0, 0});
    ExpectNear(sprite->localBounds().max(), {2, 1, 0});
}

TEST(Renderer, LinePositionsAndTheirBounds) {
    Engine engine;
    ScopedLogCapture log;
    auto* go = GameObject::Create("rope");
    go->transform().SetPosition({0, 5, 0});
    auto* line = go->AddComponent<LineRenderer>();
    // The points are now relative to the object at y = 5, so their heights 0 and -1 become 5 and 4
    // in the world bounds.
    line->SetUseWorldSpace(false);
    // With no width the bounds must match the box around the points exactly.
    line->SetStartWidth(0);
    line->SetEndWidth(0);
    line->SetPositionCount(3);
    line->SetPosition(0, {-1, 0, 0});
    line->SetPosition(2, {1, -1, 0});
    // With a count of 3 the last index is 2, so this call is refused with an error. Point 1 was
    // never set and reads as zero.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_TRUE(log->Contains(LogType::Error, "position 3"));
    EXPECT_EQ(line->GetPosition(1), Vector3(0));
    ExpectNear(line->bounds().min(), {-1, 4, 0});
    ExpectNear(line->bounds().max(), {1, 5, 0});
    // Shrinking the count keeps the points that still fit and drops the rest.
    line->SetPositionCount(1);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{-1, 0, 0}}));
}

}  // namespace
