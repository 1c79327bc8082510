// The umbrella missions' service on a fresh device store: the activity chain, the year lock, the
// read of older records, claims per (mission, stage) also ahead of time, stage changes, the
// end-of-event payout and session end, and the clock guard's sequences.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "events/EventService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/time/DateTimeOffset.h"
#include "UmbrellaFixture.h"

namespace umbrella_test {
namespace {

using Ints = std::vector<int32_t>;

// Only the stage, the taken boxes and the progress entries are set here. Every other field keeps
// what CreateNew gives it, so a test that needs an ended flag, a year mask or a taken final reward
// sets it on the returned record.
UmbrellaPayload Payload(int32_t currentStage, Ints boxes, std::vector<MissionProgressData> progresses = {}) {
    UmbrellaPayload payload = UmbrellaPayload::CreateNew();
    payload.currentStage = currentStage;
    payload.claimedStageRewards = std::move(boxes);
    payload.progresses = std::move(progresses);
    return payload;
}

// The isClaimed flag is left as CreateNew sets it: a claim is expressed here through claimedStages
// alone, for example {1} for a claim in stage 1 whatever the current stage is.
MissionProgressData Progress(int32_t missionId, int32_t amount, Ints claimedStages) {
    MissionProgressData progress = MissionProgressData::CreateNew(missionId);
    progress.currentAmount = amount;
    progress.claimedStages = std::move(claimedStages);
    return progress;
}

// ---------------------------------------------------------------- activity

struct ActivityCase {
    const char* what;
    // Takes the base fixture because the parameterised fixture below needs this struct as its
    // parameter type and is therefore declared after it.
    std::function<void(UmbrellaFixture&)> arrange;
    bool active;
    bool endedAfter;  // the stored record's endedSession afterwards (when one is stored)
};

// The using declarations make these fixture members public here, so that the free helpers and the
// case lambdas, which are not members, can reach them.
class UmbrellaActivityTest : public UmbrellaFixture, public ::testing::WithParamInterface<ActivityCase> {
  public:
    using UmbrellaFixture::cycles;
    using UmbrellaFixture::SetNow;
    using UmbrellaFixture::StoreText;
};

// The cast holds only because the test body below passes *this, which derives from
// UmbrellaActivityTest. Handing in another fixture would be undefined behaviour.
void Join(UmbrellaFixture& f) { static_cast<UmbrellaActivityTest&>(f).cycles->EnsureJoined(EventIds::Umbrella); }
// Stores the record as text, so the service has to read it the way it reads one from an earlier
// run. Bit n of the mask stands for the year 2026 + n.
void StoreEnded(UmbrellaFixture& f, int32_t mask) {
    UmbrellaPayload payload = Payload(0, {});
    payload.endedSession = true;
    payload.lockedYearMask = mask;
    static_cast<UmbrellaActivityTest&>(f).StoreText(platform::JsonUtility::ToJson(payload));
}

TEST_P(UmbrellaActivityTest, TheChainIsAskedInOrder) {
    const ActivityCase& c = GetParam();
    c.arrange(*this);
    // Both questions come before the store is read, because asking is what repairs a record: in
    // the case with mask 0b10 the stored endedSession goes in as true and must be false
    // afterwards.
    EXPECT_EQ(UmbrellaService::IsActive(), c.active) << c.what;
    EXPECT_EQ(UmbrellaService::CanShowHomeIcon(), c.active) << c.what;
    if (Store().HasKey(Key())) {
        EXPECT_EQ(Saved()["endedSession"], c.endedAfter) << c.what;
    }
}

// The cases are named by index because gtest accepts only letters, digits and underscores in a
// parameterised test's name, which the descriptions in what would break.
INSTANTIATE_TEST_SUITE_P(
    Cases, UmbrellaActivityTest,
    ::testing::Values(
        ActivityCase{"joined in the window without a record", [](UmbrellaFixture& f) { Join(f); }, true, false},
        ActivityCase{"no remote lifecycle: switched off",
                     [](UmbrellaFixture& f) {
                         // The join comes first here and in the other cases that then break one
                         // condition, so that a missing join, which has its own case, is not what
                         // makes the service answer no.
                         Join(f);
                         EventCycleRemoteLifecycles::ResetRemoteLifecycles();
                     },
                     false, false},
        ActivityCase{"level 29",
                     [](UmbrellaFixture& f) {
                         Join(f);
                         GameData::Instance()->SetLevel(29);
                     },
                     false, false},
        ActivityCase{"not joined", [](UmbrellaFixture&) {}, false, false},
        ActivityCase{"after the window",
                     [](UmbrellaFixture& f) {
                         Join(f);
                         UmbrellaActivityTest::SetNow(Local(2026, 6, 16));
                     },
                     false, false},
        ActivityCase{"an ended session of a year not played: cleared and saved",
                     [](UmbrellaFixture& f) {
                         Join(f);
                         // The joined cycle is that of 2026, whose bit 0 is clear in 0b10. The
                         // ended flag therefore cannot belong to this year's session, and the
                         // service drops it instead of refusing the new cycle.
                         StoreEnded(f, 0b10);  // 2027 only
                     },
                     true, false},
        ActivityCase{"an ended session of the locked year stays ended",
                     [](UmbrellaFixture& f) {
                         Join(f);
                         // The same flag with bit 0 set does belong to the running cycle's year,
                         // so it is kept and the event stays off.
                         StoreEnded(f, 0b01);  // 2026
                     },
                     false, true}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------- year lock

TEST_F(UmbrellaFixture, EndingASessionWipesItAndLocksItsYearForEveryLaterCycleOfThatYear) {
    // The outer list holds the stages, the inner one the targets by mission id: two stages, each
    // asking an amount of 1 of mission 0.
    SetStages({{1}, {1}});
    Start();
    // A counter, a claim and a finished stage are built up first, so that the zero and the empty
    // lists expected below can only come from the wipe.
    SetAmount(0, 7);
    ASSERT_TRUE(UmbrellaService::ClaimMission(0));
    UmbrellaService::FinishStage();
    // Changed on the cached record itself. The mask is the one thing the wipe must carry over:
    // ending adds bit 0 to what is there, 0b100 | 0b001 = 0b101, and does not replace it.
    UmbrellaService::GetPayLoad()->lockedYearMask = 0b100;  // 2028, from an earlier look
    UmbrellaService::MarkSessionEnded();

    const nlohmann::json saved = Saved();
    EXPECT_TRUE(saved["endedSession"]);
    EXPECT_EQ(saved["lockedYearMask"], 0b101) << "bit 0: the cycle of 2026";
    EXPECT_EQ(saved["currentStage"], 0);
    EXPECT_EQ(saved["progresses"], nlohmann::json::array());
    EXPECT_EQ(saved["claimedStageRewards"], nlohmann::json::array());
    EXPECT_TRUE(UmbrellaService::IsCurrentCycleYearLocked());
    EXPECT_FALSE(UmbrellaService::IsActive()) << "the window still runs, but its year is over";
    // Starting over must respect the lock: the ended record is left as it is, not exchanged for a
    // new one.
    UmbrellaService::InitPayload();
    EXPECT_TRUE(UmbrellaService::GetPayLoad()->endedSession) << "no new session in a locked year";

    struct Case {
        int year;
        bool locked;
    };
    UmbrellaPayload mask = Payload(0, {});
    // Bits 0 and 31 are the two ends of a 32-bit mask, 2026 + 0 and 2026 + 31 = 2057. The top bit
    // makes the signed field negative, which must not disturb the test of a bit. The years 2025
    // and 2058 would need bits -1 and 32, so they have to be answered as not locked without a
    // shift.
    mask.lockedYearMask = static_cast<int32_t>(0x80000001u);  // 2026 and 2057
    for (const Case c : {Case{2025, false}, Case{2026, true}, Case{2027, false}, Case{2057, true}, Case{2058, false}}) {
        UserEventCycleSnapshot cycle;
        cycle.cycleStartLocal = Local(c.year, 6, 1, 0);
        cycle.cycleEndLocal = Local(c.year, 6, 15, 0);
        EXPECT_EQ(UmbrellaService::IsCycleYearLocked(&mask, cycle), c.locked) << c.year;
    }
    // The start stays at its default, which counts as not set, so the year has to come from the
    // end.
    UserEventCycleSnapshot endOnly;
    endOnly.cycleEndLocal = Local(2057, 1, 2, 0);
    EXPECT_EQ(UmbrellaService::ResolveCycleYear(endOnly), 2057) << "without a start the end's year";
    EXPECT_EQ(UmbrellaService::ResolveCycleYear(UserEventCycleSnapshot{}), 2026) << "without either, today's";
    // Without a record there is no mask to consult, and the answer is not locked.
    EXPECT_FALSE(UmbrellaService::IsCycleYearLocked(nullptr, endOnly));
}

// ---------------------------------------------------------------- older records

// The writer has no text for a missing list (it writes []), so whatever fills the lists of an
// older record must run before the first save of the cached record, the legacy mask's included.
TEST_F(UmbrellaFixture, ReadingFoldsTheLegacyMaskAndBackFillsOlderRecordsBeforeAnySave) {
    struct Case {
        const char* what;
        const char* text;
        const char* legacyKey;  // null: no key
        int32_t mask;
        Ints boxes;
        Ints claims;  // mission 0's claimedStages
        // Whether the first read already writes to the store. Only a legacy mask that adds bits
        // does that. Back-filled lists alone change just the cached record and reach the store
        // with the next save.
        bool savedByTheRead;
    };
    // Both lists are absent here, and the expected values are derived from the rest. With
    // currentStage 2 the boxes of stages 0 and 1 count as taken, and isClaimed becomes a claim for
    // the current stage, {2}. The mask 4 joined with a legacy 3 gives 7.
    const char* older = R"({"currentStage":2,"lockedYearMask":4,"progresses":[{"missionId":0,"isClaimed":true}]})";
    const Case cases[] = {
        {"legacy mask 3: bits 0 and 1, saved with the back-filled lists", older, "3", 7, {0, 1}, {2}, true},
        {"an unreadable mask is dropped", older, "x", 4, {0, 1}, {2}, false},
        {"a zero mask changes nothing", older, "0", 4, {0, 1}, {2}, false},
        {"without isClaimed no claim is made up",
         R"({"currentStage":1,"progresses":[{"missionId":0,"isClaimed":false}]})", nullptr, 0, {0}, {}, false},
        {"present empty lists stay empty",
         R"({"currentStage":2,"claimedStageRewards":[],"progresses":[{"missionId":0,"isClaimed":true,"claimedStages":[]}]})",
         nullptr, 0, {}, {}, false},
    };
    for (const Case& c : cases) {
        StoreText(c.text);
        if (c.legacyKey) Store().SetString(UmbrellaService::LegacyLockedYearMaskKey, c.legacyKey);
        const auto payload = UmbrellaService::GetPayLoad();
        ASSERT_TRUE(payload) << c.what;
        // The old key goes whatever it held, also when its text was unreadable or zero, so that it
        // is folded in at most once.
        EXPECT_FALSE(Store().HasKey(UmbrellaService::LegacyLockedYearMaskKey)) << c.what;
        EXPECT_EQ(payload->lockedYearMask, c.mask) << c.what;
        EXPECT_EQ(payload->claimedStageRewards, c.boxes) << c.what;
        EXPECT_EQ(payload->progresses.at(0).claimedStages, c.claims) << c.what;
        EXPECT_EQ(SavedText() != c.text, c.savedByTheRead) << c.what;
        // Where the read saved nothing, the save is made here, so that each case passes through
        // the writer once before the record is read again.
        if (!c.savedByTheRead) UmbrellaService::SavePayload();
        // The next run reads what was saved: the back-filled lists, present now.
        EventPayloadStorage::ResetCache(EventIds::Umbrella);
        const auto again = UmbrellaService::GetPayLoad();
        EXPECT_EQ(again->claimedStageRewards, c.boxes) << c.what << ": kept across a save";
        EXPECT_EQ(again->progresses.at(0).claimedStages, c.claims) << c.what << ": kept across a save";
        EXPECT_EQ(again->lockedYearMask, c.mask) << c.what;
        // The list decides, not the old flag: in the last case isClaimed is true, yet the present
        // but empty claimedStages leaves mission 0 open in stage 2.
        EXPECT_EQ(UmbrellaService::IsMissionCompleted(0, 2), !c.claims.empty() && c.claims[0] == 2) << c.what;
    }
    // After a reset the getter answers null and does not create a record, so callers have to
    // expect that.
    EventService::ResetPayload(EventIds::Umbrella);
    EXPECT_EQ(UmbrellaService::GetPayLoad(), nullptr);
}

// ---------------------------------------------------------------- claims and stages

TEST_F(UmbrellaFixture, MissionsAreClaimedPerStageAlsoAheadOfTimeAndAStageFinishesOnItsOwnClaims) {
    // One counter per mission runs through all stages, so the targets 10, 30 and 50 are totals for
    // mission 0, not amounts to be collected afresh in each stage.
    SetStages({{10}, {30}, {50}});
    Start();
    int claims = 0, stages = 0;
    // These handlers refer to the local counters, which is why both events are cleared at the end
    // of the test, before the counters go out of scope.
    UmbrellaEvents::OnClaimReward += [&] { ++claims; };
    UmbrellaEvents::OnStageComplete += [&] { ++stages; };
    // 35 is past 10 and 30 but short of 50: stages 0 and 1 can be claimed, stage 2 cannot.
    SetAmount(0, 35);

    EXPECT_TRUE(UmbrellaService::IsMissionClaimable(0, 0));
    EXPECT_TRUE(UmbrellaService::IsMissionClaimable(0, 1)) << "the counter passed stage 1's target too";
    EXPECT_FALSE(UmbrellaService::IsMissionClaimable(0, 2));
    EXPECT_FALSE(UmbrellaService::IsMissionClaimable(1, 0)) << "no target for mission 1";
    EXPECT_FALSE(UmbrellaService::IsMissionClaimable(0, 3)) << "no stage 3";
    EXPECT_TRUE(UmbrellaService::CheckAnyMissionClaimableInCurrentStage());

    ASSERT_TRUE(UmbrellaService::ClaimMission(0, 1));
    EXPECT_FALSE(UmbrellaService::ClaimMission(0, 1)) << "once per (mission, stage)";
    EXPECT_FALSE(UmbrellaService::ClaimMission(0, 2));
    // The bar shows claims, not amounts. Stage 1 has its one mission claimed, 1 / 1 = 1, while
    // stage 0 stays at 0 although the counter is far beyond its target of 10.
    EXPECT_FLOAT_EQ(UmbrellaService::GetStageProgressFillAmount(1), 1.f);
    EXPECT_FLOAT_EQ(UmbrellaService::GetStageProgressFillAmount(0), 0.f) << "stage 0 is still open";
    EXPECT_FALSE(UmbrellaService::IsStageRewardClaimable(1)) << "a later stage's box waits for its stage";
    // The flag speaks for the current stage only. The claim for stage 1 leaves it false while
    // stage 0 is current, and it turns true below once stage 1 has become the current one.
    EXPECT_FALSE(UmbrellaService::GetPayLoad()->GetProgress(0).isClaimed);

    // Without a stage argument the claim goes to the current stage, here 0. That fills the stage,
    // so its box can be taken even before FinishStage moves on.
    ASSERT_TRUE(UmbrellaService::ClaimMission(0));
    EXPECT_TRUE(UmbrellaService::IsStageRewardClaimable(0));
    EXPECT_TRUE(UmbrellaService::GetPayLoad()->IsAllSubMissionsClaimed(&UmbrellaService::GetCurrentStage()->missionTargets));
    EXPECT_FALSE(UmbrellaService::CheckAnyMissionClaimableInCurrentStage());
    // Claims are appended in the order they were made and are not sorted, so stage 1 comes first.
    EXPECT_EQ(Saved()["progresses"][0]["claimedStages"].get<Ints>(), (Ints{1, 0}));

    UmbrellaService::FinishStage();
    EXPECT_EQ(Saved()["currentStage"], 1);
    EXPECT_TRUE(UmbrellaService::IsMissionCompleted(0, 0)) << "a passed stage counts as completed";
    EXPECT_TRUE(UmbrellaService::IsStageRewardClaimable(0)) << "its box stays open until taken";
    EXPECT_TRUE(UmbrellaService::IsStageRewardClaimable(1)) << "the stage claimed ahead is full at once";
    EXPECT_TRUE(UmbrellaService::GetPayLoad()->GetProgress(0).isClaimed);
    EXPECT_EQ(UmbrellaService::GetClaimedMissionsCount(0), 1);
    EXPECT_EQ(UmbrellaService::GetClaimedMissionsCount(2), 0);
    // An index past the last stage counts as zero claims and is no error.
    EXPECT_EQ(UmbrellaService::GetClaimedMissionsCount(3), 0);
    // Only the two accepted claims raised the event. The repeated claim and the one below its
    // target raised nothing.
    EXPECT_EQ(claims, 2);
    EXPECT_EQ(stages, 1);
    UmbrellaEvents::OnClaimReward.Clear();
    UmbrellaEvents::OnStageComplete.Clear();
}

// Moving on sets lastViewedAmount of each mission in the finished stage to that stage's target, so
// that the next stage's display starts from there. It is an assignment, not a maximum: 3 rises to
// 10 and 25 falls to 10.
TEST_F(UmbrellaFixture, FinishingAStageStartsEachOfItsMissionsFromTheOldTarget) {
    SetStages({{10, 10}, {20, 20, 5}});
    const auto payload = Start();
    payload->GetProgress(0).lastViewedAmount = 3;
    payload->GetProgress(1).lastViewedAmount = 25;
    // Mission 2 has a target only in stage 1. With no old target to start from, its 7 must stay as
    // it is.
    payload->GetProgress(2).lastViewedAmount = 7;  // not a mission of stage 0
    // An entry for the stage about to be passed. Finishing clears the isClaimed flag for the new
    // stage but must not touch this history.
    payload->GetProgress(1).claimedStages->push_back(0);
    UmbrellaService::FinishStage();
    const nlohmann::json progresses = Saved()["progresses"];
    EXPECT_EQ(progresses[0]["lastViewedAmount"], 10);
    EXPECT_EQ(progresses[1]["lastViewedAmount"], 10) << "even when it had shown more";
    EXPECT_EQ(progresses[2]["lastViewedAmount"], 7);
    EXPECT_EQ(progresses[1]["isClaimed"], false);
    EXPECT_EQ(progresses[1]["claimedStages"].get<Ints>(), Ints{0}) << "the claim of the passed stage stays";
}

// ---------------------------------------------------------------- the end of the event

TEST_F(UmbrellaFixture, ClaimingAllPaysEveryOpenBoxAndTheFinalRewardOnlyWhenEveryStageIsDone) {
    struct Case {
        const char* what;
        int stageCount;
        // The record as stored before the payout. Its currentStage equals the number of finished
        // stages, so the final reward is due only when it has reached stageCount.
        UmbrellaPayload payload;
        std::vector<std::string> granted;
        Ints boxesAfter;
        bool finalAfter;
    };
    // A box's placement carries the stage index plus one, so box 0 is granted at stage_1. In the
    // first case box 0 is due because its stage is passed and box 1 because its only mission is
    // claimed. Stage 2 is open, which also holds back the final reward.
    const std::vector<Case> cases = {
        {"box 0 unopened, stage 1 claimed, stage 2 open", 3, Payload(1, {}, {Progress(0, 5, {1})}),
         {"13x1@party_duties_stage_1/reward", "13x2@party_duties_stage_2/reward"}, {0, 1}, false},
        {"every stage done, the last box and the final reward open", 3, Payload(3, {0, 1}),
         {"13x3@party_duties_stage_3/reward", "19x1@party_duties_stage_4/reward"}, {0, 1, 2}, true},
        {"two stages: the final reward's placement is still stage 4", 2, Payload(2, {0, 1}),
         {"19x1@party_duties_stage_4/reward"}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int32_t>> targets(static_cast<size_t>(c.stageCount), Ints{1});
        SetStages(targets);
        StoreText(platform::JsonUtility::ToJson(c.payload));
        // The list of grants is shared by all cases and has to be emptied before each call whose
        // grants are compared.
        granted.clear();
        const auto rewards = UmbrellaService::ClaimAllAvailableRewards();
        ASSERT_TRUE(rewards) << c.what;
        EXPECT_EQ(granted, c.granted) << c.what;
        // Holds because each box and the final reward carry a single reward in these cases, so
        // grants and returned rewards can be counted against each other.
        EXPECT_EQ(rewards->size(), c.granted.size()) << c.what;
        EXPECT_EQ(Saved()["claimedStageRewards"].get<Ints>(), c.boxesAfter) << c.what;
        EXPECT_EQ(Saved()["claimedFinalReward"], c.finalAfter) << c.what;
        // A second call finds nothing left and saves nothing.
        granted.clear();
        const std::string before = SavedText();
        // The service goes on working with its cached record, so the marker is never parsed. It
        // would be overwritten by any save, which makes even a save of identical content visible.
        Store().SetString(Key(), "marker");
        EXPECT_TRUE(UmbrellaService::ClaimAllAvailableRewards()->empty()) << c.what;
        EXPECT_TRUE(granted.empty()) << c.what;
        EXPECT_EQ(SavedText(), "marker") << c.what << ": nothing changed, nothing saved";
        Store().SetString(Key(), before);
    }
    // A box without a reward list grants nothing and is recorded all the same.
    SetStages({{1}});
    // Only the reward list is removed, the box itself still exists. Stage 0 is claimed but not
    // finished, currentStage 0 of 1, so no final reward is due either and the result is empty.
    config->stages[0].reward.rewards.reset();
    StoreText(platform::JsonUtility::ToJson(Payload(0, {}, {Progress(0, 1, {0})})));
    granted.clear();
    EXPECT_TRUE(UmbrellaService::ClaimAllAvailableRewards()->empty());
    EXPECT_EQ(Saved()["claimedStageRewards"].get<Ints>(), Ints{0});

    EventService::ResetPayload(EventIds::Umbrella);
    // Null means there is no record at all, as opposed to the empty list above, which means a
    // record with nothing left to pay.
    EXPECT_EQ(UmbrellaService::ClaimAllAvailableRewards(), nullptr);
}

// Both conditions are needed: the window must be over, and neither a box nor the final reward may
// still be due. Ending earlier would wipe the progress from which those rewards are worked out.
TEST_F(UmbrellaFixture, TheSessionEndsByTimeOnlyWhenNothingIsLeftToHandOut) {
    struct Case {
        const char* what;
        UmbrellaPayload payload;
        DateTime now;
        bool ended;
    };
    UmbrellaPayload finalTaken = Payload(2, {0, 1});
    finalTaken.claimedFinalReward = true;
    const std::vector<Case> cases = {
        {"while the window runs", Payload(0, {}), Local(2026, 6, 14), false},
        {"a box left to open", Payload(1, {}), Local(2026, 6, 16), false},
        {"the final reward left", Payload(2, {0, 1}), Local(2026, 6, 16), false},
        {"a stage claimed but never finished still has its box", Payload(0, {}, {Progress(0, 5, {0}), Progress(1, 5, {0})}),
         Local(2026, 6, 16), false},
        {"nothing left", Payload(1, {0}, {Progress(0, 50, {})}), Local(2026, 6, 16), true},
        {"everything taken", finalTaken, Local(2026, 6, 16), true},
    };
    // The second stage asks 100 of each mission. In the case with nothing left, the 50 collected
    // there fall short and box 0 is already taken, so the unfinished stage does not hold the
    // session open.
    SetStages({{1, 1}, {100, 100}});
    cycles->EnsureJoined(EventIds::Umbrella);
    for (const Case& c : cases) {
        SetNow(c.now);
        // Clears what the clock guard remembers of the run, so that no case is judged by the time
        // of the one before.
        UmbrellaTimeProvider::ResetRunState();
        StoreText(platform::JsonUtility::ToJson(c.payload));
        UmbrellaService::CheckEndSession();
        const nlohmann::json saved = Saved();
        EXPECT_EQ(saved["endedSession"], c.ended) << c.what;
        // 1 is bit 0, the year 2026. A session that goes on must not lock its year.
        EXPECT_EQ(saved["lockedYearMask"], c.ended ? 1 : 0) << c.what;
        if (c.ended) {
            EXPECT_EQ(saved["progresses"], nlohmann::json::array()) << c.what;
        }
    }
}

// ---------------------------------------------------------------- the clock guard

TEST_F(UmbrellaFixture, TheClockGuardRefusesAClockSetBackMoreThanFiveSecondsAndFreezesNow) {
    const int64_t t0 = Local(2026, 6, 2).ToUnixTimeSeconds();
    struct Step {
        const char* what;
        int64_t deviceUnix;
        bool refused;
        int64_t nowUnix;  // what the guard answers
        int64_t stored;   // the last valid time in the store afterwards
    };
    // The steps run in order against one guard, each starting from what the last one stored. The
    // backward test measures from the stored time, which an accepted t0 - 5 does not lower. A
    // refused clock is answered with that same stored time: after t0 + 29 was accepted but not
    // stored, the answer falls back to t0.
    const Step steps[] = {
        {"first look", t0, false, t0, t0},
        {"5 s back is allowed", t0 - 5, false, t0 - 5, t0},
        {"29 s later: not stored yet (every 30 s)", t0 + 29, false, t0 + 29, t0},
        {"6 s behind the last valid time", t0 - 6, true, t0, t0},
        {"an hour behind", t0 - 3600, true, t0, t0},
        {"back within the tolerance", t0 - 4, false, t0 - 4, t0},
        {"30 s after the last store", t0 + 30, false, t0 + 30, t0 + 30},
    };
    for (const Step& step : steps) {
        SetNowUnix(step.deviceUnix);
        EXPECT_EQ(UmbrellaTimeProvider::NowUnix(), step.nowUnix) << step.what;
        EXPECT_EQ(UmbrellaTimeProvider::IsTimeInvalid(), step.refused) << step.what;
        // The shared flag follows the guard in both directions: raised by a refusal, lowered again
        // by the next accepted time.
        EXPECT_EQ(TempData::IsTimeSkipper, step.refused) << step.what;
        EXPECT_EQ(Store().GetString(UmbrellaTimeProvider::LastValidNowUnixKey), std::to_string(step.stored))
            << step.what;
    }
}

// A device clock close to trusted time overrules the stored one. Stored is t0 + 3600 and trusted
// is t0, so a device at t0 + 30 would be 3570 s behind and refused without that rule.
TEST_F(UmbrellaFixture, TrustedTimeAcceptsTheDeviceClockOnlyWithinAMinute) {
    const int64_t t0 = Local(2026, 6, 2).ToUnixTimeSeconds();
    Store().SetString(UmbrellaTimeProvider::LastValidNowUnixKey, std::to_string(t0 + 3600));
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    // Passes the answer straight to the provider, so no request has to run for it to become
    // trusted.
    provider->HandleSuccess(platform::DateTimeOffset(DateTime::FromUnixTimeSeconds(t0)));
    ASSERT_TRUE(provider->IsTrusted());
    TempData::IsTimeSkipper = true;  // raised by another guard
    SetNowUnix(t0 + 30);
    EXPECT_FALSE(UmbrellaTimeProvider::IsTimeInvalid()) << "an hour below the stored time, but trusted";
    EXPECT_FALSE(TempData::IsTimeSkipper);
    // The accepted time replaces a stored one that lay ahead. Otherwise the device would be
    // refused again as soon as trusted time was no longer at hand.
    EXPECT_EQ(Store().GetString(UmbrellaTimeProvider::LastValidNowUnixKey), std::to_string(t0 + 30));
    // Two minutes off trusted time: the backward test decides alone.
    SetNowUnix(t0 + 30 + 120);
    EXPECT_FALSE(UmbrellaTimeProvider::IsTimeInvalid()) << "a clock ahead of real time is accepted";
    // This is t0 - 150: more than a minute from trusted time, so that gives no pass, and far more
    // than 5 s behind the stored time.
    SetNowUnix(t0 + 30 + 120 - 300);
    EXPECT_TRUE(UmbrellaTimeProvider::IsTimeInvalid());
}

// While the clock is refused, opening, claiming and finishing a stage are held back, but the event
// still counts as active. Nothing is lost by it: the same claim goes through once the clock is
// valid.
TEST_F(UmbrellaFixture, AClockSetBackCountsAndClaimsNothingUntilItIsValidAgain) {
    SetStages({{10}, {20}});
    Start();
    SetAmount(0, 25);
    const int64_t t0 = Local(2026, 6, 2).ToUnixTimeSeconds();
    SetNowUnix(t0);
    // Puts t0 down as the last valid time, against which the hour back is then measured.
    UmbrellaTimeProvider::RefreshTimeState();
    SetNowUnix(t0 - 3600);
    EXPECT_TRUE(UmbrellaService::IsBlockedByTimeCheat());
    EXPECT_TRUE(UmbrellaService::IsActive()) << "the guard does not decide activity";
    EXPECT_FALSE(UmbrellaService::CanOpen());
    EXPECT_FALSE(UmbrellaService::ClaimMission(0));
    const std::string before = SavedText();
    // Finishing does not itself ask for the stage's claims, as an earlier test moves on without
    // them. The unchanged text is therefore owed to the clock guard.
    UmbrellaService::FinishStage();
    EXPECT_EQ(SavedText(), before);

    SetNowUnix(t0 + 1);
    EXPECT_TRUE(UmbrellaService::CanOpen());
    EXPECT_FALSE(TempData::IsTimeSkipper) << "the refusal this guard raised is lifted";
    EXPECT_TRUE(UmbrellaService::ClaimMission(0));
}

// The switch is a stored number, so a value left on a device must have no effect outside a
// development build.
TEST_F(UmbrellaFixture, TheDeveloperBypassIsReadAndWrittenOnlyInDeveloperBuilds) {
    const int64_t t0 = Local(2026, 6, 2).ToUnixTimeSeconds();
    SetNowUnix(t0);
    UmbrellaTimeProvider::RefreshTimeState();
    // Written directly to the store, because the setter does nothing in a release build, as
    // checked below.
    Store().SetInt(UmbrellaTimeProvider::BypassTimeCheatPrefsKey, 1);
    SetNowUnix(t0 - 3600);

    platform::Application::SetDevelopmentBuild(false);
    EXPECT_FALSE(UmbrellaTimeProvider::IsBypassingTimeCheat());
    EXPECT_TRUE(UmbrellaTimeProvider::IsTimeInvalid()) << "the guard holds in a release build";
    UmbrellaTimeProvider::SetBypassTimeCheat(false);
    EXPECT_EQ(Store().GetInt(UmbrellaTimeProvider::BypassTimeCheatPrefsKey), 1) << "nor is it written there";

    platform::Application::SetDevelopmentBuild(true);
    EXPECT_TRUE(UmbrellaTimeProvider::IsBypassingTimeCheat());
    EXPECT_FALSE(UmbrellaTimeProvider::IsTimeInvalid());
    // With the bypass on, the guard answers the device's own time, not the frozen t0.
    EXPECT_EQ(UmbrellaTimeProvider::NowUnix(), t0 - 3600);
    UmbrellaTimeProvider::SetBypassTimeCheat(false);
    // The refusal returns at once, which also shows that the bypassed time was not stored: had it
    // replaced t0, the clock would no longer be behind.
    EXPECT_TRUE(UmbrellaTimeProvider::IsTimeInvalid());
}

// ---------------------------------------------------------------- the developer panel

TEST_F(UmbrellaFixture, DeveloperProgressJoinsStartsASessionAndReportsTheMission) {
    SetStages({{10}});
    std::vector<int32_t> updates;
    UmbrellaEvents::OnMissionUpdate += [&](int32_t missionId) { updates.push_back(missionId); };
    // Neither a join nor a session has been set up, so the first call has to bring about both.
    // Mission 2 has no target in the only stage, yet its amount is counted.
    UmbrellaService::AddProgressForDevTool(2, 4);
    UmbrellaService::AddProgressForDevTool(2, 3);
    UmbrellaEvents::OnMissionUpdate.Clear();
    EXPECT_TRUE(EventService::HasJoined(EventIds::Umbrella));
    // Index 0 is the position in the list, not a mission id: the only entry belongs to mission 2,
    // with 4 + 3 = 7.
    EXPECT_EQ(Saved()["progresses"][0]["currentAmount"], 7);
    EXPECT_EQ(updates, (Ints{2, 2}));
}

}  // namespace
}  // namespace umbrella_test
