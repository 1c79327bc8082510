/*
 * Runs the services from MakeGameBootServices against a real GameData record, the segment classes
 * and the device store, under a clock the tests set by hand. Much of that state is static, so the
 * fixture installs it in SetUp and puts it back in TearDown. Each test calls a boot service and
 * then reads the record, the segment state or the store to see what the call changed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "boot/BootServices.h"
#include "boot/wiring/Wiring.h"
#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitResource.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;

constexpr int64_t kNow = 1'772'384'370;  // 2026-03-01 16:59:30 UTC

// The boot's bindings to the player record and the player segment.
class GameBootBindingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is pinned before the engine and the record are created, so anything that reads
        // the time during set-up sees kNow.
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow));
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        // The level loop check reads the level catalogue through the foundation's wiring.
        wiring::Foundation();
        services = MakeGameBootServices();
    }
    // The segment, the config caches, the record and the clock are static and would leak into
    // later tests. The services go first, which drops their OnChangeData handlers while the record
    // and the engine still exist.
    void TearDown() override {
        services.reset();
        wiring::UnwireFoundation();
        KitConfigManager::Clear();
        KitResource::Clear();
        TempData::GeneralConfigLastFlow = lastFlow;
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NewUser);
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        UserSegmentUtils::SetIsSetUpAvgCoinSpend(false);
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<BootServices> services;
    // Initialised when the fixture is constructed, before SetUp runs, so it holds the value from
    // before the test and TearDown can restore it.
    const int32_t lastFlow = TempData::GeneralConfigLastFlow;
};

TEST_F(GameBootBindingsTest, SegmentLoginCountsTheDayAndSubscribesTheUpdatesOnce) {
    const size_t before = UserSegmentData::OnChangeData.Count();
    services->UserSegmentLogin();
    services->UserSegmentLogin();  // the day change, or the re-initialisation after a cloud restore
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 1);
    // The first login adds two handlers and the second adds none. A repeated subscription would
    // give before + 4 and recompute the segment twice per change.
    EXPECT_EQ(UserSegmentData::OnChangeData.Count(), before + 2);

    // From now on every metric change recomputes segment and tier.
    GameData::Instance()->level = 30;
    // No segment function is called here: the purchase raises OnChangeData, and the two handlers
    // set the type and the tier checked below.
    UserSegmentData::LogPurchase(19.99f);
    EXPECT_EQ(UserSegmentUtils::CurrentSegmentType(), UserSegmentType::PayerDolphin);
    EXPECT_EQ(UserSegmentUtils::CurrentSegmentTier(), UserSegmentTier::S);

    services.reset();
    EXPECT_EQ(UserSegmentData::OnChangeData.Count(), before);
}

TEST_F(GameBootBindingsTest, CoinSpendCleanUpHasTheSegmentAveragesWorkedOutAgain) {
    // Set to true first, so that the false below can only come from the clean-up.
    UserSegmentUtils::SetIsSetUpAvgCoinSpend(true);
    services->RemoveOldCoinSpendHistory();
    EXPECT_FALSE(UserSegmentUtils::IsSetUpAvgCoinSpend());
    // Both lists now hold today.
    ASSERT_EQ(GameData::Instance()->CoinSpend8dHistory().size(), 1u);
    EXPECT_EQ(GameData::Instance()->CoinSpend8dHistory()[0].date, DateTime::Now().ToString("yyyy-MM-dd"));
}

TEST_F(GameBootBindingsTest, AddBoxSnapshotTouchesTheSaveClockAtBootOnly) {
    GameData& record = *GameData::Instance();
    record.IncreaseAddBoxTime(10, "test", "test");
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow - 3600));  // set back an hour
    // Removed so that the key's presence below tells whether the snapshot call wrote it.
    Store().DeleteKey(LocalSaveClock::LocalSaveTicks);

    services->UpdateAddBoxSnapshot(false);  // pause and focus
    // Ten minutes were granted at kNow, so 600 s remain. The snapshot keeps that remainder and
    // moves the end to the clock's new now; an unmoved end of kNow + 600 would leave 4200 s.
    EXPECT_EQ(record.GetAddBoxEndTime(), kNow - 3600 + 600);
    EXPECT_FALSE(Store().HasKey(LocalSaveClock::LocalSaveTicks));

    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow - 7200));
    services->UpdateAddBoxSnapshot(true);  // boot
    EXPECT_EQ(record.GetAddBoxEndTime(), kNow - 7200 + 600);
    EXPECT_TRUE(Store().HasKey(LocalSaveClock::LocalSaveTicks));
}

TEST_F(GameBootBindingsTest, TheLevelLoopCheckBuildsTheLoopOfANewRecordOnTheShippedCatalogue) {
    platform::Task<> boot = services->LoadBootConfigs();
    // The load is a task that advances as the engine runs, and TotalLevel() is read only after it
    // has completed.
    ASSERT_TRUE(engine->RunUntil([&] { return boot.IsCompleted(); }, 100));
    ASSERT_GT(services->TotalLevel(), 0);
    GameData& record = *GameData::Instance();
    ASSERT_LT(record.maxLevelLastVer, 1);  // what makes the boot's check create the loop

    services->CreateLevelLoopData();
    EXPECT_GE(record.maxLevelLastVer, 1);
    EXPECT_EQ(record.maxLevelCurrentVer, services->TotalLevel());
    EXPECT_EQ(record.currentLevelNotLoop, 1);
}

}  // namespace
