/*
 * Checks which placements may show an interstitial, as decided by a JSON object of placement names
 * and booleans held in the store under a single key. Each row stores one text and then asks for
 * four known placements and an unknown one, so both the overrides and the defaults are seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/Configs.h"
#include "support/TempDir.h"

namespace {

class InterPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto file = resources.path() / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(file.parent_path());
        // The row is needed even though the cases write straight to the store: a key without a row
        // in the table is not read. The file is in place before the engine starts.
        std::ofstream(file) << R"({"data": [{"VariableName": "inter_placement", "Type": 2, "DefaultValue": ""}]})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    // A fetched value is what the store holds under the key.
    void Fetched(const std::string& text) { engine->Store()->SetString("inter_placement", text); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(InterPlacementTest, PlacementsFollowTheRemoteMapWithTheirDefaults) {
    struct Case {
        const char* remote;
        bool win, lose, retry, quit, other;
    };
    // With nothing usable in the map, win and lose answer true, retry and quit false. An entry
    // counts only if it is a JSON boolean: "yes" leaves retry_level at false while quit_level
    // beside it is applied. A name outside these four answers true even when the map says false,
    // as the last row shows.
    const Case cases[] = {
        {"", true, true, false, false, true},
        {"not json", true, true, false, false, true},
        {"[true]", true, true, false, false, true},
        {R"({"win_level": true, "lose_level": false, "retry_level": true})", true, false, true, false, true},
        {R"({"retry_level": "yes", "quit_level": true})", true, true, false, true, true},
        {R"({"other": false})", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        Fetched(c.remote);
        EXPECT_EQ(Configs::CanShowInterPlacement("win_level"), c.win) << c.remote;
        EXPECT_EQ(Configs::CanShowInterPlacement("lose_level"), c.lose) << c.remote;
        EXPECT_EQ(Configs::CanShowInterPlacement("retry_level"), c.retry) << c.remote;
        EXPECT_EQ(Configs::CanShowInterPlacement("quit_level"), c.quit) << c.remote;
        EXPECT_EQ(Configs::CanShowInterPlacement("other"), c.other) << c.remote;
    }
}

}  // namespace
