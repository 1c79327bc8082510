// The Thanksgiving home-flow steps: the edition's first visit and the daily reminder by the local
// day (a visit after midnight shows again), what a refused clock stops, the end step only on
// entering home, and the reward steps holding the flow until the presentation is over, on a
// stand-in event screen and stand-in presentations.
#include "events/seasonal/ThanksGivingStepSO.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ThanksGivingFixture.h"
#include "framework/time/TrustTimeProvider.h"
#include "home/flow/HomeFlowManager.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/ui/RectTransform.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace thanksgiving_test {
namespace {

using Reason = ThanksGivingStepSO::Reason;
using platform::TimeSpan;

// The event's screen as far as the steps see it: it stamps the day it opened, as the real one does.
class StandInScreen : public FrameBase {
  public:
    // The stamp belongs to the screen and not to the step, so opening it from the home button also
    // uses up that day's reminder. Without a player record the screen still shows and nothing is
    // stamped.
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        FrameBase::OnShow(std::move(onCompleted), instant);
        if (GameData* data = GameData::Instance()) data->SetLastShowThanksGivingDate(ThanksGivingTimeProvider::Now());
    }
};

// Has no behaviour of its own; it is there so that the tests have a component to start coroutines
// on.
class Host : public platform::Behaviour {};

class NextStep : public HomeFlowStepSO {
  public:
    // Has to be set before the step runs, because OnExecute writes through it without a check.
    int* ran = nullptr;
    // Says yes whatever the trigger, so it stands for any step that would follow in a real flow,
    // and its counter shows whether the flow got past the step under test.
    bool OnCanExecute() override { return SetResultOk(0); }
    platform::Routine OnExecute() override {
        ++*ran;
        co_return;
    }
};

// Sets the flag only after the inner routine has finished, which lets a test tell a step that is
// waiting from one that is done. The flag is held by pointer and must outlive the coroutine.
platform::Routine RunToEnd(platform::Routine routine, bool* done) {
    co_await std::move(routine);
    *done = true;
}

class ThanksGivingStepsTest : public ThanksGivingFixture {
  protected:
    void SetUp() override {
        ThanksGivingFixture::SetUp();
        platform::Templates::Register(
            ThanksGivingStepSO::PopupName, [](platform::GameObject& root) { root.AddComponent<StandInScreen>(); },
            platform::Templates::TransformOf<platform::RectTransform>());
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        mainStep = platform::ScriptableObject::CreateInstance<ThanksGivingStepSO>();
        finalStep = platform::ScriptableObject::CreateInstance<ThanksGivingFinalRewardStepSO>();
        endStep = platform::ScriptableObject::CreateInstance<ThanksGivingEndStepSO>();
        RewardTypeHandler handler;
        // Notes the amount and the placement, such as 2@thanksgiving_event_stage_1, and reports
        // the grant as successful. It captures the fixture, so TearDown must take it out again.
        handler.grant = [this](const Reward& r, const RewardGrant& g) {
            packs.push_back(std::to_string(r.amount) + "@" + g.placement);
            return true;
        };
        RewardTypeHandlers().Add(Reward::Type::CASilver, std::move(handler));
    }
    void TearDown() override {
        // The presentation is a static that may hold a lambda over this fixture, so it is cleared
        // before anything else is torn down.
        ThanksGivingRewardPresentation::present = nullptr;
        RewardTypeHandlers().Remove(Reward::Type::CASilver);
        platform::Templates::Unregister(ThanksGivingStepSO::PopupName);
        ThanksGivingFixture::TearDown();
    }

    StandInScreen* Screen() { return FrameManager::Instance()->CheckShowingFrame<StandInScreen>(); }
    // The step's check and, when it says yes, its reason.
    std::optional<int32_t> Check(HomeFlowStepSO* step) {
        // The reason is read only after the step has agreed to run; an empty result means that it
        // declined.
        if (!step->CanExecute()) return std::nullopt;
        return step->GetReason();
    }
    // One stage of one booster, the final reward 500 coins.
    void OneStage() {
        config->stages = {Stage(0, {Mission(MissionType::UseBooster, 1)}, 100)};
        config->finalReward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 500)};
    }
    void FinishEveryStage() {
        // Expects OneStage and Enter to have run. One booster meets the single target and the
        // claim finishes the only stage, which leaves the final reward waiting but unpaid.
        ThanksGivingService::OnUseBooster(1);
        ThanksGivingService::StageCompletion completion;
        ThanksGivingService::ClaimMission(config->stages[0].GameMission[0].get(), completion);
        ASSERT_TRUE(ThanksGivingService::HasPendingFinalRewardPopup());
    }
    // A flow of the step and one after it, entering home or back from a level.
    HomeFlowManager* Flow(HomeFlowStepSO* step) {
        auto* manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* next = platform::ScriptableObject::CreateInstance<NextStep>();
        next->stepName = "Next";
        next->ran = &nextRan;
        // Only the end step and the final reward step are passed in, so two names are enough here;
        // another step would get the wrong one.
        step->stepName = step == endStep ? ThanksGivingEndStepSO::StepName : ThanksGivingFinalRewardStepSO::StepName;
        profile->steps = {platform::Ref<HomeFlowStepSO>(step), platform::Ref<HomeFlowStepSO>(next)};
        manager->flowProfile = profile;
        return manager;
    }
    // A presentation that keeps its finish until the test runs or drops it.
    void HoldingPresentation() {
        // Keeps what it was shown and returns without running the finish. The popup is read from
        // the fixture at the time of the call, so a test can create it after or before this.
        ThanksGivingRewardPresentation::present = [this](const std::vector<Reward>& rewards,
                                                         std::function<void()> onFinished,
                                                         const std::string& placement) {
            presented = rewards;
            presentedAt = placement;
            // Read while the presentation starts, which shows whether the coins were already in
            // the record by then.
            coinsWhenPresented = GameData::Instance()->Coin();
            held = std::move(onFinished);
            return popup;
        };
    }

    platform::ScopedLogCapture log;
    Host* host = nullptr;
    ThanksGivingStepSO* mainStep = nullptr;
    ThanksGivingFinalRewardStepSO* finalStep = nullptr;
    ThanksGivingEndStepSO* endStep = nullptr;
    PurchaseSuccessPopup* popup = nullptr;
    std::function<void()> held;
    std::vector<Reward> presented;
    std::string presentedAt;
    int32_t coinsWhenPresented = 0;
    std::vector<std::string> packs;
    int nextRan = 0;
};

// Drives the step by hand, without a flow around it: the check, the opening, the wait for the
// screen to hide, and a second check on the same day.
TEST_F(ThanksGivingStepsTest, AnEditionsFirstVisitShowsTheScreenOnceAndConsumesTheJustStartedFlag) {
    // Seen in the last edition: the new edition shows the tutorial again, so this is a first show.
    GameData::Instance()->SetIsShowedThanksGivingTutorial(true);
    // Starts from Click, so that Auto afterwards can only come from the step's own run.
    Feature().SetOpenType(FeatureData::OpenTypeEnum::Click);
    ASSERT_TRUE(Enter());
    EXPECT_EQ(Check(mainStep), static_cast<int32_t>(Reason::FirstTime));
    EXPECT_TRUE(log->Contains("ThanksGivingStepSO - OnCanExecute: first time show"));

    bool done = false;
    host->StartCoroutine(RunToEnd(mainStep->Execute(), &done));
    engine->RunFrames(3);
    ASSERT_NE(Screen(), nullptr) << "pushed under \"ThanksGivingPopupOptimize\"";
    EXPECT_FALSE(done) << "waits until the screen hides";
    EXPECT_FALSE(cycles->HasJustStartedFlag(ThanksGivingService::EventId));
    EXPECT_EQ(Feature().OpenType, FeatureData::OpenTypeEnum::Auto) << "opened by the flow";
    // Hiding is what lets the step finish; until then its routine stays suspended, however many
    // frames pass.
    Screen()->Hide(nullptr, /*instant=*/true);
    ASSERT_TRUE(engine->RunUntil([&] { return done; }, 10));
    EXPECT_EQ(Check(mainStep), std::nullopt) << "shown today already";
}

TEST_F(ThanksGivingStepsTest, AScreenOpenedAt23ShowsAgainOnTheFirstVisitAfterMidnight) {
    ASSERT_TRUE(Enter());
    // A flag still standing would make the first visit a first show and hide the daily rule being
    // tested.
    cycles->ConsumeJustStartedFlag(ThanksGivingService::EventId);  // the first show was earlier
    SetNow(Local(11, 22, 23));
    // Pushes the screen by name without the step, so the day is stamped by the opening alone.
    FrameManager::Instance()->Push<FrameBase>(ThanksGivingStepSO::PopupName);  // the home button
    ASSERT_NE(Screen(), nullptr);
    Screen()->Hide(nullptr, /*instant=*/true);
    struct Visit {
        DateTime at;
        std::optional<int32_t> reason;
    };
    // The comparison is by calendar day and not by hours passed. From 23:00 to 00:05 is only 65
    // minutes, yet the reminder is due; at 09:00 it isn't, because the visit at 00:05 already
    // counted for the 23rd.
    const Visit visits[] = {
        {Local(11, 22, 23, 30), std::nullopt},
        {Local(11, 23, 0, 5), static_cast<int32_t>(Reason::DailyReminder)},
        {Local(11, 23, 9), std::nullopt},  // the reminder's own opening stamped the day
        {Local(11, 24, 0, 1), static_cast<int32_t>(Reason::DailyReminder)},
    };
    for (const Visit& visit : visits) {
        SetNow(visit.at);
        const std::optional<int32_t> reason = Check(mainStep);
        EXPECT_EQ(reason, visit.reason) << visit.at.ToString("o");
        // Only a visit with a reason opens the screen, so a declined visit leaves the stamp as it
        // was for the next row.
        if (!reason) continue;
        bool done = false;
        host->StartCoroutine(RunToEnd(mainStep->Execute(), &done));
        engine->RunFrames(2);
        ASSERT_NE(Screen(), nullptr) << visit.at.ToString("o");
        Screen()->Hide(nullptr, /*instant=*/true);
        ASSERT_TRUE(engine->RunUntil([&] { return done; }, 10));
    }
    EXPECT_TRUE(log->Contains("ThanksGivingStepSO - OnCanExecute: daily reminder show"));
}

// The steps are only asked, never run, so the waiting final reward is still there in each phase
// and the clock is the one thing that changes.
TEST_F(ThanksGivingStepsTest, ARefusedClockStopsTheScreenAndTheFinalRewardButNotTheSettlement) {
    OneStage();
    ASSERT_TRUE(Enter());
    cycles->ConsumeJustStartedFlag(ThanksGivingService::EventId);
    FinishEveryStage();
    // Trusted time stays at this instant while the phases move the device clock: one hour ahead is
    // 3600 seconds, far over the 300 allowed.
    const DateTime trusted = Local(11, 21);
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(trusted.ToUniversalTime()));
    ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    struct Phase {
        const char* what;
        DateTime device;
        bool screen, finalReward, settlement;
    };
    // In the middle phase the clock agrees and the main screen still declines, because the waiting
    // final reward takes its place. In the last one the clock is days ahead and the settlement
    // goes on regardless, so a refused clock can't cost the player an owed reward.
    const Phase phases[] = {
        {"running, the final reward waits, the clock an hour ahead", trusted + TimeSpan::FromHours(1), false, false,
         false},
        {"running, the final reward waits, the clock agrees", trusted, false, true, false},
        {"ended with the final reward owed, the clock days ahead", Local(12, 2), false, false, true},
    };
    for (const Phase& phase : phases) {
        SetNow(phase.device);
        EXPECT_EQ(mainStep->CanExecute(), phase.screen) << phase.what;
        EXPECT_EQ(finalStep->CanExecute(), phase.finalReward) << phase.what;
        EXPECT_EQ(endStep->CanExecute(), phase.settlement) << phase.what;
    }
    EXPECT_TRUE(log->Contains("ThanksGivingStepSO - OnCanExecute: blocked by time cheat"));
}

// The flow has to go on however the presentation ends: its finish is run, there is nothing to
// show, or the finish is destroyed without being run.
TEST_F(ThanksGivingStepsTest, TheFinalRewardHoldsTheFlowUntilTheIconsLandOrThePresentationLetsGo) {
    OneStage();
    ASSERT_TRUE(Enter());
    cycles->ConsumeJustStartedFlag(ThanksGivingService::EventId);
    FinishEveryStage();
    popup = platform::GameObject::Create("Success")->AddComponent<PurchaseSuccessPopup>();
    HomeFlowManager* manager = Flow(finalStep);
    enum class Ending { Lands, NotShown, DroppedUnrun };
    struct Case {
        const char* what;
        Ending ending;
    };
    const Case cases[] = {
        {"the icons land", Ending::Lands},
        {"nothing could be shown", Ending::NotShown},
        {"the presentation let its finish go", Ending::DroppedUnrun},
    };
    for (const Case& c : cases) {
        // The final reward waits again, with card packs an earlier version left owed.
        auto payload = ThanksGivingService::FindPayLoad();
        // Undoes the claim of the previous case and puts the popup back, so that each case grants
        // the final reward afresh.
        payload->claimedFinalReward = false;
        payload->pendingFinalRewardPopup = true;
        ThanksGivingService::SavePayLoad(payload);
        engine->Store()->SetString(ThanksGivingService::PendingCardPackRewardsKey, "13:2");
        packs.clear();
        nextRan = 0;
        // Taken anew in each case, since the coins of the earlier cases stay in the record.
        const int32_t coins = GameData::Instance()->Coin();
        HoldingPresentation();
        // Replaces the holding presentation with one that returns null and lets the finish go at
        // once, so the flow never has a reason to stay paused.
        if (c.ending == Ending::NotShown)
            ThanksGivingRewardPresentation::present = [](const std::vector<Reward>&, std::function<void()>,
                                                         const std::string&) -> PurchaseSuccessPopup* {
                return nullptr;
            };

        host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::EntryToHome));
        if (c.ending != Ending::NotShown) {
            engine->RunFrames(20);
            EXPECT_EQ(presented, std::vector<Reward>{Reward(Reward::Type::Coins, 500)}) << c.what;
            // There is one stage, so the final reward is placed at stage_2, while the owed packs
            // below go to the last stage itself, stage_1.
            EXPECT_EQ(presentedAt, "thanksgiving_event_stage_2") << c.what;
            EXPECT_EQ(coinsWhenPresented, coins + 500) << c.what << ": granted before it is presented";
            EXPECT_TRUE(manager->IsPaused()) << c.what;
            EXPECT_EQ(nextRan, 0) << c.what << ": the flow waits";
            EXPECT_TRUE(packs.empty()) << c.what << ": owed packs come after the presentation";
            if (c.ending == Ending::Lands) {
                held();
                held = nullptr;
            } else {
                // Dropping the function destroys it without a call. The flow must take that as an
                // ending too, or home would stay paused for good.
                held = nullptr;
            }
        }
        ASSERT_TRUE(engine->RunUntil([&] { return nextRan == 1; }, 60)) << c.what;
        EXPECT_FALSE(manager->IsPaused()) << c.what;
        EXPECT_EQ(packs, V{"2@thanksgiving_event_stage_1"}) << c.what;
        EXPECT_FALSE(ThanksGivingService::HasPendingFinalRewardPopup()) << c.what;
        EXPECT_EQ(GameData::Instance()->Coin(), coins + 500) << c.what << ": granted once";
        // The manager is shared by the cases, so the running flow has to end before the next one
        // starts.
        ASSERT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 60)) << c.what;
    }
    EXPECT_TRUE(log->Contains("ThanksGiving grand prize granted"));
}

// Covers the settlement through the flow: which trigger allows it, that it holds the next step
// back, and that the edition is marked as done.
TEST_F(ThanksGivingStepsTest, TheSettlementRunsOnEnteringHomeNotOnTheWayBackFromALevel) {
    OneStage();
    ASSERT_TRUE(Enter());
    ThanksGivingService::OnUseBooster(1);  // reached, never claimed
    SetNow(Local(12, 2));
    HomeFlowManager* manager = Flow(endStep);
    // Asked with the end step alone: the step after it would say yes to any trigger.
    HomeFlowProfile* profile = manager->flowProfile.Get();
    // The full list is copied before it is cut down to the end step and put back afterwards,
    // because the flow started below needs the step that follows.
    const auto steps = profile->steps;
    profile->steps = {steps[0]};
    EXPECT_FALSE(manager->HasExecutableStep(HomeFlowTrigger::GameToHome));
    EXPECT_TRUE(manager->HasExecutableStep(HomeFlowTrigger::EntryToHome));
    profile->steps = steps;

    popup = platform::GameObject::Create("Success")->AddComponent<PurchaseSuccessPopup>();
    HoldingPresentation();
    host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::EntryToHome));
    engine->RunFrames(20);
    // The reached stage and the final reward arrive in one presentation, in the order in which
    // they were earned: 100 for the stage, then 500.
    EXPECT_EQ(presented, (std::vector<Reward>{Reward(Reward::Type::Coins, 100), Reward(Reward::Type::Coins, 500)}));
    EXPECT_EQ(presentedAt, "thanksgiving_event_end_compensation");
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(nextRan, 0);
    // Stops the test if nothing was presented; calling an empty function would throw instead of
    // giving a readable failure.
    ASSERT_TRUE(held);
    held();
    ASSERT_TRUE(engine->RunUntil([&] { return nextRan == 1; }, 60));
    EXPECT_TRUE(log->Contains("ThanksGiving end event rewards granted"));
    EXPECT_TRUE(ThanksGivingService::FindPayLoad()->endEventCompensationDone);
    EXPECT_FALSE(endStep->CanExecute()) << "settled once";
}

}  // namespace
}  // namespace thanksgiving_test
