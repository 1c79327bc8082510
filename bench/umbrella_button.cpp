// The umbrella button's poll as the home screen runs it once a second of real time, on a player
// inside the event's June window (level 30, the event switched on, joined, its session started on
// the shipped missions) with a full record: every mission counted past its current target and
// claimed in the stages before. One poll is UpdateActiveState: the activity chain (switch, level,
// join, clock guard, window, year lock), the record read and the badge, countdown and finished look
// redrawn. items_per_second is polls per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"
#include "events/seasonal/umbrella/ui/UmbrellaButton.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

class UmbrellaWorld {
  public:
    UmbrellaWorld() {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 6, 2, 3, 0, 0, DateTimeKind::Utc));
        engine_ = std::make_unique<platform::Engine>(folder_.Options(false));
        Forget();
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = UmbrellaService::UnlockLevel;
        engine_->Store()->SetInt(EventIds::Umbrella, 1);
        EventCycleRemoteLifecycles::singleEventCycle[EventIds::Umbrella].eventId = EventIds::Umbrella;

        const DateTime start(2026, 6, 1, 0, 0, 0, DateTimeKind::Local), end(2026, 6, 15, 0, 0, 0, DateTimeKind::Local);
        auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = EventIds::Umbrella;
        auto schedule = std::make_shared<SeasonalSchedule>();
        schedule->eventStartTime = start.ToUnixTimeSeconds();
        schedule->eventEndTime = end.ToUnixTimeSeconds();
        config->schedule = schedule;
        database->events.push_back(config);
        EventIndexStorage::EnsureJoined(EventIds::Umbrella);
        EventIndexStorage::SetCycleWindow(EventIds::Umbrella, start, end, 1);
        auto* object = platform::GameObject::Create("EventCycleManager");
        object->SetActive(false);
        object->AddComponent<EventCycleManager>()->database = database;
        object->SetActive(true);

        UmbrellaService::InitPayload();
        FillRecord();

        auto* screen = platform::GameObject::CreateWith<platform::RectTransform>("Home");
        screen->SetActive(false);
        platform::Button* face = UiTemplate::ButtonChild(*screen, "BtnUmbrella");
        button_ = face->gameObject().AddComponent<UmbrellaButton>();
        button_->umbrellaNotiIcon = UiTemplate::Child(face->gameObject(), "UmbrellaNotiIcon");
        button_->timerEvent = UiTemplate::Child(face->gameObject(), "Timer");
        button_->finishedObject = UiTemplate::Child(face->gameObject(), "Finished");
        screen->SetActive(true);
    }
    ~UmbrellaWorld() {
        GameData::Install(nullptr);
        engine_.reset();
        Forget();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    UmbrellaButton& Button() { return *button_; }

  private:
    // Every mission past the last stage's target, claimed in every stage but the current one.
    static void FillRecord() {
        const UmbrellaConfigSO* config = UmbrellaConfigSO::Instance();
        const auto payload = UmbrellaService::GetPayLoad();
        if (!config || !payload) return;
        payload->currentStage = config->StageCount() > 0 ? config->StageCount() - 1 : 0;
        for (size_t id = 0; id < config->globalMissions.size(); ++id) {
            MissionProgressData& progress = payload->GetProgress(static_cast<int32_t>(id));
            progress.currentAmount = 100000;
            progress.lastViewedAmount = 100000;
            progress.claimedStages = std::vector<int32_t>{};
            for (int32_t stage = 0; stage < payload->currentStage; ++stage) progress.claimedStages->push_back(stage);
        }
        payload->claimedStageRewards = std::vector<int32_t>{};
        for (int32_t stage = 0; stage + 1 < payload->currentStage; ++stage) payload->claimedStageRewards->push_back(stage);
        UmbrellaService::SavePayload();
    }
    static void Forget() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        UmbrellaTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
    }

    BenchFolder folder_;
    std::unique_ptr<platform::Engine> engine_;
    UmbrellaButton* button_ = nullptr;
};

void BM_ButtonPoll(benchmark::State& state) {
    UmbrellaWorld world;
    int64_t active = 0;
    for (auto _ : state) active += world.Button().UpdateActiveState() ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
    // 1 once the event runs (0 where the service cannot start a session).
    state.counters["active_share"] = state.iterations() ? static_cast<double>(active) / state.iterations() : 0.0;
}
BENCHMARK(BM_ButtonPoll);

}  // namespace
