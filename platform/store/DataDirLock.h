#pragma once
// The lock that keeps one process per data directory. Two games on one directory
// would each keep the player's record in memory and the last to save would erase
// the other's progress, so the host takes this lock before it opens the store and
// holds it for the life of the process.
//
// An advisory lock (flock) on dataDir/lock, which also holds the holder's process
// id so a second host can say who has the directory. The kernel drops the lock when
// the holder exits, however it ends, so a crash leaves nothing to clean up. It is
// taken on an open file of its own: a second lock taken in the same process fails
// as well, and a child started with exec does not inherit it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DataDirLock {
  public:
    static constexpr const char* FileName = "lock";

    struct Failure {
        // Another holder has the lock; otherwise the lock could not be taken at all
        // (no directory, a file system without locks ...).
        bool inUse = false;
        // The holder's process id, 0 when it could not be read.
        int64_t holderPid = 0;
        // "data directory DIR is in use by process N", or what went wrong.
        std::string message;
    };

    // Creates dataDir if needed and takes the lock without waiting. Answers nullptr,
    // with *failure filled and the message logged as an error, when it cannot.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dataDir,
                                                Failure* failure = nullptr);

    // Releases the lock.
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // The lock file (dataDir/lock).
    const std::filesystem::path& Path() const { return path_; }

  private:
    DataDirLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_;
};

}  // namespace platform
