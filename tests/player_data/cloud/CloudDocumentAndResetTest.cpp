#include <gtest/gtest.h>

#include <string>

#include "CloudSyncTestSupport.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/AccountResetService.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "player_data/cloud/FirestorePushTest.h"

namespace {

using test::CloudSyncTest;
using test::RecordingEntry;

// The three answers of a load, and a uid that would address another document is refused before
// the store is asked.
TEST_F(CloudSyncTest, LoadAnswersTheDocumentItsAbsenceOrAFailure) {
    SignIn("a");
    SeedCloud("a", 4, 10);
    struct Row {
        const char* uid;
        bool failNextRead;
        bool hasDoc;
        bool failed;
    };
    const Row rows[] = {
        {"a", false, true, false},
        {"a", true, false, true},
        {"b", false, false, true},  // another player's document: the store refuses it
        {"a/saves/main/x", false, false, true},
        {"..", false, false, true},
        {"", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uid);
        if (row.failNextRead) Cloud().Script().FailNext("offline", "Get");
        auto result = Run(io.LoadAsync(row.uid));
        EXPECT_EQ(result.doc.has_value(), row.hasDoc);
        EXPECT_EQ(result.failed, row.failed);
    }
    Run(Cloud().DeleteAsync("users/a/saves/main"));
    auto missing = Run(io.LoadAsync("a"));
    EXPECT_FALSE(missing.doc);
    EXPECT_FALSE(missing.failed) << "a first sign-in has no document yet: an empty cloud, not a failure";
    EXPECT_EQ(Cloud().Script().Calls("Get"), 4) << "a uid that changes the path reached the store";
}

// Operations wait for the backend: the second readiness test catches a backend that became ready
// while the callback was being added, one notification releases every waiting operation, and a
// backend that never becomes ready fails the operation after the bound instead of hanging.
TEST_F(CloudSyncTest, DocumentAccessWaitsForTheBackend) {
    SignIn("a");
    SeedCloud("a", 4, 10);

    int readinessTests = 0;
    FirestoreSaveLoad racing{{[&] { return ++readinessTests > 1; }, &backendReadyEvent}};
    auto raced = racing.LoadAsync("a");
    EXPECT_TRUE(Run(raced).doc) << "the ready notification was already past";
    EXPECT_TRUE(backendReadyEvent.Empty());

    backendReady = false;
    FirestoreSaveLoad waiting{{[&] { return backendReady; }, &backendReadyEvent}};
    auto load = waiting.LoadAsync("a");
    auto save = waiting.SaveAsync("a", platform::DocumentMap{{"schema", 1}});
    engine->RunFrames(10);
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_FALSE(save.IsCompleted());
    backendReady = true;
    backendReadyEvent.Invoke();
    EXPECT_FALSE(Run(load).failed);
    EXPECT_TRUE(Run(save));
    EXPECT_TRUE(backendReadyEvent.Empty());

    FirestoreSaveLoad never{{[] { return false; }, &backendReadyEvent}};
    auto late = never.DeleteAsync("a");
    engine->RunSeconds(FirestoreSaveLoad::kReadyTimeoutSeconds - 1);
    EXPECT_FALSE(late.IsCompleted());
    engine->RunSeconds(2);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_TRUE(late.IsFaulted());
    EXPECT_TRUE(backendReadyEvent.Empty());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[CloudSync] Delete cloud save FAILED uid=a"));
    EXPECT_TRUE(CloudDoc("a")) << "a delete that never ran removed the document";
}

// The local wipe removes every synced key and the sync's own two, forgets applied migrations, and
// keeps everything else.
TEST_F(CloudSyncTest, WipeLocalProgressRemovesEverySyncedKeyAndKeepsTheRest) {
    for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries()) {
        switch (entry.Type()) {
            case PrefValueType::String: Store().SetString(entry.Key(), "x"); break;
            case PrefValueType::Int: Store().SetInt(entry.Key(), 3); break;
            case PrefValueType::Float: Store().SetFloat(entry.Key(), 1.5f); break;
        }
    }
    DeviceStoreDataMigrationStore::Instance()->SetAppliedVersion("probe", 2);
    LocalSaveClock::Set(77);
    CloudSyncService::SetLastCloudUid("a");
    Store().SetString("settings_music", "on");
    Store().SetString("event_laborday_1plus1", "{}");  // an event payload outside the synced list

    AccountResetService::WipeLocalProgress();

    for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries())
        EXPECT_FALSE(Store().HasKey(entry.Key())) << entry.Key();
    EXPECT_FALSE(Store().HasKey(LocalSaveClock::LocalSaveTicks));
    EXPECT_FALSE(Store().HasKey(CloudSyncService::LastCloudUidKey));
    EXPECT_EQ(DeviceStoreDataMigrationStore::Instance()->GetAppliedVersion("probe"), 0)
        << "a migration applied before the wipe would not run again";
    EXPECT_EQ(Store().GetString("settings_music"), "on");
    EXPECT_EQ(Store().GetString("event_laborday_1plus1"), "{}");
}

// The full reset, with the cloud delete failing or not: a failed delete stops the reset unless the
// caller asked to go on, and the outcome tells the caller which happened.
TEST_F(CloudSyncTest, ResetAllStopsOnAFailedCloudDeleteUnlessAskedToGoOn) {
    struct Row {
        const char* name;
        bool signedIn;
        bool deleteFails;
        bool continueIfCloudDeleteFails;
        AccountResetOutcome expected;
    };
    const Row rows[] = {
        {"signed in", true, false, false, AccountResetOutcome::Reset},
        {"delete fails, stop", true, true, false, AccountResetOutcome::CloudDeleteFailed},
        {"delete fails, go on", true, true, true, AccountResetOutcome::ResetCloudKept},
        {"signed out", false, false, false, AccountResetOutcome::Reset},
    };
    AccountResetService reset{io};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SignIn("a");
        SeedCloud("a", 6, 10);
        if (!row.signedIn) platform::Services::Auth().SignOut();
        SetLocal(6, 100);
        RecordingEntry* entry = MakeEntry();
        if (row.deleteFails) Cloud().Script().FailNext("offline", "Delete");
        const int deletesBefore = Cloud().Script().Calls("Delete");

        EXPECT_EQ(Run(reset.ResetAllAsync(row.continueIfCloudDeleteFails)), row.expected);

        const bool wentOn = row.expected != AccountResetOutcome::CloudDeleteFailed;
        EXPECT_EQ(Cloud().Script().Calls("Delete") - deletesBefore, row.signedIn ? 1 : 0);
        EXPECT_EQ(AuthService::Instance().IsSignedIn(), row.signedIn && !wentOn);
        EXPECT_EQ(Store().HasKey(GameData::Key), !wentOn);
        EXPECT_EQ(entry->scenes, wentOn ? std::vector<std::string>{"Gameplay+transition"} : std::vector<std::string>{});
        EXPECT_EQ(entry->inits.size(), wentOn ? 1u : 0u);
        if (wentOn) {
            EXPECT_TRUE(entry->inits[0].newGame);
        }
        if (row.deleteFails) {
            EXPECT_TRUE(log->Contains(platform::LogType::Error, "[ResetAll] Delete cloud failed uid=a"));
        }
        SignIn("a");
        EXPECT_EQ(CloudDoc("a").has_value(), row.deleteFails || !row.signedIn);
        platform::Object::DestroyImmediate(&entry->gameObject());
        log->Clear();
    }
}

#if TANGLORY_FIRESTORE_PUSH_PROBE
// The developer probe writes the device's snapshot for the signed-in player, and nothing without one.
TEST_F(CloudSyncTest, PushProbeWritesTheSnapshotOfTheSignedInPlayerOnly) {
    auto* probe = platform::GameObject::Create("Probe")->AddComponent<FirestorePushTest>();
    const int writesBefore = Pushes();
    Run(probe->TestPush());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[FirestoreTest] No signed-in user."));
    EXPECT_EQ(Pushes(), writesBefore);

    SignIn("a");
    SetLocal(3, 1);
    Run(probe->TestPush());
    EXPECT_EQ(CloudLevel("a"), 3);
    EXPECT_TRUE(log->Contains("[FirestoreTest] Push OK uid=a at=2026-03-01T12:00:00.0000000Z"));
}
#endif

}  // namespace
