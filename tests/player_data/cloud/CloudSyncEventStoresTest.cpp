#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "support/TempDir.h"

namespace {

struct StagePayload {
    int32_t stage = 0;
};
PLATFORM_RECORD(StagePayload, stage)

class CloudSyncEventStoresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        GameData::Install(nullptr);
        MiniGameData1::SetInstance(nullptr);
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

// The cloud copy carries the index and one payload per synced event id, in the event list's order.
TEST_F(CloudSyncEventStoresTest, TheCloudCopyCarriesTheIndexAndEverySyncedPayload) {
    EXPECT_TRUE(CloudSyncKeyRegistry::Contains(EventIndexStorage::Key));
    std::vector<std::string> payloadKeys;
    for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries()) {
        const std::string key(entry.Key());
        if (key.rfind("event_", 0) == 0 && key != "event_cycles" && key != "event_cycle_rollback_journal")
            payloadKeys.push_back(key);
    }
    std::vector<std::string> expected;
    for (const std::string& id : EventIds::All()) expected.push_back(EventPayloadStorage::Key(id));
    EXPECT_EQ(payloadKeys, expected);
    EXPECT_FALSE(CloudSyncKeyRegistry::Contains("event_laborday_1plus1"));
}

// After a restore rewrote the store, the in-memory index and the cached payloads are the
// pre-restore ones; the reload makes every reader see the restored texts.
TEST_F(CloudSyncEventStoresTest, ReloadAfterARestoreShowsTheRestoredIndexAndPayloads) {
    EventIndexStorage::EnsureJoined("win_streak");
    auto before = EventPayloadStorage::Load<StagePayload>("master_pass");
    before->stage = 1;
    auto deviceOnly = EventPayloadStorage::Load<StagePayload>("laborday_1plus1");
    deviceOnly->stage = 8;

    // What the restore writes.
    Store().SetString(
        EventIndexStorage::Key,
        "{\"eventCycles\":[{\"eventId\":\"stamp_card\",\"joined\":true,\"currentCycleStartTicks\":0,"
        "\"currentCycleEndTicks\":0,\"activeScheduleVersion\":0,\"firstJoinTicks\":5}]}");
    Store().SetString("event_master_pass", "{\"stage\":6}");

    CloudSyncService::ReloadRuntimeDataFromPrefs();

    EXPECT_FALSE(EventIndexStorage::HasJoined("win_streak"));
    EXPECT_TRUE(EventIndexStorage::HasJoined("stamp_card"));
    const auto after = EventPayloadStorage::Find<StagePayload>("master_pass");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->stage, 6);
    // Payloads that do not travel with the cloud copy keep their cached object.
    EXPECT_EQ(EventPayloadStorage::Find<StagePayload>("laborday_1plus1"), deviceOnly);
}

}  // namespace
