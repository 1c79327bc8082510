// The live Swamp Quest event as its screens ask it: Status once per call over a full record (a
// running stage-2 run with every field set, kept by the event payload service), and one hour
// of frames at 60 fps with the main screen open, asking Status every frame. The observed clock
// must reach the device store about twice a minute, not every frame and not never: the saves
// of the hour are reported as a counter and checked.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "support/BenchFolder.h"

namespace {

// Monday 2026-10-26 01:00 UTC, inside a window of the built-in schedule.
const platform::DateTime kStart(2026, 10, 26, 1, 0, 0, platform::DateTimeKind::Utc);
constexpr int64_t kStartUnix = 1'792'976'400;
constexpr int FramesPerHour = 60 * 60 * 60;
// One save per 30 s of clock progress, and one more for a boundary on the last frame.
constexpr int64_t MaxSavesPerHour = 121;
constexpr int64_t MinSavesPerHour = 119;

// A running stage-2 run half-way through its fourth milestone, with every field set.
std::shared_ptr<SwampQuestState> FullRecord() {
    auto state = std::make_shared<SwampQuestState>();
    state->runStartUtc = kStartUnix - 3 * 3600;
    state->stage = 2;
    state->milestoneIndex = 3;
    state->subProgress = 1;
    state->lastMilestoneUtc = kStartUnix - 20 * 60;
    state->enteredLevelUtc = kStartUnix - 60;
    state->coinSpent = 1250;
    state->rvCount = 3;
    state->tier = 1;
    state->winners = 4;
    state->n1 = 95;
    state->seed = 0x5eed1234;
    state->endUtc = kStartUnix + 7 * 3600;
    state->stage2TutorialShown = true;
    state->firstRunDone = true;
    state->stage2WindowStartUtc = kStartUnix - 3600;
    state->lastSeenNow = kStartUnix;
    state->participationIndex = 6;
    state->autoStartShownWindowUtc = kStartUnix - 3600;
    state->firstFeatureShowUtc = kStartUnix - 86400;
    state->introTutorialRunUtc = 0;
    return state;
}

// An engine whose device clock follows game time from kStart, a trusted-time service that has
// answered, and the event over its real collaborators, its record saved.
struct QuestScene {
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<SwampQuestEvent> quest;

    explicit QuestScene(const BenchFolder& folder) {
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::EngineOptions options = folder.Options(false);
        options.clockStart = kStart;
        engine = std::make_unique<platform::Engine>(options);
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(kStart));
        const SwampQuestDefinition& definition = SwampQuestDefinitions::List()[0];
        auto store = std::make_shared<EventPayloadStore>(definition.eventId);
        store->Save(FullRecord());
        quest = std::make_unique<SwampQuestEvent>(definition, store, std::make_shared<CvDataRemoteConfig>(definition),
                                                  std::make_shared<SwampQuestTrustTimeSource>(), [] { return 40; });
    }
    ~QuestScene() {
        quest.reset();
        engine.reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
};

void BM_SwampQuestStatus_FullRecord(benchmark::State& state) {
    BenchFolder folder;
    QuestScene scene(folder);
    if (scene.quest->Status() != SwampQuestStatus::Running) {
        state.SkipWithError("the record is not a running run");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene.quest->Status());
}
BENCHMARK(BM_SwampQuestStatus_FullRecord);

void BM_SwampQuestStatus_ScreenOpenOneHour(benchmark::State& state) {
    BenchFolder folder;
    int64_t saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<QuestScene>(folder);
        const int64_t before = scene->quest->SaveCount();
        state.ResumeTiming();
        for (int frame = 0; frame < FramesPerHour; ++frame) {
            scene->engine->Tick();
            benchmark::DoNotOptimize(scene->quest->Status());
        }
        state.PauseTiming();
        saves = scene->quest->SaveCount() - before;
        const bool running = scene->quest->Status() == SwampQuestStatus::Running;
        scene.reset();
        state.ResumeTiming();
        if (!running) {
            state.SkipWithError("the run ended during the hour");
            break;
        }
        if (saves < MinSavesPerHour || saves > MaxSavesPerHour) {
            state.SkipWithError("the observed clock was not saved about once per 30 s");
            break;
        }
    }
    state.counters["frames"] = FramesPerHour;
    state.counters["saves_per_hour"] = static_cast<double>(saves);
}
BENCHMARK(BM_SwampQuestStatus_ScreenOpenOneHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
