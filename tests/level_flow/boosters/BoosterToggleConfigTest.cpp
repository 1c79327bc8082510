/*
 * Checks how the booster switches are read from JSON text and what they turn on. Parse starts from
 * a full default map and overrides single switches; the queries for buttons, new scissors and the
 * add-box feature then work on that map. The first two tests pass text directly, while the last
 * goes through the engine's store, where the same queries called without a map pick up the current
 * remote value. Bad input is never an error here: it falls back to the defaults, for the whole
 * text or for the one key concerned.
 */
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

// Builds an expected map from the defaults plus the listed changes, so a case names just what
// differs. A misspelled key would be inserted as an extra entry and make the comparison with the
// parsed map fail.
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
    // Two levels of fallback: text that is not a readable JSON object gives all the defaults,
    // while inside an object a bad value costs only its own key. With "scissors_old" set to null,
    // "scissors_new" is still taken and the old scissors keep their default of on.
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
        // The map holds exactly the known keys whatever the text says: "extra" is dropped, and
        // keys absent from the text are filled in.
        EXPECT_EQ(parsed.size(), BoosterToggleConfig::Keys.size());
        EXPECT_EQ(BoosterToggleConfig::IsScissorsNewActive(parsed), c.scissorsNew);
    }
}

TEST(BoosterToggleConfigTest, ButtonsShowByTheirSwitches) {
    using T = BoosterType;
    struct Case {
        const char* text;
        std::vector<BoosterType> visible;
        bool scissorsNew;
        bool addBox;
    };
    // MagicBox shows when either scissors switch is on, so it disappears in the third case, where
    // the old one is off and the new one is off by default. In the last case it stays through the
    // old scissors' default although other boosters are switched off. The add-box switch is
    // separate and affects no button.
    const std::vector<Case> cases = {
        {"", {T::AddSlot, T::Clean, T::MagicBox}, false, true},
        {R"({"scissors_old":true,"scissors_new":true})", {T::AddSlot, T::Clean, T::MagicBox}, false, true},
        {R"({"scissors_old":false})", {T::AddSlot, T::Clean}, false, true},
        {R"({"scissors_old":false,"scissors_new":true})", {T::AddSlot, T::Clean, T::MagicBox}, true, true},
        {R"({"knit_picker":1,"paint_brush":"true"})", {T::AddSlot, T::Clean, T::MagicBox}, false, true},
        {R"([{"knit_picker":true}])", {T::AddSlot, T::Clean, T::MagicBox}, false, true},
        {R"({"hammer":false,"broom":false,"knit_picker":true,"paint_brush":true,"add_box":false})",
         {T::MagicBox, T::KnitPicker, T::PaintBrush}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Map map = BoosterToggleConfig::Parse(c.text);
        std::vector<BoosterType> visible;
        // The loop order must match the order in the expected lists, as the vectors are compared
        // element by element.
        for (T type : {T::AddSlot, T::Clean, T::MagicBox, T::KnitPicker, T::PaintBrush})
            if (BoosterToggleConfig::IsButtonVisible(map, type)) visible.push_back(type);
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(BoosterToggleConfig::IsScissorsNewActive(map), c.scissorsNew);
        EXPECT_EQ(BoosterToggleConfig::IsAddBoxEnabled(map), c.addBox);
        // The value 5 is none of the five types tried above, and such a type is reported as hidden
        // under each of these configurations.
        EXPECT_FALSE(BoosterToggleConfig::IsButtonVisible(map, static_cast<BoosterType>(5)));
    }
    // A map missing keys (not one Parse makes) reads them as off.
    EXPECT_FALSE(BoosterToggleConfig::IsButtonVisible(Map{}, T::AddSlot));
}

TEST(BoosterToggleConfigTest, CurrentReadsTheRemoteValueOnEveryCall) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    auto engine = std::make_unique<platform::Engine>(options);

    // The shipped default row reads as the defaults.
    EXPECT_EQ(BoosterToggleConfig::Current(), BoosterToggleConfig::CreateDefault());
    EXPECT_FALSE(BoosterToggleConfig::IsScissorsNewActive());

    // The engine stays the same through all these writes, so a result cached from an earlier call
    // would fail the next check.
    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, R"({"scissors_old":false,"scissors_new":true})");
    EXPECT_TRUE(BoosterToggleConfig::IsScissorsNewActive());
    // A new value replaces the old one completely. The array is not an object, so the defaults
    // return, and nothing of the previous scissors switches carries over.
    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, "[]");
    EXPECT_FALSE(BoosterToggleConfig::IsScissorsNewActive());
    EXPECT_TRUE(BoosterToggleConfig::IsAddBoxEnabled());
    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, R"({"add_box":false})");
    EXPECT_FALSE(BoosterToggleConfig::IsAddBoxEnabled());

    // There is no fixture here, so the test clears the engine and services itself; the checks
    // above are EXPECTs, which let it get this far after a failure. The last stored text had
    // turned the add-box switch off, so getting the plain defaults below shows that the store is
    // no longer read.
    engine.reset();
    platform::Services::Reset();
    // No remote-values service any more: the defaults.
    EXPECT_EQ(BoosterToggleConfig::Current(), BoosterToggleConfig::CreateDefault());
}

}  // namespace
