// Ray casts against 3,000 colliders: taps through a camera into a model of
// parts, the 32-hit buffer of the occlusion search, and mesh-shaped parts.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;

// Each benchmark builds its own scene, then times one cast per iteration, walking a fixed list of
// rays with a running index that wraps at its end. Placing the parts and computing the rays happen
// before the timed loop, so the loop measures the query alone. The shape choice gives the parts
// either a rotation of primitive colliders or one built-in mesh.
enum class Shape { Mixed, Mesh };

// A model root turned and scaled, with the parts two levels below it in a
// 6-unit ball in front of a camera; rays go through random screen points.
struct Scene {
    // Declared first so that it exists before the constructor body creates objects, and is
    // destroyed after the ray list.
    Engine engine;
    Camera* camera = nullptr;
    std::vector<Ray> rays;

    Scene(int count, Shape shape) {
        // The fixed seed repeats the layout between runs. Parts and rays share this one sequence,
        // so an extra draw anywhere shifts everything after it.
        SystemRandom rng(7);
        auto range = [&](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(rng.NextDouble());
        };
        auto* root = GameObject::Create("model");
        root->transform().SetEulerAngles({10, 30, 0});
        root->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        std::vector<Transform*> groups;
        for (int g = 0; g < 50; ++g)
            groups.push_back(&GameObject::Create("group", &root->transform())->transform());
        for (int i = 0; i < count; ++i) {
            // With 3,000 parts, each of the 50 groups gets 60.
            auto* go = GameObject::Create("ruvi", groups[static_cast<size_t>(i) % groups.size()]);
            Vector3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
            // A local offset of up to 4 per axis becomes up to 6 under the root's 1.5 scale.
            go->transform().SetLocalPosition(p * 4.f);
            go->transform().SetLocalEulerAngles({range(0.f, 360.f), range(0.f, 360.f), 0});
            go->transform().SetLocalScale(Vector3(0.3f));
            if (shape == Shape::Mesh) {
                go->AddComponent<MeshCollider>()->SetSharedMesh(Mesh::Builtin(PrimitiveType::Sphere));
            } else if (i % 3 == 0) {
                go->AddComponent<SphereCollider>();
            } else if (i % 3 == 1) {
                go->AddComponent<BoxCollider>();
            } else {
                go->AddComponent<CapsuleCollider>();
            }
        }
        auto* cam = GameObject::Create("camera");
        cam->transform().SetPosition({0, 0, -20});
        camera = cam->AddComponent<Camera>();
        // The rays capture the camera's pose, so it must be placed before this loop.
        for (int i = 0; i < 256; ++i)
            rays.push_back(camera->ScreenPointToRay(Vector2(range(300.f, 780.f), range(600.f, 1320.f))));
    }
};

void BM_RaycastNearest(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), Shape::Mixed);
    size_t k = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(scene.rays[k++ % scene.rays.size()], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    // Items are colliders, not casts: 1,000 casts at 3,000 colliders count as 3,000,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastNearest)->Arg(3000);

void BM_RaycastNonAlloc32(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), Shape::Mixed);
    // Reused by every cast, so its construction stays out of the timing.
    std::array<RaycastHit, 32> buffer;
    size_t k = 0;
    for (auto _ : state) {
        int n = Physics::RaycastNonAlloc(scene.rays[k++ % scene.rays.size()], buffer);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastNonAlloc32)->Arg(3000);

void BM_RaycastMeshColliders(benchmark::State& state) {
    // The shape choice draws no random numbers, so placements and rays match the mixed scene and
    // only the colliders differ.
    Scene scene(static_cast<int>(state.range(0)), Shape::Mesh);
    size_t k = 0;
    for (auto _ : state) {
        RaycastHit hit;
        bool any = Physics::Raycast(scene.rays[k++ % scene.rays.size()], hit);
        benchmark::DoNotOptimize(any);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastMeshColliders)->Arg(3000);

}  // namespace
