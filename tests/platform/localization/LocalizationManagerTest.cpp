/*
 * Loads small language tables from temporary folders into a LocalizationManager and checks what it
 * answers: language order, the choice of current language, fallbacks, right-to-left texts,
 * parameters and broken files. The earlier tests build their own manager and folder, so nothing
 * carries over between them. The last group works on the process-wide Instance() and a running
 * Engine, which its fixture clears before and after each test. Messages are read through
 * ScopedLogCapture, which has to exist before the call that logs them. The tables shipped with the
 * program are checked too, for complete terms and matching placeholders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "LocalizationTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

using namespace platform;
using platform::testing::TableFolder;

namespace {

// English (order 0), French (1), Arabic (2, right to left), Klingon (disabled), German (no order).
class LocalizationTables : public ::testing::Test {
  protected:
    void SetUp() override {
        // The term names say where a text exists: ONLY_EN in English alone, ONLY_FR_DE in French
        // and German, ONLY_DISABLED in the disabled Klingon. EMPTY_FR is present in French but
        // empty, to separate an empty text from an absent one.
        folder.Write("English.json", R"({"name":"English","code":"en","order":0,"terms":{
            "HELLO":"Hello","ONLY_EN":"Only English","EMPTY_FR":"From English","UNLOCK":"Level {[PARAM_0]}"}})");
        folder.Write("French.json", R"({"name":"French","code":"fr","order":1,"terms":{
            "HELLO":"Bonjour","EMPTY_FR":"","ONLY_FR_DE":"Français"}})");
        folder.Write("Arabic.json", R"({"name":"Arabic","code":"ar","order":2,"terms":{
            "HELLO":"مرحبا","UNLOCK":"مستوى {[PARAM_0]}"}})");
        folder.Write("Klingon.json", R"({"name":"Klingon","code":"tlh","enabled":false,"order":3,"terms":{
            "HELLO":"nuqneH","ONLY_DISABLED":"Qapla'"}})");
        folder.Write("German.json", R"({"code":"de","terms":{"HELLO":"Hallo","ONLY_FR_DE":"Deutsch"}})");
        folder.Write("notes.txt", "not a table");
        // Set before the load, because the load picks the current language from it; otherwise the
        // result would depend on the locale of the machine. The count of five below shows that
        // notes.txt is ignored and the disabled table is still loaded.
        manager.SetSystemLanguage(SystemLanguage::English);
        ASSERT_EQ(manager.LoadFrom(folder.path()), 5u);
    }

    TableFolder folder;
    LocalizationManager manager;
};

// Languages() includes disabled tables, hence five against four. German gives no order and comes
// after the ordered ones. FindLanguage accepts a name in any case or a code.
TEST_F(LocalizationTables, LanguagesInTableOrderWithDisabledOnesHidden) {
    EXPECT_EQ(manager.EnabledLanguages(),
              (std::vector<std::string>{"English", "French", "Arabic", "German"}));
    EXPECT_EQ(manager.EnabledLanguageCodes(), (std::vector<std::string>{"en", "fr", "ar", "de"}));
    ASSERT_EQ(manager.Languages().size(), 5u);
    EXPECT_FALSE(manager.IsLanguageEnabled("Klingon"));
    EXPECT_TRUE(manager.FindLanguage("arabic")->rightToLeft);  // from its code
    EXPECT_EQ(manager.FindLanguage("de")->name, "German");     // name from the file name
    EXPECT_EQ(manager.CurrentLanguage(), "English");
    EXPECT_EQ(manager.CurrentLanguageCode(), "en");
}

// A lookup tries the current language and then the enabled ones in table order, treating an empty
// text as missing. A term found nowhere gives an empty string.
TEST_F(LocalizationTables, MissingOrEmptyTermFallsBackToFirstEnabledLanguageThatHasIt) {
    ASSERT_TRUE(manager.SetCurrentLanguage("German"));
    ScopedLogCapture log;
    struct Case {
        const char* term;
        const char* expected;
    } cases[] = {
        {"HELLO", "Hallo"},        {"ONLY_EN", "Only English"}, {"EMPTY_FR", "From English"},
        {"ONLY_FR_DE", "Deutsch"}, {"ONLY_DISABLED", ""},  // a disabled language is never a fallback
        {"NOWHERE", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.GetTranslation(c.term), c.expected) << c.term;

    ASSERT_TRUE(manager.SetCurrentLanguage("French"));
    EXPECT_EQ(manager.GetTranslation("EMPTY_FR"), "From English");
    // HasTranslation looks at one language without falling back, so it is false here although
    // GetTranslation has just found a text.
    EXPECT_FALSE(manager.HasTranslation("EMPTY_FR"));
    EXPECT_TRUE(manager.HasTranslation("EMPTY_FR", "English"));
    EXPECT_EQ(manager.GetTranslation("NOWHERE"), "");
    // NOWHERE was asked for twice, once in German and once in French, and the capture spans both,
    // so the count shows that a repeat is not logged again.
    EXPECT_EQ(log->CountContaining("\"NOWHERE\" has no translation"), 1);  // reported once
}

// A language can be given by name or code. One that is not loaded does not fail the lookup:
// "Elvish" ends in the fallback and returns the English text.
TEST_F(LocalizationTables, NamedLanguageLookup) {
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "French"), "Bonjour");
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "fr"), "Bonjour");
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "FRENCH"), "Bonjour");
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "Klingon"), "nuqneH");  // loaded, just not offered
    EXPECT_EQ(manager.GetTranslationInLanguage("ONLY_EN", "French"), "Only English");
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "Elvish"), "Hello");
    EXPECT_EQ(manager.CurrentLanguage(), "English");  // lookups never change the language
}

TEST_F(LocalizationTables, LanguageChangeEventFiresOnlyOnRealChange) {
    std::vector<std::string> seen;
    // The handler reads the current language from inside the event, so the recorded names also
    // prove that the switch is complete before listeners run.
    Delegate<> handler([&] { seen.push_back(manager.CurrentLanguage()); });
    manager.LanguageChanged().Add(handler);
    ScopedLogCapture log;

    EXPECT_TRUE(manager.SetCurrentLanguage("French"));
    EXPECT_TRUE(manager.SetCurrentLanguage("French"));  // already current: no event
    EXPECT_FALSE(manager.SetCurrentLanguage("Elvish"));
    EXPECT_FALSE(manager.SetCurrentLanguage("Klingon"));
    EXPECT_TRUE(manager.SetCurrentLanguage("de"));

    EXPECT_EQ(seen, (std::vector<std::string>{"French", "German"}));
    EXPECT_EQ(manager.CurrentLanguage(), "German");
    EXPECT_TRUE(log->Contains(LogType::Warning, "\"Elvish\" is not loaded"));
    EXPECT_TRUE(log->Contains(LogType::Warning, "\"Klingon\" is disabled"));
    // The handler refers to locals of this test, while the manager belongs to the fixture and
    // outlives the test body, so it is detached first.
    manager.LanguageChanged().Remove(handler);
}

// A reload keeps French although the system language is English. It raises the event even with the
// language unchanged, since the texts may differ (here "Bonjour" becomes "Salut"), and it does so
// once per load, not once per table.
TEST_F(LocalizationTables, ReloadKeepsCurrentLanguageAndNotifies) {
    ASSERT_TRUE(manager.SetCurrentLanguage("French"));
    int raised = 0;
    Delegate<> handler([&] { ++raised; });
    manager.LanguageChanged().Add(handler);
    folder.Write("French.json", R"({"name":"French","code":"fr","order":1,"terms":{"HELLO":"Salut"}})");
    EXPECT_EQ(manager.LoadFrom(folder.path()), 5u);
    EXPECT_EQ(manager.CurrentLanguage(), "French");
    EXPECT_EQ(manager.GetTranslation("HELLO"), "Salut");
    EXPECT_EQ(raised, 1);
}

// The fix reverses the text character by character, not by bytes. It is on by default for the
// current language and off for a named one, and it depends on the language the text came from, so
// a fallback from English stays as it is.
TEST_F(LocalizationTables, RightToLeftFixOnlyWhereAskedAndOnlyForRightToLeftTexts) {
    ASSERT_TRUE(manager.SetCurrentLanguage("Arabic"));
    EXPECT_TRUE(manager.IsRightToLeft());
    EXPECT_EQ(manager.GetTranslation("HELLO"), "ابحرم");
    EXPECT_EQ(manager.GetTranslation("HELLO", false), "مرحبا");
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "Arabic"), "مرحبا");  // named: off by default
    EXPECT_EQ(manager.GetTranslationInLanguage("HELLO", "Arabic", true), "ابحرم");
    EXPECT_EQ(manager.GetTranslation("ONLY_EN"), "Only English");  // an English fallback is not reversed
    // The placeholder survives the fix, so the value still fills in after it.
    EXPECT_EQ(LocalizationManager::ReplaceParameter(manager.GetTranslation("UNLOCK"), "PARAM_0", "12"),
              "12 ىوتسم");
}

// ---- Choosing the language after a load ----

struct SystemChoice {
    SystemLanguage system;
    const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SystemChoice. Failure messages then show the language name instead of raw bytes.
void PrintTo(const SystemChoice& c, std::ostream* out) {
    *out << SystemLanguageName(c.system);
}

class LanguageChoiceAfterLoad : public ::testing::TestWithParam<SystemChoice> {};

// The file names run in a different order from the "order" values, so taking the first file would
// wrongly give Spanish. French has the lowest order but is disabled, which leaves English as the
// first enabled language. Portuguese is found through the code pt-BR, as the table's name is
// spelled differently.
TEST_P(LanguageChoiceAfterLoad, FollowsSystemLanguageElseFirstEnabled) {
    TableFolder folder;
    folder.Write("a.json", R"({"name":"Spanish","code":"es","order":5,"terms":{"X":"x"}})");
    folder.Write("b.json", R"({"name":"english","code":"en","order":1,"terms":{"X":"x"}})");
    folder.Write("c.json", R"({"name":"Português","code":"pt-BR","order":2,"terms":{"X":"x"}})");
    folder.Write("d.json", R"({"name":"French","code":"fr","order":0,"enabled":false,"terms":{"X":"x"}})");
    LocalizationManager manager;
    manager.SetSystemLanguage(GetParam().system);
    ASSERT_EQ(manager.LoadFrom(folder.path()), 4u);
    EXPECT_EQ(manager.CurrentLanguage(), GetParam().expected);
}

// The last argument names each case after its language. GoogleTest allows letters, digits and
// underscores in such names, which the language names already satisfy.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoiceAfterLoad,
    ::testing::Values(SystemChoice{SystemLanguage::English, "english"},  // name, any case
                      SystemChoice{SystemLanguage::Spanish, "Spanish"},
                      SystemChoice{SystemLanguage::Portuguese, "Português"},  // by code
                      SystemChoice{SystemLanguage::French, "english"},        // disabled: skipped
                      SystemChoice{SystemLanguage::Unknown, "english"}),
    [](const auto& info) { return std::string(SystemLanguageName(info.param.system)); });

// ---- Broken tables ----

struct BrokenTable {
    const char* label;
    // Written to the file as it stands, so an empty string stands for an empty file.
    const char* content;
    // A fragment of the error that gives the reason for the refusal; the full message also names
    // the file.
    const char* logged;
};
void PrintTo(const BrokenTable& c, std::ostream* out) {
    *out << c.label;
}

class BrokenTables : public ::testing::TestWithParam<BrokenTable> {};

// One bad file must not cost the others. The load counts only the good table, and the error has to
// carry both the file name and the reason.
TEST_P(BrokenTables, AreLoggedAndSkippedWhileOthersLoad) {
    TableFolder folder;
    folder.Write("English.json", R"({"name":"English","code":"en","order":0,"terms":{"HELLO":"Hello"}})");
    folder.Write("Broken.json", GetParam().content);
    LocalizationManager manager;
    ScopedLogCapture log;
    EXPECT_EQ(manager.LoadFrom(folder.path()), 1u);
    EXPECT_EQ(manager.EnabledLanguages(), std::vector<std::string>{"English"});
    EXPECT_EQ(manager.GetTranslation("HELLO"), "Hello");
    EXPECT_TRUE(log->Contains(LogType::Error, "Broken.json skipped")) << GetParam().label;
    EXPECT_TRUE(log->Contains(LogType::Error, GetParam().logged)) << GetParam().label;
}

// In the bad UTF-8 case the byte C3 needs a continuation byte, and 28 is none. Names are compared
// without case, so ENGLISH clashes with English, and Broken.json is the one refused, leaving HELLO
// as "Hello".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTables,
    ::testing::Values(
        BrokenTable{"empty", "", "not valid JSON"},
        BrokenTable{"cut short", R"({"name":"French","terms":{"HELLO":"Bonj)", "not valid JSON"},
        BrokenTable{"bad UTF-8", "{\"terms\":{\"HELLO\":\"\xC3\x28\"}}", "not valid JSON"},
        BrokenTable{"array", R"(["HELLO"])", "top level is not an object"},
        BrokenTable{"no terms", R"({"name":"French"})", "\"terms\" must be"},
        BrokenTable{"terms a list", R"({"terms":["HELLO"]})", "\"terms\" must be"},
        BrokenTable{"empty name", R"({"name":"","terms":{}})", "\"name\" must be"},
        BrokenTable{"enabled as text", R"({"enabled":"yes","terms":{}})", "\"enabled\""},
        BrokenTable{"same name", R"({"name":"ENGLISH","terms":{"HELLO":"Other"}})", "already loaded"}),
    [](const auto& info) {
        std::string name = info.param.label;
        // Turns "bad UTF-8" into "bad_UTF_8" to make a legal test name. The cast is needed because
        // isalnum is undefined for negative char values. Two labels that differ only in
        // punctuation would end up with the same name.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Only the entry is dropped, not its table: HELLO and BYE load while the number and the null are
// each logged and left out. A skipped term then reads like one that was never there.
TEST(BrokenTableEntries, AnEntryThatIsNotTextIsSkippedAlone) {
    TableFolder folder;
    folder.Write("English.json", R"({"terms":{"HELLO":"Hello","COUNT":3,"NONE":null,"BYE":"Bye"}})");
    LocalizationManager manager;
    ScopedLogCapture log;
    ASSERT_EQ(manager.LoadFrom(folder.path()), 1u);
    EXPECT_EQ(manager.GetTranslation("HELLO"), "Hello");
    EXPECT_EQ(manager.GetTranslation("BYE"), "Bye");
    EXPECT_EQ(manager.GetTranslation("COUNT"), "");
    EXPECT_TRUE(log->Contains(LogType::Error, "term \"COUNT\" skipped"));
    EXPECT_TRUE(log->Contains(LogType::Error, "term \"NONE\" skipped"));
}

TEST(BrokenTableFolders, MissingOrUnusableFolderKeepsWhatWasLoaded) {
    LocalizationManager manager;
    ScopedLogCapture log;
    // With nothing loaded, the manager still answers: empty lists, an empty language name and
    // empty texts, and choosing a language returns false.
    EXPECT_EQ(manager.LoadFrom("/nonexistent/tanglory/Localization"), 0u);
    EXPECT_TRUE(log->Contains(LogType::Error, "no table folder"));
    EXPECT_TRUE(manager.EnabledLanguages().empty());
    EXPECT_EQ(manager.CurrentLanguage(), "");
    EXPECT_EQ(manager.GetTranslation("HELLO"), "");
    EXPECT_FALSE(manager.SetCurrentLanguage("English"));

    TableFolder good;
    good.Write("English.json", R"({"terms":{"HELLO":"Hello"}})");
    ASSERT_EQ(manager.LoadFrom(good.path()), 1u);
    TableFolder bad;
    bad.Write("English.json", "{oops");
    // A result of 0 says that this load brought in nothing, not that the manager is empty; the
    // earlier English table still answers.
    EXPECT_EQ(manager.LoadFrom(bad.path()), 0u);
    EXPECT_TRUE(log->Contains(LogType::Error, "keeping the tables loaded before"));
    EXPECT_EQ(manager.GetTranslation("HELLO"), "Hello");
}

// ---- Parameters ----

class FixedSource : public ILocalizationParamsSource {
  public:
    FixedSource(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    // nullopt means that this source does not know the name, so the manager can go on to the next
    // one. An empty string would count as an answer.
    std::optional<std::string> GetParameterValue(std::string_view name) const override {
        if (name == name_) return value_;
        return std::nullopt;
    }

  private:
    std::string name_;
    std::string value_;
};

// Value number n replaces each exact occurrence of {[PARAM_n]}. Surplus values are ignored, and
// holders without a value stay visible. The closing brackets are part of the match, so with two
// values {[PARAM_10]} is not mistaken for PARAM_1 followed by a zero.
TEST(LocalizationParameters, IndexedPlaceholders) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* expected;
    } cases[] = {
        {"{[PARAM_0]} and {[PARAM_0]}", {"7"}, "7 and 7"},
        {"{[PARAM_0]}/{[PARAM_1]}", {"1", "3", "extra"}, "1/3"},
        {"{[PARAM_1]} before {[PARAM_0]}", {"a", "b"}, "b before a"},
        {"no holders", {"x"}, "no holders"},
        {"{[PARAM_0]} {[PARAM_10]}", {"0", "1"}, "0 {[PARAM_10]}"},
        {"{PARAM_0} [PARAM_0] {[param_0]}", {"x"}, "{PARAM_0} [PARAM_0] {[param_0]}"},
        // Values are placed in order, so a value naming a later holder is filled by the later value.
        {"{[PARAM_0]}", {"{[PARAM_1]}", "z"}, "z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalizationManager::ApplyIndexedParameters(c.text, c.values), c.expected) << c.text;
    }
    // The search goes on after the inserted value. If it looked at that value again, a value
    // containing its own holder would never finish.
    EXPECT_EQ(LocalizationManager::ReplaceParameter("{[X]}{[X]}", "X", "{[X]}"), "{[X]}{[X]}");
}

// A local source wins over the global ones, and those are asked in the order they were added. They
// are registered by address, so they have to stay alive while the manager may still ask them.
TEST(LocalizationParameters, LocalValuesFirstThenGlobalSourcesAndUnansweredStay) {
    LocalizationManager manager;
    FixedSource global("SACSLevel", "25");
    FixedSource shadowed("time", "global time");
    FixedSource local("time", "05:00");
    manager.AddParamsSource(&global);
    manager.AddParamsSource(&shadowed);
    // Adding a source again has no effect. If it were stored twice, the single removal below would
    // leave one entry and the last check would still give 25.
    manager.AddParamsSource(&global);  // once only

    EXPECT_EQ(manager.ApplyParameters("{[time]} left, from {[SACSLevel]}", &local), "05:00 left, from 25");
    EXPECT_EQ(manager.ApplyParameters("{[time]}"), "global time");
    // An opening mark with no close of its own is plain text. The stray "{[" does not swallow the
    // complete holder after it, which is still filled with 25, and the unclosed "{[open" stays as
    // written.
    EXPECT_EQ(manager.ApplyParameters("{[unknown]} {[ {[SACSLevel]} {[open"), "{[unknown]} {[ 25 {[open");

    manager.RemoveParamsSource(&global);
    EXPECT_EQ(manager.ApplyParameters("{[SACSLevel]}"), "{[SACSLevel]}");
}

// ---- System language ----

TEST(SystemLanguageNames, FromLocales) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    } cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"fr_CA", SystemLanguage::French},
        {"pt-BR", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"nb_NO", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"sr_RS@latin", SystemLanguage::Serbian},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(ParseSystemLanguage("eNgLiSh"), SystemLanguage::English);
    // An unknown name gives nullopt, whereas an unknown locale gives SystemLanguage::Unknown.
    EXPECT_EQ(ParseSystemLanguage("Elvish"), std::nullopt);
}

TEST(SystemLanguageNames, DefaultComesFromTheEnvironmentAndTestsCanSetIt) {
    // Both variables take precedence over LANG, so a value inherited from the shell would hide the
    // one set below.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "de_DE.UTF-8", 1);
    LocalizationManager manager;
    EXPECT_EQ(manager.GetSystemLanguage(), SystemLanguage::German);
    EXPECT_EQ(manager.GetSystemLanguageName(), "German");
    setenv("LC_ALL", "vi_VN", 1);  // wins over LANG
    EXPECT_EQ(SystemLanguageFromEnvironment(), SystemLanguage::Vietnamese);
    // An explicit choice overrides the environment, which still says Vietnamese at this point.
    manager.SetSystemLanguage(SystemLanguage::Thai);
    EXPECT_EQ(manager.GetSystemLanguageName(), "Thai");
}

// ---- Shipped tables ----

std::set<std::string> Placeholders(const std::string& text) {
    // Static, so the pattern is compiled once and not on each call. It matches "{[", then
    // characters other than "]", then "]}", so "Level {[PARAM_0]}" gives the single entry
    // {[PARAM_0]}. The result is a set, so a translation may move or repeat a placeholder but not
    // drop or invent one.
    static const std::regex holder(R"(\{\[[^\]]*\]\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), holder); it != std::sregex_iterator();
         ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(ShippedTables, LoadCleanlyAndEveryLanguageCarriesEnglishTermsAndPlaceholders) {
    ScopedLogCapture log;
    LocalizationManager manager;
    // With no system language to follow, the load takes the first enabled table, so the two checks
    // below also pin English to the front of the shipped order.
    manager.SetSystemLanguage(SystemLanguage::Unknown);
    ASSERT_GE(manager.LoadFrom(LocalizationManager::DefaultFolder()), 1u);
    // A broken table is skipped with an error while the others load, so the count of loaded tables
    // alone would not reveal it.
    EXPECT_EQ(log->Count(LogType::Error), 0);
    EXPECT_EQ(manager.EnabledLanguages().front(), "English");
    EXPECT_EQ(manager.CurrentLanguage(), "English");

    std::ifstream in(LocalizationManager::DefaultFolder() / "English.json");
    // The terms come straight from the file, independent of the manager under test. Plain auto
    // copies them; a reference would point into the parsed document, which is gone after this
    // statement.
    const auto english = nlohmann::json::parse(in).at("terms");
    for (const std::string& language : manager.EnabledLanguages()) {
        for (auto it = english.begin(); it != english.end(); ++it) {
            // Checked apart from the placeholders, because GetTranslationInLanguage falls back to
            // English and would hide a missing term.
            EXPECT_TRUE(manager.HasTranslation(it.key(), language)) << language << " lacks " << it.key();
            EXPECT_EQ(Placeholders(manager.GetTranslationInLanguage(it.key(), language)),
                      Placeholders(it.value().get<std::string>()))
                << language << " " << it.key();
        }
    }
    EXPECT_EQ(manager.GetTranslationInLanguage("LANGUAGE_NAME", "French"), "Français");
}

TEST(ShippedTables, BuiltInInstanceLoadsThemAndAnInstalledOneReplacesIt) {
    EXPECT_TRUE(LocalizationManager::Instance().IsLanguageEnabled("English"));
    {
        // This manager has no tables, so English being enabled after the block shows that
        // Instance() no longer returns it.
        LocalizationManager mine;
        LocalizationManager::SetInstance(&mine);
        EXPECT_EQ(&LocalizationManager::Instance(), &mine);
    }
    // Destroying the installed manager uninstalls it.
    EXPECT_TRUE(LocalizationManager::Instance().IsLanguageEnabled("English"));
}

// The built-in manager follows the running engine: an engine started on another resource folder
// reads that folder's tables, and one on a folder without tables reads the binary's own, whichever
// engine asked first.
class BuiltInTablesFollowTheEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        // Takes out a manager that an earlier test may have installed, so that Instance() returns
        // the built-in one.
        LocalizationManager::SetInstance(nullptr);
        WriteEnglish(first, "First folder");
        WriteEnglish(second, "Second folder");
    }
    void TearDown() override {
        // The engine goes first, so the language state is reset with none of this fixture's
        // engines running. The folders are members and last until after this step.
        engine.reset();
        test::ResetLanguage();
    }
    static void WriteEnglish(const test::TempDir& resources, const std::string& greeting) {
        std::filesystem::create_directories(resources.path() / "Localization");
        // The greeting is pasted into the JSON without escaping, so it must not contain quotes or
        // backslashes. The stream is a temporary that closes at the end of the statement, which
        // leaves the file complete for an engine started next.
        std::ofstream(resources.path() / "Localization" / "English.json")
            << R"({"name":"English","code":"en","terms":{"GREETING":")" << greeting << R"("}})";
    }
    void Start(const std::filesystem::path& resources) {
        // Destroys the running engine before the next is built. Assigning the new one directly
        // would construct it while the old one was still alive.
        engine.reset();
        EngineOptions options;
        options.resourceDir = resources;
        engine = std::make_unique<Engine>(options);
    }
    // Asks Instance() on each call instead of keeping a reference, because the tables behind it
    // depend on which engine is running.
    static std::string Greeting() { return LocalizationManager::Instance().GetTranslation("GREETING"); }
    // Uses a term that the shipped tables have and WriteEnglish does not write, so a text here can
    // only come from the shipped ones.
    static std::string Shipped() { return LocalizationManager::Instance().GetTranslation("DMO_NO_THANKS"); }

    // SetUp writes nothing into bare, which makes it the resource folder without tables.
    test::TempDir first, second, bare;
    std::unique_ptr<Engine> engine;
};

// The return to the first folder catches a manager that loads only once as well as one that stays
// with the latest new folder.
TEST_F(BuiltInTablesFollowTheEngine, ARestartedEngineReadsItsOwnFolder) {
    Start(first.path());
    EXPECT_EQ(Greeting(), "First folder");
    Start(second.path());
    EXPECT_EQ(Greeting(), "Second folder");
    Start(first.path());
    EXPECT_EQ(Greeting(), "First folder");
}

// The bare folder is used both before and after one with tables, so neither a first load nor
// leftovers from the previous engine can decide the result. Unlike LoadFrom on a missing folder,
// starting such an engine must log no error.
TEST_F(BuiltInTablesFollowTheEngine, AFolderWithoutTablesReadsTheShippedOnes) {
    ScopedLogCapture log;
    Start(bare.path());
    EXPECT_EQ(Shipped(), "No, thanks") << "the shipped tables, not the term itself";
    Start(first.path());
    EXPECT_EQ(Greeting(), "First folder");
    Start(bare.path());
    EXPECT_EQ(Shipped(), "No, thanks") << "nor the last engine's tables";
    EXPECT_EQ(log->Count(LogType::Error), 0) << "an engine without tables is no error";
}

}  // namespace
