/*
 * Checks that a data directory has one lock holder at a time, that a refused caller learns who
 * holds it, and that the lock ends with its holder. Forked children play the other processes; they
 * answer through a pipe or their exit code, and the Child guard kills and reaps them. The text of
 * the lock file is checked beside the lock itself: it is the holder's process id and a newline, it
 * stays behind after a kill, and an orderly release empties it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/store/DataDirLock.h"
#include "support/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string InUse(const fs::path& dir, pid_t pid) {
    return "data directory " + dir.string() + " is in use by process " + std::to_string(pid);
}

// A forked child, killed and reaped however the test leaves.
struct Child {
    pid_t pid = -1;
    int status = 0;

    // Waits at most `limit` for the child to end by itself.
    bool Wait(std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (pid > 0 && Clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // Forgets the id once the child is reaped, so that a later Kill, or the
                // destructor's, cannot signal another process that was given the same id.
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Also true when there was no child or it was reaped before, so Kill may be called again.
        return pid <= 0;
    }
    bool Kill() {
        if (pid > 0) kill(pid, SIGKILL);
        return Wait(std::chrono::seconds(10));
    }
    ~Child() { Kill(); }
};

// Reads one byte from fd, waiting at most `limit`; '\0' when none came.
char ReadByte(int fd, std::chrono::seconds limit) {
    pollfd poller{fd, POLLIN, 0};
    char byte = 0;
    if (poll(&poller, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) > 0 &&
        read(fd, &byte, 1) == 1) {
        return byte;
    }
    return 0;
}

}  // namespace

TEST(DataDirLock, ALockHeldByAnotherProcessIsRefusedAndNamesIt) {
    test::TempDir dir;
    int ready[2], hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    Child holder;
    holder.pid = fork();
    ASSERT_GE(holder.pid, 0) << std::strerror(errno);
    if (holder.pid == 0) {
        close(ready[0]);
        // The child drops its copy of the write end, because read reports the end of a pipe only
        // when nobody has that end open any more.
        close(hold[1]);
        auto lock = DataDirLock::Acquire(dir.path());
        const char answer = lock ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(3);
        char byte;
        while (read(hold[0], &byte, 1) > 0) {
        }  // holds the lock until the test closes the pipe or kills it
        // _exit skips destructors and exit handlers, so the child leaves objects such as dir to
        // the parent and does not go on to the next test.
        _exit(0);
    }
    // With this copy closed, a child that dies before answering ends the wait at once instead of
    // after 30 seconds.
    close(ready[1]);
    close(hold[0]);
    const char answer = ReadByte(ready[0], std::chrono::seconds(30));
    close(ready[0]);
    ASSERT_EQ(answer, 'y') << "the child did not take the lock";

    {
        ScopedLogCapture log;
        DataDirLock::Failure failure;
        EXPECT_EQ(DataDirLock::Acquire(dir.path(), &failure), nullptr);
        EXPECT_TRUE(failure.inUse);
        EXPECT_EQ(failure.holderPid, holder.pid);
        EXPECT_EQ(failure.message, InUse(dir.path(), holder.pid));
        EXPECT_TRUE(log->Contains(LogType::Error, failure.message));
    }

    // However the holder ends (here kill -9), the lock is free again.
    const pid_t was = holder.pid;
    ASSERT_TRUE(holder.Kill());
    close(hold[1]);
    // The killed holder could not empty the file, so its id is still there; the lock must be
    // granted all the same, and the new holder's id replaces it.
    EXPECT_EQ(ReadFile(dir.path() / DataDirLock::FileName), std::to_string(was) + "\n");
    auto lock = DataDirLock::Acquire(dir.path());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(ReadFile(lock->Path()), std::to_string(getpid()) + "\n");
}

TEST(DataDirLock, WhileHeldHereNoOtherLockIsGrantedAndTheReleaseFreesIt) {
    test::TempDir dir;
    const fs::path data = dir.path() / "new" / "data";  // made by the lock
    auto lock = DataDirLock::Acquire(data);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->Path(), data / "lock");

    {
        ScopedLogCapture log;
        DataDirLock::Failure failure;
        EXPECT_EQ(DataDirLock::Acquire(data, &failure), nullptr) << "a second lock in the same process";
        EXPECT_EQ(failure.message, InUse(data, getpid()));
    }

    // Another process: exits 0 when refused and told this process's id.
    Child other;
    other.pid = fork();
    ASSERT_GE(other.pid, 0) << std::strerror(errno);
    if (other.pid == 0) {
        DataDirLock::Failure failure;
        auto second = DataDirLock::Acquire(data, &failure);
        _exit(second ? 2 : failure.inUse && failure.holderPid == getppid() ? 0 : 1);
    }
    ASSERT_TRUE(other.Wait(std::chrono::seconds(30)));
    ASSERT_TRUE(WIFEXITED(other.status));
    EXPECT_EQ(WEXITSTATUS(other.status), 0) << "2: it got the lock; 1: a wrong answer";

    lock.reset();
    EXPECT_EQ(ReadFile(data / "lock"), "") << "no stale id after the release";
    EXPECT_NE(DataDirLock::Acquire(data), nullptr);
}

TEST(DataDirLock, ADirectoryThatCannotBeMadeFailsWithTheReason) {
    test::TempDir dir;
    // A regular file has the name, so no directory can be made there. The failure must not look
    // like a lock held by somebody, and the file must keep its one byte.
    std::ofstream(dir.path() / "file") << "x";
    ScopedLogCapture log;
    DataDirLock::Failure failure;
    EXPECT_EQ(DataDirLock::Acquire(dir.path() / "file", &failure), nullptr);
    EXPECT_FALSE(failure.inUse);
    EXPECT_EQ(failure.holderPid, 0);
    EXPECT_NE(failure.message.find((dir.path() / "file").string()), std::string::npos) << failure.message;
    EXPECT_EQ(ReadFile(dir.path() / "file"), "x");
}
