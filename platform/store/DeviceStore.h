#pragma once
// The device key-value store: all saved game state lives here, like a phone's
// preferences store. Entries are int, float or string; each key keeps the type it
// was last written with, and a read of another type answers the default.
//
// Reads and writes work on an in-memory copy loaded at open, so they are cheap and
// a write is visible at once. Flush() makes every write since the last flush
// durable in one SQLite transaction, so a crash leaves either the old or the new
// state of a flush, never half of it. The destructor flushes.
//
// The file is `device.db` in the data directory, plain SQLite (WAL journal) with a
// table kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value), type one of 'int',
// 'float', 'string', so a save can be read with the sqlite3 tool.
//
// Meant for the main thread, but every call takes one mutex, so other threads may
// use it as well.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DeviceStore {
  public:
    // Creates dataDir if needed and opens (or creates) dataDir/device.db. Answers
    // nullptr when the store cannot be opened; the reason goes to the log and to
    // *error. A file that is not a usable database is never overwritten: it is
    // moved aside as device.db.corrupt-<unix seconds> and an empty store starts;
    // *error then holds that note although a store is returned. Otherwise *error
    // is cleared.
    static std::unique_ptr<DeviceStore> Open(const std::filesystem::path& dataDir,
                                             std::string* error = nullptr);

    ~DeviceStore();
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True for a key of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last flush in one transaction. On failure
    // the error is logged and the changes stay pending for the next flush.
    void Flush();
    // Keeps a text that could not be read under a key of its own, prefix + Unix seconds (with
    // "_1", "_2" ... when taken), so nothing overwrites it; flushes; answers the key.
    std::string KeepAside(std::string_view prefix, std::string_view text);
    void Save() { Flush(); }

    // Every key, sorted bytewise; for tools and debugging.
    std::vector<std::string> Keys() const;
    // The database file (dataDir/device.db).
    const std::filesystem::path& Path() const;

  private:
    struct Impl;
    explicit DeviceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
