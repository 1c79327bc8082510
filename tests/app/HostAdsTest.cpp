// The host with advertising on: the start line, the interstitials shown, the win popup's rewarded ad
// and the options that script the embedded ad network and consent form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

RunResult RunTanglory(const std::string& args, int timeoutSeconds = 300) {
    return RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A data directory whose ads settings give the mediation network an SDK key (any text: the
// embedded network takes it; a real key never lives in the source tree).
std::filesystem::path AdsDataDir(const test::TempDir& dir) {
    const auto data = dir.path() / "save";
    Write(data / "ads_settings.json", R"({"sdkKey": "host-test-key"})");
    return data;
}

// The lines printed about ads and wins, in order.
std::vector<std::string> AdLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        for (const char* mark : {"[ads] ", "interstitial (", "rewarded ad (", "win popup: ", "audio ad: ",
                                 "native full-screen ad: "})
            if (line.rfind(mark, 0) == 0) {
                lines.push_back(line);
                break;
            }
    return lines;
}

TEST(HostAds, TheStoredSwitchAndTheConsentAnswerDecideTheStartLine) {
    struct Case {
        const char* name;
        const char* remoteValues;  // the data directory's remote_values.json
        bool withSettings;
        std::string args;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"switch on, default answer", R"({"hien_qc": true})", true, "",
         {"[ads] started: multi-id, consent denied, country US", "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 0, rewarded 0"}},
        {"switch on, granted", R"({"hien_qc": true})", true, "--consent granted",
         {"[ads] started: multi-id, consent granted, country US", "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 0, rewarded 0"}},
        // A switch that forbids ads starts nothing in the run.
        {"switch off", R"({"hien_qc": false})", true, "", {}},
        // Without a settings file the host gives the embedded network its stand-in key.
        {"no settings file", R"({"hien_qc": true})", false, "",
         {"[ads] started: multi-id, consent denied, country US", "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 0, rewarded 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto data = c.withSettings ? AdsDataDir(dir) : dir.path() / "save";
        Write(data / "remote_values.json", c.remoteValues);
        RunResult run = RunTanglory("boot --log-level off --seed 7 --data-dir " + data.string() + " " + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(AdLines(run.out), c.lines) << run.out;
    }
}

TEST(HostAds, WinsShowTheInterstitialTheyAllowAndEverySecondOfferedRewardedAdIsTaken) {
    test::TempDir dir;
    const auto data = AdsDataDir(dir);
    // A values file that turns the switch on and the multi-id controller off (the classic stack,
    // served by ad unit rather than by slot): every other key keeps the game's default. Seeded, so
    // every load, fill and tap repeats.
    Write(data / "remote_values.json", R"({"hien_qc": true, "enable_new_sdk_v4": false})");
    const std::string args = "play --levels 8 --seed 7 --log-level off --data-dir " + data.string();
    RunResult run = RunTanglory(args);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The popup offers its ad from the level-5 win on: the second offer (level 6) and the fourth
    // (level 8) are taken, at the multiplier's 100 coins.
    EXPECT_EQ(AdLines(run.out), (std::vector<std::string>{
                                    "[ads] started: classic, consent denied, country US",
                                    "win popup: +20 coins (10 icons)",
                                    "interstitial (level_end): shown, EmbeddedNetwork $0.01",
                                    "win popup: +20 coins (10 icons)",
                                    "win popup: +20 coins (10 icons)",
                                    "interstitial (level_end): shown, EmbeddedNetwork $0.01",
                                    "win popup: +20 coins (10 icons)",
                                    "win popup: +20 coins (10 icons)",
                                    "interstitial (level_end): shown, EmbeddedNetwork $0.01",
                                    "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                                    "win popup: +20 coins (10 icons)",
                                    "interstitial (level_end): shown, EmbeddedNetwork $0.01",
                                    "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                                }))
        << run.out;
    const auto record = host_test::SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["coin"].get<int>(), 520) << "both rewards are in the save";
}

TEST(HostAds, AudioAdsPlayInLevelsAndANativeAdFollowsTheInterstitial) {
    struct Case {
        const char* name;
        const char* remoteValues;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A level longer than the 10 s interval starts an audio ad; the level's end suspends it,
        // and the win's interstitial is followed by a native full-screen ad.
        {"both on",
         R"({"hien_qc": true, "enable_audio_ad": true, "audio_ads_placement": 2, "audio_ads_interval": 10,
             "first_audio_ads": 1, "show_native_fullscreen_afterINT": true})",
         {"[ads] started: multi-id, consent denied, country US", "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 0, rewarded 0",
          "audio ad: shown (in_gameplay_interval)", "win popup: +20 coins (10 icons)", "audio ad: suspended",
          "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
          "native full-screen ad: shown after interstitial", "win popup: +20 coins (10 icons)",
          "audio ad: suspended"}},
        // Both switches off (the defaults): no audio ad and no native ad.
        {"both off", R"({"hien_qc": true, "audio_ads_placement": 2, "audio_ads_interval": 10})",
         {"[ads] started: multi-id, consent denied, country US", "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 0, rewarded 0",
          "win popup: +20 coins (10 icons)", "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
          "win popup: +20 coins (10 icons)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto data = AdsDataDir(dir);
        Write(data / "remote_values.json", c.remoteValues);
        RunResult run = RunTanglory("play --levels 2 --seed 7 --log-level off --data-dir " + data.string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(AdLines(run.out), c.lines) << run.out;
    }
}

TEST(HostAds, TheRewardedChoiceAndTheFillShapeWhatTheWinsTake) {
    struct Case {
        const char* name;
        std::string args;
        std::vector<std::string> fromLevel5;  // the ad and win lines from the level-5 win on
    };
    const Case cases[] = {
        {"always", "--rewarded always",
         {"rewarded ad (level_win_multi_coin): reward earned, +100 coins",
          "rewarded ad (level_win_multi_coin): reward earned, +100 coins"}},
        {"never", "--rewarded never",
         {"win popup: +20 coins (10 icons)", "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
          "win popup: +20 coins (10 icons)"}},
        // Nothing fills: no interstitial, and the taken ad pays nothing, so Next takes the plain coins.
        {"nothing fills", "--ad-fill 0",
         {"win popup: +20 coins (10 icons)", "rewarded ad (level_win_multi_coin): no reward",
          "win popup: +20 coins (10 icons)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto data = AdsDataDir(dir);
        RunResult run = RunTanglory("play --levels 6 --seed 7 --log-level off --remote hien_qc=true --data-dir " +
                                    data.string() + " " + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::vector<std::string> lines = AdLines(run.out);
        // Up to the level-4 win the lines are the same in every case but the one without fill: the
        // two start lines, then the wins. (A win line prints once its coins have landed, after the
        // interstitial its Next showed.)
        const size_t fromLevel5 = c.args == "--ad-fill 0" ? 6 : 8;
        ASSERT_GE(lines.size(), fromLevel5) << run.out;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + fromLevel5, lines.end()), c.fromLevel5) << run.out;
    }
}

TEST(HostAds, BadAdOptionsExitWithTwo) {
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--ad-fill 1.5", "--ad-fill: must be a share from 0 to 1"},
        {"--ad-fill -0.1", "--ad-fill: must be a share from 0 to 1"},
        {"--ad-fill nan", "--ad-fill: must be a share from 0 to 1"},
        {"--consent maybe", "--consent"},
        {"play --rewarded sometimes", "--rewarded"},
        {"--rv-tickets -1", "--rv-tickets"},
        {"--no-ads-minutes 0", "--no-ads-minutes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult run = RunTanglory(c.args, 30);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
}

}  // namespace

namespace {

// The analytics events of a run whose name starts with the prefix, counted by name.
std::map<std::string, int> EventsStartingWith(const std::filesystem::path& data, const std::string& prefix) {
    std::map<std::string, int> counts;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto doc = nlohmann::json::parse(line, nullptr, false);
        if (!doc.is_object() || doc.value("kind", "") != "event" || !doc.contains("name") || !doc["name"].is_string())
            continue;
        const std::string name = doc["name"].get<std::string>();
        if (name.rfind(prefix, 0) == 0) ++counts[name];
    }
    return counts;
}

TEST(HostAds, TheMultiIdSwitchServesTheAdsByIdAndTheSmoothedEcpmCarriesIntoTheNextRun) {
    test::TempDir dir;
    const auto data = AdsDataDir(dir);
    Write(data / "remote_values.json", R"({"hien_qc": true, "enable_new_sdk_v4": true})");
    RunResult first = RunTanglory("play --levels 8 --seed 7 --log-level off --data-dir " + data.string());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(AdLines(first.out), (std::vector<std::string>{
                                      "[ads] started: multi-id, consent denied, country US",
                                      "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 0, rewarded 0",
                                      "win popup: +20 coins (10 icons)",
                                      "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                      "win popup: +20 coins (10 icons)",
                                      "win popup: +20 coins (10 icons)",
                                      "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                      "win popup: +20 coins (10 icons)",
                                      "win popup: +20 coins (10 icons)",
                                      "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                      "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                                      "win popup: +20 coins (10 icons)",
                                      "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                      "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                                  }))
        << first.out;
    const auto events = EventsStartingWith(data, "maxsdk_");
    for (const char* name : {"maxsdk_ad_request", "maxsdk_ad_load_success", "maxsdk_ad_status",
                             "maxsdk_ad_call_inter", "maxsdk_ad_call_rewarded", "maxsdk_ad_impression"})
        EXPECT_GT(events.count(name) ? events.at(name) : 0, 0) << name;
    // One status event per shown ad: four interstitials and two rewarded ads.
    EXPECT_EQ(events.count("maxsdk_ad_status") ? events.at("maxsdk_ad_status") : 0, 6);

    // Every fill paid the network's $0.01, an eCPM of 10: the next run starts from it.
    RunResult second = RunTanglory("play --levels 1 --seed 7 --log-level off --data-dir " + data.string());
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const auto lines = AdLines(second.out);
    ASSERT_GE(lines.size(), 2u) << second.out;
    EXPECT_EQ(lines[1], "[ads] multi-id: mode HighEcpm, smoothed ecpm inter 10, rewarded 10");
}

}  // namespace
