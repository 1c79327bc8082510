// `simulate --ad-group classic`: the remote configuration serves the install the classic ad group's
// values over the live answer. A day of three launches from level 12 shows the classic stack
// serving, the ad-choice prompt answered (the seed's player looks at the offers first), and the
// interval of the device country's tier spacing the interstitials.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"

namespace {

namespace fs = std::filesystem;
using host_test::RunCommand;
using host_test::RunResult;

const std::string kArgs =
    " simulate --days 1 --levels-per-session 2 --level 12 --seed 1 --session-lines --log-level off";

std::vector<std::string> SessionLines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  | " + prefix, 0) == 0) lines.push_back(line.substr(4));
    return lines;
}

// Seconds between the interstitials each launch showed (its journal's game time starts again at
// every launch, which its frame count shows).
std::vector<std::vector<double>> InterstitialGaps(const fs::path& data) {
    using platform::AnalyticsRecord;
    std::vector<std::vector<double>> launches;
    int lastFrame = -1;
    double last = -1;
    for (const AnalyticsRecord& r :
         platform::EmbeddedAnalyticsService::ReadLog(data / platform::EmbeddedAnalyticsService::kFileName)) {
        if (r.frame < lastFrame || launches.empty()) {
            launches.emplace_back();
            last = -1;
        }
        lastFrame = r.frame;
        const platform::AnalyticsParameter* format = r.Find("ad_format");
        const auto* text = format ? std::get_if<std::string>(&format->value) : nullptr;
        if (r.kind != AnalyticsRecord::Kind::Event || r.name != "ad_impression" || !text || *text != "interstitial")
            continue;
        if (last >= 0) launches.back().push_back(r.time - last);
        last = r.time;
    }
    return launches;
}

TEST(HostAdGroup, TheClassicGroupIsServedTheClassicStackThePromptAndItsCountrysInterval) {
    test::TempDir dir;
    const fs::path data = dir.path() / "month";
    const RunResult run =
        RunCommand(std::string(TANGLORY_BINARY) + kArgs + " --ad-group classic --data-dir " + data.string(), 900);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // Every launch starts the classic stack, paced by the tier of the country the network reports.
    std::vector<std::string> starts;
    for (int launch = 0; launch < 3; ++launch)
        starts.insert(starts.end(), {"[ads] started: classic, consent granted, country US",
                                     "[ads] interstitial interval by country: US tier1, 50 s"});
    EXPECT_EQ(SessionLines(run.out, "[ads] "), starts) << run.out;
    // Its interstitials name no slot of the multi-id controller.
    const auto interstitials = SessionLines(run.out, "interstitial (");
    ASSERT_GE(interstitials.size(), 3u) << run.out;
    for (const std::string& line : interstitials) EXPECT_EQ(line, "interstitial (level_end): shown, EmbeddedNetwork $0.01");

    // The prompt the first interstitial armed: the offers looked at and closed, then Continue.
    std::vector<std::string> prompt;
    for (const std::string& line : SessionLines(run.out, "")) {
        const bool answer = line.rfind("ad choice: ", 0) == 0;
        if (answer || (!prompt.empty() && prompt.back() != "ad choice: continue" &&
                       line.rfind("home flow: closed ", 0) == 0))
            prompt.push_back(line);
    }
    EXPECT_EQ(prompt, (std::vector<std::string>{"ad choice: check offers", "home flow: closed NoAdsPopup",
                                                "home flow: closed NoAdsVipPassPopup", "ad choice: continue"}))
        << run.out;
    EXPECT_NE(run.out.find("\nsummary: 1 days, 3 sessions, spend none, ads watch, seed 1, ad group classic\n"),
              std::string::npos)
        << run.out;

    // The tier's 50 s between two interstitials at the least, also from level 21 on, where the live
    // answer's interval is 45 s.
    const auto launches = InterstitialGaps(data);
    ASSERT_EQ(launches.size(), 3u);
    size_t gaps = 0;
    for (const auto& launch : launches)
        for (double gap : launch) {
            EXPECT_GE(gap, 50.0);
            ++gaps;
        }
    EXPECT_GE(gaps, 3u);

    // The group is one of the run's options: a resume must name it too.
    const RunResult resumed = RunCommand(std::string(TANGLORY_BINARY) + kArgs + " --resume --data-dir " + data.string(), 60);
    EXPECT_EQ(resumed.exitCode, 2) << resumed.out;
    EXPECT_NE(resumed.out.find("the options differ"), std::string::npos) << resumed.out;
}

}  // namespace
