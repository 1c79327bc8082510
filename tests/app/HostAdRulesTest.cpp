// The host with the player-side ad rules: a held rewarded-video ticket, a reward of timed no-ads
// minutes on the trusted clock, the ad-choice prompt the first interstitial arms, and the
// impressions the analytics journal keeps. Seeded runs, so every line repeats.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

// The parent directories come first because an ofstream creates none. The stream is a temporary,
// so it is flushed and closed at the end of its statement, and the file is complete before the
// host process starts.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A data directory with ads on and the given remote values.
std::filesystem::path AdsDataDir(const test::TempDir& dir, const std::string& remoteValues) {
    // Nothing exists at this path yet: the first Write creates the directory. Each call needs its
    // own TempDir, or a second run would find the save the first one left there.
    const auto data = dir.path() / "save";
    Write(data / "ads_settings.json", R"({"sdkKey": "host-test-key"})");
    Write(data / "remote_values.json", remoteValues);
    return data;
}

// The seed is fixed here because the tests compare whole line sequences; another seed can change
// loads, fills and taps, and with them the expected lists. The caller's options go last on the
// command line.
RunResult Play(const std::filesystem::path& data, int levels, const std::string& args) {
    return RunCommand(host_test::Host() + " play --levels " + std::to_string(levels) +
                          " --seed 7 --log-level off --data-dir " + data.string() + " " + args,
                      300);
}

// Keeps, in printed order, the lines that begin with one of the marks. The "[ads] " start lines
// are not among them, so the expected lists here begin with the first reward, win or interstitial.
std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        for (const char* mark : {"interstitial (", "rewarded ad (",
                                 "win popup: ", "home flow: ", "ad choice: ", "rv tickets: ", "no-ads time: "})
            if (line.rfind(mark, 0) == 0) {
                lines.push_back(line);
                // One matching mark is enough; going on could add the same line twice.
                break;
            }
    return lines;
}

// (ad_format, placement) of every "ad_impression" in the run's analytics journal, in order.
std::vector<std::pair<std::string, std::string>> Impressions(const std::filesystem::path& data) {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto record = platform::TryParseJson(line);
        // Text that doesn't parse is skipped, and so is an object without a name, since the null
        // it yields differs from "ad_impression".
        if (!record || (*record)["name"] != "ad_impression") continue;
        const auto& params = (*record)["params"];
        // An impression must carry both parameters as strings: get throws on a missing or
        // differently typed one, which fails the test instead of dropping the record.
        out.emplace_back(params["ad_format"].get<std::string>(), params["placement"].get<std::string>());
    }
    return out;
}

TEST(HostAdRules, AHeldTicketIsSpentInPlaceOfTheRewardedAdAndImpressionsKeepTheirPlacement) {
    test::TempDir dir;
    const auto data = AdsDataDir(dir, R"({"hien_qc": true})");
    RunResult run = Play(data, 6, "--rewarded always --rv-tickets 1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Six wins: four take the plain 20 coins and the last two take the offered reward, whose line
    // stands in place of the "win popup" line. The single ticket pays the first offer; with none
    // left, the second plays a video. Both give 100 coins.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "rv tickets: 1",
                                  "win popup: +20 coins (10 icons)",
                                  "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                  "win popup: +20 coins (10 icons)",
                                  "win popup: +20 coins (10 icons)",
                                  "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                  "win popup: +20 coins (10 icons)",
                                  "home flow: RateUsStepSO",
                                  "rewarded ad (level_win_multi_coin): ticket spent, +100 coins",
                                  "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                  "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                              }))
        << run.out;
    const auto record = host_test::SavedRecord(data);
    // Stops the test here when no save could be read, as the next line dereferences the record.
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["rvTicket"].get<int>(), 0) << "the ticket is spent in the save";

    // Three interstitials and one watched rewarded video (the ticket showed none), each under the
    // placement it was shown for; the banner's under "banner".
    std::vector<std::pair<std::string, std::string>> fullScreen;
    // Banner impressions are checked for placement only and their number is left open; the
    // full-screen ones are pinned by count and order.
    for (const auto& impression : Impressions(data)) {
        if (impression.first == "banner") {
            EXPECT_EQ(impression.second, "banner");
            continue;
        }
        fullScreen.push_back(impression);
    }
    EXPECT_EQ(fullScreen, (std::vector<std::pair<std::string, std::string>>{
                              {"interstitial", "level_end"},
                              {"interstitial", "level_end"},
                              {"interstitial", "level_end"},
                              {"video_reward", "level_win_multi_coin"},
                          }));
}

TEST(HostAdRules, RewardedNoAdsMinutesHoldInterstitialsBackUntilTheyEndOnTheTrustedClock) {
    test::TempDir dir;
    const auto data = AdsDataDir(dir, R"({"hien_qc": true})");
    // The time server's clock starts at a fixed instant and moves with game time.
    RunResult run = Play(data, 8, "--no-ads-minutes 1 --trusted-now 2026-12-28T10:00:00Z");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Eight wins. The minute covers the first three, each printing a refusal, and has run out by
    // the fourth, which shows its interstitial. With no --rewarded option every second offer is
    // taken: the fifth and seventh wins keep the plain coins, the sixth and eighth earn 100.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "no-ads time: +1 minutes",
                                  "interstitial (level_end): not shown (no ads)",
                                  "win popup: +20 coins (10 icons)",
                                  "interstitial (level_end): not shown (no ads)",
                                  "win popup: +20 coins (10 icons)",
                                  "interstitial (level_end): not shown (no ads)",
                                  "win popup: +20 coins (10 icons)",
                                  // The minute is over: the level rules decide again.
                                  "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                  "win popup: +20 coins (10 icons)",
                                  "home flow: RateUsStepSO",
                                  "win popup: +20 coins (10 icons)",
                                  "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                  "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                                  "win popup: +20 coins (10 icons)",
                                  "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                  "rewarded ad (level_win_multi_coin): reward earned, +100 coins",
                              }))
        << run.out;
}

TEST(HostAdRules, TheFirstInterstitialArmsThePromptItsSwitchChooses) {
    struct Case {
        const char* name;
        const char* remoteValues;
        std::vector<std::string> prompt;  // the home flow's lines at the visit after the first interstitial
    };
    // Option 1 leads to the ad choice and option 0 to the no-ads offer. An eligible level of 0
    // lets the prompt through at once, while 50 is out of reach for a run of five levels.
    const Case cases[] = {
        {"ad choice",
         R"({"hien_qc": true, "ad_choice_option": 1, "lv_no_ads_eligible": 0})",
         {"home flow: AdChoiceStepSO", "ad choice: continue"}},
        {"no-ads offer",
         R"({"hien_qc": true, "ad_choice_option": 0, "lv_no_ads_eligible": 0})",
         {"home flow: NoAdsBundleStepSO", "home flow: closed NoAdsPopup"}},
        // Held below its level: nothing at that visit.
        {"below the eligible level",
         R"({"hien_qc": true, "ad_choice_option": 1, "lv_no_ads_eligible": 50})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto data = AdsDataDir(dir, c.remoteValues);
        // Declining every rewarded ad keeps reward lines out of the output, so the cases differ
        // only in their prompt.
        RunResult run = Play(data, 5, "--rewarded never");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::vector<std::string> lines = Lines(run.out);
        // A win line prints once its coins have landed, after the interstitial its Next showed.
        std::vector<std::string> expected{
            "win popup: +20 coins (10 icons)",
            "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
            "win popup: +20 coins (10 icons)",
        };
        // The prompt belongs between the second and third wins. An empty list leaves six lines
        // without a gap, so an unexpected prompt at that visit breaks the match.
        expected.insert(expected.end(), c.prompt.begin(), c.prompt.end());
        expected.insert(expected.end(), {"win popup: +20 coins (10 icons)",
                                         "interstitial (level_end): shown, Id3 EmbeddedNetwork $0.01",
                                         "win popup: +20 coins (10 icons)"});
        // Guards the iterator range below, which would run past the end of a shorter output.
        ASSERT_GE(lines.size(), expected.size()) << run.out;
        // Only the beginning is compared: eight lines with a prompt (3 + 2 + 3), six without. What
        // follows the fourth win, such as later home flow steps, may vary between the cases.
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
                  expected)
            << run.out;
    }
}

}  // namespace
