/*
 * The tests place 3D colliders, cast rays at them and compare the hits with distances worked out
 * by hand or, for large meshes, with a triangle by triangle search. Rays go either through the
 * static Physics queries, which look at the whole scene, or through a single collider's own
 * Raycast. Several tests move, edit, disable or destroy objects between casts without ticking the
 * engine, so a cast has to see each change at once. The switches for triggers and back faces are
 * static on Physics, and the tests that turn them set them back afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Primitives.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

// Compares each axis on its own, so two points may lie up to about 1.7 times eps apart and still
// pass.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Position and layer are set before the collider is added, so it is already in place when it joins
// the scene. The caller names the collider type, as nothing in the arguments tells it.
template <class T>
T* Place(const char* name, Vector3 position, int layer = 0) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->SetLayer(layer);
    return go->AddComponent<T>();
}

TEST(PhysicsRaycast, CameraRayThroughAScreenPointHitsTheNearestSphere) {
    Engine engine;
    Screen::SetSize(1080, 1920);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();

    // Three spheres on the line through the screen point, made far to near, and one beside it.
    Vector3 target = cam->ScreenToWorldPoint({810, 1440, 10});
    // The screen point is three quarters across and up, and a depth of 10 from a camera at z = -10
    // puts the target on the plane z = 0. The spheres are then placed by their distance from the
    // camera along this direction.
    Vector3 dir = glm::normalize(target - Vector3(0, 0, -10));
    auto* far = Place<SphereCollider>("far", Vector3(0, 0, -10) + dir * 30.f);
    auto* nearest = Place<SphereCollider>("nearest", Vector3(0, 0, -10) + dir * 8.f);
    auto* middle = Place<SphereCollider>("middle", Vector3(0, 0, -10) + dir * 15.f);
    Place<SphereCollider>("aside", {-3, -3, 0});

    Ray ray = Camera::main()->ScreenPointToRay(Vector2(810, 1440));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, nearest);
    // The sphere's centre is 8 from the camera and its radius 0.5, so its surface is met at 7.5.
    ExpectNear(hit.point, Vector3(0, 0, -10) + dir * 7.5f);
    // The ray runs through the sphere's centre, so the normal points straight back along it.
    ExpectNear(hit.normal, -dir);
    EXPECT_NEAR(hit.distance, 7.5f - glm::distance(ray.origin, Vector3(0, 0, -10)), 1e-3f)
        << "rays start on the near plane";
    EXPECT_NEAR(Camera::main()->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane(), 1e-5f);
    EXPECT_EQ(hit.transform(), &nearest->transform());

    // Gathered in a set because the order of the hits is not part of what is checked here.
    std::set<Collider*> all;
    for (auto& h : Physics::RaycastAll(ray)) all.insert(h.collider);
    EXPECT_EQ(all, (std::set<Collider*>{far, middle, nearest}));
    // Reach counts from the ray's origin on the near plane. That origin is less than half a unit
    // from the camera along this ray, so the surface at 7.5 from the camera is still more than 7
    // away.
    EXPECT_FALSE(Physics::Raycast(ray, 7.f)) << "the nearest surface lies beyond the distance";
}

TEST(PhysicsRaycast, FixedBufferKeepsWhatFitsAndDropsTheRest) {
    Engine engine;
    // The boxes stand at z = 0, 2, 4 and so on up to 78, each one unit deep, with a gap of one
    // unit between neighbours.
    for (int i = 0; i < 40; ++i) Place<BoxCollider>("box", {0, 0, 2.f * i});
    std::array<RaycastHit, 32> buffer;
    Ray ray({0, 0, -5}, {0, 0, 1});

    int count = Physics::RaycastNonAlloc(ray, buffer);
    EXPECT_EQ(count, 32);
    // Counting distinct colliders shows that no box fills two places in the buffer.
    std::set<Collider*> distinct;
    for (int i = 0; i < count; ++i) distinct.insert(buffer[i].collider);
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 40u);
    // An empty buffer is allowed and gives a count of 0.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, std::span<RaycastHit>(buffer).first(0)), 0);
    // Box i is entered at 4.5 + 2 * i. Box 7 is entered at 18.5 and box 8 only at 20.5, which
    // leaves boxes 0 to 7.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer, 20.f), 8) << "boxes entered within 20 units";
}

// The nearest hit does not follow the order in which bounding volumes start along the ray: a long
// bar's bounding sphere starts far nearer than its face, and a small box in front of it must
// still win; of two faces equally near, the collider enabled first answers.
TEST(PhysicsRaycast, TheNearestHitWinsWhateverTheBoundsSuggest) {
    Engine engine;
    const Ray ray({0, 0, -10}, {0, 0, 1});
    // With a length of 20 the bar has a bounding sphere of radius about 10, though its front face
    // lies only 0.1 before its centre.
    auto bar = [](const char* name, float z) {
        auto* box = Place<BoxCollider>(name, {0, 0, z});
        box->SetSize({20, 0.2f, 0.2f});
        return box;
    };
    auto small = [](const char* name, float z) {
        auto* box = Place<BoxCollider>(name, {0, 0, z});
        box->SetSize({0.2f, 0.2f, 0.2f});
        return box;
    };
    RaycastHit hit;
    {
        auto* front = small("front", 0);
        // The bar's sphere starts about 0.5 along the ray, while its face comes at 10.4. The small
        // box has its face at 9.9, so a search that stops at the first bounds it meets would pick
        // the wrong one.
        auto* behind = bar("behind", 0.5f);
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider, front);
        EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);
        // Removed at once, without waiting for a tick, so the next block casts along an empty
        // line.
        Object::DestroyImmediate(&front->gameObject());
        Object::DestroyImmediate(&behind->gameObject());
    }
    {
        // Same front face: the small box was enabled first, though the bar's sphere starts nearer.
        auto* first = small("first", 0);
        // Both faces now lie at z = -0.1, a tie at distance 9.9 that only the order of enabling
        // can settle.
        bar("second", 0);
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider, first);
    }
}

TEST(PhysicsRaycast, OnlyEnabledCollidersOnActiveObjectsInTheMaskAnswer) {
    Engine engine;
    LayerMask::SetLayerName(8, "RuviPart");
    // A mask holds one bit for each layer, so layer 8 alone gives 256.
    const int ruviMask = LayerMask::GetMask({"RuviPart"});
    EXPECT_EQ(ruviMask, 1 << 8);

    auto* plain = Place<SphereCollider>("plain", {0, 0, 10});
    auto* ruvi = Place<SphereCollider>("ruvi", {0, 0, 20}, 8);
    // This sphere is the nearest of the three, so it wins whenever the mask lets it in.
    auto* ignored = Place<SphereCollider>("ignored", {0, 0, 5}, LayerMask::NameToLayer("Ignore Raycast"));
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, plain) << "the default mask skips Ignore Raycast";
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, ruviMask));
    EXPECT_EQ(hit.collider, ruvi);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider, ignored);

    // With triggers switched off for all queries, the ray passes through the sphere at 10 and
    // reaches the one at 20.
    plain->SetIsTrigger(true);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, ruvi);
    // The argument of a single call overrides the global switch, which is still off here.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, plain);
    Physics::SetQueriesHitTriggers(true);
    plain->SetIsTrigger(false);

    // One collider is taken out by its own flag and the other through its inactive object. The
    // third is still there, but the default mask skips it.
    plain->SetEnabled(false);
    ruvi->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_EQ(plain->bounds().size(), Vector3(0)) << "a disabled collider has empty bounds";
    plain->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    // No tick follows, so the cast has to skip the collider even if its removal is still pending.
    // The sphere on layer 8 is still inactive, so nothing else can answer.
    Object::Destroy(plain);
    EXPECT_FALSE(Physics::Raycast(ray)) << "destroyed colliders read as gone at once";

    // With every layer allowed, the sphere at z = 5 lies in the way. The misses here and in the
    // next line therefore come from the zero direction and the negative distance, not from an
    // empty scene.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit, 100.f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast(ray, -1.f, Physics::AllLayers));
}

TEST(PhysicsRaycast, ShapesPlacedByTheirTransformChain) {
    Engine engine;
    auto* root = GameObject::Create("root");
    root->transform().SetPosition({0, 0, 10});
    // Every child lands at twice its local position plus (0, 0, 10) and has twice its size. The
    // box with local position (5, 0, 0), for example, has its centre at (10, 0, 10).
    root->transform().SetLocalScale({2, 2, 2});

    struct Case {
        const char* name;
        Collider* collider;
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    auto child = [&](const char* name, Vector3 local, Vector3 euler = {}) {
        auto* go = GameObject::Create(name, &root->transform());
        go->transform().SetLocalPosition(local);
        go->transform().SetLocalEulerAngles(euler);
        return go;
    };
    // Sphere of radius 0.5 scaled 2: radius 1.
    auto* sphere = child("sphere", {0, 0, 0})->AddComponent<SphereCollider>();
    // Box 1 x 1 x 1 turned 45 degrees about y, scaled 2: its edge faces the ray at sqrt(2).
    auto* box = child("box", {5, 0, 0}, {0, 45, 0})->AddComponent<BoxCollider>();
    // Capsule lying along x (direction 0): radius 1, 4 long once scaled.
    auto* capsule = child("capsule", {0, 5, 0})->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    // The cube mesh's triangles, scaled 2.
    auto* meshGo = child("mesh", {0, -5, 0});
    auto* mesh = meshGo->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(Mesh::Builtin(PrimitiveType::Cube));
    // Centre and size are scaled too: the centre moves 2 towards the ray, to z = 8, and the depth
    // becomes 1, so the front face lies at z = 7.5.
    auto* offset = child("offset", {-5, 0, 0})->AddComponent<BoxCollider>();
    offset->SetCenter({0, 0, -1});
    offset->SetSize({1, 1, 0.5f});

    // Expected distances follow from the scaled shapes. The box ray runs half a unit beside the
    // edge, so it meets a 45 degree face half a unit later, at 10 - sqrt(2) + 0.5. The capsule has
    // its centre at (0, 10, 10): from y = 20 its side is met after 9, and from x = 10 its end, at
    // x = 2, after 8.
    const Case cases[] = {
        {"sphere", sphere, {0, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"box", box, {10.5f, 0, 0}, {0, 0, 1}, 10.5f - std::sqrt(2.f), {0.70710677f, 0, -0.70710677f}},
        {"capsule side", capsule, {0, 20, 10}, {0, -1, 0}, 9, {0, 1, 0}},
        {"capsule end", capsule, {10, 10, 10}, {-1, 0, 0}, 8, {1, 0, 0}},
        {"mesh", mesh, {0, -10, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"offset box", offset, {-10, 0, 0}, {0, 0, 1}, 7.5f, {0, 0, -1}},
    };
    for (auto& c : cases) {
        // Adds the shape's name to every failure message in this round of the loop.
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(c.origin, c.direction), hit));
        EXPECT_EQ(hit.collider, c.collider);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        ExpectNear(hit.normal, c.normal, 1e-3f);
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, 1e-3f);
        // The collider alone answers the same.
        RaycastHit own;
        ASSERT_TRUE(c.collider->Raycast(Ray(c.origin, c.direction), own, 100.f));
        EXPECT_NEAR(own.distance, c.distance, 1e-3f);
    }
    // Only the mesh stands on this line, and a hit on a mesh also names the triangle.
    auto all = Physics::RaycastAll(Ray({0, -10, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_GE(all[0].triangleIndex, 0);
    // Bounds follow the world axes, so the turned box of side 2 is as wide as its diagonal in x
    // and z, while y keeps its height of 2.
    ExpectNear(box->bounds().size(), {2 * std::sqrt(2.f), 2, 2 * std::sqrt(2.f)});
    ExpectNear(capsule->bounds().size(), {4, 2, 2});
}

TEST(PhysicsRaycast, KeptPlacementsFollowEveryChange) {
    Engine engine;
    auto* model = GameObject::Create("model");
    auto* other = GameObject::Create("other");
    other->transform().SetPosition({0, 0, 20});
    auto* go = GameObject::Create("ruvi", &model->transform());
    go->transform().SetLocalPosition({0, 0, 10});
    auto* sphere = go->AddComponent<SphereCollider>();
    auto* meshGo = GameObject::Create("mesh", &model->transform());
    meshGo->transform().SetLocalPosition({5, 0, 10});
    auto* filter = meshGo->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Mesh::Builtin(PrimitiveType::Cube));
    auto* mesh = meshGo->AddComponent<MeshCollider>();  // takes the filter's mesh

    Ray ray({0, 0, 0}, {0, 0, 1});
    Ray meshRay({5, 0, 0}, {0, 0, 1});
    // Gives -1 for a miss, a value that no hit can have, so one comparison covers both cases.
    auto distance = [](const Ray& r) {
        RaycastHit hit;
        return Physics::Raycast(r, hit) ? hit.distance : -1.f;
    };
    EXPECT_NEAR(distance(ray), 9.5f, 1e-4f);
    model->transform().SetPosition({0, 0, 2});  // an ancestor moves
    EXPECT_NEAR(distance(ray), 11.5f, 1e-4f);
    // With false the local position is kept, so the sphere jumps to 20 + 10 = 30 instead of
    // staying where it was.
    go->transform().SetParent(&other->transform(), false);  // another chain
    EXPECT_NEAR(distance(ray), 29.5f, 1e-4f);
    sphere->SetRadius(2);  // the shape changes
    EXPECT_NEAR(distance(ray), 28.f, 1e-4f);
    // The stretch along z doubles the local offset of 10. A sphere cannot be stretched, so its
    // radius grows by the largest axis scale, from 2 to 4.
    other->transform().SetLocalScale({1, 1, 2});
    EXPECT_NEAR(distance(ray), 36.f, 1e-4f) << "at 20 + 2 * 10, radius 2 * 2";

    // The cube was carried along when the model moved: 10 + 2 - 0.5. The sphere, even with radius
    // 4, stays clear of this ray at x = 5.
    EXPECT_NEAR(distance(meshRay), 11.5f, 1e-4f);
    Mesh* flat = Mesh::Create("flat");
    flat->SetVertices({{-1, -1, -3}, {-1, 1, -3}, {1, 1, -3}, {1, -1, -3}});
    flat->SetTriangles({0, 1, 2, 0, 2, 3});
    // The collider was given no mesh of its own, so it has to notice the swap in the filter. The
    // new quad lies at 12 - 3 = 9.
    filter->SetSharedMesh(flat);  // the filter's mesh is swapped
    EXPECT_NEAR(distance(meshRay), 9.f, 1e-4f);
    // The same Mesh object with new vertices: comparing the pointer alone would miss this change
    // and still answer 9.
    flat->SetVertices({{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}});  // the mesh is edited
    EXPECT_NEAR(distance(meshRay), 13.f, 1e-4f);
    // The quad's convex form has no thickness, so its face stays at 12 + 1 = 13.
    mesh->SetConvex(true);
    EXPECT_NEAR(distance(meshRay), 13.f, 1e-4f) << "a flat box";
    mesh->SetConvex(false);

    // A mesh built only when read: its builder moves it between two rays without any change
    // anybody could see before the read.
    float depth = 1.f;
    // The hook writes the vertices only when the depth differs, so a read without a change leaves
    // the mesh untouched.
    filter->SetBeforeRead([&] {
        if (flat->vertices()[0].z != depth) flat->SetVertices({{-1, -1, depth}, {-1, 1, depth}, {1, 1, depth}, {1, -1, depth}});
    });
    EXPECT_NEAR(distance(meshRay), 13.f, 1e-4f);
    depth = 4.f;
    EXPECT_NEAR(distance(meshRay), 16.f, 1e-4f) << "the hook ran before the ray";
    // The hook holds references to local variables, so it is taken off before they go out of
    // scope.
    filter->SetBeforeRead({});

    meshGo->SetActive(false);
    EXPECT_NEAR(distance(meshRay), -1.f, 1e-4f) << "a disabled collider leaves the casts";
    // The collider comes back with the mesh as it last was, at 12 + 4 = 16.
    meshGo->SetActive(true);
    EXPECT_NEAR(distance(meshRay), 16.f, 1e-4f);
}

// Colliders of one model, and of a look-alike model with the very same local values, each follow
// their own chain: the part of the chain they share is composed once, never mixed up.
TEST(PhysicsRaycast, CollidersUnderTwoLookAlikeModelsFollowTheirOwn) {
    Engine engine;
    auto* stage = GameObject::Create("stage");
    // Both models get the same name for their parts and the same local position, so only the chain
    // of parents tells them apart.
    auto model = [&](const char* name) {
        auto* root = GameObject::Create(name, &stage->transform());
        root->transform().SetLocalPosition({0, 0, 10});
        return root;
    };
    auto* a = model("a");
    auto* b = model("b");
    auto part = [](GameObject* root, float x) {
        auto* go = GameObject::Create("part", &root->transform());
        go->transform().SetLocalPosition({x, 0, 0});
        return go->AddComponent<SphereCollider>();
    };
    // Made in the order a, b, a, so a parent placement carried over from the collider before would
    // be wrong for the next one.
    SphereCollider* a1 = part(a, -3);
    SphereCollider* b1 = part(b, 0);
    SphereCollider* a2 = part(a, 3);
    // A hit on another collider counts as a miss, so each check below covers both which collider
    // answered and how far away it is.
    auto hitAt = [](float x, Collider* expected) {
        RaycastHit hit;
        if (!Physics::Raycast(Ray({x, 0, 0}, {0, 0, 1}), hit) || hit.collider != expected) return -1.f;
        return hit.distance;
    };
    EXPECT_NEAR(hitAt(-3, a1), 9.5f, 1e-4f);
    EXPECT_NEAR(hitAt(0, b1), 9.5f, 1e-4f);
    EXPECT_NEAR(hitAt(3, a2), 9.5f, 1e-4f);

    // Only the parts of this model may move: 20 - 0.5 for them, while the other model stays at
    // 9.5.
    a->transform().SetLocalPosition({0, 0, 20});  // one model moves back
    EXPECT_NEAR(hitAt(-3, a1), 19.5f, 1e-4f);
    EXPECT_NEAR(hitAt(0, b1), 9.5f, 1e-4f);
    EXPECT_NEAR(hitAt(3, a2), 19.5f, 1e-4f);

    // A change two levels up adds 5 to every part of both models.
    stage->transform().SetLocalPosition({0, 0, 5});  // the stage under both
    EXPECT_NEAR(hitAt(-3, a1), 24.5f, 1e-4f);
    EXPECT_NEAR(hitAt(0, b1), 14.5f, 1e-4f);
    EXPECT_NEAR(hitAt(3, a2), 24.5f, 1e-4f);

    // The part keeps its local values but now stands under the model at 20 + 5, so its distance
    // goes from 14.5 to 24.5.
    b1->transform().SetParent(&a->transform(), false);  // same local values, another chain
    EXPECT_NEAR(hitAt(0, b1), 24.5f, 1e-4f);
    // Half a turn about y takes local x = -3 to world x = 3. Depth does not change, as the parts
    // have no local z.
    a->transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_NEAR(hitAt(3, a1), 24.5f, 1e-4f) << "turned round, the parts swap sides";
    EXPECT_NEAR(hitAt(-3, a2), 24.5f, 1e-4f);
}

// Mesh casts keep each mesh's triangles between casts: every cast must answer for the mesh as it
// is, across more meshes than are kept, a mesh destroyed and a new one made, and report the
// triangle it hit.
TEST(PhysicsRaycast, MeshCastsAnswerForEachMeshAsItIs) {
    Engine engine;
    auto* go = GameObject::Create("mesh");
    auto* filter = go->AddComponent<MeshFilter>();
    // The collider is given no mesh directly, so it follows whatever mesh the filter holds.
    go->AddComponent<MeshCollider>();
    // A quad facing the ray at depth z: two triangles, the second one on the side x > y.
    auto quad = [](float z) {
        Mesh* m = Mesh::Create("quad");
        m->SetVertices({{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    };
    // The triangle index is written only on a hit; after a miss the caller's value stays as it
    // was.
    auto cast = [](Vector3 from, int& triangle) {
        RaycastHit hit;
        if (!Physics::Raycast(Ray(from, {0, 0, 1}), hit)) return -1.f;
        triangle = hit.triangleIndex;
        return hit.distance;
    };
    std::vector<Mesh*> quads;
    for (int k = 0; k < 6; ++k) quads.push_back(quad(static_cast<float>(k + 1)));
    // The second round returns to each mesh after five others have been cast at, so triangles that
    // were dropped have to be built again and those that were kept must belong to the right mesh.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            filter->SetSharedMesh(quads[static_cast<size_t>(k)]);
            int triangle = -1;
            // The point has x > y and so lies in the second triangle, index 1; the mirrored point
            // below lies in the first, index 0.
            EXPECT_NEAR(cast({0.5f, -0.5f, 0}, triangle), static_cast<float>(k + 1), 1e-4f);
            EXPECT_EQ(triangle, 1);
            EXPECT_NEAR(cast({-0.5f, 0.5f, 0}, triangle), static_cast<float>(k + 1), 1e-4f);
            EXPECT_EQ(triangle, 0);
        }
    for (Mesh* m : quads) Object::DestroyImmediate(m);
    // The new quad may be given the address of a destroyed one. Triangles kept by address alone
    // would then answer with an old depth instead of 9.
    filter->SetSharedMesh(quad(9));
    int triangle = -1;
    EXPECT_NEAR(cast({0.5f, -0.5f, 0}, triangle), 9.f, 1e-4f);
}

// A mesh with many triangles answers exactly what its triangles answer one by one: the same
// distance to the bit, and of equally near triangles the highest index, for rays through edges
// and corners and rays that all but graze a face, front faces only and both.
TEST(PhysicsRaycast, MeshCastsAnswerAsTheirTrianglesOneByOne) {
    Engine engine;
    // A fixed seed, so each run casts the same rays and a failure can be repeated by its number.
    SystemRandom rng(11);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng.NextDouble()); };
    auto* model = GameObject::Create("model");
    model->transform().SetEulerAngles({20, 35, 10});
    // The scale is uneven and the parts are turned beneath it, so their placement includes a shear
    // and not just a turn and a stretch.
    model->transform().SetLocalScale({1.5f, 0.8f, 1.2f});

    for (PrimitiveType shape :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Plane}) {
        SCOPED_TRACE(static_cast<int>(shape));
        Mesh* mesh = Mesh::Builtin(shape);
        const auto& vertices = mesh->vertices();
        const auto& tris = mesh->triangles();
        // Makes sure the shape is large enough to count as a mesh with many triangles.
        ASSERT_GE(tris.size() / 3, 64u);
        auto place = [&](Mesh* m) {
            auto* go = GameObject::Create("part", &model->transform());
            go->transform().SetLocalPosition({0.3f, -0.2f, 0.5f});
            go->transform().SetLocalEulerAngles({5, 70, 0});
            auto* collider = go->AddComponent<MeshCollider>();
            collider->SetSharedMesh(m);
            return collider;
        };
        MeshCollider* whole = place(mesh);
        // One collider per triangle, with the whole mesh's bounds, placed alike.
        std::vector<MeshCollider*> alone;
        std::vector<Mesh*> singles;
        // The colliders are stored in the order of the mesh's triangles, so a place in this list
        // equals the triangle index that the whole mesh reports.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            Mesh* single = Mesh::Create("triangle");
            single->SetVertices({vertices[static_cast<size_t>(tris[i])], vertices[static_cast<size_t>(tris[i + 1])],
                                 vertices[static_cast<size_t>(tris[i + 2])]});
            single->SetTriangles({0, 1, 2});
            // A lone triangle would otherwise have much smaller bounds. With the same ones, any
            // test against the bounds treats both sides of the comparison alike.
            single->SetBounds(mesh->bounds());
            singles.push_back(single);
            alone.push_back(place(single));
        }
        const Matrix4x4 world = whole->transform().localToWorldMatrix();
        // The switch applies to the whole mesh and to the lone triangles, so both follow the same
        // rule about facing.
        for (bool backfaces : {false, true}) {
            Physics::SetQueriesHitBackfaces(backfaces);
            int hits = 0;
            for (int k = 0; k < 400; ++k) {
                // Through a point of a triangle (now and then on an edge or a corner), from outside,
                // every fourth ray nearly along the triangle's plane.
                const size_t t = static_cast<size_t>(rng.Next(static_cast<int32_t>(tris.size() / 3)));
                const Vector3 a = vertices[static_cast<size_t>(tris[3 * t])], b = vertices[static_cast<size_t>(tris[3 * t + 1])],
                              c = vertices[static_cast<size_t>(tris[3 * t + 2])];
                float u = range(0, 1), w = range(0, 1);
                // Folds points from the far half of the parallelogram back into the triangle: u =
                // 0.8 and w = 0.7 become 0.2 and 0.3.
                if (u + w > 1) u = 1 - u, w = 1 - w;
                // With u = 0 the point lies on the edge from a to c, and with w = 1 - u below on
                // the edge from b to c. When k divides by both 5 and 7, both apply and the point
                // is the corner c.
                if (k % 5 == 0) u = 0;
                if (k % 7 == 0) w = 1 - u;
                // The fourth component is 1, so the translation applies to this point.
                const Vector3 target = Vector3(world * Vector4(a + (b - a) * u + (c - a) * w, 1));
                Vector3 direction(range(-1, 1), range(-1, 1), range(-1, 1));
                if (k % 4 == 0) {
                    const Vector3 normal = glm::normalize(Vector3(world * Vector4(glm::cross(b - a, c - a), 0)));
                    const float tilt = range(-1, 1) * std::pow(10.f, -range(2, 6));
                    direction = direction - normal * glm::dot(direction, normal) + normal * tilt;
                }
                // Too short to be normalized reliably, so the ray is left out.
                if (glm::length(direction) < 1e-3f) continue;
                direction = glm::normalize(direction);
                // The origin is set back 3 to 30 units, so the chosen point lies ahead of the ray,
                // though another triangle may well be met first.
                const Ray ray(target - direction * range(3, 30), direction);

                RaycastHit best;
                int bestIndex = -1;
                // Each collider is asked on its own, so it does not matter that the whole mesh and
                // all the single triangles occupy the same place.
                for (size_t i = 0; i < alone.size(); ++i) {
                    RaycastHit hit;
                    if (!alone[i]->Raycast(ray, hit, Physics::Infinity)) continue;
                    // The comparison includes equality so that, among equally near triangles, the
                    // later and therefore higher index wins, as the whole mesh is expected to do.
                    if (bestIndex < 0 || hit.distance <= best.distance) {
                        best = hit;
                        bestIndex = static_cast<int>(i);
                    }
                }
                RaycastHit hit;
                const bool any = whole->Raycast(ray, hit, Physics::Infinity);
                ASSERT_EQ(any, bestIndex >= 0) << "ray " << k;
                // Both sides agree on a miss, so there is no distance or index to compare.
                if (!any) continue;
                ++hits;
                // Exact equality of floats is intended: both ways must come to the same bits.
                ASSERT_EQ(hit.distance, best.distance) << "ray " << k;
                ASSERT_EQ(hit.triangleIndex, bestIndex) << "ray " << k;
                // A shorter reach than the hit misses; a reach of exactly the hit's distance answers
                // as the triangle alone does.
                EXPECT_FALSE(whole->Raycast(ray, hit, std::nextafter(best.distance, 0.f))) << "ray " << k;
                RaycastHit single;
                EXPECT_EQ(whole->Raycast(ray, hit, best.distance),
                          alone[static_cast<size_t>(bestIndex)]->Raycast(ray, single, best.distance))
                    << "ray " << k;
            }
            // Guards against a run that passes because hardly any of the 400 rays hit something.
            EXPECT_GT(hits, 100);
        }
        Physics::SetQueriesHitBackfaces(false);
        // The colliders go before the meshes they use, and the next shape starts without them. The
        // built-in mesh is left alone, since it was not made here.
        for (MeshCollider* collider : alone) Object::DestroyImmediate(&collider->gameObject());
        for (Mesh* single : singles) Object::DestroyImmediate(single);
        Object::DestroyImmediate(&whole->gameObject());
    }
}

TEST(PhysicsRaycast, RaysStartingInsideOrMeetingBackFacesMiss) {
    Engine engine;
    // Radius 0.5 around the origin, where the first ray starts.
    auto* sphere = Place<SphereCollider>("sphere", {0, 0, 0});
    auto* quadGo = CreatePrimitive(PrimitiveType::Quad);  // faces -z
    quadGo->transform().SetPosition({0, 0, 5});
    Ray outward({0, 0, 0}, {0, 0, 1});
    Ray fromBehind({0, 0, 10}, {0, 0, -1});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(outward, hit));
    EXPECT_EQ(hit.collider, quadGo->GetComponent<Collider>()) << "the sphere around the origin is not hit";
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    // This ray passes through the quad from behind at z = 5 and goes on to the sphere.
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    EXPECT_EQ(hit.collider, sphere) << "the quad's back face is not hit";
    Physics::SetQueriesHitBackfaces(true);
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    EXPECT_NE(hit.collider, sphere);
    // The normal stays that of the face and is not turned towards the ray, although the ray came
    // from behind.
    ExpectNear(hit.normal, {0, 0, -1});

    // Mirrored, the quad faces +z: its faces go with their normals.
    Physics::SetQueriesHitBackfaces(false);
    // The quad is flat in its own z, so the negative scale leaves it in place and only reverses
    // the side it faces.
    quadGo->transform().SetLocalScale({1, 1, -1});
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    EXPECT_NE(hit.collider, sphere);
    ExpectNear(hit.normal, {0, 0, 1});
    // The ray now meets the quad's back and starts inside the sphere, so nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast(outward));
}

TEST(PhysicsRaycast, PrimitivesCarryMatchingColliders) {
    Engine engine;
    struct Case {
        PrimitiveType type;
        const char* name;
        // Tells whether the collider has the expected class. Lambdas without captures convert to
        // this plain function pointer.
        bool (*is)(Collider*);
    };
    const Case cases[] = {
        {PrimitiveType::Cube, "Cube", [](Collider* c) { return dynamic_cast<BoxCollider*>(c) != nullptr; }},
        {PrimitiveType::Sphere, "Sphere",
         [](Collider* c) { return dynamic_cast<SphereCollider*>(c) != nullptr; }},
        {PrimitiveType::Cylinder, "Cylinder",
         [](Collider* c) { return dynamic_cast<CapsuleCollider*>(c) != nullptr; }},
        {PrimitiveType::Plane, "Plane",
         [](Collider* c) { return dynamic_cast<MeshCollider*>(c) != nullptr; }},
    };
    for (auto& c : cases) {
        GameObject* go = CreatePrimitive(c.type);
        EXPECT_EQ(go->name(), c.name);
        EXPECT_TRUE(c.is(go->GetComponent<Collider>())) << c.name;
        // Compares pointers: every primitive refers to the one default material and has no copy of
        // its own.
        EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial(), Material::Default());
    }
}

}  // namespace
