// The saved event index as the game reads it from the device store (a damaged save, a cloud copy,
// a file edited by hand). Whatever the stored text, reading gives an index and never throws; a
// text that is not an index is kept aside whole before anything is written over it. Saving what
// was read writes a text that reads back to the same index, saves the very same text and keeps
// nothing more aside. Every entry's window reads without throwing, and a window written for it
// reads back as the same instants.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "events/EventIndexStorage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/FuzzCheck.h"

namespace {

// One engine with a store in a temporary directory for the whole run. Taken down at exit.
struct Harness {
    std::filesystem::path dir;
    std::unique_ptr<platform::Engine> engine;

    Harness() {
        // The engine's shutdown event must outlive this harness (the index listens to it).
        platform::Engine::destroyed();
        dir = std::filesystem::temp_directory_path() / ("fuzz_event_index_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::EngineOptions options;
        options.dataDir = dir;
        options.clockStart = platform::DateTime(2026, 3, 14, 9, 30, 0, platform::DateTimeKind::Utc);
        engine = std::make_unique<platform::Engine>(options);
        // A zone away from UTC, so a local/UTC mix-up shows.
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
    }
    ~Harness() {
        engine.reset();
        EventIndexStorage::Forget();
        platform::TimeZoneInfo::SetLocal(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

size_t KeptAsideCount(const platform::DeviceStore& store) {
    size_t count = 0;
    for (const std::string& key : store.Keys())
        if (key.rfind(EventIndexStorage::CorruptKeyPrefix, 0) == 0) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every damaged text logs an error
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    platform::DeviceStore& store = *TheHarness().engine->Store();
    store.DeleteAll();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.SetString(EventIndexStorage::Key, text);

    EventIndexStorage::Load();
    const EventIndexData first = EventIndexStorage::Snapshot();
    // Either the text read soundly or it is safe under a key of its own.
    bool sound = false;
    try {
        EventIndexData probe;
        const auto check = platform::JsonUtility::FromJsonOverwriteChecked(text, probe);
        sound = check.misfit.empty() || check.forgiven;
    } catch (...) {
    }
    if (!sound) {
        FUZZ_CHECK_MSG(KeptAsideCount(store) == 1, "an unreadable index was not kept aside");
        bool found = false;
        for (const std::string& key : store.Keys())
            if (key.rfind(EventIndexStorage::CorruptKeyPrefix, 0) == 0) found = store.GetString(key) == text;
        FUZZ_CHECK_MSG(found, "the kept-aside text is not the stored one");
    } else {
        FUZZ_CHECK_MSG(KeptAsideCount(store) == 0, "a sound index was kept aside");
    }

    EventIndexStorage::SaveNow();
    const std::string saved = store.GetString(EventIndexStorage::Key, "<none>");
    FUZZ_CHECK(saved == platform::JsonUtility::ToJson(first));
    const size_t kept = KeptAsideCount(store);

    EventIndexStorage::Load();
    const std::string reread = platform::JsonUtility::ToJson(EventIndexStorage::Snapshot());
    FUZZ_CHECK_MSG(reread == saved, "a saved index reads differently:\n%s\n%s", saved.c_str(),
                   reread.c_str());
    FUZZ_CHECK_MSG(KeptAsideCount(store) == kept, "reading a saved index kept something aside");

    // Windows of whatever ticks a damaged text holds read without throwing; a fresh window
    // round-trips as the same instants.
    for (const EventCycleUserState& entry : first.eventCycles) {
        platform::DateTime start, end;
        int32_t version = 0;
        if (EventIndexStorage::TryGetCycleWindow(entry.eventId, start, end, version))
            FUZZ_CHECK(start.Kind() == platform::DateTimeKind::Local);
    }
    if (!first.eventCycles.empty()) {
        const std::string& id = first.eventCycles.front().eventId;
        const platform::DateTime start(2026, 3, 16, 8, 0, 0, platform::DateTimeKind::Local);
        EventIndexStorage::SetCycleWindow(id, start, start.AddDays(7), 2);
        EventIndexStorage::Load();
        platform::DateTime readStart, readEnd;
        int32_t version = 0;
        FUZZ_CHECK(EventIndexStorage::TryGetCycleWindow(id, readStart, readEnd, version));
        FUZZ_CHECK(readStart == start && readEnd == start.AddDays(7) && version == 2);
    }
    EventIndexStorage::Forget();
    return 0;
}
