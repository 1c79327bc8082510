// The pure rules on the saved Nightmare state: when a nightmare comes next, the upcoming home level
// path, revive prices, the join bookkeeping, and the decision on a join made without the service.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveCadence.h"
#include "events/nightmare/DizivUdedaruveJoinResolver.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using Cadence = DizivUdedaruveCadence;
using Decision = DizivUdedaruveProvisionalJoinDecision;
using Phase = DizivUdedaruvePhase;
using Slot = DizivUdedaruveHomeSlot;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Sets only the join flag, so every other field keeps its default. With joinConfirmed left unset
// the result is a provisional join, and tests that need a confirmed one set that flag themselves.
DizivUdedaruvePayload Joined() {
    DizivUdedaruvePayload payload;
    payload.joined = true;
    return payload;
}

// Plays normal wins until a nightmare is due (bounded), returning how many it took.
int32_t WinsUntilNightmare(DizivUdedaruvePayload& payload, const DizivUdedaruveConfig& config) {
    // The bound of 100 ends the loop when a nightmare would never come due, for example because
    // wins are not being counted. The caller's comparison then fails with a count of 100 instead
    // of the test hanging.
    int32_t wins = 0;
    while (!Cadence::IsNextLevelNightmare(&payload, &config) && wins < 100) {
        Cadence::OnNormalLevelWon(&payload, &config);
        ++wins;
    }
    return wins;
}

TEST(DizivUdedaruveCadenceTest, DefaultCadenceDueAtOnceThenAfterTwoThreeFourAndFiveWins) {
    const DizivUdedaruveConfig config;
    DizivUdedaruvePayload payload = Joined();
    // One expected threshold per nightmare, picked by how many were already played. Nightmare 0
    // needs no wins, nightmare 1 needs two, and from nightmare 4 on the last value, 5, repeats.
    const int32_t expected[] = {0, 2, 3, 4, 5, 5, 5};
    for (int32_t n = 0; n < 7; ++n) {
        EXPECT_EQ(WinsUntilNightmare(payload, config), expected[n]) << "nightmare " << n;
        // Wins while a nightmare is due do not push the count past the threshold.
        Cadence::OnNormalLevelWon(&payload, &config);
        EXPECT_EQ(payload.normalWinsSinceLastNightmare, expected[n]) << n;

        // A leftover count from an earlier run, set so that the check for zero below proves that
        // starting a nightmare resets it.
        payload.reviveCountInNightmare = 2;
        int32_t index = -1;
        // The start has to come after the due check has passed. It hands out the number of
        // nightmares played before it as the index, then raises that number, so the first run gets
        // index 0 and leaves nightmaresPlayed at 1.
        ASSERT_TRUE(Cadence::TryStartNightmare(&payload, &config, index)) << n;
        EXPECT_EQ(index, n);
        EXPECT_TRUE(payload.hasNightmareInProgress);
        EXPECT_EQ(payload.inProgressNightmareIndex, n);
        EXPECT_EQ(payload.nightmaresPlayed, n + 1);
        EXPECT_EQ(payload.normalWinsSinceLastNightmare, 0);
        EXPECT_EQ(payload.reviveCountInNightmare, 0);

        // During the run nothing is due and normal wins are not counted.
        EXPECT_FALSE(Cadence::IsNextLevelNightmare(&payload, &config));
        Cadence::OnNormalLevelWon(&payload, &config);
        EXPECT_EQ(payload.normalWinsSinceLastNightmare, 0);
        // A refused start still writes its out parameter: index held n and comes back as 0.
        // Callers must look at the return value, because 0 is also the index of the first
        // nightmare.
        EXPECT_FALSE(Cadence::TryStartNightmare(&payload, &config, index));
        EXPECT_EQ(index, 0);
        int32_t inProgress = -1;
        EXPECT_TRUE(Cadence::TryGetInProgressNightmare(&payload, inProgress));
        EXPECT_EQ(inProgress, n);

        // Finishing clears the progress mark but leaves nightmaresPlayed alone, which is why the
        // next pass of the loop expects index n + 1 and the next threshold.
        Cadence::FinishNightmare(&payload);
        EXPECT_FALSE(Cadence::TryGetInProgressNightmare(&payload, inProgress));
        EXPECT_EQ(inProgress, 0);
    }
}

TEST(DizivUdedaruveCadenceTest, WithoutAJoinOrAPayloadOrAConfigNothingHappens) {
    const DizivUdedaruveConfig config;
    DizivUdedaruvePayload notJoined;
    // The payload carries a progress mark without the join flag, so the checks below show that the
    // join is tested before the mark is believed.
    notJoined.hasNightmareInProgress = true;
    notJoined.inProgressNightmareIndex = 4;
    int32_t index = -1;

    EXPECT_FALSE(Cadence::IsNextLevelNightmare(&notJoined, &config));
    Cadence::OnNormalLevelWon(&notJoined, &config);
    EXPECT_EQ(notJoined.normalWinsSinceLastNightmare, 0);
    EXPECT_FALSE(Cadence::TryStartNightmare(&notJoined, &config, index));
    EXPECT_EQ(index, 0);
    // A mark left in a payload that is no longer joined names no nightmare to load.
    index = -1;
    EXPECT_FALSE(Cadence::TryGetInProgressNightmare(&notJoined, index));
    EXPECT_EQ(index, 0);

    DizivUdedaruvePayload joined = Joined();
    // From here on one of the two pointers is null in each call. A query answers false or 0 and a
    // state change leaves the payload as it was, so callers need no null check of their own.
    EXPECT_FALSE(Cadence::IsNextLevelNightmare(&joined, nullptr));
    EXPECT_FALSE(Cadence::IsNextLevelNightmare(nullptr, &config));
    Cadence::OnNormalLevelWon(&joined, nullptr);
    EXPECT_EQ(joined.normalWinsSinceLastNightmare, 0);
    EXPECT_FALSE(Cadence::TryStartNightmare(&joined, nullptr, index));
    EXPECT_FALSE(Cadence::TryStartNightmare(nullptr, &config, index));
    EXPECT_FALSE(joined.hasNightmareInProgress);
    EXPECT_EQ(Cadence::GetNextReviveCost(&joined, nullptr), 0);
    EXPECT_EQ(Cadence::GetNextReviveCost(nullptr, &config), 0);
    EXPECT_FALSE(Cadence::TryGetInProgressNightmare(nullptr, index));
    EXPECT_FALSE(Cadence::RecoverInterruptedNightmare(nullptr));
    EXPECT_FALSE(Cadence::TryJoin(nullptr, 1, 1));
    EXPECT_FALSE(Cadence::ConfirmJoin(nullptr, 1));
    // These two return nothing to compare, so the test only requires that they come back from a
    // null payload.
    Cadence::FinishNightmare(nullptr);
    Cadence::OnRevived(nullptr);
}

TEST(DizivUdedaruveCadenceTest, EmptyListsMakeEveryLevelANightmareAndRevivesFree) {
    DizivUdedaruveConfig config;
    // The default config has entries in both lists, so they are emptied by hand. An empty cadence
    // acts as a threshold of zero wins, and an empty price list as a price of 0.
    config.cadence.clear();
    config.reviveCosts.clear();
    DizivUdedaruvePayload payload = Joined();
    for (int32_t n = 0; n < 3; ++n) {
        int32_t index = -1;
        // No win is played between the rounds, so each start succeeds on the threshold alone. The
        // finish at the end of the round is needed, since a start is refused while a run is in
        // progress.
        ASSERT_TRUE(Cadence::TryStartNightmare(&payload, &config, index)) << n;
        EXPECT_EQ(Cadence::GetNextReviveCost(&payload, &config), 0);
        Cadence::FinishNightmare(&payload);
    }
}

TEST(DizivUdedaruveCadenceTest, RevivesCostTheListEntryThenItsLastAndANewNightmareStartsAgain) {
    const DizivUdedaruveConfig config;
    DizivUdedaruvePayload payload = Joined();
    int32_t index = 0;
    ASSERT_TRUE(Cadence::TryStartNightmare(&payload, &config, index));
    std::vector<int32_t> costs;
    for (int i = 0; i < 4; ++i) {
        // The price is read before the revive is recorded because the number of revives so far
        // selects the entry. Count 0 gives 280, count 1 gives 380, and counts 2 and 3 run past the
        // list and stay at 380.
        costs.push_back(Cadence::GetNextReviveCost(&payload, &config));
        Cadence::OnRevived(&payload);
    }
    EXPECT_EQ(costs, (std::vector<int32_t>{280, 380, 380, 380}));

    // An interrupted run is closed once; the next nightmare's revives start at the first price.
    EXPECT_TRUE(Cadence::RecoverInterruptedNightmare(&payload));
    EXPECT_FALSE(Cadence::RecoverInterruptedNightmare(&payload));
    // Nightmare 1 needs two normal wins first. Without them the start on the next line would be
    // refused.
    WinsUntilNightmare(payload, config);
    ASSERT_TRUE(Cadence::TryStartNightmare(&payload, &config, index));
    EXPECT_EQ(index, 1);
    // Four revives were recorded in the interrupted run. The price is back at 280 because starting
    // the new nightmare set the revive count to 0.
    EXPECT_EQ(Cadence::GetNextReviveCost(&payload, &config), 280);
}

TEST(DizivUdedaruveCadenceTest, LevelSlotWrapsOverThePool) {
    struct Case {
        int32_t index, pool, slot;
    };
    // The slot is the remainder of the index by the pool size, so 53 in a pool of 50 gives 3. A
    // negative index gives slot 0, and so does a pool of zero or less, which could not be divided
    // by.
    const Case cases[] = {{0, 50, 0},  {49, 50, 49}, {50, 50, 0}, {53, 50, 3},
                          {-1, 50, 0}, {7, 0, 0},    {7, -2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Cadence::GetLevelSlot(c.index, c.pool), c.slot) << c.index << " of " << c.pool;
}

TEST(DizivUdedaruveCadenceTest, JoinStartsAFreshProvisionalRunAndConfirmsOnce) {
    // What a finished earlier event left behind.
    DizivUdedaruvePayload payload;
    payload.joinConfirmed = true;
    payload.nightmaresPlayed = 6;
    payload.normalWinsSinceLastNightmare = 3;
    payload.hasNightmareInProgress = true;
    payload.inProgressNightmareIndex = 5;
    payload.reviveCountInNightmare = 2;
    payload.homeSlotsRevealed = true;
    payload.confirmedTokens = 77;

    // Joining works here because joined is still false, even though joinConfirmed is set. It must
    // wipe the old run's fields as well as set its own, or the new event would begin at nightmare
    // 6 with a run already in progress.
    ASSERT_TRUE(Cadence::TryJoin(&payload, 1'700'000'000, 88));
    EXPECT_TRUE(payload.joined);
    EXPECT_FALSE(payload.joinConfirmed);
    EXPECT_EQ(payload.joinUtcUnix, 1'700'000'000);
    EXPECT_EQ(payload.joinLevel, 88);
    EXPECT_EQ(payload.nightmaresPlayed, 0);
    EXPECT_EQ(payload.normalWinsSinceLastNightmare, 0);
    EXPECT_FALSE(payload.hasNightmareInProgress);
    EXPECT_EQ(payload.inProgressNightmareIndex, 0);
    EXPECT_EQ(payload.reviveCountInNightmare, 0);
    EXPECT_FALSE(payload.homeSlotsRevealed);
    EXPECT_TRUE(Cadence::IsProvisionalJoin(&payload));
    // A second join is refused and changes nothing, so the level stays 88 rather than 99.
    EXPECT_FALSE(Cadence::TryJoin(&payload, 1'800'000'000, 99));
    EXPECT_EQ(payload.joinLevel, 88);

    // Confirming replaces the join time taken at TryJoin with the time passed in, and ends the
    // provisional state. That happens once: the later call with another time is refused and the
    // stored time stays.
    ASSERT_TRUE(Cadence::ConfirmJoin(&payload, 1'700'000'123));
    EXPECT_EQ(payload.joinUtcUnix, 1'700'000'123);
    EXPECT_FALSE(Cadence::IsProvisionalJoin(&payload));
    EXPECT_FALSE(Cadence::ConfirmJoin(&payload, 1'900'000'000));
    EXPECT_EQ(payload.joinUtcUnix, 1'700'000'123);

    DizivUdedaruvePayload notJoined;
    EXPECT_FALSE(Cadence::ConfirmJoin(&notJoined, 5));
    EXPECT_FALSE(notJoined.joinConfirmed);
}

TEST(DizivUdedaruveCadenceTest, ProvisionalJoinIsConfirmedOnlyWhileTheServiceSaysActive) {
    DizivUdedaruvePayload provisional = Joined();
    DizivUdedaruvePayload confirmed = Joined();
    confirmed.joinConfirmed = true;
    const DizivUdedaruvePayload notJoined;
    struct Case {
        const DizivUdedaruvePayload* payload;
        Phase phase;
        Decision decision;
    };
    // Only a joined, unconfirmed payload gets a real decision. For it Active confirms and the
    // other three phases discard, Invalid included. A confirmed join yields None even when the
    // event has ended.
    const Case cases[] = {
        {&provisional, Phase::Active, Decision::Confirm},
        {&provisional, Phase::NotStarted, Decision::Discard},
        {&provisional, Phase::Ended, Decision::Discard},
        {&provisional, Phase::Invalid, Decision::Discard},
        {&confirmed, Phase::Active, Decision::None},
        {&confirmed, Phase::Ended, Decision::None},
        {&notJoined, Phase::Active, Decision::None},
        {nullptr, Phase::Active, Decision::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cadence::DecideProvisionalJoin(c.payload, c.phase), c.decision) << ToString(c.phase);
}

TEST(DizivUdedaruveCadenceTest, HomeSlotsProjectTheCadenceFromTheCurrentLevel) {
    const DizivUdedaruveConfig config;
    const Slot N = Slot::Nightmare();
    const auto L = [](int32_t level) { return Slot::Normal(level); };

    DizivUdedaruvePayload justJoined = Joined();
    // With two nightmares played the threshold is 3, and one win is already made, so two normal
    // levels remain before the next nightmare.
    DizivUdedaruvePayload midCycle = Joined();  // two nightmares played, one of three wins made
    midCycle.nightmaresPlayed = 2;
    midCycle.normalWinsSinceLastNightmare = 1;
    DizivUdedaruvePayload running = midCycle;  // a run in progress changes nothing in the projection
    running.hasNightmareInProgress = true;
    const DizivUdedaruvePayload notJoined;

    struct Case {
        const char* name;
        const DizivUdedaruvePayload* payload;
        const DizivUdedaruveConfig* config;
        int32_t count;
        std::vector<Slot> slots;
    };
    // Level numbers advance only on normal slots; a nightmare takes a place in the path but no
    // number. Just joined, the thresholds 0, 2 and 3 give a nightmare, 120 and 121, a nightmare,
    // 122 to 124, then a nightmare. The count cuts the path off wherever it falls, so the
    // mid-cycle row ends on 125, just before the next nightmare.
    const Case cases[] = {
        {"just joined", &justJoined, &config, 8, {N, L(120), L(121), N, L(122), L(123), L(124), N}},
        {"mid cycle", &midCycle, &config, 7, {L(120), L(121), N, L(122), L(123), L(124), L(125)}},
        {"run in progress", &running, &config, 7, {L(120), L(121), N, L(122), L(123), L(124), L(125)}},
        {"not joined", &notJoined, &config, 4, {L(120), L(121), L(122), L(123)}},
        {"no payload", nullptr, &config, 2, {L(120), L(121)}},
        {"no config", &justJoined, nullptr, 2, {L(120), L(121)}},
        {"count zero", &justJoined, &config, 0, {}},
        {"count negative", &justJoined, &config, -3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cadence::BuildHomeSlots(c.payload, c.config, 120, c.count), c.slots) << c.name;
}

// --- the decision on a join made without the service --------------------------------------

class DizivUdedaruveJoinResolverTest : public ::testing::Test {
  protected:
    // A device east of UTC, so a time read in the wrong zone moves by seven hours.
    void SetUp() override {
        // The local zone is process-wide state, so TearDown has to clear it again or tests that
        // run later would see the seven-hour offset.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    }
    void TearDown() override { platform::TimeZoneInfo::SetLocal(nullptr); }

    // The start text names no zone and is read as UTC. Seven days from 6 November at midnight make
    // the window end on 13 November at midnight.
    static constexpr const char* kLifecycle =
        R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7}}]})";
    const DateTime inWindow{2026, 11, 7, 10, 0, 0, DateTimeKind::Utc};
    // Exactly the end of the window. The end is exclusive, so this is the first instant that
    // counts as over.
    const DateTime afterWindow{2026, 11, 13, 0, 0, 0, DateTimeKind::Utc};
};

TEST_F(DizivUdedaruveJoinResolverTest, DecideNeedsAProvisionalJoinAServerTimeAndAnEnabledActiveEvent) {
    DizivUdedaruvePayload provisional = Joined();
    DizivUdedaruvePayload confirmed = Joined();
    confirmed.joinConfirmed = true;
    const DizivUdedaruvePayload notJoined;
    const auto phaseIs = [](Phase phase) {
        // The stub ignores the time it is given, so the table below tests the decision rules
        // alone. Wrapping it in PhaseAt lets one field of Case hold either a stub or null.
        return DizivUdedaruveJoinResolver::PhaseAt([phase](DateTime) { return phase; });
    };
    struct Case {
        const char* name;
        const DizivUdedaruvePayload* payload;
        std::optional<DateTime> serverUtc;
        bool enabled;
        DizivUdedaruveJoinResolver::PhaseAt phaseAt;
        Decision decision;
    };
    // A missing server time gives None, so the join stays provisional and can be decided later. A
    // disabled event or a missing phase source gives Discard instead, even in a row where the time
    // is known and lies in the window.
    const Case cases[] = {
        {"active", &provisional, inWindow, true, phaseIs(Phase::Active), Decision::Confirm},
        {"not started", &provisional, inWindow, true, phaseIs(Phase::NotStarted), Decision::Discard},
        {"ended", &provisional, inWindow, true, phaseIs(Phase::Ended), Decision::Discard},
        {"no window", &provisional, inWindow, true, phaseIs(Phase::Invalid), Decision::Discard},
        {"disabled", &provisional, inWindow, false, phaseIs(Phase::Active), Decision::Discard},
        {"no phase source", &provisional, inWindow, true, nullptr, Decision::Discard},
        {"no server time", &provisional, std::nullopt, true, phaseIs(Phase::Active), Decision::None},
        {"confirmed", &confirmed, inWindow, true, phaseIs(Phase::Ended), Decision::None},
        {"not joined", &notJoined, inWindow, true, phaseIs(Phase::Ended), Decision::None},
        {"no payload", nullptr, inWindow, true, phaseIs(Phase::Active), Decision::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DizivUdedaruveJoinResolver::Decide(c.payload, c.serverUtc, c.enabled, c.phaseAt),
                  c.decision)
            << c.name;

    // The phase is asked at the server's time, not at the device's.
    std::optional<DateTime> asked;
    DizivUdedaruveJoinResolver::Decide(&provisional, inWindow, true, [&asked](DateTime t) {
        asked = t;
        return Phase::Active;
    });
    EXPECT_EQ(asked, inWindow);
}

TEST_F(DizivUdedaruveJoinResolverTest, DecideFollowsThePayloadAsItIsAfterAskingThePhase) {
    // The phase source can reach the shared payload: a state refresh inside it may confirm or drop
    // the join, and the decision must not act on the join as it was before.
    DizivUdedaruvePayload payload = Joined();
    EXPECT_EQ(DizivUdedaruveJoinResolver::Decide(&payload, inWindow, true,
                                                 [&payload](DateTime) {
                                                     // The join was provisional on entry, and Ended would
                                                     // discard it. Confirming it inside the callback must
                                                     // turn the answer into None, or a join just
                                                     // confirmed would be thrown away.
                                                     payload.joinConfirmed = true;
                                                     return Phase::Ended;
                                                 }),
              Decision::None);
    // The callback above left the payload confirmed, so a fresh provisional join is needed for the
    // second case.
    payload = Joined();
    EXPECT_EQ(DizivUdedaruveJoinResolver::Decide(&payload, inWindow, true,
                                                 [&payload](DateTime) {
                                                     // The opposite case: Active would confirm, but the
                                                     // join is gone by the time the callback returns, so
                                                     // there is nothing left to confirm.
                                                     payload.joined = false;
                                                     return Phase::Active;
                                                 }),
              Decision::None);
}

TEST_F(DizivUdedaruveJoinResolverTest, DecideOnTheLifecycleTextAndTheEndOfTheJoinedCycle) {
    DizivUdedaruvePayload provisional = Joined();
    struct Case {
        DateTime at;
        Decision decision;
    };
    // One second either side of both edges, with the start inclusive and the end exclusive. Read
    // in the device's zone, the window would open at 17:00 UTC on 5 November, and the first row
    // would wrongly confirm.
    const Case cases[] = {
        {DateTime(2026, 11, 5, 23, 59, 59, DateTimeKind::Utc), Decision::Discard},
        {DateTime(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc), Decision::Confirm},
        {DateTime(2026, 11, 12, 23, 59, 59, DateTimeKind::Utc), Decision::Confirm},
        {afterWindow, Decision::Discard},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DizivUdedaruveJoinResolver::Decide(&provisional, c.at, true, std::string_view(kLifecycle)),
                  c.decision)
            << c.at.ToString("o");
    // Text that cannot be parsed gives no window, so the join is discarded even at a time that the
    // valid text would confirm.
    EXPECT_EQ(DizivUdedaruveJoinResolver::Decide(&provisional, inWindow, true, std::string_view("not json")),
              Decision::Discard);

    DizivUdedaruvePayload confirmed = Joined();
    confirmed.joinConfirmed = true;
    // The end is reported only for a confirmed join. A provisional one past the window gives false
    // here, because Decide settles it with Discard.
    EXPECT_TRUE(DizivUdedaruveJoinResolver::HasJoinedCycleEnded(&confirmed, kLifecycle, afterWindow));
    EXPECT_FALSE(DizivUdedaruveJoinResolver::HasJoinedCycleEnded(&confirmed, kLifecycle, inWindow));
    EXPECT_FALSE(DizivUdedaruveJoinResolver::HasJoinedCycleEnded(&confirmed, "", afterWindow));
    EXPECT_FALSE(DizivUdedaruveJoinResolver::HasJoinedCycleEnded(&provisional, kLifecycle, afterWindow));
    EXPECT_FALSE(DizivUdedaruveJoinResolver::HasJoinedCycleEnded(nullptr, kLifecycle, afterWindow));
}

TEST_F(DizivUdedaruveJoinResolverTest, ConfirmTakesTheServerTimeAsUtcWhateverTheDeviceZone) {
    const int64_t tenAm = DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc).ToUnixTimeSeconds();
    struct Case {
        const char* name;
        DateTime time;
        int64_t unix;
    };
    // Unspecified is taken as UTC and not shifted; treated as local, 10:00 would become 03:00 UTC.
    // A Local time is converted, so 17:00 at UTC+7 gives 10:00 UTC. The 999 milliseconds are
    // dropped, not rounded up to the next second.
    const Case cases[] = {
        {"unspecified", DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Unspecified), tenAm},
        {"utc", DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc), tenAm},
        {"local", DateTime(2026, 11, 7, 17, 0, 0, DateTimeKind::Local), tenAm},
        {"fraction floored", DateTime(2026, 11, 7, 10, 0, 0, 999, DateTimeKind::Utc), tenAm},
    };
    for (const Case& c : cases) {
        DizivUdedaruvePayload payload = Joined();
        // A marker value that differs from the expected time, so the comparison below proves that
        // confirming wrote the field.
        payload.joinUtcUnix = 5;
        ASSERT_TRUE(DizivUdedaruveJoinResolver::TryConfirm(&payload, c.time)) << c.name;
        EXPECT_TRUE(payload.joinConfirmed) << c.name;
        EXPECT_EQ(payload.joinUtcUnix, c.unix) << c.name;
        EXPECT_EQ(DizivUdedaruveJoinResolver::ToUtc(c.time).Kind(), DateTimeKind::Utc) << c.name;
    }

    DizivUdedaruvePayload payload = Joined();
    payload.joinUtcUnix = 5;
    // Without a server time the join stays provisional, so a later attempt can still confirm it.
    EXPECT_FALSE(DizivUdedaruveJoinResolver::TryConfirm(&payload, std::nullopt));
    EXPECT_FALSE(payload.joinConfirmed);
    // Now the payload is already confirmed and a valid time is supplied. The call is refused, and
    // the 5 still in joinUtcUnix shows that neither refusal touched the stored time.
    payload.joinConfirmed = true;
    EXPECT_FALSE(DizivUdedaruveJoinResolver::TryConfirm(&payload, inWindow));
    EXPECT_EQ(payload.joinUtcUnix, 5);
    DizivUdedaruvePayload notJoined;
    EXPECT_FALSE(DizivUdedaruveJoinResolver::TryConfirm(&notJoined, inWindow));
    EXPECT_FALSE(notJoined.joinConfirmed);
    EXPECT_FALSE(DizivUdedaruveJoinResolver::TryConfirm(nullptr, inWindow));
}

}  // namespace
