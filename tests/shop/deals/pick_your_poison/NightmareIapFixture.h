#pragma once
// A pick-your-poison player for the deal's tests: a returning player at a level the test gives, the
// pack's and the Nightmare event's remote texts empty (their built-in values), on a device clock at
// UTC+7 set to Day1. TearDown forgets the deal's caches and stored records and
// resets the player, the engine and the clock; a test removes what it adds before calling it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {

class NightmareIapFixture : public ::testing::Test {
  protected:
    // The remote texts the pack and the Nightmare event read; empty: the built-in values.
    static constexpr const char* Rows =
        R"({"VariableName": "IAP_pick_your_poison_pack_config", "Type": 2, "DefaultValue": ""},
               {"VariableName": "IAP_pick_your_poison_pack_lifecycle", "Type": 2, "DefaultValue": ""},
               {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},
               {"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""})";

    // 7 November 2026, 10:00 at UTC+7: inside the built-in Nightmare lifecycle (6 to 13 November
    // 2026), which the pack's sale window follows while its own lifecycle text is empty.
    static inline const platform::DateTime Day1{2026, 11, 7, 3, 0, 0, platform::DateTimeKind::Utc};

    // The clock at Day1, the engine on the rows above, and the player record at `level`.
    void OpenPlayer(int32_t level) {
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(Day1);
        engine = EngineWithTable(data.path(), resources.path(), Rows);
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = level;
        GameData::Install(std::move(record));
    }

    void TearDown() override {
        NightmareIapService::ForgetCaches();
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    static NightmareIapPayload& Payload() { return *NightmareIapService::FindOrCreatePayload(); }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
