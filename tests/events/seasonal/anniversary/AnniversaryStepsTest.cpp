// The anniversary session's start and end steps, run by the real flow manager over a session of
// the shipped boards and a four-stage reward table of the test's own (stage 2 pays no coins). The
// popups are stand-ins registered here under the names the steps open; a test plays the player's
// choice the way the real popups report it: the popup hides, then its action runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryEndStepSO.h"
#include "events/seasonal/anniversary/AnniversaryPayload.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryStartStepSO.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/TypeName.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using EndCase = AnniversaryEndPopup::EndCase;
using Step = AnniversaryEndStepSO;

// The hour defaults to 10, so a bare date means mid-morning in the zone that is local at the time
// of conversion. Under the fixture's UTC+7 zone, Local(2026, 12, 16) is 03:00 UTC on the same day.
DateTime Local(int y, int mo, int d, int h = 10) {
    return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Local);
}

// Stage 1: 100 coins and 3 pickaxes back; stage 2: one AddSlot and no coins; stages 3 and 4: coins.
constexpr const char* kConfig = R"({"stages": [
    {"stage": 1, "rewardPreview": {"chestType": 0, "rewards": [
        {"type": 0, "amount": 100, "eventId": ""}, {"type": 6, "amount": 3, "eventId": "birthday_box"}]}},
    {"stage": 2, "rewardPreview": {"chestType": 0, "rewards": [{"type": 2, "amount": 1, "eventId": ""}]}},
    {"stage": 3, "rewardPreview": {"chestType": 0, "rewards": [{"type": 0, "amount": 300, "eventId": ""}]}},
    {"stage": 4, "rewardPreview": {"chestType": 0, "rewards": [{"type": 0, "amount": 1000, "eventId": ""}]}}]})";

// Has no behaviour of its own: the tests need a live component to start coroutines on, both for
// the whole flow and for a single step's Execute.
class Host : public platform::Behaviour {};

// Holds one engine, one cycle manager and one flow whose profile starts empty. A test usually
// calls Session, then Progress, moves the clock to the end, and runs the flow; the popups it
// expects must be registered with StandIn before the step tries to open them. Time, storage caches
// and run flags are process-wide, so they are reset on both sides of a test.
class AnniversaryStepsTest : public ::testing::Test {
  public:  // the case tables' set-ups reach the fixture
    void SetUp() override {
        // The zone comes first because SetNow converts local time to UTC through it. With the
        // machine's own zone, the same calendar date would give a different instant and the
        // session's limits would shift.
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetNow(Local(2026, 12, 16));
        // The config files are written before the engine is built on this directory, so the reward
        // table is in place from its first read.
        const auto configs = resources.path() / "Configs";
        std::filesystem::create_directories(configs);
        std::ofstream(configs / "AnniversaryConfig.json") << kConfig;
        std::filesystem::copy_file(
            platform::Resources::DefaultRoot() / "Configs" / "AnniversaryLayoutConfig.json",
            configs / "AnniversaryLayoutConfig.json");
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        // Clears whatever an earlier test in the same process left in the static caches, before
        // the new store is written to or the remote lifecycles are updated.
        ForgetStatics();
        engine->Store()->SetInt("birthday_box", 1);
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        // Level 25 is above the level 20 gate that the start step's cases probe with 19, so level
        // never blocks a session unless a test lowers it.
        auto record = GameData::CreateGameData();
        record->level = 25;
        GameData::Install(std::move(record));

        auto* cyclesObject = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive while the manager is added and its database assigned, and
        // becomes active only then, so the manager never runs active without a database.
        cyclesObject->SetActive(false);
        cycles = cyclesObject->AddComponent<EventCycleManager>();
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        cycles->database = database;
        cyclesObject->SetActive(true);

        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        flow->flowProfile = profile;
        host = platform::GameObject::Create("HomeScreen")->AddComponent<Host>();
        // The name is noted only if it was not registered before. TearDown then removes what this
        // fixture brought in and leaves a template that was already there.
        if (!platform::Templates::Has(PurchaseSuccessPopup::TemplateName))
            added.push_back(PurchaseSuccessPopup::TemplateName);
        PurchaseSuccessPopup::RegisterTemplate();
    }
    // Goes roughly backwards through SetUp: steps and the player record are released while the
    // engine still exists, then the engine, then the templates, and last the statics, the clock
    // and the zone that the next test would otherwise inherit.
    void TearDown() override {
        // The steps go before the profile that lists them.
        for (platform::ScriptableObject* step : steps) platform::Object::DestroyImmediate(step);
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // These caches and flags belong to classes, not to the fixture, so they outlive a test's
    // objects. A leftover end-flow latch, for example, would make the end step refuse to run in
    // the next test. New static state used by these steps needs a reset here too.
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        AnniversaryTimeProvider::ResetRunState();
        Step::ResetRunState();
        TempData::IsTimeSkipper = false;
        TempData::IsPauseUpdateCoinBar = false;
    }
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    // Takes absolute seconds, so no zone conversion is involved; it suits times worked out from
    // the payload's end time.
    static void SetNowUnix(int64_t unix) {
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unix));
    }

    // A stand-in popup of the class under the name a step opens.
    template <class T>
    void StandIn(const char* name) {
        // A name that is already taken is kept as it is and not added to the clean-up list, which
        // also makes a repeated call in one test harmless. The registered class is then the
        // earlier one, even if T differs.
        if (platform::Templates::Has(name)) return;
        // The template only adds the popup component to a bare root, so the real popup class runs
        // without its shipped prefab.
        platform::Templates::Register(
            name, [](platform::GameObject& root) { root.AddComponent<T>(); },
            platform::Templates::TransformOf<platform::RectTransform>());
        added.push_back(name);
    }
    template <class T>
    static T* Showing() {
        // Gives null when no popup of that class is showing; tests use this to prove that a popup
        // did not open as well as to reach one that did.
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }
    template <class T>
    T* Add() {
        // The step goes into two lists: the profile, from which the flow runs it, and the
        // fixture's own, from which TearDown destroys it. Each call adds another entry to the
        // profile, so a test that runs several sessions reuses the returned step.
        auto* step = platform::ScriptableObject::CreateInstance<T>();
        step->stepName = platform::TypeName<T>();
        profile->steps.emplace_back(step);
        steps.push_back(step);
        return step;
    }
    void StartFlow() {
        // Two frames let the flow reach a step and open its popup. The flow may still be running
        // on return, since a step that opened a popup waits for it; FlowEnds checks for the
        // finish.
        host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
        engine->RunFrames(2);
    }
    bool FlowEnds(int frames = 30) {
        // The frame limit turns a flow that never finishes into a false result instead of an
        // endless loop.
        return engine->RunUntil([&] { return !flow->IsRunningFlow(); }, frames);
    }

    // A session of the cycle 15 to 29 December, just started; with its board started (5 pickaxes).
    void Session(bool boardStarted) {
        // Needs the clock inside the cycle, so a test that has already moved it to the end must
        // set it back before calling this again.
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = AnniversaryService::EventId;
        snapshot.joined = true;
        snapshot.cycleStartLocal = Local(2026, 12, 15, 0);
        snapshot.cycleEndLocal = Local(2026, 12, 29, 0);
        AnniversaryService::InitPayload(snapshot);
        // In a helper, a failed ASSERT leaves only the helper, not the test that called it. Here
        // it skips the board start and the flag, and the test's later checks still run.
        ASSERT_TRUE(AnniversaryService::FindPayload());
        if (boardStarted) AnniversaryService::StartMinigameSession();
        // Raised whether or not the board was started, so the flag alone does not tell the two
        // kinds of session apart; the start step has to look at the board as well.
        cycles->RiserJustStartedFlag(AnniversaryService::EventId);
    }
    // The board at the 0-based stage with its blocks all standing (none past the last stage).
    void Progress(int32_t pickaxes, int32_t stage, std::vector<int32_t> claimed) {
        // Starts from the stored progress and replaces only the fields below, so whether the board
        // was started survives. Call Session first. The claimed ids are 0-based like the stage:
        // {0, 2} means that stages 1 and 3 of the reward table are claimed.
        AnniversaryProgressData progress = AnniversaryService::GetProgressData();
        progress.Pickaxes = pickaxes;
        progress.CurrentStage = stage;
        progress.ClaimedStageIds = std::move(claimed);
        // Blocks and items of the previous stage are dropped before the save, so that
        // EnsureBoardInitialized fills the board for the new stage and does not carry on with the
        // old one.
        progress.RemainingBlockIds.clear();
        progress.CollectedItemIds.clear();
        engine->Store()->SetString(AnniversaryService::ProgressKey, platform::JsonUtility::ToJson(progress));
        AnniversaryService::EnsureBoardInitialized();
    }
    // Reads through the payload without a check, so a session must exist.
    static int64_t EndUnix() { return AnniversaryService::FindPayload()->endEventUnixTime; }
    // The session's time is up and the end step's popup shows.
    Step* EndPopupShown() {
        // The session and its progress must be set before this call, as the step picks its end
        // case from them when the flow runs. The time must be up first too, or the step would not
        // be offered.
        SetNowUnix(EndUnix());
        StandIn<AnniversaryEndPopup>(AnniversaryEndPopup::TemplateName);
        Step* step = Add<Step>();
        StartFlow();
        EXPECT_NE(Showing<AnniversaryEndPopup>(), nullptr);
        return step;
    }
    // The player's button on a popup: it hides, then its action runs.
    template <class T>
    void Answer(const std::function<void()>& action) {
        // If the popup is not showing, the action does not run and the failure is reported here.
        T* popup = Showing<T>();
        ASSERT_NE(popup, nullptr);
        // No frame runs between the hide and the action. A frame in between would let the step see
        // a popup hidden without a choice, and it would release the end flow before the player's
        // answer arrived.
        popup->Hide(nullptr, true);
        action();
        engine->RunFrames(2);
    }
    // The presentation tapped away; its coin splash (when it flies coins) ends with it.
    void DismissPresentation() {
        PurchaseSuccessPopup* presentation = Showing<PurchaseSuccessPopup>();
        ASSERT_NE(presentation, nullptr);
        // The callback is copied out before the hide, so nothing is read from the popup once it is
        // gone. It is empty when no coins fly, hence the check before the call.
        std::function<void()> finish = presentation->ActionOnFinishSplash();
        presentation->Hide(nullptr, true);
        if (finish) finish();
        engine->RunFrames(2);
    }
    static bool SessionEnded() {
        // A missing payload also gives false, so a false result alone does not prove that a
        // session is still running.
        const auto payload = AnniversaryService::FindPayload();
        return payload && payload->endedSession;
    }

    // Both directories are declared ahead of the engine, so they are destroyed after it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    EventCycleManager* cycles = nullptr;
    EventCycleDatabaseSO* database = nullptr;
    HomeFlowManager* flow = nullptr;
    HomeFlowProfile* profile = nullptr;
    Host* host = nullptr;
    // Template names this test registered itself; only these are unregistered in TearDown.
    std::vector<std::string> added;
    std::vector<platform::ScriptableObject*> steps;
};

// ---------------------------------------------------------------- start step

TEST_F(AnniversaryStepsTest, TheStartStepRunsOnlyForAJustStartedSessionWhoseStartPopupNeverShowed) {
    // The flow is not started here. Only CanExecute is asked, so no case opens a popup or consumes
    // the flag by running the step.
    auto* step = Add<AnniversaryStartStepSO>();
    struct Case {
        const char* what;
        std::function<void(AnniversaryStepsTest&)> arrange;
        bool runs;
    };
    // The first case is the baseline that runs; the others change one condition each, so a failure
    // points at the gate that broke.
    const Case cases[] = {
        {"a session just started", [](AnniversaryStepsTest&) {}, true},
        {"no just-started flag",
         [](AnniversaryStepsTest& t) { t.cycles->ConsumeJustStartedFlag(AnniversaryService::EventId); },
         false},
        {"the start popup shown already",
         [](AnniversaryStepsTest&) { GameData::Instance()->SetIsShowedAnniversaryTutorial(true); }, false},
        {"the board started", [](AnniversaryStepsTest&) { AnniversaryService::StartMinigameSession(); },
         false},
        {"the session ended", [](AnniversaryStepsTest&) { AnniversaryService::MarkSessionEnded(); }, false},
        {"below level 20", [](AnniversaryStepsTest&) { GameData::Instance()->level = 19; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Payload and stored progress are both cleared, because an ended session or a started
        // board from one case would make the next refuse for the wrong reason. Session then raises
        // the just-started flag again.
        EventPayloadStorage::ForgetAll();
        engine->Store()->DeleteKey(AnniversaryService::ProgressKey);
        GameData::Instance()->level = 25;
        Session(false);
        c.arrange(*this);
        EXPECT_EQ(step->CanExecute(), c.runs);
    }
}

TEST_F(AnniversaryStepsTest, TheStartPopupShowsOnceAndTheStepWaitsUntilItHides) {
    StandIn<AnniversaryStartPopup>(AnniversaryStartPopup::TemplateName);
    Add<AnniversaryStartStepSO>();
    Session(false);
    StartFlow();
    AnniversaryStartPopup* popup = Showing<AnniversaryStartPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(cycles->HasJustStartedFlag(AnniversaryService::EventId)) << "consumed once the popup opened";
    EXPECT_TRUE(GameData::Instance()->IsShowedAnniversaryTutorial());
    // A hide callback the popup set for itself still runs after the step's.
    int ownCallback = 0;
    // The capture copies the current hook before the assignment replaces it. Without the call to
    // previous, the step would never learn that the popup was hidden and the flow would hang.
    // Counting to exactly 1 shows that the hook is neither lost nor run twice.
    popup->onHidden = [&ownCallback, previous = popup->onHidden](FrameBase* frame) {
        ++ownCallback;
        if (previous) previous(frame);
    };
    engine->RunFrames(5);
    EXPECT_TRUE(flow->IsRunningFlow()) << "the step waits for the popup";
    popup->Hide(nullptr, true);
    EXPECT_TRUE(FlowEnds());
    EXPECT_EQ(ownCallback, 1);

    // The next home visit of the same session shows nothing.
    StartFlow();
    EXPECT_TRUE(FlowEnds());
    EXPECT_EQ(Showing<AnniversaryStartPopup>(), nullptr);
}

TEST_F(AnniversaryStepsTest, WithoutAStartPopupTheFlagWaitsAndABoardStartedMeanwhileConsumesIt) {
    // Guards the premise: a start popup template left registered by something else would make the
    // rest of the test meaningless.
    ASSERT_FALSE(platform::Templates::Has(AnniversaryStartPopup::TemplateName));
    auto* step = Add<AnniversaryStartStepSO>();
    Session(false);
    StartFlow();
    EXPECT_TRUE(FlowEnds()) << "a missing template does not hold the flow";
    EXPECT_TRUE(cycles->HasJustStartedFlag(AnniversaryService::EventId))
        << "kept for a visit that can show it";
    EXPECT_FALSE(GameData::Instance()->IsShowedAnniversaryTutorial());

    // Checked, then the board started before the step ran: the flag goes, nothing opens.
    ASSERT_TRUE(step->CanExecute());
    AnniversaryService::StartMinigameSession();
    // Runs the step directly, past the flow's own CanExecute check, to reproduce a state that
    // changed between check and run. Execute therefore has to look at the board again itself.
    host->StartCoroutine(step->Execute());
    engine->RunFrames(2);
    EXPECT_FALSE(cycles->HasJustStartedFlag(AnniversaryService::EventId));
    EXPECT_FALSE(GameData::Instance()->IsShowedAnniversaryTutorial());
}

// ---------------------------------------------------------------- end step: when and which case

TEST_F(AnniversaryStepsTest, TheEndCaseFollowsThePickaxesTheStagesAndTheClaims) {
    Session(true);
    struct Case {
        int32_t pickaxes;
        int32_t stage;  // 0-based; 4: every stage completed
        std::vector<int32_t> claimed;
        EndCase expected;
        const char* name;
    };
    // Pickaxes matter only while a stage is left to play: 3 pickaxes at stage 1 give case a
    // although stage 1 is unclaimed, while 4 pickaxes with all stages done and {0, 1} claimed give
    // b. With no pickaxes at stage 2, stages 0 and 1 are done; {0} claimed leaves one owed, which
    // is c, and {0, 1} leaves none, which is d.
    const Case cases[] = {
        {3, 1, {}, EndCase::HasPickaxesStageIncomplete, "a"},
        {1, 0, {}, EndCase::HasPickaxesStageIncomplete, "a"},
        {4, 4, {0, 1}, EndCase::CompletedAllStagesWithUnclaimedRewards, "b"},
        {0, 4, {0, 1, 2}, EndCase::CompletedAllStagesWithUnclaimedRewards, "b"},
        {0, 2, {0}, EndCase::NoPickaxesWithUnclaimedRewards, "c"},
        {4, 4, {0, 1, 2, 3}, EndCase::NoPickaxesNoRewards, "d: all done and claimed, pickaxes left"},
        {0, 2, {0, 1}, EndCase::NoPickaxesNoRewards, "d"},
        {0, 0, {}, EndCase::NoPickaxesNoRewards, "d: nothing done"},
    };
    for (const Case& c : cases) {
        Progress(c.pickaxes, c.stage, c.claimed);
        EXPECT_EQ(Step::ResolveEndCase(), c.expected) << c.name << ": " << c.pickaxes << " pickaxes at stage "
                                                      << c.stage << ", " << c.claimed.size() << " claimed";
    }
}

TEST_F(AnniversaryStepsTest, TheEndStepRunsFromThreeSecondsBeforeTheEndForAStartedBoard) {
    auto* step = Add<Step>();
    struct Case {
        const char* what;
        bool boardStarted;
        int64_t secondsBeforeEnd;
        std::function<void()> arrange;
        bool runs;
    };
    // The limit is inclusive: 3 seconds before the end runs, 4 does not. A negative value lies
    // after the end, so -86400 is subtracted to give a day later, and there is no upper limit
    // within that day.
    const Case cases[] = {
        {"4 s before the end", true, 4, [] {}, false},
        {"3 s before the end", true, 3, [] {}, true},
        {"2 s before the end", true, 2, [] {}, true},
        {"a day after the end", true, -86400, [] {}, true},
        {"a board never started", false, 0, [] {}, false},
        {"the session ended", true, 0, [] { AnniversaryService::MarkSessionEnded(); }, false},
        {"the session finished", true, 0, [] { AnniversaryService::MarkSessionFinished(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventPayloadStorage::ForgetAll();
        engine->Store()->DeleteKey(AnniversaryService::ProgressKey);
        // The previous case left the clock at or near the end, so it goes back into the cycle
        // before a new session is created.
        SetNow(Local(2026, 12, 16));
        Session(c.boardStarted);
        Progress(2, 1, {});
        SetNowUnix(EndUnix() - c.secondsBeforeEnd);
        c.arrange();
        EXPECT_EQ(step->CanExecute(), c.runs);
        // The reason is the end case as a number. Progress left 2 pickaxes with stages still to
        // play, so it must be case a; it is compared only where the step would run.
        if (c.runs) {
            EXPECT_EQ(step->GetReason(), static_cast<int32_t>(EndCase::HasPickaxesStageIncomplete));
        }
    }
}

// ---------------------------------------------------------------- end step: the player's ways out

TEST_F(AnniversaryStepsTest, LastChanceThenTheBoardClosesSetsPickaxesToZeroPaysAndEnds) {
    Session(true);
    Progress(3, 1, {});  // stage 1 done and unclaimed, 3 pickaxes
    StandIn<AnniversaryPopup>(AnniversaryPopup::FlowTemplateName);
    Step* step = EndPopupShown();
    EXPECT_EQ(Showing<AnniversaryEndPopup>()->GetEndCase(), EndCase::HasPickaxesStageIncomplete);
    EXPECT_TRUE(Step::IsEndFlowOpen());
    EXPECT_FALSE(step->CanExecute()) << "not offered again while its popup shows";
    // Read before the choice, so the payout is checked as a difference and does not depend on the
    // coins a new record starts with.
    const int32_t coins = GameData::Instance()->Coin();

    Answer<AnniversaryEndPopup>(
        [step] { step->HandleEndPopupContinueAction(EndCase::HasPickaxesStageIncomplete); });
    ASSERT_NE(Showing<AnniversaryPopup>(), nullptr) << "the board for a last chance";
    EXPECT_TRUE(flow->IsPaused());
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 3) << "the pickaxes are the player's to spend";
    EXPECT_FALSE(step->CanExecute()) << "not offered again while the end flow is open";
    EXPECT_FALSE(flow->HasExecutableStep(HomeFlowTrigger::EntryToHome));

    // No frame is run before the checks that follow: hiding the board must settle the session
    // within the hide itself, including the payout and the presentation.
    Showing<AnniversaryPopup>()->Hide(nullptr, true);
    PurchaseSuccessPopup* presentation = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->Index(), BigRewardType::Anniversary);
    EXPECT_TRUE(presentation->OverrideCoin());
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar) << "the bar waits for the coin splash";
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 100) << "stage 1 paid";
    EXPECT_TRUE(SessionEnded());
    // Stage 1's reward includes 3 pickaxes and they are listed as paid below, yet the balance must
    // still end at 0 once the session is over.
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 0);
    EXPECT_TRUE(flow->IsPaused()) << "the flow waits for the presentation";
    EXPECT_TRUE(Step::IsEndFlowOpen());

    DismissPresentation();
    EXPECT_TRUE(FlowEnds());
    EXPECT_FALSE(Step::IsEndFlowOpen());
    EXPECT_EQ(Step::LastSettlement().count, 1);
    EXPECT_EQ(Step::LastSettlement().paid.size(), 2u) << "the coins and the pickaxes stage 1 gives back";
}

TEST_F(AnniversaryStepsTest, CloseThenStayOpensTheBoardAsAClickAndCloseThenQuitEndsWithoutIt) {
    StandIn<AnniversaryEndQuitPopup>(AnniversaryEndQuitPopup::TemplateName);
    StandIn<AnniversaryPopup>(AnniversaryPopup::FlowTemplateName);
    Session(true);
    Progress(3, 1, {});
    Step* step = EndPopupShown();
    Answer<AnniversaryEndPopup>(
        [step] { step->HandleEndPopupCloseAction(EndCase::HasPickaxesStageIncomplete); });
    ASSERT_NE(Showing<AnniversaryEndQuitPopup>(), nullptr);
    EXPECT_TRUE(flow->IsPaused());
    EXPECT_EQ(Showing<AnniversaryPopup>(), nullptr);

    // Looks the feature up afresh on each call, so the checks after the board opens do not rely on
    // a pointer taken earlier.
    const auto feature = [] { return Metricove::Data().GetFeatureData(FeatureType::birthday_box); };
    ASSERT_NE(feature(), nullptr);
    const int32_t opens = feature()->OpenIndex;
    Answer<AnniversaryEndQuitPopup>([step] { step->HandleQuitPopupStay(); });
    ASSERT_NE(Showing<AnniversaryPopup>(), nullptr) << "stay: the last chance";
    // The board counts its opening as it shows; a board that does not is counted here as it would.
    if (feature()->OpenIndex == opens) AnniversaryService::TrackFeatureOpenMetricove();
    EXPECT_EQ(feature()->OpenType, FeatureData::OpenTypeEnum::Click);
    EXPECT_TRUE(flow->IsPaused());
    Showing<AnniversaryPopup>()->Hide(nullptr, true);
    DismissPresentation();
    EXPECT_TRUE(FlowEnds());
    EXPECT_TRUE(SessionEnded());

    // A second session, and quit.
    EventPayloadStorage::ForgetAll();
    SetNow(Local(2026, 12, 16));
    engine->Store()->DeleteKey(AnniversaryService::ProgressKey);
    Session(true);
    Progress(3, 1, {});
    // Makes sure that the ended mark did not carry over; otherwise the check after quitting would
    // pass without the quit doing anything.
    ASSERT_FALSE(SessionEnded());
    const int32_t coins = GameData::Instance()->Coin();
    SetNowUnix(EndUnix());
    StartFlow();
    Answer<AnniversaryEndPopup>(
        [step] { step->HandleEndPopupCloseAction(EndCase::HasPickaxesStageIncomplete); });
    // Quitting settles at once, with no board in between: the 100 coins of stage 1 are paid and
    // the 3 pickaxes are lost.
    Answer<AnniversaryEndQuitPopup>([step] { step->HandleQuitPopupQuit(); });
    EXPECT_EQ(Showing<AnniversaryPopup>(), nullptr) << "quit: no board";
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 100);
    EXPECT_TRUE(SessionEnded());
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 0);
    DismissPresentation();
    EXPECT_TRUE(FlowEnds());
}

TEST_F(AnniversaryStepsTest, EitherButtonPaysWhatIsOwedOrEndsAtOnceWhenNothingIs) {
    struct Case {
        const char* what;
        int32_t pickaxes;
        int32_t stage;
        std::vector<int32_t> claimed;
        bool closeButton;
        int32_t coinsPaid;
        bool presented;
        bool coinOverride;
    };
    // With {0, 2} claimed at stage 4, ids 1 and 3 are owed: stage 2 gives its AddSlot and stage 4
    // its 1000 coins, so 1000 is paid. In case c only id 1 is owed, so a presentation shows but no
    // coins fly and the coin override stays off. The d cases owe nothing and show no presentation.
    const Case cases[] = {
        {"b, two stages owed, continue", 0, 4, {0, 2}, false, 1000, true, true},
        {"b, two stages owed, close", 2, 4, {0, 2}, true, 1000, true, true},
        {"c, only the coinless stage owed", 0, 2, {0}, false, 0, true, false},
        {"d, all done and claimed, 4 pickaxes left, continue", 4, 4, {0, 1, 2, 3}, false, 0, false, false},
        {"d, close", 0, 1, {0}, true, 0, false, false},
    };
    Step* step = Add<Step>();
    StandIn<AnniversaryEndPopup>(AnniversaryEndPopup::TemplateName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventPayloadStorage::ForgetAll();
        engine->Store()->DeleteKey(AnniversaryService::ProgressKey);
        SetNow(Local(2026, 12, 16));
        TempData::IsPauseUpdateCoinBar = false;  // the dismissal below lands no coins
        Session(true);
        Progress(c.pickaxes, c.stage, c.claimed);
        SetNowUnix(EndUnix());
        StartFlow();
        AnniversaryEndPopup* popup = Showing<AnniversaryEndPopup>();
        ASSERT_NE(popup, nullptr);
        // Taken while the popup is still showing, since Answer hides it before the action that
        // needs the value.
        const EndCase endCase = popup->GetEndCase();
        const int32_t coins = GameData::Instance()->Coin();
        // The count keeps growing over the loop, so each case is checked against the value before
        // its own choice: exactly one more settlement, even when nothing is paid.
        const int settlements = Step::LastSettlement().count;
        // Capturing the case by reference is fine because Answer runs the action before it
        // returns.
        Answer<AnniversaryEndPopup>([step, endCase, &c] {
            if (c.closeButton)
                step->HandleEndPopupCloseAction(endCase);
            else
                step->HandleEndPopupContinueAction(endCase);
        });
        EXPECT_TRUE(SessionEnded());
        EXPECT_EQ(GameData::Instance()->Coin(), coins + c.coinsPaid);
        EXPECT_EQ(Step::LastSettlement().count, settlements + 1);
        PurchaseSuccessPopup* presentation = Showing<PurchaseSuccessPopup>();
        ASSERT_EQ(presentation != nullptr, c.presented);
        if (presentation) {
            EXPECT_EQ(presentation->Index(), BigRewardType::Anniversary);
            EXPECT_EQ(presentation->OverrideCoin(), c.coinOverride);
            EXPECT_EQ(TempData::IsPauseUpdateCoinBar, c.coinOverride);
            EXPECT_TRUE(flow->IsPaused());
            DismissPresentation();
        } else {
            // A settlement without rewards still counts and still ends the session; only its list
            // of paid items is empty.
            EXPECT_TRUE(Step::LastSettlement().paid.empty());
        }
        EXPECT_TRUE(FlowEnds());
        EXPECT_FALSE(Step::IsEndFlowOpen());
    }
}

TEST_F(AnniversaryStepsTest, AnEndPopupHiddenWithoutAChoiceOffersTheEndAgain) {
    Session(true);
    Progress(3, 1, {});
    Step* step = EndPopupShown();
    ASSERT_TRUE(Step::IsEndFlowOpen());
    // Taken away with neither button (as a scene change does): nothing is settled.
    Showing<AnniversaryEndPopup>()->Hide(nullptr, true);
    // Frames run here without any action having been called, which is how the step tells this hide
    // from an answered one. It must then let the flow finish and leave progress and pickaxes
    // alone.
    EXPECT_TRUE(FlowEnds());
    EXPECT_FALSE(Step::IsEndFlowOpen()) << "a latch left set would never offer the end again";
    EXPECT_FALSE(SessionEnded());
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 3);
    EXPECT_TRUE(step->CanExecute()) << "offered again at the next flow run";
}

TEST_F(AnniversaryStepsTest, AMissingPopupReleasesTheEndFlowAndTheFlowGoesOn) {
    // All three templates must be absent at the start. The end popup is registered later, while
    // the board and the quit popup stay missing for the whole test.
    ASSERT_FALSE(platform::Templates::Has(AnniversaryEndPopup::TemplateName));
    ASSERT_FALSE(platform::Templates::Has(AnniversaryPopup::FlowTemplateName));
    ASSERT_FALSE(platform::Templates::Has(AnniversaryEndQuitPopup::TemplateName));
    Session(true);
    Progress(3, 1, {});
    SetNowUnix(EndUnix());
    Step* step = Add<Step>();

    // No end popup: nothing opens, the session waits for a later visit.
    StartFlow();
    EXPECT_TRUE(FlowEnds());
    EXPECT_FALSE(Step::IsEndFlowOpen());
    EXPECT_FALSE(SessionEnded());
    EXPECT_TRUE(step->CanExecute()) << "offered again";

    // No board for the last chance, then no quit popup: each resumes the flow it paused.
    StandIn<AnniversaryEndPopup>(AnniversaryEndPopup::TemplateName);
    // Both rounds use the same session without a reset. That works only if the first failed
    // opening settles nothing and releases the latch; otherwise the end popup would not show in
    // the second round.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit popup missing" : "board missing");
        StartFlow();
        ASSERT_NE(Showing<AnniversaryEndPopup>(), nullptr);
        Answer<AnniversaryEndPopup>([step, quit] {
            if (quit)
                step->HandleEndPopupCloseAction(EndCase::HasPickaxesStageIncomplete);
            else
                step->HandleEndPopupContinueAction(EndCase::HasPickaxesStageIncomplete);
        });
        // Both handlers pause the flow before opening the next popup, so when that popup cannot
        // open, a flow left paused would never finish.
        EXPECT_FALSE(flow->IsPaused());
        EXPECT_TRUE(FlowEnds());
        EXPECT_FALSE(Step::IsEndFlowOpen());
        EXPECT_FALSE(SessionEnded());
        EXPECT_EQ(AnniversaryService::GetTokenBalance(), 3) << "nothing taken";
    }
}

}  // namespace
