// Joining the Nightmare event on the device, confirming the join at the leaderboard service,
// throwing away a provisional join that can no longer be confirmed, and taking over the state and
// the totals the service reports.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"

namespace test {
namespace {

using Decision = DizivUdedaruveProvisionalJoinDecision;
using Service = DizivUdedaruveService;

class DizivUdedaruveJoinTest : public DizivUdedaruveServiceFixture {
  protected:
    // A callback that records each outcome it gets.
    std::function<void(bool)> Record(std::vector<bool>& into) {
        return [&into](bool ok) { into.push_back(ok); };
    }
};

TEST_F(DizivUdedaruveJoinTest, AJoinNeedsARunningUnlockedEventAndHappensOnce) {
    const struct {
        const char* name;
        const char* config;
        DateTime now;
        int32_t level;
    } refused[] = {
        {"locked at the unlock level", R"({"enable":true})", InWindow, 50},
        {"switched off", R"({"enable":false})", InWindow, 60},
        {"before the window", R"({"enable":true})", WindowStart - TimeSpan::FromSeconds(1), 60},
        {"at the window's end", R"({"enable":true})", WindowEnd, 60},
    };
    for (const auto& c : refused) {
        Store().SetString(Service::ConfigRemoteKey, c.config);
        platform::DeviceClock::SetUtcNow(c.now);
        EXPECT_FALSE(Service::TryJoin(c.level)) << c.name;
        EXPECT_FALSE(Store().HasKey(Service::PayloadKey)) << c.name;
    }

    // Offline from the home flow: provisional, marked, saved, and nothing is sent or called back.
    Store().SetString(Service::ConfigRemoteKey, R"({"enable":true})");
    platform::DeviceClock::SetUtcNow(InWindow);
    std::vector<bool> outcomes;
    ASSERT_TRUE(Service::StartFromHomeFlow(51, false, Record(outcomes)));
    EXPECT_TRUE(Service::HasJoined());
    EXPECT_TRUE(Service::IsProvisionalJoin());
    EXPECT_TRUE(StoredHas(R"("joined":true,"joinConfirmed":false,"joinUtcUnix":)" +
                          std::to_string(InWindow.ToUnixTimeSeconds()) + R"(,"joinLevel":51,"startPopupShown":true)"))
        << Stored();
    EXPECT_TRUE(lb.Calls().empty());
    EXPECT_TRUE(outcomes.empty());

    // Joined already: neither a second join nor a second home-flow start.
    EXPECT_FALSE(Service::TryJoin(60));
    EXPECT_FALSE(Service::StartFromHomeFlow(60, true, Record(outcomes)));
    EXPECT_TRUE(lb.Calls().empty());
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(DizivUdedaruveJoinTest, JoiningResetsTheRunButKeepsTheRestAndReplacesAnOlderEventsRecord) {
    // A record of this event the player left: the run counters start again, the rest stays.
    Store().SetString(Service::PayloadKey,
                      std::string(R"({"lbEventId":")") + Service::LbEventId +
                          R"(","joined":false,"nightmaresPlayed":4,"normalWinsSinceLastNightmare":2,)"
                          R"("hasNightmareInProgress":true,"homeSlotsRevealed":true,"trackedFeatureShow":true})");
    EventPayloadStorage::ResetCache(Service::EventId);
    Store().SetString(DizivUdedaruveAttempt::QueueKey, R"({"items":[]})");
    ASSERT_TRUE(Service::TryJoin(60));
    auto payload = Service::FindPayload();
    EXPECT_EQ(payload->nightmaresPlayed, 0);
    EXPECT_EQ(payload->normalWinsSinceLastNightmare, 0);
    EXPECT_FALSE(payload->hasNightmareInProgress);
    EXPECT_FALSE(payload->homeSlotsRevealed);
    EXPECT_TRUE(payload->trackedFeatureShow);
    EXPECT_TRUE(Store().HasKey(DizivUdedaruveAttempt::QueueKey)) << "the queue belongs to this event";

    // A record of an older leaderboard event: its queue goes and a fresh record takes its place.
    Store().SetString(Service::PayloadKey, R"({"lbEventId":"older","joined":true,"confirmedTokens":90})");
    EventPayloadStorage::ResetCache(Service::EventId);
    ASSERT_FALSE(Service::HasJoined());
    ASSERT_TRUE(Service::TryJoin(60));
    payload = Service::FindPayload();
    EXPECT_EQ(payload->lbEventId, Service::LbEventId);
    EXPECT_EQ(payload->confirmedTokens, 0);
    EXPECT_FALSE(Store().HasKey(DizivUdedaruveAttempt::QueueKey));
    EXPECT_EQ(Stored().find("older"), std::string::npos);
}

TEST_F(DizivUdedaruveJoinTest, ConfirmationsWhileAJoinIsOutSendOneAndShareItsOutcome) {
    Joined(false);
    Trust(InWindow + TimeSpan::FromHours(1));
    std::vector<bool> first, second;
    Service::RequestConfirmJoin(Record(first));
    Service::RequestConfirmJoin(Record(second));
    ASSERT_EQ(lb.Count("Join"), 1);
    EXPECT_EQ(lb.Held().level, 57) << "the level of the join";

    // The answer comes two minutes later: the join counts from the request's trusted time.
    platform::DeviceClock::AdvanceTickCount(120'000);
    Elapse(120);
    ASSERT_GE(Service::GetServerUtcOrNull().value_or(DateTime::MinValue()),
              InWindow + TimeSpan::FromHours(1) + TimeSpan::FromMinutes(2));
    DizivUdedaruveLbResult answer;
    answer.GroupId = "g-7";
    answer.TotalTokens = 40;
    ASSERT_TRUE(lb.Answer(answer));
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    const auto payload = Service::FindPayload();
    EXPECT_TRUE(payload->joinConfirmed);
    EXPECT_EQ(payload->joinUtcUnix, (InWindow + TimeSpan::FromHours(1)).ToUnixTimeSeconds());
    EXPECT_EQ(payload->groupId, "g-7");
    EXPECT_EQ(payload->confirmedTokens, 40);
    EXPECT_TRUE(StoredHas(R"("joinConfirmed":true)")) << Stored();

    // Confirmed: true at once, nothing sent.
    Service::RequestConfirmJoin(Record(first));
    EXPECT_EQ(first, (std::vector<bool>{true, true}));
    EXPECT_EQ(lb.Count("Join"), 1);
}

TEST_F(DizivUdedaruveJoinTest, WithoutTrustedTimeInTheWindowNoJoinIsSent) {
    std::vector<bool> outcomes;
    Service::RequestConfirmJoin(Record(outcomes));  // not joined
    Joined(false);
    Service::RequestConfirmJoin(Record(outcomes));  // trusted time not known
    Trust(WindowEnd);
    Service::RequestConfirmJoin(Record(outcomes));  // trusted time past the window
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(lb.Calls().empty());
    EXPECT_TRUE(Service::IsProvisionalJoin());
    Service::RequestConfirmJoin(nullptr);  // no callback: nothing to answer, nothing breaks
}

TEST_F(DizivUdedaruveJoinTest, ABadOrLateJoinAnswerChangesNothingAndTheNextCallerAsksAgain) {
    auto payload = Joined(false);
    payload->joinLevel = 0;  // none kept: the player's level is reported
    Trust(InWindow);
    std::vector<bool> outcomes;
    Service::RequestConfirmJoin(Record(outcomes));
    ASSERT_EQ(lb.HeldCount(), 1u);
    EXPECT_EQ(lb.Held().level, 60);
    const std::string before = Stored();
    lb.Answer(Fail(DizivUdedaruveLbError::Server));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(Service::IsProvisionalJoin());
    EXPECT_EQ(Stored(), before);

    // An answer that arrives after the provisional join was thrown away confirms nothing.
    Service::RequestConfirmJoin(Record(outcomes));
    ASSERT_EQ(lb.Count("Join"), 2) << "nothing in flight any more: a new Join";
    EventPayloadStorage::Reset(Service::EventId);
    DizivUdedaruveLbResult good;
    good.TotalTokens = 10;
    lb.Answer(good);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_FALSE(Store().HasKey(Service::PayloadKey));

    // One that arrives after the run's request state was forgotten still answers its caller, with
    // false, and a join made since is left alone.
    Joined(false);
    Service::RequestConfirmJoin(Record(outcomes));
    Service::ForgetServerState();
    lb.Answer(good);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Service::IsProvisionalJoin());

    // ApplyJoinResult itself refuses without a trusted time.
    EXPECT_FALSE(Service::ApplyJoinResult(good, std::nullopt));
    EXPECT_TRUE(Service::IsProvisionalJoin());
}

TEST_F(DizivUdedaruveJoinTest, DirectConfirmationTheCycleEndAndTheServicesNotJoined) {
    std::vector<bool> outcomes;
    EXPECT_FALSE(Service::TryConfirmProvisionalJoin(Record(outcomes))) << "no payload";
    Joined(false);
    EXPECT_FALSE(Service::TryConfirmProvisionalJoin(Record(outcomes))) << "offline";
    Online(true);
    Trust(InWindow);
    EXPECT_TRUE(Service::TryConfirmProvisionalJoin(Record(outcomes)));
    EXPECT_EQ(lb.Count("Join"), 1);
    EXPECT_TRUE(outcomes.empty()) << "answered when the Join answers";

    EXPECT_FALSE(Service::ConfirmJoin(std::nullopt));
    // A time without a kind is the service's UTC, not the device's local time.
    const DateTime unspecified(2026, 11, 8, 9, 30, 0);
    ASSERT_TRUE(Service::ConfirmJoin(unspecified));
    EXPECT_EQ(Service::FindPayload()->joinUtcUnix, DateTime(2026, 11, 8, 9, 30, 0, platform::DateTimeKind::Utc).ToUnixTimeSeconds());
    EXPECT_TRUE(StoredHas(R"("joinConfirmed":true)"));
    EXPECT_FALSE(Service::ConfirmJoin(unspecified)) << "confirmed already";
    EXPECT_FALSE(Service::TryConfirmProvisionalJoin(Record(outcomes)));

    EXPECT_FALSE(Service::HasJoinedCycleEnded());
    platform::DeviceClock::SetUtcNow(WindowEnd);
    EXPECT_TRUE(Service::HasJoinedCycleEnded());

    Service::MarkNotJoined();
    EXPECT_TRUE(Service::IsProvisionalJoin());
    EXPECT_TRUE(StoredHas(R"("joined":true,"joinConfirmed":false)"));
    EXPECT_FALSE(Service::HasJoinedCycleEnded()) << "a provisional join has no cycle to end";
}

TEST_F(DizivUdedaruveJoinTest, AProvisionalJoinWaitsForTheClocksToAgreeThenIsConfirmedOrThrownAway) {
    Joined(false);
    Store().SetString(DizivUdedaruveAttempt::QueueKey, R"({"items":[]})");

    // The event clock says running, trusted time is unknown: wait.
    EXPECT_EQ(Service::ResolveProvisionalJoinOnline(), Decision::None);
    // The developer block decides nothing either.
    Trust(WindowEnd + TimeSpan::FromDays(1));
    DizivUdedaruveDebug::SetBlockEvent(true);
    EXPECT_EQ(Service::ResolveProvisionalJoinOnline(), Decision::None);
    DizivUdedaruveDebug::SetBlockEvent(false);
    // Clocks disagree the other way round (event clock running, trusted time past the end): wait.
    EXPECT_EQ(Service::ResolveProvisionalJoinOnline(), Decision::None);
    EXPECT_TRUE(Service::IsProvisionalJoin());

    // Trusted time in the window: confirmed online.
    Trust(InWindow);
    EXPECT_EQ(Service::ResolveProvisionalJoinOnline(), Decision::Confirm);
    EXPECT_EQ(lb.Count("Join"), 1);
    EXPECT_TRUE(Service::IsProvisionalJoin()) << "until the service answers";
    lb.Answer(Fail(DizivUdedaruveLbError::Offline));

    // Both clocks past the window: the join and its queued attempts go, and nothing is sent.
    platform::DeviceClock::SetUtcNow(WindowEnd + TimeSpan::FromHours(1));
    Trust(WindowEnd + TimeSpan::FromHours(1));
    EXPECT_EQ(Service::ResolveProvisionalJoinOnline(), Decision::Discard);
    EXPECT_FALSE(Store().HasKey(Service::PayloadKey));
    EXPECT_EQ(Service::FindPayload(), nullptr);
    EXPECT_FALSE(Store().HasKey(DizivUdedaruveAttempt::QueueKey));
    EXPECT_EQ(lb.Count("Join"), 1);
    EXPECT_EQ(Service::ResolveProvisionalJoinOnline(), Decision::None) << "nothing left to decide";
}

TEST_F(DizivUdedaruveJoinTest, TheExplicitResolutionDecidesOnTheGivenTimeSwitchAndLifecycle) {
    const std::string lifecycle = Service::DefaultLifecycle;
    const struct {
        const char* name;
        bool confirmed;
        std::optional<DateTime> utc;
        bool enabled;
        Decision decision;
    } cases[] = {
        {"no time", false, std::nullopt, true, Decision::None},
        {"confirmed", true, InWindow, true, Decision::None},
        {"inside the window", false, InWindow, true, Decision::Confirm},
        {"before the window", false, WindowStart - TimeSpan::FromSeconds(1), true, Decision::Discard},
        {"switched off", false, InWindow, false, Decision::Discard},
    };
    for (const auto& c : cases) {
        Joined(c.confirmed);
        EXPECT_EQ(Service::ResolveProvisionalJoin(c.utc, c.enabled, lifecycle), c.decision) << c.name;
        EXPECT_EQ(Store().HasKey(Service::PayloadKey), c.decision != Decision::Discard) << c.name;
    }
    EXPECT_TRUE(lb.Calls().empty()) << "only the online resolution sends";
}

TEST_F(DizivUdedaruveJoinTest, StateRequestsAreSpacedByThirtySecondsFromTheRequestAndOneAtATime) {
    Online(true);
    Joined(true, 5);
    std::vector<std::string> order;
    const Listening listening(Service::ServerStateRefreshed, [&order] { order.push_back("refreshed"); });
    auto record = [&order](bool ok) { order.push_back(ok ? "true" : "false"); };

    Service::RefreshServerState(record);
    ASSERT_EQ(lb.Count("GetState"), 1);
    Service::RefreshServerState(record);
    EXPECT_EQ(order, std::vector<std::string>{"false"}) << "one in flight: refused at once";
    EXPECT_EQ(lb.Count("GetState"), 1);

    // The answer comes 20 s later; the callback hears first, then the listeners.
    Elapse(20);
    DizivUdedaruveLbResult answer;
    answer.State = State(InWindow, WindowStart, WindowEnd);
    answer.State->GroupId = "g-3";
    answer.State->Total = 25;
    lb.Answer(answer);
    EXPECT_EQ(order, (std::vector<std::string>{"false", "true", "refreshed"}));
    EXPECT_EQ(Service::FindPayload()->confirmedTokens, 25);
    EXPECT_EQ(Service::FindPayload()->groupId, "g-3");

    // 29 s after the request: still refused; 30 s: sent, though the answer came only 10 s ago.
    Elapse(9);
    Service::RefreshServerState(record);
    EXPECT_EQ(lb.Count("GetState"), 1);
    Elapse(1);
    Service::RefreshServerState(record);
    ASSERT_EQ(lb.Count("GetState"), 2);

    // A failed answer, or a good one without a state, changes nothing and tells no listener.
    lb.Answer(Fail(DizivUdedaruveLbError::Server));
    Elapse(30);
    Service::RefreshServerState(record);
    lb.Answer(Ok());
    EXPECT_EQ(order, (std::vector<std::string>{"false", "true", "refreshed", "false", "false", "false"}));
    EXPECT_EQ(Service::FindPayload()->confirmedTokens, 25);
}

TEST_F(DizivUdedaruveJoinTest, AStateRefreshNeedsAnOnlineUnlockedEnabledPlayer) {
    const struct {
        const char* name;
        std::function<void()> setUp;
    } refused[] = {
        {"offline", [] { Online(false); }},
        {"no player record", [] { GameData::Install(nullptr); }},
        {"locked", [] { GameData::Instance()->level = 50; }},
        {"switched off", [this] { Store().SetString(Service::ConfigRemoteKey, R"({"enable":false})"); }},
        {"blocked by the developer switch", [] { DizivUdedaruveDebug::SetBlockEvent(true); }},
        // The service refused this installation's key: nothing is asked until the identity changes.
        {"leaderboard identity blocked", [this] { Store().SetInt(DizivUdedaruveLbAuth::BlockedKey, 1); }},
    };
    for (const auto& c : refused) {
        Online(true);
        auto record = GameData::CreateGameData();
        record->level = 60;
        GameData::Install(std::move(record));
        Store().SetString(Service::ConfigRemoteKey, R"({"enable":true})");
        DizivUdedaruveDebug::SetBlockEvent(false);
        Store().DeleteKey(DizivUdedaruveLbAuth::BlockedKey);
        c.setUp();
        std::optional<bool> outcome;
        Service::RefreshServerState([&outcome](bool ok) { outcome = ok; });
        EXPECT_EQ(outcome, std::optional<bool>(false)) << c.name;
        EXPECT_EQ(lb.Count("GetState"), 0) << c.name;
    }
    DizivUdedaruveDebug::SetBlockEvent(false);
    Store().DeleteKey(DizivUdedaruveLbAuth::BlockedKey);
    // Everything in place again: the state is asked.
    Service::RefreshServerState(nullptr);
    EXPECT_EQ(lb.Count("GetState"), 1);
}

TEST_F(DizivUdedaruveJoinTest, AServerStateFeedsTheClockJoinedOrNotAndOnlyRealChangesAreSaved) {
    // Not joined: the window and clock are taken all the same, and no record is made.
    const DateTime serverNow = InWindow + TimeSpan::FromHours(5);
    Service::ApplyServerState(State(serverNow, InWindow, InWindow + TimeSpan::FromDays(1)));
    DateTime start, end;
    ASSERT_TRUE(Service::TryGetWindowUtc(start, end));
    EXPECT_EQ(end, InWindow + TimeSpan::FromDays(1));
    EXPECT_EQ(Service::NowUtc(), serverNow);
    EXPECT_FALSE(Store().HasKey(Service::PayloadKey));

    // The same group and total: nothing saved (a change held in memory stays unsaved).
    auto payload = Joined(true, 30);
    payload->groupId = "g-1";
    DizivUdedaruveService::SavePayload(payload);
    payload->lastSeenRank = 4;  // in memory only
    auto state = State(serverNow, WindowStart, WindowEnd);
    state.GroupId = "g-1";
    state.Total = 30;
    Service::ApplyServerState(state);
    state.GroupId = "";
    state.Total = -1;  // no total
    Service::ApplyServerState(state);
    EXPECT_FALSE(StoredHas(R"("lastSeenRank":4)"));
    EXPECT_EQ(payload->groupId, "g-1");
    EXPECT_EQ(payload->confirmedTokens, 30);
    state.Total = 0;
    Service::ApplyServerState(state);
    EXPECT_TRUE(StoredHas(R"("confirmedTokens":0)"));

    // Not joined at the service: a confirmed join becomes provisional, a provisional one stays.
    state.Joined = false;
    state.Total = 99;
    Service::ApplyServerState(state);
    EXPECT_TRUE(Service::IsProvisionalJoin());
    EXPECT_TRUE(StoredHas(R"("joinConfirmed":false)"));
    const std::string provisional = Stored();
    Service::ApplyServerState(state);
    EXPECT_EQ(Stored(), provisional);
    EXPECT_EQ(payload->confirmedTokens, 0) << "a not-joined state brings no total";
}

TEST_F(DizivUdedaruveJoinTest, AcceptedAttemptsTakeTheTotalAndTheRunsValues) {
    int pushed = 0;
    const Listening listening(Service::TokensPushed, [&pushed] { ++pushed; });
    Service::ApplyAttemptAccepted(nullptr, true, true);
    EXPECT_EQ(pushed, 0) << "no result: nothing at all";

    const struct {
        const char* name;
        bool won, currentRun;
        int32_t total, awarded, prevRank, earned, rankBefore;
        int32_t wantTokens;
        bool wantCredited;
        int32_t wantRankBefore;
    } cases[] = {
        {"won now, first points", true, true, 36, 36, 12, 36, 0, 36, true, 0},
        {"won now, points before", true, true, 80, 44, 12, 44, 0, 80, true, 12},
        {"won now, rank known already", true, true, 80, 44, 12, 44, 7, 80, true, 7},
        {"won now, nothing earned", true, true, 30, 0, 12, 0, 0, 30, false, 12},
        {"lost now", false, true, 55, 0, 12, 9, 0, 55, false, 0},
        {"won in an earlier run", true, false, 55, 10, 12, 9, 0, 55, false, 0},
        {"no total", true, true, -1, 10, 12, 10, 0, 20, true, 0},
    };
    for (const auto& c : cases) {
        Joined(true, 20);
        TempData::NightmareTokensEarned = c.earned;
        TempData::NightmareTokensCredited = false;
        TempData::NightmareRankBeforeRun = c.rankBefore;
        DizivUdedaruveLbResult result;
        result.TotalTokens = c.total;
        result.TokensAwarded = c.awarded;
        result.PrevRank = c.prevRank;
        const int before = pushed;
        Service::ApplyAttemptAccepted(&result, c.won, c.currentRun);
        EXPECT_EQ(Service::GetDisplayTokens(), c.wantTokens) << c.name;
        EXPECT_TRUE(StoredHas(R"("confirmedTokens":)" + std::to_string(c.wantTokens))) << c.name;
        EXPECT_EQ(TempData::NightmareTokensCredited, c.wantCredited) << c.name;
        EXPECT_EQ(TempData::NightmareRankBeforeRun, c.wantRankBefore) << c.name;
        EXPECT_EQ(pushed, before + 1) << c.name;
    }

    // The total unchanged: nothing saved, listeners told all the same.
    auto payload = Joined(true, 20);
    payload->lastSeenRank = 4;  // in memory only
    DizivUdedaruveLbResult same;
    same.TotalTokens = 20;
    same.TokensAwarded = 5;
    const int before = pushed;
    Service::ApplyAttemptAccepted(&same, true, false);
    EXPECT_FALSE(StoredHas(R"("lastSeenRank":4)"));
    EXPECT_EQ(payload->trackedStepCount, 0) << "no analytics for an unchanged total";
    EXPECT_EQ(pushed, before + 1);

    // A board's total: none ignored, the same not saved, another saved.
    Service::ApplyBoardTotal(-1);
    Service::ApplyBoardTotal(20);
    EXPECT_FALSE(StoredHas(R"("lastSeenRank":4)"));
    Service::ApplyBoardTotal(64);
    EXPECT_TRUE(StoredHas(R"("confirmedTokens":64)"));
}

}  // namespace
}  // namespace test
