/*
 * Runs a win-streak manager on the cycle tests' engine, store, log and clock, and checks its
 * payload, saved copy, state and log lines. A test calls Start, shapes the payload in memory, then
 * acts either by a direct call such as ApplyWin or through the static level, home, fetch and
 * window events. Those events, the run state, the nightmare flag and the button cache are shared
 * by the whole process, so the fixture resets or leaves them around a test. The sync tests reuse
 * the fixture in a Halloween week, where a remote fetch moves the payload from strategy 1 to
 * strategy 2.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/CycleManagerTestSupport.h"
#include "events/EventIndexStorage.h"
#include "events/cards/CardConfig.h"
#include "events/streaks/win_streak/WinStreakCardAlbumSync.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "platform/engine/Object.h"
#include "remote_config/FirebaseManager.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameBase.h"

namespace {

using cycle_test::Local;

// Milestones at 3 and 7 (both checkpoints) and 12 (the maximum); reward ids prefix + streak.
WinStreakStrategySO CheckpointStrategy(int32_t id, const std::string& prefix,
                                       std::vector<int32_t> streaks = {3, 7, 12}) {
    WinStreakStrategySO s;
    s.id = id;
    // The maximum is taken from the last entry, so the list must hold at least one streak and be
    // in ascending order.
    s.maxStreak = streaks.back();
    s.name = prefix;
    // The last milestone gets false as its checkpoint flag. With prefix "n" and {3, 7, 12} this
    // gives n3 and n7 as checkpoints and n12 as the plain maximum, with a reward of 10 coins
    // apiece.
    for (size_t i = 0; i < streaks.size(); ++i)
        s.milestones.push_back(test::Milestone(streaks[i], i + 1 < streaks.size(),
                                               {test::Coins(prefix + std::to_string(streaks[i]), 10)}));
    return s;
}

// Records what the manager asks of the home button.
class RecordingHomeBtn : public WinStreakHomeBtn {
  public:
    int rollbacks = 0;
    // Counts the call and does not run the base class's version, so a rollback test sees just the
    // manager's side of the exchange.
    void ReconcileRuntimeAfterRollback() override { ++rollbacks; }
};

// The buttons' shared cache holds a shown state (what a home visit leaves behind).
void SeedButtonCache(WinStreakHomeBtn& button) {
    // The check after seeding matters: if the cache still held -1, a later ButtonCacheForgotten
    // would pass without anything having been forgotten. A failed ASSERT leaves this helper but
    // not the test that called it.
    button.SeedProgressionCacheFromCurrentState();
    ASSERT_NE(WinStreakHomeBtn::CachedWinStreak(), -1);
}
// All three cached values must be back at their empty marks. Progression is tested for being below
// zero because 0 is a real progression, the one of a streak that has just begun.
bool ButtonCacheForgotten() {
    return WinStreakHomeBtn::CachedWinStreak() == -1 && WinStreakHomeBtn::CachedReward() == -1 &&
           WinStreakHomeBtn::CachedProgression() < 0.f;
}

// A joined win-streak cycle running now (weekly from `startDay` 08:00, device zone UTC+7), a
// remote-values table with the two switches on, and the manager started the way the boot starts
// it, with the strategies the test gives (none: the normal checkpoint strategy alone).
class WinStreakManagerTest : public cycle_test::CycleManagerTest {
  protected:
    // The base goes first, since it builds the engine that the rest of the fixture works on. The
    // run state and the nightmare flag are static and could still hold what an earlier test left.
    void SetUp() override {
        CycleManagerTest::SetUp();
        WinStreakService::ResetRunState();
        TempData::IsNightmareLevel = false;
    }
    // Call it once per SetUp; a test that needs a second start goes through TearDown and SetUp
    // first. It returns void because ASSERT needs that, and a failed ASSERT ends Start alone,
    // leaving the test to go on.
    void Start(std::vector<WinStreakStrategySO> strategies = {CheckpointStrategy(1, "n")},
               platform::DayOfWeek startDay = platform::DayOfWeek::Monday, bool storePayload = true) {
        auto schedule = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
        schedule->startDay = startDay;
        schedule->startHour = 8;
        MakeManager({cycle_test::Config("win_streak", schedule)});
        // The cycle is joined and the switches are written before the manager exists, so it finds
        // both when it starts.
        ASSERT_TRUE(manager->EnsureJoined("win_streak"));
        SetRemote(WinStreakManager::RemoteConfigKey, true);
        SetRemote(WinStreakThemeService::HalloweenRemoteKey, true);
        // With storePayload false no payload is saved here, and a test must then keep away from
        // Payload(), which dereferences what it finds.
        if (storePayload) WinStreakService::SavePayLoad(std::make_shared<WinStreakPayLoad>());
        auto* holder = platform::GameObject::Create("WinStreakManager");
        // The object stays inactive while the component is added and its fields are filled.
        // Activating it at the end lets the manager start with its strategies and enableSystem in
        // place; on an active object it would start before they were set.
        holder->SetActive(false);
        streak = holder->AddComponent<WinStreakManager>();
        auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
        config->strategies = std::move(strategies);
        streak->winStreakConfig = config;
        streak->enableSystem = true;
        holder->SetActive(true);
        ASSERT_TRUE(streak->CurrentStrategy());
    }
    void TearDown() override {
        // The manager leaves the static hook lists and the fetch notice as it goes.
        if (streak) platform::Object::DestroyImmediate(&streak->gameObject());
        // Cleared because some tests call TearDown in their own body. If the next Start failed
        // before making a manager, the final TearDown would otherwise destroy the old one a second
        // time. It is also null when a test has not called Start yet.
        streak = nullptr;
        TempData::IsNightmareLevel = false;
        WinStreakService::ResetRunState();
        WinStreakHomeBtn::ResetProgressionCache();
        // The base is torn down last, as destroying the manager above still needs the engine.
        CycleManagerTest::TearDown();
    }
    // The switch is kept as the integer 1 or 0 in the device store. Tests that change it after
    // Start also raise OnRemoteConfigFetched, which is the manager's cue to look at it.
    void SetRemote(const char* key, bool on) { engine->Store()->SetInt(key, on ? 1 : 0); }
    // Gives the payload the service works with, so tests can edit it in place. Compare it with
    // Stored() to tell a change in memory from one that was saved.
    WinStreakPayLoad& Payload() { return *WinStreakService::FindPayLoad(); }
    // The payload as the device store holds it.
    WinStreakPayLoad Stored() {
        // Starts from a default payload and lays the stored JSON over it. When the key is absent
        // the "{}" fallback changes nothing, so an absent save reads as default values and not as
        // an error.
        WinStreakPayLoad p;
        platform::JsonUtility::FromJsonOverwrite(engine->Store()->GetString("event_win_streak", "{}"), p);
        return p;
    }
    static int64_t NowUnix() { return platform::DateTime::UtcNow().ToUnixTimeSeconds(); }
    // An active popup object under the name, as the frame manager names a popup it opens by name.
    static platform::GameObject* OpenPopup(const char* name) {
        // Created active, which counts as open; tests close it with SetActive(false).
        auto* popup = platform::GameObject::Create(name);
        popup->AddComponent<FrameBase>();
        return popup;
    }

    // Belongs to the object made in Start and is null before that.
    WinStreakManager* streak = nullptr;
};

// ---------------------------------------------------------------- the lock and the clock

TEST_F(WinStreakManagerTest, AWriteIsRefusedWhileLockedOrTheClockWentBackBeyondTheTolerance) {
    Start();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool accepted;
        const char* line;  // the diagnostic line that names the reason
    };
    // The fixture's clock stands at Thursday 5 March 10:00, inside the window from Monday 2 March
    // 08:00 to Monday 9 March 08:00, which leaves 3 days 22 hours, logged as 3.22:00:00. The
    // inactive case moves the window one week back, so it ended on 2 March. The two clock cases
    // lie one second on either side of 300: a baseline 301 s ahead of now refuses the write, 299 s
    // ahead lets it through.
    const Case cases[] = {
        {"feature off", [this] { streak->enableSystem = false; }, false,
         "[WinStreakRollbackDiag][Manager] Cycle check: feature is disabled."},
        {"not joined", [] { EventIndexStorage::Remove("win_streak"); }, false,
         "[WinStreakRollbackDiag][Manager] Cycle check: joined snapshot is unavailable."},
        {"cycle not active",
         [] {
             EventIndexStorage::SetCycleWindow("win_streak", Local(2026, 2, 23, 8), Local(2026, 3, 2, 8), 1);
         },
         false, "[WinStreakRollbackDiag][Manager] Cycle check. active=False; finished=True; "},
        {"untrusted clock 301 s behind the baseline",
         [this] { Payload().lastValidLoginUnixTime = NowUnix() + 301; }, false,
         "[WinStreakRollbackDiag][Manager] Cycle check. active=True; "},
        {"untrusted clock 299 s behind the baseline",
         [this] { Payload().lastValidLoginUnixTime = NowUnix() + 299; }, true,
         "[WinStreakRollbackDiag][Manager] Cycle check. active=True; finished=False; "
         "start=2026-03-02T08:00:00.0000000+07:00; end=2026-03-09T08:00:00.0000000+07:00; "
         "remaining=3.22:00:00; "
         "localNow=2026-03-05T10:00:00.0000000+07:00"},
    };
    for (const Case& c : cases) {
        for (const bool win : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (win ? ", win" : ", loss"));
            // Undoes what the previous round arranged. Joining comes before setting the window
            // because one case removes the joined record altogether.
            ASSERT_TRUE(manager->EnsureJoined("win_streak"));
            EventIndexStorage::SetCycleWindow("win_streak", Local(2026, 3, 2, 8), Local(2026, 3, 9, 8), 1);
            streak->enableSystem = true;
            // Puts the state back to None, so the state read below comes from this round alone.
            streak->OnGameStart();
            Payload().currentStreak = 5;
            Payload().previousStreak = 0;
            Payload().lastValidLoginUnixTime = 0;
            c.arrange();
            // Cleared after the arranging step, so the expected line can only come from the write
            // itself.
            log->lines.clear();
            if (win)
                streak->ApplyWin(1);
            else
                streak->ApplyLose();
            EXPECT_TRUE(log->Contains(c.line)) << log->All();
            // An accepted win makes 5 into 6 and an accepted loss drops it to the checkpoint at 3,
            // so either one differs from 5. Only the accepted loss records 5 as the previous
            // streak.
            const bool changed = Payload().currentStreak != 5;
            EXPECT_EQ(changed, c.accepted);
            EXPECT_EQ(streak->State(), !c.accepted ? WinStreakState::None
                                       : win       ? WinStreakState::Win
                                                   : WinStreakState::Lose);
            EXPECT_EQ(Payload().previousStreak, c.accepted && !win ? 5 : 0);
        }
    }
}

// ---------------------------------------------------------------- wins and losses

TEST_F(WinStreakManagerTest, AWinAddsItsDeltaAndALossFallsToTheHighestCheckpointReached) {
    Start();
    std::vector<int32_t> notified;
    platform::Delegate<int32_t> onChanged{[&](int32_t v) { notified.push_back(v); }};
    streak->OnStreakLevelChanged.Add(onChanged);
    struct Case {
        const char* name;
        int32_t before, previous;
        // An empty value differs from 0: winDelta 0 is a win that adds nothing and is not applied,
        // while an empty winDelta makes the row a loss.
        std::optional<int32_t> winDelta;  // none: a loss
        // Here too 0 is a real value: from 9, target 0 falls to 0, while no target falls to the
        // checkpoint at 7.
        std::optional<int32_t> target;    // a loss's given target
        int32_t after, previousAfter;
        bool applied;
    };
    // A win adds and clamps, so 11 + 3 = 14 becomes 12, and it leaves the previous streak alone.
    // An applied loss keeps the larger of the previous streak and the one being lost: 9 against 0
    // gives 9, 9 against 11 stays 11. At the maximum of 12 a loss takes nothing away, even with a
    // target, though 12 is not a checkpoint.
    const Case cases[] = {
        {"win", 4, 0, 1, {}, 5, 0, true},
        {"win by three", 4, 2, 3, {}, 7, 2, true},
        {"win clamped at the maximum", 11, 0, 3, {}, 12, 0, true},
        {"no delta", 4, 0, 0, {}, 4, 0, false},
        {"negative delta", 4, 0, -2, {}, 4, 0, false},
        {"loss at 9 falls to 7", 9, 0, {}, {}, 7, 9, true},
        {"loss keeps a higher previous streak", 9, 11, {}, {}, 7, 11, true},
        {"loss at 2, below every checkpoint", 2, 0, {}, {}, 0, 2, true},
        {"loss at exactly a checkpoint", 3, 0, {}, {}, 3, 3, true},
        {"loss with target 5", 9, 0, {}, 5, 5, 9, true},
        {"loss with target 0", 9, 0, {}, 0, 0, 9, true},
        {"a completed streak is kept", 12, 4, {}, {}, 12, 12, true},
        {"a completed streak is kept against a target", 12, 0, {}, 5, 12, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        streak->OnGameStart();
        // Raises the retry flag before each row, so that the loss rows can be seen to clear it.
        streak->OnGameRetry();
        Payload().currentStreak = c.before;
        Payload().previousStreak = c.previous;
        // Reset by hand, so a true value afterwards proves that this row's outcome was applied.
        Payload().sessionCompleted = false;
        notified.clear();
        // A loss's target goes in as a pointer, and null means that the checkpoints decide.
        if (c.winDelta)
            streak->ApplyWin(*c.winDelta);
        else
            streak->ApplyLose(c.target ? &*c.target : nullptr);
        EXPECT_EQ(Payload().currentStreak, c.after);
        EXPECT_EQ(Payload().previousStreak, c.previousAfter);
        if (c.applied) { EXPECT_EQ(Stored().currentStreak, c.after) << "saved"; }
        EXPECT_EQ(Payload().sessionCompleted, c.applied);
        EXPECT_EQ(streak->State(), !c.applied   ? WinStreakState::None
                                   : c.winDelta ? WinStreakState::Win
                                                : WinStreakState::Lose);
        // A loss clears the retry flag; a win leaves it.
        EXPECT_EQ(streak->IsRetry(), !(c.applied && !c.winDelta));
        // Listeners hear of a write even if the number stays the same: a loss at checkpoint 3
        // still announces 3. A loss at the completed 12 is applied, with its state and session
        // flag, but announces nothing.
        const bool wrote = c.applied && (c.winDelta || c.before != 12);
        EXPECT_EQ(notified, wrote ? std::vector<int32_t>{c.after} : std::vector<int32_t>{});
        if (c.applied && c.winDelta) {
            EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::win_streak)->Stage, c.after)
                << "feature stage";
        }
    }
    // The listener refers to a vector local to this test, while the manager lives on until
    // TearDown, so it has to come off here.
    streak->OnStreakLevelChanged.Remove(onChanged);
}

TEST_F(WinStreakManagerTest, MilestoneIndexAndProgressFollowTheStreak) {
    Start({CheckpointStrategy(1, "n", {3, 5, 8})});
    struct Case {
        int32_t streak, index;
        float progress;
    };
    // Progress is measured between neighbouring milestones: at 4 it is (4 - 3) / (5 - 3) = 0.5 and
    // at 7 it is (7 - 5) / (8 - 5) = 0.667. Exactly on a milestone the index has already moved on,
    // yet progress reads 1 and not 0, so a streak of 3 gives index 1 with a full bar.
    for (const Case& c : {Case{0, 0, 0.f}, Case{2, 0, 0.667f}, Case{3, 1, 1.f}, Case{4, 1, 0.5f},
                          Case{7, 2, 0.667f}, Case{8, 3, 1.f}}) {
        Payload().currentStreak = c.streak;
        EXPECT_EQ(streak->GetCurrentMilestoneIndex(), c.index) << c.streak;
        EXPECT_NEAR(streak->CurrentProgression(), c.progress, 0.001) << c.streak;
    }
}

TEST_F(WinStreakManagerTest, ANightmareLevelCountsForNothingButItsStartStillClearsTheState) {
    Start();
    Payload().currentStreak = 4;
    streak->ApplyWin(1);
    ASSERT_EQ(streak->State(), WinStreakState::Win);
    // Set to true so that a session started by the nightmare level would show as a change to
    // false.
    Payload().sessionCompleted = true;
    TempData::IsNightmareLevel = true;
    CommonHook::InvokeOnStartPlaying();
    CommonHook::InvokeOnWin();
    CommonHook::InvokeOnLose();
    CommonHook::InvokeOnRetryLevel();
    EXPECT_EQ(Payload().currentStreak, 5);
    EXPECT_TRUE(Payload().sessionCompleted) << "no session started";
    EXPECT_FALSE(streak->IsRetry());
    EXPECT_EQ(streak->State(), WinStreakState::Win);
    // The start-level hook is not held back by the nightmare flag; without that, the Win of the
    // level before would carry over into this one.
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(streak->State(), WinStreakState::None);
    TempData::IsNightmareLevel = false;
    CommonHook::InvokeOnWin();
    EXPECT_EQ(Payload().currentStreak, 6) << "an ordinary level counts through the hook";
}

// ---------------------------------------------------------------- the remote switch

TEST_F(WinStreakManagerTest, AFalseRemoteSwitchTurnsTheFeatureOffForTheRun) {
    Start();
    Payload().currentStreak = 4;
    SetRemote(WinStreakManager::RemoteConfigKey, false);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_FALSE(streak->enableSystem);
    EXPECT_FALSE(streak->IsStrategySynchronizationPending());
    // Turning the value back on and fetching again checks that the switch-off lasts for the run,
    // whatever the store says later.
    SetRemote(WinStreakManager::RemoteConfigKey, true);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_FALSE(streak->enableSystem) << "a later fetch does not switch it on again";
    CommonHook::InvokeOnWin();
    CommonHook::InvokeOnLose();
    EXPECT_EQ(Payload().currentStreak, 4) << "the level hooks are gone";
}

// ---------------------------------------------------------------- strategy synchronization

// A cycle starting Friday 2026-10-02 08:00 (+07:00), a Halloween week, seen on the Monday after.
class WinStreakSyncTest : public WinStreakManagerTest {
  protected:
    // The clock is moved before Start, because joining and the manager's start both work from the
    // current time. The manager still comes up on strategy 1 in this week; the move to strategy 2
    // waits for a fetch.
    void StartHalloween(std::vector<WinStreakStrategySO> strategies, bool storePayload = true) {
        SetLocalNow(Local(2026, 10, 5, 10));
        Start(std::move(strategies), platform::DayOfWeek::Friday, storePayload);
    }
    // Normal (1) and Halloween (2) strategies of the same shape, ids "n…" and "h…".
    static std::vector<WinStreakStrategySO> Compatible() {
        return {CheckpointStrategy(1, "n"), CheckpointStrategy(2, "h")};
    }
    // Both tables have three milestones and the same maximum. The first milestone at 4 where the
    // other has 3 is enough to make them incompatible.
    static std::vector<WinStreakStrategySO> Incompatible() {
        return {CheckpointStrategy(1, "n"), CheckpointStrategy(2, "h", {4, 7, 12})};
    }
    static constexpr const char* kMigrated =
        "[WinStreakManager] Synchronized Win Streak strategy from 1 to 2 after Remote Config fetch.";
    static constexpr const char* kIncompatible =
        "[WinStreakManager] Cannot migrate Win Streak strategy from 1 to 2; the strategies are incompatible.";
};

TEST_F(WinStreakSyncTest, ACompatiblePayloadMovesToTheHalloweenStrategyWithItsClaimState) {
    StartHalloween(Compatible());
    auto* button = platform::GameObject::Create("WinStreakHomeBtnNormal")->AddComponent<RecordingHomeBtn>();
    streak->winStreakHomeBtn = button;
    Payload().currentStreak = 8;
    // With the streak at 8, the milestones at 3 and 7 are reached, one claimed and one still
    // waiting. The move adds the matching Halloween id to each list and keeps the old one, so n3
    // becomes n3, h3 and a reward already taken is not offered again.
    Payload().claimedRewards = {"n3"};
    Payload().claimableRewards = {"n7"};
    SeedButtonCache(*button);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(log->Count(kMigrated), 1) << log->All();
    EXPECT_FALSE(streak->IsStrategySynchronizationPending());
    EXPECT_EQ(streak->CurrentStrategyId(), 2);
    EXPECT_TRUE(ButtonCacheForgotten()) << "the button's progression belonged to the old table";
    const WinStreakPayLoad stored = Stored();
    EXPECT_EQ(stored.strategyId, 2);
    EXPECT_EQ(stored.currentStreak, 8);
    EXPECT_EQ(stored.claimedRewards, (std::vector<std::string>{"n3", "h3"}));
    EXPECT_EQ(stored.claimableRewards, (std::vector<std::string>{"n7", "h7"}));
    EXPECT_TRUE(streak->IsHalloweenTheme());
    EXPECT_STREQ(WinStreakPopupNames::CurrentBoard(), WinStreakPopupNames::BoardHalloween);
    // Matching now: a later trigger changes nothing.
    streak->OnHomeStartPrePopup();
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(log->Count(kMigrated), 1);
}

// The shipped normal and Halloween tables are of one shape: an October week moves the payload.
TEST_F(WinStreakSyncTest, TheShippedStrategiesMigrateInAHalloweenWeek) {
    WinStreakConfig* shipped = WinStreakConfig::Load();
    ASSERT_TRUE(shipped);
    const WinStreakStrategySO* normal = shipped->GetStrategyById(1);
    const WinStreakStrategySO* halloween = shipped->GetStrategyById(2);
    ASSERT_TRUE(normal && halloween);
    // The strategies are passed by value, so the manager gets its own copy and the pointers into
    // the shipped config stay good for the checks below.
    StartHalloween(shipped->strategies);
    Payload().currentStreak = 6;
    // Claims the whole first milestone, since it may hold more than one reward. The second is left
    // unclaimed, to show that the move does not mark too much.
    for (const WSReward& r : normal->GetBaseMilestone(0).rewards)
        Payload().claimedRewards.push_back(r.rewardId);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(log->Count(kMigrated), 1) << log->All();
    EXPECT_EQ(Stored().strategyId, 2);
    EXPECT_EQ(Stored().currentStreak, 6);
    EXPECT_TRUE(streak->IsMilestoneClaimed(0, nullptr));
    EXPECT_FALSE(streak->IsMilestoneClaimed(1, nullptr));
    EXPECT_EQ(streak->GetMilestone(0).rewards.front().rewardId,
              halloween->GetBaseMilestone(0).rewards.front().rewardId);
}

TEST_F(WinStreakSyncTest, AnIncompatibleTableLeavesThePayloadAndErrsOncePerFetch) {
    StartHalloween(Incompatible());
    Payload().claimedRewards = {"n3"};
    // The raw stored text is kept so that a save of any changed field would show, not just one of
    // the strategy id.
    const std::string before = engine->Store()->GetString("event_win_streak", "");
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    // These two triggers repeat the comparison while it is pending. The error stays at one because
    // it is limited per fetch, and the next fetch lifts that limit.
    streak->OnHomeStartPrePopup();
    platform::Bus::Send(CycleWindowUpdatedEvent{"win_streak"});
    EXPECT_EQ(log->Count(kIncompatible), 1) << log->All();
    EXPECT_TRUE(streak->IsStrategySynchronizationPending());
    EXPECT_EQ(Payload().strategyId, 1);
    EXPECT_EQ(Payload().claimedRewards, (std::vector<std::string>{"n3"}));
    EXPECT_EQ(engine->Store()->GetString("event_win_streak", ""), before) << "nothing saved";
    EXPECT_EQ(streak->CurrentStrategyId(), 1);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(log->Count(kIncompatible), 2) << "a new fetch may say it again";
}

TEST_F(WinStreakSyncTest, MissingPiecesKeepItPendingWithOneMessagePerFetch) {
    struct Case {
        const char* name;
        bool storePayload;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no payload", false, [] {},
         "[WinStreakManager] Win Streak strategy synchronization is pending because the payload is "
         "unavailable."},
        {"not joined", true, [] { EventIndexStorage::Remove("win_streak"); },
         "[WinStreakManager] Win Streak strategy synchronization is pending because the cycle snapshot is "
         "unavailable or inactive."},
        {"no target strategy", true, [] {},
         "[WinStreakManager] Win Streak strategy synchronization is pending because the source or target "
         "strategy is "
         "unavailable (source=1, target=2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh manager, and gtest has already run SetUp once, so the row tears
        // down first. The last row's SetUp is matched by gtest's own TearDown.
        TearDown();
        SetUp();
        log->lines.clear();
        // Strategy 2 is absent in every row, yet the first two rows expect the payload or cycle
        // message, which are therefore reported ahead of the absent strategy.
        StartHalloween({CheckpointStrategy(1, "n")}, c.storePayload);
        // Arranged after Start, because Start itself joins the cycle and would undo the removal.
        c.arrange();
        FirebaseManager::OnRemoteConfigFetched.Invoke(true);
        streak->OnHomeStartPrePopup();
        EXPECT_EQ(log->Count(c.message), 1) << log->All();
        EXPECT_TRUE(streak->IsStrategySynchronizationPending());
        FirebaseManager::OnRemoteConfigFetched.Invoke(true);
        EXPECT_EQ(log->Count(c.message), 2);
        EXPECT_TRUE(streak->enableSystem) << "strategy 1 still runs";
    }
}

// The board is open when the values arrive: nothing moves under it, and one routine waits for it
// to close, then migrates once.
TEST_F(WinStreakSyncTest, AFetchWithTheBoardOpenMigratesOnceTheBoardHasClosed) {
    StartHalloween(Compatible());
    platform::GameObject* board = OpenPopup(WinStreakPopupNames::Board);
    ASSERT_TRUE(WinStreakManager::HasBlockingStrategyPresentation());
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    streak->OnHomeStartPrePopup();  // a second trigger does not start a second routine
    EXPECT_EQ(Payload().strategyId, 1);
    EXPECT_TRUE(streak->IsStrategySynchronizationPending());
    EXPECT_TRUE(streak->IsStrategySynchronizationRetryRunning());
    // The waiting routine gets several frames with the board still open and must neither migrate
    // nor give up.
    engine->RunFrames(5);
    EXPECT_EQ(Payload().strategyId, 1) << "still open";
    board->SetActive(false);
    EXPECT_FALSE(WinStreakManager::HasBlockingStrategyPresentation());
    EXPECT_EQ(log->Count(kMigrated), 0) << "not in the frame it closed";
    // Closing the board triggers nothing by itself; the routine has to run again to notice it and
    // then migrate.
    engine->RunFrames(2);
    EXPECT_EQ(log->Count(kMigrated), 1) << log->All();
    EXPECT_EQ(Stored().strategyId, 2);
    EXPECT_FALSE(streak->IsStrategySynchronizationRetryRunning());
    EXPECT_FALSE(streak->IsStrategySynchronizationPending());
}

// While pending, the home-start phases PrePopup and Post and a window change of the win streak's
// cycle repeat the comparison at once; the phase Pre and another event's window change do not.
TEST_F(WinStreakSyncTest, TheHomeStartPhasesAndAWindowChangeRepeatThePendingComparison) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        {"window change", [] { platform::Bus::Send(CycleWindowUpdatedEvent{"win_streak"}); }},
        {"home start PrePopup",
         [] { CommonHook::Home::InvokeOnHomeStart(CommonHook::HomeStartPhase::PrePopup); }},
        {"home start Post", [] { CommonHook::Home::InvokeOnHomeStart(CommonHook::HomeStartPhase::Post); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        log->lines.clear();
        StartHalloween(Compatible());
        auto* button =
            platform::GameObject::Create("WinStreakHomeBtnNormal")->AddComponent<RecordingHomeBtn>();
        streak->winStreakHomeBtn = button;
        SeedButtonCache(*button);
        platform::GameObject* board = OpenPopup(WinStreakPopupNames::Board);
        FirebaseManager::OnRemoteConfigFetched.Invoke(true);
        // The fetch left the comparison pending, with the retry routine waiting. The board is
        // closed but no frame is run, so the routine cannot act, and a migration seen below is the
        // trigger's doing.
        board->SetActive(false);
        platform::Bus::Send(CycleWindowUpdatedEvent{"chain_offer"});
        CommonHook::Home::InvokeOnHomeStart(CommonHook::HomeStartPhase::Pre);
        EXPECT_EQ(Payload().strategyId, 1);
        EXPECT_FALSE(ButtonCacheForgotten());
        c.trigger();
        EXPECT_EQ(log->Count(kMigrated), 1) << log->All();
        EXPECT_TRUE(ButtonCacheForgotten()) << "the button's progression belonged to the old table";
        EXPECT_EQ(Stored().strategyId, 2);
        EXPECT_FALSE(streak->IsStrategySynchronizationPending());
        // The routine from the blocked fetch is still alive here. It gets its frames now and must
        // end without migrating a second time.
        engine->RunFrames(2);
        EXPECT_EQ(log->Count(kMigrated), 1) << "the retry finds nothing left to do";
        EXPECT_FALSE(streak->IsStrategySynchronizationRetryRunning());
        // Not pending: a window change only re-resolves, and forgets the button's progression.
        SeedButtonCache(*button);
        platform::Bus::Send(CycleWindowUpdatedEvent{"win_streak"});
        EXPECT_TRUE(ButtonCacheForgotten());
        EXPECT_EQ(streak->CurrentStrategyId(), 2);
    }
}

TEST_F(WinStreakSyncTest, EveryThemedPopupAndThePurchaseSuccessPopupBlock) {
    StartHalloween(Compatible());
    for (const char* name : {WinStreakPopupNames::Board, WinStreakPopupNames::BoardHalloween,
                             WinStreakPopupNames::Unlock, WinStreakPopupNames::UnlockHalloween,
                             WinStreakPopupNames::Tutorial, WinStreakPopupNames::TutorialHalloween}) {
        // The popups are tried one at a time and hidden again, so a blocked result can be put down
        // to the name in hand.
        platform::GameObject* popup = OpenPopup(name);
        EXPECT_TRUE(WinStreakManager::HasBlockingStrategyPresentation()) << name;
        popup->SetActive(false);
        EXPECT_FALSE(WinStreakManager::HasBlockingStrategyPresentation()) << name << " hidden";
    }
    EXPECT_FALSE(WinStreakManager::HasBlockingStrategyPresentation()) << "another popup";
    OpenPopup("ShopPopup");
    EXPECT_FALSE(WinStreakManager::HasBlockingStrategyPresentation()) << "another popup";
    // This one is recognised with its own component in place of the plain frame the others carry.
    // The shop popup is still open but was just shown not to block, so the result comes from the
    // purchase popup.
    platform::GameObject::Create("PurchaseSuccessPopup")->AddComponent<PurchaseSuccessPopup>();
    EXPECT_TRUE(WinStreakManager::HasBlockingStrategyPresentation());
}

TEST_F(WinStreakSyncTest, SwitchingOffStopsTheRetry) {
    StartHalloween(Compatible());
    OpenPopup(WinStreakPopupNames::Unlock);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    ASSERT_TRUE(streak->IsStrategySynchronizationRetryRunning());
    // The unlock popup stays open and no frame is run, so the routine ends because of the switch
    // and not because its wait was over.
    streak->EnableSystem(false);
    EXPECT_FALSE(streak->IsStrategySynchronizationRetryRunning());
    EXPECT_EQ(Payload().strategyId, 1);
}

// ---------------------------------------------------------------- rollback and the album

TEST_F(WinStreakManagerTest, ARollbackClearsTheRunStateAndTheButtons) {
    Start();
    // Made hidden: a shown button would register itself with the manager.
    platform::GameObject* face = platform::GameObject::Create("WinStreakHomeBtnNormal");
    face->SetActive(false);
    auto* button = face->AddComponent<RecordingHomeBtn>();
    // A win, a retry and the raised flag move all three values off their defaults, so the log line
    // can show them before the reset and the checks after it.
    streak->ApplyWin(1);
    streak->OnGameRetry();
    streak->RaiseShowFirstTimePopupFlag();
    // First without a button: the manager's own state must be cleared even when there is none to
    // tell.
    streak->ReconcileRuntimeAfterRollback();
    EXPECT_TRUE(
        log->Contains("[WinStreakRollbackDiag][Manager] ReconcileRuntimeAfterRollback. button=<null>; "
                      "stateBefore=Win; retryBefore=True; firstPopupBefore=True"))
        << log->All();
    EXPECT_EQ(streak->State(), WinStreakState::None);
    EXPECT_FALSE(streak->IsRetry());
    EXPECT_FALSE(streak->IsShowFirstTimePopupFlag());
    streak->winStreakHomeBtn = button;
    // The second rollback starts from cleared values and has a button, which must be told exactly
    // once.
    streak->ReconcileRuntimeAfterRollback();
    EXPECT_TRUE(
        log->Contains("ReconcileRuntimeAfterRollback. button=WinStreakHomeBtnNormal; stateBefore=None; "
                      "retryBefore=False; firstPopupBefore=False"));
    EXPECT_EQ(button->rollbacks, 1);
}

// The album's season reset reaches the win streak through the boot's registration: a payload paid
// in the album's table goes back to the base table (no free start pack taken in the new season),
// and the base milestones already reached become claimable.
TEST_F(WinStreakManagerTest, TheAlbumsSeasonResetMovesThePayloadBackToTheBaseTable) {
    Start({test::SmallStrategy()});
    // A streak of 5 has reached the milestones whose base rewards are b2 and b5, and neither is
    // claimed, so both should turn up as claimable after the reset.
    Payload().currentStreak = 5;
    Payload().useCardAlbumRewards = true;
    RegisterWinStreakCardAlbumSync();
    RegisterWinStreakCardAlbumSync();  // a second boot registration does not double the listener
    CardConfig::AlbumSeasonResetSync.Invoke();
    // Removing the registration also keeps the static reset event from reaching later tests.
    UnregisterWinStreakCardAlbumSync();
    EXPECT_FALSE(Payload().useCardAlbumRewards);
    EXPECT_EQ(Payload().claimableRewards, (std::vector<std::string>{"b2", "b5"}));
    // Put back to true so that a reset still getting through would be seen to clear it.
    Payload().useCardAlbumRewards = true;
    CardConfig::AlbumSeasonResetSync.Invoke();
    EXPECT_TRUE(Payload().useCardAlbumRewards) << "unregistered, the reset no longer reaches the win streak";
}

}  // namespace
