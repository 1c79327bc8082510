/*
 * Loads three language tables into a LocalizationManager and checks what a LocalizedText bound to
 * it hands to its text callback as the term, language, parameters and enabled state change. The
 * fixture's callback appends each string to a shared list, so a test can check the latest text as
 * well as how many writes took place. The tables are on disk before the manager loads them, and
 * holders are made after that.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LocalizationTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizedText.h"

using namespace platform;
using platform::testing::TableFolder;

namespace {

class LocalizedTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Coverage differs by table: FULL has no Hebrew entry, and TIMER and LINES exist in
        // English alone. The doubled backslash is a JSON escape, so LINES loads as a backslash
        // followed by an n, not as a line break.
        folder.Write("English.json", R"({"order":0,"code":"en","terms":{
            "UNLOCK":"Unlocks at level {[PARAM_0]}","TIMER":"Starts in {[time]}","FULL":"Full",
            "LINES":"one\\ntwo"}})");
        folder.Write("French.json", R"({"order":1,"code":"fr","terms":{
            "UNLOCK":"Débloqué au niveau {[PARAM_0]}","FULL":"Plein"}})");
        folder.Write("Hebrew.json", R"({"order":2,"code":"he","terms":{"UNLOCK":"רמה {[PARAM_0]}"}})");
        manager.SetSystemLanguage(SystemLanguage::English);
        // A fatal failure in SetUp skips the test body, so no test runs on a partly loaded set of
        // tables.
        ASSERT_EQ(manager.LoadFrom(folder.path()), 3u);
    }

    std::unique_ptr<LocalizedText> MakeText() {
        return std::make_unique<LocalizedText>([this](const std::string& text) { shown.push_back(text); },
                                               &manager);
    }

    TableFolder folder;
    LocalizationManager manager;
    std::vector<std::string> shown;
};

TEST_F(LocalizedTextTest, ShowsTermAndFollowsLanguageChanges) {
    auto text = MakeText();
    text->SetTerm("FULL");
    manager.SetCurrentLanguage("French");
    manager.SetCurrentLanguage("Hebrew");  // no Hebrew text: the English fallback shows
    EXPECT_EQ(shown, (std::vector<std::string>{"Full", "Plein", "Full"}));
    EXPECT_EQ(text->Text(), "Full");
}

TEST_F(LocalizedTextTest, ParameterHolderFillsPlaceholdersAndRefreshes) {
    auto text = MakeText();
    text->SetTerm("UNLOCK");
    ASSERT_EQ(text->Params(), nullptr);
    EXPECT_EQ(text->Text(), "Unlocks at level {[PARAM_0]}");

    text->AddParams().SetParameterValue("PARAM_0", "10");
    EXPECT_EQ(text->Text(), "Unlocks at level 10");
    EXPECT_EQ(&text->AddParams(), text->Params());  // added once

    // The value is stored without a redraw, so 10 stays on screen until the language change below
    // rebuilds the text with 12.
    text->Params()->SetParameterValue("PARAM_0", "12", false);  // no refresh asked
    EXPECT_EQ(text->Text(), "Unlocks at level 10");
    manager.SetCurrentLanguage("French");
    EXPECT_EQ(text->Text(), "Débloqué au niveau 12");
    // Right-to-left text is fixed first; the parameter then fills the kept placeholder.
    manager.SetCurrentLanguage("Hebrew");
    EXPECT_EQ(text->Text(), "12 המר");

    // The language is still Hebrew, which has no TIMER, so the English text is used.
    text->SetTerm("TIMER");
    text->Params()->SetParameterValue("time", "01:30");
    EXPECT_EQ(text->Text(), "Starts in 01:30");
    // PARAM_0 was set twice but counts once, and it outlives the change of term; time is the
    // second entry.
    EXPECT_EQ(text->Params()->Parameters().size(), 2u);
}

TEST_F(LocalizedTextTest, DisabledHolderLeavesTheTextAloneUntilEnabled) {
    auto text = MakeText();
    text->SetTerm("FULL");
    text->SetEnabled(false);
    manager.SetCurrentLanguage("French");
    text->SetTerm("UNLOCK");
    text->AddParams().SetParameterValue("PARAM_0", "3");
    // The language, term and parameter changes made while disabled cause no write, yet they are
    // not lost: enabling shows the new term, in French, with the 3 filled in.
    EXPECT_EQ(shown, std::vector<std::string>{"Full"});
    text->SetEnabled(true);
    EXPECT_EQ(shown.back(), "Débloqué au niveau 3");
}

TEST_F(LocalizedTextTest, UntranslatedTermKeepsTheShownTextAndLocalizedReportsEachWrite) {
    auto text = MakeText();
    int localized = 0;
    Delegate<> onLocalized([&] { ++localized; });
    text->Localized().Add(onLocalized);
    text->SetTerm("LINES");
    EXPECT_EQ(text->Text(), "one\\ntwo");  // line-break fixing is the screen's business
    ScopedLogCapture log;
    text->SetTerm("NOWHERE");
    EXPECT_EQ(text->Text(), "one\\ntwo");
    // The missing term adds neither a write nor a Localized call, so both counts stay at the 1
    // that LINES produced.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(localized, 1);
}

TEST_F(LocalizedTextTest, DestroyedHolderUnsubscribesAndAHolderMayOutliveItsManager) {
    EXPECT_EQ(manager.LanguageChanged().Count(), 0u);
    {
        auto text = MakeText();
        EXPECT_EQ(manager.LanguageChanged().Count(), 1u);
    }
    EXPECT_EQ(manager.LanguageChanged().Count(), 0u);

    auto other = std::make_unique<LocalizationManager>();
    auto text = std::make_unique<LocalizedText>(nullptr, other.get());
    other.reset();
    ScopedLogCapture log;
    text->SetTerm("FULL");  // no manager any more: logged, nothing else
    EXPECT_TRUE(log->Contains(LogType::Error, "outlived its localization manager"));
    // The holder's destructor runs here with the manager already gone, so it must not touch the
    // manager to unsubscribe.
    text.reset();
}

TEST_F(LocalizedTextTest, StandaloneParameterHolderIsASource) {
    LocalizationParams params;
    params.SetParameterValue("time", "00:10");
    params.SetParameterValue("time", "00:09");
    EXPECT_EQ(params.GetParameterValue("time"), "00:09");
    EXPECT_EQ(params.GetParameterValue("other"), std::nullopt);
    // The parameters are passed straight to the manager with no LocalizedText involved, and the
    // second value set for time is the one used.
    EXPECT_EQ(manager.ApplyParameters(manager.GetTranslation("TIMER"), &params), "Starts in 00:09");
}

}  // namespace
