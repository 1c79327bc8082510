// `tanglory simulate --delete-save-on DAY`: the player erases the saved game. The session before
// signs in; that day's first session opens the settings' save progress, taps delete, reads both
// screens (this seed's draw taps the second one's Close once) and confirms; the cloud copy and the
// device's progress go, the game restarts as a new one and the month goes on from there; a run
// cut after the erase resumes as the whole run.
#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRunSupport.h"

namespace {

namespace fs = std::filesystem;
using host_test::Lines;
using host_test::RunCommand;
using host_test::RunResult;

// A player at level 40, two levels a launch; the erase on day 2 makes the fourth launch the one
// that erases, and seed 3 draws the Close tap on its "are you sure" screen.
const std::string kArgs = " simulate --days 2 --levels-per-session 2 --level 40 --seed 3 --delete-save-on 2 "
                          "--log-level off";

class HostDeleteSaveTest : public host_test::ScratchDirTest {
  protected:
    HostDeleteSaveTest() : ScratchDirTest("deletesave") {}

    static RunResult Simulate(const fs::path& data, const std::string& extra = "") {
        return RunCommand(std::string(TANGLORY_BINARY) + kArgs + " --data-dir " + data.string() + extra, 900);
    }
};

int SessionLevel(const std::string& line) {
    static const std::regex session(R"(^session \d+ [-0-9: ]+: level (\d+),)");
    std::smatch m;
    return std::regex_search(line, m, session) ? std::stoi(m[1]) : -1;
}

// The stand-in cloud's documents stored for the account (its database read as it lies on disk).
int CloudDocuments(const fs::path& data, const std::string& uid) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((data / "cloud" / "cloud.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* query = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM documents WHERE path LIKE ?1", -1, &query, nullptr) == SQLITE_OK) {
        const std::string pattern = "users/" + uid + "/%";
        sqlite3_bind_text(query, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) count = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return count;
}

TEST_F(HostDeleteSaveTest, TheErasedPlayerStartsAgainAsANewGameWithNoCloudCopy) {
    const RunResult run = Simulate(dir_ / "a");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    const std::regex begun(R"(^delete save: level (\d+), signed in with Google, uid (\S+)$)");
    size_t at = lines.size();
    std::smatch m;
    for (size_t k = 0; k < lines.size() && at == lines.size(); ++k)
        if (std::regex_match(lines[k], m, begun)) at = k;
    ASSERT_GT(at, 1u) << run.out;
    const int erased = std::stoi(m[1]);
    const std::string uid = m[2];

    // The launch before signed in, and the erase comes from where it left the player.
    ASSERT_EQ(lines[at - 1].rfind("session 4 2026-11-02 08:00: ", 0), 0u) << lines[at - 1];
    EXPECT_NE(lines[at - 1].find("; save deleted"), std::string::npos) << lines[at - 1];
    EXPECT_EQ(SessionLevel(lines[at - 2]), erased) << lines[at - 2];
    EXPECT_GT(erased, 40);
    const std::vector<std::string> screens = {
        "delete save: first screen \"",
        "delete save: confirm",
        "delete save: are you sure? \"",
        "delete save: close (back to the first screen)",
        "delete save: confirm",
        "delete save: are you sure? \"",
        "delete save: confirm",
        "delete save: erased level " + std::to_string(erased) +
            " (cloud and device); the game restarted at level 1 (at \"Gameplay\"), signed out",
    };
    ASSERT_LT(at + screens.size() + 1, lines.size()) << run.out;
    for (size_t k = 0; k < screens.size(); ++k)
        EXPECT_EQ(lines[at + 1 + k].rfind(screens[k], 0), 0u) << "expected " << screens[k] << "\n" << run.out;

    // The erasing launch plays its levels from level 1, and the next one goes on from there.
    EXPECT_LE(SessionLevel(lines[at - 1]), 4) << lines[at - 1];
    const std::string& next = lines[at + 1 + screens.size()];
    ASSERT_EQ(next.rfind("session 5 ", 0), 0u) << next;
    EXPECT_GE(SessionLevel(next), SessionLevel(lines[at - 1])) << next;
    EXPECT_LE(SessionLevel(next), 8) << "the erased progress came back: " << next;
    EXPECT_EQ(CloudDocuments(dir_ / "a", uid), 0) << "the account's cloud copy survived";
}

TEST_F(HostDeleteSaveTest, ARunCutAfterTheEraseResumesAsTheWholeRun) {
    const RunResult whole = Simulate(dir_ / "whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    // Killed in the erasing launch after its first level: the erase is made again on resume, from
    // the cloud copy and the device as the launch before left them.
    const RunResult cut = Simulate(dir_ / "cut", " --kill-after-sessions 3");
    ASSERT_EQ(cut.exitCode, 137) << cut.out;
    const RunResult resumed = Simulate(dir_ / "cut", " --resume");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
    EXPECT_EQ(cut.out + resumed.out, whole.out);
    EXPECT_EQ(host_test::SimulationFiles(dir_ / "cut"), host_test::SimulationFiles(dir_ / "whole"));

    // The erase is one of the run's options: a resume without it is refused.
    const RunResult other = RunCommand(std::string(TANGLORY_BINARY) +
                                           " simulate --days 2 --levels-per-session 2 --level 40 --seed 3 "
                                           "--log-level off --resume --data-dir " +
                                           (dir_ / "cut").string(),
                                       60);
    EXPECT_EQ(other.exitCode, 2) << other.out;
    EXPECT_NE(other.out.find("the options differ"), std::string::npos) << other.out;
}

TEST_F(HostDeleteSaveTest, RefusesAnEraseWithoutASessionBeforeItToSignIn) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {" simulate --days 2 --delete-save-on 1", "--delete-save-on"},
        {" simulate --days 2 --delete-save-on 3", "no session falls on or after that day"},
        {" simulate --days 3 --start-time 2026-11-01T20:00:00+07:00 --delete-save-on 2", "the install itself"},
        {" simulate --days 3 --delete-save-on 2 --new-phone-on 3", "not both"},
    };
    for (const Case& c : cases) {
        const fs::path data = dir_ / "refused";
        const RunResult run = RunCommand(std::string(TANGLORY_BINARY) + c.args + " --data-dir " + data.string(), 60);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
        // Refused before anything is written.
        EXPECT_FALSE(fs::exists(data / "device_id")) << c.args;
        fs::remove_all(data);
    }
}

}  // namespace
