// The knit picker's two searches, each of which must fit well inside a 16.7 ms frame:
//  - BM_KnitPickerTargetSearch: the target of one use (ranking the open boxes, the smallest
//    priority of each colour, the view depth of the tied pieces) on synthetic models of 500 to
//    3,000 pieces with 3 and 4 open boxes (the play area's row has four places);
//  - BM_KnitPickerViewSearch: the whole view search of one turn (48 sampling rays, then 65
//    candidate turns of 1 + 48 rays each) on a dense ball of pieces around the target, with the
//    scene's camera and physics. The rays cast into the manager's fixed 32-hit buffer; the
//    "allocs/search" counter reports heap allocations made during one search (0 expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/engine/Sanitizers.h"
#include "platform/render/Renderer.h"
#include "player_data/record/GameData.h"
#include "support/SyntheticLevel.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counts heap allocations of the whole binary; the view search reads the count around one search.
// Not under AddressSanitizer, which owns the allocator (the counter then stays 0).
#if !TANGLORY_ADDRESS_SANITIZER
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using namespace platform;

struct TargetWorld {
    Engine engine;
    GameManager* manager = nullptr;
    BoosterManager* boosters = nullptr;

    TargetWorld(int pieces, int openBoxes) {
        Debug::SetLogEnabled(false);
        Random::InitState(11);
        auto record = GameData::CreateGameData();
        record->level = 20;
        GameData::Install(std::move(record));
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* holder = GameObject::Create("Level")->AddComponent<LevelRuviInfoHolder>();
        manager->levelHolder = holder;
        const std::vector<RuviPart*> surfaces = bench::BuildStacks(holder, pieces, false, nullptr);
        // Surface pieces spread through a ball in front of the camera, each with a renderer.
        for (size_t i = 0; i < surfaces.size(); ++i) {
            surfaces[i]->gameObject().AddComponent<MeshRenderer>();
            surfaces[i]->transform().SetPosition(Random::insideUnitSphere() * 3.f);
        }
        manager->BuildAllPartData();
        manager->initialRuviCount = manager->countRuviRemain =
            static_cast<int32_t>(manager->GetAllPartInfos().size());
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        cameraObject->transform().SetPosition({0, 0, -10});

        GameplayScene::RegisterTemplates();
        GameplayScene::PlayArea play;
        {
            ConstructionScope scope;
            play = GameplayScene::BuildPlayArea();
        }
        play.slots->UnregisterAllSlots();
        play.waitingArea->Initialize();
        play.boxes->Initialize(manager, openBoxes, pieces / 3);
        play.boxes->SpawnAllAtStart();
        // One box of each of the first colours, some slots filled, so ranking has work to do.
        int k = 0;
        for (auto& box : play.boxes->ActiveBoxes()) {
            box->Recolor(static_cast<RuviColor>(k % RuviRealColorCount));
            for (int s = 0; s < k % 3; ++s) box->slots[static_cast<size_t>(s)]->IsFilled = true;
            ++k;
        }
        boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        Debug::SetLogEnabled(true);
    }
    ~TargetWorld() { GameData::Install(nullptr); }
};

void BM_KnitPickerTargetSearch(benchmark::State& state) {
    TargetWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Box* box = nullptr;
    RuviPartInfo* piece = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.boosters->TryFindKnitPickerTarget(box, piece));
        benchmark::DoNotOptimize(piece);
    }
}
BENCHMARK(BM_KnitPickerTargetSearch)->Args({500, 3})->Args({1000, 4})->Args({3000, 3})->Args({3000, 4})
    ->Unit(benchmark::kMicrosecond);

// A target sphere at the centre of `count` pieces packed on shells around it, the camera at
// z = -10: most views are covered, so every candidate casts all of its rays.
void BM_KnitPickerViewSearch(benchmark::State& state) {
    Engine engine;
    Debug::SetLogEnabled(false);
    Random::InitState(5);
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* target = GameObject::Create("target");
    auto* targetCollider = target->AddComponent<SphereCollider>();
    targetCollider->SetRadius(0.4f);
    target->AddComponent<RuviPart>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("piece");
        const Vector3 d = BoosterRules::FibonacciSphereDirection(i, count);
        go->transform().SetPosition(d * (0.9f + 0.4f * static_cast<float>(i % 4)));
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
        go->AddComponent<RuviPart>();
    }
    auto* boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
    Debug::SetLogEnabled(true);
    const Bounds bounds({0, 0, 0}, {0.8f, 0.8f, 0.8f});
    BoosterManager::KnitPickerSpace& camera = boosters->KnitPickerCamera();
    // The first search fills the reused buffers once.
    BoosterManager::KnitPickerView best;
    boosters->TryFindKnitPickerView(camera, {0, 0, 0}, bounds, *targetCollider,
                                    boosters->SampleKnitPickerSurface(camera, bounds, *targetCollider), best);
    long allocations = 0;
    int64_t searches = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        const auto samples = boosters->SampleKnitPickerSurface(camera, bounds, *targetCollider);
        benchmark::DoNotOptimize(boosters->TryFindKnitPickerView(camera, {0, 0, 0}, bounds, *targetCollider, samples, best));
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++searches;
    }
    state.counters["allocs/search"] = searches ? static_cast<double>(allocations) / static_cast<double>(searches) : 0;
    state.counters["occluders"] = best.Occluders;
}
BENCHMARK(BM_KnitPickerViewSearch)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
