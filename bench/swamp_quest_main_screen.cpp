// The Swamp Quest main screen's board in a frame: 12 simulated players and the player riding their
// bobbing leaves while one of them jumps, on a bare board and on the shipped screen. The riders are
// walked through one list kept from frame to frame; the counter "allocs_per_frame" counts every heap
// allocation of the timed frame (engine and tweens included), which should not grow with the riders.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMainScreenTweens.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "support/CountingAllocator.h"

using bench_support::allocations;

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector3;

// Times frames while the player jumps from the first leaf to the second, again and again (the
// jump is restarted outside the timing), and counts the timed frames' allocations.
void TimeJumpFrames(benchmark::State& state, platform::Engine& engine, SwampQuestLeafPath& path,
                    SwampQuestMainScreenTweens& tweens, GameObject* user) {
    long long frames = 0, allocated = 0;
    platform::Sequence jump;
    for (auto _ : state) {
        if (!jump.IsActive()) {
            state.PauseTiming();
            user->transform().SetPosition(path.PointPosition(1, -1, 0));
            jump = tweens.JumpTween(user, path.PointPosition(2, -1, 0), true, path.GetLeaf(2), 2);
            engine.Tick(1.0 / 60.0);
            state.ResumeTiming();
        }
        const long long before = allocations.load(std::memory_order_relaxed);
        engine.Tick(1.0 / 60.0);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    if (path.RiderCount() < 12) state.SkipWithError("the bots stopped riding their leaf");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}

void BM_SwampQuestBoardFrame(benchmark::State& state) {
    platform::Engine engine;
    platform::Templates::Register("bench/SwampQuestBot", [](GameObject&) {},
                                  platform::Templates::TransformOf<RectTransform>());
    GameObject* screen = GameObject::CreateWith<RectTransform>("screen");
    auto* path = screen->AddComponent<SwampQuestLeafPath>();
    for (int i = 0; i <= SwampQuestLeafPath::LeafCount; ++i) {
        GameObject* leaf = GameObject::CreateWith<RectTransform>("leaf", &screen->transform());
        leaf->transform().SetLocalPosition(Vector3(100.f * i, 200.f * i, 0));
        if (i > 0) {
            GameObject::CreateWith<RectTransform>("art", &leaf->transform())->AddComponent<platform::SkeletonGraphic>();
            leaf->AddComponent<SwampQuestMilestoneView>();
        }
        path->milestonePoints[i] = static_cast<RectTransform*>(&leaf->transform());
    }
    path->botTemplate = platform::Templates::Build("bench/SwampQuestBot", nullptr, /*asAsset=*/true);
    GameObject* user = GameObject::CreateWith<RectTransform>("user", &screen->transform());
    path->SetUserAvatar(user);
    path->Layout(1, 12, 1);
    SwampQuestMainScreenTweens tweens(path);
    engine.Tick(1.0 / 60.0);

    TimeJumpFrames(state, engine, *path, tweens, user);
    platform::Templates::Unregister("bench/SwampQuestBot");
}
BENCHMARK(BM_SwampQuestBoardFrame)->Unit(benchmark::kMicrosecond);

// The shipped screen's template, unbound (no event: no refresh work of its own), its board laid out
// with 12 simulated players on the first leaf and the player jumping to the second, again and again.
void BM_SwampQuestMainScreenFrame(benchmark::State& state) {
    platform::Engine engine;
    SwampQuestMainScreen::RegisterTemplates();
    GameObject* root = platform::Templates::Build(SwampQuestMainScreen::TemplateName);
    auto* screen = root ? root->GetComponent<SwampQuestMainScreen>() : nullptr;
    SwampQuestLeafPath* path = screen ? screen->path.Get() : nullptr;
    if (!path || !screen->tweens) {
        state.SkipWithError("the main screen's template has no board");
        return;
    }
    root->SetActive(true);
    path->BuildRoster(7, [](int32_t) { return 12; });
    path->Layout(1, 12, 1);
    GameObject* user = path->UserAvatar();
    engine.Tick(1.0 / 60.0);

    TimeJumpFrames(state, engine, *path, *screen->tweens, user);
}
BENCHMARK(BM_SwampQuestMainScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
