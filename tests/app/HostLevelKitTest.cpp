// The hard-level kit end to end: a player at level 10 before a hard level comes home, the home
// flow starts the hard kit and opens its popup by itself, the host closes it, and the save holds
// the kit's start at that level with the tier's length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

using host_test::RunResult;

// Keeps the matching lines in printed order. The flow line must match whole while the other two
// match by prefix, so an extra kit line or a second popup also ends up in the list and fails the
// exact comparison below.
std::vector<std::string> KitLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("kit: ", 0) == 0 || line == "home flow: HardLevelKitSO" ||
            line.rfind("popup: DoorToDoorPackPopup", 0) == 0)
            lines.push_back(line);
    return lines;
}

// The build's resources with level 10 made a hard level.
std::filesystem::path ResourcesWithHardLevel10(const std::filesystem::path& at) {
    // The links below store their target as given, and a relative one would be resolved from the
    // link's own directory, so the path is made absolute here.
    const auto real = std::filesystem::canonical(std::filesystem::path(TANGLORY_BINARY).parent_path() / "resources");
    // Configs is a real directory, not a link, so that one file in it can differ from the build's.
    std::filesystem::create_directories(at / "Configs");
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Configs")
            std::filesystem::create_directory_symlink(entry.path(), at / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(real / "Configs")) {
        const auto name = entry.path().filename();
        // Not linked: writing through a link would overwrite the build's own config.
        if (name == "GeneralConfig.json") continue;
        if (entry.is_directory())
            std::filesystem::create_directory_symlink(entry.path(), at / "Configs" / name);
        else
            std::filesystem::create_symlink(entry.path(), at / "Configs" / name);
    }
    std::ifstream in(real / "Configs" / "GeneralConfig.json");
    auto config = platform::TryParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed parse is
    // recorded here and the steps below check config again.
    EXPECT_TRUE(config && config->is_object());
    if (config)
        for (auto& level : (*config)["levels"])
            if (level["id"] == 10) level["levelModeType"] = 1;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    if (config) std::ofstream(at / "Configs" / "GeneralConfig.json") << config->dump();
    return at;
}

TEST(HostLevelKit, BeforeAHardLevelTheFlowStartsTheHardKit) {
    test::TempDir dir;
    const auto save = dir.path() / "save";
    const std::string common = "--seed 5 --log-level off --tz +07:00 --data-dir " + save.string() + " --resources " +
                               ResourcesWithHardLevel10(dir.path() / "res").string();
    RunResult run = host_test::RunCommand(
        host_test::Host() + " play " + common + " --level 10 --start-time 2026-01-07T10:00:00+07:00", 300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The two lengths agree: 300 s is 5 minutes, shown as 00:05:00.
    EXPECT_EQ(KitLines(run.out), (std::vector<std::string>{"home flow: HardLevelKitSO", "kit: hard, 300 s",
                                                  "popup: DoorToDoorPackPopup pack 1 00:05:00"}))
        << run.out;
    const auto record = host_test::SavedRecord(save);
    // Stops the test here, as the checks below dereference the record.
    ASSERT_TRUE(record) << run.out;
    EXPECT_EQ((*record)["hardLevelKitStartLevel"], 10) << run.out;
    EXPECT_EQ((*record)["lastShowHardLevelKitUIVer"], 1) << run.out;
}

}  // namespace
