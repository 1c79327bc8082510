// What a sync must not lose: a push that failed before a restart, a purchase the cloud copy
// lacks, saves stamped behind the last push by a clock set back, and a delete of the saved game
// racing a sync under way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CloudSyncTestSupport.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/AccountResetService.h"

namespace {

using test::CloudSyncTest;
using test::RecordingEntry;

constexpr const char* kCoins = "puzzle.tanglory.mirthwind.coins1800";

// The purchase pipeline's grant-again hook, taken off however the test ends.
struct RegrantHook {
    explicit RegrantHook(std::function<bool(const std::string&, const std::string&)> hook) {
        CloudSyncService::RegrantPurchase = std::move(hook);
    }
    ~RegrantHook() { CloudSyncService::RegrantPurchase = nullptr; }
};

// A paid purchase as the pipeline records it: the coins and the ledger entry.
void Buy(const std::string& transactionId, int32_t coins) {
    GameData* record = GameData::Instance();
    record->CommitRewardMutation([&] {
        record->AddCoin(coins, "reward", "shop");
        record->RecordIapTransaction(transactionId, kCoins);
    });
}

platform::DateTime At(int month, int day) {
    return platform::DateTime(2026, month, day, 12, 0, 0, platform::DateTimeKind::Utc);
}

// A push that did not reach the cloud is still owed after a restart, and the next launch's boot
// pushes it (a boot pushes nothing else).
TEST_F(CloudSyncTest, AFailedPushIsPushedAtTheNextLaunch) {
    SignIn("a");
    CloudSyncService::SetLastCloudUid("a");
    SeedCloud("a", 5, 50);
    SetLocal(6, 100);
    Cloud().Script().FailNext("offline", "Set");
    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::SaveTrigger)).Outcome, CloudSyncOutcome::WriteFailed);
    EXPECT_EQ(CloudLevel("a"), 5);

    // The restart: a new engine on the same data directory, a new sync service, the record loaded.
    GameData::Install(nullptr);
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = dir.path();
    engine = std::make_unique<platform::Engine>(options);
    SignIn("a");
    GameData::Load();
    CloudSyncService relaunched{io};
    GameEntry::SetBootCloudApplyGateOpen(true);

    const CloudSyncResult boot = Run(relaunched.SyncAsync("a", SyncReason::Boot));
    EXPECT_EQ(boot, CloudSyncResult(CloudDecision::UseLocal, false));
    EXPECT_TRUE(boot.Pushed);
    EXPECT_EQ(CloudLevel("a"), 6);
    EXPECT_FALSE(Store().HasKey(CloudSyncService::PushPendingUidKey));

    // Once delivered, a boot pushes nothing again.
    const int pushesBefore = Pushes();
    EXPECT_FALSE(Run(relaunched.SyncAsync("a", SyncReason::Boot)).Pushed);
    EXPECT_EQ(Pushes(), pushesBefore);
}

// A purchase saved while the clock stands behind the last push: the stamps say the cloud copy is
// newer, but it is this device's own last push, so the device's copy is kept and pushed, at the
// save trigger or, when that never ran, at the next boot.
TEST_F(CloudSyncTest, APurchaseStampedBehindTheLastPushSurvivesTheNextBoot) {
    for (const bool saveTriggerRan : {false, true}) {
        SCOPED_TRACE(saveTriggerRan ? "save trigger, then boot" : "boot only");
        SignIn("a");
        CloudSyncService::SetLastCloudUid("a");
        platform::DeviceClock::SetUtcNow(At(3, 1));
        SeedCloud("a", 12, 50);
        SetLocal(12, 100);
        GameData::Instance()->coin = 1960;
        GameData::Save(true);
        ASSERT_EQ(Run(sync.SyncAsync("a", SyncReason::SaveTrigger)).Decision, CloudDecision::UseLocal);

        platform::DeviceClock::SetUtcNow(At(2, 1));  // the clock set back a month
        Buy("txn-after-rollback", 1800);
        if (saveTriggerRan) {
            const CloudSyncResult trigger = Run(sync.SyncAsync("a", SyncReason::SaveTrigger));
            EXPECT_EQ(trigger.Decision, CloudDecision::UseLocal);
            EXPECT_TRUE(trigger.Pushed);
        }

        GameEntry::SetBootCloudApplyGateOpen(true);
        Run(sync.SyncAsync("a", SyncReason::Boot));
        EXPECT_EQ(GameData::Instance()->Coin(), 3760);
        EXPECT_TRUE(GameData::Instance()->IsIapTransactionProcessed("txn-after-rollback"));
        // The cloud holds the purchase too: a second phone restoring it gets the coins.
        const auto doc = CloudDoc("a");
        ASSERT_TRUE(doc);
        const auto* data = CloudSyncService::TryGetDataMap(*doc);
        ASSERT_TRUE(data);
        const std::string cloudRecord = data->Find("new_game_data")->AsText();
        EXPECT_NE(cloudRecord.find("\"coin\":3760"), std::string::npos);
        EXPECT_NE(cloudRecord.find("txn-after-rollback"), std::string::npos);

        // Another phone's later push at the same level is still taken: only this device's own
        // last push is known to be older than its saves.
        SeedCloud("a", 12, At(3, 2).Ticks());
        EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Boot)), CloudSyncResult(CloudDecision::UseCloud, true));
        Cloud().Script().Clear();
    }
}

// Restoring another phone's copy keeps what this device granted for purchases: a purchase the
// copy lacks is granted again once, an entry saved without its product joins the ledger without a
// grant, and the merged record goes to the cloud.
TEST_F(CloudSyncTest, ARestoreGrantsAgainOncePurchasesTheCloudCopyLacks) {
    std::vector<std::string> regranted;
    RegrantHook hook([&](const std::string& product, const std::string& transaction) {
        regranted.push_back(product + " " + transaction);
        GameData* record = GameData::Instance();
        record->CommitRewardMutation([&] {
            record->AddCoin(1800, "reward", "restore");
            record->RecordIapTransaction(transaction, product);
        });
        return true;
    });
    SignIn("a");
    CloudSyncService::SetLastCloudUid("a");
    SetLocal(5, 100);
    GameData* device = GameData::Instance();
    device->processedIapTransactions = {"txn-both " + std::string(kCoins), "txn-phone-b " + std::string(kCoins),
                                        "txn-old"};
    GameData::Save(false);
    platform::DocumentMap data{
        {"new_game_data", "{\"level\":9,\"coin\":400,\"processedIapTransactions\":[\"txn-both " +
                              std::string(kCoins) + "\",\"txn-phone-a " + kCoins + "\"]}"}};
    Run(Cloud().SetAsync("users/a/saves/main",
                         platform::DocumentMap{{"updatedAtUtcTicks", 500LL}, {"data", data}}));
    GameEntry::SetBootCloudApplyGateOpen(true);

    const CloudSyncResult boot = Run(sync.SyncAsync("a", SyncReason::Boot));
    EXPECT_EQ(boot, CloudSyncResult(CloudDecision::UseCloud, true));
    EXPECT_TRUE(boot.Pushed);
    EXPECT_EQ(regranted, std::vector<std::string>{std::string(kCoins) + " txn-phone-b"});
    GameData* restored = GameData::Instance();
    EXPECT_EQ(restored->Level(), 9);
    EXPECT_EQ(restored->Coin(), 2200);
    for (const char* id : {"txn-both", "txn-phone-a", "txn-phone-b", "txn-old"})
        EXPECT_TRUE(restored->IsIapTransactionProcessed(id)) << id;
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[CloudSync] The cloud copy lacked transaction txn-old"));
    EXPECT_EQ(CloudLevel("a"), 9);

    // The merged copy is what the cloud holds now: restoring it again grants nothing more.
    auto cloudRecord = GameData::Instance()->ToJson();
    cloudRecord.replace(cloudRecord.find("\"level\":9"), 9, "\"level\":10");
    Run(Cloud().SetAsync("users/a/saves/main",
                         platform::DocumentMap{{"updatedAtUtcTicks", 900LL},
                                               {"data", platform::DocumentMap{{"new_game_data", cloudRecord}}}}));
    EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::Boot)), CloudSyncResult(CloudDecision::UseCloud, true));
    EXPECT_EQ(regranted.size(), 1u);
    EXPECT_EQ(GameData::Instance()->Coin(), 2200);
}

// The delete of the saved game waits for a sync under way: a write already on its way lands
// before the delete, and a sync still reading the cloud acts on nothing once it resumes, so the
// old progress is not written back after the delete. No sync starts while the reset runs.
TEST_F(CloudSyncTest, ADeleteOfTheSavedGameLeavesNoSyncToWriteTheOldProgressBack) {
    struct Row {
        const char* slowCall;
        CloudSyncResult inFlight;
    };
    const Row rows[] = {
        {"Set", CloudSyncResult(CloudDecision::UseLocal, false)},
        {"Get", CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Suspended)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slowCall);
        SignIn("a");
        CloudSyncService::SetLastCloudUid("a");
        SeedCloud("a", 5, 50);
        SetLocal(6, 100);
        RecordingEntry* entry = MakeEntry();
        AccountResetService reset{io, &sync};
        Cloud().Script().DelayFrames(10, row.slowCall);

        const platform::Task<CloudSyncResult> inFlight = sync.SyncAsync("a", SyncReason::SaveTrigger);
        engine->RunFrames(2);
        const platform::Task<AccountResetOutcome> deleting = reset.ResetAllAsync(true);
        EXPECT_EQ(Run(sync.SyncAsync("a", SyncReason::SaveTrigger)).Outcome, CloudSyncOutcome::Suspended);
        EXPECT_EQ(Run(deleting), AccountResetOutcome::Reset);
        EXPECT_EQ(Run(inFlight), row.inFlight);
        EXPECT_FALSE(sync.IsSuspended());

        Cloud().Script().Clear();
        engine->RunFrames(12);
        SignIn("a");
        EXPECT_FALSE(CloudDoc("a")) << "the old progress came back into the cloud";
        EXPECT_FALSE(Store().HasKey(GameData::Key));
        EXPECT_EQ(entry->inits.size(), 1u);
        platform::Object::DestroyImmediate(&entry->gameObject());
    }
}

}  // namespace
