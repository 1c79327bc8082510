// The token collection's rules on a fresh device store with a small stage table of the test's own:
// grants (clamps, stage recount, the reported amount), the stage views, the home bar's catch-up
// bookkeeping and its stage analytics, the cycle predicates and presentation states against a
// cycle manager answering one snapshot, the double-key window, and the card-album stage list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// The value carries local kind, so it means an instant only once a zone is set. SetUp fixes the
// zone at UTC+7 first, which makes 10:00 here 03:00 UTC on the device clock.
const DateTime kNow(2026, 11, 3, 10, 0, 0, DateTimeKind::Local);

// A cycle manager answering one token-collection snapshot the test sets (none while not joined).
class OneCycle : public EventCycleManager {
  public:
    // Tests edit this through the fixture's pointer, and the service sees the edit at its next
    // query. Join fills it; until then the joined flag makes both lookups answer false.
    UserEventCycleSnapshot snapshot;
    bool GetSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        // On a refusal the caller's snapshot is left as it was, so a caller has to look at the
        // return value before reading it.
        if (id != "token_collection" || !snapshot.joined) return false;
        out = snapshot;
        return true;
    }
    bool TryGetJoinedSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        return GetSnapshot(id, out);
    }
};

// Stages needing 5, 7 and 8 tokens (thresholds 5, 12, 20), each paying coins of 10 × its number.
constexpr const char* kThreeStages = R"({
    "stages": [{"stage": 1, "tokenRequired": 5, "rewardPreview": {"rewards": [{"type": 0, "amount": 10}]}},
               {"stage": 2, "tokenRequired": 7, "rewardPreview": {"rewards": [{"type": 0, "amount": 20}]}},
               {"stage": 3, "tokenRequired": 8, "rewardPreview": {"rewards": [{"type": 0, "amount": 30}]}}]
})";

// The engine is built by Start and not by SetUp, because the stage table must be on disk before
// the engine exists and some tests bring their own. Start therefore comes first in a test, then
// Join where a cycle is needed, then Store for the saved position.
class TokenCollectionServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone has to be in place before the next line converts kNow; otherwise the instant
        // would depend on the zone of the machine running the test.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(kNow.ToUniversalTime());
        ForgetStatics();
    }
    void TearDown() override {
        // The album test installs a lambda that refers to one of its local variables. Clearing the
        // hook here keeps a later test from calling it after that variable is gone.
        TokenCollectionCardAlbum::isCardCollectionFeature = nullptr;
        GameData::Install(nullptr);
        engine.reset();
        ForgetStatics();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Runs before and after each test, since these storages are reached through static calls and
    // would otherwise carry one test's payload into the next test's new data directory.
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }
    // An engine with the stage table and the remote switch on; a player record; a cycle manager.
    void Start(const std::string& table = kThreeStages) {
        auto file = resources.path() / "Configs" / "TokenCollectionConfig.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine below is given the directory.
        std::ofstream(file) << table;
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "key_collection", "Type": 1, "DefaultValue": "true"})");
        GameData::Install(GameData::CreateGameData());
        // Kept as a plain pointer so that Join and the tests can change the snapshot; the fixture
        // does not delete it.
        cycles = platform::GameObject::Create("Cycles")->AddComponent<OneCycle>();
        backend_test::RunUntilReady(*engine);  // analytics reach the embedded backend from here
        // Drops whatever was recorded during startup, so that the event checks count just what the
        // test itself causes.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // The player joined a cycle running now.
    void Join(bool active = true, bool finished = false) {
        // Joining takes two halves: the event service's own record and the snapshot the cycle
        // manager answers with. The two flags are set independently of the window, so a case can
        // say "finished" although the end still lies four days ahead.
        EventService::EnsureJoined("token_collection");
        cycles->snapshot.eventId = "token_collection";
        cycles->snapshot.joined = true;
        cycles->snapshot.cycleStartLocal = kNow - TimeSpan::FromDays(1);
        cycles->snapshot.cycleEndLocal = kNow + TimeSpan::FromDays(4);
        cycles->snapshot.isActiveNow = active;
        cycles->snapshot.isFinishedByTime = finished;
    }
    // Writes a payload with two positions: what the player has (total, stage) and what the home
    // bar has already shown (the animated pair). The gap between them is what the bar still has to
    // catch up on. The returned pointer lets a test change more fields, followed by another
    // SavePayload.
    static std::shared_ptr<TokenPayload> Store(int32_t total, int32_t stage, int32_t animatedTotal = 0,
                                               int32_t animatedStage = 0) {
        auto payload = std::make_shared<TokenPayload>();
        payload->totalTokens = total;
        payload->currentStage = stage;
        payload->uiLastAnimatedTotal = animatedTotal;
        payload->uiLastAnimatedStage = animatedStage;
        // Marks the payload as counted on the current table, so its totals are taken as they are
        // and not re-mapped from an older one.
        payload->thresholdVersion = TokenCollectionService::ThresholdVersion;
        TokenCollectionService::SavePayload(payload);
        return payload;
    }
    // The fallback text tells "nothing was written" apart from a payload that was written with
    // default values.
    std::string Saved() { return engine->Store()->GetString("event_token_collection", "<none>"); }
    static std::vector<std::string> Sent(const char* prefix) {
        std::vector<std::string> names;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        // The names keep the order in which they were sent, and the tests compare that order too.
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events())
            if (e.name.rfind(prefix, 0) == 0) names.push_back(e.name);
        return names;
    }
    static std::vector<int64_t> EarnedAmounts() {
        std::vector<int64_t> amounts;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events("resource_earn"))
            for (const auto& p : e.parameters)
                if (p.name == "resource_amount")
                    if (const auto* number = std::get_if<int64_t>(&p.value)) amounts.push_back(*number);
        return amounts;
    }

    // Declared before the engine so that they are destroyed after it: members go in reverse order,
    // and the engine works on files inside these directories.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    OneCycle* cycles = nullptr;
};

TEST_F(TokenCollectionServiceTest, GrantsClampTheTotalAndRecountStagesFromIt) {
    struct Case {
        const char* what;
        int32_t total, savedStage, amount;
        // The four numbers are old total, new total, old stage, new stage. A stage is the count of
        // thresholds reached: 4 + 8 = 12 reaches 5 and 12, hence stage 2, while 18 + 10 = 28 is
        // cut to the last threshold, 20. In the last row the old stage is 0 despite the saved 3,
        // because 4 tokens reach no threshold.
        TokenProgressDelta expected;
    };
    const Case cases[] = {
        {"inside the first stage", 0, 0, 4, {0, 4, 0, 0}},
        {"onto a threshold", 4, 0, 1, {4, 5, 0, 1}},
        {"over two thresholds at once", 4, 0, 8, {4, 12, 0, 2}},
        {"past the last threshold", 18, 2, 10, {18, 20, 2, 3}},
        {"at the last threshold already", 20, 3, 3, {20, 20, 3, 3}},
        {"a negative amount stops at 0", 3, 0, -10, {3, 0, 0, 0}},
        {"the saved stage is recounted, not read", 4, 3, 1, {4, 5, 0, 1}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine, so without this the amounts of earlier rows would still be
        // in the list compared below.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Store(c.total, c.savedStage);
        EXPECT_EQ(TokenCollectionService::GrantTokens(c.amount, "level_win"), c.expected);
        const auto payload = TokenCollectionService::FindPayload();
        EXPECT_EQ(payload->totalTokens, c.expected.NewTotal);
        EXPECT_EQ(payload->currentStage, c.expected.NewStage);
        // Looks at the stored text as well as the payload in memory, which shows that the grant
        // saved its result and did not just change the object.
        EXPECT_NE(Saved().find("\"totalTokens\":" + std::to_string(c.expected.NewTotal)), std::string::npos);
        // The requested amount is reported, not what the clamp let through.
        EXPECT_EQ(EarnedAmounts(), (std::vector<int64_t>{c.amount}));
    }
}

TEST_F(TokenCollectionServiceTest, AGrantOfNothingChangesNothingAndAGrantWithoutPayloadCountsOnTheCurrentTable) {
    Start();
    // A zero grant has to stop before a payload is created and before anything is reported; the
    // two checks that follow cover one of these each.
    EXPECT_EQ(TokenCollectionService::GrantTokens(0, "level_win"), TokenProgressDelta{});
    EXPECT_EQ(Saved(), "<none>");
    EXPECT_TRUE(EarnedAmounts().empty());

    // Without a stored payload the grant makes one of the current table: one of version 0 would
    // be taken for an older table and re-mapped at the next start.
    TokenCollectionService::GrantTokens(6, "reward");
    EXPECT_EQ(TokenCollectionService::FindPayload()->thresholdVersion, TokenCollectionService::ThresholdVersion);

    // Starts over from zero, discarding the 6 tokens just granted. The text below pins key names,
    // their order and the version as a literal 3, so a new field or a raised ThresholdVersion
    // needs this string changed as well.
    TokenCollectionService::InitPayload();
    EXPECT_EQ(Saved(),
              R"({"totalTokens":0,"currentStage":0,"firstOpenPopup":false,"endPopupShown":false,)"
              R"("allowPreStartAccess":false,"thresholdVersion":3,"uiLastAnimatedTotal":0,"uiLastAnimatedStage":0})");
}

TEST_F(TokenCollectionServiceTest, StageViewsOfTheSavedAndTheAnimatedPositions) {
    Start();
    // Saved inside stage 2 (7 of its 7 still to come: 5 of 12), the bar shown in stage 1.
    Store(/*total=*/9, /*stage=*/1, /*animatedTotal=*/3, /*animatedStage=*/0);
    // The view's stage is the one being worked on, one more than the saved count of finished
    // stages. With 9 tokens and one stage finished, progress is 9 - 5 = 4 of the 7 that stage 2
    // needs.
    TokenUIData reached = TokenCollectionService::GetReachedUIData();
    EXPECT_EQ(reached.stage, 2);
    EXPECT_EQ(reached.progress, 4);
    EXPECT_EQ(reached.required, 7);
    ASSERT_TRUE(reached.entry.has_value());
    EXPECT_EQ(reached.entry->rewardPreview.rewards.front().amount, 20);
    EXPECT_FALSE(reached.isMax);
    // Same arithmetic on the animated pair: 3 shown tokens and no finished stage give 3 of 5 in
    // stage 1.
    const TokenUIData claimed = TokenCollectionService::GetClaimedUIData();
    EXPECT_EQ(claimed.stage, 1);
    EXPECT_EQ(claimed.progress, 3);
    EXPECT_EQ(claimed.required, 5);

    // A stage number ahead of its total: the reached view shows the shortfall, the claimed view 0.
    Store(/*total=*/3, /*stage=*/1, /*animatedTotal=*/3, /*animatedStage=*/1);
    // Stage 2 begins at 5 tokens, so 3 - 5 = -2. The two views differ on purpose here: a change
    // that clamps both or neither fails one of these lines.
    EXPECT_EQ(TokenCollectionService::GetReachedUIData().progress, -2);
    EXPECT_EQ(TokenCollectionService::GetClaimedUIData().progress, 0);

    Store(20, 3, 20, 3);
    reached = TokenCollectionService::GetReachedUIData();
    // With the last stage finished the number stays at 3 instead of moving to a fourth stage, and
    // there is no entry to read. Code drawing this view has to check isMax before touching the
    // entry.
    EXPECT_TRUE(reached.isMax);
    EXPECT_EQ(reached.stage, 3);
    EXPECT_EQ(reached.required, 0);
    EXPECT_FALSE(reached.entry.has_value());
}

TEST_F(TokenCollectionServiceTest, TheHomeBarCatchesUpOneStageAtATime) {
    Start();
    // Two stages behind: saved 14 (stage 2 done), shown 3 in stage 1.
    Store(14, 2, 3, 0);
    TokenProgressDelta delta;
    // Peeking compares the shown position with the saved one and moves neither, so the checks
    // below still start from 3 shown tokens.
    ASSERT_TRUE(TokenCollectionService::TryPeekHomeDelta(delta));
    EXPECT_EQ(delta, (TokenProgressDelta{3, 14, 0, 2}));
    // 14 saved minus 3 shown leaves 11 keys to fly; the argument is an upper limit on that number.
    EXPECT_EQ(TokenCollectionService::GetPendingFlyKeyCount(100), 11);
    EXPECT_EQ(TokenCollectionService::GetPendingFlyKeyCount(4), 4);
    // The bar first fills to the end of the stage it shows.
    EXPECT_EQ(TokenCollectionService::GetCurrentAnimationTargetTotal(), 5);
    // The result says whether the target was reached: 3 + 1 = 4 is short of 5, and the following
    // step of 50 is cut at 5.
    EXPECT_FALSE(TokenCollectionService::AdvanceAnimatedTotalBy(1, true));
    EXPECT_TRUE(TokenCollectionService::AdvanceAnimatedTotalBy(50, true)) << "stops at the target";
    EXPECT_EQ(TokenCollectionService::FindPayload()->uiLastAnimatedTotal, 5);

    int32_t stage = 0;
    const TokenStageEntry* entry = nullptr;
    // A claim moves the shown stage on by one and hands out that stage's entry. The next target
    // becomes the smaller of the next threshold and the saved total, here 12 out of 12 and 14.
    ASSERT_TRUE(TokenCollectionService::ClaimAndGrantNextStage(stage, entry));
    EXPECT_EQ(stage, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rewardPreview.rewards.front().amount, 10);
    EXPECT_EQ(TokenCollectionService::GetCurrentAnimationTargetTotal(), 12);
    // No advance was made since the last claim, so the claim itself lifts the shown total from 5
    // to 12, as checked below.
    ASSERT_TRUE(TokenCollectionService::ClaimAndGrantNextStage(stage, entry)) << "the saved total reached stage 2";
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(TokenCollectionService::FindPayload()->uiLastAnimatedTotal, 12);
    // Stage 3 ends at 20 and the saved total is 14. The refusal also resets both outputs, so
    // values from the previous claim cannot be mistaken for a new one.
    EXPECT_FALSE(TokenCollectionService::ClaimAndGrantNextStage(stage, entry)) << "nothing more was reached";
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(entry, nullptr);
    // The rest of stage 3 is shown without a claim.
    EXPECT_EQ(TokenCollectionService::GetCurrentAnimationTargetTotal(), 14);
    EXPECT_FALSE(TokenCollectionService::AdvanceAnimatedTotalBy(0, true));
    // Brings the shown position level with the saved one, 14 tokens and stage 2. Without it the
    // next peek would still report the step from 12 to 14.
    TokenCollectionService::FinalizeHomeAnimation();
    EXPECT_FALSE(TokenCollectionService::TryPeekHomeDelta(delta));
    EXPECT_NE(Saved().find(R"("uiLastAnimatedTotal":14,"uiLastAnimatedStage":2)"), std::string::npos);
}

TEST_F(TokenCollectionServiceTest, StageClaimsReportTheStartEveryFifthStageAndTheCompletion) {
    // Fifteen stages of one token each.
    std::string stages;
    for (int i = 1; i <= 15; ++i)
        stages += (i > 1 ? "," : "") + std::string(R"({"stage": )") + std::to_string(i) + R"(, "tokenRequired": 1})";
    Start(R"({"stages": [)" + stages + "]}");
    // The animated pair keeps its default of 0, so all fifteen stages are reached but none
    // claimed, and the loop below can claim them one at a time.
    Store(15, 15);
    std::vector<std::string> expected;
    for (int32_t claimed = 1; claimed <= 15; ++claimed) {
        int32_t stage = 0;
        const TokenStageEntry* entry = nullptr;
        ASSERT_TRUE(TokenCollectionService::ClaimAndGrantNextStage(stage, entry));
        ASSERT_EQ(stage, claimed);
    }
    EXPECT_EQ(Sent("key_collection_"),
              (std::vector<std::string>{"key_collection_start", "key_collection_stage_5", "key_collection_stage_10",
                                        "key_collection_complete"}))
        << "stage 7 sends nothing; the last stage is the completion even as a multiple of 5";
    EXPECT_TRUE(TokenCollectionService::HasCompletedProgressAndRewarded());
}

TEST_F(TokenCollectionServiceTest, PredicatesAndPresentationStatesOfTheJoinedCycle) {
    Start();
    // Starts at a value other than the expected one, so the check below proves that a failed query
    // overwrites the output with Unavailable.
    TokenCollectionCycleState state = TokenCollectionCycleState::Active;
    // Without a joined snapshot nothing is known and nothing is over.
    EXPECT_FALSE(TokenCollectionService::TryGetCyclePresentationState(state));
    EXPECT_EQ(state, TokenCollectionCycleState::Unavailable);
    EXPECT_FALSE(TokenCollectionService::HasEventFinished());
    EXPECT_FALSE(TokenCollectionService::IsEventAvailable());

    struct Case {
        const char* what;
        // The first four columns are inputs and the rest expected answers, filled by position.
        // Availability and the presentation state are separate questions: a complete run is
        // ActiveComplete yet no longer available, and a cycle neither running nor over is
        // available yet has no state to present.
        bool active, finished, complete, preStart;
        bool answer;
        TokenCollectionCycleState state;
        bool available, showFinished;
    };
    using S = TokenCollectionCycleState;
    const Case cases[] = {
        {"running", true, false, false, false, true, S::Active, true, false},
        {"running, every stage reached", true, false, true, false, true, S::ActiveComplete, false, false},
        {"over by time", false, true, false, false, true, S::EndedIncomplete, false, true},
        {"over by time, complete", false, true, true, false, true, S::EndedComplete, false, true},
        {"neither running nor over", false, false, false, false, false, S::Unavailable, true, false},
        // The stored window has begun while the payload still has pre-start access.
        {"the pre-start run ran out", true, false, false, true, true, S::EndedIncomplete, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Join(c.active, c.finished);
        // "Complete" means the last threshold, 20 tokens at stage 3; otherwise 4 tokens, one short
        // of the first stage. Store builds a new payload per row, so no flag of the previous row
        // remains.
        auto payload = Store(c.complete ? 20 : 4, c.complete ? 3 : 0);
        payload->allowPreStartAccess = c.preStart;
        TokenCollectionService::SavePayload(payload);
        EXPECT_EQ(TokenCollectionService::TryGetCyclePresentationState(state), c.answer);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(TokenCollectionService::IsEventAvailable(), c.available);
        EXPECT_EQ(TokenCollectionService::ShouldShowFinishedUi(), c.showFinished);
    }
    // Pre-start access before the stored window: still the pre-start run, not its end.
    Join();
    // The payload is still that of the last row, with pre-start access on, so this check depends
    // on that row staying last. Moving the start two hours ahead is the one thing that turns the
    // ended pre-start run back into a current one.
    cycles->snapshot.cycleStartLocal = kNow + TimeSpan::FromHours(2);
    EXPECT_FALSE(TokenCollectionService::IsGraceDisplayFinished());
}

TEST_F(TokenCollectionServiceTest, TheDoubleKeyWindowRunsFromItsStartForItsLength) {
    Start();
    GameData* record = GameData::Instance();
    TimeSpan remaining;
    EXPECT_FALSE(TokenCollectionService::IsDoubleKeyActive());
    EXPECT_FALSE(TokenCollectionService::TryGetDoubleKeyRemainingTime(remaining));

    const int64_t now = kNow.ToUnixTimeSeconds();
    // A window that ended: inactive, nothing left; activating starts a new one at now.
    record->_startDoubleKeyUnixTime = now - 3600;
    record->_durationDoubleKeySeconds = 600;
    EXPECT_FALSE(TokenCollectionService::IsDoubleKeyActive());
    EXPECT_FALSE(TokenCollectionService::TryGetDoubleKeyRemainingTime(remaining));
    TokenCollectionService::ActivateDoubleKey(TimeSpan::FromSeconds(90.9), "reward", "test");
    EXPECT_EQ(record->_startDoubleKeyUnixTime, now);
    EXPECT_EQ(record->_durationDoubleKeySeconds, 90) << "whole seconds, truncated";
    EXPECT_TRUE(TokenCollectionService::IsDoubleKeyActive());
    ASSERT_TRUE(TokenCollectionService::TryGetDoubleKeyRemainingTime(remaining));
    // The remaining time can be compared exactly because the device clock was set in SetUp and
    // stands at the same instant for activation and query.
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(90));
    // A zero length is ignored instead of shortening or ending the window that is already running.
    TokenCollectionService::ActivateDoubleKey(0, "reward", "test");
    EXPECT_EQ(record->_durationDoubleKeySeconds, 90) << "nothing below a second";

    // No stored start counts as no window, whatever its length.
    record->_startDoubleKeyUnixTime = 0;
    // Counted from a start of 0, this length would end 1000 seconds after now and look active.
    // That makes the check depend on the rule about a missing start and not on an expired window.
    record->_durationDoubleKeySeconds = now + 1000;
    EXPECT_FALSE(TokenCollectionService::IsDoubleKeyActive());
    EXPECT_FALSE(TokenCollectionService::TryGetDoubleKeyRemainingTime(remaining));
}

TEST_F(TokenCollectionServiceTest, TheCardAlbumListTakesOverWhenTheAlbumOpensMidCycle) {
    Start(R"({
        "cardConfig": "Configs/CardConfigSO",
        "stages": [{"stage": 1, "tokenRequired": 5}, {"stage": 2, "tokenRequired": 7}],
        "stageWhenStartCardAlbum": [{"stage": 2, "tokenRequired": 4}, {"stage": 1, "tokenRequired": 2},
                                    {"stage": 3, "tokenRequired": 6}]
    })");
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    ASSERT_NE(config, nullptr);
    config->Init();
    bool albumOpen = false;
    // The lambda reads the local variable at each call, so setting albumOpen later flips the
    // answer without installing the hook again.
    TokenCollectionCardAlbum::isCardCollectionFeature = [&] { return albumOpen; };
    GameData* record = GameData::Instance();
    // The album being open is not enough: the adjusted list also depends on the player's record,
    // as the end of this test shows by taking the tutorial flag back.
    record->SetIsShowTutDone(true);
    record->SetIsClaimFreeStartSeason(true);
    // Album still closed, so the normal list counts: 5, then 5 + 7 = 12.
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{5, 12}));

    albumOpen = true;
    EXPECT_TRUE(config->IsUsingAdjustedStages());
    EXPECT_EQ(config->GetMaxStage(), 3);
    // The table lists stage 2 before stage 1. Summed in stage order the thresholds are 2, 2 + 4 =
    // 6 and 6 + 6 = 12; in file order they would be 4, 6 and 12.
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{2, 6, 12})) << "sorted by Init, rebuilt on the switch";
    // Six tokens sit exactly on the second adjusted threshold. On the normal list the same total
    // would reach just stage 1, so this shows the service counting on the switched list.
    EXPECT_EQ(TokenCollectionService::ComputeStageFromTotal(6), 2);
    ASSERT_NE(config->GetStage(1), nullptr);
    EXPECT_EQ(config->GetStage(1)->tokenRequired, 2);
    // Stage numbers run from 1 to the maximum; a number outside that range gives null, so callers
    // have to check before reading the entry.
    EXPECT_EQ(config->GetStage(4), nullptr);
    EXPECT_EQ(config->GetStage(0), nullptr);

    // The album open but the card tutorial not done: the normal list.
    record->SetIsShowTutDone(false);
    EXPECT_FALSE(config->ShouldUseAdjustedStages());
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{5, 12}));
}

TEST_F(TokenCollectionServiceTest, TheHomeBarPaysEachStageItCompletesAndEndsCaughtUp) {
    Start();
    HomeAutoPopupGate::Init([] {});
    Store(14, 2, 3, 0);
    const int64_t coins = GameData::Instance()->Coin();
    auto* bar = platform::GameObject::Create("TokenBarActive")->AddComponent<TokenStageProgressBar>();
    // The bar takes over a hold on the popup gate and has to let go of it when it finishes; the
    // TotalHolds check below would show one left behind.
    bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
    ASSERT_TRUE(engine->RunUntil([&] { return !bar->IsRunning(); }, 600));  // a fill step lasts a second or more
    // The saved 14 tokens pass the thresholds 5 and 12 but not 20, so the 30 coins of stage 3 stay
    // unpaid. A larger sum would mean a stage was paid twice.
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 10 + 20) << "stages 1 and 2 paid once each";
    TokenProgressDelta delta;
    EXPECT_FALSE(TokenCollectionService::TryPeekHomeDelta(delta)) << "no key is left to fly at the next visit";
    EXPECT_EQ(TokenCollectionService::GetPendingFlyKeyCount(100), 0);
    EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
    EXPECT_EQ(bar->Shown().stage, 3);
    // What is left after the second threshold: 14 - 12 = 2 tokens of stage 3.
    EXPECT_EQ(bar->Shown().progress, 2);
    // TearDown does not reset the gate, so the callback is emptied here for the tests that follow.
    HomeAutoPopupGate::Init({});
}

// The countdown to the next cycle's start tells its listeners once, when the start is reached.
TEST(TokenCollectionStartCountdown, NotifiesOnceWhenTheStartIsReached) {
    // The rule is tested without the fixture: its answer comes from the three arguments passed in,
    // so no engine, clock or stored payload is needed.
    const platform::DateTime start(2026, 11, 2, 8, 0, 0, platform::DateTimeKind::Utc);
    const platform::DateTime before = start - platform::TimeSpan::FromSeconds(1);
    struct Case {
        const char* what;
        std::optional<platform::DateTime> target;
        platform::DateTime now;
        bool alreadyNotified;
        bool notify;
    };
    // The start itself counts as reached, so the comparison is inclusive. The last row keeps a
    // countdown that goes on being polled after the start from telling its listeners a second
    // time.
    const std::vector<Case> cases = {
        {"no start to count down to", std::nullopt, start, false, false},
        {"a second before the start", start, before, false, false},
        {"at the start", start, start, false, true},
        {"after the start, already told", start, start + platform::TimeSpan::FromSeconds(5), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenCollectionStartCountdownBranch::ShouldNotifyStartReached(c.target, c.now, c.alreadyNotified),
                  c.notify)
            << c.what;
}

}  // namespace
