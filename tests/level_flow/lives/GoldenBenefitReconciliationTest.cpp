/*
 * Checks how extra hearts and the golden frame are taken away or given back as the season pass's
 * benefit expires, is blocked or returns. The fixture pins the clock, keeps a pass in a payload
 * store and has two delegates write heart and profile changes into one list, so a test can compare
 * the record with what was announced. One test hands both flags straight to the bank step; the
 * others go through ReconcileCurrent, whose outcome follows the stored pass, the clock and a
 * static block flag. That shared state is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventBusMessages.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "platform/bus/Bus.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameDataTestSupport.h"

namespace {

using platform::DateTime;

const DateTime kNow(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc);

// The end is counted from kNow, not from the clock's current reading, so advancing the clock can
// outlive the pass. An end at 0 seconds already counts as expired, as the frame test shows.
MasterPassPayload PremiumPassEndingIn(int64_t seconds) {
    MasterPassPayload pass;
    pass.joinedSession = true;
    pass.startedSession = true;
    pass.purchasePremiumPass = true;
    pass.endEventUnixTime = kNow.ToUnixTimeSeconds() + seconds;
    return pass;
}

class GoldenBenefitReconciliationTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        wiring::LevelFlow();  // the season pass's side of the reconciliation
        GameDataTest::SetUp();
        platform::DeviceClock::SetUtcNow(kNow);
        passStore.Clear();
        MasterPassService::_isTimeSkipper = false;
        data = &Loaded();
        GameConst::OnChangeHeart.Add(onHeart);
        GameConst::OnChangeProfile.Add(onProfile);
    }
    void TearDown() override {
        // The delegates capture this fixture, so they must leave the static events before it is
        // destroyed.
        GameConst::OnChangeHeart.Remove(onHeart);
        GameConst::OnChangeProfile.Remove(onProfile);
        passStore.Clear();
        MasterPassService::_isTimeSkipper = false;
        platform::DeviceClock::Reset();
        GameDataTest::TearDown();
        wiring::UnwireLevelFlow();
    }

    test::MasterPassPayloadStore passStore;
    GameData* data = nullptr;
    std::vector<std::string> events;
    // Reads as sign, delta, new count. The reconciliation announces a delta of 0 with the final
    // count, so 7 hearts cut to 5 give "heart -0 = 5", and the sign alone tells the direction.
    platform::Delegate<ChangeHeartArgs> onHeart{[this](ChangeHeartArgs e) {
        events.push_back(std::string("heart ") + (e.IsAddition ? "+" : "-") + std::to_string(e.DeltaHeart) +
                         " = " + std::to_string(e.CurrentHeart));
    }};
    platform::Delegate<ChangeProfileArgs> onProfile{
        [this](ChangeProfileArgs) { events.push_back("profile"); }};
};

TEST_F(GoldenBenefitReconciliationTest, TheTimeCheatBankFollowsTheEntitlementAndTheBlock) {
    struct Case {
        bool maxLives;
        bool blocked;
        int32_t bank;
        int32_t hearts;
        bool changed;
        int32_t bankAfter;
        int32_t heartsAfter;
        std::vector<std::string> events;
    };
    // A blocked entitlement moves hearts above 5 into an empty bank: 7 becomes 5 with 2 banked.
    // Lifting the block pays the bank back up to 8, so 6 + 4 ends at 8 and the other 2 are lost.
    // Without the entitlement the bank is emptied, the hearts stay and no event is sent.
    const std::vector<Case> cases = {
        {true, true, 0, 7, true, 2, 5, {"heart -0 = 5"}},
        {true, true, 0, 5, false, 0, 5, {}},
        {true, true, 2, 6, false, 2, 6, {}},  // already banked: nothing goes in twice
        {true, false, 2, 5, true, 0, 7, {"heart +0 = 7"}},
        {true, false, 4, 6, true, 0, 8, {"heart +0 = 8"}},
        {true, false, 0, 7, false, 0, 7, {}},
        {false, true, 2, 5, true, 0, 5, {}},
        {false, false, 3, 4, true, 0, 4, {}},
        {false, false, 0, 7, false, 0, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "maxLives " << c.maxLives << " blocked " << c.blocked << " bank "
                                          << c.bank << " hearts " << c.hearts);
        // Set on the fields directly, before the stored text is taken, so a difference afterwards
        // comes from the service's own save.
        data->_heartTimeCheatBank = c.bank;
        data->_heart = c.hearts;
        events.clear();
        const std::string before = StoredText();
        EXPECT_EQ(
            GoldenBenefitReconciliationService::ReconcileHeartTimeCheatBank(*data, c.maxLives, c.blocked),
            c.changed);
        EXPECT_EQ(data->HeartTimeCheatBank(), c.bankAfter);
        EXPECT_EQ(data->Heart(), c.heartsAfter);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(StoredText() != before, c.changed);
    }
}

TEST_F(GoldenBenefitReconciliationTest, AnExpiredPassTakesBackTheExtraHeartsOnce) {
    passStore.Store(PremiumPassEndingIn(-1));
    for (const int32_t hearts : {6, 7, 8}) {
        SCOPED_TRACE(hearts);
        data->_heart = hearts;
        events.clear();
        EXPECT_TRUE(GoldenBenefitReconciliationService::ReconcileCurrent());
        EXPECT_EQ(data->Heart(), 5);
        EXPECT_EQ(events, (std::vector<std::string>{"heart -0 = 5"}));
        // The second call finds 5 hearts and must neither report a change nor announce one, so
        // repeated calls do no harm.
        EXPECT_FALSE(GoldenBenefitReconciliationService::ReconcileCurrent());
        EXPECT_EQ(events.size(), 1u);
    }
    for (const int32_t hearts : {5, 9}) {  // at most 5 or above 8 is never touched
        data->_heart = hearts;
        EXPECT_FALSE(GoldenBenefitReconciliationService::ReconcileCurrent());
        EXPECT_EQ(data->Heart(), hearts);
    }
}

// The same 2 hearts make the round trip: 7 becomes 5 plus a bank of 2, then 7 and an empty bank.
// The pass stays live throughout; only the block flag changes.
TEST_F(GoldenBenefitReconciliationTest, ABlockedPassBanksTheExtraHeartsUntilTheBlockLifts) {
    passStore.Store(PremiumPassEndingIn(3600));
    data->_heart = 7;
    MasterPassService::_isTimeSkipper = true;
    EXPECT_TRUE(GoldenBenefitReconciliationService::ReconcileCurrent());
    EXPECT_EQ(data->Heart(), 5);
    EXPECT_EQ(data->HeartTimeCheatBank(), 2);

    MasterPassService::_isTimeSkipper = false;
    EXPECT_TRUE(GoldenBenefitReconciliationService::ReconcileCurrent());
    EXPECT_EQ(data->Heart(), 7);
    EXPECT_EQ(data->HeartTimeCheatBank(), 0);
}

TEST_F(GoldenBenefitReconciliationTest, TheGoldenFrameIsWornOnlyWithTheLiveBenefit) {
    struct Case {
        const char* name;
        std::optional<MasterPassPayload> pass;
        bool blocked;
        std::string frame;
        std::string frameAfter;
    };
    // Only the name "Golden" is tied to the benefit: "Blue" stays on without a pass.
    const std::vector<Case> cases = {
        {"live pass", PremiumPassEndingIn(3600), false, "Golden", "Golden"},
        {"blocked", PremiumPassEndingIn(3600), true, "Golden", "Default"},
        {"expired", PremiumPassEndingIn(0), false, "Golden", "Default"},
        {"no pass", std::nullopt, false, "Golden", "Default"},
        {"another frame", std::nullopt, false, "Blue", "Blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pass)
            passStore.Store(*c.pass);
        else
            passStore.Clear();
        // Set for each row, since a flag left over from the "blocked" row would also block the
        // ones after it.
        MasterPassService::_isTimeSkipper = c.blocked;
        data->currentFrame = c.frame;
        events.clear();
        const bool changed = c.frame != c.frameAfter;
        EXPECT_EQ(GoldenBenefitReconciliationService::ReconcileCurrent(), changed);
        EXPECT_EQ(data->CurrentFrame(), c.frameAfter);
        EXPECT_EQ(events, changed ? std::vector<std::string>{"profile"} : std::vector<std::string>{});
        // The new frame must be in the saved text too, not just in memory.
        if (changed) {
            EXPECT_NE(StoredText().find("\"currentFrame\":\"Default\""), std::string::npos);
        }
    }
}

TEST_F(GoldenBenefitReconciliationTest, ThePassEndingOnTheBusReconciles) {
    passStore.Store(PremiumPassEndingIn(3600));
    data->_heart = 8;
    EXPECT_FALSE(GoldenBenefitReconciliationService::ReconcileCurrent());  // subscribes the listener

    // Two hours carry the clock past the pass's end at 3600 seconds, yet the hearts stay at 8
    // until a matching message arrives; another event's expiry does not count.
    platform::DeviceClock::Advance(platform::TimeSpan::FromHours(2));
    platform::Bus::Send(EventExpiredEvent{"token_collection"});
    EXPECT_EQ(data->Heart(), 8);
    platform::Bus::Send(EventExpiredEvent{"master_pass"});
    EXPECT_EQ(data->Heart(), 5);

    // Rebuilt deadlines name no event, but they too lead to a check of the pass.
    data->_heart = 6;
    platform::Bus::Send(EventDeadlinesRebuiltEvent{});
    EXPECT_EQ(data->Heart(), 5);
}

TEST_F(GoldenBenefitReconciliationTest, NothingToReconcileWithoutAPlayerRecord) {
    // With no record installed the call returns false instead of reaching for one.
    GameData::Install(nullptr);
    EXPECT_FALSE(GoldenBenefitReconciliationService::ReconcileCurrent());
}

}  // namespace
