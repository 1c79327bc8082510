// A default install meets a new player without a logged fault: the host's usual commands, on the
// shipped resources and a fresh data directory, print no warning and no error.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

// The lines of the output the log printed at warning level or above.
std::vector<std::string> FaultLines(const std::string& out) {
    std::vector<std::string> faults;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        for (std::string_view prefix : {"[warning] ", "[error] ", "[exception] "})
            if (line.starts_with(prefix)) faults.push_back(line);
    }
    return faults;
}

TEST(HostCleanRun, DefaultCommandsOnAFreshInstallLogNoWarningOrError) {
    const char* commands[] = {
        "play --levels 12",
        "play --levels 40 --seed 3",
        "buy puzzle.tanglory.mirthwind.coin600 --store-answer success",
        "offers",
        "events",
        "shop",
    };
    for (const char* command : commands) {
        test::TempDir data;
        const RunResult run =
            RunCommand(std::string(TANGLORY_BINARY) + " " + command + " --data-dir " + (data.path() / "save").string(), 300);
        EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.out;
        for (const std::string& line : FaultLines(run.out)) ADD_FAILURE() << command << ": " << line;
    }
}

// The scan itself: every line at warning level or above counts, whatever its text.
TEST(HostCleanRun, EveryWarningErrorAndExceptionLineCounts) {
    const std::string out =
        "[warning] Remote Config fetch failed. Status: Faulted\n"
        "remote values fetch failed: remote_values.json does not exist\n"
        "[error] Resources: no asset at 'ProfileConfig'\n"
        "[exception] boom\n"
        "level 1 (id 1): won in 9 taps\n"
        "[info] [warning] is only a word here\n";
    EXPECT_EQ(FaultLines(out),
              (std::vector<std::string>{"[warning] Remote Config fetch failed. Status: Faulted",
                                        "[error] Resources: no asset at 'ProfileConfig'", "[exception] boom"}));
}

// A term a shipped screen asks for and no table has is logged as a warning on first use: every
// store term of the shipped purchase catalogue and the continue popup's texts have an English text.
TEST(HostCleanRun, EveryShippedStoreTermHasAnEnglishText) {
    const auto read = [](const std::string& name) {
        std::ifstream in(std::string(TANGLORY_RESOURCE_DIR) + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return platform::TryParseJson(text.str());
    };
    const auto english = read("Localization/English.json");
    const auto catalogue = read("Configs/IAPRewardCatalogSO.json");
    ASSERT_TRUE(english && english->contains("terms"));
    ASSERT_TRUE(catalogue);
    std::vector<std::string> terms = {"REVIVE_ADD_BOX", "REVIVE_CLEAR"};
    std::function<void(const platform::JsonDocument&)> walk = [&](const platform::JsonDocument& node) {
        if (node.is_object() && node.contains("localizedTerm") && node["localizedTerm"].is_string())
            terms.push_back(node["localizedTerm"].get<std::string>());
        if (node.is_structured())
            for (const auto& child : node) walk(child);
    };
    walk(*catalogue);
    EXPECT_GT(terms.size(), 20u);
    for (const std::string& term : terms) {
        const auto& texts = (*english)["terms"];
        EXPECT_TRUE(texts.contains(term) && texts[term].is_string() && !texts[term].get<std::string>().empty())
            << term;
    }
}

}  // namespace
