// The anniversary board as the game asks it, on a player inside the event's December window
// (level 30, the event switched on, joined, its session started and the shipped first board laid):
//  - Tap: one tap on an ice block as the board screen makes it: the balance asked, the hit (the
//    progress record read and parsed afresh, a pickaxe spent, the block broken, the record written
//    and the store flushed) and the balance asked again. The board is laid afresh, untimed, when
//    its blocks run out.
//  - BuildBoard: the popup's build of one stage board from a record, on a 6 x 8 board with every
//    other block broken (24 ice cells, 24 placeholders), the cells of the build before going back
//    to their pools; remaining ids are looked up by set, not by walking the stored list.
//  - HomeNotificationPoll: the home icon's dot, asked once a second while the home screen shows
//    (the session, the joined cycle, the clock guard and the progress record).
// items_per_second is taps (or polls) per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

class AnniversaryWorld {
  public:
    AnniversaryWorld() {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 12, 16, 3, 0, 0, DateTimeKind::Utc));
        engine_ = std::make_unique<platform::Engine>(folder_.Options(false));
        Forget();
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 30;
        engine_->Store()->SetInt(AnniversaryService::EventId, 1);
        EventCycleRemoteLifecycles::singleEventCycle[AnniversaryService::EventId].eventId = AnniversaryService::EventId;

        const DateTime start(2026, 12, 15, 0, 0, 0, DateTimeKind::Local), end(2026, 12, 29, 0, 0, 0, DateTimeKind::Local);
        auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = AnniversaryService::EventId;
        auto schedule = std::make_shared<SeasonalSchedule>();
        schedule->eventStartTime = start.ToUnixTimeSeconds();
        schedule->eventEndTime = end.ToUnixTimeSeconds();
        config->schedule = schedule;
        database->events.push_back(config);
        EventIndexStorage::EnsureJoined(AnniversaryService::EventId);
        EventIndexStorage::SetCycleWindow(AnniversaryService::EventId, start, end, 1);
        auto* object = platform::GameObject::Create("EventCycleManager");
        object->SetActive(false);
        object->AddComponent<EventCycleManager>()->database = database;
        object->SetActive(true);

        UserEventCycleSnapshot snapshot;
        snapshot.eventId = AnniversaryService::EventId;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        AnniversaryService::InitPayload(snapshot);
        AnniversaryService::StartMinigameSession();
        freshBoard_ = engine_->Store()->GetString(AnniversaryService::ProgressKey);
    }
    ~AnniversaryWorld() {
        GameData::Install(nullptr);
        engine_.reset();
        Forget();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // The first board again, with pickaxes for every block.
    void LayFreshBoard() {
        engine_->Store()->SetString(AnniversaryService::ProgressKey, freshBoard_);
        AnniversaryService::SetPickaxesForDevTool(1000);
    }

  private:
    static void Forget() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        AnniversaryTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
    }

    BenchFolder folder_;
    std::unique_ptr<platform::Engine> engine_;
    std::string freshBoard_;
};

void BM_Tap(benchmark::State& state) {
    AnniversaryWorld world;
    world.LayFreshBoard();
    int32_t block = 0;
    constexpr int32_t kBlocks = 16;  // the shipped first board is 4 x 4
    int64_t broken = 0;
    for (auto _ : state) {
        if (block == kBlocks) {
            state.PauseTiming();
            world.LayFreshBoard();
            block = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(AnniversaryService::GetTokenBalance());
        const HitBlockResult hit = AnniversaryService::HitBlock(block++);
        broken += hit.Success ? 1 : 0;
        benchmark::DoNotOptimize(AnniversaryService::GetTokenBalance());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["broken_share"] = state.iterations() ? static_cast<double>(broken) / state.iterations() : 0.0;
}
BENCHMARK(BM_Tap);

void BM_BuildBoard(benchmark::State& state) {
    AnniversaryWorld world;
    auto* popup = platform::GameObject::CreateWith<platform::RectTransform>("Popup");
    AnniversaryStageBoardView* board = AnniversaryBoardView::Build(*popup)->GetStageBoard(0);
    AnniversaryLayout layout;
    layout.width = 6;
    layout.height = 8;
    AnniversaryProgressData progress;
    for (int32_t id = layout.GetTotalBlocks() - 1; id >= 0; id -= 2) progress.RemainingBlockIds.push_back(id);
    size_t cells = 0;
    for (auto _ : state) {
        board->Generate(&layout, &progress, {});
        cells = board->ActiveBlocks().size();
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ice_cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_BuildBoard);

void BM_HomeNotificationPoll(benchmark::State& state) {
    AnniversaryWorld world;
    world.LayFreshBoard();
    bool shown = false;
    for (auto _ : state) {
        shown = AnniversaryService::HasHomeNotification();
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["dot_shown"] = shown ? 1.0 : 0.0;
}
BENCHMARK(BM_HomeNotificationPoll);

}  // namespace
