// The starter pack's eligibility and the special deal's show rule, on the player record, the
// purchase count and the "starterpack_option" switch, with the device clock frozen.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "boot/wiring/Wiring.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;

// Unix seconds at which the clock is frozen. Session ends are written as T plus an offset, so an
// offset of 0 lands exactly on now.
constexpr int64_t T = 1'795'000'000;

const char* kTable = R"(
    {"VariableName": "starterpack_option", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "specialdeal_duration", "Type": 0, "DefaultValue": "86400"}
)";

// Both ended states use the same start time and differ only in the last-chance flag, which alone
// decides whether the starter pack may take over.
enum class Deal { Running, EndedInLastChance, EndedWithoutLastChance };
// None means no payload is stored at all. The two closed states differ only in the purchased flag.
enum class Pack { None, Open, ClosedUnsold, ClosedBought };

class StarterPackIapServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T));
    }
    // The payload storage, the installed record, the gameplay flag and the clock are static, so
    // state left here would leak into the next test.
    void TearDown() override {
        wiring::UnwireFoundation();
        EventPayloadStorage::ForgetAll();
        engine.reset();
        GameData::Install(nullptr);
        TempData::FromGamePlay = false;
        platform::DeviceClock::Reset();
    }

    // A fresh device: its own store, a player record at `level`, the switch and the purchase count.
    void Device(int caseIndex, int32_t level, bool switchOn, int32_t purchases) {
        // Table tests call this once per row, so what the previous row left cached or installed
        // has to go before the new engine is built.
        EventPayloadStorage::ForgetAll();
        engine.reset();
        GameData::Install(nullptr);
        // The index names the row's own data folder. Reusing one within a test would reopen the
        // earlier row's store.
        engine = test::EngineWithTable(data.path() / std::to_string(caseIndex), resources.path(), kTable);
        // The table's default for this variable is false, so rows with the switch on depend on
        // this stored value.
        engine->Store()->SetInt("starterpack_option", switchOn ? 1 : 0);
        engine->Store()->SetInt(UserSegmentData::CountIapKey, purchases);
        GameData::Load();
        GameData::Instance()->SetLevel(level);
    }
    static void SetDeal(Deal deal) {
        GameData* data = GameData::Instance();
        const DateTime now = DateTime::Now();
        // The deal lasts 86400 s: a start one hour ago (3600 s) leaves it running, a start two
        // days ago (172800 s) puts it a day past its end.
        data->SetSpecialDealStartTime(deal == Deal::Running ? now.AddHours(-1) : now.AddDays(-2));
        data->SetSpecialLastChance(deal == Deal::EndedInLastChance);
    }
    static void SetPack(Pack pack) {
        if (pack == Pack::None) return;
        auto payload = std::make_shared<StarterPackIapPayload>();
        payload->closeSession = pack != Pack::Open;
        payload->purchased = pack == Pack::ClosedBought;
        StarterPackIapService::SavePayload(payload);
    }

    // Members are destroyed in reverse order, so the engine goes before the folders it was opened
    // on.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(StarterPackIapServiceTest, TheSpecialDealShowsUntilTheStarterPackTakesOver) {
    struct Case {
        const char* name;
        int32_t purchases;
        bool switchOn;
        Deal deal;
        int32_t firstLevel;
        Pack pack;
        // These are not opposites: a payer whose deal ended in its last chance gets neither, and a
        // pack that closed unsold gives both.
        bool canInit, canShowDeal;
    };
    // The pack needs zero purchases, the switch on, a deal that ended in its last chance and a
    // first level of at most 20 (20 passes, 21 does not). A player who qualifies sees the deal
    // again only once the pack closed unsold; a new player who does not qualify keeps seeing it. A
    // payer loses it when it ends in its last chance, whatever the switch says.
    const Case cases[] = {
        {"payer, deal over in its last chance", 1, true, Deal::EndedInLastChance, 5, Pack::None, false, false},
        {"payer, switch off, deal over in its last chance", 2, false, Deal::EndedInLastChance, 5, Pack::None, false,
         false},
        {"payer, deal running", 1, true, Deal::Running, 5, Pack::None, false, true},
        {"payer, deal over without a last chance", 1, true, Deal::EndedWithoutLastChance, 5, Pack::None, false,
         true},
        {"new player, switch off", 0, false, Deal::EndedInLastChance, 5, Pack::None, false, true},
        {"new player, deal still running", 0, true, Deal::Running, 5, Pack::None, false, true},
        {"new player, deal over without a last chance", 0, true, Deal::EndedWithoutLastChance, 5, Pack::None, false,
         true},
        {"new player first seen past level 20", 0, true, Deal::EndedInLastChance, 21, Pack::None, false, true},
        {"new player at level 20, no starter pack yet", 0, true, Deal::EndedInLastChance, 20, Pack::None, true,
         false},
        {"starter pack running", 0, true, Deal::EndedInLastChance, 5, Pack::Open, true, false},
        {"starter pack bought", 0, true, Deal::EndedInLastChance, 5, Pack::ClosedBought, true, false},
        {"starter pack ran out unsold", 0, true, Deal::EndedInLastChance, 5, Pack::ClosedUnsold, true, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before SetDeal and SetPack, which write to the record and the payload storage
        // that this call replaces.
        Device(index++, c.firstLevel, c.switchOn, c.purchases);
        SetDeal(c.deal);
        SetPack(c.pack);
        EXPECT_EQ(StarterPackIapService::CanInitStarterPack(), c.canInit);
        EXPECT_EQ(StarterPackIapService::CanShowSpecialDeal(), c.canShowDeal);
    }
}

TEST_F(StarterPackIapServiceTest, TheLevelOfTheFirstConsultationDecidesForGood) {
    Device(0, 21, true, 0);
    SetDeal(Deal::EndedInLastChance);
    // This call is more than a check: it is the consultation that fixes level 21. Without it,
    // level 3 would be the first one seen and would qualify.
    EXPECT_FALSE(StarterPackIapService::CanInitStarterPack());
    GameData::Instance()->SetLevel(3);  // a later lower level (a reset) does not re-qualify
    EXPECT_FALSE(StarterPackIapService::CanInitStarterPack());
}

TEST_F(StarterPackIapServiceTest, CheckEndSessionSpendsTheLastChanceOnlyAfterALevelAndThenCloses) {
    struct Case {
        const char* name;
        int64_t endOffset;  // the session end relative to now
        bool fromGamePlay, initSpecialDeal, hasLastChance;
        bool lastChanceAfter, closedAfter;
    };
    // Once the time is up, a remaining last chance is spent, and the session closed in the same
    // call, only if both flags are true; if either is false, nothing changes. With the chance
    // already spent, the session closes whatever the flags. Offset 0 counts as over.
    const Case cases[] = {
        {"inside the 48 hours", 3600, true, true, true, true, false},
        {"over, back from a level", -1, true, true, true, false, true},
        {"over, ends exactly now", 0, true, true, true, false, true},
        {"over, not from a level", -1, false, true, true, true, false},
        {"over, after an out-of-coin showing", -1, true, false, true, true, false},
        {"over, last chance already spent", -1, false, false, false, false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device(index++, 5, true, 0);
        auto payload = std::make_shared<StarterPackIapPayload>();
        payload->endEventUnixTime = T + c.endOffset;
        payload->hasLastChance = c.hasLastChance;
        StarterPackIapService::SavePayload(payload);
        TempData::FromGamePlay = c.fromGamePlay;
        StarterPackIapService::CheckEndSession(c.initSpecialDeal);
        // Drops the cached payload so the next lookup has to read what was stored. Otherwise a
        // change made only to the object in memory, and never saved, could pass.
        EventPayloadStorage::ResetCache(EventIds::StarterPackIap);
        const auto stored = StarterPackIapService::FindPayload();
        EXPECT_EQ(stored->hasLastChance, c.lastChanceAfter);
        EXPECT_EQ(stored->closeSession, c.closedAfter);
    }
    // No payload: nothing is created.
    Device(index, 5, true, 0);
    // The index has moved past the last row, so this device starts on an unused folder with no
    // payload.
    StarterPackIapService::CheckEndSession(true);
    EXPECT_FALSE(StarterPackIapService::FindPayload());
    EXPECT_FALSE(StarterPackIapService::IsPurchase());
}

}  // namespace
