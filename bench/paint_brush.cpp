// The paint brush within a 16.7 ms frame:
//  - BM_PaintBrushPlanRules: the rules' plan on 3,000 piece nodes in stacks of 1 to 10 layers over
//    the 21 colours, with 4 waiting pieces and 4 open boxes (target, outer, queue, boxes and the
//    compensation of every replaced colour);
//  - BM_PlanPaintBrushUse: the manager's plan on the level index of a 3,000-node synthetic level
//    (gathering the waiting pieces, the open boxes and the empty-slot table, then the plan);
//  - BM_PaintBrushSweepFrame: one tick of the sweep over 300 repainted pieces, each projected
//    through the main camera into the sweep's space and tested against the brush (nothing reached:
//    the every-frame cost), and the frame in which all 300 are reached and repainted.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "level_flow/boosters/BoosterManager.h"
#include "gameplay/boosters/BoosterRules.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/SyntheticLevel.h"

namespace {

using namespace platform;

// Stacks of 1 to 10 nodes over the 21 colours, as the synthetic levels build them.
struct Nodes {
    std::vector<std::unique_ptr<RuviPartInfo>> owned;
    std::vector<RuviPartInfo*> all;

    explicit Nodes(int count) {
        for (int i = 0; static_cast<int>(all.size()) < count; ++i) {
            RuviPartInfo* parent = nullptr;
            const int depth = 1 + i % 10;
            for (int layer = 1; layer <= depth && static_cast<int>(all.size()) < count; ++layer) {
                owned.push_back(std::make_unique<RuviPartInfo>(
                    static_cast<RuviColor>((i + layer) % RuviRealColorCount), layer, parent));
                parent = owned.back().get();
                all.push_back(parent);
            }
        }
    }
};

void BM_PaintBrushPlanRules(benchmark::State& state) {
    Nodes nodes(static_cast<int>(state.range(0)));
    std::vector<RuviPartInfo*> waiting;
    std::vector<BoosterRules::PaintBoxInput> boxes;
    // Four waiting pieces and four open boxes holding one piece each, of different colours.
    for (size_t i = 0; i < 8; ++i) {
        RuviPartInfo* surface = nodes.all[i * 40];
        if (i < 4) {
            surface->MarkPickedToQueue();
            waiting.push_back(surface);
        } else {
            surface->MarkFilledIntoBox();
            boxes.push_back({static_cast<int32_t>(i - 4), surface->Color(), {surface}});
        }
    }
    std::map<RuviColor, int32_t> otherEmpty;
    for (RuviColor color : RuviColorKeys()) otherEmpty[color] = static_cast<int32_t>(color) % 3;
    Random::InitState(5);
    for (auto _ : state) {
        BoosterRules::PaintBrushPlan plan =
            BoosterRules::PlanPaintBrush(nodes.all, waiting, boxes, otherEmpty, BoosterRules::RandomIndex);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_PaintBrushPlanRules)->Arg(500)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_PlanPaintBrushUse(benchmark::State& state) {
    Engine engine;
    Debug::SetLogEnabled(false);  // no colour materials here; their look-up would log per piece
    Random::InitState(7);
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* holder = GameObject::Create("Level")->AddComponent<LevelRuviInfoHolder>();
    manager->levelHolder = holder;
    bench::BuildStacks(holder, static_cast<int>(state.range(0)), false, nullptr);
    manager->BuildAllPartData();
    auto* boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
    Debug::SetLogEnabled(true);
    for (auto _ : state) {
        auto context = boosters->PlanPaintBrushUse();
        benchmark::DoNotOptimize(context);
    }
}
BENCHMARK(BM_PlanPaintBrushUse)->Arg(3000)->Unit(benchmark::kMicrosecond);

// 300 pieces on screen, each its own surface node linked to a part with a renderer, all planned
// for repainting; the level's two cameras.
struct SweepScene {
    Engine engine;
    GameManager* manager = nullptr;
    BoosterManager* boosters = nullptr;
    std::vector<std::unique_ptr<RuviPartInfo>> nodes;
    BoosterManager::PaintBrushContext context;

    explicit SweepScene(int count) {
        Debug::SetLogEnabled(false);
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        auto* ortho = GameObject::Create("OrthoCamera")->AddComponent<Camera>();
        ortho->SetOrthographic(true);
        ortho->transform().SetPosition({0, 0, -10});
        manager->orthoCam = ortho;
        auto* main = GameObject::Create("MainCamera");
        main->SetTag("MainCamera");
        main->transform().SetPosition({0, 0, -10});
        main->AddComponent<Camera>();
        context.Plan.Target = RuviColor::Blue;
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("Piece");
            go->transform().SetPosition({static_cast<float>(i % 20) * 0.3f - 3.f, static_cast<float>(i / 20) * 0.3f - 2.f, 0});
            go->AddComponent<MeshRenderer>();
            auto* part = go->AddComponent<RuviPart>();
            part->ApplyColor(RuviColor::Crimson);
            nodes.push_back(std::make_unique<RuviPartInfo>(RuviColor::Crimson, 1, nullptr));
            manager->LinkPartInfo(part, nodes.back().get());
            context.Plan.OuterInfos.push_back(nodes.back().get());
        }
        Debug::SetLogEnabled(true);
    }
};

void BM_PaintBrushSweepFrame(benchmark::State& state) {
    SweepScene scene(300);
    std::vector<BoosterManager::PaintTarget> targets = scene.boosters->BuildPaintTargets(scene.context);
    const bool reachAll = state.range(0) != 0;
    for (BoosterManager::PaintTarget& target : targets) target.ClosestT = 1.f;
    for (auto _ : state) {
        if (reachAll) {
            state.PauseTiming();
            for (BoosterManager::PaintTarget& target : targets) target.Done = false;
            scene.engine.Tick();  // steps and retires the punches of the last frame
            state.ResumeTiming();
        }
        // Far from every piece, before every ClosestT, unless the frame reaches them all.
        BoosterManager::TickPaintTargets(targets, reachAll ? 1.f : 0.5f, Vector2(50.f, 50.f), 0.12f);
        benchmark::ClobberMemory();
    }
    state.counters["targets"] = static_cast<double>(targets.size());
}
BENCHMARK(BM_PaintBrushSweepFrame)->ArgName("reachAll")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
