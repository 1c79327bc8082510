// The work of every pause on local notifications, for a long-lived install: 10,000 once keys used
// up in the history and 100 remote campaigns offered. First the service's rebuild alone (load,
// reconcile, take back, collect, plan, save, schedule), then the entry scene's whole pause
// callback in a booted game (the box snapshot, the player's save, the rebuild). The scheduler is
// the embedded one kept in memory, so the phone's own cost stays out of the numbers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "boot/GameEntry.h"
#include "boot/KitEntryScene.h"
#include "notifications/LocalNotificationHistory.h"
#include "notifications/LocalNotificationService.h"
#include "notifications/NotificationCandidateFeatures.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "support/BenchFolder.h"
#include "support/BootedGame.h"

namespace {

using platform::DateTime;

const DateTime kNow(2026, 3, 10, 12, 0, 0, platform::DateTimeKind::Utc);

std::string RecurringCampaigns(int count) {
    std::string text = "{\"version\":1,\"campaigns\":[";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        text += "{\"noti_category\":\"Campaign " + std::to_string(i) +
                "\",\"noti_id\":\"Event starts week\",\"noti_tier\":\"liveops\",\"title\":\"Title\","
                "\"body\":\"Body\",\"schedule_type\":\"recurring\",\"weekdays\":[\"Mon\",\"Wednesday\",\"fri\"],"
                "\"time_utc\":\"" +
                std::to_string(i % 24) +
                ":30\",\"window_hours\":6,\"every_weeks\":1,\"start_date_utc\":\"2026-01-05\"}";
    }
    return text + "]}";
}

// The features as a player in no event sees them, with 100 campaigns in "local_push_campaigns".
class CampaignFeatures final : public NotificationCandidateFeatures {
  public:
    std::string campaigns = RecurringCampaigns(100);
    bool IsWinStreakEnabled() override { return false; }
    bool IsTokenCollectionEnabled() override { return false; }
    bool IsPiggyBankEnabled() override { return false; }
    std::optional<WinStreak> WinStreakManager() override { return std::nullopt; }
    bool HasEventCycleManager() override { return false; }
    bool TryGetJoinedSnapshot(const std::string&, UserEventCycleSnapshot&) override { return false; }
    bool HasJoined(const std::string&) override { return false; }
    std::optional<int32_t> TokenCollectionStage() override { return std::nullopt; }
    std::optional<CardAlbum> CardCollection() override { return std::nullopt; }
    bool PiggyBankClaimedAllStages() override { return false; }
    int32_t PiggyBankFinishedStages() override { return 0; }
    DateTime BaseWeekOddDate() override { return DateTime(2026, 1, 5); }
    int32_t NextLevel() override { return 120; }
    int32_t CurrentLevelNotLoop() override { return 120; }
    int32_t MaxLevelLastVersion() override { return 900; }
    int32_t MaxLevelCurrentVersion() override { return 900; }
    std::string RemoteCampaignsText() override { return campaigns; }
};

// The stored history of a long-lived install: 10,000 once keys, no plan pending.
void StoreLongLivedHistory() {
    LocalNotificationHistory history;
    for (int i = 0; i < 10'000; ++i) history.onceKeys.push_back("card_20_" + std::to_string(638'000'000'000'000'000 + i));
    LocalNotificationService::SaveHistory(history);
}

// The phone, the permission, the features and the clock as a bench sets them; undone on leaving.
struct PauseWorld {
    CampaignFeatures features;
    std::shared_ptr<platform::EmbeddedNotificationScheduler> phone =
        std::make_shared<platform::EmbeddedNotificationScheduler>(std::filesystem::path());
    PauseWorld() {
        platform::DeviceClock::SetUtcNow(kNow);
        platform::Services::SetNotifications(phone);
        NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
        NotificationCandidateFeatures::Install(&features);
        LocalNotificationService::ResetForTests();
        StoreLongLivedHistory();
    }
    ~PauseWorld() {
        LocalNotificationService::ResetForTests();
        NotificationCandidateFeatures::Install(nullptr);
        NotificationPermissionPlatform::ResetForTests();
        platform::Services::SetNotifications(nullptr);
        platform::DeviceClock::Reset();
    }
};

void BM_RebuildOfALongLivedInstall(benchmark::State& state) {
    BenchFolder folder;
    platform::Engine engine(folder.Options(false));
    platform::Debug::SetLogEnabled(false);
    PauseWorld world;
    size_t scheduled = 0;
    for (auto _ : state) {
        LocalNotificationService::Rebuild();
        scheduled = world.phone->Scheduled().size();
    }
    if (!LocalNotificationService::RebuiltSinceEnter() || scheduled == 0) state.SkipWithError("the rebuild failed");
    state.counters["scheduled"] = static_cast<double>(scheduled);
}
BENCHMARK(BM_RebuildOfALongLivedInstall)->Unit(benchmark::kMillisecond);

void BM_EntryPauseCallback(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready) {
        state.SkipWithError("the game did not boot");
        return;
    }
    auto* entry = dynamic_cast<GameEntry*>(KitEntryScene::Instance());
    if (!entry) {
        state.SkipWithError("no entry scene");
        return;
    }
    PauseWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        entry->OnApplicationPause(false);  // the resume before each pause, outside the timing
        state.ResumeTiming();
        entry->OnApplicationPause(true);
    }
    if (world.phone->Scheduled().empty()) state.SkipWithError("the pause scheduled nothing");
    state.counters["scheduled"] = static_cast<double>(world.phone->Scheduled().size());
}
BENCHMARK(BM_EntryPauseCallback)->Unit(benchmark::kMillisecond);

}  // namespace
