#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_flow/boosters/BoosterToggleConfig.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

using Map = BoosterToggleConfig::SwitchMap;

Map With(std::initializer_list<std::pair<const char*, bool>> changes) {
    Map map = BoosterToggleConfig::CreateDefault();
    for (const auto& [key, on] : changes) map[key] = on;
    return map;
}

TEST(BoosterToggleConfigTest, ParseTakesOnlyBooleansUnderTheExactKeys) {
    struct Case {
        const char* text;
        Map expected;
        bool scissorsNew;
    };
    const Map defaults = BoosterToggleConfig::CreateDefault();
    const std::vector<Case> cases = {
        {"", defaults, false},
        {"  \n\t", defaults, false},
        {"null", defaults, false},
        {R"([{"scissors_new":true,"scissors_old":false}])", defaults, false},
        {R"({"scissors_new":true,"scissors_old":false)", defaults, false},  // unreadable
        {"not json", defaults, false},
        {R"({"scissors_new":true,"scissors_old":false})", With({{"scissors_new", true}, {"scissors_old", false}}), true},
        // The old scissors win when both are on.
        {R"({"scissors_new":true})", With({{"scissors_new", true}}), false},
        {R"({"scissors_new":false,"scissors_old":false})", With({{"scissors_old", false}}), false},
        // Only JSON booleans count, under exactly the key's name.
        {R"({"scissors_new":1,"scissors_old":"false","knit_picker":1})", defaults, false},
        {R"({"Scissors_New":true,"SCISSORS_OLD":false})", defaults, false},
        {R"({"scissors_new":true,"scissors_old":null})", With({{"scissors_new", true}}), false},
        {R"({"knit_picker":true,"hammer":false,"extra":true})", With({{"knit_picker", true}, {"hammer", false}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Map parsed = BoosterToggleConfig::Parse(c.text);
        EXPECT_EQ(parsed, c.expected);
        EXPECT_EQ(parsed.size(), BoosterToggleConfig::Keys.size());
        EXPECT_EQ(BoosterToggleConfig::IsScissorsNewActive(parsed), c.scissorsNew);
    }
}

TEST(BoosterToggleConfigTest, CurrentReadsTheRemoteValueOnEveryCall) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    auto engine = std::make_unique<platform::Engine>(options);

    // The shipped default row reads as the defaults.
    EXPECT_EQ(BoosterToggleConfig::Current(), BoosterToggleConfig::CreateDefault());
    EXPECT_FALSE(BoosterToggleConfig::IsScissorsNewActive());

    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, R"({"scissors_old":false,"scissors_new":true})");
    EXPECT_TRUE(BoosterToggleConfig::IsScissorsNewActive());
    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, "[]");
    EXPECT_FALSE(BoosterToggleConfig::IsScissorsNewActive());

    engine.reset();
    platform::Services::Reset();
    // No remote-values service any more: the defaults.
    EXPECT_EQ(BoosterToggleConfig::Current(), BoosterToggleConfig::CreateDefault());
}

}  // namespace
