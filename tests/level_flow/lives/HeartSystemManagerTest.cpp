/*
 * Drives the heart manager with a settable clock and hand-made frames, and checks when hearts come
 * back and when an unlimited window closes. A test usually writes hearts and a start time into the
 * loaded record, starts the manager or changes the record, passes time, and then reads the record
 * and the recorded "earned" events. The record, the manager and the clock are shared by the cases
 * inside one test, so looped cases stop the countdown before the next one begins. The clock is set
 * before the record is loaded, because loading compares the stored start time with the present.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "gameplay/TempData.h"
#include "level_flow/lives/HeartBar.h"
#include "ui_kit/widgets/CountDownTextUI.h"
#include "level_flow/lives/HeartSystemManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameDataTestSupport.h"
#include "player_data/record/ResourceEvents.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// The cases below work out to a wait of 1800 seconds: 45 minutes away pays one heart and leaves 15
// minutes of the next wait.
constexpr int kHeartSeconds = HeartSystemManager::SecondsPerHeart;

class HeartSystemManagerTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // A fixed zone keeps the stored local times the same on every machine: 09:00 UTC is 16:00
        // here, written with the offset +07:00.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc));
        passStore.Clear();
        // A static value outlives the test that set it, so it is put back here instead of being
        // inherited.
        MasterPassService::_isTimeSkipper = false;
        // Regaining focus credits hearts only while this is true, as the focus test shows, so
        // tests start in the loaded state and that one test turns it off itself.
        TempData::IsDoneLoading = true;
        data = &Loaded();
        ResourceEvents::OnResource.Add(onResource);
    }
    void TearDown() override {
        // The delegate captures this fixture, so it has to leave the static event before the
        // fixture is destroyed; otherwise the next heart event would call into a dead object.
        ResourceEvents::OnResource.Remove(onResource);
        TempData::IsDoneLoading = false;
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        GameDataTest::TearDown();
    }

    // The manager as the game keeps it: one enabled component on its own object.
    HeartSystemManager& Manager() {
        // Created on first use and then reused for the whole test. A bare call to Manager() in a
        // test is there to have the component listening before the record changes.
        if (!manager)
            manager = platform::GameObject::Create("HeartSystemManager")->AddComponent<HeartSystemManager>();
        return *manager;
    }
    // Writes the fields directly instead of going through AddHeart or ConsumeHeart, so the state
    // can be staged without a change being acted on. The "o" format keeps the full fraction of a
    // second, which lets later checks compare times for equality.
    void SetHearts(int32_t count, DateTime start) {
        data->_heart = count;
        data->_heartTimeStart = start.ToString("o");
    }
    // Real time passes for the device clock and for the engine's unscaled clock alike.
    void Pass(int seconds) {
        // The clock moves first so that the frame run by Tick already sees the new time. The whole
        // span is a single long frame, not many short ones.
        platform::DeviceClock::Advance(TimeSpan::FromSeconds(seconds));
        engine->Tick(seconds);
    }
    static DateTime Now() { return DateTime::Now(); }
    // A negative count gives a time ahead of now, which is how the case of a clock set back is
    // staged.
    static DateTime MinutesAgo(double minutes) { return Now() - TimeSpan::FromMinutes(minutes); }

    test::MasterPassPayloadStore passStore;
    GameData* data = nullptr;
    HeartSystemManager* manager = nullptr;
    std::vector<std::string> earned;
    // Spends are left out; an earned heart is kept as text such as "heart 1 reward/free_unlock".
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        if (e.earn)
            earned.push_back(e.name + " " + std::to_string(e.amount) + " " + e.reason + "/" + e.placement);
    }};
};

TEST_F(HeartSystemManagerTest, StartUpCreditsTheTimeAwayAndCountsTowardTheNextHeart) {
    struct Case {
        const char* name;
        int32_t hearts;
        std::optional<double> startMinutesAgo;  // none: an unreadable start text
        int32_t heartsAfter;
        std::optional<double> startMinutesAgoAfter;
        int secondsToNextHeart;  // 0: the countdown is stopped
    };
    // First row: 45 minutes hold one full wait of 30, so 2 becomes 3 and the start moves to 15
    // minutes ago, leaving 15 to go. Ten hours would pay 20 hearts but stop at the cap of 5. With
    // the start an hour ahead nothing is paid, and the next heart needs 60 + 30 = 90 minutes.
    const std::vector<Case> cases = {
        {"2 of 5, 45 minutes ago", 2, 45, 3, 15, 15 * 60},
        {"0 of 5, 10 hours ago", 0, 600, 5, std::nullopt, 0},
        {"clock set back an hour", 2, -60, 2, -60, 90 * 60},
        {"unreadable start", 2, std::nullopt, 2, 0, kHeartSeconds},
        {"full already", 5, 600, 5, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetHearts(c.hearts, c.startMinutesAgo ? MinutesAgo(*c.startMinutesAgo) : Now());
        // Replaces the valid text just written; the manager is expected to begin a full wait from
        // now.
        if (!c.startMinutesAgo) data->_heartTimeStart = "garbage";
        earned.clear();
        Manager().OnStart();

        EXPECT_EQ(data->Heart(), c.heartsAfter);
        // The time away is paid as one event with the whole amount, so going from 0 to 5 reads
        // "heart 5", not five events of one.
        if (c.heartsAfter > c.hearts) {
            ASSERT_FALSE(earned.empty());
            EXPECT_EQ(earned[0], "heart " + std::to_string(c.heartsAfter - c.hearts) + " reward/free_unlock");
        }
        if (c.startMinutesAgoAfter) {
            EXPECT_EQ(data->GetStartTime(), MinutesAgo(*c.startMinutesAgoAfter));
        }
        EXPECT_EQ(Manager().IsCountingDownHeart(), c.secondsToNextHeart > 0);
        if (c.secondsToNextHeart > 0) {
            // Stopping one second short and then passing that second pins the exact moment: a
            // heart that is early fails the first check, a late one the second.
            Pass(c.secondsToNextHeart - 1);
            EXPECT_EQ(data->Heart(), c.heartsAfter);
            Pass(1);
            EXPECT_EQ(data->Heart(), c.heartsAfter + 1);
        }
        // The same manager serves the next row, and a countdown left running could make
        // IsCountingDownHeart true there for the wrong reason.
        Manager().StopCountDownHeart();
    }
}

TEST_F(HeartSystemManagerTest, LeavingTheCapStampsTheStartTimeAndOtherSpendsKeepIt) {
    struct Case {
        int32_t hearts;
        bool stamped;
    };
    // At 5 no wait is under way, so the ten-minute-old start means nothing and the spend stamps
    // the present. At 3 a wait is already running, and stamping again would cost the player those
    // ten minutes.
    for (const Case c : {Case{5, true}, Case{3, false}}) {
        SCOPED_TRACE(c.hearts);
        const DateTime oldStart = MinutesAgo(10);
        SetHearts(c.hearts, oldStart);
        Manager();
        data->ConsumeHeart(1, "", "");
        EXPECT_EQ(data->GetStartTime(), c.stamped ? Now() : oldStart);
        EXPECT_TRUE(Manager().IsCountingDownHeart());
        // For the unstamped case 1800 - 600 = 1200 seconds remain.
        const int wait = c.stamped ? kHeartSeconds : kHeartSeconds - 10 * 60;
        Pass(wait - 1);
        EXPECT_EQ(data->Heart(), c.hearts - 1);
        Pass(1);
        EXPECT_EQ(data->Heart(), c.hearts);
    }
}

TEST_F(HeartSystemManagerTest, TheCountdownRunsOnRealTimeAndCountsFromTheExactFinish) {
    SetHearts(3, Now());
    Manager().OnStart();
    platform::Time::SetTimeScale(0);  // a paused game does not hold hearts back

    Pass(kHeartSeconds + 100);  // the frame that ends the wait comes late
    EXPECT_EQ(data->Heart(), 4);
    // The wait ended 100 seconds before this frame, and the next one is counted from that moment.
    // The following heart therefore needs 1700 seconds, not 1800.
    EXPECT_EQ(data->GetStartTime(), Now() - TimeSpan::FromSeconds(100));
    EXPECT_EQ(earned, (std::vector<std::string>{"heart 1 reward/free_unlock"}));

    Pass(kHeartSeconds - 100);
    EXPECT_EQ(data->Heart(), 5);
    EXPECT_FALSE(Manager().IsCountingDownHeart());
    Pass(kHeartSeconds * 2);
    EXPECT_EQ(data->Heart(), 5);
    // The fixture's own SetUp and TearDown do not touch the time scale, so the test restores it.
    platform::Time::SetTimeScale(1);
}

TEST_F(HeartSystemManagerTest, AHeartAlreadyDueArrivesAtOnceAndOnlyOneCountdownRuns) {
    SetHearts(2, MinutesAgo(45));
    Manager();
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, 0, 0));  // e.g. a new cap announced
    EXPECT_EQ(data->Heart(), 3);
    EXPECT_TRUE(Manager().IsCountingDownHeart());
    data->AddHeart(0, false, "", "");  // restarts the countdown: the old one must not keep running
    // Both the old and the new countdown would end at this point; if both were alive the count
    // would be 5 instead of 4.
    Pass(15 * 60);
    EXPECT_EQ(data->Heart(), 4);
}

TEST_F(HeartSystemManagerTest, RegainingFocusAfterLoadingCreditsTheBackgroundTime) {
    for (const bool doneLoading : {false, true}) {
        SCOPED_TRACE(doneLoading);
        TempData::IsDoneLoading = doneLoading;
        SetHearts(1, Now());
        Manager().OnStart();
        engine->SetFocused(false);
        // Only the clock moves, so no countdown frame can pay the hearts and focus alone must do
        // it. 70 minutes hold two waits of 30, which takes 1 to 3; the last ten minutes pay
        // nothing.
        platform::DeviceClock::Advance(TimeSpan::FromMinutes(70));  // no frames run in the background
        engine->SetFocused(true);
        EXPECT_EQ(data->Heart(), doneLoading ? 3 : 1);
        Manager().StopCountDownHeart();
    }
}

TEST_F(HeartSystemManagerTest, TheUnlimitedWindowClosesWhenItsTimeRunsOut) {
    Manager();
    data->AddInfiHeart(60, "", "");
    EXPECT_TRUE(Manager().IsCountingDownInfiHeart());
    Pass(30 * 60);
    data->AddInfiHeart(10, "", "");  // extends the running window: 40 minutes left
    Pass(40 * 60 - 1);
    EXPECT_TRUE(data->IsInfiHeart());
    Pass(1);
    EXPECT_FALSE(data->IsInfiHeart());
    EXPECT_FALSE(Manager().IsCountingDownInfiHeart());
}

TEST_F(HeartSystemManagerTest, StartUpClosesAWindowThatEndedWhileAwayAndResumesAnOpenOne) {
    struct Case {
        const char* name;
        double startedMinutesAgo;
        bool openAfter;
    };
    // The window lasts 60 minutes, so the two rows sit one minute either side of its end.
    for (const Case c : {Case{"ended", 61, false}, Case{"open", 59, true}}) {
        SCOPED_TRACE(c.name);
        data->_isInfiHeart = true;
        data->_infiHeartTimeStart = MinutesAgo(c.startedMinutesAgo).ToString("o");
        data->_infiHeartDuration = 60;
        Manager().OnStart();
        EXPECT_EQ(data->IsInfiHeart(), c.openAfter);
        EXPECT_EQ(Manager().IsCountingDownInfiHeart(), c.openAfter);
        Manager().StopCountDownInfiHeart();
    }
}

// A heart clock stored years ahead (a hand-edited save) made the bar's countdown run past the
// largest date and throw on every frame, and no heart ever came back. The load starts it over
// from now: the frames run clean and the next heart comes after one full wait.
TEST_F(HeartSystemManagerTest, AStartTimeYearsAheadNoLongerThrowsOnAFrame) {
    // One text carries an offset and lies a few years ahead; the other has none and is the last
    // moment a date can hold, so adding a wait to it would overflow.
    for (const char* start : {"2031-06-01T10:00:00.0000000+07:00", "9999-12-31T23:59:59.9999999"}) {
        SCOPED_TRACE(start);
        Store().SetString(GameData::Key, std::string(R"({"level":12,"_heart":2,"_heartTimeStart":")") + start + "\"}");
        // Opened before the load, so errors logged while reading the save are counted as well as
        // those from the frames.
        platform::ScopedLogCapture log;
        data = &Loaded();
        HeartBar* bar = nullptr;
        {
            platform::ConstructionScope scope;
            auto* root = platform::GameObject::CreateWith<platform::RectTransform>("HeartBar");
            bar = HeartBar::Build(*root);
        }
        Manager().OnStart();
        Pass(kHeartSeconds - 1);
        EXPECT_EQ(data->Heart(), 2);
        EXPECT_EQ(bar->countDownHeart->text->text(), "00:01");
        Pass(1);
        EXPECT_EQ(data->Heart(), 3);
        EXPECT_EQ(log->Count(platform::LogType::Exception), 0);
        EXPECT_EQ(log->Count(platform::LogType::Error), 0);
        Manager().StopCountDownHeart();
        // The bar goes before the next round builds its own, so that only one bar follows the
        // frames.
        platform::Object::DestroyImmediate(&bar->gameObject());
    }
}

TEST_F(HeartSystemManagerTest, ADisabledManagerNoLongerFollowsHeartChanges) {
    const DateTime oldStart = MinutesAgo(10);
    SetHearts(5, oldStart);
    Manager().SetEnabled(false);
    data->ConsumeHeart(1, "", "");
    // The spend left the cap, which would have stamped the present had the manager been listening.
    EXPECT_EQ(data->GetStartTime(), oldStart);
    Manager().SetEnabled(true);
    // This goes from 4 to 3, below the cap, so only the countdown is checked and not a new start
    // time.
    data->ConsumeHeart(1, "", "");
    EXPECT_TRUE(Manager().IsCountingDownHeart());
}

}  // namespace
