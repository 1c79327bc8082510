/*
 * Checks how the game picks, stores and switches its language, from the manager through the font
 * loader and the next/previous switcher to the popup. Each test writes small JSON tables into a
 * temporary folder and installs its own LocalizationManager as the global instance. Choices then
 * travel from a component to the current language and to the device store, and the tests read both
 * ends. The popup tests extend the same fixture with instant popups, a registered template and a
 * manager that is already set up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameManager.h"
#include "home/language/LanguageButton.h"
#include "home/language/LanguageManager.h"
#include "home/language/LanguagePopup.h"
#include "home/language/LanguageSwitcher.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::SystemLanguage;

// One language as UseTables writes it to disk. Its position in the list becomes the table's order,
// and with it the order in which languages are offered.
struct Table {
    std::string name;
    std::string ownName;  // "LANGUAGE_NAME" in the language itself
    bool enabled = true;
};

// Tables of the test's own in a localization manager of its own, so no case depends on the
// shipped tables or leaves a language behind for the next test.
class LanguageTest : public ::testing::Test {
  protected:
    // The odd entries are deliberate: "portuguese" is in lower case to test matching against the
    // system language's name, and German is disabled, so four of the five languages are offered.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        UseTables({{"English", "English"}, {"French", "Français"}, {"portuguese", "Português"},
                   {"Thai", "ไทย"}, {"German", "Deutsch", /*enabled=*/false}});
    }
    // The global instance is a plain pointer to the manager this fixture owns, so it is cleared
    // here, before the member itself is destroyed. The engine goes first, while its components can
    // still reach the localization.
    void TearDown() override {
        engine.reset();
        platform::LocalizationManager::SetInstance(nullptr);
    }
    // Writes one JSON file per table and loads them into a new manager. Each call gets a folder of
    // its own ("tables1", "tables2" and so on), so files of an earlier set are not loaded along
    // with the new ones.
    void UseTables(const std::vector<Table>& tables) {
        const auto folder = data.path() / ("tables" + std::to_string(++tableSets));
        std::filesystem::create_directories(folder);
        int order = 0;
        for (const Table& t : tables) {
            std::ofstream(folder / (t.name + ".json"))
                << "{\"name\": \"" << t.name << "\", \"order\": " << order++
                << ", \"enabled\": " << (t.enabled ? "true" : "false")
                << ", \"terms\": {\"LANGUAGE_NAME\": \"" << t.ownName << "\"}}";
        }
        localization = std::make_unique<platform::LocalizationManager>();
        // Pinned so that the tests start from English.
        localization->SetSystemLanguage(SystemLanguage::English);
        localization->LoadFrom(folder);
        // Has to follow each replacement of `localization`, because the instance would otherwise
        // still point at the manager just destroyed.
        platform::LocalizationManager::SetInstance(localization.get());
    }
    LanguageManager* MakeManager() {
        return platform::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    }
    DynamicLanguagesFontLoader* MakeFontLoader() {
        // Portuguese has no entry here on purpose: the test of SetLanguage counts the loader's
        // message about it.
        auto* loader = platform::GameObject::Create("Fonts")->AddComponent<DynamicLanguagesFontLoader>();
        loader->languageFontData = {{"English", {}}, {"French", {}}, {"Thai", {}}};
        return loader;
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Counts the store's flushes from now on ("stored and flushed": a crash keeps the choice).
    void CountFlushes() {
        Store().SetFlushObserver([this](bool, const std::string&) { ++flushes; });
    }
    int flushes = 0;
    const std::string& Current() { return localization->CurrentLanguage(); }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::LocalizationManager> localization;
    int tableSets = 0;
    platform::ScopedLogCapture log;
};

// Takes one manager through the order of preference: a stored text wins, then the system language
// if it is offered, then English. Without a stored text the result is also written back, so
// `storedAfter` shows what the next start would find.
TEST_F(LanguageTest, SetUpTakesTheStoredChoiceElseTheSystemLanguageElseEnglish) {
    struct Case {
        const char* name;
        SystemLanguage system;
        std::optional<std::string> stored;  // nullopt: nothing stored
        bool storedAsInt;
        std::string current;
        std::string storedAfter;
    };
    // The system's Portuguese matches the table "portuguese", and the table's spelling is what
    // gets stored. The last row stores the number 5, which does not count as a choice, so French
    // from the system replaces it.
    const std::vector<Case> cases = {
        {"system language offered", SystemLanguage::French, std::nullopt, false, "French", "French"},
        {"system language not offered", SystemLanguage::Japanese, std::nullopt, false, "English", "English"},
        {"system language disabled", SystemLanguage::German, std::nullopt, false, "English", "English"},
        {"name differs in case only", SystemLanguage::Portuguese, std::nullopt, false, "portuguese", "portuguese"},
        {"stored choice first", SystemLanguage::French, "Thai", false, "Thai", "Thai"},
        // Applied without a check: a name the tables do not offer leaves the language as it is.
        {"stored choice not offered", SystemLanguage::French, "Klingon", false, "English", "Klingon"},
        {"stored value not a text", SystemLanguage::French, "5", true, "French", "French"},
    };
    LanguageManager* manager = MakeManager();
    CountFlushes();
    for (const Case& c : cases) {
        // Each row must forget the one before it. The reset to English also explains the "Klingon"
        // row: the unknown name changes nothing, so English stays although the system language is
        // French.
        Store().DeleteKey(LanguageManager::SelectedLanguageKey);
        localization->SetCurrentLanguage("English");
        localization->SetSystemLanguage(c.system);
        if (c.stored) {
            if (c.storedAsInt) {
                Store().SetInt(LanguageManager::SelectedLanguageKey, std::stoi(*c.stored));
            } else {
                Store().SetString(LanguageManager::SelectedLanguageKey, *c.stored);
            }
        }
        // Preparing the row writes to the store as well, so the count starts only now.
        flushes = 0;
        manager->SetUp();
        // A stored text is only read and needs no flush. With nothing stored, or with a number
        // stored, the chosen language is written and flushed once.
        EXPECT_EQ(flushes, c.stored && !c.storedAsInt ? 0 : 1) << c.name << ": a first run stores and flushes";
        EXPECT_EQ(Current(), c.current) << c.name;
        EXPECT_EQ(Store().GetString(LanguageManager::SelectedLanguageKey), c.storedAfter) << c.name;
        // German is left out because its table is disabled; the rest keep the order of the tables.
        EXPECT_EQ(manager->SupportedLanguages(), (std::vector<std::string>{"English", "French", "portuguese", "Thai"}))
            << c.name;
    }
}

// Follows the manager's life through the static fetch event: created with an empty list, set up by
// a fetch, set up again by the next one, and silent once destroyed.
TEST_F(LanguageTest, EveryFetchRepeatsTheSetUpAndHandsAStoredChoiceToTheFonts) {
    DynamicLanguagesFontLoader* fonts = MakeFontLoader();
    LanguageManager* manager = MakeManager();
    ASSERT_EQ(LanguageManager::Instance(), manager);
    EXPECT_TRUE(manager->SupportedLanguages().empty()) << "empty until the first set-up";

    Store().SetString(LanguageManager::SelectedLanguageKey, "Thai");
    FirebaseManager::OnRemoteConfigFetched.Invoke(false);  // a failed fetch sets up too
    EXPECT_EQ(Current(), "Thai");
    EXPECT_EQ(fonts->CurrentLanguage(), "Thai") << "the stored choice brings its fonts";
    EXPECT_EQ(manager->SupportedLanguages().size(), 4u);

    // Moves the current language away from the stored one, so that Thai afterwards can only come
    // from the second set-up.
    localization->SetCurrentLanguage("French");
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(Current(), "Thai") << "a second fetch re-applies the stored choice";

    // A second manager removes its own object and leaves the first in charge.
    LanguageManager* second = MakeManager();
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show. The frame run after it gives the removal time to happen.
    platform::Ref<platform::GameObject> secondObject(&second->gameObject());
    engine->Tick();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(LanguageManager::Instance(), manager);

    // Destroyed, the manager stops listening: a fetch changes nothing.
    platform::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(LanguageManager::Instance(), nullptr);
    // The store now says English, so a manager still listening would switch to it. Thai staying
    // current proves that none is.
    Store().SetString(LanguageManager::SelectedLanguageKey, "English");
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(Current(), "Thai");
}

// Names are matched exactly against the enabled ones: "french" and "fr" are refused here, although
// LanguagePopup::SelectLanguage accepts "fr".
TEST_F(LanguageTest, SetLanguageAcceptsOnlyEnabledNamesAndAlwaysStoresAndSwapsFonts) {
    MakeFontLoader();
    LanguageManager* manager = MakeManager();
    CountFlushes();
    for (const char* refused : {"German", "Klingon", "french", "fr", ""}) {
        manager->SetLanguage(std::string(refused));
        EXPECT_EQ(Current(), "English") << refused;
        EXPECT_FALSE(Store().HasKey(LanguageManager::SelectedLanguageKey)) << refused;
    }
    // Valid positions run from 0 to 3 for the four enabled languages, so -1 and 4 are the nearest
    // ones outside.
    manager->SetLanguage(-1);
    manager->SetLanguage(4);
    EXPECT_FALSE(Store().HasKey(LanguageManager::SelectedLanguageKey)) << "positions outside the list";

    // Position 1 is French in the order English, French, portuguese, Thai. No set-up has run in
    // this test, so the choice does not depend on one.
    manager->SetLanguage(1);
    EXPECT_EQ(Current(), "French");
    EXPECT_EQ(Store().GetString(LanguageManager::SelectedLanguageKey), "French");

    // The language already current is stored and handed to the font loader again (the loader
    // has no fonts for this one, and says so each time).
    manager->SetLanguage(std::string("portuguese"));
    manager->SetLanguage(std::string("portuguese"));
    EXPECT_EQ(log->CountContaining("Language data not found for language: portuguese"), 2);
    EXPECT_EQ(Current(), "portuguese") << "the language changes without fonts";
    EXPECT_EQ(Store().GetString(LanguageManager::SelectedLanguageKey), "portuguese");
    // One flush for French and two for portuguese, whose second call is not skipped as a repeat.
    EXPECT_EQ(flushes, 3) << "each applied choice is flushed, refused ones are not";
}

// Covers the switcher created before the manager has a list: it must fill itself later, at a
// press, and step around both ends.
TEST_F(LanguageTest, SwitcherWaitsForTheListThenWrapsAround) {
    LanguageManager* manager = MakeManager();
    auto* object = platform::GameObject::Create("Switcher");
    auto* switcher = object->AddComponent<LanguageSwitcher>();
    switcher->languageLabel = platform::GameObject::Create("Label", &object->transform())->AddComponent<platform::Text>();
    engine->Tick();  // Start with the manager's list still empty

    // Before the first set-up the list is empty: a press must do nothing (not divide by zero).
    switcher->Next();
    switcher->Previous();
    EXPECT_EQ(Current(), "English");
    EXPECT_TRUE(switcher->Languages().empty());

    // Current and stored language are set alike, so the set-up keeps Thai and the first press
    // starts from the last of the four entries.
    localization->SetCurrentLanguage("Thai");
    Store().SetString(LanguageManager::SelectedLanguageKey, "Thai");
    manager->SetUp();
    switcher->Next();  // fills from Thai (last) and wraps to the first
    EXPECT_EQ(Current(), "English");
    EXPECT_EQ(switcher->languageLabel->text(), "English");
    switcher->Previous();
    EXPECT_EQ(Current(), "Thai");
    // From Thai at position 3 to portuguese at position 2: an ordinary step, after the wrap in
    // each direction.
    switcher->Previous();
    EXPECT_EQ(Current(), "portuguese");
    EXPECT_EQ(Store().GetString(LanguageManager::SelectedLanguageKey), "portuguese");
}

// Adds what the popup needs to the shared fixture. The manager's set-up also stores English as the
// choice, so the popup opens with a current language to mark.
class LanguagePopupTest : public LanguageTest {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    // The base set-up comes first because the template and the manager need its engine and tables.
    void SetUp() override {
        LanguageTest::SetUp();
        instantPopups.emplace();
        LanguagePopup::RegisterTemplate();
        MakeManager()->SetUp();
    }
    // Runs one frame after the push, so callers look at the popup only after it has had an update.
    LanguagePopup* Open() {
        LanguagePopup* popup = FrameManager::Instance()->Push<LanguagePopup>();
        engine->Tick();
        return popup;
    }
    // Presses the row's own button rather than calling a handler, so the button's wiring is tested
    // too.
    void Click(LanguageButton* row) { row->kitButton->UiButton()->Press(); }
};

// One showing takes one choice. The test clicks French and then Thai without reopening, and only
// the first may count; after reopening, the same Thai row works again.
TEST_F(LanguagePopupTest, RowsShowOwnNamesAndAChoiceAppliesOncePerShowing) {
    LanguagePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Rows().size(), 4u) << "one row per enabled language";
    LanguageButton* french = popup->Rows().at("French").Get();
    EXPECT_EQ(french->labelText->text(), "Français");
    EXPECT_EQ(popup->Rows().at("Thai")->labelText->text(), "ไทย");
    EXPECT_TRUE(popup->Rows().at("English")->IsSelected());
    EXPECT_EQ(popup->Rows().at("English")->backgroundImage->sprite(), popup->Rows().at("English")->selectedSprite);
    EXPECT_EQ(popup->Rows().at("English")->labelText->material(), popup->selectedMat);
    EXPECT_EQ(french->labelText->material(), popup->norMat);

    Click(french);
    EXPECT_EQ(Current(), "French");
    EXPECT_TRUE(french->IsSelected());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The rows can still be reached because a chosen language hides the popup instead of
    // destroying it.
    Click(popup->Rows().at("Thai").Get());  // a late click of the same showing
    EXPECT_EQ(Current(), "French");

    // The next showing marks the new current language and takes a choice again.
    popup = Open();
    EXPECT_TRUE(popup->Rows().at("French")->IsSelected());
    EXPECT_FALSE(popup->Rows().at("English")->IsSelected());
    Click(popup->Rows().at("Thai").Get());
    EXPECT_EQ(Current(), "Thai");
    EXPECT_EQ(Store().GetString(LanguageManager::SelectedLanguageKey), "Thai");
}

// Four rows fit, so scrolling is off and the content is centred. With fourteen, scrolling is on
// and the content hangs from its top edge, so the position reached at opening matters.
TEST_F(LanguagePopupTest, ShortListsSitCentredAndLongListsOpenOnTheCurrentLanguage) {
    LanguagePopup* popup = Open();
    EXPECT_FALSE(popup->scrollRect->vertical()) << "four rows fit the view";
    EXPECT_EQ(popup->contentContainer->pivot(), (platform::Vector2{0.5f, 0.5f}));
    EXPECT_TRUE(log->Contains("Content Height: "));
    popup->Hide(nullptr, /*instant=*/true);

    std::vector<Table> many;
    for (int i = 0; i < 14; ++i) many.push_back({"Lang" + std::to_string(i), "L" + std::to_string(i)});
    struct Case {
        int current;
        float low, high;
    };
    // The scroll position is 1 at the top and 0 at the bottom. Lang0 must open at 1 and Lang13 at
    // 0; for Lang7 a range is enough, since its exact place depends on the row and view sizes.
    for (const Case& c : {Case{0, 1.f, 1.f}, Case{7, 0.2f, 0.8f}, Case{13, 0.f, 0.f}}) {
        // Builds the tables anew for each case, so no current language is carried over from the
        // previous one.
        UseTables(many);
        localization->SetCurrentLanguage("Lang" + std::to_string(c.current));
        // A fresh popup each time: rows are made once, from the tables of its creation.
        auto* object = platform::Instantiate(LanguagePopup::TemplateName);
        auto* fresh = object->GetComponent<LanguagePopup>();
        fresh->Show();
        engine->Tick();
        EXPECT_TRUE(fresh->scrollRect->vertical()) << c.current;
        EXPECT_EQ(fresh->contentContainer->pivot(), (platform::Vector2{0.5f, 1.f}));
        const float position = fresh->scrollRect->verticalNormalizedPosition();
        // The small margin absorbs floating-point rounding at the exact ends 0 and 1.
        EXPECT_GE(position, c.low - 1e-4f) << "current language " << c.current;
        EXPECT_LE(position, c.high + 1e-4f) << "current language " << c.current;
        // The popup goes before the next round replaces the localization manager it was built
        // from.
        platform::Object::DestroyImmediate(object);
    }
}

}  // namespace
