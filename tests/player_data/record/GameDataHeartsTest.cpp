/*
 * Checks the record's hearts: the cap and the season pass that raises it, the windows of unlimited
 * hearts, and the stored start time. Tests set fields directly to reach a state, call one
 * operation, and compare the count, the stored text and a journal that takes analytics and hub
 * events in the order they arrive. The journal, the pass store and the frozen clock are shared
 * through the fixture, so a test with several cases puts back whatever its next case depends on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/ResourceEvents.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// 16:00 local time in the UTC+7 zone the fixture sets.
const DateTime kNow(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc);

class GameDataHeartsTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(kNow);
        passStore.Clear();
        // A static flag that outlives the fixture; it is reset here and in TearDown so that a
        // blocked pass does not leak into another test.
        MasterPassService::_isTimeSkipper = false;
        // The record is loaded under the fixed clock with no pass stored. The handlers are added
        // after it, so events raised by the load stay out of the journal.
        data = &Loaded();
        ResourceEvents::OnResource.Add(onResource);
        GameConst::OnChangeHeart.Add(onHeart);
        GameConst::OnChangeInfiHeart.Add(onInfi);
    }
    void TearDown() override {
        // The handlers capture this fixture and the events are static, so a handler left behind
        // would write into a destroyed journal.
        ResourceEvents::OnResource.Remove(onResource);
        GameConst::OnChangeHeart.Remove(onHeart);
        GameConst::OnChangeInfiHeart.Remove(onInfi);
        passStore.Clear();
        MasterPassService::_isTimeSkipper = false;
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        GameDataTest::TearDown();
    }

    // A pass that meets every condition for the benefit and ends an hour from now. The cap cases
    // each spoil one condition of it.
    static MasterPassPayload LivePremiumPass() {
        MasterPassPayload pass;
        pass.startedSession = true;
        pass.purchasePremiumPass = true;
        pass.endEventUnixTime = kNow.ToUnixTimeSeconds() + 3600;
        return pass;
    }

    test::MasterPassPayloadStore passStore;
    GameData* data = nullptr;
    std::vector<std::string> journal;
    // Kept as members because TearDown has to remove the very delegates that SetUp added.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        journal.push_back((e.earn ? "earn " : "spend ") + e.name + " " + std::to_string(e.amount));
    }};
    platform::Delegate<ChangeHeartArgs> onHeart{[this](ChangeHeartArgs e) {
        journal.push_back(std::string("heart ") + (e.IsAddition ? "+" : "-") + std::to_string(e.DeltaHeart) +
                          " = " + std::to_string(e.CurrentHeart));
    }};
    platform::Delegate<ChangeInfiHeartArgs> onInfi{
        [this](ChangeInfiHeartArgs) { journal.push_back("infi"); }};
};

TEST_F(GameDataHeartsTest, CountsStayWithinTheCapAndReportEveryChange) {
    // From 4, adding 3 stops at 5, yet both events say 3. Spending 2 and then 3 leads to 0. The
    // analytics amount for spent hearts is itself negative, "spend heart -2", while the hub event
    // carries a plain 2 and a direction.
    data->_heart = 4;
    data->AddHeart(3, false, "reward", "shop");  // cut at the cap, the requested amount still reported
    data->AddHeart(-2, false, "", "");           // counts as 0, no analytics without a reason
    EXPECT_TRUE(data->ConsumeHeart(2, "play", "level"));
    EXPECT_TRUE(data->ConsumeHeart(3, "", ""));
    EXPECT_EQ(data->Heart(), 0);
    EXPECT_TRUE(data->IsZeroHeart());
    EXPECT_EQ(journal, (std::vector<std::string>{"earn heart 3", "heart +3 = 5", "heart +0 = 5",
                                                 "spend heart -2", "heart -2 = 3", "heart -3 = 0"}));
    EXPECT_NE(StoredText().find("\"_heart\":0,"), std::string::npos);
}

TEST_F(GameDataHeartsTest, TheCapFollowsTheSeasonPassBenefit) {
    struct Case {
        const char* name;
        std::optional<MasterPassPayload> pass;
        bool blocked;
        int32_t cap;
    };
    MasterPassPayload notBought = LivePremiumPass();
    notBought.purchasePremiumPass = false;
    MasterPassPayload ended = LivePremiumPass();
    ended.endedSession = true;
    MasterPassPayload pastEnd = LivePremiumPass();
    // The other broken passes are stopped by a flag; this one differs only in time.
    pastEnd.endEventUnixTime = kNow.ToUnixTimeSeconds();  // the end second itself is past
    MasterPassPayload unknownSkin = LivePremiumPass();
    unknownSkin.eventId = 4;
    const std::vector<Case> cases = {
        {"no pass", std::nullopt, false, 5},
        {"live premium pass", LivePremiumPass(), false, 8},
        {"blocked", LivePremiumPass(), true, 5},
        {"premium not bought", notBought, false, 5},
        {"settled", ended, false, 5},
        {"past the end time", pastEnd, false, 5},
        {"unknown skin", unknownSkin, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pass)
            passStore.Store(*c.pass);
        else
            passStore.Clear();
        MasterPassService::_isTimeSkipper = c.blocked;
        data->_heart = 0;
        // Twenty is more than either cap, so the resulting count is the cap itself: 8 with the
        // benefit, 5 without.
        data->AddHeart(20, false, "", "");
        EXPECT_EQ(data->Heart(), c.cap);
    }
}

TEST_F(GameDataHeartsTest, UnlimitedGrantsExtendAnOpenWindowAndRestartAnEndedOne) {
    struct Case {
        const char* name;
        bool open;
        int32_t startedMinutesAgo;
        int32_t duration;
        int32_t grant;
        int32_t minutesLeftAfter;
    };
    // An open window keeps its rest: started 40 minutes ago for 60, it has 20 left, and 20 + 60 =
    // 80. A window that ended, even this very moment, adds nothing, and the new one runs for the
    // granted 60 from now.
    const std::vector<Case> cases = {
        {"20 minutes left", true, 40, 60, 60, 80},
        {"ended 5 minutes ago", true, 65, 60, 60, 60},
        {"ends right now", true, 60, 60, 60, 60},
        {"closed", false, 600, 0, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->_isInfiHeart = c.open;
        // The start is held as round-trip text, so the test writes it in the same format that the
        // record reads.
        data->_infiHeartTimeStart =
            (DateTime::Now() - TimeSpan::FromMinutes(c.startedMinutesAgo)).ToString("o");
        data->_infiHeartDuration = c.duration;
        journal.clear();
        data->AddInfiHeart(c.grant, "reward", "shop");
        EXPECT_TRUE(data->IsInfiHeart());
        // Exact equality works because the clock is frozen between the grant and this reading.
        EXPECT_EQ((data->GetInfiHeartEndTime() - DateTime::Now()).TotalMinutes(), c.minutesLeftAfter);
        // Analytics gets the minutes granted, 60, also where 80 are left.
        EXPECT_EQ(journal, (std::vector<std::string>{"earn infi_heart 60", "infi"}));
    }
}

TEST_F(GameDataHeartsTest, AGrantBelowOneMinuteDoesNothing) {
    const std::string before = StoredText();
    data->AddInfiHeart(0, "reward", "shop");
    EXPECT_FALSE(data->IsInfiHeart());
    EXPECT_TRUE(journal.empty());
    // An unchanged text shows that the refused grant did not save either.
    EXPECT_EQ(StoredText(), before);
}

TEST_F(GameDataHeartsTest, UnlimitedHeartsFreezeTheCountForPlayOnly) {
    data->_heart = 3;
    data->AddInfiHeart(30, "", "");
    EXPECT_FALSE(data->IsZeroHeart());
    data->ConsumeHeart(1, "", "");    // a level start
    // The second argument marks a heart given back; while the window is open it is ignored just
    // like the spending was, so the count stays at 3.
    data->AddHeart(1, true, "", "");  // the heart given back on a win
    EXPECT_EQ(data->Heart(), 3);
    data->AddHeart(1, false, "", "");  // regeneration, purchases and rewards still count
    EXPECT_EQ(data->Heart(), 4);

    data->_heart = 0;
    data->RemoveInfiHeart();
    EXPECT_FALSE(data->IsInfiHeart());
    // With the window gone the count of 0 matters again.
    EXPECT_TRUE(data->IsZeroHeart());
    // The search text spans two neighbouring keys, so it also depends on the order in which the
    // record writes its fields.
    EXPECT_NE(StoredText().find("\"_isInfiHeart\":false,\"_infiHeartTimeStart\""), std::string::npos);
    EXPECT_NE(StoredText().find("\"_infiHeartDuration\":0,"), std::string::npos);
}

TEST_F(GameDataHeartsTest, AGrantInsideARewardTransactionReportsAfterTheCommit) {
    std::vector<std::string> seenInside;
    data->CommitRewardMutation([&] {
        data->AddInfiHeart(15, "reward", "daily");
        // A copy taken before the commit, since the journal itself goes on filling afterwards.
        seenInside = journal;
    });
    EXPECT_TRUE(seenInside.empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"earn infi_heart 15", "infi"}));
    EXPECT_NE(StoredText().find("\"_infiHeartDuration\":15,"), std::string::npos);
}

TEST_F(GameDataHeartsTest, AnUnreadableStartTimeReadsAsNowWithoutASave) {
    for (const char* text : {"", "not a date"}) {
        SCOPED_TRACE(text);
        // Set again for each text, because the reads below replace an unreadable start with the
        // current time.
        data->_heartTimeStart = text;
        data->_infiHeartTimeStart = text;
        data->_infiHeartDuration = 10;
        const std::string before = StoredText();
        EXPECT_EQ(data->GetStartTime(), DateTime::Now());
        EXPECT_EQ(data->GetInfiHeartEndTime(), DateTime::Now() + TimeSpan::FromMinutes(10));
        // The reading is written back into the field in memory only; the store keeps its old text.
        EXPECT_EQ(data->_heartTimeStart, DateTime::Now().ToString("o"));
        EXPECT_EQ(StoredText(), before);
    }
    // A stored text keeps its instant.
    const DateTime earlier = DateTime::Now() - TimeSpan::FromMinutes(45);
    data->SetStartTime(earlier);
    EXPECT_NE(StoredText().find(earlier.ToString("o")), std::string::npos);
    EXPECT_EQ(data->GetStartTime(), earlier);
}

// The start time is read every frame by the heart bar, so its last reading is kept: a new text or
// another device zone must still give a new reading.
TEST_F(GameDataHeartsTest, TheStartTimeIsReadAgainAfterANewTextOrZone) {
    // Drops the fixed zone when the test body ends, however it ends.
    struct ZoneReset {
        ~ZoneReset() { platform::TimeZoneInfo::SetLocal(nullptr); }
    } resetZone;
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    data->_heartTimeStart = "2026-03-10T09:00:00.0000000+07:00";
    EXPECT_EQ(data->GetStartTime().Hour(), 9);
    // Read twice with nothing changed, so the second call can be answered from the kept reading.
    EXPECT_EQ(data->GetStartTime().Hour(), 9);
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(0)));
    // The same text, 09:00 at +07:00, is 02:00 in UTC. A reading kept by text alone would still
    // say 9.
    EXPECT_EQ(data->GetStartTime().Hour(), 2);
    data->_heartTimeStart = "2026-03-10T11:30:00.0000000+00:00";
    EXPECT_EQ(data->GetStartTime().Hour(), 11);
    const DateTime later = DateTime::Now() + TimeSpan::FromMinutes(3);
    // Setting the start must also replace the kept reading: 09:03 is expected here, not the 11:30
    // read just before.
    data->SetStartTime(later);
    EXPECT_EQ(data->GetStartTime(), later);
}

}  // namespace
