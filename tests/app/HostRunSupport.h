#pragma once
// Runs a shell command line as the app tests run the tanglory binary: output and error together,
// bounded by `timeout` so a hang cannot stall the suite.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace host_test {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// The tanglory binary on the game's in-code remote defaults (--remote-defaults: no live answer), as
// every run was before the live answer shipped: the app tests pin behaviours on those defaults and
// give the remote values they need themselves.
inline std::string Host() {
    return std::string(TANGLORY_BINARY) + " --remote-defaults";
}

inline RunResult RunCommand(const std::string& command, int timeoutSeconds) {
    RunResult run;
    FILE* pipe = popen(("timeout " + std::to_string(timeoutSeconds) + " " + command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// How many times what stands in text (overlapping ones counted).
inline size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Every line of the run, in order.
inline std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A test whose runs need data directories: a folder of its own under the system's temporary one,
// named after the test and the process (so one-case processes run side by side never meet), made
// empty at set-up and removed at tear-down.
class ScratchDirTest : public ::testing::Test {
  protected:
    explicit ScratchDirTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tanglory-" + prefix_ + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;

  private:
    std::string prefix_;
};

// The run's lines that start with one of the prefixes, in order.
inline std::vector<std::string> LinesStarting(const std::string& out,
                                              const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
                break;
            }
    return lines;
}

// A saved player at that level: a boot makes the save, the test moves the player on and may
// change the record further.
inline void SavedPlayerAt(const std::filesystem::path& data, int level,
                          const std::function<void(platform::JsonDocument&)>& change = {}) {
    ASSERT_EQ(RunCommand(Host() + " boot --log-level off --data-dir " + data.string() +
                             " --after-scene-seconds 0.1",
                         60)
                  .exitCode,
              0);
    auto store = platform::DeviceStore::Open(data);
    ASSERT_TRUE(store);
    auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
    ASSERT_TRUE(record && record->is_object());
    (*record)["level"] = level;
    if (change) change(*record);
    store->SetString("new_game_data", record->dump());
    store->Flush();
}

// The player record of the data directory's save; none without one.
inline std::optional<platform::JsonDocument> SavedRecord(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return std::nullopt;
    auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
    if (!record || !record->is_object()) return std::nullopt;
    return record;
}

// Every file of a simulation's data directory but the progress copy (which holds the same files),
// the lock, the embedded store's signing key and the leaderboard's API key (both drawn fresh for
// each folder, as a device's are), by relative path, with its bytes: two runs of one seed leave
// equal maps.
inline std::map<std::string, std::string> SimulationFiles(const std::filesystem::path& data) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        const std::string relative = std::filesystem::relative(entry.path(), data).string();
        if (!entry.is_regular_file() || relative.rfind("simulate_progress", 0) == 0 || relative == "lock" ||
            relative == "store_signing_key.pem" || relative == "leaderboard_api_key")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[relative] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

}  // namespace host_test
