// Runs the tanglory binary as a player would, on a fresh data directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/DeviceStore.h"

namespace {

using host_test::Count;
using host_test::RunCommand;
using host_test::RunResult;

RunResult RunTanglory(const std::string& args, int timeoutSeconds = 60) {
    // The host always stops after its frames.
    return RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

TEST(Host, OpensTheEntrySceneAndCreatesTheSave) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    RunResult run = RunTanglory("boot --data-dir " + data.string() + " --frames 10");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[scene] Entry"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(data / "device.db"));
}

// What a run left in the save.
struct Saved {
    std::string record;
    int newGame = 0;
};
Saved ReadSave(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return {};
    return {store->GetString("new_game_data", ""), store->GetInt("app_new_game", 0)};
}

TEST(Host, BootsANewPlayerToGameplayAndReusesTheSaveNextTime) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    RunResult first = RunTanglory("boot --data-dir " + data.string() + " --after-scene-seconds 0.5");
    EXPECT_EQ(first.exitCode, 0) << first.out;
    for (const char* line : {"[scene] Entry", "[boot] new player", "[boot] services started",
                             "[boot] loading finished", "[scene] Gameplay"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
    EXPECT_LT(first.out.find("[boot] loading finished"), first.out.find("[scene] Gameplay")) << first.out;
    Saved saved = ReadSave(data);
    EXPECT_EQ(saved.newGame, 1);
    auto record = platform::TryParseJson(saved.record);
    ASSERT_TRUE(record && record->is_object()) << saved.record;
    EXPECT_EQ(record->value("level", 0), 1);
    const std::string uid = record->value("uid", std::string());

    // A second boot finds the saved player.
    RunResult second = RunTanglory("boot --data-dir " + data.string() + " --after-scene-seconds 0.5");
    EXPECT_EQ(second.exitCode, 0) << second.out;
    EXPECT_NE(second.out.find("[boot] returning player"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("[scene] Gameplay"), std::string::npos) << second.out;
    Saved again = ReadSave(data);
    EXPECT_EQ(again.newGame, 1);
    auto reread = platform::TryParseJson(again.record);
    ASSERT_TRUE(reread.has_value()) << again.record;
    EXPECT_EQ(reread->value("uid", std::string("<none>")), uid);
}

TEST(Host, BadArgumentsExitWithTwo) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    // Files that are no touch script: a FIFO nobody writes (the host must not wait on it), a
    // device without end, and one far larger than a script.
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir.path() / "huge.txt";
    std::ofstream(huge) << "at 0 tap 1 1\n";
    std::filesystem::resize_file(huge, 64 * 1024 * 1024);
    const auto notAFolder = dir.path() / "file";
    std::ofstream(notAFolder) << "x";
    const auto empty = dir.path() / "empty";
    std::filesystem::create_directories(empty / "Levels");

    struct Case {
        std::string args;
        std::string says;  // part of the message a person reads; empty: any message
    };
    const Case cases[] = {
        {"--frames -3", "--frames: must be a whole number from 0 to 2147483647, not '-3'"},
        {"--no-such-flag", ""},
        {"--log-level loud", ""},
        {"--frames many", "--frames: must be a whole number"},
        {"--frames 1.5", "--frames: must be a whole number"},
        {"--frames 99999999999", "--frames: must be a whole number"},
        {"--touches /no/such/file", ""},
        {"--touches ''", "--touches: the path must not be empty"},
        {"--touches " + fifo.string(), "is not a regular file"},
        {"--touches /dev/zero", "is not a regular file"},
        {"--touches " + huge.string(), "is larger than a touch script may be"},
        {"--after-scene-seconds -1", "--after-scene-seconds: must be a number of seconds"},
        {"--after-scene-seconds nan", "--after-scene-seconds: must be a number of seconds"},
        {"--seconds nan", "--seconds: must be a number of seconds, 0 or more"},
        {"--seconds inf", "--seconds: must be a number of seconds"},
        {"--seconds -0.5", "--seconds: must be a number of seconds"},
        {"--seconds 1e999", "--seconds: must be a number of seconds"},
        {"--seconds 99999999999999999999", "--seconds: must be a number of seconds, 0 or more up to 35791394"},
        {"--seconds 35791394.5", "--seconds: must be a number of seconds"},
        {"--after-scene-seconds 1e20", "--after-scene-seconds: must be a number of seconds"},
        {"fly", ""},
        {"play --levels 0", "--levels: must be a whole number from 1 to 2147483647, not '0'"},
        {"play --levels lots", "--levels: must be a whole number"},
        {"play --levels 99999999999", "--levels: must be a whole number"},
        {"boot play", ""},
        {"--seed -1", "--seed: must be a whole number from 0 to 4294967295"},
        {"--seed 4294967296", "--seed: must be a whole number from 0 to 4294967295"},
        {"--start-time soon", "--start-time: 'soon' is not an ISO 8601 instant"},
        {"--start-time ''", "--start-time: '' is not an ISO 8601 instant"},
        {"--start-time 2026-03-01T23:59:30", ""},
        {"--start-time 2026-02-30T10:00:00Z", ""},
        {"--realtime --start-time 2026-03-01T23:59:30+07:00", ""},
        {"--tz +15:00", ""},
        {"--tz 0700", ""},
        {"--tz +07:60", ""},
        {"--tz ''", "--tz: '' is not a time-zone offset"},
        {"--offline=maybe", ""},
        {"--resources ''", "--resources: the path must not be empty"},
        {"--resources /no/such/folder", "--resources: /no/such/folder is not a folder"},
        {"--resources " + empty.string(), "is not the game's resource folder: it has no Configs folder"},
        {"--resources " + notAFolder.string(), "is not a folder"},
        {"--boosters wand=1",
         "--boosters: unknown booster 'wand' (the boosters are hammer, broom, scissors, knit_picker, paint_brush)"},
        {"--boosters Hammer=1", "--boosters: unknown booster 'Hammer'"},
        {"--boosters hammer=-1", "--boosters: the count of hammer must be a whole number from 0 to 9999, not '-1'"},
        {"--boosters hammer=two", "--boosters: the count of hammer must be a whole number"},
        {"--boosters broom=10000", "--boosters: the count of broom must be a whole number from 0 to 9999"},
        {"--boosters broom=99999999999", "--boosters: the count of broom must be a whole number"},
        {"--boosters scissors=", "--boosters: the count of scissors must be a whole number"},
        {"--boosters hammer", "--boosters: must be NAME=COUNT[,NAME=COUNT...]"},
        {"--boosters =2", "--boosters: must be NAME=COUNT"},
        {"--boosters hammer=1,", "--boosters: must be NAME=COUNT"},
        {"--boosters ''", "--boosters: must be NAME=COUNT"},
        {"--boosters hammer=1,hammer=2", "--boosters: booster 'hammer' is given twice"},
        {"--coins -1", "--coins: must be a whole number from 0 to 2147483647, not '-1'"},
        {"--coins lots", "--coins: must be a whole number"},
        {"--coins 2147483648", "--coins: must be a whole number from 0 to 2147483647"},
        {"--coins ''", "--coins: must be a whole number"},
    };
    for (const auto& c : cases) {
        // Refused before the save is opened: the data directory stays untouched.
        RunResult run = RunTanglory("--data-dir " + data.string() + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out;
        EXPECT_FALSE(run.out.empty()) << c.args;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
        // CLI11's own range text ("0.000000 to 1.79769e+308") is no message for a person.
        EXPECT_EQ(run.out.find("0.000000"), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args;
    }
    // The data directory itself: empty (it would silently mean the default save), or a file. The
    // default save is kept in the test's folder, so a run that took it would show there.
    const auto home = dir.path() / "data-home";
    for (const Case& c : {Case{"--data-dir ''", "--data-dir: the path must not be empty"},
                          Case{"--data-dir " + notAFolder.string(), "is not a folder"}}) {
        RunResult run = RunCommand(
            "env XDG_DATA_HOME=" + home.string() + " " + host_test::Host() + " " + c.args + " --frames 1", 60);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_FALSE(std::filesystem::exists(home)) << c.args;
    }
}

TEST(Host, ReportsBadTouchScriptLinesAndRunsOn) {
    test::TempDir dir;
    auto script = dir.path() / "touches.txt";
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("at 0.1 tap 540 960\nat soon wiggle\n", f);
    fputs(("at 0.2 tap 540 960 " + std::string(8192, '9') + "\n").c_str(), f);
    fclose(f);
    RunResult run = RunTanglory("boot --data-dir " + (dir.path() / "save").string() +
                                " --frames 30 --touches " + script.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("touches.txt:2:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("touches.txt:3: the line is longer than 4096 bytes"), std::string::npos)
        << run.out;
}

// The number each whole line of a run's output that matches the pattern captures, in order.
std::vector<int> Captured(const std::string& out, const std::regex& pattern) {
    std::vector<int> numbers;
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, pattern)) numbers.push_back(std::stoi(m[1]));
    }
    return numbers;
}

// The lines "level <n> (id <id>): won in <taps> taps, <s> s" of a play run, by level number.
std::vector<int> WonLevels(const std::string& out) {
    static const std::regex line(
        R"(^level (\d+) \(id \d+\): won in \d+ taps, \d+\.\d s, pieces \d+/\d+ keys \d+/\d+ ropes \d+ \(\d+ live\)$)");
    return Captured(out, line);
}

// The coins of the "win popup: +<n> coins (<k> icons)" lines of a play run, in order.
std::vector<int> WinPopupCoins(const std::string& out) {
    static const std::regex line(R"(^win popup: \+(\d+) coins \(\d+ icons\)$)");
    return Captured(out, line);
}

// The saved player record of a run; none when there is no readable one.
std::optional<platform::JsonDocument> SavedRecord(const std::filesystem::path& data) {
    auto record = platform::TryParseJson(ReadSave(data).record);
    if (!record || !record->is_object()) return std::nullopt;
    return record;
}

int StoredLevel(const std::filesystem::path& data) {
    auto record = SavedRecord(data);
    return record ? record->value("level", 0) : 0;
}

TEST(Host, PlaysLevelsWithTheAutomaticPlayerAndContinuesNextRun) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    // The boot sends a new player straight into level 1; levels 2 and 3 start from "Home". Seeded,
    // so the box colours and the player's taps repeat exactly.
    RunResult run = RunTanglory("play --levels 3 --seed 7 --log-level off --data-dir " + data.string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(WonLevels(run.out), (std::vector<int>{1, 2, 3})) << run.out;
    EXPECT_EQ(StoredLevel(data), 4);
    // The first levels teach as they start, and the player follows: the pointed pieces, a press for
    // the preview, the unlock popup's claim and the pointed copy of the new booster's button.
    auto tutorialLines = [](const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("tutorial: ", 0) == 0 || line.rfind("booster tutorial: ", 0) == 0) lines.push_back(line);
        return lines;
    };
    EXPECT_EQ(tutorialLines(run.out),
              (std::vector<std::string>{"tutorial: FillWoolTutorial", "tutorial: CompleteLevelTutorial",
                                        "tutorial: PreviewLayerTutorial", "tutorial: BoosterHammerTutorial",
                                        "booster tutorial: AddSlot +2"}))
        << run.out;

    // Without a command the game plays one level, from where the save stands.
    RunResult next = RunTanglory("--seed 7 --log-level off --data-dir " + data.string(), 300);
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_EQ(WonLevels(next.out), (std::vector<int>{4})) << next.out;
    EXPECT_EQ(tutorialLines(next.out), (std::vector<std::string>{"tutorial: RotateCameraTutorial"})) << next.out;
    EXPECT_EQ(StoredLevel(data), 5);
}

// The lines of `out` that hold one of `marks`, each shortened to its mark, in the order printed.
std::vector<std::string> Marked(const std::string& out, const std::vector<std::string>& marks) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        for (const auto& mark : marks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(mark);
                break;
            }
    return found;
}

// With this seed the automatic player fills the waiting area of level 2 once (the seed fixes every
// random choice); the continue popup then offers a revive.
TEST(Host, ALostLevelIsRevivedOnceForItsCoinsAndPlayedOn) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    // A new player starts with 200 coins, and level 1's win adds 20: enough for a revive.
    RunResult run = RunTanglory("play --levels 3 --seed 4 --log-level off --data-dir " + data.string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Marked(run.out, {"intro: 18 pieces", "continue:", "level 2 (id 2):"}),
              (std::vector<std::string>{"intro: 18 pieces", "continue:", "level 2 (id 2):"}))
        << run.out;
    EXPECT_NE(run.out.find("continue: revive for 100 coins\nlevel 2 (id 2): won in"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("lost"), std::string::npos) << run.out;
    EXPECT_EQ(StoredLevel(data), 4);
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("coin", -1), 200 + 3 * 20 - 100) << "the revive's coins are spent";
}

TEST(Host, ALostLevelWithoutCoinsIsDeclinedAndRetriedInPlaceWithAHeart) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    RunResult run =
        RunTanglory("play --levels 3 --seed 4 --coins 0 --log-level off --data-dir " + data.string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // No revive for 20 coins: one decline through the loss panels, then the lose popup's retry
    // loads level 2 again without a way through "Home".
    EXPECT_EQ(Marked(run.out, {"coins:", "continue:", "level 2 (id 2):", "lose popup:", "home: Play"}),
              (std::vector<std::string>{"coins:", "continue:", "level 2 (id 2):", "lose popup:", "level 2 (id 2):"}))
        << run.out;
    // The loss lists the offer banners of the continue popup before the decline.
    const size_t banners = run.out.find("continue banners: ");
    EXPECT_NE(banners, std::string::npos) << run.out;
    EXPECT_LT(banners, run.out.find("continue: declined")) << run.out;
    for (const char* line : {"coins: 0\n", "continue: declined\nlevel 2 (id 2): lost in 15 taps",
                             "lose popup: retry\nintro: 18 pieces", "level 2 (id 2): won in"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(StoredLevel(data), 3);
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("coin", -1), 40) << "--coins stands in for the start coins";
}

// Each level tells its intro, its first rope's end and, on its line, what the level manager counted:
// every piece of a won level placed, as many ropes as pieces, none still out.
TEST(Host, EachLevelPrintsItsIntroFirstRopeAndCounts) {
    test::TempDir dir;
    RunResult run =
        RunTanglory("play --levels 2 --seed 7 --log-level off --data-dir " + (dir.path() / "save").string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    static const std::regex intro(R"(^intro: (\d+) pieces, 0 keys$)");
    static const std::regex rope(R"(^rope: box slot, retracted after (\d+)\.\d s$)");
    static const std::regex level(R"(^level \d+ \(id \d+\): won in (\d+) taps, \d+\.\d s, pieces (\d+)/(\d+) keys 0/0 ropes (\d+) \(0 live\)$)");
    std::vector<std::string> expected{"intro", "rope", "level", "intro", "rope", "level"};
    std::vector<std::string> kinds;
    int pieces = -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, intro)) {
            kinds.push_back("intro");
            pieces = std::stoi(m[1]);
        } else if (std::regex_match(line, m, rope)) {
            kinds.push_back("rope");
            EXPECT_GE(std::stoi(m[1]), 1) << line;  // grows, follows the dissolve, then retracts
        } else if (std::regex_match(line, m, level)) {
            kinds.push_back("level");
            EXPECT_EQ(std::stoi(m[2]), pieces) << line;
            EXPECT_EQ(std::stoi(m[3]), pieces) << line;
            EXPECT_EQ(std::stoi(m[4]), pieces) << line;  // one rope per placed piece
            EXPECT_EQ(std::stoi(m[1]), pieces) << line;  // one tap per piece
        }
    }
    EXPECT_EQ(kinds, expected) << run.out;
}

// A value given with --remote arrives as a fetch brings it: the catalogue re-applies the balance
// override and each load says how it went.
TEST(Host, ARemoteBalanceOverrideIsFetchedAndEachLoadPrintsItsStatus) {
    test::TempDir dir;
    const std::string overrides =
        R"('level_balance_overrides={"enabled":true,"version":"b1","levels":[{"prefabName":"Level1","boxSpawnThresholds":[10,20,30,40]}]}')";
    RunResult run = RunTanglory("play --levels 2 --seed 7 --log-level off --data-dir " +
                                    (dir.path() / "save").string() + " --remote " + overrides,
                                600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[LevelBalance] Level1 level=1 status=Applied fromSnapshot=False\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[LevelBalance] Level2 level=2 status=NoEntry fromSnapshot=False\n"), std::string::npos)
        << run.out;

    // Without --remote nothing is fetched and the status lines stay out of the run's output.
    RunResult plain =
        RunTanglory("play --levels 1 --seed 7 --log-level off --data-dir " + (dir.path() / "other").string(), 600);
    EXPECT_EQ(plain.out.find("[LevelBalance]"), std::string::npos) << plain.out;

    RunResult bad = RunTanglory("play --remote =5 --data-dir " + (dir.path() / "bad").string());
    EXPECT_EQ(bad.exitCode, 2) << bad.out;
    EXPECT_NE(bad.out.find("must be KEY=VALUE"), std::string::npos) << bad.out;
}

TEST(Host, EachWinTakesTheWinPopupsCoinsIntoTheSave) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    // Level 1 comes from the boot; level 2 loads in place after the popup (no Home in between).
    RunResult run = RunTanglory("play --levels 2 --seed 7 --log-level off --data-dir " + data.string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(WonLevels(run.out), (std::vector<int>{1, 2})) << run.out;
    EXPECT_EQ(WinPopupCoins(run.out), (std::vector<int>{20, 20})) << run.out;
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("coin", 0), 200 + 20 + 20) << "a new player's 200 coins and both rewards";
    EXPECT_EQ(record->value("level", 0), 3);
}

// The lines of a play run that tell its way: "home: Play", "level <n> won" / "level <n> lost" and
// "win popup".
std::vector<std::string> Road(const std::string& out) {
    std::vector<std::string> road;
    static const std::regex level(R"(^level (\d+) \(id \d+\): (won|lost) in .*)");
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (text == "home: Play")
            road.push_back(text);
        else if (std::regex_match(text, m, level))
            road.push_back("level " + m[1].str() + " " + m[2].str());
        else if (text.rfind("win popup: ", 0) == 0)
            road.push_back("win popup");
    }
    return road;
}

// A new player starts from the table's "coin_start" (200 in the shipped defaults), set at the first
// win; the save then carries the level loop's data and the analytics record.
TEST(Host, ANewPlayersFirstWinCountsFromTheStartCoinsAndTheSaveHoldsTheLoopAndTheAnalytics) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    RunResult run = RunTanglory("play --levels 1 --seed 4 --log-level off --data-dir " + data.string(), 300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    static const std::regex win(R"(^win popup: \+(\d+) coins \((\d+) icons\)$)");
    std::istringstream lines(run.out);
    std::optional<std::pair<int, int>> first;
    for (std::string text; !first && std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, win)) first = {std::stoi(m[1].str()), std::stoi(m[2].str())};
    }
    ASSERT_TRUE(first) << run.out;
    EXPECT_GT(first->first, 0);
    EXPECT_EQ(first->second, 10) << "the coin splash flies ten icons, counted as they land";

    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("coin", 0), 200 + first->first);
    EXPECT_GT(record->value("maxLevelLastVer", 0), 0) << record->dump();
    EXPECT_TRUE(record->contains("currentLevelNotLoop")) << record->dump();
    auto store = platform::DeviceStore::Open(data);
    ASSERT_TRUE(store);
    auto analytics = platform::TryParseJson(store->GetString("metricove_key", ""));
    EXPECT_TRUE(analytics && analytics->is_object()) << "no readable analytics record";
}

TEST(Host, PlaysFromTheHomeScreensPlayButtonAndSavesEachWin) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    // A saved player at level 10: the boot goes to "Home", and every win past level 9 goes back
    // there, so each level starts with the Play button.
    ASSERT_EQ(RunTanglory("boot --log-level off --data-dir " + data.string() + " --after-scene-seconds 0.1")
                  .exitCode,
              0);
    int32_t coinsBefore = 0;
    {
        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
        ASSERT_TRUE(record && record->is_object());
        (*record)["level"] = 10;
        coinsBefore = record->value("coin", 0);
        store->SetString("new_game_data", record->dump());
        store->Flush();
    }

    // Seeded: with this seed the automatic player wins all five.
    RunResult run = RunTanglory("play --levels 5 --seed 8 --log-level off --data-dir " + data.string(), 900);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(WonLevels(run.out), (std::vector<int>{10, 11, 12, 13, 14})) << run.out;
    // Every attempt starts at the Play button; every win goes through its popup and back Home.
    std::vector<std::string> road = Road(run.out), expected;
    int level = 10;
    for (size_t i = 1; i < road.size(); i += 2) {
        expected.push_back("home: Play");
        const bool won = road[i] == "level " + std::to_string(level) + " won";
        expected.push_back("level " + std::to_string(level) + (won ? " won" : " lost"));
        if (won) {
            expected.push_back("win popup");
            ++level, ++i;
        }
    }
    EXPECT_EQ(road, expected) << run.out;

    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("level", 0), 15);
    int32_t won = 0;
    for (int coins : WinPopupCoins(run.out)) won += coins;
    EXPECT_EQ(WinPopupCoins(run.out).size(), 5u);
    EXPECT_EQ(record->value("coin", 0), coinsBefore + won) << "every win popup's coins are in the save";
}

using host_test::SavedPlayerAt;

// The owned count of a booster type (by its number) in a saved record.
int SavedBoosterCount(const platform::JsonDocument& record, int type) {
    if (!record.contains("boosters")) return 0;
    for (const auto& entry : record["boosters"])
        if (entry.value("type", -1) == type) return entry.value("count", 0);
    return 0;
}

// The "booster: <type> (<n> left)" lines of a run, in order.
std::vector<std::string> BoosterLines(const std::string& out) {
    std::vector<std::string> lines;
    static const std::regex line(R"(^booster: \w+ \(\d+ left\)$)");
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);)
        if (std::regex_match(text, line)) lines.push_back(text);
    return lines;
}

TEST(Host, BoostersGivenOnTheCommandLineAreSavedAndTappedWithOneWaitingSlotLeft) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    SavedPlayerAt(data, 10);
    // Seeded: with this seed level 11 comes down to one free waiting slot once.
    RunResult run = RunTanglory(
        "play --levels 2 --seed 1 --log-level off --boosters hammer=2,broom=1,scissors=1 --data-dir " + data.string(),
        600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("boosters: AddSlot 2, Clean 1, MagicBox 1\n"), std::string::npos) << run.out;
    EXPECT_EQ(WonLevels(run.out), (std::vector<int>{10, 11})) << run.out;
    // The broom first: it empties the whole area.
    EXPECT_EQ(BoosterLines(run.out), std::vector<std::string>{"booster: Clean (0 left)"}) << run.out;
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(SavedBoosterCount(*record, 0), 2);
    EXPECT_EQ(SavedBoosterCount(*record, 1), 0) << "the broom was spent";
    EXPECT_EQ(SavedBoosterCount(*record, 2), 1);

    // The stock is added to what the save holds.
    RunResult boot = RunTanglory("boot --log-level off --after-scene-seconds 0.1 --boosters hammer=3 --data-dir " +
                                 data.string());
    EXPECT_EQ(boot.exitCode, 0) << boot.out;
    EXPECT_NE(boot.out.find("boosters: AddSlot 5\n"), std::string::npos) << boot.out;
}

TEST(Host, TheKnitPickerAndPaintBrushButtonsShowOnlyWhenTheRemoteSwitchesTurnThemOn) {
    test::TempDir dir;
    // Their tutorials marked shown, so only the switches keep the two buttons off.
    auto shown = [](platform::JsonDocument& record) {
        record["shownBoosterTutorials"] = *platform::TryParseJson(R"([{"type":3,"shown":true},{"type":4,"shown":true}])");
    };
    const std::string play = "play --levels 2 --seed 1 --log-level off --boosters knit_picker=3,paint_brush=3 ";
    const auto off = dir.path() / "off";
    SavedPlayerAt(off, 12, shown);
    RunResult plain = RunTanglory(play + "--data-dir " + off.string(), 600);
    EXPECT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_TRUE(BoosterLines(plain.out).empty()) << "the default switches hide both\n" << plain.out;

    const auto on = dir.path() / "on";
    SavedPlayerAt(on, 12, shown);
    RunResult switched = RunTanglory(
        play + R"(--remote 'booster_config={"knit_picker":true,"paint_brush":true}' --data-dir )" + on.string(), 600);
    EXPECT_EQ(switched.exitCode, 0) << switched.out;
    const std::vector<std::string> used = BoosterLines(switched.out);
    ASSERT_FALSE(used.empty()) << switched.out;
    for (const std::string& line : used)
        EXPECT_TRUE(line.rfind("booster: KnitPicker", 0) == 0 || line.rfind("booster: PaintBrush", 0) == 0) << line;
}

// One start instant and one zone for the runs below: a minute before midnight in +07:00.
const std::string kClock = " --start-time 2026-03-01T23:59:30+07:00 --tz +07:00";

TEST(Host, TwoSeededRunsWithTheSameStartAndZonePrintTheSameLines) {
    test::TempDir dir;
    std::string out[2];
    for (int i = 0; i < 2; ++i) {
        RunResult run = RunTanglory("play --levels 2 --seed 5 --log-level off" + kClock + " --data-dir " +
                                        (dir.path() / ("save" + std::to_string(i))).string(),
                                    600);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        out[i] = run.out;
    }
    EXPECT_EQ(WonLevels(out[0]), (std::vector<int>{1, 2})) << out[0];
    EXPECT_EQ(out[0], out[1]);
}

TEST(Host, WaitsForAHeartInSimulatedTimeWithoutHeartsOrCoins) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    ASSERT_EQ(RunTanglory("boot --log-level off --data-dir " + data.string() + " --after-scene-seconds 0.1" +
                          kClock)
                  .exitCode,
              0);
    // A player at "Home" (level 10) with no heart and no coins for a refill; the heart clock
    // started at the run's start instant, so the next heart is half an hour away.
    const std::string started = "2026-03-01T23:59:30.0000000+07:00";
    {
        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
        ASSERT_TRUE(record && record->is_object());
        (*record)["level"] = 10;
        (*record)["coin"] = 0;
        (*record)["_heart"] = 0;
        (*record)["_heartTimeStart"] = started;
        store->SetString("new_game_data", record->dump());
        store->Flush();
    }

    RunResult run = RunTanglory(
        "play --levels 1 --seed 8 --log-level off" + kClock + " --data-dir " + data.string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const size_t firstPlay = run.out.find("home: Play\n");
    const size_t back = run.out.find("heart: one came back\n");
    ASSERT_NE(back, std::string::npos) << run.out;
    EXPECT_LT(firstPlay, back) << run.out;
    EXPECT_NE(run.out.find("home: Play\n", back), std::string::npos) << "Play again once the heart is back\n"
                                                                     << run.out;
    // While it waits, the heart bar's count and countdown once a minute: 29 minutes left, then 28, ...
    const std::vector<int> minutesLeft =
        Captured(run.out, std::regex(R"(^heart bar: 0, next (\d{2}):\d{2}$)"));
    ASSERT_GE(minutesLeft.size(), 25u) << run.out;
    for (size_t i = 0; i < minutesLeft.size(); ++i)
        EXPECT_EQ(minutesLeft[i], 29 - static_cast<int>(i)) << run.out;
    EXPECT_LT(run.out.rfind("heart bar: "), back) << "none once the heart is back\n" << run.out;
    EXPECT_EQ(Captured(run.out, std::regex(R"(^level (\d+) \(id \d+\): (won|lost) in .*)")),
              std::vector<int>{10})
        << run.out;
    // The heart came after half an hour of the device's clock, which followed game time.
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("_heartTimeStart", std::string()), "2026-03-02T00:29:30.0000000+07:00");
}

TEST(Host, WithoutAHeartAfterTheLossTheLosePopupGoesHome) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    ASSERT_EQ(RunTanglory("boot --log-level off --data-dir " + data.string() + " --after-scene-seconds 0.1" +
                          kClock)
                  .exitCode,
              0);
    // One heart: level 1's win gives its heart back, level 2's first tap takes the last one.
    {
        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
        ASSERT_TRUE(record && record->is_object());
        (*record)["_heart"] = 1;
        store->SetString("new_game_data", record->dump());
        store->Flush();
    }
    RunResult run = RunTanglory(
        "play --levels 3 --seed 4 --coins 0 --log-level off" + kClock + " --data-dir " + data.string(), 600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // Home, where the player waits for a heart (no coins for a refill), then plays level 2 again.
    EXPECT_NE(run.out.find("continue: declined\nlevel 2 (id 2): lost in"), std::string::npos) << run.out;
    // One visit: its path and coins print once, before the first tap of Play.
    // Then the heart bar's lines of the wait, and Play once the heart is back.
    const size_t visit = run.out.find(
        "lose popup: home\nhome path: 2, 3, 4, 5, 6, 7, 8\nhome coins: 20\nhome: Play\nheart bar: ");
    EXPECT_NE(visit, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nheart: one came back\nhome: Play\n", visit), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("lose popup: retry"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level 2 (id 2): won in"), std::string::npos) << run.out;
    EXPECT_EQ(StoredLevel(data), 3);
}

// The lines of a play run that `keep` selects, and each level's result as "level <n> won|lost".
std::vector<std::string> PlayLines(const std::string& out, const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> lines;
    static const std::regex level(R"(^level (\d+) \(id \d+\): (won|lost) in .*)");
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, level))
            lines.push_back("level " + m[1].str() + " " + m[2].str());
        else if (keep(text))
            lines.push_back(text);
    }
    return lines;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A home visit and the way on: the visit's path, coins, the home flow's daily popup and the daily
// claim, the Play tap and the levels.
std::vector<std::string> HomeVisitLines(const std::string& out) {
    return PlayLines(out, [](const std::string& text) {
        return StartsWith(text, "home path: ") || StartsWith(text, "home coins: ") || StartsWith(text, "daily: ") ||
               text == "home: Play" || text == "home flow: DailyRewardsStepSO";
    });
}

TEST(Host, EachHomeVisitPrintsItsPathAndCoinsAndTheDailyRewardIsClaimedWhileItsDotShows) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    // Today's daily popup already shown by the home flow (and closed unclaimed): only the button
    // leads to it.
    SavedPlayerAt(data, 12, [](platform::JsonDocument& record) { record["isDoneShowDaily"] = true; });
    const std::string common = "play --seed 8 --log-level off --tz +07:00 --data-dir " + data.string();
    const std::string dailyOn = " --remote daily_reward=true";
    const auto on = [](const std::string& day) { return " --start-time 2026-03-" + day + "T10:00:00+07:00"; };

    // Two visits: the first taps the daily button (its dot shows) and claims day 1; on the second
    // the dot is gone (today taken, no day missed), so nothing is tapped, and the coins tell the
    // claim and the win. The last win's arrival ends the run before a third visit shows.
    RunResult first = RunTanglory(common + dailyOn + " --levels 2 --coins 1234" + on("01"), 600);
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(HomeVisitLines(first.out),
              (std::vector<std::string>{"home path: 12, 13, 14, 15, 16, 17, 18", "home coins: 1.23K",
                                        "daily: day 1 +50 coins", "home: Play", "level 12 won",
                                        "home path: 13, 14, 15, 16, 17, 18, 19", "home coins: 1.3K",
                                        "home: Play", "level 13 won"}))
        << first.out;
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    int won = 0;
    for (int coins : WinPopupCoins(first.out)) won += coins;
    EXPECT_EQ(record->value("coin", 0), 1234 + 50 + won) << "the claim's coins are in the save";
    const int addSlots = SavedBoosterCount(*record, 0);

    // On the next day the home flow opens the popup by itself; day 2 is claimed there, once.
    RunResult next = RunTanglory(common + dailyOn + " --levels 1" + on("02"), 600);
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_EQ(Count(next.out, "daily: "), 1u) << next.out;
    EXPECT_NE(next.out.find("home coins: 1.32K\nhome flow: DailyRewardsStepSO\ndaily: day 2 +1 AddSlot\n"
                            "home: Play\n"),
              std::string::npos)
        << next.out;
    record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(SavedBoosterCount(*record, 0), addSlots + 1);

    // A day skipped: the flow's popup claims day 4, and the dot stays for the missed day 3, which
    // only an advertisement brings back; the next visit, after a level, taps it once (the popup
    // over the home screen the scene made anew), finds nothing to claim, closes it and plays on.
    RunResult skipped = RunTanglory(common + dailyOn + " --levels 2" + on("04"), 600);
    EXPECT_EQ(skipped.exitCode, 0) << skipped.out;
    EXPECT_EQ(HomeVisitLines(skipped.out),
              (std::vector<std::string>{"home path: 15, 16, 17, 18, 19, 20, 21", "home coins: 1.34K",
                                        "home flow: DailyRewardsStepSO", "daily: day 4 +1 Clean",
                                        "home: Play", "level 15 won", "home path: 16, 17, 18, 19, 20, 21, 22",
                                        "home coins: 1.36K",
                                        "daily: day 4, nothing to claim", "home: Play", "level 16 won"}))
        << skipped.out;

    // With the daily reward off (the shipped default; a save keeps the values it fetched, so a
    // fresh one) there is no dot and nothing is tapped.
    const auto plain = dir.path() / "plain";
    SavedPlayerAt(plain, 12);
    RunResult off = RunTanglory(
        "play --seed 8 --log-level off --tz +07:00 --levels 1" + on("01") + " --data-dir " + plain.string(),
        600);
    EXPECT_EQ(off.exitCode, 0) << off.out;
    EXPECT_EQ(HomeVisitLines(off.out),
              (std::vector<std::string>{"home path: 12, 13, 14, 15, 16, 17, 18", "home coins: 200",
                                        "home: Play", "level 12 won"}))
        << off.out;
}

// The home flow's steps and the host's answers, the Play tap and the levels.
std::vector<std::string> HomeFlowLines(const std::string& out) {
    return PlayLines(out, [](const std::string& text) {
        return StartsWith(text, "home flow: ") || StartsWith(text, "rate us: ") || StartsWith(text, "daily: ") ||
               StartsWith(text, "don't miss out: ") ||
               text == "home: Play";
    });
}

// Seed 2 ends level 4 while the automatic player turns the model: its finger must come up with the
// level, or the user interface (which follows the first finger only) ignores the tap on "no".
TEST(Host, ALevelWonInTheMiddleOfATurnLeavesNoFingerDownForTheRatingsNo) {
    test::TempDir dir;
    RunResult run = RunTanglory(
        "play --levels 5 --seed 2 --log-level off --data-dir " + (dir.path() / "save").string(), 900);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = HomeFlowLines(run.out);
    const auto no = std::find(lines.begin(), lines.end(), "rate us: no");
    ASSERT_NE(no, lines.end()) << run.out;
    EXPECT_NE(std::find(no, lines.end(), "level 5 won"), lines.end()) << "play goes on after the answer\n" << run.out;
}

TEST(Host, AtLevelFiveTheHomeFlowAsksForARatingOnceAndThePlayerDeclines) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    SavedPlayerAt(data, 5);
    const std::string common = "play --levels 1 --seed 8 --log-level off --tz +07:00 --start-time "
                               "2026-03-01T10:00:00+07:00 --data-dir " + data.string();
    RunResult asked = RunTanglory(common, 600);
    EXPECT_EQ(asked.exitCode, 0) << asked.out;
    EXPECT_EQ(HomeFlowLines(asked.out),
              (std::vector<std::string>{"home flow: RateUsStepSO", "rate us: no", "home: Play", "level 5 won"}))
        << asked.out;
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->value("isDoneRateUs", false)) << "the answer ends the question for good";

    // Back at level 5 with the answer kept: the step is not due again.
    {
        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        auto saved = platform::TryParseJson(store->GetString("new_game_data", ""));
        ASSERT_TRUE(saved && saved->is_object());
        (*saved)["level"] = 5;
        store->SetString("new_game_data", saved->dump());
        store->Flush();
    }
    RunResult again = RunTanglory(common, 600);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(HomeFlowLines(again.out), (std::vector<std::string>{"home: Play", "level 5 won"})) << again.out;
}

TEST(Host, ADueNotificationPromptIsAnsweredAndTheFlowGoesOnToThePlayTap) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    SavedPlayerAt(data, 12);
    {
        // The notification prompt marked for its first show (its level set remotely below).
        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        store->SetInt("dmo_pending_first_show", 1);
        store->Flush();
    }
    RunResult run = RunTanglory("play --levels 1 --seed 8 --log-level off --tz +07:00 --start-time "
                                "2026-03-01T10:00:00+07:00 --remote level_show_notification_popup=8 --data-dir " +
                                    data.string(),
                                600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(HomeFlowLines(run.out),
              (std::vector<std::string>{"home flow: NotificationPermissionStepSO", "don't miss out: notify me",
                                        "home: Play", "level 12 won"}))
        << run.out;
    // Shown once: the mark is gone from the save.
    auto store = platform::DeviceStore::Open(data);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("dmo_pending_first_show", -1), 0);
}

// On the live answer the no-ads bundle step follows its popup with the VIP pass popup, which the
// step waits on through its hide callback rather than a waiting push: the visit closes it too.
TEST(Host, AfterLevelTenTheNoAdsStepsVipPassPopupIsClosedAndPlayGoesOn) {
    test::TempDir dir;
    // The shipped live answer, not the in-code defaults the other runs take.
    RunResult run = RunCommand(std::string(TANGLORY_BINARY) + " play --levels 11 --seed 2 --log-level off --data-dir " +
                                   (dir.path() / "save").string(),
                               900);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = HomeFlowLines(run.out);
    const std::vector<std::string> expected{"home flow: NoAdsBundleStepSO", "home flow: closed NoAdsPopup",
                                            "home flow: closed NoAdsVipPassPopup", "home: Play", "level 11 won"};
    auto at = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(at, lines.end()) << run.out;
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << "no '" << line << "' in order\n" << run.out;
    }
}

// The commands with work of their own at "Home" reach it as a played visit does: the popups the
// home flow opens and waits on are answered first, or the screen's entry work never ends.
TEST(Host, TheCommandsWorkingAtHomeAnswerTheFlowsPopupsBeforeTheirWork) {
    struct Case {
        const char* command;
        const char* done;  // a line of the command's own work
    };
    const std::vector<Case> cases = {
        {"offers", "offer summer_offer1: "},
        {"shop", "shop: home_shop"},
        {"account sign-in google", "account: signed in with Google"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        test::TempDir dir;
        RunResult run = RunTanglory(std::string(c.command) +
                                        " --level 20 --remote purchase_bonus=true --remote daily_reward=true"
                                        " --start-time 2026-03-01T10:00:00+00:00 --seed 3 --log-level off --data-dir " +
                                        (dir.path() / "save").string() + " --cloud-dir " +
                                        (dir.path() / "cloud").string(),
                                    300);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        const size_t closed = run.out.find("home flow: closed PurchaseBonusPopup");
        ASSERT_NE(closed, std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.done, closed), std::string::npos) << run.out;
    }
}

TEST(Host, ABootAcrossMidnightPrintsTheTrustedTimeAndOneDayChange) {
    test::TempDir dir;
    RunResult run = RunTanglory("boot --seconds 60 --log-level off" + kClock + " --data-dir " +
                                (dir.path() / "save").string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The game-ops server answers from the device clock, which starts at the run's start instant.
    EXPECT_NE(run.out.find("trusted time: 2026-03-01T16:59:30"), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.out, "day changed: "), 1u) << run.out;
    EXPECT_NE(run.out.find("day changed: 2026-03-02\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("no connection"), std::string::npos) << run.out;
}

TEST(Host, OfflineTheNoConnectionPopupOpensTwoSecondsAfterTheFirstScene) {
    test::TempDir dir;
    RunResult run = RunTanglory("boot --offline --log-level off --after-scene-seconds 3" + kClock +
                                " --data-dir " + (dir.path() / "save").string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("trusted time"), std::string::npos) << run.out;
    EXPECT_LT(run.out.find("[scene] Gameplay"), run.out.find("no connection: popup shown 2.0 s after the first scene"))
        << run.out;
    EXPECT_EQ(Count(run.out, "no connection: popup shown"), 1u) << run.out;
}

TEST(Host, ASecondGameOnTheSameDataDirectoryStopsAtOnce) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    // This test process holds the directory as a running game would.
    auto held = platform::DataDirLock::Acquire(data);
    ASSERT_TRUE(held);
    RunResult run = RunTanglory("play --levels 1 --log-level off --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("data directory " + data.string() + " is in use by process " +
                           std::to_string(::getpid())),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(data / "device.db")) << "the second game touched the save";
}

TEST(Host, ASaveThatCannotBeWrittenEndsTheRunWithExitOne) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    ASSERT_EQ(RunTanglory("boot --log-level off --after-scene-seconds 0.1 --data-dir " + data.string()).exitCode, 0);
    // A file-size limit makes the save's journal fail to grow, as a full disk does.
    RunResult run = RunCommand("bash -c \"ulimit -f 40; trap '' XFSZ; exec " + host_test::Host() +
                                   " play --levels 2 --seed 1 --log-level off --data-dir " + data.string() + "\"",
                               120);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("tanglory: progress could not be saved in " + data.string()), std::string::npos)
        << run.out;
}

TEST(Host, ASettleTimePastTheBootBoundIsHonoured) {
    test::TempDir dir;
    // Midnight in +07:00 comes 125 s into the run: only a run that settles for the 130 s asked
    // (not the 120 s the boot may take to its first scene) sees the day change.
    RunResult run = RunTanglory(
        "boot --after-scene-seconds 130 --log-level off --start-time "
        "2026-03-01T23:57:55+07:00 --tz +07:00 --data-dir " +
            (dir.path() / "save").string(),
        300);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[scene] Gameplay"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("day changed: 2026-03-02\n"), std::string::npos) << run.out;
}

// A path for a shell command line, quoted so that no character in it means anything to the shell.
std::string ShellQuoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TEST(Host, AnInstalledCopyRunsFromAnotherDirectoryWithItsOwnResources) {
    test::TempDir prefix, elsewhere;
    RunResult install =
        RunCommand(std::string(TANGLORY_CMAKE) + " --install " + ShellQuoted(TANGLORY_BUILD_DIR) +
                       " --prefix " + ShellQuoted(prefix.path()),
                   120);
    ASSERT_EQ(install.exitCode, 0) << install.out;
    const auto binary = prefix.path() / "bin" / "tanglory";
    const auto resources = prefix.path() / "share" / "tanglory" / "resources";
    ASSERT_TRUE(std::filesystem::is_regular_file(binary)) << install.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(resources / "Levels" / "Level1.json")) << install.out;

    // Run from another working directory with a fresh save: the installed folder is the one read,
    // for the assets and the localization tables alike.
    RunResult run = RunCommand("env -C " + ShellQuoted(elsewhere.path()) + " " + ShellQuoted(binary) +
                                   " boot --frames 60 --log-level info --data-dir " +
                                   ShellQuoted(elsewhere.path() / "save"),
                               60);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[scene] Entry"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("resources: " + resources.string() + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" languages loaded from " + (resources / "Localization").string()),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(TANGLORY_RESOURCE_DIR), std::string::npos) << "read the source tree\n" << run.out;

    // The binary alone, copied away from its folder, finds none and says so, rather than reading
    // the source tree.
    const auto copy = elsewhere.path() / "tanglory";
    std::filesystem::copy_file(binary, copy);
    RunResult alone = RunCommand(
        ShellQuoted(copy) + " boot --frames 1 --data-dir " + ShellQuoted(elsewhere.path() / "save2"), 60);
    EXPECT_EQ(alone.exitCode, 1) << alone.out;
    EXPECT_NE(alone.out.find("no resource folder beside the binary"), std::string::npos) << alone.out;
    EXPECT_NE(alone.out.find("--resources DIR"), std::string::npos) << alone.out;
}

TEST(Host, ALevelThatCannotLoadFromTheGivenResourcesStopsTheRunWithItsReason) {
    test::TempDir dir;
    const auto resources = dir.path() / "resources";
    std::filesystem::copy(TANGLORY_RESOURCE_DIR, resources, std::filesystem::copy_options::recursive);
    const auto level = resources / "Levels" / "Level1.json";
    std::filesystem::resize_file(level, std::filesystem::file_size(level) / 2);
    // A new player's boot goes straight to level 1, in a play run and a boot alike.
    int next = 0;
    for (const char* command : {"play --levels 1", "boot"}) {
        const auto data = dir.path() / ("save" + std::to_string(next++));
        RunResult run = RunTanglory(std::string(command) + " --log-level off --resources " +
                                    resources.string() + " --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.out;
        static const std::regex reason(R"((^|\n)tanglory: a level cannot be loaded: Levels/Level1: \S.*\n)");
        EXPECT_TRUE(std::regex_search(run.out, reason)) << command << "\n" << run.out;
        EXPECT_EQ(run.out.find("not won within"), std::string::npos) << command << "\n" << run.out;
    }
}

TEST(Host, PrintsItsVersion) {
    RunResult run = RunTanglory("--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("tanglory ", 0), 0u) << run.out;
}

}  // namespace
