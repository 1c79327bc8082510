/*
 * Runs the rollback plugin behind its static hooks, over fakes for the trusted clock, the home
 * processor and the journal store. Entering home resolves which clock applies, passes a request to
 * the processor and, inside an open home session, may register a replay. When trusted time
 * arrives, the plugin flags journal entries for reconciliation and runs the registered replays of
 * the open session. The hooks work on one active plugin, so a case calls Install before it uses
 * them, except where the absence of a plugin is the point. Results are read from the fakes and the
 * log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RollbackTestSupport.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTimeOffset.h"

namespace {

using namespace rollback_test;
using platform::DateTimeOffset;
using Clock = EventCycleRollbackClockSource;
using Result = EventCycleRollbackHookResult;

// Two copies of the callback are kept because they answer different questions: bound shows whether
// the plugin is bound now, while lastBound lets a test call back after the plugin has let go.
class FakeTrustTime final : public IEventCycleRollbackTrustTimeSource {
  public:
    bool exists = true;
    bool trusted = false;
    DateTimeOffset now;
    int binds = 0;
    int unbinds = 0;
    std::function<void()> bound;
    // What a provider that kept the callback could still call.
    std::function<void()> lastBound;

    bool Exists() override { return exists; }
    bool IsTrusted() override { return trusted; }
    DateTimeOffset Now() override { return now; }
    void Bind(std::function<void()> onTrustedTime) override {
        ++binds;
        // Assignment runs from right to left: the callback is moved into lastBound first and
        // copied from there into bound, so both are usable.
        bound = lastBound = std::move(onTrustedTime);
    }
    void Unbind() override {
        ++unbinds;
        // Clears just the current binding; lastBound stays, so a late arrival can still be played.
        bound = nullptr;
    }
    void Arrive() {
        // Set before the callback runs, so a replay that enters the hook again already finds
        // trusted time.
        trusted = true;
        if (lastBound) lastBound();
    }
};

class FakeProcessor final : public IEventCycleRollbackHomeProcessor {
  public:
    std::vector<EventCycleRollbackHomeRequest> requests;
    std::function<void()> fault;
    Result ProcessHome(const EventCycleRollbackHomeRequest& request) override {
        // Recorded before the fault runs, so a call that throws still shows up among the requests.
        requests.push_back(request);
        if (fault) fault();
        return Result::ContinueLegacy;
    }
};

// Load hands out a copy and Save writes one back. A change the plugin makes to a loaded journal is
// therefore visible to a test only after the plugin has saved it, so checks on the entries also
// check the save.
class MemoryJournalStore final : public IEventCycleRollbackJournalStore {
  public:
    EventCycleRollbackJournal journal;
    bool loadThrows = false;
    bool loadsNull = false;
    int saves = 0;
    std::unique_ptr<EventCycleRollbackJournal> Load() override {
        // Tested before loadsNull, so a store set to do both throws.
        if (loadThrows) throw std::runtime_error("store unreadable");
        if (loadsNull) return nullptr;
        return std::make_unique<EventCycleRollbackJournal>(journal);
    }
    bool Save(const EventCycleRollbackJournal* j) override {
        ++saves;
        journal = *j;
        return true;
    }
    // Creates the entry when there is none, even when called from an expectation, so a check that
    // an entry is absent has to look at journal.entries directly.
    EventCycleRollbackJournalEntry& Entry(const std::string& id) {
        return EventCycleRollbackJournalLogic::FindOrCreateEntry(&journal, id);
    }
};

class RollbackPluginTest : public ::testing::Test, public RollbackEngineTest {
  protected:
    EventCycleRollbackConfigSO* Asset(const std::string& id, bool enabled = true) {
        auto* config = platform::ScriptableObject::CreateInstance<EventCycleRollbackConfigSO>();
        config->eventId = id;
        config->enableRollback = enabled;
        return config;
    }
    static std::shared_ptr<EventCycleConfigSO> Cycle(const std::string& id, bool useTrustTime,
                                                     bool utcSchedule = false) {
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = id;
        config->useTrustTime = useTrustTime;
        // The two schedules differ in the time they work in: with useUtcTime the resolved time
        // must be UTC, with the weekday schedule it is local.
        if (utcSchedule) {
            auto monthly = std::make_shared<MonthlyFirstDayAtSchedule>();
            monthly->useUtcTime = true;
            config->schedule = monthly;
        } else {
            config->schedule = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
        }
        return config;
    }
    // A plugin over the fakes for the ids given, made the active one of the hooks.
    EventCycleRollbackPlugin& Install(const std::vector<std::string>& ids) {
        std::vector<EventCycleRollbackConfigSO*> configs;
        for (const auto& id : ids) configs.push_back(Asset(id));
        // The plugin shares the fakes with the fixture, so a test can go on steering the clock,
        // the processor and the store after this.
        plugin = std::make_shared<EventCycleRollbackPlugin>(configs, trust, processor, store);
        EventCycleRollbackHooks::SetPlugin(plugin);
        return *plugin;
    }
    // Passes no payload initialiser; the case that checks the initialiser calls the hook directly.
    Result Enter(const std::string& id, const EventCycleConfigSO* cycle, std::function<void()> replay) {
        return EventCycleRollbackHooks::BeforeProcessCycleOnHomeEnter(id, cycle, {}, std::move(replay));
    }

    std::shared_ptr<FakeTrustTime> trust = std::make_shared<FakeTrustTime>();
    std::shared_ptr<FakeProcessor> processor = std::make_shared<FakeProcessor>();
    std::shared_ptr<MemoryJournalStore> store = std::make_shared<MemoryJournalStore>();
    std::shared_ptr<EventCycleRollbackPlugin> plugin;
};

// ---------------------------------------------------------------- clock resolution

TEST_F(RollbackPluginTest, TheRequestCarriesTheClockThatProducedItsTimes) {
    // Read once here and later compared to the exact tick with what the hook observed, which holds
    // only while the device clock stands still during the test.
    const DateTimeOffset deviceNow = DateTimeOffset::Now();
    const DateTimeOffset providerNow(Utc(2026, 4, 1, 12).Ticks(), TimeSpan::Zero());
    struct Case {
        const char* name;
        bool useTrustTime, exists, trusted, utcSchedule;
        Clock clock;
        DateTimeOffset observed;
        DateTimeKind resolvedKind;
    };
    // Trusted time has to be configured, present and trusted to count as TrustedServer. A provider
    // that is present but not trusted still supplies the time, under TrustFallback; if it is
    // missing or not configured, the device clock is used. The schedule changes the kind of the
    // resolved time and not the clock.
    const std::vector<Case> cases = {
        {"no trusted time configured", false, true, true, false, Clock::LegacyLocal, deviceNow,
         DateTimeKind::Local},
        {"provider missing", true, false, false, false, Clock::LegacyLocal, deviceNow, DateTimeKind::Local},
        {"provider not trusted yet", true, true, false, false, Clock::TrustFallback, providerNow,
         DateTimeKind::Local},
        {"trusted, local schedule", true, true, true, false, Clock::TrustedServer, providerNow,
         DateTimeKind::Local},
        {"trusted, UTC schedule", true, true, true, true, Clock::TrustedServer, providerNow,
         DateTimeKind::Utc},
        {"device clock, UTC schedule", false, false, false, true, Clock::LegacyLocal, deviceNow,
         DateTimeKind::Utc},
    };
    Install({"win_streak"});
    for (const Case& c : cases) {
        trust->exists = c.exists;
        trust->trusted = c.trusted;
        trust->now = providerNow;
        // Leaves exactly one request for this row, so the index 0 below cannot pick up one from
        // the row before.
        processor->requests.clear();
        const auto cycle = Cycle("win_streak", c.useTrustTime, c.utcSchedule);
        bool initialised = false;
        EXPECT_EQ(EventCycleRollbackHooks::BeforeProcessCycleOnHomeEnter(
                      "win_streak", cycle.get(), [&] { initialised = true; }, [] {}),
                  Result::ContinueLegacy)
            << c.name;
        ASSERT_EQ(processor->requests.size(), 1u) << c.name;
        const auto& request = processor->requests[0];
        EXPECT_EQ(request.clockSource, c.clock) << c.name;
        // Compared as UTC ticks, so the instant counts and not the offset it is written with.
        EXPECT_EQ(request.observedNow.UtcDateTime().Ticks(), c.observed.UtcDateTime().Ticks()) << c.name;
        // The same instant is expressed in the schedule's own terms: UTC ticks for a UTC schedule,
        // local ticks for the other.
        EXPECT_EQ(request.resolvedNow.Ticks(), c.resolvedKind == DateTimeKind::Utc
                                                   ? c.observed.UtcDateTime().Ticks()
                                                   : c.observed.LocalDateTime().Ticks())
            << c.name;
        EXPECT_EQ(request.resolvedNow.Kind(), c.resolvedKind) << c.name;
        EXPECT_EQ(request.rollbackConfig->eventId, "win_streak") << c.name;
        ASSERT_TRUE(request.initPayload) << c.name;
        // Running it here shows that the request carries the caller's own initialiser and not a
        // stand-alone one.
        request.initPayload();
        EXPECT_TRUE(initialised) << c.name;
    }

    processor->requests.clear();
    const auto other = Cycle("other", true);
    EXPECT_EQ(Enter("other", other.get(), [] {}), Result::ContinueLegacy);
    EXPECT_TRUE(processor->requests.empty()) << "an event without a rollback configuration never reaches it";
}

TEST_F(RollbackPluginTest, ATrustedPassFlagsAnEntryLastSeenWithoutTrustedTime) {
    Install({"a", "b"});
    // Written straight into the stored journal, as if an earlier pass had seen a on the fallback
    // clock and b on trusted time.
    store->Entry("a").lastObservedClockSource = Clock::TrustFallback;
    store->Entry("b").lastObservedClockSource = Clock::TrustedServer;
    trust->trusted = true;
    // The id c has neither a configuration nor an entry. It is there to show that the pass looks
    // entries up without creating them.
    for (const char* id : {"a", "b", "c"}) {
        const auto cycle = Cycle(id, true);
        Enter(id, cycle.get(), [] {});
    }
    EXPECT_TRUE(store->Entry("a").pendingTrustedReconciliation);
    EXPECT_FALSE(store->Entry("b").pendingTrustedReconciliation) << "already reconciled by trusted time";
    EXPECT_EQ(store->journal.entries.size(), 2u) << "no entry is made here for an event without one";
}

// ---------------------------------------------------------------- home sessions

TEST_F(RollbackPluginTest, ASecondSessionReplacesTheFirstWhoseEndThenChangesNothing) {
    Install({"a"});
    const int64_t first = EventCycleRollbackHooks::BeginHomeSession();
    // Opened while the first is still open. From here on just the second token is valid, and the
    // first one is stale.
    const int64_t second = EventCycleRollbackHooks::BeginHomeSession();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    EXPECT_EQ(trust->binds, 1) << "bound once for the plugin";
    const auto cycle = Cycle("a", true);
    // Trusted time has not arrived, so this registers a replay in the second session. It is what
    // the stale end below must leave alone.
    Enter("a", cycle.get(), [] {});
    ASSERT_EQ(plugin->HomeSessions().Snapshot().size(), 1u);

    log->Clear();
    // A token that is not the active one must be refused. Otherwise a late end of an old home
    // screen would cut the new one off from trusted time.
    EventCycleRollbackHooks::EndHomeSession(first);
    EXPECT_TRUE(log->Contains("Home session end did not unbind. token=" + std::to_string(first) +
                              "; activeToken=" + std::to_string(second) + "; trustTimeBound=True"));
    EXPECT_EQ(EventCycleRollbackHooks::OpenHomeSession(), second);
    EXPECT_TRUE(trust->bound) << "the open session keeps its binding";
    EXPECT_EQ(plugin->HomeSessions().Snapshot().size(), 1u) << "and its registrations";

    // The matching token does three things: it unbinds the callback, closes the session and drops
    // its registrations. A token of 0 then means that no session is open.
    EventCycleRollbackHooks::EndHomeSession(second);
    EXPECT_TRUE(log->Contains("Home session ended and trusted-time callback unbound. token=" +
                              std::to_string(second)));
    EXPECT_FALSE(trust->bound);
    EXPECT_EQ(EventCycleRollbackHooks::OpenHomeSession(), 0);
    EXPECT_TRUE(plugin->HomeSessions().Snapshot().empty());
}

TEST_F(RollbackPluginTest, EndingASessionThatBoundNothingStillClosesIt) {
    // With no provider there is nothing to bind, yet the session opens all the same and has to be
    // closable.
    trust->exists = false;
    Install({"a"});
    const int64_t token = EventCycleRollbackHooks::BeginHomeSession();
    EXPECT_TRUE(
        log->Contains(platform::LogType::Warning, "Trust-time bind skipped because provider is missing."));
    EventCycleRollbackHooks::EndHomeSession(token);
    EXPECT_EQ(EventCycleRollbackHooks::OpenHomeSession(), 0);
    // The text matches the one for a stale token except for activeToken=0, which shows that the
    // session was closed and only the unbinding left out.
    EXPECT_TRUE(log->Contains("Home session end did not unbind. token=" + std::to_string(token) +
                              "; activeToken=0; trustTimeBound=False"));
}

TEST_F(RollbackPluginTest, RegistrationNeedsASessionATrustedClockAndARollbackConfiguration) {
    auto& p = Install({"a", "b"});
    const auto trusted = Cycle("a", true);
    const auto device = Cycle("b", false);
    // Has all that a registration needs except the session, so an empty list can have just that
    // one cause.
    Enter("a", trusted.get(), [] {});
    EXPECT_TRUE(p.HomeSessions().Snapshot().empty()) << "outside a session";
    EventCycleRollbackHooks::BeginHomeSession();
    // Four calls, each short of one thing: the replay, the trusted clock in the configuration, the
    // rollback configuration, the cycle. The call for c reuses a's cycle object, so the id passed
    // in is what decides.
    Enter("a", trusted.get(), {});
    Enter("b", device.get(), [] {});
    Enter("c", trusted.get(), [] {});
    Enter("a", nullptr, [] {});
    EXPECT_TRUE(p.HomeSessions().Snapshot().empty())
        << "no replay, a device clock, no configuration, no cycle";
    // The counterpart with nothing missing; without it the empty lists above could also mean that
    // registration never works.
    Enter("a", trusted.get(), [] {});
    EXPECT_EQ(p.HomeSessions().Snapshot().size(), 1u);
}

// ---------------------------------------------------------------- trusted time arrives

TEST_F(RollbackPluginTest, ArrivalFlagsConfiguredEntriesAndReplaysEachRegistrationOnceInFirstOrder) {
    Install({"a", "b", "c"});
    // Called just to create the entries. The entry for an id without a rollback configuration has
    // to stay unflagged later.
    for (const char* id : {"a", "b", "not_configured"}) store->Entry(id);
    // Already flagged before the arrival, so it gives the arrival nothing new to mark, but its
    // replay still has to run.
    store->Entry("c").pendingTrustedReconciliation = true;
    EventCycleRollbackJournalEntry blank;
    // Pushed by hand, because FindOrCreateEntry throws for a blank id.
    blank.eventId = "  ";
    store->journal.entries.push_back(blank);
    EventCycleRollbackHooks::BeginHomeSession();
    std::vector<std::string> replays;
    const auto a = Cycle("a", true), b = Cycle("b", true), c = Cycle("c", true);
    Enter("a", a.get(), [&] { replays.push_back("a-old"); });
    // Throws after it has noted its run. The replay of c comes later, so its presence in the list
    // shows that the failure was contained.
    Enter("b", b.get(), [&] {
        replays.push_back("b");
        throw std::runtime_error("replay broke");
    });
    // The second registration for a replaces the callback but keeps the first one's place, so the
    // order is a-new, b, c and a-old never runs.
    Enter("a", a.get(), [&] { replays.push_back("a-new"); });
    Enter("c", c.get(), [&] { replays.push_back("c"); });
    // Taken after the registrations, so the difference below counts just the saves made by the
    // arrival.
    const int savesBefore = store->saves;

    trust->Arrive();
    EXPECT_EQ(replays, (std::vector<std::string>{"a-new", "b", "c"}));
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error,
                      "EventCycleRollbackPlugin trusted Home replay failed. eventId=b; error=replay broke"));
    EXPECT_TRUE(store->Entry("a").pendingTrustedReconciliation);
    EXPECT_TRUE(store->Entry("b").pendingTrustedReconciliation);
    EXPECT_FALSE(store->Entry("not_configured").pendingTrustedReconciliation);
    EXPECT_FALSE(store->journal.entries.back().pendingTrustedReconciliation) << "a blank id";
    EXPECT_EQ(store->saves, savesBefore + 1) << "one save for all the flags";
}

TEST_F(RollbackPluginTest, AReplayThatClosesTheSessionStopsTheOthers) {
    Install({"a", "b"});
    const int64_t token = EventCycleRollbackHooks::BeginHomeSession();
    std::vector<std::string> replays;
    const auto a = Cycle("a", true), b = Cycle("b", true);
    // Closes the session from inside its own replay. The plugin has to look at the session again
    // before the next replay, or b would run for a home screen that is gone.
    Enter("a", a.get(), [&] {
        replays.push_back("a");
        EventCycleRollbackHooks::EndHomeSession(token);
    });
    Enter("b", b.get(), [&] { replays.push_back("b"); });
    trust->Arrive();
    EXPECT_EQ(replays, (std::vector<std::string>{"a"}));
}

TEST_F(RollbackPluginTest, AReplayThatReentersTheHookIsNotReplayedAgainInsideItself) {
    Install({"a"});
    EventCycleRollbackHooks::BeginHomeSession();
    const auto a = Cycle("a", true);
    int runs = 0;
    // Declared before it is assigned, so that the lambda can capture it by reference and pass
    // itself to the hook again.
    std::function<void()> replay;
    replay = [&] {
        ++runs;
        // The replayed home processing comes back through the hook, now with trusted time; a
        // second arrival while it runs must not start another replay.
        Enter("a", a.get(), replay);
        trust->Arrive();
    };
    // Registers while trusted time is still missing. The arrival below runs the replay once, and
    // the arrival nested in it must find a replay under way; without that guard each run would
    // start another with no end.
    Enter("a", a.get(), replay);
    trust->Arrive();
    EXPECT_EQ(runs, 1);
    // The last request came from inside the replay, after trust was gained, so it carries the
    // trusted clock.
    EXPECT_EQ(processor->requests.back().clockSource, Clock::TrustedServer);
}

TEST_F(RollbackPluginTest, ArrivalWithoutAnOpenSessionOnlyFlagsTheEntries) {
    Install({"a"});
    store->Entry("a");
    // Opening and closing a session leaves the fake with a callback it once received, although the
    // plugin has unbound it.
    const int64_t token = EventCycleRollbackHooks::BeginHomeSession();
    EventCycleRollbackHooks::EndHomeSession(token);
    trust->Arrive();  // a provider that still held the callback
    // Flagging concerns the journal and works without a session, while replays belong to a home
    // screen and are skipped.
    EXPECT_TRUE(store->Entry("a").pendingTrustedReconciliation);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "Trusted Home replay skipped. sessionToken=0; registrations=0"));
}

// ---------------------------------------------------------------- configurations and hooks

TEST_F(RollbackPluginTest, AnIdEnabledTwiceTakesNoPartAndIsReportedOnce) {
    // Three enabled copies and a disabled one share the id dup. The third must neither bring the
    // id back after the second has ruled it out nor cause another report. The null pointer and the
    // blank id have to be passed over without harm to solo.
    std::vector<EventCycleRollbackConfigSO*> configs = {Asset("dup"),  Asset("dup"),        Asset("dup"),
                                                        Asset("solo"), Asset("off", false), Asset("   "),
                                                        nullptr,       Asset("dup", false)};
    EventCycleRollbackPlugin p(configs, trust, processor, store);
    EXPECT_FALSE(p.HasConfig("dup"));
    EXPECT_TRUE(p.HasConfig("solo"));
    EXPECT_FALSE(p.HasConfig("off"));
    EXPECT_FALSE(p.HasConfig("   "));
    EXPECT_FALSE(p.HasConfig("Solo")) << "ids compare exactly";
    EXPECT_EQ(log->CountContaining(
                  "EventCycleRollbackPlugin duplicate eventId=dup; rollback is disabled for that event."),
              1);

    // The inner braces let the macro take a whole declaration as its statement.
    EXPECT_THROW({ EventCycleRollbackPlugin none(configs, nullptr, processor, store); },
                 platform::ArgumentNullException);
    try {
        // Two arguments are null, and the error must name the first of them in order.
        EventCycleRollbackPlugin none(configs, trust, nullptr, nullptr);
        ADD_FAILURE();
    } catch (const platform::ArgumentNullException& e) {
        EXPECT_NE(std::string(e.what()).find("homeProcessor"), std::string::npos) << "tested in order";
    }
}

TEST_F(RollbackPluginTest, WithoutAPluginOrAfterAFailedBootstrapEveryHookIsNeutral) {
    const EventCycleRollbackCycleIdentity week{Utc(2026, 3, 2, 1).Ticks(), Utc(2026, 3, 9, 1).Ticks(), 1};
    const auto cycle = Cycle("win_streak", true);
    // Neutral means that the game goes on as if there were no rollback: home processing continues,
    // no session token is given, ending an unknown session does nothing, and a settled payload is
    // not recorded.
    auto expectNeutral = [&](const char* when) {
        EXPECT_EQ(Enter("win_streak", cycle.get(), [] {}), Result::ContinueLegacy) << when;
        EXPECT_EQ(EventCycleRollbackHooks::BeginHomeSession(), 0) << when;
        EXPECT_NO_THROW(EventCycleRollbackHooks::EndHomeSession(5)) << when;
        EXPECT_FALSE(EventCycleRollbackHooks::RecordSettledCyclePayload("win_streak", week, "{}")) << when;
    };
    expectNeutral("no plugin");

    // Puts a working plugin in place first, so the checks below show that a failed bootstrap
    // removes it and does not leave the old one active.
    Install({"win_streak"});
    // The loader's exception must end in the log and not leave this call, which would end the test
    // here.
    EventCycleRollbackPlugin::ResetAndBootstrap(
        []() -> std::vector<EventCycleRollbackConfigSO*> { throw std::runtime_error("assets unreadable"); });
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "EventCycleRollbackPlugin bootstrap failed. error=assets unreadable"));
    EXPECT_EQ(EventCycleRollbackPlugin::ActivePlugin(), nullptr);
    expectNeutral("failed bootstrap");
}

TEST_F(RollbackPluginTest, TheShippedConfigurationEnablesWinStreak) {
    // Without a loader argument the configurations come from the shipped assets, so this case also
    // depends on their content.
    EventCycleRollbackPlugin::ResetAndBootstrap();
    ASSERT_NE(EventCycleRollbackPlugin::ActivePlugin(), nullptr);
    EXPECT_TRUE(EventCycleRollbackPlugin::ActivePlugin()->HasConfig("win_streak"));
    EXPECT_TRUE(log->Contains("[WinStreakRollbackDiag][RollbackPlugin] Bootstrap complete. loadedConfigs="));
    EXPECT_TRUE(log->Contains("; hasWinStreakConfig=True"));
    // The bootstrap sets both places, and the hooks must use the very same plugin object.
    EXPECT_EQ(EventCycleRollbackHooks::Plugin(), EventCycleRollbackPlugin::ActivePlugin());
}

TEST_F(RollbackPluginTest, AHookErrorBlocksTheLegacyStepOnlyWhileARewriteMayWait) {
    Install({"a"});
    // Stays in place for the whole case, so each Enter below reaches the error path, and the
    // journal alone decides the result.
    processor->fault = [] { throw std::runtime_error("coordinator broke"); };
    const auto cycle = Cycle("a", false);

    EXPECT_EQ(Enter("a", cycle.get(), [] {}), Result::ContinueLegacy) << "no entry: nothing waits";
    EXPECT_TRUE(log->Contains(
        platform::LogType::Error,
        "EventCycleRollbackHooks failed before Home processing. eventId=a; error=coordinator broke"));

    // Refers to the stored journal itself, so changes take effect at the next Load without a save.
    // The fields make a fallback whose core is applied, which counts as replayable without a
    // payload.
    auto& transaction = store->Entry("a").transaction;
    transaction.operationId = "op";
    transaction.eventId = "a";
    transaction.targetIdentity = {Utc(2026, 3, 2, 1).Ticks(), Utc(2026, 3, 9, 1).Ticks(), 1};
    transaction.targetActivity = EventCycleRollbackActivity::Active;
    transaction.result = EventCycleRollbackResult::InitializedFallback;
    transaction.phase = EventCycleRollbackTransactionPhase::CoreApplied;
    EXPECT_EQ(Enter("a", cycle.get(), [] {}), Result::BlockLegacyForRetry) << "a rewrite waits to be resumed";
    transaction.phase = EventCycleRollbackTransactionPhase::Completed;
    EXPECT_EQ(Enter("a", cycle.get(), [] {}), Result::ContinueLegacy)
        << "a finished rewrite waits for nothing";

    // When the journal cannot answer, a waiting rewrite cannot be ruled out, so the step is
    // blocked for a retry just as if one were there.
    store->loadsNull = true;
    EXPECT_EQ(Enter("a", cycle.get(), [] {}), Result::BlockLegacyForRetry) << "no journal to tell";
    store->loadsNull = false;
    store->loadThrows = true;
    EXPECT_EQ(Enter("a", cycle.get(), [] {}), Result::BlockLegacyForRetry) << "the journal cannot be read";
}

TEST_F(RollbackPluginTest, ASettledPayloadIsKeptOnceAsATrustedSnapshotOfItsCycle) {
    Install({"win_streak"});
    // Version 2 and not the usual 1, so the v2 in the log line must come from the identity passed
    // in.
    const EventCycleRollbackCycleIdentity week{Utc(2026, 3, 2, 1).Ticks(), Utc(2026, 3, 9, 1).Ticks(), 2};
    EXPECT_TRUE(EventCycleRollbackHooks::RecordSettledCyclePayload("win_streak", week, R"({"wins":4})"));
    const auto& entry = store->Entry("win_streak");
    ASSERT_EQ(entry.snapshots.size(), 1u);
    EXPECT_EQ(entry.snapshots[0].identity, week);
    EXPECT_EQ(entry.snapshots[0].payloadJson, R"({"wins":4})");
    EXPECT_EQ(entry.snapshots[0].clockSource, Clock::TrustedServer);
    // The capture time is the cycle's end, the first tick at which the upsert rules accept a copy
    // of a cycle that is no longer active.
    EXPECT_EQ(entry.snapshots[0].capturedAtUtcTicks, week.endUtcTicks);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "Settled payload recorded for 2026-03-02T01:00:00.0000000Z.."
                              "2026-03-09T01:00:00.0000000Z/v2."));

    const int saves = store->saves;
    // Four refusals in a row: an unchanged payload, an invalid identity, an empty payload and an
    // event without a configuration. The save count below shows that none of them wrote the
    // journal.
    EXPECT_FALSE(EventCycleRollbackHooks::RecordSettledCyclePayload("win_streak", week, R"({"wins":4})"))
        << "the same payload again changes nothing";
    EXPECT_FALSE(EventCycleRollbackHooks::RecordSettledCyclePayload("win_streak", {}, R"({"wins":4})"));
    EXPECT_FALSE(EventCycleRollbackHooks::RecordSettledCyclePayload("win_streak", week, ""));
    EXPECT_FALSE(EventCycleRollbackHooks::RecordSettledCyclePayload("other", week, R"({"wins":4})"));
    EXPECT_EQ(store->saves, saves);

    store->loadThrows = true;
    // The payload is new and would be accepted, so false can come only from the failed load, which
    // the hook logs and does not pass on.
    EXPECT_FALSE(EventCycleRollbackHooks::RecordSettledCyclePayload("win_streak", week, R"({"wins":5})"));
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error,
                      "EventCycleRollbackHooks failed to record a settled cycle payload. eventId=win_streak; "
                      "error=store unreadable"));
}

}  // namespace
