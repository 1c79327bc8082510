/*
 * Checks the rules of the rollback journal on values built in memory, with no store or plugin
 * involved. The cases follow the data upwards: cycle identities and their hash, the snapshots an
 * entry stores, replaces or trims, the transaction that may be resumed, and the configuration that
 * limits the copies. An entry's revision ties the snapshot cases together, because a stored copy
 * takes its captureRevision from it and trimming ranks copies by that number. Tables hold the
 * variants, with a trace name where a failure would be hard to place.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "events/rollback/EventCycleRollbackCoordinator.h"
#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/engine/Exceptions.h"

namespace {

using Activity = EventCycleRollbackActivity;
using Clock = EventCycleRollbackClockSource;
using Logic = EventCycleRollbackJournalLogic;
using Identity = EventCycleRollbackCycleIdentity;
using Phase = EventCycleRollbackTransactionPhase;

constexpr int64_t kMax = kEventCycleRollbackMaxUtcTicks;
// Ticks run at 10,000,000 a second, so a week of 604,800 seconds is 6,048,000,000,000 ticks.
constexpr int64_t kWeek = 7LL * 24 * 3600 * 10'000'000;
constexpr int64_t kStart = 638'700'000'000'000'000;  // a date in 2025

// Neighbouring numbers give adjoining cycles: the end of Cycle(0) is the start of Cycle(1).
// Different numbers give different identities, so their snapshots never count as copies of one
// cycle.
Identity Cycle(int n) {
    return Identity{kStart + n * kWeek, kStart + (n + 1) * kWeek, 1};
}

// The defaults make a copy that trimming keeps. Capture time is the cycle's start, so two copies
// of one cycle with equal revisions tie completely unless a test sets the time itself.
EventCycleRollbackSnapshot Snap(const Identity& id, int64_t revision, std::string payload = "{\"p\":1}",
                                Activity activity = Activity::Active) {
    return EventCycleRollbackSnapshot{
        id, activity, std::move(payload), Clock::LegacyLocal, id.startUtcTicks, revision};
}

// Gives the revisions in list order, unsorted, so a comparison also shows that the surviving
// copies kept their places.
std::vector<int64_t> Revisions(const EventCycleRollbackJournalEntry& entry) {
    std::vector<int64_t> out;
    for (const auto& s : entry.snapshots) out.push_back(s.captureRevision);
    return out;
}

TEST(EventCycleRollbackIdentityTest, ValidityActivityAndHash) {
    struct Case {
        Identity id;
        bool valid;
    };
    // The fields are start, end and schedule version. Start and version must be above 0, end must
    // lie after start, and kMax is the last end allowed: kMax passes and kMax + 1 does not.
    const Case cases[] = {
        {{}, false},          {{0, 10, 1}, false},        {{10, 10, 1}, false},  {{10, 5, 1}, false},
        {{10, 20, 0}, false}, {{10, kMax + 1, 1}, false}, {{10, kMax, 1}, true}, {{1, 2, 1}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id.IsValid(), c.valid) << c.id.startUtcTicks << ".." << c.id.endUtcTicks;
    }

    const Identity week = Cycle(0);
    using C = EventCycleRollbackCoordinator;
    // Unknown is the answer when the question itself is unusable: a time of 0, a time above kMax,
    // or an invalid identity. Otherwise the window is half open, so the start tick is inside and
    // the end tick already belongs to the next cycle.
    EXPECT_EQ(C::GetActivity(week, 0), Activity::Unknown);
    EXPECT_EQ(C::GetActivity(week, kMax + 1), Activity::Unknown);
    EXPECT_EQ(C::GetActivity(Identity{}, week.startUtcTicks), Activity::Unknown);
    EXPECT_EQ(C::GetActivity(week, week.startUtcTicks - 1), Activity::Inactive);
    EXPECT_EQ(C::GetActivity(week, week.startUtcTicks), Activity::Active);
    EXPECT_EQ(C::GetActivity(week, week.endUtcTicks - 1), Activity::Active);
    EXPECT_EQ(C::GetActivity(week, week.endUtcTicks), Activity::Inactive);

    // h = 1; h = 1*397 ^ 2 = 399; h = 399*397 ^ 3 = 158400. Then with activity 2: 158400*397 ^ 2.
    EXPECT_EQ((Identity{1, 2, 3}).Hash(), 158400);
    EXPECT_EQ((EventCycleRollbackWindowState{{1, 2, 3}, Activity::Active}).Hash(), (158400 * 397) ^ 2);
    // A tick's hash folds its two halves: 0x1'00000001 hashes as 1 ^ 1 = 0.
    EXPECT_EQ((Identity{0x100000001LL, 0, 0}).Hash(), 0);
    // Wrapping arithmetic, no undefined overflow: the largest values still hash.
    const Identity big{std::numeric_limits<int64_t>::max(), kMax, std::numeric_limits<int32_t>::max()};
    // Repeats the folding of a tick in unsigned arithmetic, where wrapping is defined, so the
    // expected value does not depend on signed overflow.
    const auto fold = [](int64_t ticks) {
        const auto bits = static_cast<uint64_t>(ticks);
        return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
    };
    // The largest tick folds to 0xFFFFFFFF ^ 0x7FFFFFFF; each step multiplies modulo 2^32.
    ASSERT_EQ(fold(std::numeric_limits<int64_t>::max()), 0x80000000u);
    // The first product stays 0x80000000, because 397 is odd and just the top bit is set. Then the
    // folded end goes in, the result is multiplied again modulo 2^32, and the largest version,
    // 0x7FFFFFFF, is mixed in last.
    const uint32_t wrapped = (((0x80000000u * 397u) ^ fold(kMax)) * 397u) ^ 0x7FFFFFFFu;
    EXPECT_EQ(big.Hash(), static_cast<int32_t>(wrapped));
}

TEST(EventCycleRollbackJournalLogicTest, FindOrCreateEntryMatchesExactlyAndRejectsBadArguments) {
    EventCycleRollbackJournal journal;
    // The 7 serves as a mark: reading it back from a later lookup shows that the same entry was
    // returned and not a new one. The id that differs in case must get its own entry.
    Logic::FindOrCreateEntry(&journal, "win_streak").revision = 7;
    Logic::FindOrCreateEntry(&journal, "Win_Streak");
    ASSERT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(Logic::FindOrCreateEntry(&journal, "win_streak").revision, 7);
    EXPECT_EQ(journal.entries[1].eventId, "Win_Streak");
    EXPECT_EQ(journal.entries.size(), 2u);

    // Whitespace alone counts as blank. Two handlers tell the kinds of error apart, and the
    // message must give both the rule and the parameter's name.
    try {
        Logic::FindOrCreateEntry(&journal, " \t");
        FAIL() << "a blank id was accepted";
    } catch (const platform::ArgumentNullException&) {
        FAIL() << "a blank id is an argument error, not a null one";
    } catch (const platform::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("An event ID is required."), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("eventId"), std::string::npos);
    }
    EXPECT_THROW(Logic::FindOrCreateEntry(nullptr, "win_streak"), platform::ArgumentNullException);
}

TEST(EventCycleRollbackJournalLogicTest, UpsertAcceptsAndReplacesByTheRules) {
    const Identity cycle = Cycle(0);
    // A row gives the state before, the arguments and the outcome. The field changed is the
    // expected return value, and a null storedPayload means that the entry must stay without
    // snapshots.
    struct Case {
        const char* name;
        bool seeded;  // a snapshot {"p":1} by LegacyLocal exists
        Activity activity;
        int64_t capturedAt;
        const char* payload;
        Clock source;
        bool changed;
        const char* storedPayload;
    };
    const int64_t inside = cycle.startUtcTicks + 5;
    // The rows around the end show the settling rule: an inactive cycle captured at endUtcTicks -
    // 1 is refused, at endUtcTicks it replaces the copy. Unknown activity may fill a gap but not
    // overwrite. A different clock counts as a change even when the payload is the same.
    const Case cases[] = {
        {"same payload and clock again", true, Activity::Active, inside, "{\"p\":1}", Clock::LegacyLocal,
         false, "{\"p\":1}"},
        {"new payload while active", true, Activity::Active, inside, "{\"p\":2}", Clock::LegacyLocal, true,
         "{\"p\":2}"},
        {"other clock, same payload", true, Activity::Active, inside, "{\"p\":1}", Clock::TrustedServer, true,
         "{\"p\":1}"},
        {"inactive before the end", true, Activity::Inactive, cycle.endUtcTicks - 1, "{\"p\":2}",
         Clock::LegacyLocal, false, "{\"p\":1}"},
        {"inactive at the end (settled)", true, Activity::Inactive, cycle.endUtcTicks, "{\"p\":2}",
         Clock::LegacyLocal, true, "{\"p\":2}"},
        {"unknown activity, no copy yet", false, Activity::Unknown, 0, "{\"p\":2}", Clock::LegacyLocal, true,
         "{\"p\":2}"},
        {"unknown activity over a copy", true, Activity::Unknown, 0, "{\"p\":2}", Clock::LegacyLocal, false,
         "{\"p\":1}"},
        {"empty payload", false, Activity::Active, inside, "", Clock::LegacyLocal, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventCycleRollbackJournalEntry entry;
        entry.eventId = "e";
        if (c.seeded) {
            // Seeding passes the bare identity without an activity. It has to succeed, or the row
            // would run against an empty entry and could pass for the wrong reason.
            ASSERT_TRUE(Logic::UpsertSnapshot(&entry, cycle, "{\"p\":1}", Clock::LegacyLocal, inside, 5));
        }
        const int64_t revisionBefore = entry.revision;
        EXPECT_EQ(Logic::UpsertSnapshot(&entry, {cycle, c.activity}, c.payload, c.source, c.capturedAt, 5),
                  c.changed);
        if (!c.changed) {
            EXPECT_EQ(entry.revision, revisionBefore) << "a revision was drawn for nothing";
        }
        if (!c.storedPayload) {
            EXPECT_TRUE(entry.snapshots.empty());
            continue;
        }
        ASSERT_EQ(entry.snapshots.size(), 1u) << "one cycle keeps one copy";
        const auto& s = entry.snapshots[0];
        EXPECT_EQ(s.payloadJson, c.storedPayload);
        // The settled and unknown rows hand in another activity, yet the copy is stored as Active.
        // Trimming removes copies that are not active, so one stored under the activity handed in
        // would be lost there.
        EXPECT_EQ(s.activity, Activity::Active);
        if (c.changed) {
            // An accepted write draws a new revision from the entry and stamps the copy with it,
            // so both numbers agree afterwards.
            EXPECT_EQ(s.captureRevision, entry.revision);
            EXPECT_EQ(s.clockSource, c.source);
        }
    }
    // A null entry is answered with false, unlike a null journal in FindOrCreateEntry, which
    // throws.
    EXPECT_FALSE(Logic::UpsertSnapshot(nullptr, cycle, "{}", Clock::LegacyLocal, 1, 5));
}

TEST(EventCycleRollbackJournalLogicTest, NormaliseAndTrimKeepTheNewestCanonicalCopies) {
    // Six cycles, revisions out of list order; maximum 5 drops the lowest revision (cycle 3).
    EventCycleRollbackJournalEntry six;
    const int64_t revs[] = {4, 6, 2, 1, 5, 3};
    for (int i = 0; i < 6; ++i) six.snapshots.push_back(Snap(Cycle(i), revs[i]));
    six.revision = 6;
    Logic::TrimSnapshots(&six, 5);
    EXPECT_EQ(Revisions(six), (std::vector<int64_t>{4, 6, 2, 5, 3}));
    EXPECT_EQ(six.revision, 7) << "a removal advances the revision";

    // A maximum of 0 or less still keeps one: the newest.
    for (int maximum : {0, -3}) {
        // Trimming works in place, so each maximum starts from a fresh copy of the five remaining
        // snapshots.
        EventCycleRollbackJournalEntry entry = six;
        Logic::TrimSnapshots(&entry, maximum);
        EXPECT_EQ(Revisions(entry), (std::vector<int64_t>{6}));
    }

    // Two copies of one cycle never survive together: the higher revision wins, the front on a tie;
    // an empty payload, an invalid identity and a non-active copy go.
    EventCycleRollbackJournalEntry mixed;
    // Cycle 0 keeps revision 8 over 3, and cycle 2 ties at 4, so the one in front stays. Revisions
    // 9, 10 and 11 sit on copies that are dropped for their payload, identity or activity, however
    // new they are.
    mixed.snapshots = {Snap(Cycle(0), 3, "{\"a\":1}"),
                       Snap(Cycle(1), 9, ""),
                       Snap(Cycle(0), 8, "{\"b\":1}"),
                       Snap(Identity{}, 10),
                       Snap(Cycle(2), 4, "{\"c\":1}"),
                       Snap(Cycle(2), 4, "{\"d\":1}"),
                       Snap(Cycle(3), 11, "{}", Activity::Inactive)};
    // Starts below the copies on purpose. The highest revision kept is 8, so the entry has to move
    // from 2 to 9; counting the dropped copies as well would give 12.
    mixed.revision = 2;
    Logic::TrimSnapshots(&mixed, 5);
    ASSERT_EQ(mixed.snapshots.size(), 2u);
    EXPECT_EQ(mixed.snapshots[0].payloadJson, "{\"b\":1}");
    EXPECT_EQ(mixed.snapshots[1].payloadJson, "{\"c\":1}");
    EXPECT_EQ(mixed.revision, 9) << "the next revision is above every kept copy";

    // Nothing to remove: nothing changes, not even the revision.
    EventCycleRollbackJournalEntry clean = six;
    const int64_t before = clean.revision;
    Logic::TrimSnapshots(&clean, 5);
    EXPECT_EQ(clean.revision, before);
}

TEST(EventCycleRollbackJournalLogicTest, RevisionAtTheLargestValueIsRebasedBeforeDrawing) {
    EventCycleRollbackJournalEntry entry;
    constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
    // Ordered by revision, then capture time: the two at kTop - 1 are told apart by capture time.
    auto late = Snap(Cycle(0), kTop - 1);
    late.capturedAtUtcTicks = 50;
    auto early = Snap(Cycle(1), kTop - 1);
    early.capturedAtUtcTicks = 40;
    // One more than kTop would overflow, so the copies are renumbered from 1 before a revision is
    // drawn. By rank early becomes 1, late 2 and the copy at kTop 3, while their places in the
    // list stay: 3, 2, 1. The new copy then draws 4, and the old entry revision of 17 plays no
    // part.
    entry.snapshots = {Snap(Cycle(2), kTop), late, early};
    entry.revision = 17;

    // A cycle that is not in the list yet, so the write appends a fourth copy instead of replacing
    // one.
    const Identity next = Cycle(3);
    ASSERT_TRUE(
        Logic::UpsertSnapshot(&entry, next, "{\"n\":1}", Clock::TrustedServer, next.startUtcTicks, 5));
    EXPECT_EQ(Revisions(entry), (std::vector<int64_t>{3, 2, 1, 4}));
    EXPECT_EQ(entry.revision, 4);
}

TEST(EventCycleRollbackJournalLogicTest, OnlyASoundUnfinishedTransactionIsReplayable) {
    // Builds a fresh transaction on each call, so a row's change cannot leak into the next row.
    // The source identity is left unset, since an invalid source does not prevent a replay.
    auto sound = [] {
        EventCycleRollbackTransaction t;
        t.operationId = "op";
        t.eventId = "win_streak";
        t.targetIdentity = Cycle(1);
        t.sourceActivity = Activity::Active;
        t.targetActivity = Activity::Active;
        t.result = EventCycleRollbackResult::RestoredSnapshot;
        t.phase = Phase::Prepared;
        t.payloadJson = "{\"p\":1}";
        t.hasPayload = true;
        return t;
    };
    struct Case {
        const char* name;
        void (*change)(EventCycleRollbackTransaction&);
        bool replayable;
    };
    // Most rows spoil one field of the sound transaction. The casts make enum values outside the
    // known ones, which have to be refused and not taken for some valid state.
    const Case cases[] = {
        {"prepared restore with payload", [](EventCycleRollbackTransaction&) {}, true},
        {"core applied", [](EventCycleRollbackTransaction& t) { t.phase = Phase::CoreApplied; }, true},
        {"completed", [](EventCycleRollbackTransaction& t) { t.phase = Phase::Completed; }, false},
        {"unknown phase", [](EventCycleRollbackTransaction& t) { t.phase = static_cast<Phase>(5); }, false},
        {"empty operation id", [](EventCycleRollbackTransaction& t) { t.operationId.clear(); }, false},
        {"another entry's event", [](EventCycleRollbackTransaction& t) { t.eventId = "Win_streak"; }, false},
        {"invalid target", [](EventCycleRollbackTransaction& t) { t.targetIdentity.scheduleVersion = 0; },
         false},
        {"invalid source is fine", [](EventCycleRollbackTransaction& t) { t.sourceIdentity = {}; }, true},
        {"undefined activity",
         [](EventCycleRollbackTransaction& t) { t.sourceActivity = static_cast<Activity>(3); }, false},
        {"undefined result",
         [](EventCycleRollbackTransaction& t) { t.result = static_cast<EventCycleRollbackResult>(2); },
         false},
        {"restore without payload flag", [](EventCycleRollbackTransaction& t) { t.hasPayload = false; },
         false},
        {"restore with empty payload", [](EventCycleRollbackTransaction& t) { t.payloadJson.clear(); },
         false},
        {"fallback core applied without payload",
         [](EventCycleRollbackTransaction& t) {
             // A fallback needs no stored payload once the core is applied, so the missing payload
             // that rules out a restore is accepted here.
             t.result = EventCycleRollbackResult::InitializedFallback;
             t.phase = Phase::CoreApplied;
             t.hasPayload = false;
             t.payloadJson.clear();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventCycleRollbackJournalEntry entry;
        entry.eventId = "win_streak";
        // Assigned after the entry's id, which the transaction's eventId must match exactly:
        // Win_streak is refused for its capital letter.
        entry.transaction = sound();
        c.change(entry.transaction);
        EXPECT_EQ(Logic::IsReplayableTransaction(&entry, &entry.transaction), c.replayable);
        EXPECT_EQ(Logic::FindIncompleteTransaction(&entry) != nullptr, c.replayable);
    }
    // A plain nullptr would fit both the entry and the journal overload, so the cast picks one.
    EXPECT_EQ(Logic::FindIncompleteTransaction(static_cast<EventCycleRollbackJournalEntry*>(nullptr)),
              nullptr);

    // The journal answers the first entry in list order that has one.
    EventCycleRollbackJournal journal;
    // This entry holds a default transaction, which must be passed over and not returned because
    // it comes first.
    Logic::FindOrCreateEntry(&journal, "a");
    for (const char* id : {"b", "c"}) {
        auto& entry = Logic::FindOrCreateEntry(&journal, id);
        entry.transaction = sound();
        // Without its own id here the transaction would still say win_streak, fail the match with
        // its entry, and not be found.
        entry.transaction.eventId = id;
    }
    auto* found = Logic::FindIncompleteTransaction(&journal);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->eventId, "b");
}

TEST(EventCycleRollbackConfigSOTest, AssetTextKeepsDefaultsAndTheLimitStaysAtLeastOne) {
    EventCycleRollbackConfigSO config;
    // The text leaves out maxStoredSnapshots, so the default of 5 has to survive the read.
    EventCycleRollbackConfigSO::ReadJson(R"({"eventId":"win_streak","enableRollback":true})", config);
    EXPECT_EQ(config.eventId, "win_streak");
    EXPECT_TRUE(config.enableRollback);
    EXPECT_EQ(config.EffectiveMaxStoredSnapshots(), 5);
    // Values of 0 and -4 are raised to 1, in line with trimming, which also keeps the newest copy
    // for such a maximum.
    for (int32_t stored : {1, 0, -4}) {
        config.maxStoredSnapshots = stored;
        EXPECT_EQ(config.EffectiveMaxStoredSnapshots(), 1);
    }
    // Valid JSON, but an array where an object is needed.
    EXPECT_THROW(EventCycleRollbackConfigSO::ReadJson("[]", config), platform::ArgumentException);
}

}  // namespace
