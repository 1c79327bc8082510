#pragma once
// The device key-value store: all saved game state lives here, like a phone's
// preferences store. Entries are int, float or string; each key keeps the type it
// was last written with, and a read of another type answers the default.
//
// Reads and writes work on an in-memory copy loaded at open, so they are cheap and
// a write is visible at once. Flush() makes every write since the last flush
// durable in one SQLite transaction, so a crash leaves either the old or the new
// state of a flush, never half of it. Durable means: a killed process (kill -9 at
// any point) loses nothing a finished flush wrote; an operating-system crash or a
// power cut may lose the last flushes (WAL with synchronous=NORMAL), but never
// leaves a damaged file or half a flush. The destructor flushes. A flush says whether it
// worked, and an observer hears every outcome (the destructor's too), so a caller
// can tell the player that progress was not saved.
//
// A row the store cannot read (an unknown type, a value of another kind than its
// type, a number out of range: a file edited by hand or by another program) is not
// taken for absent: reads answer the default, but its exact bytes are kept and the
// first write or delete of its key first moves it to key + "_corrupt_" + Unix
// seconds (see KeepAside), so no save overwrites it. IsUnreadable tells such a row
// from an absent one; a record's loader may move it under a name of its choosing
// first (KeepAsideIfNotText).
//
// If the file is deleted or replaced while the store is open, the next flush notices,
// writes the whole state to a new file and logs a warning (a replacement is moved
// aside as device.db.replaced-<unix seconds> first).
//
// The file is `device.db` in the data directory, plain SQLite (WAL journal) with a
// table kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value), type one of 'int',
// 'float', 'string', so a save can be read with the sqlite3 tool.
//
// Meant for the main thread, but every call takes one mutex, so other threads may
// use it as well.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DeviceStoreOptions {
    // The store keeps the file to itself: its connection holds the file's locks from the
    // first read on instead of taking and dropping them around every flush, and the
    // journal's index lives in memory instead of a shared -shm file. A flush then costs
    // about a third less. Another connection can read the file only until the first flush
    // and then gets "database is locked"; a killed process drops the locks with it, and the
    // next open recovers the journal as before, so durability is the same. For a process
    // that owns its data directory (the game host holds the directory's lock).
    bool exclusive = false;
};

class DeviceStore {
  public:
    // Creates dataDir if needed and opens (or creates) dataDir/device.db. Answers
    // nullptr when the store cannot be opened; the reason goes to the log and to
    // *error. A file that is not a usable database is never overwritten: it is
    // moved aside as device.db.corrupt-<unix seconds> and an empty store starts;
    // *error then holds that note although a store is returned. Otherwise *error
    // is cleared.
    using Options = DeviceStoreOptions;
    static std::unique_ptr<DeviceStore> Open(const std::filesystem::path& dataDir,
                                             std::string* error = nullptr, Options options = {});

    ~DeviceStore();
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True for a key of any type; false for a row this store cannot read.
    bool HasKey(std::string_view key) const;
    // Moves with every change of the contents (a write of another value, a delete, a row moved
    // aside, DeleteAll), and no two stores of the process ever answer the same value: a caller
    // that remembers what it read (a key found absent) may trust it while the stamp stays.
    uint64_t ChangeStamp() const;
    // Reads answered since the store opened (GetInt, GetFloat, GetString, HasKey), for benchmarks
    // that count what a step reads.
    uint64_t ReadCount() const;
    // Whether every change up to the one that gave this store changeStamp is durable: a flush that
    // worked has been made since (a held flush is none).
    bool FlushedThrough(uint64_t changeStamp) const;
    // Names this store among all the stores the process opens (never 0, never given twice).
    uint64_t Serial() const;
    // True when the file holds a row under key that this store cannot read; *reason
    // then says why.
    bool IsUnreadable(std::string_view key, std::string* reason = nullptr) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last flush in one transaction. Answers whether
    // every change is now durable. On failure the error is logged and the changes
    // stay pending for the next flush.
    bool Flush();
    bool Save() { return Flush(); }
    // Holds the flushes: until the matching ReleaseFlushes, Flush() writes nothing, tells the
    // observer nothing and answers true, and every change waits for the holder's own flush, so a
    // step that many writers take part in (a purchase and what it grants) reaches the file in one
    // transaction, or not at all. Holds nest; KeepAside and the destructor still flush.
    void HoldFlushes();
    // Ends one hold. At the last one, a flush asked for while held is made now when flush is
    // true (answering its result); with flush false the changes stay pending for the next flush.
    // Answers true when nothing was written.
    bool ReleaseFlushes(bool flush = true);
    // Whether the latest flush (or the keep-aside's) failed, so changes are pending.
    bool LastFlushFailed() const;
    // Why the latest flush failed; empty after one that worked.
    std::string LastFlushError() const;
    // For tests of callers that must handle a lost save: while a reason is set, every flush
    // fails with it (logged, observer told, changes kept pending) as a full disk would; an empty
    // reason ends it.
    void FailFlushesForTesting(std::string reason);
    // Called after every flush, the destructor's included, with whether every change
    // is durable and, when not, the reason. Called on the flushing thread, outside
    // the store's lock; whatever it captures must outlive the store.
    using FlushObserver = std::function<void(bool saved, const std::string& error)>;
    void SetFlushObserver(FlushObserver observer);

    // Keeps a text that could not be read under a key of its own, prefix + Unix seconds (with
    // "_1", "_2" ... when taken), so nothing overwrites it; flushes; answers the key.
    std::string KeepAside(std::string_view prefix, std::string_view text);
    // For a key that holds a text (a saved record): when its row is no text (an int,
    // a float, or a row this store cannot read), moves the row exactly as stored to
    // a key of its own named as by KeepAside, so the key reads as absent, and
    // flushes. Answers the new key, with *reason saying what the row was; answers ""
    // when the key is absent or holds a text.
    std::string KeepAsideIfNotText(std::string_view key, std::string_view prefix,
                                   std::string* reason = nullptr);

    // Every readable key, sorted bytewise; for tools and debugging.
    std::vector<std::string> Keys() const;
    // The database file (dataDir/device.db).
    const std::filesystem::path& Path() const;

  private:
    struct Impl;
    explicit DeviceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
