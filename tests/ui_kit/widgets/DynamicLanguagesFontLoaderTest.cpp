/*
 * Switches a DynamicLanguagesFontLoader between languages and checks what each switch does to the
 * default font's fallback table, the cached fonts, the raised event and the log. The fonts are
 * small JSON files written to a temporary directory, so every test knows which paths load and
 * which do not. The tests share the fixture's loader and read its effects through Table() and the
 * raised list, with the switches run in a set order because each result depends on the language
 * before it. The last test stands apart: it uses default engine options and compares the default
 * language rows with the localization files on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boot/CleanerService.h"
#include "boot/wiring/Wiring.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"
#include "ui_kit/widgets/AutoCleanUpWhenUpdateFallbackFont.h"
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"

namespace {

// Members are destroyed in reverse order, so the engine goes before the temporary directory that
// its resourceDir points at. Keep resources declared ahead of engine.
class FontLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each file's familyName equals its file name, so a path such as Fonts/Thai shows up in
        // Table() as "Thai".
        for (const char* font : {"Thai", "Arabic", "Hangul"}) {
            std::filesystem::create_directories(resources.path() / "Fonts");
            std::ofstream(resources.path() / "Fonts" / (std::string(font) + ".json"))
                << R"({"familyName": ")" << font << R"("})";
        }
        // The engine is built here and not as a plain member because its options need the
        // directory, which must already hold the fonts.
        platform::EngineOptions options;
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        auto* host = platform::GameObject::Create("Kit");
        loader = host->AddComponent<DynamicLanguagesFontLoader>();
        // Thai and Korean share Fonts/Hangul, which lets a switch between them show that a shared
        // font is kept. English has no fonts, so it empties the table, and Arabic lists a path
        // with no file ahead of one that exists.
        loader->languageFontData = {
            {"English", {}},
            {"Thai", {"Fonts/Thai", "Fonts/Hangul"}},
            {"Korean", {"Fonts/Hangul"}},
            {"Arabic", {"Fonts/Missing", "Fonts/Arabic"}},
        };
        // Records each raised language in order, so a test can check both how often the event
        // fired and with what value.
        loader->OnUpdateFallback.Add(
            platform::Delegate<std::string>([this](std::string language) { raised.push_back(language); }));
    }

    // Keeps the table's own order, so the comparisons in the tests check the fallback order too.
    // The fixture assigns no defaultFontAsset, so the loader must have one by the time this runs.
    std::vector<std::string> Table() {
        std::vector<std::string> names;
        for (auto& font : loader->defaultFontAsset->fallbackFontTable) names.push_back(font->familyName);
        return names;
    }

    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    DynamicLanguagesFontLoader* loader = nullptr;
    std::vector<std::string> raised;
    platform::ScopedLogCapture log;
};

// Four calls raise three events, because the repeated "Thai" raises none. The table goes from
// {Thai, Hangul} to {Hangul} to empty.
TEST_F(FontLoaderTest, ExchangesOnlyTheFontsTheLanguagesDoNotShare) {
    loader->UpdateNewLanguage("Thai");  // first call: only adds
    EXPECT_EQ(Table(), (std::vector<std::string>{"Thai", "Hangul"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"Thai"}));
    EXPECT_TRUE(log->Contains("[FontLoader] Chuyển đổi thành công sang ngôn ngữ: Thai"));

    loader->UpdateNewLanguage("Thai");  // nothing changes, nothing raised
    EXPECT_EQ(raised.size(), 1u);

    loader->UpdateNewLanguage("Korean");  // the shared font stays, the other goes
    EXPECT_EQ(Table(), (std::vector<std::string>{"Hangul"}));
    EXPECT_EQ(loader->CachedFonts().size(), 1u);
    EXPECT_EQ(raised.back(), "Korean");
    EXPECT_EQ(loader->CurrentLanguage(), "Korean");

    loader->UpdateNewLanguage("English");
    EXPECT_TRUE(Table().empty());
    EXPECT_EQ(raised.back(), "English");
    EXPECT_EQ(raised.size(), 3u);
}

// A path that fails to load costs only that font: the rest of the row is added and the event is
// still raised. A language without a row is refused as a whole, so the current language, table and
// event count stay as Arabic left them.
TEST_F(FontLoaderTest, MissingFontIsSkippedAndUnknownLanguageChangesNothing) {
    loader->UpdateNewLanguage("Arabic");
    EXPECT_EQ(Table(), (std::vector<std::string>{"Arabic"}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Font asset not found at path: Fonts/Missing"));
    EXPECT_EQ(raised, (std::vector<std::string>{"Arabic"}));

    loader->UpdateNewLanguage("Klingon");
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "Language data not found for language: Klingon"));
    EXPECT_EQ(loader->CurrentLanguage(), "Arabic");
    EXPECT_EQ(Table(), (std::vector<std::string>{"Arabic"}));
    EXPECT_EQ(raised.size(), 1u);
}

// Dropping a font from the table does not unload it. The resource cache lets go of Thai only in
// UnloadUnusedAssets(), while Hangul survives because the fallback table still uses it.
TEST_F(FontLoaderTest, DroppedFontLeavesMemoryAtTheNextCleanUp) {
    loader->UpdateNewLanguage("Thai");
    loader->UpdateNewLanguage("Korean");
    EXPECT_TRUE(platform::Resources::IsCached("Fonts/Thai"));  // only forgotten
    platform::Resources::UnloadUnusedAssets();
    EXPECT_FALSE(platform::Resources::IsCached("Fonts/Thai"));
    EXPECT_TRUE(platform::Resources::IsCached("Fonts/Hangul"));
    EXPECT_EQ(Table(), (std::vector<std::string>{"Hangul"}));
}

TEST_F(FontLoaderTest, FallbackChangeForcesTheNextCleanUpWhileListening) {
    // The clean-up is the boot's cleaner service, reached through the wiring.
    wiring::Cores();
    CleanerService::ResetForTests();
    auto* cleaner = loader->gameObject().AddComponent<AutoCleanUpWhenUpdateFallbackFont>();
    loader->UpdateNewLanguage("Thai");
    EXPECT_EQ(CleanerService::CurrentCleanUpCount(), 5);
    EXPECT_TRUE(log->Contains("Force cleanup"));

    // Clears the result of the Thai switch, so the next count reflects the Korean switch alone.
    // That switch also changes the fonts, yet with the listener disabled the count is 1 and not 5.
    CleanerService::ResetForTests();
    cleaner->SetEnabled(false);
    loader->UpdateNewLanguage("Korean");
    EXPECT_EQ(CleanerService::CurrentCleanUpCount(), 1);
    // Pairs with wiring::Cores(). Only EXPECT checks come before it, and those do not leave the
    // test on failure, so the unwiring still runs.
    wiring::UnwireCores();
}

TEST(FontLoaderDefaultsTest, EveryLocalizationTableHasARow) {
    platform::Engine engine;
    std::vector<std::string> rows;
    for (const auto& row : DynamicLanguagesFontLoader::DefaultLanguages()) rows.push_back(row.language);
    // The iterator throws when the Localization folder does not exist, which fails the test.
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::Resources::Root() / "Localization")) {
        if (entry.path().extension() != ".json") continue;
        // The file name without its extension must match a row's language exactly. The check runs
        // one way only: a row without a localization file passes.
        EXPECT_NE(std::find(rows.begin(), rows.end(), entry.path().stem().string()), rows.end())
            << entry.path().stem();
    }
}

}  // namespace
