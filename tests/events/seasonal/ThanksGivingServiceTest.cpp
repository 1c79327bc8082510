// The Thanksgiving service on a fresh device store, with the event switched on, its remote window
// 11-20..11-30 and a cycle manager holding that window: the clock test and guard, the moves of an
// edition (a new one from the remote window, an end that follows it), the mission counters, claims
// and the stage advance, the owed card packs and the end-of-edition settlement, on small
// configurations made in the test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/ThanksGivingService.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using Evaluator = ThanksGivingTimeCheatEvaluator;

// Builds a wall-clock time in 2026, at ten in the morning unless an hour is given. Its kind is
// Local, so a conversion to UTC uses the zone that SetUp installs: Local(11, 21) is 03:00 UTC on
// the same day.
DateTime Local(int mo, int d, int h = 10) {
    return DateTime(2026, mo, d, h, 0, 0, DateTimeKind::Local);
}

// The lifecycle row carries JSON inside a JSON string, so its inner quotes stay escaped in this
// raw literal. Dropping the backslashes would break the row before the window could be read from
// it.
constexpr const char* Rows = R"(
    {"VariableName": "thanks_giving", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "thanksgiving_lifecycle", "Type": 2,
     "DefaultValue": "{\"eventId\":\"thanks_giving\",\"startEventTime\":\"11-20\",\"endEventTime\":\"11-30\"}"})";

// The id is made from the type's number and the target, so two missions of one type stay apart
// only if their targets differ. Give missions of the same type different targets within a
// configuration.
std::shared_ptr<const ThanksGivingMission> Mission(MissionType type, int32_t target) {
    auto mission = std::make_shared<ThanksGivingMission>();
    mission->missionId = std::to_string(static_cast<int>(type)) + "_" + std::to_string(target);
    mission->missionType = type;
    mission->targetAmount = target;
    return mission;
}

// Fills in just the id, the missions and a single coin reward, which is what the tests measure.
// The mission list is taken by value and moved in, so the caller's braced list can be a temporary.
ThanksGivingStage Stage(int32_t id, std::vector<std::shared_ptr<const ThanksGivingMission>> missions,
                        int32_t coins) {
    ThanksGivingStage stage;
    stage.Id = id;
    stage.GameMission = std::move(missions);
    stage.reward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, coins)};
    return stage;
}

// Hears every coin change while it lives.
struct CoinListener {
    // The delegate is kept as a member because the destructor has to hand Remove the same delegate
    // that was given to Add.
    explicit CoinListener(std::function<void(ChangeCoinArgs)> heard) : delegate(std::move(heard)) {
        GameConst::OnChangeCoin.Add(delegate);
    }
    ~CoinListener() { GameConst::OnChangeCoin.Remove(delegate); }
    // A copy would never have been added, yet its destructor would still call Remove with the
    // shared delegate, so copying is ruled out.
    CoinListener(const CoinListener&) = delete;
    CoinListener& operator=(const CoinListener&) = delete;
    platform::Delegate<ChangeCoinArgs> delegate;
};

class ThanksGivingServiceTest : public ::testing::Test {
  protected:
    // The order matters here: the zone comes before any local time is converted, the caches are
    // emptied before the remote lifecycles are read, and the configuration is set after the
    // manager is running.
    void SetUp() override {
        // A fixed zone of +7 hours keeps day borders the same on every machine that runs the
        // tests.
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetNow(Local(11, 21));
        engine = test::EngineWithTable(dir.path(), resources.path(), Rows);
        ForgetStatics();
        // Must follow ForgetStatics, which resets the remote lifecycles and would otherwise throw
        // away the window read here.
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        GameData::Install(GameData::CreateGameData());
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        auto schedule = std::make_shared<SeasonalSchedule>();
        schedule->eventStartTime = Local(11, 20, 0).ToUnixTimeSeconds();
        // The schedule ends at midnight on 1 December, so the whole of 30 November lies inside it,
        // and a test that sets the clock to 2 December is past the end.
        schedule->eventEndTime = Local(12, 1, 0).ToUnixTimeSeconds();
        auto event = std::make_shared<EventCycleConfigSO>();
        event->eventId = ThanksGivingService::EventId;
        event->schedule = schedule;
        database->events = {event};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive until the database is assigned, so the manager already has its
        // events when it is switched on.
        object->SetActive(false);
        manager = object->AddComponent<EventCycleManager>();
        manager->database = database;
        object->SetActive(true);
        config = platform::ScriptableObject::CreateInstance<ThanksGivingConfig>();
        ThanksGivingService::SetConfig(config);
        for (Reward::Type type : {Reward::Type::CASilver, Reward::Type::CAGold})
            RewardTypeHandlers().Add(
                type, RewardTypeHandler{
                          [this](const Reward& reward, const RewardGrant& grant) {
                              // Each entry reads as type number, amount and placement, such as
                              // 13x2@thanksgiving_event_stage_4. The suffix " key kept" appears if
                              // the debt is still in the store at the moment of the grant, so an
                              // entry without it shows that the key went first.
                              packs.push_back(std::to_string(static_cast<int>(reward.type)) + "x" +
                                              std::to_string(reward.amount) + "@" + grant.placement +
                                              (Store().HasKey(ThanksGivingService::PendingCardPackRewardsKey)
                                                   ? " key kept"
                                                   : ""));
                              return true;
                          },
                          {}});
    }
    void TearDown() override {
        // One test installs this hook. Clearing it here rather than in that test means a failed
        // assertion there cannot leave it set for the next one.
        RecordHooks::OnCoinsCollected = nullptr;
        RewardTypeHandlers().Remove(Reward::Type::CASilver);
        RewardTypeHandlers().Remove(Reward::Type::CAGold);
        ThanksGivingService::SetConfig(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        // The caches are static and outlive the engine, so they are emptied once more here;
        // otherwise a later test could read this test's edition.
        ForgetStatics();
        platform::Application::SetDevelopmentBuild(developmentBuild);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Shared by SetUp and TearDown, so a test starts clean whatever ran before it. It clears what
    // is held in memory and touches no stored key, so a test that wants a new edition on the same
    // store must also delete the keys.
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        ThanksGivingTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
        RuzIRE::ClearSentEvents();
    }
    // The device clock takes UTC, so the local time is converted first, which relies on the zone
    // already being set.
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The stored record as the device keeps it.
    platform::JsonDocument Stored() {
        // Reads the text in the store instead of the payload in memory, so a change that was made
        // but never saved shows up as a failure. A missing or unreadable record gives an empty
        // document.
        return platform::TryParseJson(Store().GetString("event_thanks_giving", "{}"))
            .value_or(platform::JsonDocument{});
    }
    // Joined, and the home entry made the edition's payload.
    std::shared_ptr<ThanksGivingPayload> Enter() {
        // Joining comes first because the home entry makes a payload for a joined event. The
        // result can be null, which is why callers assert on it before using it.
        manager->EnsureJoined(ThanksGivingService::EventId);
        ThanksGivingService::ProcessCycleOnHomeEnter();
        return ThanksGivingService::FindPayLoad();
    }
    // The configuration's look-ups are there (not the stand-in that answers no stages).
    std::vector<std::string> Events(std::string_view prefix) {
        // Keeps the sending order and any repeats, so callers can check the sequence as well as
        // how often a name was sent.
        std::vector<std::string> found;
        for (const std::string& name : RuzIRE::SentFirebaseEvents())
            if (name.starts_with(prefix)) found.push_back(name);
        return found;
    }

    // Both folders are declared before the engine that works in them, so they are destroyed after
    // it.
    test::TempDir dir;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    EventCycleDatabaseSO* database = nullptr;
    EventCycleManager* manager = nullptr;
    ThanksGivingConfig* config = nullptr;
    std::vector<std::string> packs;
    // Read when the fixture is constructed, before a test can switch the build kind, so that
    // TearDown can put the first value back.
    const bool developmentBuild = platform::Application::isDevelopmentBuild();
};

// ---- clock ----

TEST(ThanksGivingTimeCheatEvaluator, UntrustedAllowsFiveSecondsBackTrustedThreeHundredEitherWay) {
    // Only the distance from t matters in the rows below; t itself is just a base that both times
    // share.
    const int64_t t = 1795000000;
    struct Case {
        const char* what;
        // The values in order are bypass, whether trusted time is available, the time under test
        // and the time it is compared with.
        Evaluator::Input input;
        bool cheating;
    };
    // Each limit is tried on both sides: 5 passes and 6 fails without trusted time, 300 passes and
    // 301 fails with it. The last row is a whole day ahead, far past 300 seconds, so it passes
    // through the bypass alone.
    const Case cases[] = {
        {"untrusted 5 s back", {false, false, t - 5, t}, false},
        {"untrusted 6 s back", {false, false, t - 6, t}, true},
        {"untrusted far ahead", {false, false, t + 86400, t}, false},
        {"trusted 300 s ahead", {false, true, t + 300, t}, false},
        {"trusted 301 s ahead", {false, true, t + 301, t}, true},
        {"trusted 300 s back", {false, true, t - 300, t}, false},
        {"trusted 301 s back", {false, true, t - 301, t}, true},
        {"bypassed", {true, true, t + 86400, t}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Evaluator::IsCheating(c.input), c.cheating) << c.what;
}

// Walks the guard through four states in turn: no trusted time, trusted time that agrees, a clock
// one hour off, and the developer switch. Each state builds on the one before, so the blocks can't
// be reordered.
TEST_F(ThanksGivingServiceTest, TheGuardSetsTheSharedFlagAndClearsItOnlyUnderTrustedTime) {
    ASSERT_TRUE(Enter());
    TempData::IsTimeSkipper = true;  // raised by another feature's guard
    EXPECT_FALSE(ThanksGivingService::IsBlockedByTimeCheat())
        << "no trusted-time provider: nothing to compare";
    EXPECT_TRUE(TempData::IsTimeSkipper) << "left as it was without trusted time";

    // The same instant that SetUp gave the device clock, so the trusted time differs from it by
    // nothing and the guard passes.
    const int64_t now = Local(11, 21).ToUnixTimeSeconds();
    TrustTimeProvider::Instance()->HandleSuccess(
        platform::DateTimeOffset(DateTime::FromUnixTimeSeconds(now)));
    ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    EXPECT_FALSE(ThanksGivingService::IsBlockedByTimeCheat());
    EXPECT_FALSE(TempData::IsTimeSkipper) << "trusted time agrees: cleared";

    // Only the device clock moves. The gap of 3600 seconds is well over the 300 allowed, so the
    // guard refuses and raises the flag again.
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(now + 3600));
    EXPECT_TRUE(ThanksGivingService::IsBlockedByTimeCheat());
    EXPECT_TRUE(TempData::IsTimeSkipper);
    ThanksGivingService::OnUseBooster(1);
    EXPECT_EQ(ThanksGivingService::FindPayLoad()->boosterUsed, 0) << "a refused clock counts nothing";

    // The developer switch counts only in developer builds.
    Store().SetInt(ThanksGivingTimeProvider::BypassTimeCheatPrefsKey, 1);
    platform::Application::SetDevelopmentBuild(false);
    EXPECT_TRUE(ThanksGivingService::IsBlockedByTimeCheat());
    platform::Application::SetDevelopmentBuild(true);
    EXPECT_FALSE(ThanksGivingService::IsBlockedByTimeCheat());
    ThanksGivingService::OnUseBooster(1);
    // The total is 1 and not 2, because the booster used under the refused clock was dropped and
    // not kept for later.
    EXPECT_EQ(ThanksGivingService::FindPayLoad()->boosterUsed, 1);
}

// ---- edition moves ----

TEST(ThanksGivingEditionMoves, ANewEditionStartsFromALaterRunningWindowAnOverlapOnlyMovesTheEnd) {
    const auto U = DateTimeKind::Utc;
    // The window the device holds in every row. A remote window may touch it at either edge, and
    // the rows below fix what a touch means.
    const DateTime start(2026, 11, 20, 0, 0, 0, U), end(2026, 11, 30, 0, 0, 0, U);
    // Both questions are answered from the times passed in, with no store or clock behind them.
    // The sync check takes no current time, so now matters for the new edition alone.
    struct Case {
        const char* what;
        DateTime remoteStart, remoteEnd, now;
        bool settled;
        bool newEdition, syncEnd;
    };
    // The edges count as follows. A remote window that starts exactly at the stored end is a later
    // one, and one that ends exactly at the stored start doesn't overlap. A window is over at its
    // end instant: with now and the remote end both at 10 December, no edition starts. No row
    // expects both a new edition and a moved end.
    const Case cases[] = {
        {"later window running", end, DateTime(2026, 12, 10, 0, 0, 0, U), DateTime(2026, 12, 1, 0, 0, 0, U),
         false, true, false},
        {"later window not begun", DateTime(2026, 12, 5, 0, 0, 0, U), DateTime(2026, 12, 10, 0, 0, 0, U),
         DateTime(2026, 12, 1, 0, 0, 0, U), false, false, false},
        {"later window over", end, DateTime(2026, 12, 10, 0, 0, 0, U), DateTime(2026, 12, 10, 0, 0, 0, U),
         false, false, false},
        {"end moved later", start, DateTime(2026, 12, 3, 0, 0, 0, U), DateTime(2026, 11, 25, 0, 0, 0, U),
         false, false, true},
        {"end moved earlier", DateTime(2026, 11, 22, 0, 0, 0, U), DateTime(2026, 11, 28, 0, 0, 0, U),
         DateTime(2026, 11, 25, 0, 0, 0, U), false, false, true},
        {"end moved after the settlement", start, DateTime(2026, 12, 3, 0, 0, 0, U),
         DateTime(2026, 11, 25, 0, 0, 0, U), true, false, false},
        {"same window", start, end, DateTime(2026, 11, 25, 0, 0, 0, U), false, false, false},
        {"window ending before it starts", DateTime(2026, 12, 10, 0, 0, 0, U),
         DateTime(2026, 12, 1, 0, 0, 0, U), DateTime(2026, 12, 5, 0, 0, 0, U), false, false, false},
        {"window wholly before", DateTime(2026, 11, 1, 0, 0, 0, U), DateTime(2026, 11, 20, 0, 0, 0, U),
         DateTime(2026, 11, 25, 0, 0, 0, U), false, false, false},
    };
    // Each row is put to both functions, so a row that expects one move also proves that the other
    // isn't made.
    for (const Case& c : cases) {
        EXPECT_EQ(
            ThanksGivingService::ShouldStartNewEditionFromRemote(c.now, end, c.remoteStart, c.remoteEnd),
            c.newEdition)
            << c.what;
        EXPECT_EQ(
            ThanksGivingCycleWindowSync::ShouldSyncEnd(start, end, c.remoteStart, c.remoteEnd, c.settled),
            c.syncEnd)
            << c.what;
    }
    // The times are compared as instants: a local end equal to a UTC start is not before it.
    platform::ScopedLocalTimeZone zone{platform::TimeSpan::FromHours(7)};
    // In this zone the end reads 30 November 07:00. Comparing the clock fields would put the
    // remote start, 00:00 UTC, before it and refuse the new edition, though both are the same
    // instant.
    const DateTime localEnd = end.ToLocalTime();
    EXPECT_TRUE(ThanksGivingService::ShouldStartNewEditionFromRemote(
        DateTime(2026, 12, 1, 0, 0, 0, U), localEnd, end, DateTime(2026, 12, 10, 0, 0, 0, U)));
    // The same window written in two zones must count as unchanged; by its fields the end would
    // seem to have moved from 07:00 to 00:00.
    EXPECT_FALSE(
        ThanksGivingCycleWindowSync::ShouldSyncEnd(start.ToLocalTime(), localEnd, start, end, false));
}

// Follows one device through a read before the edition, the first entry, a second entry inside the
// window and the switch to a new edition. It depends on the clock standing at 21 November
// throughout.
TEST_F(ThanksGivingServiceTest, AHomeEntryStartsTheEditionOnceAndALaterRemoteWindowStartsAFreshOne) {
    // A reader asked before the edition began: the record it got cached is no edition.
    manager->EnsureJoined(ThanksGivingService::EventId);
    // The results of these calls are ignored on purpose; what counts is that they neither save a
    // record nor leave a count behind, which boosterUsed being 0 after Enter confirms.
    ThanksGivingService::GetPayLoad();
    ThanksGivingService::OnUseBooster(1);
    EXPECT_FALSE(ThanksGivingService::TryLatchCardAlbumSeason(true));
    EXPECT_FALSE(ThanksGivingService::HasSavedPayLoad()) << "nothing saved outside an edition";
    auto payload = Enter();
    ASSERT_TRUE(payload);
    DateTime start, end, remoteStart, remoteEnd;
    int32_t version = 0;
    // The version is read here because SetCycleWindow needs one further down, where the stored
    // window is replaced under the same version.
    ASSERT_TRUE(EventIndexStorage::TryGetCycleWindow(ThanksGivingService::EventId, start, end, version));
    EXPECT_EQ(payload->editionStartUnix, start.ToUnixTimeSeconds()) << "stamped with the window's start";
    EXPECT_EQ(payload->boosterUsed, 0);
    // Asking leaves the flag standing and consuming clears it. It has to be consumed here, or its
    // being up after the second edition starts would prove nothing.
    EXPECT_TRUE(manager->HasJustStartedFlag(ThanksGivingService::EventId));
    EXPECT_TRUE(manager->ConsumeJustStartedFlag(ThanksGivingService::EventId));
    // The event name carries the running total and not the step: 3 gives booster_3, and one more
    // gives booster_4.
    ThanksGivingService::OnUseBooster(3);
    EXPECT_EQ(Events("thanksgiving_event_"),
              (std::vector<std::string>{"thanksgiving_event_start", "thanksgiving_event_booster_3"}));
    ThanksGivingService::OnUseBooster(1);
    EXPECT_EQ(Events("thanksgiving_event_").back(), "thanksgiving_event_booster_4");
    EXPECT_EQ(Events("thanksgiving_event_start").size(), 1u)
        << "sent on the edition's first counted action only";

    // Entering again inside the window keeps the edition.
    ThanksGivingService::ProcessCycleOnHomeEnter();
    EXPECT_EQ(ThanksGivingService::FindPayLoad()->boosterUsed, 4);

    // The stored window belongs to an earlier edition; the remote window (11-20..11-30) runs now.
    EventIndexStorage::SetCycleWindow(ThanksGivingService::EventId, Local(11, 1, 0), Local(11, 10, 0),
                                      version);
    // Set to true first, so that finding it false afterwards shows the new edition cleared it.
    GameData::Instance()->SetIsShowedThanksGivingTutorial(true);
    ThanksGivingService::ProcessCycleOnHomeEnter();
    // Fetched again because the pointer held so far belongs to the edition that has just been
    // replaced.
    payload = ThanksGivingService::FindPayLoad();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->boosterUsed, 0) << "a fresh edition";
    ASSERT_TRUE(EventCycleManager::FindCycleRemote(ThanksGivingService::EventId, remoteStart, remoteEnd));
    ASSERT_TRUE(EventIndexStorage::TryGetCycleWindow(ThanksGivingService::EventId, start, end, version));
    EXPECT_EQ(start, remoteStart);
    EXPECT_EQ(end, remoteEnd);
    // The stamp follows the window taken from the remote configuration, so the record can be told
    // apart from one of the earlier edition.
    EXPECT_EQ(payload->editionStartUnix, remoteStart.ToUnixTimeSeconds());
    EXPECT_EQ(Stored()["boosterUsed"], 0) << "saved";
    EXPECT_TRUE(manager->HasJustStartedFlag(ThanksGivingService::EventId));
    EXPECT_FALSE(GameData::Instance()->IsShowedThanksGivingTutorial()) << "the tutorial shows again";
}

// The same mismatch between stored and remote end is set up twice. The first time the end moves,
// the second time the settlement flag is the one thing that differs and it stays.
TEST_F(ThanksGivingServiceTest, AnOverlappingRemoteWindowMovesOnlyTheEndUntilTheEditionIsSettled) {
    auto payload = Enter();
    ASSERT_TRUE(payload);
    DateTime start, end, remoteStart, remoteEnd;
    int32_t version = 0;
    ASSERT_TRUE(EventCycleManager::FindCycleRemote(ThanksGivingService::EventId, remoteStart, remoteEnd));
    ASSERT_TRUE(EventIndexStorage::TryGetCycleWindow(ThanksGivingService::EventId, start, end, version));
    // The operators moved the end from the 25th to the remote one.
    EventIndexStorage::SetCycleWindow(ThanksGivingService::EventId, start, Local(11, 25, 0), version);
    ThanksGivingService::OnUseBooster(2);

    EXPECT_TRUE(ThanksGivingCycleWindowSync::TrySyncEndWithRemote());
    DateTime syncedStart, syncedEnd;
    ASSERT_TRUE(
        EventIndexStorage::TryGetCycleWindow(ThanksGivingService::EventId, syncedStart, syncedEnd, version));
    EXPECT_EQ(syncedStart, start);
    EXPECT_EQ(syncedEnd, remoteEnd);
    // The return value means that something was moved, so a second call with equal ends answers
    // false.
    EXPECT_FALSE(ThanksGivingCycleWindowSync::TrySyncEndWithRemote()) << "nothing left to move";
    // A home entry after the move must not take the remote window for a new one, which would reset
    // the two boosters to 0.
    ThanksGivingService::ProcessCycleOnHomeEnter();
    EXPECT_EQ(ThanksGivingService::FindPayLoad()->boosterUsed, 2) << "progress kept";

    // Once settled the end stays where it is.
    EventIndexStorage::SetCycleWindow(ThanksGivingService::EventId, start, Local(11, 25, 0), version);
    payload->endEventCompensationDone = true;
    // The flag is saved through the service as well as set on the payload, so the sync finds it
    // wherever it reads the record.
    ThanksGivingService::SavePayLoad(payload);
    EXPECT_FALSE(ThanksGivingCycleWindowSync::TrySyncEndWithRemote());
}

// ---- counters ----

TEST_F(ThanksGivingServiceTest, CountersAddOnlyWhileTheEditionRunsAndCoinsCountAfterTheGrantCommits) {
    ThanksGivingService::OnUseBooster(1);
    EXPECT_FALSE(ThanksGivingService::FindPayLoad()) << "not joined: nothing counted, nothing made";
    ASSERT_TRUE(Enter());

    // The record's coin hook, as the boot wires it.
    RecordHooks::OnCoinsCollected = &ThanksGivingService::OnCollectCoins;
    GameData& data = *GameData::Instance();
    // The count inside the lambda is still 0 although the coins have been added; the hook runs
    // when the transaction commits. A reward that is part of a larger change is thus not counted
    // halfway through it.
    data.CommitRewardMutation([&] {
        data.AddCoin(40, "reward", "test");
        EXPECT_EQ(ThanksGivingService::FindPayLoad()->coinsCollected, 0) << "held back with the transaction";
    });
    // Spending must not lower the count: the total stays at 40, and the single coin event below
    // shows that nothing was sent for the loss.
    data.AddCoin(-5, "reward", "test");
    ThanksGivingService::OnCompleteHardLevel(1);
    ThanksGivingService::OnWinLevelFirstTry(1);
    ThanksGivingService::OnAddToken(2);
    EXPECT_EQ(Stored()["coinsCollected"], 40);
    EXPECT_EQ(Stored()["hardLevelsCompleted"], 1);
    EXPECT_EQ(Stored()["winLevelFirstTryCount"], 1);
    EXPECT_EQ(Stored()["tokenStepCollected"], 2);
    EXPECT_EQ(Events("thanksgiving_event_coin_"), std::vector<std::string>{"thanksgiving_event_coin_40"});

    // Two December is past both the schedule and the remote window. The stored booster count stays
    // 0, as the use before joining wasn't counted either.
    SetNow(Local(12, 2));  // the window is over
    ThanksGivingService::OnUseBooster(1);
    EXPECT_EQ(Stored()["boosterUsed"], 0);
}

// ---- claims and stages ----

TEST_F(ThanksGivingServiceTest, TargetsAreAbsoluteAndAFinishedStageIsSavedBeforeItsRewardIsGranted) {
    // The two booster targets are 5 and 10 so that an absolute total can be told from a count
    // restarted at each stage: the second needs 10 in all, where a restart would need 15.
    config->stages = {
        Stage(0, {Mission(MissionType::UseBooster, 5)}, 100),
        Stage(1, {Mission(MissionType::UseBooster, 10), Mission(MissionType::WinHardLevels, 1)}, 200)};
    config->finalReward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 500)};
    ASSERT_TRUE(Enter());
    // These references point into the stage list, so the list must not be changed while they are
    // in use.
    const auto& first = config->stages[0].GameMission[0];
    const auto& booster = config->stages[1].GameMission[0];
    const auto& hard = config->stages[1].GameMission[1];

    // Meets the first target exactly. The mission of 10 belongs to a stage that isn't reached yet,
    // so it is locked rather than merely unfinished.
    ThanksGivingService::OnUseBooster(5);
    EXPECT_TRUE(ThanksGivingService::IsMissionClaimable(first.get()));
    EXPECT_TRUE(ThanksGivingService::IsMissionLocked(booster.get()));
    std::vector<int64_t> stageAtGrant;
    // Reads the saved stage at the instant the coins arrive. A 0 here would mean the reward was
    // paid before the advance was stored, and an interruption between the two could pay it twice.
    // Held by pointer so that it can be dropped midway.
    auto coins = std::make_unique<CoinListener>(
        [&](ChangeCoinArgs) { stageAtGrant.push_back(Stored()["currentStage"].get<int64_t>()); });
    ThanksGivingService::StageCompletion completion;
    ThanksGivingService::ClaimMission(first.get(), completion);
    EXPECT_TRUE(completion.completed);
    // The index counts from 0 and the placement from 1, so stage 0 is reported as stage_1.
    EXPECT_EQ(completion.stageIndex, 0);
    EXPECT_EQ(completion.placement, "thanksgiving_event_stage_1");
    EXPECT_EQ(stageAtGrant, std::vector<int64_t>{1}) << "the advance was saved when the reward came";
    EXPECT_TRUE(ThanksGivingService::IsMissionCompleted(first.get()));

    // 5 boosters met the first target; the second one of 10 needs 10 in all, not 15.
    ThanksGivingService::OnUseBooster(4);
    EXPECT_FALSE(ThanksGivingService::IsMissionClaimable(booster.get()));
    ThanksGivingService::OnUseBooster(1);
    EXPECT_TRUE(ThanksGivingService::IsMissionClaimable(booster.get()));
    ThanksGivingService::ClaimMission(booster.get(), completion);
    EXPECT_FALSE(completion.completed) << "one mission of the stage is still open";
    // One of the stage's two missions is claimed, so the bar stands at 1 / 2.
    EXPECT_FLOAT_EQ(ThanksGivingService::GetStageProgressFillAmount(1), 0.5f);
    ThanksGivingService::OnCompleteHardLevel(1);
    ThanksGivingService::ClaimMission(hard.get(), completion);
    coins.reset();
    EXPECT_TRUE(completion.completed);
    // Finishing the last stage leaves the final reward waiting; it is paid by a separate call, so
    // both the open popup and the unset claim flag are checked.
    EXPECT_TRUE(ThanksGivingService::HasPendingFinalRewardPopup());
    EXPECT_FALSE(ThanksGivingService::FindPayLoad()->claimedFinalReward);
    // The final reward takes the number after the last stage: two stages, so stage_3.
    EXPECT_EQ(ThanksGivingService::GetFinalRewardPlacement(), "thanksgiving_event_stage_3");

    // Taken after the stage rewards are in, so the difference measured below is the final reward
    // alone.
    const int32_t coinsBefore = GameData::Instance()->Coin();
    std::optional<std::vector<Reward>> rewards;
    EXPECT_TRUE(ThanksGivingService::TryGrantFinalReward(rewards));
    ASSERT_TRUE(rewards);
    EXPECT_EQ(*rewards, std::vector<Reward>{Reward(Reward::Type::Coins, 500)});
    EXPECT_FALSE(ThanksGivingService::TryGrantFinalReward(rewards)) << "granted once";
    EXPECT_EQ(GameData::Instance()->Coin(), coinsBefore + 500);
    EXPECT_TRUE(ThanksGivingService::IsEventCompleted());
}

// No edition is entered here, so owed packs are paid whether or not one is running.
TEST_F(ThanksGivingServiceTest, OwedCardPacksAreDroppedBeforeParsingAndGrantedAtTheLastStagesPlacement) {
    // The stages have no missions because only their number matters: four of them make the
    // placement end in stage_4.
    config->stages = {Stage(0, {}, 1), Stage(1, {}, 1), Stage(2, {}, 1), Stage(3, {}, 1)};
    // Entries are a type number and an amount joined by a colon and parted by semicolons. The
    // unreadable third entry is skipped without costing the player the two before it.
    Store().SetString(ThanksGivingService::PendingCardPackRewardsKey, "13:2;19:1;bad");
    EXPECT_TRUE(ThanksGivingService::HasPendingCardPackRewards());
    EXPECT_TRUE(ThanksGivingService::TryGrantPendingCardPackRewards());
    EXPECT_EQ(packs, (std::vector<std::string>{"13x2@thanksgiving_event_stage_4",
                                               "19x1@thanksgiving_event_stage_4"}));
    EXPECT_FALSE(Store().HasKey(ThanksGivingService::PendingCardPackRewardsKey));

    packs.clear();
    // Four ways to be unreadable: no colon, an amount that isn't a number, both halves empty, and
    // one part too many. With nothing left to grant the answer is false, yet the key is still
    // removed.
    Store().SetString(ThanksGivingService::PendingCardPackRewardsKey, "bad;13:x;:;1:2:3");
    EXPECT_FALSE(ThanksGivingService::TryGrantPendingCardPackRewards());
    EXPECT_TRUE(packs.empty());
    EXPECT_FALSE(Store().HasKey(ThanksGivingService::PendingCardPackRewardsKey)) << "not retried";
    EXPECT_FALSE(ThanksGivingService::TryGrantPendingCardPackRewards());
}

// A configuration that failed to load (or ships no stages) leaves nothing "all finished": no dot
// for a final reward, no final reward claimed, no settlement marked done.
TEST_F(ThanksGivingServiceTest, AnEventWithoutStagesHasNothingFinishedToGrantOrSettle) {
    auto payload = Enter();
    ASSERT_TRUE(payload);
    // A new record is at stage 0 and there are 0 stages, so a bare comparison of the two would
    // call everything finished.
    EXPECT_FALSE(ThanksGivingService::IsAllStageCompleted());
    std::optional<std::vector<Reward>> rewards;
    EXPECT_FALSE(ThanksGivingService::TryGrantFinalReward(rewards));
    // Moves past the end, so that the refusals below come from the missing stages and not from an
    // edition still running.
    SetNow(Local(12, 2));
    EXPECT_FALSE(ThanksGivingService::ShouldShowEndEventCompensation());
    EXPECT_FALSE(ThanksGivingService::TryGrantEndEventCompensationAndFinalize(rewards));
    EXPECT_FALSE(Stored()["claimedFinalReward"].get<bool>());
    EXPECT_FALSE(Stored()["endEventCompensationDone"].get<bool>());
}

// ---- settlement ----

// Four stages: stage i has a booster mission of target 10 (i + 1) and a coin mission of target
// 100 (i + 1), and grants 10 (i + 1) coins; the final reward is 1000 coins.
class ThanksGivingSettlementTest : public ThanksGivingServiceTest {
  protected:
    void SetUp() override {
        // The base has to run first, as it creates the configuration that is filled in here.
        ThanksGivingServiceTest::SetUp();
        for (int32_t i = 0; i < 4; ++i)
            config->stages.push_back(Stage(i,
                                           {Mission(MissionType::UseBooster, 10 * (i + 1)),
                                            Mission(MissionType::CollectCoins, 100 * (i + 1))},
                                           10 * (i + 1)));
        config->finalReward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 1000)};
    }
};

// The payload is a plain local that is never saved: the snapshot is built from the argument and
// the configuration, so no edition has to be entered.
TEST_F(ThanksGivingSettlementTest, TheSnapshotHoldsTheCurrentStagesClaimsAndTheLaterStagesUnclaimed) {
    ThanksGivingPayload payload;
    // Stage 2 asks for 30 boosters and 300 coins, so 35 meets the first target and 250 misses the
    // second.
    payload.currentStage = 2;
    payload.boosterUsed = 35;
    payload.coinsCollected = 250;
    payload.claimedBoosterMission = true;
    const auto input = ThanksGivingService::BuildCompensationInput(payload);
    EXPECT_EQ(input.totalStages, 4);
    EXPECT_EQ(input.currentStage, 2);
    ASSERT_EQ(input.currentStageMissions.size(), 2u);
    // The amount is passed on uncapped, 35 against a target of 30, because later stages with
    // higher targets are measured by the same totals.
    EXPECT_EQ(input.currentStageMissions[0].currentAmount, 35);
    EXPECT_EQ(input.currentStageMissions[0].targetAmount, 30);
    EXPECT_TRUE(input.currentStageMissions[0].claimed);
    EXPECT_FALSE(input.currentStageMissions[1].claimed);
    ASSERT_TRUE(input.currentStageReward);
    EXPECT_EQ(input.currentStageReward->front().amount, 30);
    // Of four stages, two are behind and one is current, which leaves stage 3 with its coin target
    // of 100 x 4.
    ASSERT_EQ(input.laterStages.size(), 1u);
    EXPECT_EQ(input.laterStages[0].missions[1].targetAmount, 400);
    EXPECT_FALSE(input.laterStages[0].missions[0].claimed)
        << "a later stage's flags are never the current ones";
    ASSERT_TRUE(input.finalReward);
    EXPECT_EQ(input.finalReward->front().amount, 1000);

    // A stage index equal to the number of stages means all are done, so there is no current stage
    // to describe and no later one.
    payload.currentStage = 4;
    const auto finished = ThanksGivingService::BuildCompensationInput(payload);
    EXPECT_TRUE(finished.currentStageMissions.empty());
    EXPECT_FALSE(finished.currentStageReward);
    EXPECT_TRUE(finished.laterStages.empty());
}

// Each row plants a saved record in a running edition, moves the clock past the end and settles
// it. The coins are checked by amount and order, and the saved record by what the settlement left
// in it.
TEST_F(ThanksGivingSettlementTest, AnEndedEditionIsSettledOnceWithItsFlagsSavedBeforeTheGrant) {
    struct Case {
        const char* what;
        int32_t stage, boosters, coins;
        bool claimedBooster, claimedCoin, claimedFinal;
        int64_t editionStart;
        // Says both whether the settlement is offered and whether the grant call succeeds; the two
        // must agree in each row.
        bool due;
        int32_t stageAfter;
        std::vector<int32_t> granted;  // coin amounts, in order
        bool finalAfter;
    };
    // A real edition start. The last row uses 0 instead, and that alone keeps it from being
    // settled, since its stage and totals equal those of the row with two stages reached.
    const int64_t stamped = Local(11, 20, 0).ToUnixTimeSeconds();
    // In the second row the totals are 30 boosters and 300 coins. Stage 1 needs 20 and 200, stage
    // 2 needs 30 and 300, so both are paid (20 and 30 coins); stage 3 needs 40 and 400, so the
    // walk stops there. The first row is due because one mission was reached, yet it pays no
    // coins, as its stage is incomplete.
    const std::vector<Case> cases = {
        {"a reached mission beside an open one", 0, 10, 50, false, false, false, stamped, true, 0, {}, false},
        {"two stages reached by the totals",
         1,
         30,
         300,
         false,
         false,
         false,
         stamped,
         true,
         3,
         {20, 30},
         false},
        {"claimed but never advanced", 1, 20, 200, true, true, false, stamped, true, 2, {20}, false},
        {"only the final reward", 4, 40, 400, false, false, false, stamped, true, 4, {1000}, true},
        {"all the way through", 2, 99, 999, false, false, false, stamped, true, 4, {30, 40, 1000}, true},
        {"nothing owed", 4, 40, 400, false, false, true, stamped, false, 4, {}, true},
        {"nothing reached", 1, 5, 5, false, false, false, stamped, false, 1, {}, false},
        {"a record from before editions", 1, 30, 300, false, false, false, 0, false, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock goes back inside the window first, because the previous row left it past the
        // end and Enter needs a running edition.
        SetNow(Local(11, 21));
        // For both the payload and the index, the copy in memory and the stored key have to go
        // together; if either stayed, Enter could pick up the previous row's settled edition.
        EventPayloadStorage::ForgetAll();
        Store().DeleteKey("event_thanks_giving");
        EventIndexStorage::Forget();
        Store().DeleteKey(EventIndexStorage::Key);
        auto payload = Enter();
        ASSERT_TRUE(payload);
        payload->currentStage = c.stage;
        payload->boosterUsed = c.boosters;
        payload->coinsCollected = c.coins;
        payload->claimedBoosterMission = c.claimedBooster;
        payload->claimedCoinMission = c.claimedCoin;
        payload->claimedFinalReward = c.claimedFinal;
        payload->editionStartUnix = c.editionStart;
        ThanksGivingService::SavePayLoad(payload);
        EXPECT_FALSE(ThanksGivingService::ShouldShowEndEventCompensation()) << "not while the edition runs";

        SetNow(Local(12, 2));
        EXPECT_EQ(ThanksGivingService::ShouldShowEndEventCompensation(), c.due);
        std::vector<int32_t> granted;
        std::vector<bool> doneAtGrant;
        std::optional<std::vector<Reward>> rewards;
        {
            // Scoped to the grant call, so that coins from elsewhere in the loop aren't recorded.
            // Each change adds one entry to both lists, which keeps them in step.
            const CoinListener coins([&](ChangeCoinArgs args) {
                granted.push_back(args.DeltaCoin);
                doneAtGrant.push_back(Stored()["endEventCompensationDone"].get<bool>());
            });
            EXPECT_EQ(ThanksGivingService::TryGrantEndEventCompensationAndFinalize(rewards), c.due);
        }
        EXPECT_EQ(granted, c.granted);
        // One true for each grant: the done flag was in the store before the first coin arrived,
        // so an interrupted grant isn't paid again.
        EXPECT_EQ(doneAtGrant, std::vector<bool>(c.granted.size(), true));
        EXPECT_EQ(Stored()["currentStage"], c.stageAfter);
        EXPECT_EQ(Stored()["claimedFinalReward"].get<bool>(), c.finalAfter);
        // A row that isn't due is not marked as settled, so the checks below don't apply to it.
        if (!c.due) continue;
        EXPECT_TRUE(Stored()["endEventCompensationDone"].get<bool>());
        EXPECT_FALSE(ThanksGivingService::ShouldShowEndEventCompensation()) << "settled once";
        // Called directly, past the check that would normally hide it, to show that the grant
        // itself refuses a second time.
        EXPECT_FALSE(ThanksGivingService::TryGrantEndEventCompensationAndFinalize(rewards));
    }
}

}  // namespace
