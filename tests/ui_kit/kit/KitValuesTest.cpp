/*
 * Checks that the chosen screen orientation is stored by name, survives a restart and copes with
 * unexpected stored text, and that a text helper indents lines. The orientation calls take no
 * engine argument, so the first test keeps an Engine alive around them and swaps one for another
 * over the same data directory to imitate two runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitSizeConverted.h"
#include "ui_kit/kit/StringUtils.h"

namespace {

TEST(KitSizeConvertedTest, OrientationIsKeptByNameInTheDeviceStore) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    auto engine = std::make_unique<platform::Engine>(options);
    platform::ScopedLogCapture log;

    EXPECT_EQ(KitSizeConverted::Orientation(), KitOrientation::Portrait);
    EXPECT_FALSE(engine->Store()->HasKey("orientation"));
    KitSizeConverted::SetOrientation(KitOrientation::Landscape);
    EXPECT_EQ(engine->Store()->GetString("orientation"), "Landscape");
    EXPECT_EQ(KitSizeConverted::Orientation(), KitOrientation::Landscape);

    // Written through: a new run reads it back.
    engine.reset();
    engine = std::make_unique<platform::Engine>(options);
    EXPECT_EQ(KitSizeConverted::Orientation(), KitOrientation::Landscape);

    struct Case {
        const char* stored;
        KitOrientation read;
        bool error;
    };
    // Digits are accepted as well as names: "0" reads as Landscape and "1" as Portrait. An unknown
    // name falls back to Portrait and logs one error.
    const Case cases[] = {
        {"Portrait", KitOrientation::Portrait, false},
        {"0", KitOrientation::Landscape, false},
        {"1", KitOrientation::Portrait, false},
        {"Sideways", KitOrientation::Portrait, true},
    };
    for (const Case& c : cases) {
        engine->Store()->SetString("orientation", c.stored);
        // Cleared before the read, so the count below holds this case's errors alone.
        log->Clear();
        EXPECT_EQ(KitSizeConverted::Orientation(), c.read) << c.stored;
        EXPECT_EQ(log->Count(platform::LogType::Error), c.error ? 1 : 0) << c.stored;
    }
}

TEST(StringUtilsTest, TabLineIndentsEveryLine) {
    struct Case {
        const char* input;
        const char* output;
    };
    // A tab goes at the start and after each newline: the last input has three newlines and so
    // gets four tabs, one of them after the trailing newline.
    const Case cases[] = {
        {"", "\t"},
        {"one", "\tone"},
        {"a\nb", "\ta\n\tb"},
        {"a\n\nb\n", "\ta\n\t\n\tb\n\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::TabLine(c.input), c.output) << c.input;
}

}  // namespace
