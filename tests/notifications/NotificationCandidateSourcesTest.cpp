// The candidate sources on a small fake of the features they read, their shared rules, the guard
// around each source, and the live reads with and without the game's singletons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/cards/CardConfig.h"
#include "notifications/NotificationCandidateFeatures.h"
#include "notifications/NotificationCandidateRules.h"
#include "notifications/NotificationCandidateSources.h"
#include "notifications/NotificationCatalog.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Rules = NotificationCandidateRules;
using Candidates = std::vector<NotificationCandidate>;

constexpr int64_t kHour = TimeSpan::TicksPerHour;
// Takes whole hours; the tests write a week as Hours(7 * 24) and place cycle starts by subtracting
// from the exit.
TimeSpan Hours(int64_t hours) {
    return TimeSpan(hours * kHour);
}
// Seconds are zero and the kind is Local, the clock on which the sources express their windows.
DateTime Local(int y, int mo, int d, int h, int mi = 0) {
    return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Local);
}

// What the sources read, as plain fields. A read named in `throwOn` throws, as a broken feature would.
class FakeFeatures : public NotificationCandidateFeatures {
  public:
    // A default fake has its three switches off, so assigning FakeFeatures{} at the top of a loop
    // pass removes whatever the previous case arranged.
    bool winStreakEnabled = false, tokenEnabled = false, piggyEnabled = false;
    std::optional<WinStreak> winStreak;
    bool cycleManager = true;
    // Snapshots and the joined index are held apart on purpose of use: clearing joined alone gives
    // a player who has a running cycle but is missing from the index, the case in which the level
    // rule decides.
    std::map<std::string, UserEventCycleSnapshot> joinedCycles;
    std::set<std::string> joined;
    // No value stands for a player without saved state, which is different from stage 0.
    std::optional<int32_t> tokenStage;
    std::optional<CardAlbum> card;
    bool piggyClaimedAll = false;
    int32_t piggyFinished = 0;
    int32_t nextLevel = 1, levelNotLoop = 1, maxLast = 0, maxCurrent = 0;
    std::string remoteText;
    // Matched against the names passed to Throw, "piggy" and "token"; another text makes no read
    // fail.
    std::string throwOn;

    // Fills both the snapshot and the index. Joining the same id again replaces its snapshot.
    void Join(const std::string& id, DateTime start, DateTime end, bool active = true) {
        UserEventCycleSnapshot cycle;
        cycle.eventId = id;
        cycle.joined = true;
        cycle.cycleStartLocal = start;
        cycle.cycleEndLocal = end;
        cycle.isActiveNow = active;
        joinedCycles[id] = cycle;
        joined.insert(id);
    }

    bool IsWinStreakEnabled() override { return winStreakEnabled; }
    bool IsTokenCollectionEnabled() override { return tokenEnabled; }
    bool IsPiggyBankEnabled() override {
        // Runs before the switch is returned, so the read fails whether the feature is on or off.
        Throw("piggy");
        return piggyEnabled;
    }
    std::optional<WinStreak> WinStreakManager() override { return winStreak; }
    bool HasEventCycleManager() override { return cycleManager; }
    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        const auto found = joinedCycles.find(eventId);
        // Without a cycle manager a joined cycle is not reported either, and out is left untouched
        // on failure.
        if (!cycleManager || found == joinedCycles.end()) return false;
        out = found->second;
        return true;
    }
    // Answers from the index alone and ignores cycleManager, unlike TryGetJoinedSnapshot.
    bool HasJoined(const std::string& eventId) override { return joined.count(eventId) > 0; }
    std::optional<int32_t> TokenCollectionStage() override {
        Throw("token");
        return tokenStage;
    }
    std::optional<CardAlbum> CardCollection() override { return card; }
    bool PiggyBankClaimedAllStages() override { return piggyClaimedAll; }
    int32_t PiggyBankFinishedStages() override { return piggyFinished; }
    // The Monday that begins an odd week. Weeks alternate from it: 29 December is even, 5 January
    // odd again, and the piggy reminder goes by that.
    DateTime BaseWeekOddDate() override { return DateTime(2025, 12, 22); }
    int32_t NextLevel() override { return nextLevel; }
    int32_t CurrentLevelNotLoop() override { return levelNotLoop; }
    int32_t MaxLevelLastVersion() override { return maxLast; }
    int32_t MaxLevelCurrentVersion() override { return maxCurrent; }
    std::string RemoteCampaignsText() override { return remoteText; }

  private:
    void Throw(const char* read) {
        // The read's name ends up in the message, such as "broken piggy", which the guard test
        // looks for in the log.
        if (throwOn == read) throw std::runtime_error(std::string("broken ") + read);
    }
};

// A fixed zone seven hours east (the card season converts from universal time) and the fake installed.
class CandidateSourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(Hours(7)));
        NotificationCandidateFeatures::Install(&features);
    }
    // The installed pointer refers to a member of this fixture, so it has to be removed before the
    // fixture is destroyed.
    void TearDown() override {
        NotificationCandidateFeatures::Install(nullptr);
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    static NotificationCandidateFeatures::WinStreak WinStreakOf(bool available, bool halloween,
                                                                int32_t milestone) {
        return NotificationCandidateFeatures::WinStreak{available, halloween, milestone};
    }
    static std::vector<std::string> Ids(const Candidates& list) {
        std::vector<std::string> ids;
        for (const auto& c : list) ids.push_back(c.Id);
        return ids;
    }

    FakeFeatures features;
    platform::ScopedLogCapture log;
    // delivered and list live for the whole test. The collectors append to the list, so a loop has
    // to clear it before each run.
    OnceKeySet delivered;
    Candidates list;
};

// ---- shared rules ----

TEST(NotificationCandidateRules, NewLevelsAreAnnouncedOnlyNearTheEndOfThePreviousContent) {
    struct Case {
        int32_t level, last, current;
        bool has;
    };
    // With the previous content ending at 100 and the new one at 200, levels 50, 100 and 101 are
    // told and 49 and 102 are not. A previous end of 0 or below gives no announcement, nor does a
    // new end that is equal to the old one or below it.
    const Case cases[] = {
        {100, 100, 200, true},  {101, 100, 200, true}, {102, 100, 200, false}, {49, 100, 200, false},
        {50, 100, 200, true},   {60, 0, 200, false},   {60, -1, 200, false},   {100, 100, 100, false},
        {100, 150, 120, false}, {1, 1, 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::HasNewLevelsFor(c.level, c.last, c.current), c.has)
            << c.level << ", " << c.last << ", " << c.current;
    }
    // The key holds the new last level, so a later content update gets a key of its own and can be
    // announced again.
    EXPECT_EQ(Rules::NewLevelsOnceKey(1234), "levels_new_1234");
    // The border used by the churn rows as well: next level 8 is still in the tutorial, 9 is past
    // it.
    EXPECT_FALSE(Rules::IsTutorialDone(8));
    EXPECT_TRUE(Rules::IsTutorialDone(9));
}

TEST(NotificationCandidateRules, HighestUnsentThresholdIsTheLastStepStrictlyPassedUnlessItOrAHigherWentOut) {
    const std::vector<int32_t> steps{20, 50, 70};
    struct Case {
        double value;
        std::set<int32_t> delivered;
        int32_t result;
    };
    // A value of 55 passes 20 and 50, so 50 is the answer. If 70 or 50 already went out the result
    // is -1, since a lower step must not follow a higher one; a delivered 20 does not matter. The
    // value has to exceed the step: 20 gives -1, 20.5 gives 20. NaN exceeds nothing and also gives
    // -1.
    const Case cases[] = {
        {55, {}, 50},        {55, {70}, -1}, {55, {20}, 50},         {55, {50}, -1},
        {20, {}, -1},        {20.5, {}, 20}, {70, {}, 50},           {100, {}, 70},
        {100, {20, 50}, 70}, {0, {}, -1},    {std::nan(""), {}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::HighestUnsentThreshold(steps, c.value,
                                                [&](int32_t t) { return c.delivered.count(t) > 0; }),
                  c.result)
            << c.value;
    }
    // Without steps there is nothing to pass, so even 99 gives -1. The third argument is an empty
    // function and must not be called.
    EXPECT_EQ(Rules::HighestUnsentThreshold({}, 99, {}), -1);
    EXPECT_EQ(Rules::HighestUnsentThreshold(steps, 99, {}), 70) << "no delivery test: nothing went out";
}

TEST(NotificationCandidateRules, AddProgressAddsOneWindowedCandidateOnlyWhileItsWindowIsOpenAfterTheExit) {
    const DateTime exit = Local(2026, 3, 2, 12);
    // The event runs from 30 hours before the exit to 100 hours after it, so its length is 130
    // hours, while the window passed below is only 24 hours long.
    const DateTime start = exit - Hours(30), end = exit + Hours(100);
    Candidates list;
    Rules::AddProgress(list, "x", NotificationTier::IapDeal, exit - Hours(6), exit + Hours(18), start, end,
                       "k", exit);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Id, "x");
    EXPECT_EQ(list[0].Tier, NotificationTier::IapDeal);
    // The start of the window stays where the caller put it, six hours before the exit; it is not
    // moved up to the exit.
    EXPECT_EQ(list[0].EligibleFrom, exit - Hours(6));
    EXPECT_EQ(list[0].EligibleUntil, exit + Hours(18));
    EXPECT_EQ(list[0].EventEnd, end);
    // The length of the event, 30 + 100 hours, not that of the window.
    EXPECT_EQ(list[0].Duration, Hours(130));
    EXPECT_EQ(list[0].OnceKey, "k");
    EXPECT_EQ(list[0].Order, 0);
    // The rule leaves the texts and the tracking name unset; only what was passed in is filled.
    EXPECT_FALSE(list[0].Title || list[0].Body || list[0].TrackingName);

    // Three windows that must add nothing: one that ends exactly at the exit, one whose two ends
    // are equal, and one that ends before it starts.
    Rules::AddProgress(list, "closed at the exit", NotificationTier::IapDeal, exit - Hours(6), exit, start,
                       end, "k", exit);
    Rules::AddProgress(list, "empty", NotificationTier::IapDeal, exit + Hours(5), exit + Hours(5), start, end,
                       "k", exit);
    Rules::AddProgress(list, "reversed", NotificationTier::IapDeal, exit + Hours(6), exit + Hours(5), start,
                       end, "k", exit);
    // The one entry is still the first call's, so none of the three was added.
    EXPECT_EQ(list.size(), 1u);
}

TEST(NotificationCandidateRules, UtcWallClockToLocalReadsTheClockAsUniversalTime) {
    // A plain test without the fixture, so it sets the zone itself and has to put it back at the
    // end.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(Hours(7)));
    // The kind of the input is ignored: midnight marked as unspecified, universal or local becomes
    // 07:00 local in all three passes.
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        const DateTime local = Rules::UtcWallClockToLocal(DateTime(2026, 10, 1, 0, 0, 0, kind));
        EXPECT_EQ(local.Ticks(), DateTime(2026, 10, 1, 7, 0, 0).Ticks()) << platform::DateTimeKindName(kind);
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    }
    // Expectations do not leave the function when they fail, so the zone is put back even then.
    platform::TimeZoneInfo::SetLocal(nullptr);
}

// ---- churn ----

TEST_F(CandidateSourcesTest, ChurnLadderKeepsTheRowsOfThePlayersStageInTimeOrderWithoutGaps) {
    // A quarter past the hour, so rows that were rounded to full hours would miss the exact
    // offsets checked below.
    const DateTime exit = Local(2026, 3, 2, 21, 15);
    struct Case {
        int32_t nextLevel;
        std::vector<std::string> first;  // the opening rows
        int64_t firstHours;
    };
    // Next level 5 is inside the tutorial and starts with the new-player rows, 4 hours after the
    // exit. Next level 9 is just past it and starts with lapse_2d at 48 hours. Only the opening
    // rows are listed; the loop below checks the rest by rule.
    const Case cases[] = {
        {5, {"newbie_4h", "newbie_24h", "newbie_48h", "lapse_3d"}, 4},  // the general 48 h row is left out
        {9, {"lapse_2d", "lapse_3d", "lapse_4d"}, 48},                  // only the general rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextLevel);
        features.nextLevel = c.nextLevel;
        list.clear();
        ChurnCandidateSource::Collect(exit, delivered, list);
        const auto ids = Ids(list);
        // Guards the iterator range on the next line, which would run past the end of a shorter
        // list.
        ASSERT_GE(ids.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + c.first.size()), c.first);
        EXPECT_EQ(list[0].EligibleFrom, exit + Hours(c.firstHours));
        // newbie_48h and lapse_2d stand at the same hour, so a player gets one or the other: three
        // newbie rows and no lapse_2d before the border, the reverse after it.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "lapse_2d"), c.nextLevel > 8 ? 1 : 0);
        EXPECT_EQ(std::count_if(ids.begin(), ids.end(),
                                [](const std::string& id) { return id.rfind("newbie", 0) == 0; }),
                  c.nextLevel > 8 ? 0 : 3);
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(list[i].Id);
            // The order number is the position after sorting, counted from 0.
            EXPECT_EQ(list[i].Order, static_cast<int32_t>(i));
            EXPECT_FALSE(list[i].OnceKey);
            // The ladder belongs to no event, so its end is the largest date and no once key holds
            // a row back.
            EXPECT_EQ(list[i].EventEnd, DateTime::MaxValue());
            EXPECT_LT(list[i].EligibleFrom, list[i].EligibleUntil);
            if (i + 1 < list.size()) {
                // A row ends exactly where the next one begins, so at a given moment after the
                // first start one row at most is open.
                EXPECT_EQ(list[i].EligibleUntil, list[i + 1].EligibleFrom) << "no gap, no overlap";
            }
            // 168 hours is seven days: a row at 72 hours is in the short tier, and a row at
            // exactly 168 hours is already in the long one.
            const int64_t hours = (list[i].EligibleFrom - exit).Ticks() / kHour;
            EXPECT_EQ(list[i].Tier, hours < 168 ? NotificationTier::ChurnShort : NotificationTier::ChurnLong);
        }
        // The table stands out of time order at one place; the ladder does not.
        const auto at126 = std::find(ids.begin(), ids.end(), "lapse_126d");
        const auto at130 = std::find(ids.begin(), ids.end(), "lapse_130d");
        // Shows that the rows are sorted by hour and not taken in table order, on which the
        // gapless windows above depend.
        EXPECT_LT(at126, at130);
        EXPECT_EQ(list.back().Id, "lapse_180d");
        // 4320 hours are 180 days. This row has no successor to end it, so its end is a fixed six
        // days later, at 4464 hours.
        EXPECT_EQ(list.back().EligibleFrom, exit + Hours(4320));
        EXPECT_EQ(list.back().EligibleUntil, exit + Hours(4320 + 6 * 24)) << "the last row holds for 6 days";
    }
    // Every kept row is there: 39 general rows once the tutorial is done; before, the 3 new-player
    // rows and the 38 general rows above 48 hours.
    EXPECT_EQ(Rules::Churn(exit, true).size(), 39u);
    EXPECT_EQ(Rules::Churn(exit, false).size(), 41u);
}

// ---- win streak and keys ----

TEST_F(CandidateSourcesTest, WinStreakDayTwoReminderFollowsTheThemeAndMilestoneInsideItsSecondDay) {
    const DateTime exit = Local(2026, 3, 2, 12);
    struct Case {
        const char* name;
        int64_t startedHoursAgo;
        bool halloween;
        int32_t milestone;
        const char* id;  // nullptr: nothing
    };
    // The reminder covers hours 24 to 48 of the cycle. Started 30 hours ago, it is open for 18
    // more; started 10 hours ago, it opens 14 hours after the exit and is still offered. At 48
    // hours it ends exactly at the exit and is dropped. Milestone 4 is the first to get the high
    // text, and the theme picks puffer or vampire.
    const Case cases[] = {
        {"30 h in, milestone 4", 30, false, 4, "puffer_d2_high"},
        {"30 h in, milestone 3", 30, false, 3, "puffer_d2_low"},
        {"halloween, milestone 5", 30, true, 5, "vampire_d2_high"},
        {"halloween, milestone 0", 30, true, 0, "vampire_d2_low"},
        {"first day, ahead", 10, false, 4, "puffer_d2_high"},
        {"50 h in: closed", 50, false, 4, nullptr},
        {"exactly 48 h in: closed", 48, false, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features = FakeFeatures{};
        features.winStreakEnabled = true;
        features.winStreak = WinStreakOf(true, c.halloween, c.milestone);
        const DateTime start = exit - Hours(c.startedHoursAgo);
        // The cycle lasts a week, so in the closed cases the event itself is still running and
        // only the second-day window is over.
        features.Join("win_streak", start, start + Hours(7 * 24));
        list.clear();
        LiveOpsCandidateSource::CollectWinStreak(exit, list);
        if (!c.id) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Id, c.id);
        EXPECT_EQ(list[0].Tier, NotificationTier::LiveOpsLocal);
        EXPECT_EQ(list[0].EligibleFrom, start + Hours(24));
        // The window ends after the second day although the event goes on; EventEnd and Duration
        // below still describe the full week.
        EXPECT_EQ(list[0].EligibleUntil, start + Hours(48));
        EXPECT_EQ(list[0].EventEnd, start + Hours(7 * 24));
        EXPECT_EQ(list[0].Duration, Hours(7 * 24));
        // The start ticks tie the key to one cycle, so next week's cycle may remind again.
        EXPECT_EQ(list[0].OnceKey, "ws_d2_" + std::to_string(start.Ticks()));
    }
}

TEST_F(CandidateSourcesTest, WinStreakNeedsItsSwitchManagerAndAJoinedRunningCycle) {
    const DateTime exit = Local(2026, 3, 2, 12), start = exit - Hours(30);
    // Each entry takes exactly one condition away from an arrangement that otherwise offers a
    // reminder.
    const std::vector<std::pair<const char*, std::function<void(FakeFeatures&)>>> missing = {
        {"switch off", [](FakeFeatures& f) { f.winStreakEnabled = false; }},
        {"no manager", [](FakeFeatures& f) { f.winStreak.reset(); }},
        {"not available", [](FakeFeatures& f) { f.winStreak->available = false; }},
        {"no cycle manager", [](FakeFeatures& f) { f.cycleManager = false; }},
        {"not joined", [](FakeFeatures& f) { f.joinedCycles.clear(); }},
        {"not running", [](FakeFeatures& f) { f.joinedCycles["win_streak"].isActiveNow = false; }},
    };
    for (const auto& [name, take] : missing) {
        SCOPED_TRACE(name);
        // Rebuilt in each pass, since the lambda of the previous one left its condition missing.
        features = FakeFeatures{};
        features.winStreakEnabled = true;
        features.winStreak = WinStreakOf(true, false, 4);
        features.Join("win_streak", start, start + Hours(7 * 24));
        list.clear();
        LiveOpsCandidateSource::CollectWinStreak(exit, list);
        // The check before the removal proves that the arrangement works, so the empty list after
        // it can only come from the one condition taken away.
        ASSERT_EQ(list.size(), 1u) << "the arrangement offers one";
        take(features);
        list.clear();
        LiveOpsCandidateSource::CollectWinStreak(exit, list);
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(CandidateSourcesTest, KeyDayThreeReminderForJoinedOrLevelFifteenPlayersHighFromStageSeven) {
    // 50 hours in puts the exit inside the third day: the window, hours 48 to 72, opened two hours
    // ago and has 22 left.
    const DateTime exit = Local(2026, 3, 2, 12), start = exit - Hours(50);
    struct Case {
        const char* name;
        bool indexJoined;
        int32_t level;
        std::optional<int32_t> stage;
        const char* id;
    };
    // Stage 7 is the first with the high text, and a missing saved state counts as low. A player
    // outside the index qualifies from level 15: with the same stage 9, level 15 is offered the
    // reminder and level 14 is not.
    const Case cases[] = {
        {"joined, stage 7", true, 3, 7, "key_d3_high"},
        {"joined, stage 6", true, 3, 6, "key_d3_low"},
        {"joined, no saved state", true, 3, std::nullopt, "key_d3_low"},
        {"level 15, not in the index", false, 15, 9, "key_d3_high"},
        {"level 14, not in the index", false, 14, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features = FakeFeatures{};
        features.tokenEnabled = true;
        features.Join("token_collection", start, start + Hours(5 * 24));
        // Only the index entry goes; the running snapshot stays, so the level alone decides.
        if (!c.indexJoined) features.joined.clear();
        features.nextLevel = c.level;
        features.tokenStage = c.stage;
        list.clear();
        LiveOpsCandidateSource::CollectKey(exit, list);
        if (!c.id) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Id, c.id);
        EXPECT_EQ(list[0].EligibleFrom, start + Hours(48));
        EXPECT_EQ(list[0].EligibleUntil, start + Hours(72));
        EXPECT_EQ(list[0].Duration, Hours(5 * 24));
        // Built from the start of the cycle, as for the win streak, but with its own prefix so the
        // two cannot collide.
        EXPECT_EQ(list[0].OnceKey, "key_d3_" + std::to_string(start.Ticks()));
    }
    features.tokenEnabled = false;
    list.clear();
    LiveOpsCandidateSource::CollectKey(exit, list);
    EXPECT_TRUE(list.empty()) << "switch off";
}

TEST_F(CandidateSourcesTest, ACycleGivenInUniversalTimeIsReadOnTheLocalClock) {
    // A schedule that computes in UTC: Monday 01:00 UTC is 08:00 at UTC+7.
    const DateTime utcStart(2025, 12, 29, 1, 0, 0, DateTimeKind::Utc);
    const DateTime localStart = Local(2025, 12, 29, 8);
    // Two sources read the same instants here, because both have to convert the cycle before
    // building windows and keys.
    features.winStreakEnabled = features.piggyEnabled = true;
    features.winStreak = WinStreakOf(true, false, 0);
    features.Join("win_streak", utcStart, utcStart + Hours(7 * 24));
    features.Join("piggy_bank", utcStart, utcStart + Hours(7 * 24));
    features.piggyFinished = 2;
    const DateTime exit = localStart + Hours(30);
    LiveOpsCandidateSource::CollectWinStreak(exit, list);
    IapDealCandidateSource::CollectPiggy(exit, delivered, list);
    // Milestone 0 gives the low text and 2 finished stages pass step 1. The week of 29 December is
    // even, so the piggy bank offers as well.
    ASSERT_EQ(Ids(list), (std::vector<std::string>{"puffer_d2_low", "piggy_tasks_1"}));
    EXPECT_EQ(list[0].EligibleFrom.Ticks(), (localStart + Hours(24)).Ticks());
    // The key uses the ticks of 08:00 local and not those of 01:00 universal, so the same cycle
    // gets the same key whichever clock the schedule computes in.
    EXPECT_EQ(list[0].OnceKey, "ws_d2_" + std::to_string(localStart.Ticks()));
    EXPECT_EQ(list[1].EligibleUntil.Ticks(), (localStart + Hours(7 * 24)).Ticks());
    EXPECT_EQ(list[1].OnceKey, "piggy_1_" + std::to_string(localStart.Ticks()));
}

// ---- card album ----

TEST_F(CandidateSourcesTest, CardReminderOffersTheHighestPassedStepNotYetDeliveredThisSeason) {
    const DateTime exit = Local(2026, 10, 15, 12);
    const DateTime seasonStart(2026, 10, 1, 0, 0, 0);  // universal wall clock, as the asset gives it
    const DateTime seasonEnd(2026, 11, 30, 23, 59, 59);
    // Only the season start differs, which is enough to make the key of a delivered step belong to
    // another season.
    const DateTime otherSeason(2026, 8, 1, 0, 0, 0);
    using Card = LiveOpsCandidateSource;
    struct Case {
        int32_t owned, all;
        std::vector<std::string> delivered;
        const char* id;
    };
    // The value is the owned share in percent: 55 of 100 passes 20 and 50, so card_50 is offered.
    // A delivered 70 or 50 silences the season, a delivered 20 does not. 20 of 100 equals the step
    // and does not pass it, and 1 of 3 does. An album with no cards offers nothing.
    const Case cases[] = {
        {55, 100, {}, "card_50"},
        {55, 100, {Card::CardKey(70, seasonStart)}, nullptr},
        {55, 100, {Card::CardKey(50, seasonStart)}, nullptr},
        {55, 100, {Card::CardKey(20, seasonStart)}, "card_50"},
        {55, 100, {Card::CardKey(70, otherSeason)}, "card_50"},  // another season's step
        {20, 100, {}, nullptr},                                  // the value must exceed the step
        {21, 100, {}, "card_20"},
        {71, 100, {}, "card_70"},
        {1, 3, {}, "card_20"},  // 33.3 %
        {0, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " of " + std::to_string(c.all));
        // The fields are given by position: the three conditions first, then the number of cards
        // in the album before the number owned, the reverse of the case table.
        features.card = NotificationCandidateFeatures::CardAlbum{true,    true,        true,     c.all,
                                                                 c.owned, seasonStart, seasonEnd};
        delivered = OnceKeySet(c.delivered.begin(), c.delivered.end());
        list.clear();
        LiveOpsCandidateSource::CollectCard(exit, delivered, list);
        if (!c.id) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        // Cuts off the five characters of "card_", so card_50 leaves 50 for the key below.
        const std::string step = std::string(c.id).substr(5);
        EXPECT_EQ(list[0].Id, c.id);
        EXPECT_EQ(list[0].Tier, NotificationTier::LiveOpsLocal);
        // The key must be built from the asset's own start. One made from the local time would
        // differ by the seven hours and would not match a step recorded through CardKey.
        EXPECT_EQ(list[0].OnceKey, "card_" + step + "_" + std::to_string(seasonStart.Ticks()))
            << "the season start unconverted";
        // There is no fixed day for this reminder: it is eligible from the exit until the season
        // ends.
        EXPECT_EQ(list[0].EligibleFrom, exit);
        // The window is on the local clock, seven hours ahead of the asset's universal time.
        EXPECT_EQ(list[0].EligibleUntil.Ticks(), (seasonEnd + Hours(7)).Ticks());
        EXPECT_EQ(list[0].EventEnd.Ticks(), (seasonEnd + Hours(7)).Ticks());
        // Moving both ends to the local clock does not change the length, here 60 days, 23 hours,
        // 59 minutes and 59 seconds.
        EXPECT_EQ(list[0].Duration, seasonEnd - seasonStart);
    }
}

TEST_F(CandidateSourcesTest, CardReminderNeedsTheAssetSwitchLevelAndARunningSeason) {
    const DateTime exit = Local(2026, 10, 15, 12);
    // 55 of 100 in a running season would offer card_50, so an empty list below is due to the one
    // changed field.
    const NotificationCandidateFeatures::CardAlbum on{
        true, true, true, 100, 55, DateTime(2026, 10, 1), DateTime(2026, 11, 30)};
    // Five copies, with one condition spoiled in each; an empty optional stands for a missing
    // asset.
    std::vector<std::optional<NotificationCandidateFeatures::CardAlbum>> off(5, on);
    off[0].reset();
    off[1]->turnedOn = false;
    off[2]->levelReached = false;
    off[3]->inEvent = false;
    off[4]->seasonEnd = DateTime(2026, 10, 15, 4, 0, 0);  // 11:00 local: ended before the exit
    for (size_t i = 0; i < off.size(); ++i) {
        features.card = off[i];
        list.clear();
        LiveOpsCandidateSource::CollectCard(exit, delivered, list);
        EXPECT_TRUE(list.empty()) << i;
    }
}

// ---- piggy bank ----

TEST_F(CandidateSourcesTest, PiggyReminderStepsByFinishedStagesInEvenWeeksUntilTheCycleEnds) {
    // 2025-12-22 starts an odd week, so the week of 2025-12-29 is even and that of 2026-01-05 odd.
    const DateTime evenStart = Local(2025, 12, 29, 10), oddStart = Local(2026, 1, 5, 10);
    struct Case {
        const char* name;
        int32_t finished;
        std::vector<int32_t> deliveredSteps;
        const char* id;
        DateTime start;
    };
    // The steps are 1 and 6 and have to be exceeded: 2 finished stages pass step 1, 6 still give
    // step 1, and 7 pass step 6. A delivered step 6 also silences a player with 3 finished,
    // because a lower step must not follow it. In the odd week the same 7 stages offer nothing.
    const Case cases[] = {
        {"1 finished", 1, {}, nullptr, evenStart},
        {"2 finished", 2, {}, "piggy_tasks_1", evenStart},
        {"6 finished", 6, {}, "piggy_tasks_1", evenStart},
        {"7 finished", 7, {}, "piggy_tasks_6", evenStart},
        {"12 finished", 12, {}, "piggy_tasks_6", evenStart},
        {"7, step 6 delivered", 7, {6}, nullptr, evenStart},
        {"7, step 1 delivered", 7, {1}, "piggy_tasks_6", evenStart},
        {"3, step 6 delivered", 3, {6}, nullptr, evenStart},
        {"odd week", 7, {}, nullptr, oddStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features = FakeFeatures{};
        features.piggyEnabled = true;
        features.Join("piggy_bank", c.start, c.start + Hours(7 * 24));
        features.piggyFinished = c.finished;
        delivered.clear();
        for (int32_t step : c.deliveredSteps)
            delivered.insert(IapDealCandidateSource::PiggyKey(step, c.start));
        const DateTime exit = c.start + Hours(30);
        list.clear();
        IapDealCandidateSource::CollectPiggy(exit, delivered, list);
        if (!c.id) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Id, c.id);
        EXPECT_EQ(list[0].Tier, NotificationTier::IapDeal);
        // Open from the exit to the end of the cycle: 30 of 168 hours are gone, so 138 remain.
        EXPECT_EQ(list[0].EligibleFrom, exit);
        EXPECT_EQ(list[0].EligibleUntil, c.start + Hours(7 * 24));
        EXPECT_EQ(list[0].Duration, Hours(7 * 24));
        // "piggy_tasks_" has twelve characters; what follows is the step, 1 or 6.
        const std::string step = std::string(c.id).substr(12);
        EXPECT_EQ(list[0].OnceKey, "piggy_" + step + "_" + std::to_string(c.start.Ticks()));
    }
}

TEST_F(CandidateSourcesTest, PiggyReminderNeedsSwitchJoinOrLevelTwentyFiveAndAStageLeftToClaim) {
    // The start lies in an even week, since an odd one would silence the cases that are meant to
    // offer.
    const DateTime start = Local(2025, 12, 29, 10), exit = start + Hours(30);
    struct Case {
        const char* name;
        bool enabled, indexJoined;
        int32_t level;
        bool claimedAll;
        bool offers;
    };
    // Level 25 replaces a missing index entry and 24 does not. The switch and the claimed stages
    // are stronger than both: a joined player of level 30 still gets nothing when either stands
    // against it.
    const Case cases[] = {
        {"joined", true, true, 1, false, true},
        {"level 25", true, false, 25, false, true},
        {"level 24", true, false, 24, false, false},
        {"switch off", false, true, 30, false, false},
        {"every stage claimed", true, true, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features = FakeFeatures{};
        features.piggyEnabled = c.enabled;
        features.Join("piggy_bank", start, start + Hours(7 * 24));
        if (!c.indexJoined) features.joined.clear();
        features.nextLevel = c.level;
        features.piggyClaimedAll = c.claimedAll;
        // Three finished stages pass step 1, so the step rule does not decide a case here.
        features.piggyFinished = 3;
        list.clear();
        IapDealCandidateSource::CollectPiggy(exit, delivered, list);
        EXPECT_EQ(list.size(), c.offers ? 1u : 0u);
    }
}

// ---- levels ----

TEST_F(CandidateSourcesTest, NewLevelsAndTheMilestoneStayEligibleForever) {
    const DateTime exit = Local(2026, 3, 2, 12);
    // Level 100 sits at the end of the previous content and 240 is beyond it, so the new levels
    // are announced. Next level 101 is the first above 100, so the milestone is offered too.
    features.levelNotLoop = 100;
    features.maxLast = 100;
    features.maxCurrent = 240;
    features.nextLevel = 101;
    NewLevelCandidateSource::Collect(exit, delivered, list);
    ASSERT_EQ(Ids(list), (std::vector<std::string>{"levels_new", "levels_900"}));
    EXPECT_EQ(list[0].Tier, NotificationTier::LevelPush);
    // The key carries the new last level, 240; the milestone's key below is fixed, so it can be
    // used up only once.
    EXPECT_EQ(list[0].OnceKey, "levels_new_240");
    EXPECT_EQ(list[1].Tier, NotificationTier::LevelLocal);
    EXPECT_EQ(list[1].OnceKey, "levels_900");
    // Both wait without an end date, so a slot taken by something else only delays them.
    for (const auto& c : list) {
        EXPECT_EQ(c.EligibleFrom, exit);
        EXPECT_EQ(c.EligibleUntil, DateTime::MaxValue());
    }

    // With the old end at 100 the announcement starts at level 50, so 40 is too early.
    features.levelNotLoop = 40;  // far from the old end: no announcement
    features.nextLevel = 100;    // the milestone needs more than 100
    list.clear();
    NewLevelCandidateSource::Collect(exit, delivered, list);
    EXPECT_TRUE(list.empty());
}

// ---- remote campaigns ----

TEST_F(CandidateSourcesTest, RemoteCampaignsLeaveOutIdsTheEarlierSourcesOffer) {
    const DateTime exit = Local(2026, 3, 2, 12);
    // The first campaign gives no texts or tier and resolves to a known id, card_start_ss3. The
    // second brings its own title, body and tier and gets an id made from its category and name,
    // rc_promo_spring.
    features.remoteText = R"({"campaigns":[
        {"noti_category":"Card Album","noti_id":"Event starts ss3",
         "send_from_utc":"2026-03-03T02:00:00Z","send_until_utc":"2026-03-03T10:00:00Z"},
        {"noti_category":"Promo","noti_id":"Spring","title":"T","body":"B","noti_tier":"liveops","level_start":20,
         "send_from_utc":"2026-03-03T02:00:00Z","send_until_utc":"2026-03-03T10:00:00Z"}]})";
    // Equal to the second campaign's level_start, so the limit includes the level itself.
    features.nextLevel = 20;
    RemoteCampaignCandidateSource::Collect(exit, delivered, list);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"card_start_ss3", "rc_promo_spring"}));

    // A candidate of an earlier source with the same id keeps the campaign out; a player below
    // "level_start" gets none of that campaign.
    list.clear();
    // Stands in the list before the source runs, as a candidate of an earlier source would; only
    // the id matters for the match.
    NotificationCandidate earlier;
    earlier.Id = "card_start_ss3";
    list.push_back(earlier);
    features.nextLevel = 19;
    RemoteCampaignCandidateSource::Collect(exit, delivered, list);
    // Both campaigns drop out for different reasons: the first by its id, the second because level
    // 19 is below 20.
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"card_start_ss3"}));

    features.remoteText = "";
    RemoteCampaignCandidateSource::Collect(exit, delivered, list);
    features.remoteText = "not json";
    RemoteCampaignCandidateSource::Collect(exit, delivered, list);
    // A text that cannot be used adds nothing and removes nothing: the candidate placed above is
    // still there alone.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(log->CountContaining("[LocalNotification] local_push_campaigns is not valid JSON"), 1);
}

// ---- the guard ----

TEST_F(CandidateSourcesTest, AFailingSourceIsLoggedWithItsLabelAndTheOthersStillAdd) {
    const DateTime exit = Local(2025, 12, 30, 16);  // 30 h into the even-week cycles below
    const DateTime start = exit - Hours(30);
    features.winStreakEnabled = features.tokenEnabled = features.piggyEnabled = true;
    features.winStreak = WinStreakOf(true, false, 1);
    features.Join("win_streak", start, start + Hours(7 * 24));
    // Starts 20 hours before the other two cycles, so it is 50 hours in and inside its third day,
    // while the win streak at 30 hours is inside its second.
    features.Join("token_collection", start - Hours(20), start + Hours(7 * 24));
    features.Join("piggy_bank", start, start + Hours(7 * 24));
    features.piggyFinished = 3;
    // 6 of 10 cards are 60 percent, which passes 50 and not 70.
    features.card = NotificationCandidateFeatures::CardAlbum{
        true, true, true, 10, 6, DateTime(2025, 12, 1), DateTime(2026, 1, 31)};
    // Above 100 for the level milestone and past the tutorial, so the churn rows start with
    // lapse_2d.
    features.nextLevel = 120;
    features.remoteText = R"({"campaigns":[{"noti_category":"Promo","noti_id":"Spring","title":"T","body":"B",
        "noti_tier":"liveops","send_from_utc":"2025-12-31T02:00:00Z","send_until_utc":"2025-12-31T10:00:00Z"}]})";

    // The planning run's order, each source inside the guard as the service runs them.
    const auto run = [&] {
        list.clear();
        // These two are called bare because they guard their parts themselves: a failing read
        // below is logged as Key or Piggy, and the parts beside it still add. The other three are
        // wrapped here.
        LiveOpsCandidateSource::Collect(exit, delivered, list);
        IapDealCandidateSource::Collect(exit, delivered, list);
        LiveOpsCandidateSource::Safe("NewLevel",
                                     [&] { NewLevelCandidateSource::Collect(exit, delivered, list); });
        LiveOpsCandidateSource::Safe("Churn", [&] { ChurnCandidateSource::Collect(exit, delivered, list); });
        LiveOpsCandidateSource::Safe("Remote",
                                     [&] { RemoteCampaignCandidateSource::Collect(exit, delivered, list); });
        return Ids(list);
    };
    const auto all = run();
    ASSERT_GE(all.size(), 7u);
    // Only the first six are listed. The remaining churn rows follow, and the campaign comes last,
    // checked on its own below.
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 6),
              (std::vector<std::string>{"puffer_d2_low", "key_d3_low", "card_50", "piggy_tasks_1",
                                        "levels_900", "lapse_2d"}));
    EXPECT_EQ(all.back(), "rc_promo_spring");
    // The undisturbed run must not warn, so a warning counted in the loop below belongs to the
    // scripted failure.
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);

    struct Case {
        const char* read;
        const char* label;
        const char* lost;
    };
    const Case cases[] = {{"piggy", "Piggy", "piggy_tasks_1"}, {"token", "Key", "key_d3_low"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        features.throwOn = c.read;
        // The capture lasts for the whole test; without this the second case would also count the
        // first one's warning.
        log->Clear();
        auto ids = run();
        EXPECT_EQ(log->CountContaining(std::string("[LocalNotification] ") + c.label +
                                       " source failed: broken " + c.read),
                  1);
        EXPECT_EQ(log->Count(platform::LogType::Warning), 1);
        // The expected list is the undisturbed one less the failing part's candidate, so a lost
        // neighbour or a changed order would show.
        auto expected = all;
        expected.erase(std::find(expected.begin(), expected.end(), c.lost));
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(CandidateSourcesTest, TheGuardKeepsWhatAFailingSourceAddedAndNamesUnknownExceptions) {
    // The guard catches but does not roll back: the candidate added before the exception stays in
    // the list.
    LiveOpsCandidateSource::Safe("Half", [&] {
        list.push_back(NotificationCandidate{});
        throw std::logic_error("second step");
    });
    // An int is not a std::exception and has no message, so the guard needs a catch for other
    // types; the log still names the label.
    LiveOpsCandidateSource::Safe("Odd", [] { throw 42; });
    // An empty function must be skipped. Calling it would throw std::bad_function_call and add a
    // third warning.
    LiveOpsCandidateSource::Safe("Empty", {});
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(log->CountContaining("[LocalNotification] Half source failed: second step"), 1);
    EXPECT_EQ(log->CountContaining("[LocalNotification] Odd source failed: "), 1);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 2) << "an empty action does nothing";
}

// ---- the live reads ----

// The game's own reads, no fake installed; whatever a case sets up is taken down again here.
class LiveCandidateFeaturesTest : public ::testing::Test {
  protected:
    // With no fake installed, Current returns the reader that asks the game itself.
    void SetUp() override { NotificationCandidateFeatures::Install(nullptr); }
    // Takes down the player record and the engine first and then the event statics, the services,
    // the clock and the zone, all of which would outlive the fixture.
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
        ForgetEventStatics();
        platform::Services::Reset();
        platform::DeviceClock::ResetWallClock();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // The event storage keeps its state in statics. A test that fills it has to start from a
    // forgotten state, or it may read what an earlier test joined or saved.
    static void ForgetEventStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        EventCycleManager::ResetServerTime();
    }
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(LiveCandidateFeaturesTest, WithoutTheGamesSingletonsEveryReadOffersNothing) {
    // A precondition: a record left installed by another test would make the zeros below
    // meaningless.
    ASSERT_EQ(GameData::Instance(), nullptr);
    engine = test::EngineWithTable(data.path(), resources.path(), "");
    NotificationCandidateFeatures& live = NotificationCandidateFeatures::Current();
    EXPECT_FALSE(live.IsWinStreakEnabled());
    EXPECT_FALSE(live.WinStreakManager());
    EXPECT_FALSE(live.HasEventCycleManager());
    UserEventCycleSnapshot cycle;
    EXPECT_FALSE(live.TryGetJoinedSnapshot("win_streak", cycle));
    EXPECT_FALSE(live.HasJoined("piggy_bank"));
    EXPECT_FALSE(live.TokenCollectionStage());
    EXPECT_FALSE(live.CardCollection()) << "no asset in this resource folder";
    EXPECT_EQ(live.PiggyBankFinishedStages(), 0);
    EXPECT_FALSE(live.PiggyBankClaimedAllStages());
    // Without a record the level is 0, which later code takes as a player still in the tutorial.
    EXPECT_EQ(live.NextLevel(), 0);
    EXPECT_EQ(live.MaxLevelCurrentVersion(), 0);
    // The base week is a constant of the configuration and not a singleton's state, so it is there
    // even now.
    EXPECT_EQ(live.BaseWeekOddDate(), Configs::BASE_WEEK_ODD_DATE());

    Candidates list;
    const DateTime exit = DateTime::Now();
    // The churn source is not run here: it needs only the exit and the level, and with level 0 it
    // would still add its new-player rows.
    LiveOpsCandidateSource::Collect(exit, {}, list);
    IapDealCandidateSource::Collect(exit, {}, list);
    NewLevelCandidateSource::Collect(exit, {}, list);
    RemoteCampaignCandidateSource::Collect(exit, {}, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(LiveCandidateFeaturesTest, ReadsTheShippedCardAssetEachCall) {
    platform::DeviceClock::SetUtcNow(DateTime(2026, 10, 15, 5, 0, 0, DateTimeKind::Utc));
    const auto asset = resources.path() / "Configs" / "CardConfigSO.json";
    std::filesystem::create_directories(asset.parent_path());
    // The asset is copied into this test's own resource folder before the engine is created on it.
    std::filesystem::copy_file(platform::Resources::DefaultRoot() / "Configs" / "CardConfigSO.json", asset);
    engine = test::EngineWithShippedTable(data.path(), resources.path());
    engine->Store()->SetInt(CardConfigSO::keyTurnOnCardAlbum, 1);
    auto record = GameData::CreateGameData();
    // High enough for the album's level condition, which is expected to hold below.
    record->level = 40;
    GameData::Install(std::move(record));

    const auto album = NotificationCandidateFeatures::Current().CardCollection();
    // Stops the test if there is no album, since the following lines dereference it.
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->turnedOn);
    EXPECT_TRUE(album->levelReached);
    EXPECT_TRUE(album->inEvent);
    EXPECT_GT(album->allCards, 0);
    // The record is new and owns no cards, while the size of the album above comes from the asset.
    EXPECT_EQ(album->ownedCards, 0);
    EXPECT_EQ(album->seasonStart.Ticks(), DateTime(2026, 10, 1).Ticks());
    EXPECT_LT(album->seasonStart, album->seasonEnd);

    // Only the stored switch changes. The second read has to show it without a restart, so the
    // reader must not keep an earlier result.
    engine->Store()->SetInt(CardConfigSO::keyTurnOnCardAlbum, 0);
    const auto later = NotificationCandidateFeatures::Current().CardCollection();
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->turnedOn) << "read at the call";
}

TEST_F(LiveCandidateFeaturesTest, TheKeyReminderFromTheRealEventFrameworkRecordAndPayload) {
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(Hours(7)));
    const DateTime exit = Local(2026, 3, 4, 10);  // a Wednesday, the cycle's third day
    // The service clock takes universal time: 10:00 at seven hours east is set as 03:00.
    platform::DeviceClock::SetUtcNow(exit.ToUniversalTime());
    engine = test::EngineWithShippedTable(data.path(), resources.path());
    // Done after the engine is up and before the manager joins the cycle, so the join below starts
    // without remembered state.
    ForgetEventStatics();
    auto record = GameData::CreateGameData();
    // Four different numbers, so a reader that mixes up two fields fails one of the checks below.
    record->level = 20;
    record->currentLevelNotLoop = 19;
    record->maxLevelLastVer = 30;
    record->maxLevelCurrentVer = 60;
    GameData::Install(std::move(record));
    engine->Store()->SetInt("key_collection", 1);
    engine->Store()->SetString("local_push_campaigns", "{\"campaigns\":[]}");

    // The cycle manager as the boot makes it, with a Monday 08:00 weekly cycle of five days.
    auto schedule = std::make_shared<WeeklyAtSchedule>();
    // Monday 08:00 for 120 hours: the cycle runs from 2 March to 7 March at 08:00, and the exit is
    // 50 hours in.
    schedule->startDay = platform::DayOfWeek::Monday;
    schedule->startHour = 8;
    schedule->durationHours = 120;
    auto config = std::make_shared<EventCycleConfigSO>();
    config->eventId = "token_collection";
    config->schedule = schedule;
    auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
    database->events = {config};
    auto* object = platform::GameObject::Create("EventCycleManager");
    // The object stays inactive while the component is added and its database assigned, so
    // activating it finds the manager complete.
    object->SetActive(false);
    auto* manager = object->AddComponent<EventCycleManager>();
    manager->database = database;
    object->SetActive(true);
    // Joining needs the running cycle, so the clock, the schedule and the active manager all have
    // to be in place before this line.
    ASSERT_TRUE(manager->EnsureJoined("token_collection"));
    auto payload = std::make_shared<TokenPayload>();
    // Above the border of 7, so the high text is expected at the end.
    payload->currentStage = 8;
    EventService::SavePayload("token_collection", payload);

    NotificationCandidateFeatures& live = NotificationCandidateFeatures::Current();
    EXPECT_TRUE(live.IsTokenCollectionEnabled());
    EXPECT_TRUE(live.HasEventCycleManager());
    EXPECT_TRUE(live.HasJoined("token_collection"));
    EXPECT_EQ(live.TokenCollectionStage(), 8);
    EXPECT_EQ(live.NextLevel(), 20);
    EXPECT_EQ(live.CurrentLevelNotLoop(), 19);
    EXPECT_EQ(live.MaxLevelLastVersion(), 30);
    EXPECT_EQ(live.MaxLevelCurrentVersion(), 60);
    EXPECT_EQ(live.RemoteCampaignsText(), "{\"campaigns\":[]}");

    Candidates list;
    LiveOpsCandidateSource::CollectKey(exit, list);
    ASSERT_EQ(list.size(), 1u);
    // The cycle's start on the local clock. The third day runs from Wednesday 08:00 to Thursday
    // 08:00, and the exit at Wednesday 10:00 lies inside it.
    const DateTime start = Local(2026, 3, 2, 8);
    EXPECT_EQ(list[0].Id, "key_d3_high");
    EXPECT_EQ(list[0].EligibleFrom.Ticks(), (start + Hours(48)).Ticks());
    EXPECT_EQ(list[0].EligibleUntil.Ticks(), (start + Hours(72)).Ticks());
    // The real framework has to yield the same key form as the fake did, with the ticks of the
    // local start.
    EXPECT_EQ(list[0].OnceKey, "key_d3_" + std::to_string(start.Ticks()));
}

}  // namespace
