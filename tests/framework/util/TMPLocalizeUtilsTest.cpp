/*
 * Checks term lookup, parameter filling and binding to text objects against three small JSON
 * tables written to a temporary folder. The fixture loads the tables into its own manager and
 * installs that as the global instance, which the static utilities then read. Text objects made by
 * the fixture report every shown string into a list, so tests can check the number of writes as
 * well as the final text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/LocalizedText.h"

namespace {

using platform::LocalizationManager;
using platform::LocalizedText;

// A manager of three small tables installed as the current one for the test's length.
class TMPLocalizeUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps runs that share the temporary directory from using the same
        // folder.
        folder = std::filesystem::temp_directory_path() / ("tanglory-tmploc-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        Write("English.json", R"({"order":0,"code":"en","terms":{
            "TWICE":"{[PARAM_0]} and {[PARAM_0]}","PAIR":"{[PARAM_0]}/{[PARAM_1]}",
            "LEVEL":"Level {[PARAM_0]}","HELLO":"Hello"}})");
        Write("French.json", R"({"order":1,"code":"fr","terms":{"HELLO":"Bonjour","LEVEL":"Niveau {[PARAM_0]}"}})");
        Write("Hebrew.json", R"({"order":2,"code":"he","terms":{"HELLO":"שלום עולם"}})");
        manager.SetSystemLanguage(platform::SystemLanguage::English);
        // All three tables must load; a failed assertion here ends the setup before the manager is
        // installed.
        ASSERT_EQ(manager.LoadFrom(folder), 3u);
        LocalizationManager::SetInstance(&manager);
    }
    void TearDown() override {
        // The manager is a member of the fixture and dies after this, so the global pointer has to
        // be cleared first.
        LocalizationManager::SetInstance(nullptr);
        std::error_code ignored;
        // The overload taking an error code does not throw, so a folder that cannot be removed
        // does not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the folder is loaded.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // The text keeps a callback into this fixture and a pointer to its manager, so it must not
    // outlive the test body.
    std::unique_ptr<LocalizedText> MakeText() {
        return std::make_unique<LocalizedText>([this](const std::string& text) { shown.push_back(text); },
                                               &manager);
    }

    std::filesystem::path folder;
    LocalizationManager manager;
    std::vector<std::string> shown;
};

TEST_F(TMPLocalizeUtilsTest, ParametersFillEveryPlaceholderByIndex) {
    EXPECT_EQ(TMPLocalizeUtils::GetLocalizedString("LEVEL"), "Level {[PARAM_0]}");
    EXPECT_EQ(TMPLocalizeUtils::GetLocalizedString("TWICE", "7"), "7 and 7");
    // Surplus parameters are ignored, and in the next case a placeholder without a parameter stays
    // as written.
    EXPECT_EQ(TMPLocalizeUtils::GetLocalizedString("PAIR", std::vector<std::string>{"1", "3", "extra"}), "1/3");
    EXPECT_EQ(TMPLocalizeUtils::GetLocalizedString("PAIR", std::vector<std::string>{"1"}), "1/{[PARAM_1]}");
    EXPECT_EQ(TMPLocalizeUtils::GetLocalizedString("MISSING", "x"), "");
}

TEST_F(TMPLocalizeUtilsTest, CurrentLanguageIsFixedForRightToLeftButANamedLanguageIsNot) {
    ASSERT_TRUE(manager.SetCurrentLanguage("Hebrew"));
    const std::string fixed = TMPLocalizeUtils::GetLocalizedString("HELLO");
    const std::string raw = TMPLocalizeUtils::GetSpecificLanguageString("HELLO", "Hebrew");
    EXPECT_EQ(raw, "שלום עולם");
    // The right-to-left fix changes the string for display, so only the lookup by named language
    // returns the table's own characters.
    EXPECT_NE(fixed, raw);
    EXPECT_EQ(TMPLocalizeUtils::GetSpecificLanguageString("HELLO", "fr"), "Bonjour");
}

TEST_F(TMPLocalizeUtilsTest, BindingTouchesOnlyTheHoldersTheTextCarries) {
    TMPLocalizeUtils::SetTermLocalize(nullptr, "HELLO");
    TMPLocalizeUtils::SetParamLocalize(nullptr, "1");
    TMPLocalizeUtils::SetParamLocalize(nullptr, std::vector<std::string>{"1", "2"});

    auto text = MakeText();
    TMPLocalizeUtils::SetTermLocalize(text.get(), "LEVEL");
    EXPECT_EQ(text->Text(), "Level {[PARAM_0]}");
    TMPLocalizeUtils::SetParamLocalize(text.get(), "9");  // no parameter holder: nothing
    EXPECT_EQ(text->Params(), nullptr);
    EXPECT_EQ(text->Text(), "Level {[PARAM_0]}");

    text->AddParams();
    TMPLocalizeUtils::SetParamLocalize(text.get(), "9");
    EXPECT_EQ(text->Text(), "Level 9");

    TMPLocalizeUtils::SetTermLocalize(text.get(), "PAIR");
    // Drops the writes made while binding the term, leaving only those caused by the parameters.
    shown.clear();
    TMPLocalizeUtils::SetParamLocalize(text.get(), std::vector<std::string>{"2", "5"});
    EXPECT_EQ(shown, std::vector<std::string>{"2/5"});  // one write, already complete

    manager.SetCurrentLanguage("French");
    TMPLocalizeUtils::SetTermLocalize(text.get(), "LEVEL");
    // The holder still has "2" and "5" from before; the new term uses only index 0, so "2" fills
    // it.
    EXPECT_EQ(text->Text(), "Niveau 2");
}

}  // namespace
