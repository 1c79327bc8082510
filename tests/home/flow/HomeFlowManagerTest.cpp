#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HomeFlowTestSupport.h"
#include "framework/events/CommonHook.h"

namespace flow_test {
namespace {

using Cat = HomeFlowCategory;

// ---- the quota rule ----

struct QuotaCase {
    const char* what;
    bool isTop4;
    int shownTop4;
    int shownTotal;
    bool bypass;
    bool forced;
    bool evaluated;
};

TEST(HomeFlowQuota, ShouldEvaluateStepFollowsTheQuotaTable) {
    const QuotaCase cases[] = {
        {"nothing shown", false, 0, 0, false, false, true},
        {"4 top-four and 3 others: a utility step", false, 4, 7, false, false, true},
        {"8 shown: a utility step", false, 4, 8, false, false, false},
        {"8 shown: a top-four step", true, 4, 8, false, false, false},
        {"8 shown: a bypass does not pass the total quota", false, 4, 8, true, false, false},
        {"8 shown: a forced step", false, 4, 8, false, true, true},
        {"5 top-four: a top-four step", true, 5, 5, false, false, true},
        {"5 top-four, 9 in all: a top-four step", true, 5, 9, false, false, true},
        {"5 top-four: a utility step", false, 5, 5, false, false, false},
        {"5 top-four: a bypassing step", false, 5, 5, true, false, true},
        {"5 top-four, 9 in all: a bypassing step", false, 5, 9, true, false, true},
        {"5 top-four: a forced step", false, 6, 6, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            HomeFlowManager::ShouldEvaluateStep(c.isTop4, c.shownTop4, c.shownTotal, c.bypass, c.forced),
            c.evaluated)
            << c.what;
    }
}

TEST_F(HomeFlowTest, AfterTheEighthPopupOnlyForcedStepsAreEvaluated) {
    for (const char* name : {"S1", "S2", "S3", "S4"}) Add(name, Cat::Special);
    for (const char* name : {"U1", "U2", "U3", "U4"}) Add(name, Cat::Utility);  // U4 is the 8th popup
    Add("S5", Cat::Special);
    Add("U5", Cat::Utility);
    Add("F", Cat::Utility)->forced = true;

    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran, (Names{"S1", "S2", "S3", "S4", "U1", "U2", "U3", "U4", "F"}));
    // Passed over without being asked.
    EXPECT_EQ(journal.checked, journal.ran);
    EXPECT_TRUE(manager->IsShowLimitReached);
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Chạm giới hạn show popup (top4=4, total=8)"));
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Tổng số step popup đã show = 9"));
}

TEST_F(HomeFlowTest, AfterFiveTopFourPopupsOnlyTopFourAndBypassingStepsRun) {
    // B sets its bypass in its own check: the first time it is asked (before the quota) it runs
    // anyway, and the flag lets its second entry past the top-four quota.
    auto* b = Add("B", Cat::Utility);
    b->check = [](FakeStep& s) {
        s.MarkForceBypassThisCycle();
        return s.SetResultOk(1);
    };
    for (const char* name : {"S1", "S2", "S3", "S4", "S5"}) Add(name, Cat::Special);
    Add("U", Cat::Utility);
    // C would set its bypass in its check too, but the decision not to ask it is taken before.
    auto* c = Add("C", Cat::Utility);
    c->check = b->check;
    AddAgain(c);
    AddAgain(b);
    Add("S6", Cat::FollowUp);

    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran, (Names{"B", "S1", "S2", "S3", "S4", "S5", "B", "S6"}));
    EXPECT_EQ(journal.checked, journal.ran);
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Chạm quota 5 của 4 category đầu"));

    // The bypass lasts one run: the next run clears it before its first step.
    profile->steps.clear();
    for (const char* name : {"S1", "S2", "S3", "S4", "S5"}) Add(name, Cat::Special);
    AddAgain(b);
    journal = {};
    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran, (Names{"S1", "S2", "S3", "S4", "S5"}));
}

TEST_F(HomeFlowTest, AStepThatOpensNothingIsNotCounted) {
    // Eight steps that mark the skip, then one more: nothing was counted, so it still runs.
    for (int i = 0; i < 8; ++i) {
        Add("Quiet" + std::to_string(i), Cat::Utility)->onRun = [](FakeStep& s) {
            s.MarkSkipShowCountThisRun();
        };
    }
    Add("Last", Cat::Utility);
    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran.size(), 9u);
    EXPECT_FALSE(manager->IsShowLimitReached);
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Step Quiet0 không hiện popup -> không tính vào số popup đã show"));

    // The skip is cleared at every check: the same steps count the next time they do not mark it.
    for (const auto& step : profile->steps) static_cast<FakeStep*>(step.Get())->onRun = nullptr;
    journal = {};
    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran.size(), 8u);
    EXPECT_TRUE(manager->IsShowLimitReached);
}

// ---- order ----

TEST_F(HomeFlowTest, StepsOfTheSameFeatureArePulledBehindTheOneThatRuns) {
    Add("P", Cat::Special, Feature::DailyReward);
    Add("Q", Cat::Special);
    Add("R", Cat::Special, Feature::DailyReward);
    AddEmpty();
    Add("S", Cat::Utility, Feature::DailyReward);
    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran, (Names{"P", "R", "S", "Q"}));
    EXPECT_EQ(ProfileNames(), (Names{"P", "Q", "R", "-", "S"}));
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Kéo các step có cùng feature DailyReward"));
}

TEST_F(HomeFlowTest, AFeatureIsOnlyPulledForwardWhenItsStepRuns) {
    Add("P", Cat::Special, Feature::DailyReward)->check = [](FakeStep&) { return false; };
    Add("Q", Cat::Special);
    Add("R", Cat::Special, Feature::DailyReward);
    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran, (Names{"Q", "R"}));
}

TEST_F(HomeFlowTest, DynamicStepsMoveBehindTheLastFixedStepOfTheirRuntimeCategory) {
    auto dynamic = [&](const char* name, Cat base, Cat runtime) {
        auto* step = Add(name, base);
        step->hasDynamicCategory = true;
        step->runtimeCategory = runtime;
        return step;
    };
    dynamic("D0", Cat::Special, Cat::Utility);  // moves later, behind U1
    Add("E1", Cat::EventFeature);
    Add("E2", Cat::EventFeature);
    Add("R1", Cat::RecurringFeature);
    Add("U1", Cat::Utility);
    dynamic("D1", Cat::Utility, Cat::EventFeature);
    AddEmpty();
    dynamic("D2", Cat::Utility, Cat::EventFeature);  // D1 and D2 keep their profile order
    dynamic("X", Cat::Utility, Cat::Special)->ignoreCategoryOrder = true;  // never moved
    dynamic("Y", Cat::Utility, Cat::Utility);                              // nothing changed
    dynamic("D3", Cat::Utility, Cat::Special);  // no fixed step that low: to the front

    // Order only: past the quotas (five of these are top four at run time).
    for (const auto& step : profile->steps)
        if (step) static_cast<FakeStep*>(step.Get())->forced = true;
    const Names before = ProfileNames();
    ASSERT_TRUE(RunFlow());
    EXPECT_EQ(journal.ran, (Names{"D3", "E1", "E2", "D1", "D2", "R1", "U1", "D0", "X", "Y"}));
    EXPECT_EQ(ProfileNames(), before);
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Dynamic category: D1 base=Utility -> runtime=EventFeature"));
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Move D1 from 7 -> 4 (cat=EventFeature)"));
}

TEST_F(HomeFlowTest, HasExecutableStepAsksInProfileOrderWithoutQuotas) {
    Add("No", Cat::Utility)->check = [](FakeStep&) { return false; };
    AddEmpty();
    Add("Yes", Cat::Utility);
    Add("Later", Cat::Utility);
    EXPECT_TRUE(manager->HasExecutableStep(HomeFlowTrigger::GameToHome));
    EXPECT_TRUE(manager->IsGameToHome());
    EXPECT_EQ(journal.checked, (Names{"No", "Yes"}));
    EXPECT_TRUE(journal.ran.empty());

    manager->flowProfile = nullptr;
    EXPECT_FALSE(manager->HasExecutableStep(HomeFlowTrigger::EntryToHome));
    manager->MarkFlowPending();
    StartFlow();  // ends at once, no longer pending
    EXPECT_FALSE(manager->IsRunningOrPendingFlow());
}

// ---- restart and completion ----

TEST_F(HomeFlowTest, StartFlowDuringARunRestartsFromTheFirstStepWithFreshCounters) {
    for (int i = 1; i <= 8; ++i) Add("U" + std::to_string(i), Cat::Utility);
    static_cast<FakeStep*>(profile->steps[1].Get())->frames = 20;
    int completed = 0;
    platform::Delegate<> onCompleted([&] { ++completed; });
    manager->OnFlowCompleted.Add(onCompleted);

    StartFlow();
    ASSERT_TRUE(engine->RunUntil([&] { return journal.ran.size() == 2; }, 100));
    StartFlow();
    ASSERT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 600));

    // With the first run's popup still counted the eighth step of the new run would be the ninth.
    const Names again(journal.ran.begin() + 2, journal.ran.end());
    EXPECT_EQ(again, (Names{"U1", "U2", "U3", "U4", "U5", "U6", "U7", "U8"}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(manager->CurrentStep(), nullptr);
    // The old run's step routine was left to finish on its own.
    engine->RunFrames(30);
    EXPECT_EQ(std::count(journal.finished.begin(), journal.finished.end(), "U2"), 2);
}

// ---- pausing ----

TEST_F(HomeFlowTest, APauseHoldsTheFlowBetweenStepsButNotTheStepsOwnRoutine) {
    std::function<void()> resume;
    auto* a = Add("A", Cat::Utility);
    a->frames = 3;
    a->onRun = [&](FakeStep&) { resume = manager->PauseCurrentFlow("purchase"); };
    Add("B", Cat::Utility);

    StartFlow();
    ASSERT_TRUE(static_cast<bool>(resume));
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_FALSE(static_cast<bool>(manager->PauseCurrentFlow("again")));  // already paused
    engine->RunFrames(30);
    EXPECT_EQ(journal.finished, (Names{"A"}));  // the step's routine went on
    EXPECT_EQ(journal.ran, (Names{"A"}));       // the flow did not
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Paused at FakeStep (purchase)"));

    resume();
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Resumed at FakeStep (purchase)"));
    ASSERT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 30));
    EXPECT_EQ(journal.ran, (Names{"A", "B"}));
    EXPECT_FALSE(static_cast<bool>(manager->PauseCurrentFlow("idle")));  // no flow runs
}

TEST_F(HomeFlowTest, PauseByClassAndTheResumeActionOnlyActOnTheirOwnStep) {
    std::function<void()> resumeA;
    auto* a = Add("A", Cat::Utility);
    a->onRun = [&](FakeStep&) { resumeA = manager->PauseCurrentFlow("reward"); };
    auto* b = Add<OtherStep>("B", Cat::Utility);
    b->onRun = [&](FakeStep&) {
        manager->PauseFlow<FakeStep>("wrong class");  // the current step is an OtherStep
        EXPECT_FALSE(manager->IsPaused());
        manager->PauseFlow<OtherStep>("own class");
    };
    Add("C", Cat::Utility);

    StartFlow();
    manager->ResumeFlow<FakeStep>("popup closed");
    ASSERT_TRUE(engine->RunUntil([&] { return journal.ran.size() == 2; }, 30));
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Paused by OtherStep (own class)"));

    resumeA();  // paused at B now: the action of A does nothing
    manager->ResumeFlow<FakeStep>("wrong class");
    engine->RunFrames(10);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(journal.ran, (Names{"A", "B"}));

    manager->ResumeFlow<OtherStep>("done");
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Resumed by OtherStep (done)"));
    ASSERT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 30));
    EXPECT_EQ(journal.ran, (Names{"A", "B", "C"}));
}

// ---- the instance and home entries ----

TEST_F(HomeFlowTest, OneManagerCountsHomeEntriesOnThePrePhase) {
    platform::Ref<platform::GameObject> second = platform::GameObject::Create("Second");
    second->AddComponent<HomeFlowManager>();
    engine->RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(HomeFlowManager::Instance(), manager);

    manager->IsShowLimitReached = true;
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
    EXPECT_EQ(manager->HomeVisitCount, 0);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    EXPECT_EQ(manager->HomeVisitCount, 1);
    EXPECT_FALSE(manager->IsShowLimitReached);

    platform::Object::Destroy(&manager->gameObject());
    engine->RunFrames(1);
    EXPECT_FALSE(HomeFlowManager::HasInstance());
    // Raising the phase after the manager is gone reaches no freed manager.
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
}

}  // namespace
}  // namespace flow_test
