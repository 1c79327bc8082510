// The nightmare event's home-flow steps: registered and listed for the flow, the start step's
// reasons (first match wins), what each reason runs and whether it counts as a shown popup, and
// the end step's checks before and while it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "DizivUdedaruveHomeStartFixture.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveHomeFlowSteps.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"

namespace test {
namespace {

using StartStep = DizivUdedaruveStartStepSO;
using EndStep = DizivUdedaruveEndStepSO;

// The base fixture supplies the home screen, the clocks and the trace of popups; this class adds a
// flow manager and one instance of each step. A test arranges the stored event and the way home
// was entered, then asks a step for its reason or runs it.
class DizivUdedaruveHomeFlowStepsTest : public HomeStartFixture {
  protected:
    void SetUp() override {
        HomeStartFixture::SetUp();
        flow = platform::GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
        // Coming back from a level is the default, as the start reason needs it. Cases about the
        // app start call ComeHome again with EntryToHome.
        ComeHome(HomeFlowTrigger::GameToHome);
        startStep = platform::ScriptableObject::CreateInstance<StartStep>();
        endStep = platform::ScriptableObject::CreateInstance<EndStep>();
    }
    // The flow has no profile: this only records how the home screen was entered.
    void ComeHome(HomeFlowTrigger trigger) { flow->HasExecutableStep(trigger); }
    // The reason is read only after CanExecute has agreed, because that check is what settles it.
    // A refusal becomes nullopt, so it cannot be mistaken for a reason numbered 0.
    static std::optional<int32_t> Check(HomeFlowStepSO* step) {
        if (!step->CanExecute()) return std::nullopt;
        return step->GetReason();
    }
    // A joined player whose slots already showed and whose first flow completed.
    void Settled(bool confirmed) {
        // The two marks are set on the payload that Joined returns and then saved, so the steps
        // find them through the service.
        auto payload = Joined(confirmed);
        payload->homeSlotsRevealed = true;
        payload->firstFlowCompleted = true;
        DizivUdedaruveService::SavePayload(payload);
    }
    // Joined, confirmed and revealed, but the first start flow never completed.
    void FirstFlowUnfinished() {
        // firstFlowCompleted is left as Joined set it, which is what separates this player from a
        // settled one and makes the start flow due again.
        auto payload = Joined(true);
        payload->homeSlotsRevealed = true;
        DizivUdedaruveService::SavePayload(payload);
    }
    static void TokensToFly() {
        TempData::NightmareTokensEarned = 12;
        TempData::NightmareTokensCredited = true;
    }
    // Device clock and trusted time both at `utc`.
    void AllClocksAt(DateTime utc) {
        platform::DeviceClock::SetUtcNow(utc);
        Trust(utc);
    }

    HomeFlowManager* flow = nullptr;
    StartStep* startStep = nullptr;
    EndStep* endStep = nullptr;
};

TEST_F(DizivUdedaruveHomeFlowStepsTest,
       BothStepsAreRegisteredOnceForcedAndListedInTheProfile) {
    const std::vector<std::string> names{StartStep::StepName, EndStep::StepName};
    // The names are taken out first, so a registration made earlier in the program cannot stand in
    // for the one under test.
    for (const auto& name : names) HomeFlowSteps::Unregister(name);
    RegisterNightmareHomeFlowSteps();
    RegisterNightmareHomeFlowSteps();
    const std::vector<std::string> registered = HomeFlowSteps::Names();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::count(registered.begin(), registered.end(), name), 1);
        HomeFlowStepSO* step = HomeFlowSteps::Get(name);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->stepName, name);
        EXPECT_TRUE(step->IsForcedBeforeCanExecute());
        HomeFlowSteps::Unregister(name);
    }
    std::ifstream file(platform::Resources::DefaultRoot() / "Configs" / "HomeFlowProfile.json");
    // The name is searched for with its quotes, so a longer step name that contains it does not
    // count. A file that cannot be read gives an empty text, and the search then fails the test.
    const std::string profile{std::istreambuf_iterator<char>(file), {}};
    for (const auto& name : names) EXPECT_NE(profile.find('"' + name + '"'), std::string::npos) << name;
}

TEST_F(DizivUdedaruveHomeFlowStepsTest, TheStartStepTakesTheFirstReasonThatHolds) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<int32_t> reason;
    };
    // Neighbouring cases differ in little, such as the connection, the trusted time or the way
    // home was entered, so each shows which condition decides. Where several reasons hold, the
    // expected one also fixes their order.
    const std::vector<Case> cases = {
        {"provisional, online, trusted time: before a reveal and tokens",
         [this] {
             // Three reasons compete here: the join is provisional, its slots were never revealed,
             // and tokens wait to fly. Resolving the join has to win, since it may discard the
             // event the other two belong to.
             Joined(false);
             TokensToFly();
             Online(true);
             Trust(InWindow);
         },
         StartStep::ReasonResolveProvisionalJoin},
        {"provisional, online, no trusted time: the reveal",
         [] {
             Joined(false);
             Online(true);
         },
         StartStep::ReasonReveal},
        {"provisional, offline, trusted time: the reveal",
         [this] {
             Joined(false);
             Trust(InWindow);
         },
         StartStep::ReasonReveal},
        {"slots shown, tokens won, at app start",
         [this] {
             // The token flight needs no return from a level, unlike the start reason, so it holds
             // at app start too.
             Settled(true);
             TokensToFly();
             ComeHome(HomeFlowTrigger::EntryToHome);
         },
         StartStep::ReasonTokenFly},
        {"first flow unfinished, back from a level, online",
         [this] {
             FirstFlowUnfinished();
             Online(true);
         },
         StartStep::ReasonStart},
        {"first flow unfinished, back from a level, offline",
         [this] {
             FirstFlowUnfinished();
         },
         std::nullopt},
        {"first flow unfinished, at app start",
         [this] {
             FirstFlowUnfinished();
             Online(true);
             ComeHome(HomeFlowTrigger::EntryToHome);
         },
         std::nullopt},
        {"not joined, a normal level won",
         [] { DizivUdedaruveService::HasWonNormalLevelSinceLevelStart = true; }, StartStep::ReasonStart},
        {"not joined, the level lost", [] {}, std::nullopt},
        {"not joined, a win at app start",
         [this] {
             DizivUdedaruveService::HasWonNormalLevelSinceLevelStart = true;
             ComeHome(HomeFlowTrigger::EntryToHome);
         },
         std::nullopt},
        {"not joined, a win below the unlock level",
         [] {
             DizivUdedaruveService::HasWonNormalLevelSinceLevelStart = true;
             GameData::Instance()->level = 1;
         },
         std::nullopt},
        {"not joined, a win after the window",
         [] {
             // The base fixture's clock lies inside the window; moving the device clock one hour
             // past the end is enough to refuse a new start.
             DizivUdedaruveService::HasWonNormalLevelSinceLevelStart = true;
             platform::DeviceClock::SetUtcNow(WindowEnd.AddHours(1));
         },
         std::nullopt},
        {"settled, nothing to do", [this] { Settled(true); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture, in balance with the SetUp before the test and the
        // TearDown after it. The lambdas capture this and not the objects, so they reach the new
        // flow and steps and not the destroyed ones.
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(Check(startStep), c.reason);
    }
}

TEST_F(DizivUdedaruveHomeFlowStepsTest, AProvisionalJoinWhoseWindowClosedIsDiscardedAndOnlyRefreshed) {
    Joined(false);
    TokensToFly();
    Online(true);
    // Both clocks are past the end, so there is no doubt that the window has closed. The next test
    // moves trusted time alone, and there the join is kept.
    AllClocksAt(WindowEnd.AddHours(1));
    ASSERT_EQ(Check(startStep), StartStep::ReasonResolveProvisionalJoin);
    const platform::RoutineHandle step = Run(startStep->Execute());
    EXPECT_TRUE(EndsWithin(step, 2));
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), nullptr);
    EXPECT_EQ(lb.Count("Join"), 0) << "nothing is sent for a discarded join";
    EXPECT_TRUE(DizivUdedaruveGameplay::HasTokensToFly()) << "no token flight after a discard";
    EXPECT_TRUE(HomeTrace::lines.empty());
    // Resolving a join shows no popup, so the run must not use up one of the visit's shows.
    EXPECT_TRUE(startStep->SkipShowCountThisRun);
}

TEST_F(DizivUdedaruveHomeFlowStepsTest, AnUndecidedJoinStillRevealsThenReplaysTheFirstFlowOnline) {
    // The event clock says running, trusted time says over: the join stays for a later visit.
    Joined(false);
    Online(true);
    // The device clock stays inside the window, so the two times disagree.
    Trust(WindowEnd.AddHours(1));
    home->levelHome->Init();
    ASSERT_EQ(Check(startStep), StartStep::ReasonResolveProvisionalJoin);
    const platform::RoutineHandle step = Run(startStep->Execute());
    Frames(1);
    EXPECT_TRUE(home->levelHome->IsNightmareRevealRunning());
    // The reveal takes a number of frames that the test does not fix. The loop ends at the first
    // trace line and gives up after 180 frames, when the check of the trace fails.
    for (int i = 0; i < 180 && HomeTrace::lines.empty(); ++i) Frames(1);
    EXPECT_TRUE(DizivUdedaruveService::IsHomeSlotsRevealed());
    EXPECT_EQ(HomeTrace::lines, std::vector<std::string>{"start popup"});
    EXPECT_TRUE(DizivUdedaruveService::IsProvisionalJoin());
    // The step waits for its start popup, so it can end only after this close.
    ASSERT_TRUE(Close<NightmareStartPopup>());
    EXPECT_TRUE(EndsWithin(step, 5));
    EXPECT_FALSE(startStep->SkipShowCountThisRun) << "the start flow showed its popup";
}

TEST_F(DizivUdedaruveHomeFlowStepsTest, ATokenFlightRevealsFirstFliesTheTokensAndCountsNoPopup) {
    // A settled player's slots already showed and the first flow is complete, so neither of those
    // reasons stands before the token flight.
    Settled(true);
    TokensToFly();
    ASSERT_EQ(Check(startStep), StartStep::ReasonTokenFly);
    const platform::RoutineHandle step = Run(startStep->Execute());
    EXPECT_TRUE(EndsWithin(step, 3));
    // Without an icon on this home screen the flight drops them.
    EXPECT_FALSE(DizivUdedaruveGameplay::HasTokensToFly());
    EXPECT_TRUE(HomeTrace::lines.empty());
    EXPECT_TRUE(startStep->SkipShowCountThisRun);
}

TEST_F(DizivUdedaruveHomeFlowStepsTest, TheEndStepRunsOnlyWhenTheEventCanEndAndChecksAgainAsItRuns) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> refused = {
        {"provisional join", [] { Joined(false); }},
        {"offline", [] { Online(false); }},
        {"a nightmare level in progress", [] { TempData::IsNightmareLevel = true; }},
        {"the first home visit", [this] { flow->HomeVisitCount = 1; }},
        {"still running by trusted time", [this] { Trust(WindowEnd.AddHours(-1)); }},
    };
    // A state in which the end step may run: joined and confirmed, online, past the end by both
    // clocks, on the second visit. It is applied before a case's arrange, which then breaks one
    // condition; the other way round it would repair it.
    const auto ended = [this] {
        Joined(true, 120);
        Online(true);
        AllClocksAt(WindowEnd.AddHours(1));
        flow->HomeVisitCount = 2;
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ended();
        c.arrange();
        EXPECT_FALSE(endStep->CanExecute());
    }

    TearDown();
    SetUp();
    ended();
    // The same state without a broken condition has to pass. Otherwise the refusals above could
    // all come from one common cause and would prove nothing.
    ASSERT_TRUE(DizivUdedaruveService::CanRunEndFlow());
    ASSERT_TRUE(DizivUdedaruveHomeStarter::CanAutoRunEnd());
    ASSERT_TRUE(endStep->CanExecute());
    EXPECT_EQ(endStep->GetReason(), 0);
    // The connection dropped between the check and the run: the end waits for another visit.
    Online(false);
    // Requests are counted from here, so the check below covers only what this run sends.
    const int resultsBefore = lb.Count("GetResult");
    EXPECT_TRUE(EndsWithin(Run(endStep->Execute()), 2));
    EXPECT_EQ(lb.Count("GetResult"), resultsBefore) << "no end flow ran";
    EXPECT_TRUE(endStep->SkipShowCountThisRun);
}

}  // namespace
}  // namespace test
