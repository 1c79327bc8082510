/*
 * Gives token collection tests a complete but small device: temporary directories, an engine, a
 * player record and a replaceable event cycle. SetUp fixes the time zone and the clock and clears
 * static state. A test then calls Start, which writes the configuration and brings up the engine,
 * and after it Join and Store to describe the player's progress. The cycle is not computed from a
 * schedule; the service sees whatever the test put into the snapshot. TearDown clears the same
 * statics again, so tests do not see each other's state.
 */
#pragma once
// A fresh device store in UTC+7 with the token collection switched on, a configuration of three
// stages (5, 12 and 20 tokens) and three key types, a player record, and a cycle manager answering
// one "token_collection" snapshot the test sets (none while not joined). The clock stands at
// Wednesday 2026-06-03 10:00 local, inside the cycle of Monday 06-01 08:00 .. Saturday 06-06 08:00.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/TokenCollectionService.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace token_test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

inline DateTime Local(int mo, int d, int h = 10, int mi = 0, int s = 0) {
    return DateTime(2026, mo, d, h, mi, s, DateTimeKind::Local);
}

// A cycle manager answering one token-collection snapshot the test sets.
class OneCycle : public EventCycleManager {
  public:
    UserEventCycleSnapshot snapshot;
    // An unjoined snapshot is answered with false and leaves the output untouched. Both lookups go
    // through this method, so they cannot disagree.
    bool GetSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        if (id != "token_collection" || !snapshot.joined) return false;
        out = snapshot;
        return true;
    }
    bool TryGetJoinedSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        return GetSnapshot(id, out);
    }
};

// The amounts here are per stage and the thresholds are their running sums: 5, then 5 + 7 = 12,
// then 12 + 8 = 20. Changing one amount moves every later threshold.
constexpr const char* kConfig = R"({
    "stages": [{"stage": 1, "tokenRequired": 5, "rewardPreview": {"rewards": [{"type": 0, "amount": 10}]}},
               {"stage": 2, "tokenRequired": 7, "rewardPreview": {"rewards": [{"type": 0, "amount": 20}]}},
               {"stage": 3, "tokenRequired": 8, "rewardPreview": {"rewards": [{"type": 0, "amount": 30}]}}],
    "keyTypes": [{"id": 0, "icon": ["key0", "key0_double"]},
                 {"id": 4, "icon": ["key4", "key4_double"]},
                 {"id": 9, "icon": ["key9", "key9_double"]}]
})";

class TokenCollectionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone comes before the clock, because SetNow converts a local time to UTC: 10:00 in
        // UTC+7 is stored as 03:00 UTC.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        SetNow(Local(6, 3));
        ForgetStatics();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
        ForgetStatics();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        TempData::IsPauseUpdateDoubleKeyUi = false;
        RuzIRE::ClearSentEvents();
    }
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }

    // The engine with the configuration and the switch; a player record; with cycles, the manager.
    void Start(const char* config = kConfig, bool withCycles = true) {
        // The configuration file has to be on disk before the engine is created over this resource
        // directory.
        auto file = resources.path() / "Configs" / "TokenCollectionConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << config;
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "key_collection", "Type": 1, "DefaultValue": "true"})");
        backend_test::RunUntilReady(*engine);
        GameData::Install(GameData::CreateGameData());
        // Without cycles the pointer stays null, and Join writes through it, so Join needs an
        // earlier Start with cycles.
        if (withCycles) cycles = platform::GameObject::Create("Cycles")->AddComponent<OneCycle>();
    }
    // The player joined the cycle of the week; active or over by time.
    void Join(bool active = true, bool finished = false) {
        // Joining has two sides that must agree: the stored join record and the snapshot. The
        // active and finished flags are set by hand and are not derived from the clock.
        EventService::EnsureJoined("token_collection");
        cycles->snapshot.eventId = "token_collection";
        cycles->snapshot.joined = true;
        cycles->snapshot.cycleStartLocal = Local(6, 1, 8);
        cycles->snapshot.cycleEndLocal = Local(6, 6, 8);
        cycles->snapshot.isActiveNow = active;
        cycles->snapshot.isFinishedByTime = finished;
    }
    static std::shared_ptr<TokenPayload> Store(int32_t total, int32_t stage) {
        auto payload = std::make_shared<TokenPayload>();
        payload->totalTokens = total;
        payload->currentStage = stage;
        // The current version is stamped on the payload so that its total is counted against the
        // present thresholds and not a legacy table.
        payload->thresholdVersion = TokenCollectionService::ThresholdVersion;
        TokenCollectionService::SavePayload(payload);
        return payload;
    }
    std::string Saved() { return engine->Store()->GetString("event_token_collection", "<none>"); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    OneCycle* cycles = nullptr;
};

}  // namespace token_test
