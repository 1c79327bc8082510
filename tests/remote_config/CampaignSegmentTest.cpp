/*
 * Checks how an install's attribution picks a campaign segment and how that segment's script
 * overrides Remote Config values. The plain tests cover rule parsing and matching on text alone.
 * The fixture tests run the whole path: a fetch cycle brings in rules and scripts, a tracker
 * receives conversion data, the service stores a segment id, and the script is written over the
 * fetched values, again after each later fetch. Engine, services, outlets and event handlers are
 * shared state, so setup and teardown keep a fixed order. The last tests repeat the path over the
 * shipped table and live values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CampaignSegmentConfig.h"
#include "remote_config/CampaignSegmentScriptApplier.h"
#include "remote_config/CampaignSegmentService.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::LogType;

// These are bare table rows, and a key without a row here cannot be overridden by a script. The
// tests read the type 0 row as an integer, the type 1 row as a boolean and a type 2 row as text,
// though each default is written as text.
const char* kTable = R"(
    {"VariableName": "all_campaign_info", "Type": 2, "DefaultValue": ""},
    {"VariableName": "all_campaign_script", "Type": 2, "DefaultValue": ""},
    {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "5"},
    {"VariableName": "daily_reward", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "welcome_text", "Type": 2, "DefaultValue": "hi"}
)";

// Rule 1 matches by campaign name, rule 2 by network: the network pass must win.
const char* kRules = R"({"campaign_segment_info": [
    {"id": "7", "name": "Summer", "script_key": 1, "campaign_name_list": ["Summer Push-2"]},
    {"id": "9", "name": "Google", "script_key": "2", "network_list": ["GoogleAdwords"]},
    {"id": 11, "name": "ById", "script_key": 3, "campaign_id_list": ["C-11"]}
]})";

// Script 2 names three keys but only two have a table row, so applying it counts 2. Script 3 has
// text where the others have an object. The value 80 differs from the default 5 and from the
// fetched 6 used below, so a reading of revive_cost tells which source wrote last.
const char* kScripts = R"({"campaign_segment_script": [
    {"script_key": 1, "script_detail": {"revive_cost": 80}},
    {"script_key": 2, "script_detail": {"revive_cost": 80, "daily_reward": true, "not_in_table": 1}},
    {"script_key": 3, "script_detail": "oops"}
]})";

// Runs an engine over two temporary directories that outlive it, so a test can stop and start the
// engine to play a second launch on the same stored data. The tracker's outgoing calls are
// recorded in the vectors below instead of leaving the process.
class CampaignSegmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table goes to disk before the engine is created on that directory. The call is
        // virtual and made from SetUp, not from a constructor, so a derived fixture's table is the
        // one written.
        WriteTable();
        StartEngine();
        // The developer tool's tooltips reach the UI kit through the boot's wiring.
        wiring::Foundation();
        // The outlets are reached through a static accessor and outlive a single test, while these
        // lambdas hold a pointer to this fixture. TearDown therefore has to reset them before the
        // fixture is destroyed.
        auto& out = AFCampaignTracking::Out();
        out.IsBackendReady = [this] { return backendReady; };
        out.SetUserProperty = [this](std::string_view name, std::string_view value) {
            properties.emplace_back(std::string(name) + "=" + std::string(value));
        };
        out.TrackEvent = [this](std::string_view name) { events.emplace_back(name); };
        out.PushAttributionEvent = [this](std::string_view name, const platform::AttributionValues&) {
            afEvents.emplace_back(name);
        };
    }
    void TearDown() override {
        // The event is static and the delegate points into this fixture, so it must be taken off
        // here. Only one test adds it; for the others this removal finds nothing.
        FirebaseManager::OnRemoteConfigFetched.Remove(onFetched);
        AFCampaignTracking::ResetOutlets();
        wiring::UnwireFoundation();
        KitTooltipManager::ResetForTests();
        StopEngine();
    }
    virtual void WriteTable() { test::WriteRemoteTable(resources.path(), kTable); }
    void StartEngine() {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // No backend: fetch cycles run only when a test runs them, so "before the first fetch" holds.
        platform::Services::EmbeddedAnalytics().SetDependencyStatus(platform::DependencyStatus::UnavailableDisabled);
        // The manager is first touched after the dependency status is set, so it comes up with the
        // backend already unavailable and starts no fetch on its own.
        FirebaseManager::Instance();
    }
    // Resetting the services also drops what a test configured on them, so remote values have to
    // be set again after the next StartEngine. Files under the data directory and the recorded
    // vectors stay.
    void StopEngine() {
        engine.reset();
        platform::Services::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    void SetRemote(std::map<std::string, std::string> values) {
        platform::Services::EmbeddedRemoteConfig().SetSourceValues(std::move(values));
    }
    void RunCycle() {
        auto task = FirebaseManager::RunFetchCycle();
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on
        // with its next line.
        ASSERT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600));
    }
    // A tracker whose first frame has run, on the embedded attribution service delivering `data`.
    AFCampaignTracking* Track(std::optional<platform::AttributionValues> data) {
        // The order matters: the data is set before attribution starts, the tracker gets one frame
        // to come up before anything can be delivered, and a last frame lets it act on the
        // delivery. The parameter hides the fixture's directory of the same name. An empty
        // optional stands for a launch without conversion values of its own.
        auto& attribution = platform::Services::EmbeddedAttribution();
        attribution.SetConversionData(std::move(data));
        auto* tracker = platform::GameObject::Create()->AddComponent<AFCampaignTracking>();
        engine->RunFrames(1);
        attribution.Start();
        EXPECT_TRUE(engine->RunUntil([&] { return attribution.HasConversionData(); }, 120));
        engine->RunFrames(1);
        return tracker;
    }
    int Count(const std::vector<std::string>& list, const std::string& name) {
        // Names are compared whole, so "af_call_back" does not count "af_call_back_filter" or
        // "af_call_back_api".
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    bool backendReady = true;
    std::vector<std::string> properties, events, afEvents;
    // No table default, fetch or script here gives -1, so that value means the handler has not run
    // since the last reset.
    int reviveSeenByFeatures = -1;
    // Reads the value at the moment the event is raised, as a feature listening for the fetch
    // would. A script applied after the event would leave the plain fetched value here.
    platform::Delegate<bool> onFetched{[this](bool) { reviveSeenByFeatures = CV_Data::GetIntData("revive_cost"); }};
};

TEST(CampaignSegmentConfigTest, NormalisesMatchValues) {
    // Outer blanks are trimmed, letters lowered, and inner spaces and hyphens become underscores:
    // "Summer Push-2" gives "summer_push_2". Text made only of blanks ends up empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Summer Push-2", "summer_push_2"}, {"  GoogleAdwords_INT ", "googleadwords_int"}, {"   ", ""}, {"", ""}};
    for (const auto& [in, want] : cases) EXPECT_EQ(CampaignSegmentConfig::NormalizeMatchValue(in), want) << in;
    // The word counts as unknown whatever its case and surrounding blanks, so such a field is
    // treated as not delivered.
    EXPECT_FALSE(CampaignSegmentConfig::IsKnown(" Unknown "));
}

TEST(CampaignSegmentConfigTest, ParseSkipsFaultyRulesWithTheirWarningsAndKeepsOrder) {
    platform::ScopedLogCapture log;
    // Six rows go in and two come out. Row 0 survives with its bad parts dropped: the empty and
    // null networks go, and the name list that is text becomes empty. The second "a" is refused
    // because the first valid one holds the id. The last row shows the conversions: the number 42
    // becomes the id "42", and the text "3" becomes the key 3.
    const auto rules = CampaignSegmentConfig::ParseRules(R"({"campaign_segment_info": [
        {"id": "a", "name": "A", "script_key": 1, "network_list": ["x", "", null], "campaign_name_list": "no"},
        5,
        {"id": " ", "script_key": 1},
        {"id": "b", "name": "B", "script_key": -1},
        {"id": "a", "name": "A2", "script_key": 2},
        {"id": 42, "name": null, "script_key": "3"}
    ]})");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].Id, "a");
    EXPECT_EQ(rules[0].NetworkList, std::vector<std::string>{"x"});
    EXPECT_TRUE(rules[0].CampaignNameList.empty());
    EXPECT_EQ(rules[1].Id, "42");
    EXPECT_EQ(rules[1].ScriptKey, 3);
    // Indexes in the warnings count from zero and include the refused rows. The script_key warning
    // uses the rule's name, "B", while the duplicate warning uses the id.
    for (const char* warning : {"[CampaignSegment] Rule at index 1 is not an object.",
                                "[CampaignSegment] Rule at index 2 has no id.",
                                "[CampaignSegment] Rule 'B' has an invalid script_key.",
                                "[CampaignSegment] Duplicate campaign segment id 'a'. Keep the first valid rule."})
        EXPECT_TRUE(log->Contains(LogType::Warning, warning)) << warning;

    // The three texts fail at successive stages: not JSON at all, a root that is not an object,
    // and a rules member that is not an array. Each yields an empty list, not an exception.
    for (const char* bad : {"{", "[1]", R"({"campaign_segment_info": {}})"}) {
        EXPECT_TRUE(CampaignSegmentConfig::ParseRules(bad).empty()) << bad;
    }
    EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Cannot parse config JSON: "));
    EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Config root must be an object."));
    EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Config has no 'campaign_segment_info' array."));
}

// A number key is checked against the 32-bit range before it is converted: a key beyond any
// integer type is refused with the row's warning. JSON text has no NaN and no infinity: such a
// key (or an exponent too long for a double) is refused with the whole text, never reaching a row.
TEST(CampaignSegmentConfigTest, FloatScriptKeysOutOfRangeAreRefusedWithTheRowsWarning) {
    const char* kBadKey = "[CampaignSegment] Rule 'A' has an invalid script_key.";
    const char* kBadText = "[CampaignSegment] Cannot parse config JSON: ";
    struct Case {
        const char* key;
        std::optional<int32_t> want;
        const char* warning;  // when refused
    };
    // The boundary is tested on both sides: 2147483647.0 is the largest accepted key and
    // 2147483648.0 is one too many. 9.3e18 lies just above the 64-bit signed maximum. A decimal
    // point alone does no harm, as 4.0 gives 4, but a fraction such as 2.5 or a negative such as
    // -1.0 is refused.
    const Case cases[] = {
        {"1e19", std::nullopt, kBadKey},         {"-1e19", std::nullopt, kBadKey},
        {"9.3e18", std::nullopt, kBadKey},       {"2147483648.0", std::nullopt, kBadKey},
        {"2.5", std::nullopt, kBadKey},          {"-1.0", std::nullopt, kBadKey},
        {"1e400", std::nullopt, kBadText},       {"-1e400", std::nullopt, kBadText},
        {"NaN", std::nullopt, kBadText},         {"Infinity", std::nullopt, kBadText},
        {"2147483647.0", 2147483647, nullptr},   {"4.0", 4, nullptr},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps a warning from an earlier key from satisfying a later
        // check.
        platform::ScopedLogCapture log;
        const auto rules = CampaignSegmentConfig::ParseRules(
            std::string(R"({"campaign_segment_info":[{"id":"a","name":"A","script_key":)") + c.key + "}]}");
        // Accepted rows carry a null warning, which is why the warning text is read only in the
        // other branch.
        if (c.want) {
            ASSERT_EQ(rules.size(), 1u) << c.key;
            EXPECT_EQ(rules[0].ScriptKey, *c.want) << c.key;
        } else {
            EXPECT_TRUE(rules.empty()) << c.key;
            EXPECT_TRUE(log->Contains(LogType::Warning, c.warning)) << c.key;
        }
    }
}

TEST(CampaignSegmentConfigTest, NetworkPassRunsBeforeTheCampaignPass) {
    const auto rules = CampaignSegmentConfig::ParseRules(kRules);
    struct Case {
        const char* network;
        const char* name;
        const char* id;
        const char* want;  // "" = no match
    };
    // In the first row the rule's network normalises to "googleadwords", only a part of
    // "googleadwords_int", so a network match does not need equal text. The same row also fits
    // rule 7 by campaign name, which stands earlier in the list; the order of the passes decides,
    // not the order of the rules.
    const Case cases[] = {
        {"googleadwords_int", "Summer Push-2", "unknown", "9"},  // both rules match: network wins
        {"unknown", "summer push 2", "unknown", "7"},
        {"Facebook Ads", "other", "c_11", "11"},  // ids normalise too ("C-11")
        {"Facebook Ads", "other", "unknown", ""},
        {"unknown", "unknown", "unknown", ""},
    };
    for (const auto& c : cases) {
        auto match = CampaignSegmentConfig::TryResolve(rules, c.network, c.name, c.id);
        EXPECT_EQ(match ? match->Id : std::string(), c.want) << c.network << " / " << c.name << " / " << c.id;
    }
}

TEST_F(CampaignSegmentTest, ApplierWritesEachValueAsAFetchWouldAndSkipsTheRest) {
    platform::ScopedLogCapture log;
    // The result is the number of keys written: three of five, as "ghost" has no row and the last
    // key is empty. Values are converted to the row's type: the text "80.9" is cut to 80, not
    // rounded to 81, and the number 12 becomes the text "12".
    EXPECT_EQ(CampaignSegmentScriptApplier::Apply(R"({"revive_cost": "80.9", "daily_reward": true, "welcome_text": 12,
                                                      "ghost": 1, "": 2})"),
              3);
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 80);
    EXPECT_TRUE(CV_Data::GetBoolData("daily_reward"));
    EXPECT_EQ(CV_Data::GetStringData("welcome_text"), "12");
    EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Remote Config key not found: ghost"));
    EXPECT_TRUE(log->Contains(LogType::Log, "[CampaignSegment] Override daily_reward = true"));

    EXPECT_EQ(CampaignSegmentScriptApplier::Apply(R"({"revive_cost": "lots", "daily_reward": null})"), 0);
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 80);  // the bad value cost only its key
    EXPECT_TRUE(log->Contains(LogType::Error, "[CampaignSegment] Apply key failed revive_cost: "));
    EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Skip null value. Key: daily_reward"));
    EXPECT_EQ(CampaignSegmentScriptApplier::Apply("not json"), 0);
    EXPECT_TRUE(log->Contains(LogType::Error, "[CampaignSegment] Parse script failed: "));
    // 1e12 is a valid JSON number but does not fit a 32-bit integer, so the key is refused and
    // nothing is counted.
    EXPECT_EQ(CampaignSegmentScriptApplier::Apply(R"({"revive_cost": 1e12})"), 0);
}

TEST_F(CampaignSegmentTest, AttributionBeforeTheFirstFetchResolvesAndWritesTheScriptBeforeFeaturesHear) {
    platform::ScopedLogCapture log;
    backendReady = false;
    // Attribution arrives before any fetch cycle has run, so there are no rules to match yet and
    // the tracker has to hold the data until the fetch completes.
    Track(platform::AttributionValues{{"af_status", "Non-organic"},
                                      {"media_source", "googleadwords_int"},
                                      {"campaign", "Summer Push-2"}});
    EXPECT_TRUE(log->Contains("[CampaignSegment] Waiting for Remote Config..."));
    EXPECT_FALSE(CampaignSegmentService::IsResolved());
    // Events go out at once even though the backend flag is down; only the user properties wait
    // for it.
    EXPECT_EQ(Count(events, "af_call_back"), 1);
    EXPECT_EQ(Count(afEvents, "af_campaign_tracking"), 1);

    FirebaseManager::OnRemoteConfigFetched.Add(onFetched);
    SetRemote({{"all_campaign_info", kRules}, {"all_campaign_script", kScripts}, {"revive_cost", "6"}});
    RunCycle();
    EXPECT_TRUE(CampaignSegmentService::IsResolved());
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "9");
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentName(), "Google");
    // The fetch alone would give 6 and the table default 5. Seeing 80 proves the script was
    // written between the fetch and the notification to features.
    EXPECT_EQ(reviveSeenByFeatures, 80);
    EXPECT_TRUE(CV_Data::GetBoolData("daily_reward"));
    EXPECT_TRUE(log->Contains("[CampaignSegment] Rule matched: 9, script key: 2"));
    EXPECT_TRUE(log->Contains("[CampaignSegment] Applied script key 2: 2 Remote Config keys."));
    EXPECT_EQ(Count(events, "af_call_back_filter"), 1);
    EXPECT_EQ(Count(afEvents, "af_campaign_tracking_filter"), 1);

    // Properties wait for the backend, last value wins.
    EXPECT_TRUE(properties.empty());
    // The flag is raised before the event because the waiting properties are sent in answer to it.
    // Each is expected once, however often it was set meanwhile.
    backendReady = true;
    FirebaseManager::onFirebaseInitSuccess.Invoke();
    EXPECT_EQ(Count(properties, "user_scenario=9"), 1);
    EXPECT_EQ(Count(properties, "ua_network=googleadwords_int"), 1);

    // The next fetch rewrites the copies; the script is applied again before the features hear.
    reviveSeenByFeatures = -1;
    RunCycle();
    EXPECT_EQ(reviveSeenByFeatures, 80);
}

TEST_F(CampaignSegmentTest, IncompleteAttributionStaysPendingUntilLevelTwoGivesTheDefault) {
    SetRemote({{"all_campaign_info", kRules}, {"all_campaign_script", kScripts}});
    RunCycle();
    platform::ScopedLogCapture log;
    // The rules are already fetched, so only the attribution is lacking: a campaign no rule knows
    // and no network or campaign id. That is too little to settle on the default segment, so the
    // data stays pending.
    auto* tracker = Track(platform::AttributionValues{{"campaign", "Winter"}});
    EXPECT_FALSE(CampaignSegmentService::IsResolved());
    ASSERT_TRUE(tracker->HasPendingResolve());

    // A second delivery merges: known fields replace, unknown ones keep the pending value.
    platform::Services::EmbeddedAttribution().ConversionDataReceived().Invoke(
        platform::AttributionValues{{"media_source", "Facebook Ads"}, {"campaign", "unknown"}}, true);
    // The network was missing and is filled in. The delivered campaign is "unknown", so it must
    // not wipe out "Winter".
    EXPECT_EQ(tracker->PendingAttribution().MediaSource, "Facebook Ads");
    EXPECT_EQ(tracker->PendingAttribution().CampaignName, "Winter");
    EXPECT_EQ(Count(events, "af_call_back_api"), 1);
    EXPECT_EQ(Count(events, "af_call_back"), 1);  // once per install

    tracker->OnLevelCompleted(1);
    EXPECT_FALSE(CampaignSegmentService::IsResolved());
    // Level 1 leaves the decision open. Level 2 ends the wait: the incomplete data is given up and
    // the default segment, id "0", is stored.
    tracker->OnLevelCompleted(2);
    EXPECT_TRUE(CampaignSegmentService::IsResolved());
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "0");
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentName(), "IAA");
    EXPECT_FALSE(tracker->HasPendingResolve());

    // Resolved for good: a later match changes nothing, and id "0" is no missing rule.
    EXPECT_FALSE(CampaignSegmentService::Resolve(CampaignSegmentMatch{"9", "Google", 2}));
    RunCycle();
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "0");
    EXPECT_FALSE(log->Contains(LogType::Warning, "was not found in all_campaign_info"));
}

TEST_F(CampaignSegmentTest, TheNextLaunchSendsNoInstallEventsAndKeepsTheSegmentsScript) {
    SetRemote({{"all_campaign_info", kRules}, {"all_campaign_script", kScripts}});
    RunCycle();
    // Network "x" fits no rule, so the campaign name decides: rule 7, script 1, revive_cost 80.
    Track(platform::AttributionValues{{"media_source", "x"}, {"campaign", "Summer Push-2"}, {"campaign_id", "1"}});
    ASSERT_EQ(CampaignSegmentService::CurrentSegmentId(), "7");
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 80);

    // Next launch: the rules lost segment 7's row.
    StopEngine();
    // The vectors belong to the fixture and not to the engine, so the first launch's events would
    // otherwise still be in them.
    events.clear();
    afEvents.clear();
    StartEngine();
    platform::ScopedLogCapture log;
    // The rules are gone but script 1 is still served. A reading of 80 after the fetch would mean
    // the script was found without its rule; 6 means the link from id to script runs through the
    // rules.
    SetRemote({{"all_campaign_info", R"({"campaign_segment_info": []})"},
               {"all_campaign_script", kScripts},
               {"revive_cost", "6"}});
    Track(platform::AttributionValues{{"media_source", "x"}, {"campaign", "Summer Push-2"}});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(afEvents.empty());
    RunCycle();
    EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Segment id 7 was not found in all_campaign_info."));
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 6);  // the fetched copy stands; no script applied
}

TEST_F(CampaignSegmentTest, LegacySegmentMigratesToAnIdAndCloudRefreshReappliesTheScript) {
    // Seeds the store as an install that was resolved with a numeric segment. Migration turns the
    // 7 into the text id "7" and reports true once; the second call finds nothing left to do and
    // reports false.
    Store().SetInt(CampaignSegmentService::ResolvedKey, 1);
    Store().SetInt(CampaignSegmentService::LegacySegmentKey, 7);
    EXPECT_TRUE(CampaignSegmentService::MigrateLegacySegmentIdIfNeeded());
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "7");
    EXPECT_FALSE(CampaignSegmentService::MigrateLegacySegmentIdIfNeeded());

    SetRemote({{"all_campaign_info", kRules}, {"all_campaign_script", kScripts}});
    // No conversion values are given, so the script applied by the following fetch can only come
    // from the stored segment id.
    auto* tracker = Track(std::nullopt);
    RunCycle();
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 80);
    Store().SetInt("revive_cost", 5);  // a cloud restore wrote other copies
    properties.clear();
    tracker->RefreshAfterCloudSync();
    EXPECT_EQ(CV_Data::GetIntData("revive_cost"), 80);
    // The whole list is compared: the refresh sends the segment again and no other property.
    EXPECT_EQ(properties, std::vector<std::string>{"user_scenario=7"});
}

TEST_F(CampaignSegmentTest, DeveloperForceReportsEachOutcome) {
    // Before any frame: the first fetch has not completed yet.
    auto* tracker = platform::GameObject::Create()->AddComponent<AFCampaignTracking>();
    // The tracker has been created but no fetch has completed, so the forced resolve is turned
    // down with a tooltip.
    tracker->DevForceResolveCampaign("c_11");
    EXPECT_EQ(KitTooltipManager::CurrentText(), "Remote config not ready.");
    SetRemote({{"all_campaign_info", kRules}, {"all_campaign_script", kScripts}});
    RunCycle();
    KitTooltipManager::ResetForTests();
    // The fields left unknown keep this from counting as a complete attribution, so the tracker
    // holds it as pending instead of storing the default segment.
    tracker->DevForceResolveCampaign("unknown", "nothing", "unknown");
    EXPECT_TRUE(tracker->HasPendingResolve());
    ASSERT_FALSE(KitTooltipManager::Shown().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check;
    // the rest of the tooltip is left open.
    EXPECT_EQ(KitTooltipManager::Shown().back().rfind("No rule matched + unknown field(s)", 0), 0u);
    KitTooltipManager::ResetForTests();
    tracker->DevForceResolveCampaign("C-11");
    // The id is matched after normalising, so "C-11" works like "c_11". Script 3 holds text
    // instead of an object, yet the segment is stored and reported: resolving does not depend on a
    // usable script.
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "11");
    ASSERT_FALSE(KitTooltipManager::Shown().empty());
    EXPECT_EQ(KitTooltipManager::Shown().back(), "Resolved: id 11 (ById)");
}

// The campaign content the live answer ships, over the shipped table of defaults.
class ShippedCampaignTest : public CampaignSegmentTest {
  protected:
    static std::filesystem::path Shipped(const char* name) {
        return std::filesystem::path(TANGLORY_RESOURCE_DIR) / "RemoteConfig" / name;
    }
    void WriteTable() override {
        const auto table = resources.path() / "RemoteConfig" / "RemoteConfigData.json";
        // The folder has to exist before the copy, since copying a file does not create its parent
        // folders.
        std::filesystem::create_directories(table.parent_path());
        std::filesystem::copy_file(Shipped("RemoteConfigData.json"), table,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A new install whose first fetch answers the live answer (with `over` laid on it), then
    // reports this conversion.
    void Install(const char* network, const char* campaign, const char* id,
                 std::map<std::string, std::string> over = {}) {
        // The engine is stopped before its files are removed, and only the directory's contents go
        // because the next engine uses the same path. Remote values are set after the start, as
        // stopping resets the services. The fetch runs before the conversion is reported, so the
        // rules are there when it arrives.
        StopEngine();
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            std::filesystem::remove_all(entry.path());
        StartEngine();
        auto& remote = platform::Services::EmbeddedRemoteConfig();
        remote.SetBaseValuesFile(Shipped("live.json"));
        // Only the keys given are replaced; the others keep the values of the live file.
        if (!over.empty()) remote.SetSourceOverrides(std::move(over));
        RunCycle();
        Track(platform::AttributionValues{{"af_status", "Non-organic"},
                                          {"is_first_launch", "true"},
                                          {"media_source", network},
                                          {"campaign", campaign},
                                          {"campaign_id", id}});
    }
};

TEST_F(ShippedCampaignTest, EachCampaignGetsItsSegmentWhoseScriptHoldsOverFetches) {
    struct Case {
        const char* network;
        const char* campaign;
        const char* id;
        const char* segment;
        const char* name;
        int32_t interFrom;  // level_show_inter
        std::vector<std::pair<const char*, bool>> flags;
        std::vector<std::pair<const char*, std::string>> texts;
    };
    const std::string blendedIntervals =
        R"([{"min":1,"max":20,"interval":90},{"min":21,"max":60,"interval":60},{"min":61,"max":99999,"interval":45}])";
    // A row's number is the level_show_inter value expected after resolving: 4, 8 or 6 from a
    // script, and 2 when the default segment leaves the live value alone. Two rows reach segment 2
    // without a network rule, one by campaign name and one by campaign id.
    const Case cases[] = {
        {"googleadwords_int", "Blended Tier1 Installs", "20871000001", "1", "Blended", 4, {{"banner_gameplay", true}},
         {{"ads_interval_level_based", blendedIntervals}}},
        {"Facebook Ads", "IAP AEO Purchase", "120210000000002", "2", "IAP", 8, {}, {{"inter_no_ads_daily_count", "4,3"}}},
        {"tapjoy_int", "Offerwall Level 30", "tj_30001", "3", "Tapjoy", 6,
         {{"banner_gameplay", false}, {"show_native_fullscreen_afterINT", false}}, {}},
        // No network rule: the campaign's name, then its id.
        {"unityads_int", "IAP-ROAS US", "ua_7002", "2", "IAP", 8, {}, {}},
        {"applovin_int", "Spring Sale", "120210000000002", "2", "IAP", 8, {}, {}},
        // Nothing matches a complete attribution: the default segment, on the live values.
        {"mintegral_int", "IAA Global Installs", "mt_501", "0", "IAA", 2, {{"banner_gameplay", true}},
         {{"inter_no_ads_daily_count", "3,2"}}},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, including those raised inside the Install and
        // RunCycle helpers.
        SCOPED_TRACE(std::string(c.network) + " / " + c.campaign);
        platform::ScopedLogCapture log;
        Install(c.network, c.campaign, c.id);
        ASSERT_TRUE(CampaignSegmentService::IsResolved());
        EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), c.segment);
        EXPECT_EQ(CampaignSegmentService::CurrentSegmentName(), c.name);
        // The first pass checks the values right after the segment was chosen, the second after
        // another fetch has rewritten them.
        for (int cycle = 0; cycle < 2; ++cycle) {
            EXPECT_EQ(CV_Data::GetIntData("level_show_inter"), c.interFrom) << "cycle " << cycle;
            for (const auto& [key, want] : c.flags) EXPECT_EQ(CV_Data::GetBoolData(key), want) << key;
            for (const auto& [key, want] : c.texts) EXPECT_EQ(CV_Data::GetStringData(key), want) << key;
            RunCycle();  // the fetch writes the live copies again; the script goes over them again
        }
        // The capture began before the install, so this covers parsing, resolving and each time
        // the script was applied. A shipped script naming a key without a table row would show up
        // here.
        EXPECT_FALSE(log->Contains(LogType::Warning, "[CampaignSegment]"));
        EXPECT_FALSE(log->Contains(LogType::Error, "[CampaignSegment]"));
    }
}

TEST_F(ShippedCampaignTest, BrokenRulesAreLoggedAndTheInstallFallsBack) {
    {
        // A faulty row costs only itself.
        platform::ScopedLogCapture log;
        // The row without an id is skipped, and the valid row behind it still matches the network
        // and leads to script 1 of the live scripts, hence the 4 below.
        Install("googleadwords_int", "Blended Tier1 Installs", "20871000001",
                {{"all_campaign_info", R"({"campaign_segment_info": [{"name": "no id", "network_list": ["google"]},
                                          {"id": "1", "name": "Blended", "script_key": 1, "network_list": ["GoogleAdwords"]}]})"}});
        EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Rule at index 0 has no id."));
        EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "1");
        EXPECT_EQ(CV_Data::GetIntData("level_show_inter"), 4);
    }
    {
        // Rules that cannot be read match nothing: the complete attribution gets the default.
        platform::ScopedLogCapture log;
        // The rules text is cut off after the opening bracket, so parsing fails as a whole. With
        // no rules and every attribution field known, the default is chosen without waiting for a
        // level, and level_show_inter keeps its live value 2.
        Install("googleadwords_int", "Blended Tier1 Installs", "20871000001",
                {{"all_campaign_info", R"({"campaign_segment_info": [)"}});
        EXPECT_TRUE(log->Contains(LogType::Warning, "[CampaignSegment] Cannot parse config JSON: "));
        EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "0");
        EXPECT_EQ(CV_Data::GetIntData("level_show_inter"), 2);
    }
}

}  // namespace
