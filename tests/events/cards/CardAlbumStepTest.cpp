// The album's home-flow step run inside the home flow against a small album on a set clock: the
// reasons it hands the flow, the reward hand-out (the pack screen shown again per pack, each set,
// then the collection), and the flow paused for the step and resumed on every way out.
#include "events/cards/CardAlbumStepSO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "events/cards/CardAlbumHomeHooks.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardEndPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "events/cards/ui/HomeCardTutorial.h"
#include "home/HomeFeatureHooks.h"
#include "framework/time/TrustTimeProvider.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "CardsFixture.h"

namespace cards_test {
namespace {

using Trace = std::vector<std::string>;

// Gives the tests a component to start coroutines on, apart from the flow manager, so a step can
// also be run without the home flow.
class Host : public platform::Behaviour {};

// A part that is not set counts as not shown, which lets PlayFrame ask about a button without a
// null check of its own.
template <class T>
bool Shown(const platform::Ref<T>& part) {
    return part && part->gameObject().activeSelf();
}

// Each test arranges an album and a clock, starts the flow or the step, and lets PlayFrame tap
// through the popups. What happened is read back from trace, gates and the log, so a test compares
// the order of popups without looking inside the step.
class CardAlbumStepTest : public CardsFixture {
  public:
    // The rows of the tables arrange their cases through these.
    using CardsFixture::Game;
    using CardsFixture::SetAlbumStart;
    using CardsFixture::SetNow;
    using CardsFixture::SetRemote;

    // The base fixture is set up first because everything below uses its engine and config. A
    // missing config stops the setup here instead of failing later inside a test.
    void SetUp() override {
        CardsFixture::SetUp();
        ASSERT_NE(CardConfig::Config(), nullptr);
        frames = platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        // Every album popup that a flow in these tests can show is registered up front, before any
        // flow runs.
        CardRewardPopup::RegisterTemplate();
        CardAlbumRewardPopup::RegisterTemplate();
        CardCompleteRewardPopup::RegisterTemplate();
        CardStartPopup::RegisterTemplate();
        CardEndPopup::RegisterTemplate();
        CardUnclaimRewardPopup::RegisterTemplate();
        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("Home")->AddComponent<Host>();
        step = platform::ScriptableObject::CreateInstance<CardAlbumStepSO>();
        step->stepName = CardAlbumStepSO::StepName;
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        // The profile holds this one step, so the popups and the pause seen while the flow runs
        // come from it and not from a neighbouring step.
        profile->steps.emplace_back(step);
        flow->flowProfile = profile;
        // Subscribed before any test starts a flow, so that not even the first popup is missed in
        // trace and gates.
        FrameBase::OnFrameShown.Add(shown_);
        // The menu bar's questions, as the boot wires them.
        RegisterCardAlbumHomeHooks();
        engine->Tick();
    }
    // The hooks and OnFrameShown are static and outlive the fixture, while shown_ captures this.
    // Both are cleared before the base teardown; otherwise a popup in a later test would call into
    // a destroyed object.
    void TearDown() override {
        HomeFeatureHooks::Clear();
        FrameBase::OnFrameShown.Remove(shown_);
        CardsFixture::TearDown();
    }

    // A player who has started the old season and taken its free pack.
    void StartedOldSeason() {
        // Without this mark the decision would be StartFirstTime and the start date would not
        // matter. The date on the next line, 5 August, lies in the old season, which runs from 1
        // August to 1 October.
        Game().SetIsClaimFreeStartSeason(true);
        SetAlbumStart("2026-08-05T10:00:00");
    }
    // Reports a successful time answer equal to the test clock, so trusted time and Now agree. The
    // clock is read at the moment of the call, so a test that moves it must call SetNow first and
    // Trust after.
    void Trust() { TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(CardConfigSO::Now())); }
    void Grant(CardPackType type, int amount = 1) { CardConfig::AddRewardCardPackWaitOpen(type, amount, "test"); }
    // Sums the unopened packs over all pack types: two Bronze and one Silver give 3.
    int Waiting() {
        int total = 0;
        for (auto& data : Config().packCardDatas) total += data.GetQuantityCardPackWaitOpen();
        return total;
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(trace.begin(), trace.end(), entry)); }
    void StartFlow() { host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome)); }

    // One frame of a player who taps through whatever album popup shows.
    void PlayFrame() {
        // The frame runs before the taps, so these act on what the popups show now. A popup opened
        // by a tap is handled in the same pass if its check comes further down, otherwise in the
        // next frame.
        engine->Tick();
        if (auto* pack = frames->CheckShowingFrame<CardRewardPopup>()) {
            if (Shown(pack->buttonOpen)) pack->buttonOpen->OnClicked.Invoke();
            if (Shown(pack->buttonSkip)) pack->buttonSkip->OnClicked.Invoke();
            // The IsCloseDone check keeps the player from tapping close again on a pack screen
            // that has already finished closing. That matters because the same screen is shown
            // again for the next pack.
            if (Shown(pack->buttonClose) && !pack->IsCloseDone()) pack->buttonClose->OnClicked.Invoke();
        }
        // Closing waits until the set's presentation has finished, as a player would.
        if (auto* set = frames->CheckShowingFrame<CardAlbumRewardPopup>(); set && set->IsPresentationDone()) {
            set->OnClickClose();
        }
        // This popup has two continue buttons, and each is tapped only while it is shown, so its
        // stages are passed in the order the popup reveals them.
        if (auto* collection = frames->CheckShowingFrame<CardCompleteRewardPopup>()) {
            if (Shown(collection->btnContinue1)) collection->OnClickContinue1();
            if (Shown(collection->btnContinue2)) collection->OnClickContinue2();
        }
        if (auto* start = frames->CheckShowingFrame<CardStartPopup>(); start && Shown(start->buttonContinue))
            start->OnClickContinue();
        if (auto* end = frames->CheckShowingFrame<CardEndPopup>(); end && Shown(end->btnContinue)) end->OnClickContinue();
        // Neither a running animation nor a hidden button may be tapped through, so both are
        // checked before continuing.
        if (auto* unclaim = frames->CheckShowingFrame<CardUnclaimRewardPopup>();
            unclaim && !unclaim->IsAnimating() && Shown(unclaim->btnContinue))
            unclaim->OnClickContinue();
    }
    // Plays until the flow has ended (bounded).
    bool PlayUntilFlowEnds(int maxFrames = 3000) {
        // The limit turns a popup that never closes into a false result, and so a failed
        // assertion, instead of a test that hangs.
        for (int i = 0; i < maxFrames; ++i) {
            if (!flow->IsRunningFlow()) return true;
            PlayFrame();
        }
        // Asked once more because the last allowed frame may have been the one that ended the
        // flow.
        return !flow->IsRunningFlow();
    }
    // Counts by actual type among the frames the manager holds. An empty reference casts to null
    // and is not counted.
    template <class T>
    int Instances() const {
        int count = 0;
        for (auto& frame : frames->lstFrameReleases)
            if (dynamic_cast<T*>(frame.Get())) ++count;
        return count;
    }

    using CardsFixture::Album;
    using CardsFixture::At;

    FrameManager* frames = nullptr;
    HomeFlowManager* flow = nullptr;
    Host* host = nullptr;
    CardAlbumStepSO* step = nullptr;
    Trace trace;
    // What the Card tab would do at each popup's showing.
    std::vector<HomeFeatureHooks::CardTabGate> gates;
    // Runs at each popup's showing and adds one gate answer and one trace entry, so gates[i]
    // belongs to trace[i]. The gate has to be asked right here, since its answer may differ once
    // the popup has closed.
    platform::Delegate<FrameBase*> shown_{[this](FrameBase* frame) {
        if (HomeFeatureHooks::cardTabGate) gates.push_back(HomeFeatureHooks::cardTabGate(step));
        // The pack's type goes into the entry, so a row can check the order of packs and not only
        // their number. Frames of an unlisted type are recorded by object name at the end of the
        // chain, which makes an unexpected popup break the comparison.
        if (auto* pack = dynamic_cast<CardRewardPopup*>(frame))
            trace.push_back(std::string("pack ") + CardPackTypeName(pack->QueuedType()));
        else if (dynamic_cast<CardAlbumRewardPopup*>(frame))
            trace.push_back("set");
        else if (dynamic_cast<CardCompleteRewardPopup*>(frame))
            trace.push_back("collection");
        else if (dynamic_cast<CardStartPopup*>(frame))
            trace.push_back("start");
        else if (dynamic_cast<CardEndPopup*>(frame))
            trace.push_back("end");
        else if (dynamic_cast<CardUnclaimRewardPopup*>(frame))
            trace.push_back("unclaim");
        else if (frame)
            trace.push_back(frame->gameObject().name());
    }};
};

using R = CardAlbumStepSO::Reason;
// Where ok is false, reason is only a filler (FirstTime) and is not compared. endOrOut is the
// expected return value of IsEndOrOutOfSeason, and isOld the value expected in its out argument.
struct ReasonRow {
    const char* name;
    std::function<void(CardAlbumStepTest&)> arrange;
    CardAlbumSeasonAction action;
    bool ok;
    R reason;
    bool endOrOut;
    bool isOld;
};
// GoogleTest finds this by argument lookup and prints the row's name when a case fails, instead of
// the raw bytes of the struct.
void PrintTo(const ReasonRow& row, std::ostream* out) { *out << row.name; }

class CardAlbumStepReasons : public CardAlbumStepTest, public ::testing::WithParamInterface<ReasonRow> {};

TEST_P(CardAlbumStepReasons, DecisionsMapToReasonsAndTheCardTabsSeasonEnd) {
    const ReasonRow& row = GetParam();
    row.arrange(*this);
    EXPECT_EQ(step->DecideSeasonAction(), row.action) << CardAlbumSeasonActionName(step->DecideSeasonAction());
    EXPECT_EQ(step->CanExecute(), row.ok);
    if (row.ok) {
        EXPECT_EQ(step->GetReason(), static_cast<int32_t>(row.reason));
    }
    // Starts as the opposite of the expected value, so a call that leaves the argument unwritten
    // fails the check below.
    bool isOld = !row.isOld;
    EXPECT_EQ(step->IsEndOrOutOfSeason(isOld), row.endOrOut);
    EXPECT_EQ(isOld, row.isOld);
}

// Rows that do not call Trust run on an untrusted clock, and that decides some of them: the same
// album started on 1 July 2026 gives ClaimLegacySeasonReward with Trust and None without it.
INSTANTIATE_TEST_SUITE_P(
    Rows, CardAlbumStepReasons,
    ::testing::Values(
        ReasonRow{"level reached, free start not taken", [](auto&) {}, CardAlbumSeasonAction::StartFirstTime, true,
                  R::FirstTime, false, false},
        ReasonRow{"a pack waits", [](auto& t) { t.StartedOldSeason(); t.Grant(CardPackType::Silver); },
                  CardAlbumSeasonAction::ClaimReward, true, R::HasReward, false, false},
        ReasonRow{"nothing waits", [](auto& t) { t.StartedOldSeason(); }, CardAlbumSeasonAction::None, false,
                  R::FirstTime, false, false},
        ReasonRow{"below the level", [](auto& t) { t.Game().level = 29; }, CardAlbumSeasonAction::None, false,
                  R::FirstTime, false, false},
        ReasonRow{"switched off", [](auto& t) { t.SetRemote("turn_on_card_album", false); },
                  CardAlbumSeasonAction::None, false, R::FirstTime, false, false},
        ReasonRow{"the old season is over", [](auto& t) { t.StartedOldSeason(); t.SetNow("2026-10-05T10:00:00Z"); },
                  CardAlbumSeasonAction::EndOldSeason, true, R::EndSeasonOld, true, true},
        ReasonRow{"started in the new season, clock back in the old",
                  [](auto& t) {
                      // The clock stays in the old season while the album claims a start on 5
                      // October, inside the new one. A start that lies ahead of the clock leads to
                      // EndNewSeason, even untrusted.
                      t.Game().SetIsClaimFreeStartSeason(true);
                      t.SetAlbumStart("2026-10-05T10:00:00");
                  },
                  CardAlbumSeasonAction::EndNewSeason, true, R::EndSeason, true, false},
        ReasonRow{"started before any season, trusted",
                  [](auto& t) {
                      t.Game().SetIsClaimFreeStartSeason(true);
                      // March 2025 is earlier than the legacy start of 15 June 2026, so no season
                      // range holds this date.
                      t.SetAlbumStart("2025-03-01T10:00:00");
                      t.Trust();
                  },
                  CardAlbumSeasonAction::SilentResetAndStart, true, R::ResetSeasonNoReward, true, false},
        ReasonRow{"started in the legacy season, trusted",
                  [](auto& t) {
                      t.Game().SetIsClaimFreeStartSeason(true);
                      t.SetAlbumStart("2026-07-01T10:00:00");
                      t.Trust();
                  },
                  CardAlbumSeasonAction::ClaimLegacySeasonReward, true, R::ClaimLegacySeasonReward, true, true},
        ReasonRow{"started in the legacy season, untrusted",
                  [](auto& t) {
                      // The same album as in the row before, only without Trust. No pack waits
                      // either, so there is nothing to claim and the step does not run.
                      t.Game().SetIsClaimFreeStartSeason(true);
                      t.SetAlbumStart("2026-07-01T10:00:00");
                  },
                  CardAlbumSeasonAction::None, false, R::FirstTime, false, false}));

TEST_F(CardAlbumStepTest, AClaimRewardDecisionClearsTheHandOutFlags) {
    StartedOldSeason();
    // The reason is set directly because nothing waits yet, and CanExecute would refuse to run the
    // step.
    ASSERT_TRUE(step->SetResultOk(static_cast<int32_t>(CardAlbumStepSO::Reason::HasReward)));
    host->StartCoroutine(step->OnExecute());
    // Proves that the empty hand-out really set all three flags. If they were never set, the
    // checks at the end would pass without showing that anything was cleared.
    ASSERT_TRUE(step->BlockCardPackDone() && step->BlockCardAlbumDone() && step->BlockCardAlbumComplete());

    Grant(CardPackType::Bronze);
    // This call does the clearing: a pack now waits, so the decision is ClaimReward, and the flags
    // left by the earlier hand-out must not make the new one skip its parts.
    ASSERT_TRUE(step->CanExecute());
    EXPECT_FALSE(step->BlockCardPackDone());
    EXPECT_FALSE(step->BlockCardAlbumDone());
    EXPECT_FALSE(step->BlockCardAlbumComplete());
}

TEST_F(CardAlbumStepTest, ThreePacksShowOnOneScreenThenEachSetThenTheCollection) {
    StartedOldSeason();
    // Owning every card makes the sets and the whole collection claimable, which is why two sets
    // and the collection follow the packs in the trace.
    OwnAll();
    Grant(CardPackType::Bronze, 2);
    Grant(CardPackType::Silver);
    // Copied before the flow runs, so the popup is compared with the rewards as they stood before
    // the collection was completed and claimed.
    const std::vector<Reward> collectionRewards = Album().GetRewards();
    StartFlow();
    engine->Tick();
    EXPECT_TRUE(flow->IsPaused()) << "the hand-out pauses the flow for the step";
    ASSERT_TRUE(PlayUntilFlowEnds());

    EXPECT_EQ(trace, (Trace{"pack Bronze", "pack Bronze", "pack Silver", "set", "set", "collection"}));
    EXPECT_EQ(Instances<CardRewardPopup>(), 1) << "the same pack screen, shown again";
    // One instance but three openings: the screen is reused for each pack and not created again.
    EXPECT_EQ(frames->GetFrame<CardRewardPopup>()->Openings(), 3);
    EXPECT_EQ(Waiting(), 1) << "the three packs opened; the collection's own Bronze pack waits for a later visit";
    for (auto& set : Album().cardAlbums) EXPECT_FALSE(set.CanClaim()) << set.guid;
    EXPECT_EQ(frames->GetFrame<CardCompleteRewardPopup>()->Rewards(), collectionRewards)
        << "the popup shows the rewards of the collection just completed";
    // Exactly one pause and one resume span the whole hand-out of six popups, not one pair per
    // popup.
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Paused by CardAlbumStepSO"), 1);
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Resumed by CardAlbumStepSO"), 1);
    EXPECT_FALSE(flow->IsPaused());
}

TEST_F(CardAlbumStepTest, AHandOutWithNothingToGiveEndsInTheSameFrame) {
    StartedOldSeason();
    ASSERT_TRUE(step->SetResultOk(static_cast<int32_t>(CardAlbumStepSO::Reason::HasReward)));
    // StartCoroutine runs the routine up to its first wait. With no pack, set or collection to
    // give, it reaches its end inside this call, so the handle is already finished on return.
    platform::RoutineHandle run = host->StartCoroutine(step->OnExecute());
    EXPECT_FALSE(run.IsRunning()) << "no frame waited";
    EXPECT_TRUE(trace.empty());
    // The flags are set even when nothing was handed out, so they mean that a part is over, not
    // that it gave something.
    EXPECT_TRUE(step->BlockCardPackDone() && step->BlockCardAlbumDone() && step->BlockCardAlbumComplete());
}

using Gate = HomeFeatureHooks::CardTabGate;

// Each season flow run in the home flow by a player who taps through it: the popups in order,
// the flow paused once and resumed once, and what the Card tab does at each popup.
struct SeasonFlowRow {
    const char* name;
    std::function<void(CardAlbumStepTest&)> arrange;
    Trace popups;
    // The player's album afterwards: its free start taken (a new season started) or not.
    bool startedAfter;
};
void PrintTo(const SeasonFlowRow& row, std::ostream* out) { *out << row.name; }

class CardAlbumStepSeasonFlows : public CardAlbumStepTest, public ::testing::WithParamInterface<SeasonFlowRow> {};

TEST_P(CardAlbumStepSeasonFlows, RunToTheirEndAndResumeTheFlowOnce) {
    const SeasonFlowRow& row = GetParam();
    row.arrange(*this);
    // Checked on its own, so a badly arranged row is reported as such and not as a missing popup.
    ASSERT_TRUE(step->CanExecute()) << "the arranged case runs the step";
    StartFlow();
    ASSERT_TRUE(PlayUntilFlowEnds());
    EXPECT_EQ(trace, row.popups);
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Paused by CardAlbumStepSO"), 1);
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Resumed by CardAlbumStepSO"), 1);
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_EQ(Game().IsClaimFreeStartSeason(), row.startedAfter);
    // The Card tab is shut while a start, end or unclaimed-reward popup shows.
    ASSERT_EQ(gates.size(), trace.size());
    // Pack entries are passed over, as nothing is claimed here about the tab while a pack shows.
    // Pairing by index is sound because the sizes were just asserted equal.
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] == "start" || trace[i] == "end" || trace[i] == "unclaim") {
            EXPECT_EQ(gates[i], Gate::Busy) << "at " << trace[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CardAlbumStepSeasonFlows,
    ::testing::Values(
        SeasonFlowRow{"first time: the start popup, its free pack", [](auto&) {}, {"start", "pack Silver"}, true},
        SeasonFlowRow{"first time with the tutorial already done",
                      [](auto& t) {
                          // With the tutorial marked as done and handed to the step, the popups
                          // must be the same as for a plain first start.
                          t.Game().SetIsShowTutDone(true);
                          auto* tutorial = platform::GameObject::Create("Tutorial")->AddComponent<HomeCardTutorial>();
                          t.step->Init(tutorial);
                      },
                      {"start", "pack Silver"}, true},
        SeasonFlowRow{"old season over: its packs, the end, the unclaimed rewards, the new season's start",
                      [](auto& t) {
                          t.StartedOldSeason();
                          // One of every card in the first set, yet the row expects no "set"
                          // entry: after the packs come the end popup and then the unclaimed
                          // rewards.
                          for (auto& card : t.Album().cardAlbums[0].cardUnitDatas) card.SetQuantity(1);
                          t.Grant(CardPackType::Bronze, 2);
                          t.Game().star = 12;
                          // 5 October is past the old end and already inside the new season, so
                          // the run can go on to a new start and its free Silver pack.
                          t.SetNow("2026-10-05T10:00:00Z");
                      },
                      {"pack Bronze", "pack Bronze", "end", "unclaim", "start", "pack Silver"}, true},
        SeasonFlowRow{"new season over with nothing to give: no album runs, so no start",
                      [](auto& t) {
                          t.Game().SetIsClaimFreeStartSeason(true);
                          t.SetAlbumStart("2026-10-05T10:00:00");
                          t.SetNow("2026-12-05T10:00:00Z");
                          // Needed for the step to run at all: once the new season is over, an
                          // untrusted clock gives None and CanExecute would be false.
                          t.Trust();
                      },
                      {"end"}, false},
        SeasonFlowRow{"a legacy album with nothing to give goes straight to the start",
                      [](auto& t) {
                          t.Game().SetIsClaimFreeStartSeason(true);
                          t.SetAlbumStart("2026-07-01T10:00:00");
                          t.Trust();
                      },
                      {"start", "pack Silver"}, true},
        SeasonFlowRow{"a legacy album with stars and a waiting pack",
                      [](auto& t) {
                          t.Game().SetIsClaimFreeStartSeason(true);
                          t.SetAlbumStart("2026-07-01T10:00:00");
                          // This waiting pack is never opened on the pack screen. The row expects
                          // no "pack Bronze" entry, and the flow begins with the unclaimed
                          // rewards.
                          t.Grant(CardPackType::Bronze);
                          t.Game().star = 5;
                          t.Trust();
                      },
                      {"unclaim", "start", "pack Silver"}, true},
        SeasonFlowRow{"an album of no known season is reset without a popup",
                      [](auto& t) {
                          t.Game().SetIsClaimFreeStartSeason(true);
                          // The start date fits no season, so the album is reset silently. The
                          // first popup the player sees is the new season's start.
                          t.SetAlbumStart("2025-03-01T10:00:00");
                          t.Trust();
                      },
                      {"start", "pack Silver"}, true}));

TEST_F(CardAlbumStepTest, ASubFlowThatEndsAtOnceStillResumesTheFlow) {
    // A legacy album while a start popup already shows: the legacy claim ends at once.
    Game().SetIsClaimFreeStartSeason(true);
    SetAlbumStart("2026-07-01T10:00:00");
    Trust();
    // Opened by the test itself before the flow runs. Its own showing lands in trace, which is why
    // trace is cleared on the next line.
    ASSERT_NE(frames->Push<CardStartPopup>(), nullptr);
    trace.clear();
    ASSERT_TRUE(step->CanExecute());
    StartFlow();
    // Ten is far below the limit used elsewhere, because the claim should end at once and no popup
    // needs tapping.
    EXPECT_TRUE(engine->RunUntil([&] { return !flow->IsRunningFlow(); }, 10));
    EXPECT_TRUE(trace.empty()) << "nothing more opened";
    // Even this early way out must resume the flow; otherwise the home flow would stay paused with
    // no popup left to continue it.
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Resumed by CardAlbumStepSO"), 1);
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent(), At("2026-07-01T10:00:00")) << "nothing paid out or reset";
}

TEST_F(CardAlbumStepTest, TheCardTabAfterTheSeasonEndedRunsTheEndFlowWithoutTouchingTheHomeFlow) {
    StartedOldSeason();
    // Stars but no waiting pack: the run therefore opens with the end popup, and the unclaimed
    // rewards still follow.
    Game().star = 3;
    SetNow("2026-10-05T10:00:00Z");
    ASSERT_EQ(HomeFeatureHooks::cardTabGate(step), Gate::EndSeason);
    // The end flow is started on its own and the home flow is not running, so PlayUntilFlowEnds
    // would return at once. The loop below watches this routine's handle instead, with the same
    // limit on frames.
    platform::RoutineHandle run = host->StartCoroutine(HomeFeatureHooks::runCardEndSeasonFlow(step));
    for (int i = 0; i < 3000 && run.IsRunning(); ++i) PlayFrame();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(trace, (Trace{"end", "unclaim", "start", "pack Silver"}));
    // The text leaves out the step's name, so a pause by anything at all would be counted.
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Paused"), 0);
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Resumed"), 0);
    EXPECT_EQ(HomeFeatureHooks::cardTabGate(step), Gate::Open) << "the new season's page opens again";
}

}  // namespace
}  // namespace cards_test
