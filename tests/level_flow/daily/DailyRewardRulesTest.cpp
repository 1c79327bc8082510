// The daily reward's pure rules: the remote week's parse (taken whole or not at all), the
// popup's resolver per refresh reason, the nearest missed day, and the time-cheat guard's record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_flow/daily/DailyRewardConfigParser.h"
#include "level_flow/daily/DailyRewardPopupState.h"
#include "level_flow/daily/TimeHackManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "support/TempDir.h"

namespace {

using T = Reward::Type;

// A day object: "{\"day\":N,\"rewards\":[...]}".
std::string Day(const std::string& day, const std::string& rewards) {
    // Both arguments go in as raw JSON, so a case can spell a day the parser must refuse: 1.5
    // arrives as a fraction and a quoted 1 as text.
    return "{\"day\":" + day + ",\"rewards\":[" + rewards + "]}";
}
// The amount is raw text as well, so 2.0 and 2147483648 reach the parser exactly as spelled.
std::string Coin(const std::string& amount = "10") {
    return "{\"type\":\"coin\",\"amount\":" + amount + "}";
}
// Seven sound days, day 1 first; one of them may be replaced.
std::string Week(int replaced = 0, const std::string& replacement = "") {
    std::string text = "[";
    for (int d = 1; d <= 7; ++d) {
        if (d > 1) text += ",";
        // The replacement takes over a position in the array, whatever day it names: Week(2,
        // Day("1", ...)) holds days 1, 1, 3, 4, 5, 6, 7, still seven elements but no day 2. The
        // default 0 matches no position.
        text += d == replaced ? replacement : Day(std::to_string(d), Coin(std::to_string(d * 10)));
    }
    return text + "]";
}

// Day 1 pays 1 coin here and 10 in Week(), so a result shows which of the two it came from.
std::vector<DailyRewardDay> Fallback() {
    return {{{Reward(T::Coins, 1)}},
            {{Reward(T::AddSlot, 2)}},
            {},
            {{Reward(T::Clean, 1), Reward(T::HeartTime, 5)}},
            {{Reward(T::MagicBox, 1)}},
            {{Reward(T::Coins, 6)}},
            {{Reward(T::Coins, 7)}}};
}

bool SameDays(const std::vector<DailyRewardDay>& a, const std::vector<DailyRewardDay>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].rewards != b[i].rewards) return false;
    return true;
}

// A refused week is refused whole: the sound days around a bad one are not merged with the
// fallback. TryParse reports the refusal, and Resolve answers it with the asset's days.
TEST(DailyRewardConfigParserTest, AnyBrokenRuleFallsBackToACopyOfTheAssetDays) {
    const std::string six = "[" + Day("1", Coin()) + "," + Day("2", Coin()) + "," + Day("3", Coin()) + "," +
                            Day("4", Coin()) + "," + Day("5", Coin()) + "," + Day("6", Coin()) + "]";
    const std::string eight = Week().substr(0, Week().size() - 1) + "," + Day("7", Coin()) + "]";
    // Several rows sit right at a limit. 4294967297 is 2^32 + 1, which would pass as day 1 if it
    // were cut to 32 bits before the range check, and 2147483648 is one more than an int32 holds.
    // The reward limit depends on the day: three are too many for day 1, while day 7 takes four
    // and refuses five.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank", "  \n "},
        {"not JSON", "[{"},
        {"an object, not an array", "{\"day\":1}"},
        {"six days", six},
        {"eight days", eight},
        {"a repeated day", Week(2, Day("1", Coin()))},
        {"day 0", Week(1, Day("0", Coin()))},
        {"day 8", Week(7, Day("8", Coin()))},
        {"day 1.5", Week(1, Day("1.5", Coin()))},
        {"day as text", Week(1, Day("\"1\"", Coin()))},
        {"day beyond 32 bits", Week(1, Day("4294967297", Coin()))},
        {"an element that is no object", Week(3, "3")},
        {"no rewards", Week(3, "{\"day\":3}")},
        {"empty rewards", Week(3, Day("3", ""))},
        {"rewards not an array", Week(3, "{\"day\":3,\"rewards\":{}}")},
        {"day 1 with 3 rewards", Week(1, Day("1", Coin() + "," + Coin() + "," + Coin()))},
        {"day 7 with 5 rewards",
         Week(7, Day("7", Coin() + "," + Coin() + "," + Coin() + "," + Coin() + "," + Coin()))},
        {"amount 0", Week(4, Day("4", Coin("0")))},
        {"amount -3", Week(4, Day("4", Coin("-3")))},
        {"amount 1.5", Week(4, Day("4", Coin("1.5")))},
        {"amount 2.0", Week(4, Day("4", Coin("2.0")))},
        {"amount beyond 32 bits", Week(4, Day("4", Coin("2147483648")))},
        {"no amount", Week(4, Day("4", "{\"type\":\"coin\"}"))},
        {"an unknown type", Week(5, Day("5", "{\"type\":\"gem\",\"amount\":1}"))},
        {"a type that is no text", Week(5, Day("5", "{\"type\":1,\"amount\":1}"))},
        {"a reward that is no object", Week(5, Day("5", "\"coin\""))},
    };
    const std::vector<DailyRewardDay> fallback = Fallback();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with a 99 coin day so that the empty check below proves that a failed parse
        // clears what the caller passed in.
        std::vector<DailyRewardDay> parsed{{{Reward(T::Coins, 99)}}};
        EXPECT_FALSE(DailyRewardConfigParser::TryParse(c.text, parsed));
        EXPECT_TRUE(parsed.empty());
        std::vector<DailyRewardDay> resolved = DailyRewardConfigParser::Resolve(c.text, &fallback);
        EXPECT_TRUE(SameDays(resolved, fallback));
        // A copy: changing what the popup got leaves the asset as it was.
        resolved[0].rewards[0].amount = 500;
        EXPECT_EQ(fallback[0].rewards[0].amount, 1);
    }
    // With neither a usable text nor an asset the result is an empty list, so a caller can't count
    // on seven days.
    EXPECT_TRUE(DailyRewardConfigParser::Resolve("", nullptr).empty());
}

// The days arrive as 7, 3, 1, 2, 4, 6, 5 and must come back with day N at index N - 1. The text
// also shows what is tolerated: a type in capitals or with spaces around it, and an extra field in
// a reward.
TEST(DailyRewardConfigParserTest, ASoundWeekInAnyOrderComesBackInDayOrder) {
    const std::string text =
        "[" +
        Day("7",
            "{\"type\":\"coin\",\"amount\":70},{\"type\":\"hammer\",\"amount\":1},"
            "{\"type\":\"broom\",\"amount\":2},{\"type\":\"scissors\",\"amount\":3,\"extra\":true}") +
        "," + Day("3", "{\"type\":\" COIN \",\"amount\":30}") + "," +
        Day("1", "{\"type\":\"Heart\",\"amount\":15}") + "," + Day("2", Coin("20")) + "," +
        Day("4", Coin("40") + "," + "{\"type\":\"hammer\",\"amount\":2}") + "," + Day("6", Coin("60")) + "," +
        Day("5", Coin("2147483647")) + "]";
    std::vector<DailyRewardDay> days;
    ASSERT_TRUE(DailyRewardConfigParser::TryParse(text, days));
    ASSERT_EQ(days.size(), 7u);
    // The remote names differ from the enum's: "heart" becomes HeartTime, "hammer" AddSlot,
    // "broom" Clean and "scissors" MagicBox. Rewards keep their order in the text.
    EXPECT_EQ(days[0].rewards, (std::vector<Reward>{Reward(T::HeartTime, 15)}));
    EXPECT_EQ(days[2].rewards, (std::vector<Reward>{Reward(T::Coins, 30)}));
    EXPECT_EQ(days[3].rewards, (std::vector<Reward>{Reward(T::Coins, 40), Reward(T::AddSlot, 2)}));
    EXPECT_EQ(days[4].rewards[0].amount, 2147483647);
    EXPECT_EQ(days[6].rewards, (std::vector<Reward>{Reward(T::Coins, 70), Reward(T::AddSlot, 1),
                                                    Reward(T::Clean, 2), Reward(T::MagicBox, 3)}));
    const std::vector<DailyRewardDay> fallback = Fallback();
    EXPECT_TRUE(SameDays(DailyRewardConfigParser::Resolve(text, &fallback), days));
}

TEST(DailyRewardPopupStateResolverTest, TheSelectionAndBottomAreaByReason) {
    using R = DailyRewardPopupRefreshReason;
    using M = DailyRewardPopupBottomMode;
    struct Case {
        const char* what;
        R reason;
        // Days count from 0 here, unlike the remote text, and -1 stands for no day.
        int32_t today;
        std::vector<int32_t> claimed;
        bool canRecover;
        // The tapped day, and the missed day that was selected before this refresh.
        int32_t requested, current;
        int32_t selected;
        M mode;
    };
    // On opening, an unclaimed today comes before the missed days 1 to 3, so nothing is selected.
    // After a recovery with 4 and 5 claimed, the search goes back from today 5 and stops at 3. A
    // tap on a claimed day keeps the current selection only while that one is still missed: once
    // day 2 is claimed, the stale 2 becomes -1 and the area shows Comeback, although day 1 is
    // still missed.
    const Case cases[] = {
        {"open, today unclaimed: the claim first", R::InitialOpen, 4, {0}, true, -1, -1, -1, M::ClaimToday},
        {"open, today claimed: the nearest missed",
         R::InitialOpen,
         4,
         {0, 4},
         true,
         -1,
         -1,
         3,
         M::RecoverMissed},
        {"open, today claimed, nothing missed", R::InitialOpen, 2, {0, 1, 2}, true, -1, -1, -1, M::Comeback},
        {"after the claim: the latest unclaimed",
         R::AfterClaimToday,
         5,
         {3, 4, 5},
         true,
         -1,
         -1,
         2,
         M::RecoverMissed},
        {"after the claim, no recovery ads", R::AfterClaimToday, 5, {5}, false, -1, -1, -1, M::Comeback},
        {"after a recovery: the next one back", R::AfterRecover, 5, {4, 5}, true, -1, 4, 3, M::RecoverMissed},
        {"a day change: none selected", R::DayChanged, 5, {5}, true, -1, 2, -1, M::Comeback},
        {"tap a missed day", R::UserSelectedDay, 5, {5}, true, 1, 4, 1, M::RecoverMissed},
        {"tap today unclaimed: back to the claim", R::UserSelectedDay, 5, {}, true, 5, 2, -1, M::ClaimToday},
        {"tap a future day: the selection stays",
         R::UserSelectedDay,
         3,
         {3},
         true,
         6,
         1,
         1,
         M::RecoverMissed},
        {"tap a claimed day: the selection stays",
         R::UserSelectedDay,
         3,
         {0, 3},
         true,
         0,
         2,
         2,
         M::RecoverMissed},
        {"tap a claimed day, stale selection", R::UserSelectedDay, 3, {0, 2, 3}, true, 0, 2, -1, M::Comeback},
        {"tap today claimed, no selection", R::UserSelectedDay, 3, {3}, true, 3, -1, -1, M::Comeback},
        {"tap without recovery ads", R::UserSelectedDay, 3, {}, false, 1, -1, -1, M::ClaimToday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DailyRewardPopupStateInput input;
        input.TodayIndex = c.today;
        input.DayCount = 7;
        // A pointer into the row, not a copy, so the vector must stay alive until Resolve returns.
        input.ClaimedDays = &c.claimed;
        input.CanRecoverMissedDay = c.canRecover;
        // On for all rows, so ShowClaimAds below follows the bottom mode alone; the next test
        // turns it off.
        input.CanClaimAds = true;
        input.Reason = c.reason;
        input.RequestedDay = c.requested;
        input.CurrentSelectedMissedDay = c.current;
        const DailyRewardPopupState state = DailyRewardPopupStateResolver::Resolve(input);
        EXPECT_EQ(state.SelectedMissedDay, c.selected);
        EXPECT_EQ(state.BottomMode, c.mode);
        EXPECT_EQ(state.ShowClaimAds, c.mode == M::ClaimToday);
        ASSERT_EQ(state.DayStates.size(), 7u);
        for (int32_t day = 0; day < 7; ++day) {
            const bool claimed = DailyRewardPopupStateResolver::IsClaimed(&c.claimed, day);
            // In order: today, claimed, missed, selected. A day is missed only if it lies before
            // today and is unclaimed, and only a missed day can be selected. With today 5, {3, 4,
            // 5} claimed and 2 selected, days 0 to 2 are missed and day 2 alone has the last flag.
            const DailyRewardDayViewState expected{day == c.today, claimed, day < c.today && !claimed,
                                                   day < c.today && !claimed && day == c.selected};
            EXPECT_EQ(state.DayStates[day], expected) << "day " << day;
        }
    }
}

TEST(DailyRewardPopupStateResolverTest, TheNearestMissedDayGoesBackFromYesterday) {
    const std::vector<int32_t> claimed{1, 3};
    // From today 4 the search passes 3, which is claimed, and stops at 2; from 2 it passes 1 and
    // ends at 0. Today itself is no candidate, so day 0 has nothing behind it and gives -1.
    EXPECT_EQ(DailyRewardMissedDaySelector::FindNearestMissedDay(4, &claimed), 2);
    EXPECT_EQ(DailyRewardMissedDaySelector::FindNearestMissedDay(2, &claimed), 0);
    EXPECT_EQ(DailyRewardMissedDaySelector::FindNearestMissedDay(0, &claimed), -1);
    const std::vector<int32_t> all{0, 1, 2};
    EXPECT_EQ(DailyRewardMissedDaySelector::FindNearestMissedDay(3, &all), -1);
    // No collection: nothing counts as claimed.
    EXPECT_EQ(DailyRewardMissedDaySelector::FindNearestMissedDay(6, nullptr), 5);
    // The double claim is offered only with the claim area.
    DailyRewardPopupStateInput input;
    input.TodayIndex = 2;
    input.DayCount = 7;
    input.CanClaimAds = false;
    EXPECT_FALSE(DailyRewardPopupStateResolver::Resolve(input).ShowClaimAds);
}

TEST(TimeHackManagerTest, TheRecordLivesUnderThmAndTheChecksAlwaysAllow) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    auto engine = std::make_unique<platform::Engine>(options);
    platform::DeviceStore& store = *engine->Store();

    // Both numbers are too large for a signed 32-bit field, so the round trip shows that neither
    // is narrowed on the way to the store and back.
    TimeHackManager::SaveData("daily", 638000000000000000, 4294967295);
    EXPECT_TRUE(store.HasKey("THM_daily"));
    const TimeHackData read = TimeHackManager::LoadData("daily");
    EXPECT_EQ(read.lastUtcTicks, 638000000000000000);
    EXPECT_EQ(read.lastMonoMillis, 4294967295);

    // Empty, malformed, and valid JSON that is an array and not an object: each reads as zeros
    // instead of failing.
    for (const char* stored : {"", "not json", "[1,2]"}) {
        SCOPED_TRACE(stored);
        store.SetString("THM_other", stored);
        const TimeHackData zeros = TimeHackManager::LoadData("other");
        EXPECT_EQ(zeros.lastUtcTicks, 0);
        EXPECT_EQ(zeros.lastMonoMillis, 0);
    }

    // Starts true so that the false below proves the call wrote to it; it is set again before the
    // second check for the same reason.
    bool isCheat = true;
    EXPECT_TRUE(TimeHackManager::TryConsumeDaily("daily", isCheat));
    EXPECT_FALSE(isCheat);
    isCheat = true;
    EXPECT_TRUE(TimeHackManager::CanConsumeDaily("daily", isCheat, 0.0));
    EXPECT_FALSE(isCheat);

    // The tick count is read unsigned: past 2^31 ms of uptime it stays positive.
    platform::DeviceClock::SetTickCount64(3000000000LL);
    EXPECT_EQ(TimeHackManager::GetNowMono(), 3000000000LL);
    // The override is set through a static call and would otherwise still hold for tests that run
    // later in the same process.
    platform::DeviceClock::ResetTickCount();
}

}  // namespace
