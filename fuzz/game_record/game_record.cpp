// The player record as the game loads it from the device store (a save edited by hand, a cloud
// copy, a damaged file). Whatever the stored text, loading installs a record; saving that record
// writes a text that loads again to a record saving the very same text, with nothing mended
// and nothing new kept aside the second time.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "support/FuzzCheck.h"

namespace {

// One engine with a store in a temporary directory for the whole run: opening a store per input
// would measure SQLite, not the reader. Taken down at exit.
struct Harness {
    std::filesystem::path dir;
    std::unique_ptr<platform::Engine> engine;

    Harness() {
        dir = std::filesystem::temp_directory_path() / ("fuzz_game_record_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::EngineOptions options;
        options.dataDir = dir;
        // A fixed device clock: what counts as "in the future" must not move between two loads.
        options.clockStart = platform::DateTime(2026, 3, 14, 9, 30, 0, platform::DateTimeKind::Utc);
        engine = std::make_unique<platform::Engine>(options);
    }
    ~Harness() {
        GameData::Install(nullptr);
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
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
    store.SetString(GameData::Key, std::string(reinterpret_cast<const char*>(data), size));

    GameData::Load();
    FUZZ_CHECK(GameData::Instance() != nullptr);
    GameData::Save(false);
    const std::string saved = store.GetString(GameData::Key, "<none>");
    FUZZ_CHECK(saved == GameData::Instance()->ToJson());
    const size_t keys = store.Keys().size();

    GameData::Load();
    FUZZ_CHECK(GameData::Instance() != nullptr);
    const std::string reloaded = GameData::Instance()->ToJson();
    FUZZ_CHECK_MSG(reloaded == saved, "a saved record loads differently:\n%s\n%s", saved.c_str(), reloaded.c_str());
    FUZZ_CHECK_MSG(store.GetString(GameData::Key, "<none>") == saved, "loading a saved record rewrote it");
    FUZZ_CHECK_MSG(store.Keys().size() == keys, "loading a saved record kept something aside");
    GameData::Install(nullptr);
    return 0;
}
