// The umbrella missions' home-flow steps over a joined 1..15 June cycle: the start step's first
// show (open type Auto, the just-started flag consumed) and daily reminder by the local day, the
// gates that hold it back, and the end step's hand-out shown in one presentation that holds the
// flow until it hides (or, with a card pack waiting, until its pack opening has finished).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UmbrellaTrackingFixture.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/CycleSchedule.h"
#include "events/seasonal/umbrella/UmbrellaStepSO.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Templates.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace umbrella_tracking_test {
namespace {

using cycle_test::Local;
using Reason = UmbrellaStepSO::Reason;

// The popup as far as the steps see it: it stamps the day it opened, as the real one does.
class StandInPopup : public UmbrellaPopup {
  public:
    // Awake and Start are emptied because the template below puts this component on a bare object
    // without any of the real popup's views.
    void Awake() override {}
    void Start() override {}
    // Goes straight to FrameBase, past the real popup's own OnShow. The date comes from the
    // service's clock, which the tests move, and the start step later compares it with the current
    // day.
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        FrameBase::OnShow(std::move(onCompleted), instant);
        GameData::Instance()->SetLastShowUmbrellaDate(UmbrellaServiceOps::Current().Now());
    }
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override {
        FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    }
};

// An empty behaviour whose only use is to run the tests' coroutines.
class Host : public platform::Behaviour {};

// Stands behind the end step in the flow. It can always run, so its count stays at 0 exactly as
// long as the step before it holds the flow.
class NextStep : public HomeFlowStepSO {
  public:
    // Must be set before the flow starts, since the run increments through it without a check.
    int* ran = nullptr;
    bool OnCanExecute() override { return SetResultOk(0); }
    platform::Routine OnExecute() override {
        ++*ran;
        co_return;
    }
};

// Takes the routine by value, so the coroutine owns it until it has finished. The flag belongs to
// the caller and must outlive the run. It turns true only after the awaited step has ended, which
// tells a waiting step from a finished one.
platform::Routine RunToEnd(platform::Routine routine, bool* done) {
    co_await std::move(routine);
    *done = true;
}

class UmbrellaStepsTest : public UmbrellaTrackingFixture {
  protected:
    // The clock is set before the join, so that 2 June falls inside the cycle being joined. The
    // steps are created only once the manager and the templates stand.
    void SetUp() override {
        UmbrellaTrackingFixture::SetUp();
        SetLocalNow(Local(2026, 6, 2, 10));
        auto schedule = std::make_shared<SeasonalSchedule>();
        schedule->eventStartTime = Local(2026, 6, 1, 0).ToUnixTimeSeconds();
        // The end is midnight at the start of the 15th: 14 June 23:00 still belongs to the cycle,
        // while 15 June 10:00 is already after it.
        schedule->eventEndTime = Local(2026, 6, 15, 0).ToUnixTimeSeconds();
        MakeManager({cycle_test::Config("party_duties", schedule)});
        ASSERT_TRUE(manager->EnsureJoined("party_duties"));
        popupWasRegistered = platform::Templates::Has(UmbrellaPopup::TemplateName);
        platform::Templates::Unregister(UmbrellaPopup::TemplateName);
        UiTemplate::RegisterOnce(UmbrellaPopup::TemplateName, [](platform::GameObject& root) {
            root.AddComponent<StandInPopup>();
            root.SetActive(false);
        });
        // The presentation is the real one. It is removed again afterwards only if it was not
        // registered before this test.
        presentationWasRegistered = platform::Templates::Has(PurchaseSuccessPopup::TemplateName);
        PurchaseSuccessPopup::RegisterTemplate();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        start = platform::ScriptableObject::CreateInstance<UmbrellaStepSO>();
        end = platform::ScriptableObject::CreateInstance<UmbrellaEndStepSO>();
        end->stepName = "UmbrellaEndStepSO";
        Metricove::Instance();
        UmbrellaEndStepSO::OnEndRewardsGranted.Add(granted);
    }
    void TearDown() override {
        // The event is static and outlives the fixture, while the delegate captures this. Left in
        // place, it would be called on a destroyed object by a later test.
        UmbrellaEndStepSO::OnEndRewardsGranted.Remove(granted);
        if (!presentationWasRegistered) platform::Templates::Unregister(PurchaseSuccessPopup::TemplateName);
        platform::Templates::Unregister(UmbrellaPopup::TemplateName);
        if (popupWasRegistered) UmbrellaPopup::RegisterTemplates();
        UmbrellaTrackingFixture::TearDown();
    }

    // Asks in the order the flow needs: CanExecute decides and leaves the reason behind, so
    // GetReason is read only after a yes. An empty result means the step would not run.
    std::optional<int32_t> Check(HomeFlowStepSO* step) {
        if (!step->CanExecute()) return std::nullopt;
        return step->GetReason();
    }
    static StandInPopup* Popup() { return FrameManager::Instance()->CheckShowingFrame<StandInPopup>(); }
    static PurchaseSuccessPopup* Presentation() {
        return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    }
    static FeatureData& Feature() { return *Metricove::Data().GetFeatureData(FeatureType::party_duties); }
    // The flow of the end step and one after it.
    HomeFlowManager* Flow() {
        auto* flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* next = platform::ScriptableObject::CreateInstance<NextStep>();
        next->stepName = "Next";
        // The counter lives in the fixture, so the tests can read it without holding on to the
        // step.
        next->ran = &nextRan;
        profile->steps = {platform::Ref<HomeFlowStepSO>(end), platform::Ref<HomeFlowStepSO>(next)};
        flow->flowProfile = profile;
        return flow;
    }
    // The cycle over, box 2 left unopened.
    void EndedWithABoxLeft() {
        // Ten hours past the end of the cycle. The two fake values then say that a box is still
        // due and what claiming everything will hand out.
        SetLocalNow(Local(2026, 6, 15, 10));
        fake.boxClaimable = true;
        fake.endRewards = {Reward(Reward::Type::Coins, 300), Reward(Reward::Type::AddSlot, 2)};
    }

    Host* host = nullptr;
    UmbrellaStepSO* start = nullptr;
    UmbrellaEndStepSO* end = nullptr;
    bool popupWasRegistered = false;
    bool presentationWasRegistered = false;
    int nextRan = 0;
    // One entry per raised event, so a second hand-out would show up as a second list and not
    // merge into the first.
    std::vector<std::vector<Reward>> grants;
    platform::Delegate<const std::vector<Reward>&> granted{
        [this](const std::vector<Reward>& rewards) { grants.push_back(rewards); }};
};

// ---------------------------------------------------------------- the start step

TEST_F(UmbrellaStepsTest, TheCyclesFirstVisitOpensThePopupOnceByTheFlowAndConsumesTheJustStartedFlag) {
    manager->RiserJustStartedFlag("party_duties");
    // Set to the other value beforehand, so that the Auto expected below can only have been
    // written by the step.
    Feature().SetOpenType(FeatureData::OpenTypeEnum::Click);
    EXPECT_EQ(Check(start), static_cast<int32_t>(Reason::FirstTime));
    EXPECT_TRUE(log->Contains(UmbrellaStepSO::FirstTimeLog));

    bool done = false;
    host->StartCoroutine(RunToEnd(start->Execute(), &done));
    engine->RunFrames(3);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(done) << "waits until the popup hides";
    // The flag is consumed while the popup is still open, not when it hides. A run cut short at
    // this point would not announce the first visit twice.
    EXPECT_FALSE(manager->HasJustStartedFlag("party_duties"));
    EXPECT_EQ(Feature().OpenType, FeatureData::OpenTypeEnum::Auto);
    Popup()->Hide(nullptr, /*instant=*/true);
    ASSERT_TRUE(engine->RunUntil([&] { return done; }, 10));
    EXPECT_EQ(Check(start), std::nullopt) << "shown today";

    // Only 14 hours and 5 minutes after the popup was shown at 10:00, so the reminder goes by the
    // change of the local date and not by 24 hours having passed.
    SetLocalNow(Local(2026, 6, 3, 0, 5));
    EXPECT_EQ(Check(start), static_cast<int32_t>(Reason::DailyReminder)) << "the first visit after midnight";
    EXPECT_TRUE(log->Contains(UmbrellaStepSO::DailyReminderLog));
}

TEST_F(UmbrellaStepsTest, TheDailyReminderWaitsForTheCardSeasonsStartPopupAndAValidClock) {
    // Yesterday evening, 12 hours before the fixture's time, which makes the reminder due unless
    // one of the cases holds it back.
    GameData::Instance()->SetLastShowUmbrellaDate(Local(2026, 6, 1, 22));
    bool season = false;
    UmbrellaCardHooks::isInEvent = [&season] { return season; };
    struct Case {
        const char* what;
        std::function<void()> set;
        bool shows;
    };
    const Case cases[] = {
        {"shown yesterday", [] {}, true},
        {"the event inactive", [this] { fake.active = false; }, false},
        {"a card season before its start popup", [&season] { season = true; }, false},
        {"a card season after its start popup",
         [&season] {
             season = true;
             // This flag is what tells the step that the season's start popup has been dealt with.
             // While a season runs and the flag is unset, the reminder gives way.
             GameData::Instance()->SetIsClaimFreeStartSeason(true);
         },
         true},
        {"the clock turned back", [this] { fake.blocked = true; }, false},
        {"the cycle over by time", [] { SetLocalNow(Local(2026, 6, 15, 10)); }, false},
        {"the help never seen, but no cycle just started", [] { GameData::Instance()->SetIsShowedUmbrellaTutorial(false); }, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a state in which the reminder is due and then changes one thing,
        // so its result does not depend on the case before. The tutorial flag needs no reset
        // because only the last case changes it.
        fake.active = true;
        fake.blocked = false;
        season = false;
        GameData::Instance()->SetIsClaimFreeStartSeason(false);
        SetLocalNow(Local(2026, 6, 2, 10));
        c.set();
        EXPECT_EQ(Check(start), c.shows ? std::optional<int32_t>(static_cast<int32_t>(Reason::DailyReminder))
                                         : std::nullopt)
            << c.what;
    }
}

// The step asks again when it runs, since time can pass between the check and the run. It must
// then end at once so as not to block the flow, and leave the flag for a later visit, which can
// still be the first.
TEST_F(UmbrellaStepsTest, AStepWhoseEventWentAwayBeforeItsRunOpensNothingAndKeepsTheFlag) {
    manager->RiserJustStartedFlag("party_duties");
    ASSERT_EQ(Check(start), static_cast<int32_t>(Reason::FirstTime));
    fake.canOpen = false;
    bool done = false;
    host->StartCoroutine(RunToEnd(start->Execute(), &done));
    engine->RunFrames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(manager->HasJustStartedFlag("party_duties"));
}

// ---------------------------------------------------------------- the end step

TEST_F(UmbrellaStepsTest, TheEndStepRunsOnlyForAnEndedCycleWithSomethingLeftToHandOut) {
    struct Case {
        const char* what;
        std::function<void()> set;
        bool runs;
    };
    const Case cases[] = {
        {"a box left after the end", [] {}, true},
        {"the final reward left after the end",
         [this] {
             fake.boxClaimable = false;
             fake.allStagesDone = true;
         },
         true},
        {"every stage done and the final reward taken",
         [this] {
             fake.boxClaimable = false;
             fake.allStagesDone = true;
             fake.payload->claimedFinalReward = true;
         },
         false},
        {"nothing left", [this] { fake.boxClaimable = false; }, false},
        {"the cycle still running", [] { SetLocalNow(Local(2026, 6, 14, 23)); }, false},
        {"the event switched off", [this] { fake.enable = false; }, false},
        {"no record", [this] { fake.payload.reset(); }, false},
    };
    for (const Case& c : cases) {
        fake.enable = true;
        fake.allStagesDone = false;
        // A new record for each case, because one case marks the final reward as taken and another
        // removes the record altogether.
        fake.payload = std::make_shared<UmbrellaPayload>();
        // The common state comes before the case's own change, which can then overwrite the clock
        // or the open box.
        EndedWithABoxLeft();
        c.set();
        EXPECT_EQ(Check(end), c.runs ? std::optional<int32_t>(1) : std::nullopt) << c.what;
    }
}

// The rewards are granted and the session wiped before the presentation appears, so what is shown
// has already been paid. Hiding it only closes the hand-out and lets the flow go on.
TEST_F(UmbrellaStepsTest, TheHandOutIsShownOnceAndTheFlowResumesWhenThePresentationHides) {
    EndedWithABoxLeft();
    HomeFlowManager* flow = Flow();
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    engine->RunFrames(5);
    const std::vector<Reward> expected{Reward(Reward::Type::Coins, 300), Reward(Reward::Type::AddSlot, 2)};
    // A single entry, holding the rewards in the order in which they were claimed.
    ASSERT_EQ(grants, std::vector<std::vector<Reward>>{expected});
    EXPECT_EQ(fake.claimAll, 1);
    EXPECT_EQ(fake.sessionEnded, 1) << "wiped as soon as it is granted";
    PurchaseSuccessPopup* shown = Presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Rewards(), expected);
    EXPECT_EQ(shown->Index(), BigRewardType::Umbrella);
    EXPECT_FALSE(shown->OverrideCoin());
    EXPECT_EQ(shown->PlacementClaimCardPack(), "");
    EXPECT_TRUE(flow->IsPaused());
    EXPECT_EQ(nextRan, 0);
    // The fake still reports an open box after the end of the cycle, so this refusal comes from
    // the running hand-out alone. Without it the step could pay a second time.
    EXPECT_FALSE(end->CanExecute()) << "under way";

    // Fetched before hiding, so that it can still be called after the presentation has gone.
    const std::function<void()> finish = shown->ActionOnFinishSplash();
    shown->Hide(nullptr, /*instant=*/true);
    ASSERT_TRUE(engine->RunUntil([&] { return nextRan == 1; }, 30));
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_FALSE(UmbrellaEndStepSO::IsEndFlowOpen());
    // Ended once with the grant and once more with the close.
    EXPECT_EQ(fake.sessionEnded, 2);
    EXPECT_TRUE(log->Contains(UmbrellaEndStepSO::ResumeReason));
    // The presentation's own finish arriving afterwards closes nothing twice.
    if (finish) finish();
    // Closing is harmless when nothing is open: the count stays at 2.
    UmbrellaEndStepSO::CloseEndFlow();
    EXPECT_EQ(fake.sessionEnded, 2);
    EXPECT_EQ(Presentation(), nullptr);
}

// The shared presentation set up again by another grant drops the hand-out's continuations unrun:
// the flow still goes on, once, rather than stay paused for the rest of the run.
TEST_F(UmbrellaStepsTest, APresentationTakenOverByAnotherGrantStillEndsTheHandOut) {
    EndedWithABoxLeft();
    HomeFlowManager* flow = Flow();
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    engine->RunFrames(5);
    PurchaseSuccessPopup* shown = Presentation();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(flow->IsPaused());
    // Sets up the visible presentation anew without hiding it first, so neither the hand-out's
    // hide action nor its finish action is ever called.
    shown->Init({Reward(Reward::Type::Coins, 5)}, BigRewardType::Umbrella, [](FrameBase*) {}, /*overrideCoin=*/false,
                [] {}, "", /*useOrderedRows=*/false, /*useSingleRow=*/false);
    engine->RunFrames(3);
    EXPECT_FALSE(UmbrellaEndStepSO::IsEndFlowOpen());
    EXPECT_FALSE(flow->IsPaused());
    // The same two endings as when the presentation hides normally: the grant's and the close's.
    EXPECT_EQ(fake.sessionEnded, 2);
}

// Here hiding is not the end of the hand-out: the flow stays paused until the presentation's
// finish action is called.
TEST_F(UmbrellaStepsTest, WithACardPackWaitingTheFlowWaitsForThePresentationsPackOpening) {
    EndedWithABoxLeft();
    UmbrellaCardHooks::hasPackWaiting = [] { return true; };
    HomeFlowManager* flow = Flow();
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    engine->RunFrames(5);
    PurchaseSuccessPopup* shown = Presentation();
    ASSERT_NE(shown, nullptr);
    const std::function<void()> finish = shown->ActionOnFinishSplash();
    ASSERT_TRUE(finish);
    shown->Hide(nullptr, /*instant=*/true);
    // Ten frames give a wrong resume the time to happen, as hiding alone would restart the flow if
    // no pack were waiting.
    engine->RunFrames(10);
    EXPECT_TRUE(flow->IsPaused()) << "hiding hands over to the pack opening";
    EXPECT_EQ(nextRan, 0);
    finish();
    ASSERT_TRUE(engine->RunUntil([&] { return nextRan == 1; }, 30));
    EXPECT_FALSE(UmbrellaEndStepSO::IsEndFlowOpen());
}

TEST_F(UmbrellaStepsTest, AHandOutThatGrantsNothingClosesAtOnceWithoutAPresentation) {
    EndedWithABoxLeft();
    // The box is still reported as open, so the step does run and finds only when claiming that
    // there is nothing to grant.
    fake.endRewards.clear();
    HomeFlowManager* flow = Flow();
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    ASSERT_TRUE(engine->RunUntil([&] { return nextRan == 1; }, 30));
    EXPECT_TRUE(grants.empty());
    EXPECT_EQ(Presentation(), nullptr);
    // Once and not twice: with no grant there is no ending at that point, only the one made by the
    // close.
    EXPECT_EQ(fake.sessionEnded, 1) << "closed: the session is wiped and its year locked";
    EXPECT_FALSE(UmbrellaEndStepSO::IsEndFlowOpen());
}

}  // namespace
}  // namespace umbrella_tracking_test
