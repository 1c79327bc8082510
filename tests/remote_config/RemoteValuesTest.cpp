/*
 * Follows remote values from the table's defaults, through a fetch cycle that copies them into the
 * device store, to the typed reads of CV_Data. A read needs a row in the table, prefers the stored
 * copy and otherwise converts the row's default. Cases start a cycle and run frames until it
 * completes, then check the copies, the log and the order of the notifications, with the ads
 * configuration refreshed in between. The last groups work on the shipped table and on the
 * built-in rows that replace it when it cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/multi_id/AdConfigV4.h"
#include "ads/AdsConfigManager.h"
#include "boot/wiring/Wiring.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/RemoteConfigOverride.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;
using NewSDKV4::AdConfigV4;

// The defaults are chosen for their spelling: blanks around a number, three ways to write a true
// switch, and a fraction where a whole number belongs. Type 0 is a number, 1 a switch and 2 a
// text.
const char* kTable = R"({"data": [
    {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "5"},
    {"VariableName": "bonus_delta", "Type": 0, "DefaultValue": " -3 "},
    {"VariableName": "show_open_ads", "Type": 1, "DefaultValue": "True"},
    {"VariableName": "flag_upper", "Type": 1, "DefaultValue": "TRUE"},
    {"VariableName": "flag_one", "Type": 1, "DefaultValue": "1"},
    {"VariableName": "welcome_text", "Type": 2, "DefaultValue": "xin chào"},
    {"VariableName": "bad_default", "Type": 0, "DefaultValue": "12.5"},
    {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""}
]})";

class RemoteValuesTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(true); }
    void TearDown() override {
        FirebaseManager::OnRemoteConfigFetchedForCampaign.Remove(onCampaign);
        AdsConfigManager::OnFilled.Remove(onFilled);
        FirebaseManager::OnRemoteConfigFetched.Remove(onFetched);
        // A case's hook refers to that case's local variables, so it must not stay installed after
        // the case.
        FirebaseManager::CaptureAdRevenueTracking = nullptr;
        // Takes back the wiring made by Start() while the engine still exists.
        wiring::UnwireFoundation();
        engine.reset();
        platform::Services::Reset();
    }

    void Start(bool withTable) {
        // The advertising configuration follows each fetch through the foundation's wiring.
        wiring::Foundation();
        // With false, whatever file is on disk stays as it is. Cases that write their own table
        // use this to restart on it, and the fixture without a table uses it to have none.
        if (withTable) {
            auto file = resources.path() / "RemoteConfig" / "RemoteConfigData.json";
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << kTable;
        }
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // These tests drive each fetch cycle themselves: the backend never turns ready, so its
        // readiness starts no cycle of its own.
        platform::Services::EmbeddedAnalytics().SetDependencyStatus(platform::DependencyStatus::UnavailableOther);
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The ads configuration updates of this test (the count runs for the whole process).
    int V4Updates() const { return AdConfigV4::UpdateCount() - v4Base; }
    platform::EmbeddedRemoteConfigService& Service() { return platform::Services::EmbeddedRemoteConfig(); }

    // Runs a whole fetch cycle; bounded in frames.
    void RunCycle(int maxFrames = 600) {
        // The cycle moves forward only as frames run, so the task is watched from the engine's
        // loop. If it does not complete within maxFrames the ASSERT fails instead of the test
        // hanging; it leaves this helper only.
        auto task = FirebaseManager::RunFetchCycle();
        ASSERT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, maxFrames));
    }

    // Notes the order of the completion steps (the listeners go in TearDown).
    void Observe() {
        // The order of these calls does not matter: they hang on three different notifications,
        // and steps records the order in which those are raised.
        FirebaseManager::OnRemoteConfigFetchedForCampaign.Add(onCampaign);
        AdsConfigManager::OnFilled.Add(onFilled);
        FirebaseManager::OnRemoteConfigFetched.Add(onFetched);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> steps;
    // Taken while the fixture is being built, before SetUp, so "v4#1" in the steps means the first
    // update within this test.
    const int v4Base = AdConfigV4::UpdateCount();
    platform::Delegate<bool> onCampaign{
        [this](bool ok) { steps.push_back(std::string("campaign ") + (ok ? "1" : "0")); }};
    platform::Delegate<> onFilled{[this] { steps.push_back("ads key"); }};
    // Writes down the number of ads updates at the moment of the notification. "fetched 1 v4#1"
    // therefore also says that the ads configuration had been refreshed by then.
    platform::Delegate<bool> onFetched{[this](bool ok) {
        steps.push_back(std::string("fetched ") + (ok ? "1" : "0") + " v4#" + std::to_string(V4Updates()));
    }};
};

// Blanks around a default number are ignored, so " -3 " reads as -3. A default switch is true for
// the word in any of the spellings here, but not for "1", though a fetched "1" does count as true.
TEST_F(RemoteValuesTest, ReadsAnswerTheTableDefaultsBeforeAnyFetch) {
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);
    EXPECT_EQ(CV_Data::GetIntData("bonus_delta"), -3);
    EXPECT_TRUE(CV_Data::GetBoolData("show_open_ads"));
    EXPECT_TRUE(CV_Data::GetBoolData("flag_upper"));
    EXPECT_FALSE(CV_Data::GetBoolData("flag_one"));
    EXPECT_EQ(CV_Data::GetStringData("welcome_text"), "xin chào");
    EXPECT_FALSE(FirebaseManager::IsRemoteConfigReady());
}

TEST_F(RemoteValuesTest, ADefaultThatIsNoWholeNumberReadsAsZeroWithAnError) {
    // A text, a fraction, an empty default (a JSON number where the text belongs reads as "") and
    // a STRING row read as an integer: each answers 0 and names its key, and never throws.
    auto file = resources.path() / "RemoteConfig" / "RemoteConfigData.json";
    std::ofstream(file) << R"({"data": [
        {"VariableName": "level_design_set", "Type": 0, "DefaultValue": "two"},
        {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "12.5"},
        {"VariableName": "level_flow_ver", "Type": 0, "DefaultValue": 3},
        {"VariableName": "welcome_text", "Type": 2, "DefaultValue": "xin chào"}
    ]})";
    // The running engine has its table loaded already, so it is shut down and a new one started.
    // Passing false keeps the file just written from being replaced by the standard table.
    engine.reset();
    Start(false);
    platform::ScopedLogCapture log;
    for (const char* key : {"level_design_set", "revive_cost", "level_flow_ver", "welcome_text"}) {
        // Starting from -1 makes sure that the 0 checked below came from the read.
        int32_t value = -1;
        EXPECT_NO_THROW(value = CV_Data::GetIntData(key)) << key;
        EXPECT_EQ(value, 0) << key;
        EXPECT_TRUE(
            log->Contains(LogType::Error, std::string("Remote Config default of ") + key + " is broken"))
            << key;
    }
    // A fetched copy still wins over the broken default.
    Store().SetInt("revive_cost", 4);
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 4);
}

TEST_F(RemoteValuesTest, ReadsStillWorkAfterASceneChange) {
    platform::SceneManager::RegisterScene("Home", [] { platform::GameObject::Create("HomeFrame"); });
    // This first read brings the manager into being, ahead of the scene change.
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);
    // Loading a scene destroys the objects of the previous one. The manager survives because it
    // lives in the scene kept apart for lasting objects.
    EXPECT_EQ(FirebaseManager::Instance()->gameObject().scene().name, "DontDestroyOnLoad");
    platform::SceneManager::LoadScene("Home");
    engine->RunFrames(2);
    ASSERT_NE(platform::GameObject::Find("HomeFrame"), nullptr);
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);
    EXPECT_NE(FirebaseManager::Instance(), nullptr);
}

// The table decides which keys exist. A stored value without a row is passed over with a warning,
// and the answer is 0, false or no text at all, the last being distinct from an empty text.
TEST_F(RemoteValuesTest, AKeyOutsideTheTableIsNotReadEvenWhenStored) {
    Store().SetInt("unknown_key", 9);
    Store().SetString("unknown_text", "x");
    platform::ScopedLogCapture log;
    EXPECT_EQ(CV_Data::GetIntData("unknown_key"), 0);
    EXPECT_FALSE(CV_Data::GetBoolData("unknown_key"));
    EXPECT_EQ(CV_Data::GetStringData("unknown_text"), std::nullopt);
    EXPECT_EQ(CV_Data::GetIntData("Revive_Cost"), 0);  // exact comparison
    EXPECT_TRUE(log->Contains(LogType::Warning,
                              "====> Corvanta SDK: Fetching Remote Config Data Key unknown_key not found!"));
    // One warning for each of the four reads above, including the one that differs from a known
    // key in its capitals alone.
    EXPECT_EQ(log->CountContaining("not found!"), 4);
}

TEST_F(RemoteValuesTest, ASuccessfulFetchCopiesEveryRowWithItsConversionInOrder) {
    // Fetched numbers are treated more leniently than defaults: a fraction is cut towards zero, so
    // 7.9 is stored as 7 and -2.5 as -2, while the default "12.5" counts as broken. Switches
    // accept "yes" and "1" as well as the words.
    Service().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "7.9"},
                                                                 {"bonus_delta", "-2.5"},
                                                                 {"show_open_ads", "false"},
                                                                 {"flag_upper", "yes"},
                                                                 {"flag_one", "1"},
                                                                 {"welcome_text", "hello"},
                                                                 {"bad_default", "3"},
                                                                 {"new_sdk_v4_configs", R"({"floor":2})"}});
    platform::Services::EmbeddedAnalytics().SetAppId("tanglory-test-app");
    Observe();
    platform::ScopedLogCapture log;
    RunCycle();

    // The backend app is named by its identifier; the data directory is no business of this line.
    EXPECT_TRUE(log->Contains("Remote Config backend app: tanglory-test-app"));
    EXPECT_FALSE(log->Contains(data.path().string()));
    // The fallback of -1 tells a stored value from an absent key, which a read through CV_Data
    // could not.
    EXPECT_EQ(Store().GetInt("revive_cost", -1), 7);
    EXPECT_EQ(Store().GetInt("bonus_delta", -1), -2);
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 7);
    EXPECT_EQ(CV_Data::GetIntData("bonus_delta"), -2);
    EXPECT_FALSE(CV_Data::GetBoolData("show_open_ads"));
    EXPECT_TRUE(CV_Data::GetBoolData("flag_upper"));
    EXPECT_TRUE(CV_Data::GetBoolData("flag_one"));
    EXPECT_EQ(CV_Data::GetStringData("welcome_text"), "hello");
    EXPECT_TRUE(FirebaseManager::IsRemoteConfigReady());
    // The fixed order of completion: the campaign listeners, then the ads configuration, then the
    // general listeners, who can rely on the new ads configuration being installed.
    EXPECT_EQ(steps, (std::vector<std::string>{"campaign 1", "ads key", "fetched 1 v4#1"}));
    EXPECT_FALSE(AdConfigV4::IsDefault());
    EXPECT_EQ(AdConfigV4::InstalledText(), R"({"floor":2})");

    EXPECT_TRUE(log->Contains("Fetching data..."));
    EXPECT_TRUE(log->Contains("==========> Get Remote Config"));
    EXPECT_TRUE(log->Contains("Remote Config fetch success! variable: revive_cost, value: 7, type Number"));
    // The log shows the converted value, not the text received: 7 for "7.9" above, and "False" for
    // "false" here.
    EXPECT_TRUE(
        log->Contains("Remote Config fetch success! variable: show_open_ads, value: False, type Boolean"));
    EXPECT_TRUE(
        log->Contains("Remote Config fetch success! variable: welcome_text, value: hello, type String"));
}

// Rows are converted one by one, and a failure leaves that row's earlier copy or default in force.
// The cycle as a whole still counts as successful.
TEST_F(RemoteValuesTest, AnUnreadableValueCostsOnlyItsOwnRow) {
    Store().SetInt("revive_cost", 11);
    // Three kinds of bad value beside one good one: a word for a number, a word that is no switch,
    // and 1e12, which is a number but far beyond a 32-bit integer.
    Service().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "lots"},
                                                                 {"welcome_text", "hi"},
                                                                 {"show_open_ads", "maybe"},
                                                                 {"bonus_delta", "1e12"}});
    Observe();
    platform::ScopedLogCapture log;
    RunCycle();
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 11);   // previous copy kept
    EXPECT_EQ(CV_Data::GetIntData("bonus_delta"), -3);   // out of range: not stored
    EXPECT_TRUE(CV_Data::GetBoolData("show_open_ads"));  // still the default
    EXPECT_EQ(CV_Data::GetStringData("welcome_text"), "hi");
    EXPECT_TRUE(log->Contains(LogType::Error, "Lỗi parse remote config revive_cost với value lots: "));
    EXPECT_TRUE(log->Contains(LogType::Error, "Lỗi parse remote config show_open_ads với value maybe: "));
    // The listeners are told of success although three of the four values were rejected.
    EXPECT_EQ(steps.back(), "fetched 1 v4#1");
}

TEST_F(RemoteValuesTest, AFailedFetchNotifiesOnceWithFalseAndKeepsEarlierCopies) {
    Store().SetInt("revive_cost", 42);
    // The scripted failure applies to the next fetch alone, which lets the second cycle below go
    // through.
    Service().Script().FailNext("no network", "Fetch");
    Observe();
    platform::ScopedLogCapture log;
    RunCycle();
    // The flag means that a fetch cycle has ended, not that it succeeded: code waiting for it goes
    // on with the copies and defaults it has.
    EXPECT_TRUE(FirebaseManager::IsRemoteConfigReady());
    // A failure takes the same three steps as a success, with false handed to the listeners, and
    // the ads configuration is refreshed here too.
    EXPECT_EQ(steps, (std::vector<std::string>{"campaign 0", "ads key", "fetched 0 v4#1"}));
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 42);
    // The status, then the service's reason on its own line.
    EXPECT_TRUE(log->Contains(LogType::Warning, "Remote Config fetch failed. Status: Faulted\nno network"));
    EXPECT_TRUE(AdConfigV4::IsDefault());

    // A later cycle notifies again, and the flag stays set.
    Service().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "8"}});
    RunCycle();
    EXPECT_EQ(steps.back(), "fetched 1 v4#2");
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 8);
}

// The source holds 8, but the service refuses to fetch for the next hour. The refusal is reported
// like any failed fetch, and the read stays at the default of 5.
TEST_F(RemoteValuesTest, AThrottledFetchIsAFailure) {
    Service().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "8"}});
    Service().ThrottleUntil(std::chrono::system_clock::now() + std::chrono::hours(1));
    Observe();
    platform::ScopedLogCapture log;
    RunCycle();
    EXPECT_TRUE(log->Contains(LogType::Warning, "Remote Config last fetch status: "));
    EXPECT_EQ(steps.back(), "fetched 0 v4#1");
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);
}

TEST_F(RemoteValuesTest, ADelayedFetchKeepsReadsOnTheCopiesUntilItCompletes) {
    Store().SetInt("revive_cost", 6);
    Service().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "9"}});
    Service().Script().DelaySeconds(2, "Fetch");
    Observe();
    // Starts the cycle without waiting for it, so the state halfway through can be looked at.
    FirebaseManager::Instance()->FetchRemoteData();
    // One second into the scripted two: the flag is down, no listener has been called, and reads
    // still answer with the old copy.
    engine->RunSeconds(1);
    EXPECT_FALSE(FirebaseManager::IsRemoteConfigReady());
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 6);
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsRemoteConfigReady(); }, 600));
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 9);
    // The three completion steps have run once each.
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(RemoteValuesTest, FetchedCopiesOutliveTheRun) {
    Service().SetSourceValues(
        std::map<std::string, std::string>{{"revive_cost", "12"}, {"show_open_ads", "false"}});
    RunCycle();
    // Shuts the run down and opens the store again from its directory, so the values below come
    // from disk and not from memory.
    engine.reset();
    platform::Services::Reset();
    auto store = platform::DeviceStore::Open(data.path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("revive_cost", -1), 12);
    // A switch is stored as an integer, so a fetched "false" is found as 0 and not as an absent
    // key.
    EXPECT_EQ(store->GetInt("show_open_ads", -1), 0);
}

TEST_F(RemoteValuesTest, TheEmbeddedDefaultReadsRemoteValuesJsonFromTheDataDirectory) {
    // With no source values set by the test, the embedded service takes them from this file. A
    // bare JSON number is accepted here, whereas a default in the table has to be a text.
    std::ofstream(data.path() / "remote_values.json") << R"({"revive_cost": 21, "welcome_text": "từ tệp"})";
    RunCycle();
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 21);
    EXPECT_EQ(CV_Data::GetStringData("welcome_text"), "từ tệp");
}

TEST_F(RemoteValuesTest, ASubscriberOfTheCampaignNotificationRunsBeforeTheAdsRefresh) {
    // Both counters start at -1, so a listener that was not called cannot be mistaken for one that
    // saw no update.
    int v4AtCampaign = -1;
    platform::Delegate<bool> atCampaign([&](bool) { v4AtCampaign = V4Updates(); });
    FirebaseManager::OnRemoteConfigFetchedForCampaign.Add(atCampaign);
    int v4AtFetched = -1;
    platform::Delegate<bool> atFetched([&](bool) { v4AtFetched = V4Updates(); });
    FirebaseManager::OnRemoteConfigFetched.Add(atFetched);
    // An empty source is still a source: the fetch succeeds without copying a value, and the
    // notifications run.
    Service().SetSourceValues(std::map<std::string, std::string>{});
    RunCycle();
    // Both delegates refer to local variables, so they are detached before the case ends.
    FirebaseManager::OnRemoteConfigFetchedForCampaign.Remove(atCampaign);
    FirebaseManager::OnRemoteConfigFetched.Remove(atFetched);
    EXPECT_EQ(v4AtCampaign, 0);
    EXPECT_EQ(v4AtFetched, 1);
}

TEST_F(RemoteValuesTest, TrackersAreToldAfterACopyAndTheirFailureIsLogged) {
    std::vector<std::string> calls;
    // The hook works in two halves: it is called first and hands back a function, which the cycle
    // calls once the copying is done. Here the second half throws; the error is logged and the
    // cycle still reports success.
    FirebaseManager::CaptureAdRevenueTracking = [&]() -> std::function<void()> {
        calls.push_back("before");
        return [&] {
            calls.push_back("after");
            throw std::runtime_error("bucket table broken");
        };
    };
    Observe();
    Service().SetSourceValues(std::map<std::string, std::string>{});
    platform::ScopedLogCapture log;
    RunCycle();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(log->Contains(LogType::Error,
                              "[RemoteConfig] Vazu/Duzazo applied tracking failed: bucket table broken"));
    EXPECT_EQ(steps.back(), "fetched 1 v4#1");
    // The hook writes to the local list above, so it is taken out while that list still exists.
    FirebaseManager::CaptureAdRevenueTracking = nullptr;
}

TEST_F(RemoteValuesTest, CountersAndOverridesAndTheKitLog) {
    // A counter that has not been set reads as 0.
    EXPECT_EQ(CV_Data::AFInterDisplayedTime(), 0);
    CV_Data::SetAFInterDisplayedTime(3);
    CV_Data::SetAFRewardedDisplayedTime(4);
    // The counters live in the device store under keys of their own, which is why they need no row
    // in the table.
    EXPECT_EQ(Store().GetInt("af_inters_displayed_times", -1), 3);
    EXPECT_EQ(CV_Data::AFRewardedDisplayedTime(), 4);

    std::string text = "x";
    // Overrides are switched off here: setting one changes nothing, a lookup reports false, and
    // the read below still gives the default. The lookup also empties its output, so a caller
    // finds "" and not the text it passed in.
    EXPECT_FALSE(RemoteConfigOverrideStore::IsAvailable());
    RemoteConfigOverrideStore::SetOverride("revive_cost", "99");
    EXPECT_FALSE(RemoteConfigOverrideStore::TryGetOverride("revive_cost", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);

    platform::ScopedLogCapture log;
    CV_Utils::Log("a", LogType::Warning);
    CV_Utils::Log("b", LogType::Log);
    CV_Utils::Log("c", LogType::Error);
    // There is no separate exception line: this level is written as an error.
    CV_Utils::Log("d", LogType::Exception);
    auto lines = log->Entries();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].type, LogType::Warning);
    EXPECT_EQ(lines[0].message, "====> Corvanta SDK: a");
    EXPECT_EQ(lines[1].type, LogType::Log);
    EXPECT_EQ(lines[2].type, LogType::Error);
    EXPECT_EQ(lines[3].type, LogType::Error);
}

// Number and switch reads are kept between frames: each change of what they read from gives the
// new answer on the very next read.
TEST_F(RemoteValuesTest, AKeptReadGivesTheNewAnswerOnceItsSourceChanged) {
    using Type = RemoteConfigData::DATA_TYPE;
    // One change and the answers expected right after it. The rows build on each other, each
    // starting from the store and table the previous one left.
    struct Case {
        const char* change;
        std::function<void()> apply;
        int32_t reviveCost;
        bool showOpenAds;
    };
    auto table = [] { return platform::Resources::Load<CV_RemoteConfig>(CV_RemoteConfig::Path); };
    // Traced for revive_cost: 5 from the table, 9 once stored, still 9 after a rewrite and an
    // unrelated key, 5 again when the copy is deleted, 6 from the new rows, 2 once stored over
    // them, and 6 when the store is cleared. A kept answer that missed one of these changes would
    // show the number before it.
    const std::vector<Case> cases = {
        {"the store written", [&] { Store().SetInt("revive_cost", 9); Store().SetInt("show_open_ads", 0); }, 9, false},
        {"the same values written again", [&] { Store().SetInt("revive_cost", 9); }, 9, false},
        {"another key written", [&] { Store().SetInt("unrelated", 1); }, 9, false},
        {"the store's keys deleted",
         [&] { Store().DeleteKey("revive_cost"); Store().DeleteKey("show_open_ads"); }, 5, true},
        {"the rows replaced",
         [&] {
             // The stored copies were deleted in the step before, so the new defaults are what the
             // reads must find.
             table()->SetData({{"revive_cost", Type::NUMBER, "6"}, {"show_open_ads", Type::BOOLEAN, "false"}});
         },
         6, false},
        {"the store written over the new rows",
         [&] { Store().SetInt("revive_cost", 2); Store().SetInt("show_open_ads", 1); }, 2, true},
        {"the store cleared", [&] { Store().DeleteAll(); }, 6, false},
    };
    // These reads fill the kept answers with the starting values, so the first change already has
    // something to replace.
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);
    EXPECT_TRUE(CV_Data::GetBoolData("show_open_ads"));
    // The manager's table, loaded by the first read.
    ASSERT_EQ(table(), FirebaseManager::Instance()->Table());
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(CV_Data::GetIntData("revive_cost"), c.reviveCost) << c.change;
        EXPECT_EQ(CV_Data::GetBoolData("show_open_ads"), c.showOpenAds) << c.change;
        // Asked again, the kept answer is the same one.
        EXPECT_EQ(CV_Data::GetIntData("revive_cost"), c.reviveCost) << c.change;
    }
}

// A missing row and a broken default are never kept: every read logs them again, and a row added
// later is read at once.
TEST_F(RemoteValuesTest, MissingRowsAndBrokenDefaultsAreLoggedOnEveryRead) {
    platform::ScopedLogCapture log;
    // The second round is the point: had the first failed answer been kept, the log would hold one
    // line for a key instead of two.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CV_Data::GetIntData("bad_default"), 0);
        EXPECT_FALSE(CV_Data::GetBoolData("missing_flag"));
    }
    EXPECT_EQ(log->CountContaining("Remote Config default of bad_default is broken"), 2);
    EXPECT_EQ(log->CountContaining("Key missing_flag not found!"), 2);
    using Type = RemoteConfigData::DATA_TYPE;
    // This replaces the whole table. The flag that had no row now has one, and the broken default
    // becomes a whole number, so both read normally.
    platform::Resources::Load<CV_RemoteConfig>(CV_RemoteConfig::Path)
        ->SetData({{"missing_flag", Type::BOOLEAN, "true"}, {"bad_default", Type::NUMBER, "4"}});
    EXPECT_TRUE(CV_Data::GetBoolData("missing_flag"));
    EXPECT_EQ(CV_Data::GetIntData("bad_default"), 4);
}

// A read kept in one engine is no answer in the next one, though the store's file is the same:
// the new engine's table has other defaults.
TEST_F(RemoteValuesTest, AKeptReadDoesNotOutliveItsEngine) {
    // Both answers are kept from here on. Nothing is stored for these keys, so it is the default
    // that must change with the new engine.
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 5);
    EXPECT_TRUE(CV_Data::GetBoolData("show_open_ads"));
    engine.reset();
    // Written after the old engine is gone and before the new one starts, which then loads these
    // rows.
    std::ofstream(resources.path() / "RemoteConfig" / "RemoteConfigData.json") << R"({"data": [
        {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "8"},
        {"VariableName": "show_open_ads", "Type": 1, "DefaultValue": "false"}
    ]})";
    Start(false);
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 8);
    EXPECT_FALSE(CV_Data::GetBoolData("show_open_ads"));
}

// Runs the same fixture with no table file on disk.
class RemoteValuesWithoutTable : public RemoteValuesTest {
  protected:
    void SetUp() override { Start(false); }
};

// Without rows there is nothing to copy, so the cycle ends as a failure even though the service
// has a value to offer, and that value does not reach the store. The ready flag is set all the
// same, so nobody waits for ever.
TEST_F(RemoteValuesWithoutTable, ReadsFindNothingAndACycleEndsAsAFailure) {
    platform::ScopedLogCapture log;
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 0);
    EXPECT_TRUE(log->Contains(LogType::Warning, "====> Corvanta SDK: Remote Config not set"));
    Service().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "3"}});
    Observe();
    RunCycle();
    EXPECT_EQ(steps.back(), "fetched 0 v4#1");
    EXPECT_TRUE(FirebaseManager::IsRemoteConfigReady());
    EXPECT_FALSE(Store().HasKey("revive_cost"));
}

}  // namespace

namespace {

TEST(ShippedRemoteTable, LoadsAndEveryDefaultReads) {
    // A fresh data directory means no stored copies, so the reads below are answered from the
    // shipped defaults. Declared before the engine, it is also deleted after it.
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    platform::Engine engine(options);
    platform::ScopedLogCapture log;
    const CV_RemoteConfig* table = FirebaseManager::Instance()->Table();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->Data().empty());
    for (const auto& row : table->Data()) {
        // Limited to number rows, because reading a text row as an integer logs an error of its
        // own.
        if (row.Type == RemoteConfigData::DATA_TYPE::NUMBER) {
            EXPECT_NO_THROW(CV_Data::GetIntData(row.VariableName));
        }
    }
    // The multi-id controller's default record is a complete JSON object.
    EXPECT_NO_THROW(AdConfigV4::DeserializeConfig(CV_Data::GetStringData("new_sdk_v4_configs").value_or("")));
    // This is the check that catches a broken number: such a default reads as 0 with an error line
    // and throws nothing, so the loop above would let it pass.
    EXPECT_EQ(log->Count(LogType::Warning) + log->Count(LogType::Error), 0);
    platform::Services::Reset();
}

// A row is found by its name: the first row of a name given twice, none for a missing name, and
// the new rows once the table's rows are replaced (the index follows them).
TEST(RemoteTableFind, FindsTheFirstRowOfANameAndFollowsReplacedRows) {
    platform::Engine engine;
    CV_RemoteConfig* table = platform::ScriptableObject::CreateInstance<CV_RemoteConfig>();
    using Type = RemoteConfigData::DATA_TYPE;
    table->SetData({{"a", Type::NUMBER, "1"}, {"b", Type::BOOLEAN, "true"}, {"a", Type::NUMBER, "2"}});
    ASSERT_NE(table->Find("a"), nullptr);
    // The name "a" stands in the first and third rows. An index filled by simple overwriting would
    // answer "2".
    EXPECT_EQ(table->Find("a")->DefaultValue, "1");
    EXPECT_EQ(table->Find("b")->Type, Type::BOOLEAN);
    EXPECT_EQ(table->Find("c"), nullptr);
    table->SetData({{"c", Type::STRING, "x"}});
    // The old name has to disappear along with its row: an index left over from before would still
    // find it.
    EXPECT_EQ(table->Find("a"), nullptr);
    ASSERT_NE(table->Find("c"), nullptr);
    EXPECT_EQ(table->Find("c")->DefaultValue, "x");
}

// The table a broken shipped one falls back to holds the shipped rows, in their order.
TEST(ShippedRemoteTable, TheInCodeDefaultsAreTheShippedRows) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    platform::Engine engine(options);
    const CV_RemoteConfig* table = FirebaseManager::Instance()->Table();
    ASSERT_NE(table, nullptr);
    const std::vector<RemoteConfigData> builtIn = CV_RemoteConfig::BuiltInData();
    // Equal sizes are required before the loop, since the same index is used on both lists.
    ASSERT_EQ(builtIn.size(), table->Data().size());
    for (size_t i = 0; i < builtIn.size(); ++i) {
        const RemoteConfigData& shipped = table->Data()[i];
        // Names the row in a failure message. Rows are compared by position, so the same rows in
        // another order would fail as well.
        SCOPED_TRACE(shipped.VariableName);
        EXPECT_EQ(builtIn[i].VariableName, shipped.VariableName);
        EXPECT_EQ(builtIn[i].Type, shipped.Type);
        EXPECT_EQ(builtIn[i].DefaultValue, shipped.DefaultValue);
    }
    platform::Services::Reset();
}

// A shipped table that cannot be read used to leave every remote value reading as nothing, with a
// warning for each read: the game runs on the defaults it was built with, and says so once.
TEST(ShippedRemoteTable, ATableThatCannotBeReadIsAnErrorLineAndTheInCodeDefaultsStand) {
    std::string shipped;
    {
        // Read as raw bytes, so the damaged variants below differ from the shipped file in nothing
        // but the damage.
        std::ifstream in(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "RemoteConfig" / "RemoteConfigData.json",
                         std::ios::binary);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Cutting at 3000 bytes damages the text only if it is longer than that; a shorter table would
    // pass through whole and the case would test nothing.
    ASSERT_GT(shipped.size(), 3000u);
    // Four ways for the file to be unreadable. The third text is given its length of 10 because it
    // begins with a zero byte, at which a plain C string would end and come out empty. In the
    // fourth, intact rows after a byte-order mark still count as unreadable.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", shipped.substr(0, 3000)},
        {"not JSON", std::string("\x00\xff garbage", 10)},
        {"a byte-order mark before it", "\xef\xbb\xbf" + shipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New directories for each variant, so no stored value or table file is left from the one
        // before.
        test::TempDir data, resources;
        std::filesystem::create_directories(resources.path() / "RemoteConfig");
        std::ofstream(resources.path() / "RemoteConfig" / "RemoteConfigData.json", std::ios::binary) << c.text;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        // Opened before the engine, so that a line written while it starts is captured too, and
        // closed after the engine has gone.
        platform::ScopedLogCapture log;
        {
            platform::Engine engine(options);
            const CV_RemoteConfig* table = FirebaseManager::Instance()->Table();
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->Data().size(), CV_RemoteConfig::BuiltInData().size());
            // One number and two switches, one true and one false: had the table come out empty,
            // the reads would give 0 and false with a warning.
            EXPECT_EQ(CV_Data::GetIntData("coin_start"), 200);
            EXPECT_TRUE(CV_Data::GetBoolData("hard_super_hard_kit"));
            EXPECT_FALSE(CV_Data::GetBoolData("hien_qc"));
            // Still one line after the table has been asked for and three values read, so the
            // fallback is reported once and not for each read.
            EXPECT_EQ(log->CountContaining("cannot be read; the in-code defaults stand"), 1);
            EXPECT_FALSE(log->Contains("not found!"));
            EXPECT_FALSE(log->Contains("Remote Config not set"));
        }
        platform::Services::Reset();
    }
}

}  // namespace
