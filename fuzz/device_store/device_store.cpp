// The device store opening a device.db (with its -wal journal) that someone else wrote: a save
// copied from another phone, a file damaged on disk. Input: a 4-byte little-endian length, that
// many bytes of device.db, the rest device.db-wal (none when empty). Each input gets a fresh
// directory, removed after. Whatever the files, the store opens or says why; a file it cannot
// use is kept aside byte for byte; every key it lists reads; and what it holds after a write and
// a flush that worked is what a second open finds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/store/DeviceStore.h"
#include "support/FuzzCheck.h"

namespace {

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh directory for one input, removed however the input ends.
struct InputDir {
    std::filesystem::path path;
    InputDir() {
        static unsigned counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("fuzz_device_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~InputDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Each readable key with its value as every type reads it (a key answers its own type and the
// defaults for the others).
struct Entry {
    int32_t asInt;
    uint32_t asFloatBits;
    std::string asString;
    bool operator==(const Entry&) const = default;
};

std::map<std::string, Entry> Contents(const platform::DeviceStore& store) {
    std::map<std::string, Entry> contents;
    for (const auto& key : store.Keys()) {
        FUZZ_CHECK(store.HasKey(key));
        FUZZ_CHECK(!store.IsUnreadable(key));
        Entry entry{store.GetInt(key, -7), 0, store.GetString(key, "\x01")};
        const float number = store.GetFloat(key, -7.5f);
        std::memcpy(&entry.asFloatBits, &number, sizeof number);
        contents.emplace(key, std::move(entry));
    }
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every damaged file is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024 || size < 4) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    uint32_t dbSize = 0;
    for (int i = 3; i >= 0; --i) dbSize = dbSize << 8 | static_cast<uint8_t>(input[i]);
    const std::string_view rest = input.substr(4);
    const std::string_view db = rest.substr(0, std::min<size_t>(dbSize, rest.size()));
    const std::string_view wal = rest.substr(db.size());

    InputDir dir;
    const auto dbPath = dir.path / "device.db";
    if (!db.empty()) Write(dbPath, db);
    if (!wal.empty()) Write(dir.path / "device.db-wal", wal);

    std::string error;
    auto store = platform::DeviceStore::Open(dir.path, &error);
    if (!store) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // A file set aside is the file as it was: nothing of a player's save is lost.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("device.db.corrupt-")) continue;
        keptAside = true;
        // The database and its journal move together ("-wal", "-shm" beside the new name).
        if (name.ends_with("-shm")) continue;
        const bool journal = name.ends_with("-wal");
        FUZZ_CHECK_MSG(Read(entry.path()) == std::string(journal ? wal : db), "%s kept aside is not the %s given",
                       name.c_str(), journal ? "journal" : "file");
    }
    if (keptAside) FUZZ_CHECK(!error.empty());

    const auto before = Contents(*store);
    store->SetString("fuzz_probe", "written");
    store->SetInt("fuzz_probe_int", 42);
    if (!store->Flush()) return 0;  // a file that fails later keeps the changes pending, logged
    auto expected = Contents(*store);
    for (const auto& [key, entry] : before)
        if (!key.starts_with("fuzz_probe")) FUZZ_CHECK_MSG(expected.at(key) == entry, "a write changed key %s", key.c_str());
    store.reset();

    auto again = platform::DeviceStore::Open(dir.path, &error);
    FUZZ_CHECK_MSG(again != nullptr, "a store that flushed does not open again: %s", error.c_str());
    const auto found = Contents(*again);
    FUZZ_CHECK_MSG(found == expected, "the store read back other contents than it flushed (%zu vs %zu keys)",
                   found.size(), expected.size());
    FUZZ_CHECK(again->GetString("fuzz_probe") == "written");
    FUZZ_CHECK(again->GetInt("fuzz_probe_int") == 42);
    return 0;
}
