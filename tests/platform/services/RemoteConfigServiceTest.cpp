/*
 * Checks the remote config service when it reads its values from files and from values given in
 * code. A fetch merges the source's layers into a pending set, and activation makes that set
 * visible to GetValue; both sets and the fetch history are kept in a state file in the data
 * directory. The fixture gives the service its own clock, so cache ages and throttle windows are
 * tested by moving now instead of waiting. A fetch that fails leaves the active values as they
 * were. The last test reads single values without a service.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

class RemoteConfigServiceTest : public test::ServiceTest {
  protected:
    // 20,000 days after the epoch, or 1,728,000,000 seconds. It must stay declared above remote,
    // whose initializer calls Open() and hands over a clock that reads it.
    TimePoint now = TimePoint(std::chrono::hours(24 * 20000));
    std::unique_ptr<EmbeddedRemoteConfigService> remote = Open();

    // Builds a service over the same data directory, so calling it again plays a restart. The
    // clock captures this and reads now at each call, so a test moves time just by changing now.
    std::unique_ptr<EmbeddedRemoteConfigService> Open() {
        auto service = std::make_unique<EmbeddedRemoteConfigService>(dir.path());
        service->SetClock([this] { return now; });
        return service;
    }

    void WriteValues(const std::string& json) {
        WriteFile(EmbeddedRemoteConfigService::kValuesFileName, json);
    }

    // Fetches and answers the fault message ("" on success).
    std::string Fetch(std::chrono::seconds cacheAge = 0s) {
        auto fetch = remote->FetchAsync(cacheAge);
        EXPECT_TRUE(Finish(fetch));
        return test::FaultMessage(fetch);
    }
    // True means that fetched values newly took effect; with nothing new since the last activation
    // it is false.
    bool Activate() {
        auto activate = remote->ActivateAsync();
        EXPECT_TRUE(Finish(activate));
        return activate.Result();
    }
};

TEST_F(RemoteConfigServiceTest, FetchedValuesBecomeVisibleOnlyAfterActivation) {
    // GetValue falls back on these texts before an activation: revive_cost reads 100 with source
    // Default, while ratio has no default and reports Static.
    remote->SetDefaults({{"revive_cost", "100"}, {"daily_reward", "false"}});
    WriteValues(
        R"({"revive_cost": 80, "daily_reward": true, "ratio": 7.9, "title": "Spring", "gone": null})");

    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 100);
    EXPECT_EQ(remote->GetValue("revive_cost").Source(), ValueSource::Default);
    EXPECT_EQ(remote->GetValue("ratio").Source(), ValueSource::Static);

    ScopedLogCapture log;
    EXPECT_EQ(Fetch(), "");
    // A null member is skipped with a warning and the rest of the file still counts, which is why
    // Keys() below lacks gone.
    EXPECT_TRUE(log->Contains(LogType::Warning, "\"gone\" is null"));
    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 100);  // fetched, not active yet
    EXPECT_EQ(remote->FetchInfo().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(remote->FetchInfo().fetchTime, now);

    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 80);
    EXPECT_EQ(remote->GetValue("revive_cost").Source(), ValueSource::Remote);
    EXPECT_TRUE(remote->GetValue("daily_reward").AsBool());
    EXPECT_DOUBLE_EQ(remote->GetValue("ratio").AsDouble(), 7.9);
    EXPECT_EQ(remote->GetValue("title").AsString(), "Spring");
    EXPECT_EQ(remote->Keys(), (std::vector<std::string>{"daily_reward", "ratio", "revive_cost", "title"}));
    EXPECT_FALSE(Activate());  // nothing new
}

// The host's --remote values: laid over the file's, answered alone without a file, and never
// hidden behind a cached answer.
TEST_F(RemoteConfigServiceTest, SourceOverridesWinOverTheSourceAndBypassTheCache) {
    // The first map wins over the values file, the second lies beneath it. Without a file,
    // level_cap is 70 over 10 and revive_cost falls to the base's 100; with the file, level_cap
    // stays 70 over 50 and revive_cost becomes 80.
    remote->SetSourceOverrides({{"level_cap", "70"}}, {{"level_cap", "10"}, {"revive_cost", "100"}});
    ScopedLogCapture log;
    EXPECT_EQ(Fetch(), "");  // no values file: the overrides over their base
    EXPECT_TRUE(log->Contains(LogType::Warning, "the given values answer over their base"));
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 70);
    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 100);

    WriteValues(R"({"level_cap": 50, "revive_cost": 80})");
    EXPECT_EQ(Fetch(12h), "");  // a fresh cache, yet the source is read again
    // The clock has not moved since the first fetch, so a 12-hour age would otherwise be met from
    // the cache; the second contact shows it was passed over.
    EXPECT_EQ(remote->SourceFetchCount(), 2);
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 70);
    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 80);
}

TEST_F(RemoteConfigServiceTest, AValuesFileChangesOnlyItsOwnKeysOverTheSourceBase) {
    // The file replaces level_cap 10 with 50 and adds extra, while revive_cost, which it does not
    // name, keeps the base's 100.
    remote->SetSourceBase({{"level_cap", "10"}, {"revive_cost", "100"}});
    WriteValues(R"({"level_cap": 50, "extra": "x"})");
    EXPECT_EQ(Fetch(), "");
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 50);
    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 100);
    EXPECT_EQ(remote->GetValue("extra").AsString(), "x");

    // A source that fails still fails: the base is no answer of its own.
    WriteValues("not json");
    EXPECT_NE(Fetch(), "");
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 50);
}

// The host's shipped answer: a base values file under the data directory's file under the given
// values, and with it a missing data-directory file is no failure.
TEST_F(RemoteConfigServiceTest, ABaseValuesFileAnswersBeneathTheValuesFileAndTheOverrides) {
    const auto base = dir.path() / "shipped" / "live.json";
    std::filesystem::create_directories(base.parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the fetch reads it.
    std::ofstream(base) << R"({"level_cap": 30, "revive_cost": 90, "daily_reward": true})";
    // Four layers take part, lowest first: this base, the base file, the data directory's file,
    // the overrides. For revive_cost they end up holding 100, 90, 80 and 70, so 70 wins; coins is
    // named here alone and stays 5 throughout.
    remote->SetSourceBase({{"level_cap", "10"}, {"revive_cost", "100"}, {"daily_reward", "false"}, {"coins", "5"}});
    remote->SetBaseValuesFile(base);

    ScopedLogCapture log;
    EXPECT_EQ(Fetch(), "");  // no remote_values.json: the base file alone, with no warning
    EXPECT_FALSE(log->Contains(LogType::Warning, ""));
    EXPECT_FALSE(log->Contains(LogType::Error, ""));
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 30);
    EXPECT_TRUE(remote->GetValue("daily_reward").AsBool());
    EXPECT_EQ(remote->GetValue("coins").AsLong(), 5);

    WriteValues(R"({"level_cap": 50, "revive_cost": 80})");
    remote->SetSourceOverrides({{"revive_cost", "70"}});
    EXPECT_EQ(Fetch(), "");
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 50);    // the file over the base file
    EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 70);  // the given value over both
    EXPECT_TRUE(remote->GetValue("daily_reward").AsBool());   // the base file where neither says
    EXPECT_EQ(remote->GetValue("coins").AsLong(), 5);         // the source base beneath all
}

// A group's answer: its file over the shipped one, both beneath the data directory's file. It is
// the source's own answer, so a fetch within the cache age is answered from the cache as any is.
TEST_F(RemoteConfigServiceTest, BaseFilesLieEachOverTheOneBeforeAndAnyMissingOneFailsTheFetch) {
    const auto live = dir.path() / "shipped" / "live.json";
    const auto group = dir.path() / "shipped" / "group.json";
    std::filesystem::create_directories(live.parent_path());
    std::ofstream(live) << R"({"ad_stack": "multi", "interval": 30, "daily_reward": true})";
    std::ofstream(group) << R"({"ad_stack": "classic", "interval": 50})";
    // Later entries win: interval is 30 in live and 50 in group, so 50 is read until the data
    // directory's file says 45. The daily_reward key, absent from group, comes through from live.
    remote->SetBaseValuesFiles({live, group});

    EXPECT_EQ(Fetch(), "");
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("ad_stack").AsString(), "classic");  // the group's over the shipped
    EXPECT_EQ(remote->GetValue("interval").AsLong(), 50);
    EXPECT_TRUE(remote->GetValue("daily_reward").AsBool());         // the shipped where it says nothing

    WriteValues(R"({"interval": 45})");
    EXPECT_EQ(Fetch(), "");
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("interval").AsLong(), 45);  // the data directory's file over both
    EXPECT_EQ(remote->GetValue("ad_stack").AsString(), "classic");

    // With the file gone, a fetch within the hour still succeeds because the cache answers and the
    // source is not contacted; the next one, at age zero, reads the files and fails.
    std::filesystem::remove(group);
    const int contacts = remote->SourceFetchCount();
    EXPECT_EQ(Fetch(1h), "");
    EXPECT_EQ(remote->SourceFetchCount(), contacts);
    ScopedLogCapture log;
    EXPECT_NE(Fetch().find("group.json does not exist"), std::string::npos);
    EXPECT_TRUE(log->Contains(LogType::Error, "group.json"));
    EXPECT_FALSE(Activate());
    EXPECT_EQ(remote->GetValue("ad_stack").AsString(), "classic");  // the values before are kept
}

TEST_F(RemoteConfigServiceTest, ABrokenBaseOrValuesFileFailsTheFetchWithAnErrorAndKeepsTheValuesBefore) {
    const auto base = dir.path() / "live.json";
    std::ofstream(base) << R"({"revive_cost": 90})";
    remote->SetBaseValuesFile(base);
    // Makes 90 the active value that each case below has to leave in place.
    Fetch();
    Activate();
    struct Case {
        const char* what;
        const char* baseText;     // nullptr: no base file
        const char* valuesText;   // nullptr: no remote_values.json
        const char* reason;
    };
    // The third case has a readable base of 95 under a broken values file: the fetch fails as a
    // whole, so 95 must not come through.
    const Case cases[] = {
        {"broken base file", R"({"revive_cost": )", nullptr, "live.json is unreadable: not valid JSON"},
        {"missing base file", nullptr, nullptr, "live.json does not exist"},
        {"broken values file", R"({"revive_cost": 95})", "[1", "remote_values.json is unreadable"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(base);
        std::filesystem::remove(dir.path() / EmbeddedRemoteConfigService::kValuesFileName);
        if (c.baseText) std::ofstream(base) << c.baseText;
        if (c.valuesText) WriteValues(c.valuesText);
        ScopedLogCapture log;
        const std::string fault = Fetch();
        EXPECT_NE(fault.find(c.reason), std::string::npos) << c.what << ": " << fault;
        EXPECT_TRUE(log->Contains(LogType::Error, c.reason)) << c.what;
        EXPECT_EQ(remote->FetchInfo().lastFetchStatus, LastFetchStatus::Failure) << c.what;
        EXPECT_FALSE(Activate()) << c.what;
        EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 90) << c.what;
    }
}

TEST_F(RemoteConfigServiceTest, ActivatedAndPendingValuesSurviveARestart) {
    WriteValues(R"({"level_cap": 50})");
    Fetch();
    Activate();
    WriteValues(R"({"level_cap": 60})");
    // Leaves 60 fetched but not activated beside an active 50, so the reopened service has to
    // restore two separate sets.
    Fetch();

    // Open() finishes before the assignment destroys the old service, so the new one can find just
    // what was already written, not something saved by a destructor.
    remote = Open();
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 50);
    EXPECT_EQ(remote->FetchInfo().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 60);
}

TEST_F(RemoteConfigServiceTest, AFetchWithinTheCacheAgeDoesNotReachTheSource) {
    WriteValues(R"({"pass_price": 5})");
    EXPECT_EQ(Fetch(1h), "");
    EXPECT_EQ(remote->SourceFetchCount(), 1);
    Activate();

    WriteValues(R"({"pass_price": 9})");
    // 59 minutes is still inside the 1-hour age, so the file's 9 is not read and the count stays
    // at 1.
    now += 59min;
    EXPECT_EQ(Fetch(1h), "");
    EXPECT_EQ(remote->SourceFetchCount(), 1);
    EXPECT_FALSE(Activate());
    EXPECT_EQ(remote->GetValue("pass_price").AsLong(), 5);

    EXPECT_EQ(Fetch(0s), "");  // cache age zero always asks the source
    EXPECT_EQ(remote->SourceFetchCount(), 2);
    // Now the last contact is more than an hour old, so the source is asked a third time.
    // Activation then reports true, since the 9 fetched at age zero was still pending.
    now += 2h;
    EXPECT_EQ(Fetch(1h), "");
    EXPECT_EQ(remote->SourceFetchCount(), 3);
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("pass_price").AsLong(), 9);
}

TEST_F(RemoteConfigServiceTest, ThrottledFetchesCompleteWithoutFetchingAndSayUntilWhen) {
    WriteValues(R"({"ads_gap": 30})");
    // Two contacts are allowed per 60 seconds. The first two fetches use them up at now, so the
    // third is refused until now + 60 s and the file's 45 stays unread.
    remote->SetThrottleLimit(2, 60s);
    EXPECT_EQ(Fetch(), "");
    EXPECT_EQ(Fetch(), "");
    WriteValues(R"({"ads_gap": 45})");

    EXPECT_EQ(Fetch(), "");  // a throttled fetch does not fault
    auto info = remote->FetchInfo();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, now + 60s);
    EXPECT_EQ(remote->SourceFetchCount(), 2);
    EXPECT_EQ(remote->FetchedValues().at("ads_gap"), "30");

    now += 61s;
    EXPECT_EQ(Fetch(), "");
    EXPECT_EQ(remote->FetchInfo().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(remote->FetchedValues().at("ads_gap"), "45");

    // One contact in the window is still under the limit of 2, so it is this call that throttles
    // the next fetch.
    remote->ThrottleUntil(now + 10min);
    EXPECT_EQ(Fetch(), "");
    EXPECT_EQ(remote->FetchInfo().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(remote->FetchInfo().throttledEndTime, now + 10min);
}

TEST_F(RemoteConfigServiceTest, ABadFileFailsTheFetchAndKeepsTheValuesFetchedBefore) {
    WriteValues(R"({"revive_cost": 80})");
    Fetch();
    Activate();
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        const char* reason;
    };
    // An array is valid JSON but has no keys, so it gets its own reason rather than the one for
    // unparsable text.
    const Case cases[] = {
        {"no file", nullptr, "remote_values.json does not exist"},
        {"broken JSON", R"({"revive_cost": 90,)", "remote_values.json is unreadable: not valid JSON"},
        {"array at the top", R"([1, 2])", "the top level is a JSON array, not an object"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.path() / EmbeddedRemoteConfigService::kValuesFileName);
        if (c.text) WriteValues(c.text);
        ScopedLogCapture log;
        std::string fault = Fetch();
        EXPECT_NE(fault.find(c.reason), std::string::npos) << c.what << ": " << fault;
        auto info = remote->FetchInfo();
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure) << c.what;
        EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Error) << c.what;
        EXPECT_NE(info.failureMessage.find(c.reason), std::string::npos) << c.what;
        if (c.text) {
            EXPECT_TRUE(log->Contains(LogType::Error, c.reason)) << c.what;
        }
        EXPECT_FALSE(Activate()) << c.what;
        EXPECT_EQ(remote->GetValue("revive_cost").AsLong(), 80) << c.what;
    }
}

TEST_F(RemoteConfigServiceTest, ScriptedFailureDelayAndGivenValues) {
    remote->Script().FailNext("server unavailable", "Fetch");
    EXPECT_EQ(Fetch(), "server unavailable");
    EXPECT_EQ(remote->FetchInfo().failureMessage, "server unavailable");
    EXPECT_EQ(remote->SourceFetchCount(), 0);

    remote->SetSourceValues(std::map<std::string, std::string>{{"segment_script", R"({"a":1})"}});
    remote->Script().DelayFrames(3, "Fetch");
    auto fetch = remote->FetchAsync(0s);
    engine->RunFrames(2);
    EXPECT_FALSE(fetch.IsCompleted());
    EXPECT_EQ(remote->FetchInfo().lastFetchStatus, LastFetchStatus::Pending);
    engine->Tick();
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());

    remote->Script().FailNext("activation failed", "Activate");
    auto activate = remote->ActivateAsync();
    ASSERT_TRUE(Finish(activate));
    EXPECT_EQ(test::FaultMessage(activate), "activation failed");
    // The failed activation did not use up the fetched set: the key is not visible yet, and the
    // next activation, no longer scripted to fail, brings it in.
    EXPECT_EQ(remote->GetValue("segment_script").Source(), ValueSource::Static);
    EXPECT_TRUE(Activate());
    EXPECT_EQ(remote->GetValue("segment_script").AsString(), R"({"a":1})");
}

TEST_F(RemoteConfigServiceTest, AnUnreadableStateFileIsMovedAsideAndTheServiceStartsEmpty) {
    WriteFile(EmbeddedRemoteConfigService::kStateFileName, "{\"active\": {\"a\": ");
    ScopedLogCapture log;
    remote = Open();
    EXPECT_TRUE(log->Contains(LogType::Error, "remote_config_state.json cannot be read"));
    EXPECT_TRUE(remote->Keys().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "remote_config_state.json.corrupt"));
}

TEST_F(RemoteConfigServiceTest, StoredTimesBeyondTheClocksRangeAreRefusedOnLoad) {
    // `now` is 1,728,000,000,000 ms. The clock holds about +-9,223,372,036,854 ms; beyond it the
    // conversion would wrap and the cache age and throttle be computed from another time.
    struct Case {
        const char* member;
        const char* value;  // JSON text of the stored member
        bool refused;       // refused: the field starts fresh and the fetch reaches the source
    };
    // Accepted rows lie near now: 1727999940000 is 60,000 ms before it and 1728000600000 is
    // 600,000 ms after. Refused rows lie just past the range on either side, or are
    // 18446744073709551615, which is 2^64 - 1 and would turn into -1, a plausible time, if cast to
    // a signed 64-bit integer.
    const Case cases[] = {
        {"fetchTimeMs", "1727999940000", false},  // a minute old: answered from the cache
        {"fetchTimeMs", "9300000000000", true},
        {"fetchTimeMs", "-9300000000000", true},
        {"throttledEndTimeMs", "1728000600000", false},  // ten minutes ahead: throttled
        {"fetchTimeMs", "18446744073709551615", true},
        {"throttledEndTimeMs", "9300000000000", true},
        {"sourceFetchTimesMs", "[1727999999000]", false},  // one contact a second ago: throttled
        {"sourceFetchTimesMs", "[9300000000000]", true},
        {"sourceFetchTimesMs", "[18446744073709551615]", true},
    };
    WriteValues(R"({"level_cap": 3})");
    for (const auto& c : cases) {
        // Each state has 1 active and 2 fetched, with one time member varied. The other time
        // members are absent, so the outcome of the fetch depends on that member alone.
        WriteFile(EmbeddedRemoteConfigService::kStateFileName,
                  std::string(R"({"active":{"level_cap":"1"},"fetched":{"level_cap":"2"},"fetchedActivated":false,)") +
                      R"("lastFetchStatus":"Success",")" + c.member + "\":" + c.value + "}");
        ScopedLogCapture log;
        remote = Open();
        // With a limit of 1 per hour, the single stored contact from a second ago is enough to
        // throttle. Refused contact times must not count toward it.
        remote->SetThrottleLimit(1, 1h);
        EXPECT_EQ(log->Contains(LogType::Warning, c.member), c.refused) << c.member << " " << c.value;
        EXPECT_EQ(remote->GetValue("level_cap").AsLong(), 1) << c.member << " " << c.value;
        if (c.refused) {
            EXPECT_EQ(remote->FetchInfo().fetchTime, TimePoint{}) << c.member << " " << c.value;
            EXPECT_EQ(remote->FetchInfo().throttledEndTime, TimePoint{}) << c.member << " " << c.value;
        }
        EXPECT_EQ(Fetch(1h), "") << c.member << " " << c.value;
        // An accepted time keeps the fetch from the source, through the cache or the throttle; a
        // refused one no longer holds it back, so there is one contact.
        EXPECT_EQ(remote->SourceFetchCount(), c.refused ? 1 : 0) << c.member << " " << c.value;
        if (c.refused) {
            // The fetch saved the state again, so the refused number must be gone from the file
            // and cannot come back at the next load.
            std::ifstream in(dir.path() / EmbeddedRemoteConfigService::kStateFileName, std::ios::binary);
            const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(saved.find(c.value), std::string::npos)
                << c.member << " " << c.value;
        }
    }
}

TEST_F(RemoteConfigServiceTest, ADeviceClockBeyondTheServiceClocksRangeStopsAtItsEnd) {
    // The service's clock ends in 2262; a device clock set later must not wrap around to 1677.
    struct ResetClock {
        // The device clock is set through static calls and would stay changed for later tests;
        // resetting it in a destructor also covers a test that ends early.
        ~ResetClock() { DeviceClock::ResetWallClock(); }
    } resetClock;
    WriteValues(R"({"level_cap": 3})");
    DeviceClock::SetUtcNow(DateTime(2300, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // Open() would install the fixture's clock, so the service is built directly.
    remote = std::make_unique<EmbeddedRemoteConfigService>(dir.path());  // on the device clock
    EXPECT_EQ(Fetch(), "");
    EXPECT_EQ(remote->SourceFetchCount(), 1);
    // 290 years of 365 days after 1970 falls in 2259, just short of the clock's end; a wrapped
    // time would lie before 1970 and fail.
    EXPECT_GT(remote->FetchInfo().fetchTime, TimePoint(std::chrono::hours(24 * 365 * 290)));
}

TEST(RemoteConfigValueTest, TypedReadsConvertOrFailWithAFormatError) {
    struct Case {
        const char* text;
        std::optional<bool> boolean;
        std::optional<int64_t> whole;
        std::optional<double> number;
    };
    // An empty optional means that read must throw. Whole numbers take digits with an optional
    // sign: +12 passes, while 7.9 and 1e3 read as doubles alone. 9223372036854775807 is the
    // largest int64_t; one more no longer fits AsLong but still reads as a double. Booleans ignore
    // case and outer spaces, so " TRUE " is true.
    const Case cases[] = {
        {"true", true, {}, {}},
        {" TRUE ", true, {}, {}},
        {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},
        {"off", false, {}, {}},
        {"", false, {}, {}},
        {"7.9", {}, {}, 7.9},
        {"-2.5", {}, {}, -2.5},
        {"+12", {}, 12, 12.0},
        {"1e3", {}, {}, 1000.0},
        {"9223372036854775807", {}, INT64_MAX, 9223372036854775807.0},
        {"9223372036854775808", {}, {}, 9223372036854775808.0},
        {"12abc", {}, {}, {}},
        {"inf", {}, {}, {}},
        {"{\"a\":1}", {}, {}, {}},
    };
    for (const auto& c : cases) {
        RemoteConfigValue value(c.text, ValueSource::Remote);
        if (c.boolean) {
            EXPECT_EQ(value.AsBool(), *c.boolean) << c.text;
        } else {
            EXPECT_THROW(value.AsBool(), FormatException) << c.text;
        }
        if (c.whole) {
            EXPECT_EQ(value.AsLong(), *c.whole) << c.text;
        } else {
            EXPECT_THROW(value.AsLong(), FormatException) << c.text;
        }
        if (c.number) {
            EXPECT_DOUBLE_EQ(value.AsDouble(), *c.number) << c.text;
        } else {
            EXPECT_THROW(value.AsDouble(), FormatException) << c.text;
        }
        // AsString returns the text as given, so the spaces that AsBool ignores are still there.
        EXPECT_EQ(value.AsString(), c.text);
    }

    RemoteConfigValue unpublished;  // a key nobody set reads as zero values and never fails
    EXPECT_FALSE(unpublished.AsBool());
    EXPECT_EQ(unpublished.AsLong(), 0);
    EXPECT_EQ(unpublished.AsDouble(), 0.0);
}

}  // namespace
}  // namespace platform
