#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

// The holder writes its id right after it takes the lock; a second host that comes
// in between finds the file still empty and looks again, briefly.
constexpr int kHolderReads = 50;
constexpr auto kHolderReadPause = std::chrono::milliseconds(2);

int64_t ReadHolderOnce(int fd) {
    char text[32];
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    int64_t pid = 0;
    const auto [end, ec] = std::from_chars(text, text + got, pid);
    return ec == std::errc() && end != text && pid > 0 ? pid : 0;
}

int64_t ReadHolder(int fd) {
    for (int attempt = 0; attempt < kHolderReads; ++attempt) {
        if (int64_t pid = ReadHolderOnce(fd)) return pid;
        std::this_thread::sleep_for(kHolderReadPause);
    }
    return 0;
}

bool WriteHolder(int fd) {
    const std::string text = std::to_string(static_cast<int64_t>(getpid())) + "\n";
    return ftruncate(fd, 0) == 0 &&
           pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dataDir, Failure* failure) {
    Failure local;
    Failure& out = failure ? *failure : local;
    out = {};
    auto fail = [&](std::string message) -> std::unique_ptr<DataDirLock> {
        out.message = std::move(message);
        Debug::LogError("DataDirLock: " + out.message);
        return nullptr;
    };

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        return fail("cannot create the data directory " + dataDir.string() + ": " +
                    (ec ? ec.message() : "not a directory"));
    }
    std::filesystem::path path = dataDir / FileName;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open the lock file " + path.string() + ": " + std::strerror(errno));

    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            out.inUse = true;
            out.holderPid = ReadHolder(fd);
        }
        close(fd);
        if (!out.inUse) {
            return fail("cannot lock the data directory " + dataDir.string() + ": " + std::strerror(error));
        }
        return fail(
            "data directory " + dataDir.string() + " is in use by " +
            (out.holderPid ? "process " + std::to_string(out.holderPid) : std::string("another process")));
    }
    // The lock holds without the id; only the message of a second host is poorer.
    if (!WriteHolder(fd)) {
        Debug::LogWarning("DataDirLock: cannot write this process's id into " + path.string() + ": " +
                          std::strerror(errno));
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(std::move(path), fd));
}

DataDirLock::~DataDirLock() {
    // Cleared while still held, so nobody reads a stale id after the release; should
    // that fail, the next holder overwrites the id anyway.
    [[maybe_unused]] const int cleared = ftruncate(fd_, 0);
    close(fd_);
}

}  // namespace platform
