#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSyncTestSupport.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"

namespace {

using test::CloudSyncTest;
using test::RecordingEntry;

// What each occasion does with each decision of the rule. The device last synced with uid "a"
// (so a Login is no user switch); the cloud copy and the local record are set per row.
TEST_F(CloudSyncTest, EachReasonActsOnlyOnItsDecisions) {
    struct Row {
        SyncReason reason;
        int32_t localLevel;
        int32_t cloudLevel;
        int64_t cloudTicks;  // local ticks are 100
        bool gateOpen;
        CloudSyncResult expected;
        bool pushed;
        int32_t levelAfter;
    };
    using D = CloudDecision;
    const Row rows[] = {
        {SyncReason::Boot, 5, 7, 50, true, {D::UseCloud, true}, false, 7},
        {SyncReason::Boot, 5, 7, 50, false, {D::UseCloud, false}, false, 5},
        {SyncReason::Boot, 7, 5, 50, true, {D::UseLocal, false}, false, 7},
        {SyncReason::Boot, 5, 5, 100, true, {D::Skip, false}, false, 5},
        {SyncReason::Login, 7, 5, 50, true, {D::UseLocal, false}, true, 7},
        {SyncReason::Login, 5, 5, 101, true, {D::UseCloud, true}, false, 5},
        {SyncReason::Login, 5, 5, 100, true, {D::Skip, false}, false, 5},
        {SyncReason::SaveTrigger, 5, 5, 99, true, {D::UseLocal, false}, true, 5},
        {SyncReason::SaveTrigger, 5, 7, 50, true, {D::UseCloud, false}, false, 5},
        {SyncReason::SaveTrigger, 5, 5, 100, true, {D::Skip, false}, false, 5},
    };
    SignIn("a");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(SyncReasonName(row.reason)) + " local " + std::to_string(row.localLevel) +
                     " cloud " + std::to_string(row.cloudLevel) + "/" + std::to_string(row.cloudTicks));
        CloudSyncService::SetLastCloudUid("a");
        SetLocal(row.localLevel, 100);
        SeedCloud("a", row.cloudLevel, row.cloudTicks);
        GameEntry::SetBootCloudApplyGateOpen(row.gateOpen);
        const int pushesBefore = Pushes();

        EXPECT_EQ(Run(sync.SyncAsync("a", row.reason)), row.expected);
        EXPECT_EQ(Pushes() - pushesBefore, row.pushed ? 1 : 0);
        EXPECT_EQ(LiveLevel(), row.levelAfter);
        EXPECT_EQ(CloudLevel("a"), row.pushed ? row.localLevel : row.cloudLevel);
        EXPECT_FALSE(sync.IsRunning());
    }
}

// Signing in on a device: a first sign-in keeps and pushes the local progress; another account
// than the last one wipes the local synced entries and takes the cloud copy without the rule, or,
// with an empty cloud, starts a new game and pushes it.
TEST_F(CloudSyncTest, LoginUserSwitchCases) {
    struct Row {
        const char* name;
        const char* lastUid;
        bool cloudHasCopy;  // level 3, older than the local copy
        CloudSyncResult expected;
        int32_t levelAfter;
        bool localOnlyKeyKept;
        int newGames;
    };
    using D = CloudDecision;
    const Row rows[] = {
        {"A to B with a cloud copy", "a", true, {D::UseCloud, true}, 3, false, 0},
        {"A to B with an empty cloud", "a", false, {D::UseLocal, true}, 1, false, 1},
        {"first sign-in with an empty cloud", "", false, {D::UseLocal, false}, 9, true, 0},
        {"same account again", "b", true, {D::UseLocal, false}, 9, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SignIn("b");
        Run(Cloud().DeleteAsync("users/b/saves/main"));
        if (row.cloudHasCopy) SeedCloud("b", 3, 50);
        SetLocal(9, 100);
        Store().SetInt("piggy_bank_iap_count", 4);  // synced, absent from the cloud copy
        Store().SetString("settings_music", "on");  // not synced
        CloudSyncService::SetLastCloudUid(std::string(row.lastUid));
        RecordingEntry* entry = MakeEntry();
        const int pushesBefore = Pushes();

        EXPECT_EQ(Run(sync.SyncAsync("b", SyncReason::Login)), row.expected);

        EXPECT_EQ(CloudSyncService::GetLastCloudUid(), "b");
        EXPECT_EQ(Store().HasKey("piggy_bank_iap_count"), row.localOnlyKeyKept);
        EXPECT_EQ(Store().GetString("settings_music"), "on");
        int newGames = 0;
        for (const auto& init : entry->inits) newGames += init.newGame ? 1 : 0;
        EXPECT_EQ(newGames, row.newGames);
        EXPECT_EQ(Pushes() - pushesBefore, row.expected.Decision == D::UseLocal ? 1 : 0);
        if (row.expected.Decision == D::UseCloud) {
            ASSERT_EQ(entry->inits.size(), 1u);
            EXPECT_EQ(entry->inits[0].playerRecord, "{\"level\":3}");
        } else if (!row.expected.AppliedCloudToLocal) {
            EXPECT_EQ(CloudLevel("b"), row.levelAfter) << "the local progress reached the cloud";
        }
        platform::Object::DestroyImmediate(&entry->gameObject());
    }
}

// The three Skips a caller must tell apart, and the overlap rule: a second sync started while one
// waits for the cloud is dropped without touching it.
TEST_F(CloudSyncTest, SkipsSayWhyNothingWasDone) {
    SignIn("a");
    CloudSyncService::SetLastCloudUid("a");
    SetLocal(5, 100);
    SeedCloud("a", 5, 100);

    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Login)),
              CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Completed));

    Cloud().Script().DelayFrames(3, "Get");
    const int readsBefore = Cloud().Script().Calls("Get");
    auto first = sync.SyncAsync("a", SyncReason::SaveTrigger);
    auto second = sync.SyncAsync("a", SyncReason::SaveTrigger);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::AlreadyRunning));
    Run(first);
    EXPECT_EQ(Cloud().Script().Calls("Get") - readsBefore, 1);

    Cloud().Script().FailNext("offline", "Get");
    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Login)),
              CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::LoadFailed));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[CloudSync] LoadAsync error uid=a"));

    EXPECT_EQ(Run(sync.SyncAsync("", SyncReason::Login)).Outcome, CloudSyncOutcome::NotSignedIn);
    EXPECT_EQ(CloudSyncService::GetLastCloudUid(), "a") << "nothing compared, nothing remembered";
}

// A cloud player record that is no record ends the sync with the error, changes nothing, and the
// background entry turns it into a warning.
TEST_F(CloudSyncTest, AnUnreadableCloudRecordFailsTheSyncWithoutChanges) {
    SignIn("a");
    SetLocal(5, 100);
    Run(Cloud().SetAsync("users/a/saves/main",
                         platform::DocumentMap{{"data", platform::DocumentMap{{"new_game_data", "not json"}}}}));

    auto direct = sync.SyncAsync("a", SyncReason::Login);
    engine->RunUntil([&] { return direct.IsCompleted(); }, 60);
    EXPECT_TRUE(direct.IsFaulted());
    EXPECT_FALSE(sync.IsRunning());
    EXPECT_EQ(Run(sync.SyncCurrentUserAsync(SyncReason::SaveTrigger)),
              CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Failed));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[CloudSync] SyncCurrentUserAsync fail reason=SaveTrigger"));
    EXPECT_EQ(LiveLevel(), 5);
    EXPECT_EQ(CloudSyncService::GetLastCloudUid(), "");
}

// A failed write is reported, the account is still remembered for the device, and the next
// SaveTrigger pushes again even though the rule alone (level 1, empty cloud) would skip.
TEST_F(CloudSyncTest, AFailedWriteIsReportedAndPushedAgainAtTheNextSaveTrigger) {
    SignIn("a");
    SetLocal(1, 100);
    Cloud().Script().FailNext("offline", "Set");

    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Login)),
              CloudSyncResult(CloudDecision::UseLocal, false, CloudSyncOutcome::WriteFailed));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[CloudSync] SaveAsync error uid=a"));
    EXPECT_EQ(CloudSyncService::GetLastCloudUid(), "a");
    EXPECT_FALSE(CloudDoc("a"));

    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::SaveTrigger)),
              CloudSyncResult(CloudDecision::UseLocal, false, CloudSyncOutcome::Completed));
    EXPECT_EQ(CloudLevel("a"), 1);
    // Once written, the rule decides again: the pushed copy is the later one, and a save trigger
    // never takes it.
    const int pushesBefore = Pushes();
    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::SaveTrigger)), CloudSyncResult(CloudDecision::UseCloud, false));
    EXPECT_EQ(Pushes(), pushesBefore);
}

// Applying a cloud copy: the store is rewritten before the entry scene reinitialises, with the
// local clock taking the cloud's time and the migration cache dropped; stale local payloads and
// the no-ads flag go; a value that does not convert keeps the local one and names only its key.
TEST_F(CloudSyncTest, ApplyingACloudCopyRewritesTheStoreBeforeTheReinitialisation) {
    Store().SetString("event_win_streak", "{\"stage\":4}");
    Store().SetInt("no_ad", 1);
    Store().SetInt("piggy_bank_iap_count", 2);
    Store().SetString("campaign_segment_id", "tmp-7");
    Store().SetString("campaign_segment_name", "Temporary");
    DeviceStoreDataMigrationStore::Instance()->SetAppliedVersion("probe", 1);
    RecordingEntry* entry = MakeEntry();

    const platform::DocumentMap data{
        {"new_game_data", "{\"level\":12}"},
        {"data_migration_versions", "{\"entries\":[{\"id\":\"probe\",\"version\":3}]}"},
        {"piggy_bank_iap_count", "secret-value"},
        {"christmas_iap_bonus_count", 6LL},
        {"campaign_segment_script", 2LL},
        {"campaign_segment_resolved", 1LL},
        {"event_master_pass", "{\"stage\":2}"},
    };
    CloudSyncService::ApplyCloudToLocal(platform::DocumentMap{{"updatedAtUtcTicks", 4242LL}, {"data", data}});

    ASSERT_EQ(entry->inits.size(), 1u);
    EXPECT_FALSE(entry->inits[0].newGame);
    EXPECT_EQ(entry->inits[0].playerRecord, "{\"level\":12}");
    EXPECT_EQ(entry->inits[0].localTicks, 4242);
    EXPECT_EQ(entry->inits[0].migrationVersion, 3) << "the migration cache still answered the old version";
    EXPECT_FALSE(Store().HasKey("event_win_streak"));
    EXPECT_EQ(Store().GetString("event_master_pass"), "{\"stage\":2}");
    EXPECT_EQ(Store().GetInt("no_ad", -1), 0);
    EXPECT_EQ(Store().GetInt("piggy_bank_iap_count", -1), 2);
    EXPECT_EQ(Store().GetInt("christmas_iap_bonus_count", -1), 6);
    EXPECT_FALSE(Store().HasKey("campaign_segment_id"));
    EXPECT_FALSE(Store().HasKey("campaign_segment_name"));
    EXPECT_TRUE(log->Contains("piggy_bank_iap_count"));
    EXPECT_FALSE(log->Contains("secret-value")) << "a synced value reached the log";
}

// Without an entry scene the runtime records reload in their order, and a sync right after a
// restore finds both copies equal.
TEST_F(CloudSyncTest, RestoreReloadsInOrderAndTheNextSyncSkips) {
    SignIn("a");
    CloudSyncService::SetLastCloudUid("a");
    SetLocal(4, 100);
    SeedCloud("a", 8, 500);
    std::vector<std::string> steps;
    GameEntry::SetBootCloudApplyGateOpen(true);
    CloudSyncService::OnReloadStep = [&](std::string_view step) { steps.emplace_back(step); };

    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Boot)), CloudSyncResult(CloudDecision::UseCloud, true));
    EXPECT_EQ(steps, (std::vector<std::string>{"GameData", "MiniGameData1", "EventIndexStorage", "KitVariableRegistry",
                                               "EventPayloadStorage", "UserScoringData", "Metricove",
                                               "UserSegmentUtils"}));
    EXPECT_EQ(LiveLevel(), 8);

    const int pushesBefore = Pushes();
    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::SaveTrigger)), CloudSyncResult(CloudDecision::Skip, false));
    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Login)), CloudSyncResult(CloudDecision::Skip, false));
    EXPECT_EQ(Pushes(), pushesBefore);
}

// The background entry reaches the signed-in player through the holder; before the holder exists
// only the request is kept.
TEST_F(CloudSyncTest, BackgroundSyncRunsThroughTheHolderOnlyOnceItExists) {
    SignIn("a");
    SetLocal(6, 100);
    CloudSyncService::ClearRequests();
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    engine->RunFrames(5);
    EXPECT_FALSE(CloudDoc("a"));

    AppServices::Initialize();
    AppServices::Initialize();
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[AppServices] Initialize() called more than once"));
    // The holder's document access waits for the analytics backend, which never starts here.
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    engine->RunFrames(5);
    EXPECT_TRUE(AppServices::CloudSync()->IsRunning());
    EXPECT_EQ(CloudSyncService::Requests(), (std::vector<SyncReason>{SyncReason::SaveTrigger, SyncReason::SaveTrigger}));
    engine->RunSeconds(FirestoreSaveLoad::kReadyTimeoutSeconds + 1);
    EXPECT_FALSE(AppServices::CloudSync()->IsRunning()) << "the wait for the backend is bounded";
    CloudSyncService::ClearRequests();
}

}  // namespace

namespace {

// The reload walk: the foundation's own steps always, a feature's step in its order between them,
// and nothing of it once it is removed; a second step under a held name is refused.
TEST_F(CloudSyncTest, ReloadStepsRunInTheirOrderAndARemovedOneLeavesNothing) {
    wiring::UnwireFoundation();
    std::vector<std::string> steps;
    CloudSyncService::OnReloadStep = [&](std::string_view step) { steps.emplace_back(step); };
    int32_t probeRuns = 0;
    auto& registry = CloudSyncService::ReloadSteps();
    ASSERT_TRUE(registry.Add("Probe", [&] { ++probeRuns; }, 45));
    EXPECT_FALSE(registry.Add("Probe", [] {}, 45));
    EXPECT_FALSE(registry.Add("GameData", [] {}, 45));
    CloudSyncService::ReloadRuntimeDataFromPrefs();
    EXPECT_EQ(steps, (std::vector<std::string>{"GameData", "MiniGameData1", "KitVariableRegistry", "Probe",
                                               "UserSegmentUtils"}));
    EXPECT_EQ(probeRuns, 1);

    ASSERT_TRUE(registry.Remove("Probe"));
    steps.clear();
    CloudSyncService::ReloadRuntimeDataFromPrefs();
    EXPECT_EQ(steps, (std::vector<std::string>{"GameData", "MiniGameData1", "KitVariableRegistry", "UserSegmentUtils"}));
    EXPECT_EQ(probeRuns, 1);
}

}  // namespace
