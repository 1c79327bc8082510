// The win streak's three home-flow steps on a joined, active cycle with the small strategy
// (milestones at 2, 5 and 8): when each answers yes and with which reason, what each opens, and how
// the end step settles a cycle (or leaves it when the grant behind its popup was skipped).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventManagerSwitches.h"
#include "events/EventService.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "events/streaks/win_streak/WinStreakEndStepSO.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakFollowingStepSO.h"
#include "events/streaks/win_streak/WinStreakStartStepSO.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/time/TimeSpan.h"
#include "player_data/cloud/EventIds.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// A cycle manager answering one win-streak window the test sets.
class OneCycle : public EventCycleManager {
  public:
    UserEventCycleSnapshot snapshot;
    bool GetSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        if (id != WinStreakService::EventId || !snapshot.joined) return false;
        out = snapshot;
        return true;
    }
    bool TryGetJoinedSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        return GetSnapshot(id, out);
    }
};

// The board, standing in for the real one: it counts its openings and stays until hidden.
class FakeBoard : public WinStreakPopup {
  public:
    int shown = 0;
    void OnShow(std::function<void()> onCompleted, bool) override {
        ++shown;
        FrameBase::OnShow(std::move(onCompleted), true);
    }
};

class Host : public platform::Behaviour {};

class WinStreakStepsTest : public test::WinStreakTest {
  protected:
    void SetUp() override {
        WinStreakTest::SetUp();
        EventManagerSwitches::Switches().Add(EventIds::WinStreak, [this] { return switchedOn; });
        cycles = platform::GameObject::Create("Cycles")->AddComponent<OneCycle>();
        cycles->snapshot.eventId = WinStreakService::EventId;
        cycles->snapshot.joined = true;
        cycles->snapshot.isActiveNow = true;
        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        manager = &MakeManager();
        manager->enableSystem = true;
        GameData::Instance()->SetLevel(30);
        payload = StorePayload(kNowUnix);

        FrameManager* frames = FrameManager::Instance();
        board = Cached<FakeBoard>(*frames, WinStreakPopupNames::Board);
        unlock = Cached<WinStreakUnlockPopup>(*frames, WinStreakPopupNames::Unlock);
        success = Cached<PurchaseSuccessPopup>(*frames, "PurchaseSuccessPopup");
        start = platform::ScriptableObject::CreateInstance<WinStreakStartStepSO>();
        following = platform::ScriptableObject::CreateInstance<WinStreakFollowingStepSO>();
        end = platform::ScriptableObject::CreateInstance<WinStreakEndStepSO>();
    }
    void TearDown() override {
        EventManagerSwitches::Switches().Remove(EventIds::WinStreak);
        StampCardRewardedPackFlow::SetCardRewardPopupOpener({});
        CardData::Reset();
        CardConfig::ForgetConfig();
        CardAlbumSaveService::Forget();
        WinStreakTest::TearDown();
        // The cycle manager's remote fetch fills the process-wide lifecycle tables.
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
    }

    // A hidden instance the popup manager hands out for the name (its first look is its made
    // instances), so the steps push it as they push the real popup.
    template <class T>
    static T* Cached(FrameManager& frames, const std::string& name) {
        auto* object = platform::GameObject::Create(name, &frames.transform());
        T* popup = object->AddComponent<T>();
        object->SetActive(false);
        frames.lstFrameReleases.emplace_back(popup);
        return popup;
    }
    static bool Showing(const FrameBase* popup) { return popup->gameObject().activeSelf(); }

    // The flow's trigger for this visit (the look-ahead sets it).
    void Visit(HomeFlowTrigger trigger) { flow->HasExecutableStep(trigger); }
    // Runs the step's popup(s) and answers whether it ended within the frames.
    bool RunStep(HomeFlowStepSO& step, int frames = 3) {
        auto done = std::make_shared<bool>(false);
        host->StartCoroutine([](HomeFlowStepSO* s, std::shared_ptr<bool> d) -> platform::Routine {
            co_await s->Execute();
            *d = true;
        }(&step, done));
        engine->RunFrames(frames);
        lastRun = done;
        return *done;
    }
    bool LastRunEnded() {
        engine->RunFrames(2);
        return lastRun && *lastRun;
    }
    FeatureData& WsFeature() { return *Metricove::Data().GetFeatureData(FeatureType::win_streak); }
    void Win() {
        manager->OnGameStart();
        manager->ApplyWin(1);
    }
    void Lose() {
        manager->OnGameStart();
        manager->ApplyLose();
    }
    // A finished cycle's copy kept in the store, as the home-entry capture leaves it.
    WinStreakService::PayloadPtr StoreCopy(int32_t streak) {
        auto copy = std::make_shared<WinStreakPayLoad>();
        copy->currentStreak = streak;
        copy->lastValidLoginUnixTime = kNowUnix;
        EventService::SavePayload<WinStreakPayLoad>(WinStreakService::PendingEndPayloadEventId, copy);
        return copy;
    }

    bool switchedOn = true;
    OneCycle* cycles = nullptr;
    HomeFlowManager* flow = nullptr;
    Host* host = nullptr;
    WinStreakManager* manager = nullptr;
    WinStreakService::PayloadPtr payload;
    FakeBoard* board = nullptr;
    WinStreakUnlockPopup* unlock = nullptr;
    PurchaseSuccessPopup* success = nullptr;
    WinStreakStartStepSO* start = nullptr;
    WinStreakFollowingStepSO* following = nullptr;
    WinStreakEndStepSO* end = nullptr;
    std::shared_ptr<bool> lastRun;
    platform::ScopedLogCapture log;
};

using StartReason = WinStreakStartStepSO::Reason;

// The unlock popup at a cycle's start: its first-time form (participation 1) for a player who never
// opened the board, else rejoined (participation + 1), also for a start popup still owed in a cycle
// that did not just start; the forced mark lets it past the quotas. The gates that keep it quiet.
TEST_F(WinStreakStepsTest, StartStepUnlockBranches) {
    struct Case {
        const char* name;
        bool justStarted;
        bool startedBefore;
        bool forced;
        StartReason reason;
        int participation;  // after the check, from 5
    };
    const Case cases[] = {
        {"first time", true, false, true, StartReason::FirstTime, 1},
        {"rejoined", true, true, false, StartReason::ReJoined, 6},
        {"owed start popup, cycle not just started", false, false, true, StartReason::ReJoined, 6},
    };
    for (const Case& c : cases) {
        GameData::Instance()->SetHasStartWinStreak(c.startedBefore);
        GameData::Instance()->ClearForced(Feature::WinStreak);
        if (c.forced) GameData::Instance()->SetForced(Feature::WinStreak);
        if (c.justStarted) cycles->RiserJustStartedFlag(WinStreakService::EventId);
        else cycles->ConsumeJustStartedFlag(WinStreakService::EventId);
        payload->isShowStart = true;
        WsFeature().ParticipationIndex = 5;
        start->ResetPerCycleFlags();
        ASSERT_TRUE(start->CanExecute()) << c.name;
        EXPECT_EQ(start->GetReason(), static_cast<int32_t>(c.reason)) << c.name;
        EXPECT_EQ(WsFeature().ParticipationIndex, c.participation) << c.name;
        EXPECT_EQ(start->ForceBypassQuotaFlag, c.forced) << c.name;
    }

    // The first-time form shows: the unlock popup in that form, the start popup marked shown, the
    // forced mark and the just-started flag consumed.
    GameData::Instance()->SetHasStartWinStreak(false);
    GameData::Instance()->SetForced(Feature::WinStreak);
    cycles->RiserJustStartedFlag(WinStreakService::EventId);
    ASSERT_TRUE(start->CanExecute());
    EXPECT_FALSE(RunStep(*start)) << "the step lasts as long as the unlock popup";
    EXPECT_TRUE(Showing(unlock));
    EXPECT_EQ(unlock->EventType(), WinStreakUnlockDataEventType::FirstTime);
    EXPECT_FALSE(Stored().isShowStart);
    EXPECT_FALSE(GameData::Instance()->HasForced(Feature::WinStreak));
    EXPECT_FALSE(cycles->HasJustStartedFlag(WinStreakService::EventId));
    unlock->Hide();
    EXPECT_TRUE(LastRunEnded());

    // Quiet: a completed cycle, a cycle not active now, the clock behind the baseline, the event off,
    // no payload.
    struct Gate {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    payload->isShowStart = true;
    cycles->RiserJustStartedFlag(WinStreakService::EventId);
    const Gate gates[] = {
        {"completed", [&] { payload->completeEvent = true; }, [&] { payload->completeEvent = false; }},
        {"inactive", [&] { cycles->snapshot.isActiveNow = false; }, [&] { cycles->snapshot.isActiveNow = true; }},
        {"clock behind", [&] { clockUnix = kNowUnix - 3600; }, [&] { clockUnix = kNowUnix; }},
        {"switched off", [&] { switchedOn = false; }, [&] { switchedOn = true; }},
    };
    for (const Gate& g : gates) {
        g.apply();
        EXPECT_FALSE(start->CanExecute()) << g.name;
        g.undo();
        EXPECT_TRUE(start->CanExecute()) << g.name << " undone";
    }
    Store().DeleteKey("event_win_streak");
    EventPayloadStorage::ForgetAll();
    EXPECT_FALSE(start->CanExecute()) << "no payload";
}

// The daily board: after a win, once per local day (the clock is set, not waited for). The flow
// asks every step once before its run, so a day claimed by a check stays owed until it is shown.
TEST_F(WinStreakStepsTest, DailyBoardOncePerLocalDay) {
    GameData::Instance()->SetHasStartWinStreak(true);
    payload->isShowStart = false;
    payload->completeFirstTime = true;
    WinStreakService::SavePayLoad(payload);
    Win();
    EXPECT_TRUE(start->CanExecute()) << "the look-ahead";
    ASSERT_TRUE(start->CanExecute()) << "the run's own check still finds the day's board";
    EXPECT_EQ(start->GetReason(), static_cast<int32_t>(StartReason::FirstWinInDayClaimed));
    EXPECT_EQ(WsFeature().ParticipationIndex, 1) << "a daily board is no new participation";
    RunStep(*start);
    EXPECT_EQ(board->shown, 1);
    EXPECT_EQ(WsFeature().OpenType, FeatureData::OpenTypeEnum::Auto);
    board->Hide();
    EXPECT_TRUE(LastRunEnded());

    Win();
    EXPECT_FALSE(start->CanExecute()) << "the same local day";
    clockUnix += 24 * 3600;
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(clockUnix));
    Lose();
    EXPECT_FALSE(start->CanExecute()) << "a loss is no first win";
    Win();
    EXPECT_TRUE(start->CanExecute()) << "the next local day";
    payload->completeFirstTime = false;
    WinStreakService::SavePayLoad(payload);
    EXPECT_FALSE(start->CanExecute()) << "before the cycle's first game was shown";
}

// The following step: the first finished game (a win), a loss that changed the streak, a retried win
// that changed it, a level left unfinished; a loss from 0, a plain win and a visit from the title
// show nothing.
TEST_F(WinStreakStepsTest, FollowingStepBranches) {
    using FollowReason = WinStreakFollowingStepSO::Reason;
    enum class Game { Win, Lose, RetriedWin, Unfinished };
    struct Case {
        const char* name;
        HomeFlowTrigger trigger;
        bool completeFirstTime;
        int32_t streakBefore;
        Game game;
        bool runs;
        FollowReason reason;
    };
    const Case cases[] = {
        {"first win", HomeFlowTrigger::GameToHome, false, 0, Game::Win, true, FollowReason::FinishedFirstGame},
        {"loss 3 → 2", HomeFlowTrigger::GameToHome, true, 3, Game::Lose, true, FollowReason::LostGame},
        {"loss at 0", HomeFlowTrigger::GameToHome, true, 0, Game::Lose, false, {}},
        {"retried win", HomeFlowTrigger::GameToHome, true, 1, Game::RetriedWin, true, FollowReason::LostGame},
        {"plain win", HomeFlowTrigger::GameToHome, true, 1, Game::Win, false, {}},
        {"loss, then a visit from the title", HomeFlowTrigger::EntryToHome, true, 3, Game::Lose, false, {}},
        {"level left unfinished", HomeFlowTrigger::EntryToHome, true, 3, Game::Unfinished, true, FollowReason::LostGame},
    };
    for (const Case& c : cases) {
        payload->completeFirstTime = c.completeFirstTime;
        payload->currentStreak = payload->previousStreak = c.streakBefore;
        payload->sessionCompleted = true;
        WinStreakService::SavePayLoad(payload);
        manager->ResetRetryFlag();
        switch (c.game) {
            case Game::Win: Win(); break;
            case Game::Lose: Lose(); break;
            case Game::RetriedWin:
                manager->OnGameStart();
                manager->OnGameRetry();
                manager->ApplyWin(1);
                break;
            case Game::Unfinished: WinStreakService::StartNewSession(); break;
        }
        Visit(c.trigger);
        ASSERT_EQ(following->CanExecute(), c.runs) << c.name;
        if (c.runs) { EXPECT_EQ(following->GetReason(), static_cast<int32_t>(c.reason)) << c.name; }
    }
    payload->completeEvent = true;
    WinStreakService::SavePayLoad(payload);
    EXPECT_FALSE(following->CanExecute()) << "a completed cycle";
}

// Showing the board after the first win marks the first game done, closes the session, clears the
// retry flag, and silences the start step asked after it in the same visit (once).
TEST_F(WinStreakStepsTest, FollowingBoardSilencesTheStartStepOfTheSameVisit) {
    GameData::Instance()->SetHasStartWinStreak(false);
    WinStreakService::StartNewSession();
    manager->OnGameStart();
    manager->OnGameRetry();
    manager->ApplyWin(1);
    Visit(HomeFlowTrigger::GameToHome);
    ASSERT_TRUE(following->CanExecute());
    EXPECT_TRUE(following->ForceBypassQuotaFlag) << "a player who never opened the board";
    RunStep(*following);
    EXPECT_EQ(board->shown, 1);
    EXPECT_TRUE(Stored().completeFirstTime);
    EXPECT_TRUE(Stored().sessionCompleted);
    EXPECT_FALSE(manager->IsRetry());
    board->Hide();
    EXPECT_TRUE(LastRunEnded());

    payload->isShowStart = true;
    WinStreakService::SavePayLoad(payload);
    EXPECT_FALSE(start->CanExecute()) << "the board was just shown";
    EXPECT_FALSE(manager->IsShowFirstTimePopupFlag());
    EXPECT_TRUE(start->CanExecute()) << "the flag silences one check";
}

// The end step: the live cycle over (by time, or every milestone done and none unlocked in this
// visit) with rewards left is the normal case, checked before a pending-end copy; each special gate
// logs its line.
TEST_F(WinStreakStepsTest, EndStepCasesAndGateLines) {
    payload->currentStreak = 8;
    payload->claimableRewards = {"b2", "b5"};
    WinStreakService::SavePayLoad(payload);
    manager->MarkMilestoneClaimable(2);
    StoreCopy(1);
    EXPECT_FALSE(end->CanExecute()) << "all done, but the last milestone was unlocked in this visit";
    manager->OnHomeStartPre();
    ASSERT_TRUE(end->CanExecute()) << "all done, a later visit";
    EXPECT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Normal));
    payload->currentStreak = 3;
    payload->claimableRewards = {"b2"};
    WinStreakService::SavePayLoad(payload);
    cycles->snapshot.isFinishedByTime = true;
    ASSERT_TRUE(end->CanExecute()) << "the window ended";
    EXPECT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Normal));

    // The live cycle still runs: the copy's case once something of it is claimable, with its
    // gate line.
    cycles->snapshot.isFinishedByTime = false;
    WinStreakService::PayloadPtr copy;
    ASSERT_TRUE(WinStreakService::TryGetOldPayload(copy));
    EXPECT_FALSE(end->CanExecute()) << "nothing claimable in the copy";
    copy->currentStreak = 5;
    log->Clear();
    ASSERT_TRUE(end->CanExecute());
    EXPECT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Special));
    EXPECT_TRUE(log->Contains(
        platform::LogType::Warning,
        "[WinStreakRollbackDiag][EndStep] Special gate 3. hasRewardToClaim=True; oldPayload="));
    EXPECT_TRUE(log->Contains("liveStrategyId=1; oldPayloadStrategyId=1; activeMilestoneCount=3; perMilestone=["
                              "#0 rewards=1 required=2 available=False claimed=False | "
                              "#1 rewards=1 required=5 available=False claimed=False | "
                              "#2 rewards=1 required=8 available=False claimed=False]"));

    copy->lastValidLoginUnixTime = kNowUnix + 3600;
    EXPECT_FALSE(end->CanExecute());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[WinStreakRollbackDiag][EndStep] Special gate 2 FAILED: login time invalid. oldPayload="));
    WinStreakService::PayloadPtr consumed;
    WinStreakService::TryConsumeOldPayload(consumed);
    EXPECT_FALSE(end->CanExecute());
    EXPECT_TRUE(log->Contains("[WinStreakRollbackDiag][EndStep] Special gate 1 FAILED: no pending-end payload cached."));
    switchedOn = false;
    cycles->snapshot.isFinishedByTime = true;
    EXPECT_FALSE(end->CanExecute()) << "the event off";
}

// The normal case pays the live cycle behind one success popup, settles it, and keeps a copy that
// still has rewards for the next visit instead of dropping it unpaid.
TEST_F(WinStreakStepsTest, NormalEndPaysAndSettlesTheLiveCycle) {
    payload->currentStreak = 5;
    WinStreakService::SavePayLoad(payload);
    cycles->snapshot.isFinishedByTime = true;
    StoreCopy(2);
    const int32_t coins = GameData::Instance()->Coin();
    ASSERT_TRUE(end->CanExecute());
    EXPECT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Normal)) << "before the copy's case";
    EXPECT_FALSE(RunStep(*end)) << "the success popup is open";
    EXPECT_TRUE(Showing(success));
    EXPECT_EQ(GameData::Instance()->Coin(), coins) << "granted when the popup hides";
    success->Hide();
    EXPECT_TRUE(LastRunEnded());
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 30);
    EXPECT_TRUE(Stored().completeEvent);
    WinStreakService::PayloadPtr copy;
    EXPECT_TRUE(WinStreakService::TryGetOldPayload(copy)) << "the copy's 10 coins are still owed";
    ASSERT_TRUE(end->CanExecute());
    EXPECT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Special)) << "paid at the next visit";
}

// A rollback completing while the claim-all popup is open skips the grant; the step then settles
// nothing, so the next home entry pays the copy and deletes it, leaving the live cycle alone.
TEST_F(WinStreakStepsTest, RollbackDuringTheClaimPopupPaysAtTheNextEntry) {
    payload->currentStreak = 1;
    WinStreakService::SavePayLoad(payload);
    StoreCopy(5);
    const int32_t coins = GameData::Instance()->Coin();
    ASSERT_TRUE(end->CanExecute());
    ASSERT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Special));
    RunStep(*end);
    ASSERT_TRUE(Showing(success));
    WinStreakService::NoteRollbackCompleted();
    success->Hide();
    EXPECT_TRUE(LastRunEnded());
    EXPECT_EQ(GameData::Instance()->Coin(), coins);
    WinStreakService::PayloadPtr copy;
    ASSERT_TRUE(WinStreakService::TryGetOldPayload(copy)) << "the copy was not consumed";
    EXPECT_FALSE(copy->completeEvent);

    // The next home entry.
    ASSERT_TRUE(end->CanExecute());
    ASSERT_EQ(end->GetReason(), static_cast<int32_t>(WinStreakEndStepResult::Special));
    RunStep(*end);
    success->Hide();
    EXPECT_TRUE(LastRunEnded());
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 30);
    EXPECT_FALSE(WinStreakService::TryGetOldPayload(copy));
    EXPECT_FALSE(Stored().completeEvent) << "the live cycle is untouched";
    EXPECT_EQ(Stored().currentStreak, 1);
}

TEST(WinStreakEndStepTest, SettlesOnlyWhatWasPaidOrHadNothingLeft) {
    struct Case {
        bool granted, generationMoved, rewardsLeft, settles;
    };
    for (const Case c : {Case{true, false, false, true}, Case{true, true, true, true}, Case{false, false, false, true},
                         Case{false, true, false, false}, Case{false, false, true, false}}) {
        EXPECT_EQ(WinStreakEndStepSO::MaySettle(c.granted, c.generationMoved, c.rewardsLeft), c.settles)
            << c.granted << c.generationMoved << c.rewardsLeft;
    }
}

// After paying, the packs the rewards put in the queue open one card-reward popup each.
TEST_F(WinStreakStepsTest, OnePackPopupPerWaitingPack) {
    std::vector<CardPackType> opened;
    std::function<void()> close;
    StampCardRewardedPackFlow::SetCardRewardPopupOpener(
        [&](CardConfigSO&, CardPackType type, std::function<void()> onClosed) {
            opened.push_back(type);
            close = std::move(onClosed);
            return true;
        });
    // Inside the album's season, the album switched on.
    Store().SetInt("turn_on_card_album", 1);
    platform::DeviceClock::SetUtcNow(DateTime(2026, 9, 15, 12, 0, 0, platform::DateTimeKind::Utc));
    CardConfigSO* config = CardConfig::Config();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->IsInEvent());
    CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 2, "test", false, false);
    auto drain = host->StartCoroutine(WinStreakEndStepSO::OpenCardPacksGrantedByThisStep());
    for (int popup = 0; popup < 2; ++popup) {
        engine->RunFrames(2);
        ASSERT_EQ(opened.size(), static_cast<size_t>(popup + 1));
        config->GetPackCardData(CardPackType::Silver)->SetQuantityCardPackWaitOpen(-1);
        auto closing = std::move(close);
        closing();
    }
    engine->RunFrames(2);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(drain.IsRunning());

    // Out of the season the packs wait for the album's own chain.
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNowUnix));
    CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 1, "test", false, false);
    host->StartCoroutine(WinStreakEndStepSO::OpenCardPacksGrantedByThisStep());
    engine->RunFrames(2);
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
