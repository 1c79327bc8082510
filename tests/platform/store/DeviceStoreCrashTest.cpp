// A writer killed at a random point of its writes must lose nothing it flushed,
// and never leave half a flush behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/store/DeviceStore.h"
#include "platform/store/DeviceStoreSync.h"

using namespace platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKeysPerBatch = 20;
constexpr size_t kFlushesBeforeKill = 25;
constexpr auto kReportTimeout = std::chrono::seconds(30);

std::string IntKey(uint32_t batch, int i) {
    return "b" + std::to_string(batch) + "/i" + std::to_string(i);
}
std::string StringKey(uint32_t batch, int i) {
    return "b" + std::to_string(batch) + "/s" + std::to_string(i);
}
int32_t IntValue(uint32_t batch, int i) {
    return static_cast<int32_t>(batch * 1000 + i);
}
std::string StringValue(uint32_t batch, int i) {
    return std::string(i + 1, 'a' + batch % 26);
}

// Sets batch after batch, flushes each, and reports each finished flush. Never
// returns.
[[noreturn]] void RunWriter(const fs::path& dir, int reportFd, DeviceStore::Options options) {
    auto store = DeviceStore::Open(dir, nullptr, options);
    if (!store) _exit(2);
    for (uint32_t batch = 0;; ++batch) {
        for (int i = 0; i < kKeysPerBatch; ++i) {
            store->SetInt(IntKey(batch, i), IntValue(batch, i));
            store->SetString(StringKey(batch, i), StringValue(batch, i));
        }
        store->SetInt("last", static_cast<int32_t>(batch));
        store->Flush();
        if (write(reportFd, &batch, sizeof batch) != sizeof batch) _exit(3);
    }
}

// Collects whole reports from the pipe, with the time each arrived, until
// `enough` arrived, the writer closed it, or the deadline passed.
void ReadReports(int fd, std::vector<uint32_t>* reports, std::vector<Clock::time_point>* times, size_t enough,
                 Clock::time_point deadline) {
    std::string pending;
    while (reports->size() < enough) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd poller{fd, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return;
        pending.append(buffer, static_cast<size_t>(got));
        while (pending.size() >= sizeof(uint32_t)) {
            uint32_t batch;
            std::memcpy(&batch, pending.data(), sizeof batch);
            reports->push_back(batch);
            times->push_back(Clock::now());
            pending.erase(0, sizeof batch);
        }
    }
}

// Kills and reaps the writer however the test leaves.
struct ChildGuard {
    pid_t pid = -1;
    int status = 0;
    bool Reap(std::chrono::seconds limit) {
        if (pid <= 0) return true;
        kill(pid, SIGKILL);
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    ~ChildGuard() { Reap(std::chrono::seconds(10)); }
};

}  // namespace

// Runs a writer in dir and kills it `phase` of the way (0..1) through the batch
// after the last one awaited; then checks what a reopen finds.
// durable: whether the writer's stores wait for the disk (set in the writer's own process only).
void KillWriterAndCheck(const fs::path& dir, double phase, DeviceStore::Options options, bool durable = true) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ChildGuard child;
    child.pid = fork();
    ASSERT_GE(child.pid, 0) << std::strerror(errno);
    if (child.pid == 0) {
        close(fds[0]);
        SetDeviceStoresDurable(durable);
        RunWriter(dir, fds[1], options);
    }
    close(fds[1]);

    std::vector<uint32_t> reports;
    std::vector<Clock::time_point> times;
    ReadReports(fds[0], &reports, &times, kFlushesBeforeKill, Clock::now() + kReportTimeout);
    if (reports.size() >= 2) {
        // Aim the kill at a point inside the next batch, mostly inside its flush.
        const auto perBatch = (times.back() - times.front()) / (reports.size() - 1);
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(perBatch * phase));
    }
    ASSERT_TRUE(child.Reap(std::chrono::seconds(10))) << "the writer did not die";
    ASSERT_FALSE(WIFEXITED(child.status))
        << "the writer stopped by itself, code " << WEXITSTATUS(child.status);
    // Flushes that finished between the last read and the kill count as well.
    ReadReports(fds[0], &reports, &times, SIZE_MAX, Clock::now() + std::chrono::seconds(5));
    close(fds[0]);
    ASSERT_FALSE(reports.empty()) << "the writer never finished a flush";
    for (size_t i = 0; i < reports.size(); ++i) ASSERT_EQ(reports[i], i);
    const uint32_t lastReported = reports.back();

    std::string error;
    auto store = DeviceStore::Open(dir, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_GE(store->GetInt("last", -1), static_cast<int32_t>(lastReported));
    for (uint32_t batch = 0; batch <= lastReported; ++batch) {
        for (int i = 0; i < kKeysPerBatch; ++i) {
            ASSERT_EQ(store->GetInt(IntKey(batch, i), -1), IntValue(batch, i)) << IntKey(batch, i);
            ASSERT_EQ(store->GetString(StringKey(batch, i)), StringValue(batch, i)) << StringKey(batch, i);
        }
    }
    // The batch being flushed at the kill is there entirely or not at all.
    int present = 0;
    for (int i = 0; i < kKeysPerBatch; ++i) {
        present += store->HasKey(IntKey(lastReported + 1, i)) + store->HasKey(StringKey(lastReported + 1, i));
    }
    EXPECT_TRUE(present == 0 || present == 2 * kKeysPerBatch) << present << " keys of a torn batch";
    EXPECT_FALSE(store->HasKey(IntKey(lastReported + 2, 0)));
}

TEST(DeviceStoreCrash, KilledWriterKeepsEveryReportedFlush) {
    char pattern[] = "/tmp/devicestore-crash-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{pattern};

    // Kills at several points of a batch, each writer on a store of its own, sharing its file
    // or keeping it to itself as the game does, and one that never waits for the disk (a kill
    // is not a crash of the machine: the kernel still holds every finished flush).
    struct Kind {
        const char* name;
        bool exclusive, durable;
    };
    for (const Kind& kind : {Kind{"shared", false, true}, Kind{"exclusive", true, true},
                             Kind{"exclusive, not durable", true, false}}) {
        for (double phase : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            SCOPED_TRACE(std::string(kind.name) + ", killed at " + std::to_string(phase));
            const fs::path dir = cleanup.dir / (std::to_string(kind.exclusive) + std::to_string(kind.durable) + "-" +
                                                std::to_string(static_cast<int>(phase * 10)));
            DeviceStore::Options options;
            options.exclusive = kind.exclusive;
            KillWriterAndCheck(dir, phase, options, kind.durable);
        }
    }
}
