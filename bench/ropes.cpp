// Ruvi threads: a frame with 20 live threads (each winding over a piece's baked rings, swaying,
// and rebuilding its tube), and the start and clear of 20 threads through the pool.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/RopeBakeUtil.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/Slot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;

constexpr int kRopes = 20;

// The play scene's share: pools, the controller, 20 slots in a row and 20 pieces on a ring, each
// carrying the bake of the shipped puck shape.
struct Scene {
    Engine engine;
    RuviRopeController* controller = nullptr;
    std::vector<Slot*> slots;
    std::vector<RuviPart*> pieces;

    Scene() {
        engine.Tick();
        PoolManager::Instance();
        controller = GameObject::Create("Ropes")->AddComponent<RuviRopeController>();
        const LevelPieceGeometry g = LevelTemplates::PieceGeometry(LevelPieceShape{});
        auto bake = std::make_shared<const RopeRingBakeData>(
            *RopeBakeUtil::Compute(g.vertices, g.triangles, g.uv2, RopeBakeUtil::RING_SAMPLE_COUNT));
        for (int i = 0; i < kRopes; ++i) {
            auto* slotObject = GameObject::Create("Slot" + std::to_string(i));
            slotObject->transform().SetPosition({0.3f * static_cast<float>(i - kRopes / 2), 4.f, 0.f});
            auto* slot = slotObject->AddComponent<Slot>();
            slot->Area = i % 3 == 0 ? Slot::AreaType::Waiting : Slot::AreaType::Box;
            slots.push_back(slot);
            auto* pieceObject = GameObject::Create("Piece" + std::to_string(i));
            const float a = 6.2831853f * static_cast<float>(i) / kRopes;
            pieceObject->transform().SetPosition({std::cos(a), std::sin(a), 0.f});
            pieceObject->AddComponent<MeshRenderer>();
            auto* piece = pieceObject->AddComponent<RuviPart>();
            piece->ropeBakeData = bake;
            pieces.push_back(piece);
        }
        engine.RunFrames(6);  // the pool's prewarm is done
    }
    void SpawnAll() {
        for (int i = 0; i < kRopes; ++i)
            controller->SpawnRope(pieces[static_cast<size_t>(i)], slots[static_cast<size_t>(i)], RuviColor::None,
                                  false);
    }
};

void BM_FrameWithTwentyLiveRopes(benchmark::State& state) {
    Scene scene;
    scene.SpawnAll();
    scene.engine.RunFrames(15);  // grown: every thread follows its piece
    for (auto _ : state) {
        scene.engine.Tick();
        benchmark::DoNotOptimize(scene.controller->ActiveRopeCount());
    }
    if (scene.controller->ActiveRopeCount() != kRopes) state.SkipWithError("threads left early");
    state.SetItemsProcessed(state.iterations() * kRopes);
}
BENCHMARK(BM_FrameWithTwentyLiveRopes);

void BM_SpawnAndClearTwentyRopes(benchmark::State& state) {
    Scene scene;
    Debug::SetLogEnabled(false);
    for (auto _ : state) {
        scene.SpawnAll();
        scene.controller->ClearAllRopes();
    }
    Debug::SetLogEnabled(true);
    state.SetItemsProcessed(state.iterations() * kRopes);
}
BENCHMARK(BM_SpawnAndClearTwentyRopes);

}  // namespace
