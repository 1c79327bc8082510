// The ads developer page's overrides: each key's rule, what reaches the device store, the marker
// that tells a local value from a fetched one, the country cheat and the geo-list check.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "analytics/Metricove.h"
#include "devtools/Z80AdsDevPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "ui_kit/kit/UiTemplate.h"
#include "support/TempDir.h"

namespace {

// A control of the page: the daily layout holds it directly, the interval layout in its scroll
// content.
platform::Transform* FindControl(Z80AdsDevPanel& panel, const std::string& name) {
    // The plain name is tried first and the scroll content second. When neither holds the control
    // the result is null, which the helpers below pass on for their callers to assert.
    if (platform::Transform* direct = panel.transform().Find(name)) return direct;
    return panel.transform().Find("IntervalViewport/IntervalContent/" + name);
}

// These defaults decide what the tests start from: option 0 opens the page on the base rule, and
// 25 is the interval that must come back after an override is cleared. The rows join into one
// literal, with a comma after each but the last.
constexpr const char* kRows =
    R"({"VariableName": "ads_interval", "Type": 0, "DefaultValue": "25"},)"
    R"({"VariableName": "ads_interval_option", "Type": 0, "DefaultValue": "0"},)"
    R"({"VariableName": "ads_interval_level_based", "Type": 2, "DefaultValue": ""},)"
    R"({"VariableName": "ads_interval_geo_based", "Type": 2, "DefaultValue": ""},)"
    R"({"VariableName": "geo_tier_list", "Type": 2, "DefaultValue": ""},)"
    R"({"VariableName": "ads_interval_active_day_based", "Type": 2, "DefaultValue": ""},)"
    R"({"VariableName": "inter_no_ads_option", "Type": 1, "DefaultValue": "false"},)"
    R"({"VariableName": "inter_no_ads_daily_count", "Type": 2, "DefaultValue": "3,2"})";

// The second store key that goes with an override. It keeps the text as normalised when the page
// applied it, and comparing it with the value in force is how a local value is told from a fetched
// one.
std::string Marker(const std::string& key) {
    return Z80AdsDevPanel::GetPersistedOverrideMarkerKey(key);
}

class Z80AdsDevPanelTest : public ::testing::Test {
  protected:
    // The engine already exists here, because its member initializer runs before SetUp. The status
    // is set before a test builds its page.
    void SetUp() override {
        // Fetches run only when a test drives one.
        platform::Services::EmbeddedAnalytics().SetDependencyStatus(platform::DependencyStatus::UnavailableOther);
    }
    void TearDown() override {
        AdsIntervalResolver::ResetCache();
        engine.reset();
        platform::Services::Reset();
    }
    // Not called from SetUp, so a test can first put values in the store and have the page open on
    // them.
    Z80AdsDevPanel* MakePanel() {
        platform::GameObject* canvas = platform::GameObject::Create("DevCanvas");
        canvas->AddComponent<platform::Canvas>();
        platform::GameObject* page = platform::GameObject::Create("Z80AdsDevPanel", &canvas->transform());
        Z80AdsDevPanel::BuildPage(*page);
        return page->GetComponent<Z80AdsDevPanel>();
    }
    template <class T>
    static T* Control(Z80AdsDevPanel& panel, const std::string& name) {
        // A missing control gives null and is not followed further, so Press and Type can report
        // it by name.
        platform::Transform* child = FindControl(panel, name);
        return child ? child->gameObject().GetComponent<T>() : nullptr;
    }
    static void Press(Z80AdsDevPanel& panel, const std::string& name) {
        auto* button = Control<platform::Button>(panel, name);
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    static void Type(Z80AdsDevPanel& panel, const std::string& name, const std::string& text) {
        auto* input = Control<platform::InputField>(panel, name);
        ASSERT_NE(input, nullptr) << name;
        input->SetText(text);
    }
    // Returns the text with its colour tags, so the expected strings below must contain the tags
    // as well.
    static std::string Feedback(Z80AdsDevPanel& panel) { return panel._feedbackText->text(); }
    // Replaces the source's values and runs one whole fetch, stepping the engine until the task
    // completes or the limit of 600 is reached. Only after that may a test look for the fetched
    // values.
    void Fetch(std::map<std::string, std::string> values) {
        platform::Services::EmbeddedRemoteConfig().SetSourceValues(std::move(values));
        auto task = FirebaseManager::RunFetchCycle();
        ASSERT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600));
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    // The engine's initializer reads both paths, so these must stay declared before it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine = test::EngineWithTable(data.path(), resources.path(), kRows);
};

struct NormaliseCase {
    const char* key;
    const char* raw;
    const char* expected;  // the normalised text, or the error
    // Also says how `expected` is read: the stored text when true, the error message when false.
    bool ok;
};

// Each key's rule: what is accepted and how it is written, typed per key, with the marker holding
// the normalised text; a refused value writes nothing.
TEST_F(Z80AdsDevPanelTest, NormalisesEachKeyAndStoresItTypedWithItsMarker) {
    // Keys are matched exactly, so "Ads_Interval" is as unknown as an empty key. Numbers, flags
    // and the daily pair are checked for form, while the level rule's text is only trimmed, its
    // unquoted names included.
    const NormaliseCase cases[] = {
        {"ads_interval", " 45 ", "45", true},
        {"ads_interval", "0", "0", true},
        {"ads_interval", "-1", "ads_interval must be an integer greater than or equal to 0.", false},
        {"ads_interval", "4 5", "ads_interval must be an integer greater than or equal to 0.", false},
        {"ads_interval_option", "3", "3", true},
        {"ads_interval_option", "4", "ads_interval_option must be 0 (Base), 1 (Level), 2 (Geo), or 3 (Active day).",
         false},
        {"ads_interval_level_based", "  [{min:1,max:9,interval:40}] ", "[{min:1,max:9,interval:40}]", true},
        {"geo_tier_list", "   ", "geo_tier_list cannot be empty.", false},
        {"inter_no_ads_option", "TRUE", "true", true},
        {"inter_no_ads_option", " False ", "false", true},
        {"inter_no_ads_option", "1", "1", true},
        {"inter_no_ads_option", "0", "0", true},
        {"inter_no_ads_option", "yes", "inter_no_ads_option must be true/false or 1/0.", false},
        {"inter_no_ads_option", "01", "inter_no_ads_option must be true/false or 1/0.", false},
        {"inter_no_ads_daily_count", "4 , 1", "4,1", true},
        {"inter_no_ads_daily_count", "4", "inter_no_ads_daily_count must contain two positive integers, for example 3,2.",
         false},
        {"inter_no_ads_daily_count", "4,1,2",
         "inter_no_ads_daily_count must contain two positive integers, for example 3,2.", false},
        {"inter_no_ads_daily_count", "0,2",
         "inter_no_ads_daily_count must contain two positive integers, for example 3,2.", false},
        {"inter_no_ads_daily_count", "four,2",
         "inter_no_ads_daily_count must contain two positive integers, for example 3,2.", false},
        {"", "45", "Unsupported feature Remote key.", false},
        {"Ads_Interval", "45", "Unsupported feature Remote key.", false},
        {"hien_qc", "0", "Unsupported feature Remote key.", false},
    };
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- '" + c.raw + "'");
        // Each row starts from an empty store, so a key found afterwards was written by this row,
        // and a refused row can be shown to have written nothing.
        Store().DeleteAll();
        std::string normalised, error;
        // An ASSERT, because with the wrong outcome the checks below would look at the wrong one
        // of the two texts.
        ASSERT_EQ(Z80AdsDevPanel::TryApplyRemoteValue(c.key, std::string_view(c.raw), normalised, error), c.ok);
        EXPECT_EQ(c.ok ? normalised : error, c.expected);
        if (!c.ok) {
            EXPECT_FALSE(Store().HasKey(c.key));
            EXPECT_FALSE(Store().HasKey(Marker(c.key)));
            continue;
        }
        // The marker holds the normalised form, not the typed one: "4 , 1" is kept as "4,1".
        EXPECT_EQ(Store().GetString(Marker(c.key)), c.expected);
        const std::string key = c.key;
        if (key == "ads_interval" || key == "ads_interval_option") {
            // Read as an integer with -1 for a missing key. No accepted value is negative, so an
            // absent key cannot pass.
            EXPECT_EQ(Store().GetInt(key, -1), std::stoi(c.expected));
        } else if (key == "inter_no_ads_option") {
            const std::string typed = c.expected;
            // The flag is stored as the number 1 or 0 however it was typed, while its marker keeps
            // the wording: "true" gives 1, and "0" gives 0.
            EXPECT_EQ(Store().GetInt(key, -1), typed == "true" || typed == "1" ? 1 : 0);
        } else {
            EXPECT_EQ(Store().GetString(key), c.expected);
        }
    }
    // "1" is in force, but the effective value reads "True": the key shows as remote.
    std::string normalised, error;
    ASSERT_TRUE(Z80AdsDevPanel::TryApplyRemoteValue("inter_no_ads_option", std::string_view("1"), normalised, error));
    EXPECT_TRUE(CV_Data::GetBoolData("inter_no_ads_option"));
    EXPECT_FALSE(Z80AdsDevPanel::IsLocalRemoteValue("inter_no_ads_option"));
    ASSERT_TRUE(Z80AdsDevPanel::TryApplyRemoteValue("inter_no_ads_option", std::string_view("TRUE"), normalised, error));
    // The marker now holds "true", which agrees with the effective "True" once case is ignored, so
    // the same setting shows as local.
    EXPECT_TRUE(Z80AdsDevPanel::IsLocalRemoteValue("inter_no_ads_option"));
}

// An override typed on the page is in force at once, the next fetch replaces it while its marker
// stays (the key then reads as remote), and a clear falls back to the default table, not to the
// value fetched before.
TEST_F(Z80AdsDevPanelTest, OverridesReachTheIntervalUntilAFetchAndClearingFallsBackToTheDefault) {
    Z80AdsDevPanel* panel = MakePanel();
    // With option 0 in force the page opens on the base rule's key and fills the field with its
    // default.
    ASSERT_EQ(panel->_remoteKeyDropdown->selectedText(), "ads_interval");
    EXPECT_EQ(panel->_remoteValueInput->text(), "25");

    Type(*panel, "RemoteValue", " 45 ");
    Press(*panel, "ApplyRemote");
    EXPECT_EQ(Feedback(*panel), "<color=#67E8F9><b>OK</b></color>  Applied local override: ads_interval = 45");
    // The field is rewritten with the normalised value, without the typed spaces.
    EXPECT_EQ(panel->_remoteValueInput->text(), "45");
    EXPECT_EQ(Store().GetInt("ads_interval", -1), 45);
    // The resolver returns the new value straight after the press; no frame is run in between.
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 45);
    EXPECT_TRUE(Z80AdsDevPanel::IsLocalRemoteValue("ads_interval"));
    EXPECT_NE(panel->_remoteDebugText->text().find("[LOCAL]</color> <color=#6DAEFF>ads_interval</color>"),
              std::string::npos);

    Fetch({{"ads_interval", "60"}});
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 60);
    // The fetch wrote 60 to the value's key and left the marker at 45. The two no longer agree,
    // and that alone makes the key read as remote.
    EXPECT_EQ(Store().GetString(Marker("ads_interval")), "45");
    EXPECT_FALSE(Z80AdsDevPanel::IsLocalRemoteValue("ads_interval"));
    // Refreshed by hand so the text can be checked at once, without running frames until the
    // page's own timer fires.
    panel->RefreshStatus();
    EXPECT_NE(panel->_remoteDebugText->text().find("[REMOTE]</color> <color=#6DAEFF>ads_interval</color>"),
              std::string::npos);

    Type(*panel, "RemoteValue", "-5");
    Press(*panel, "ApplyRemote");
    EXPECT_EQ(Feedback(*panel),
              "<color=#F87171><b>ERROR</b></color>  ads_interval must be an integer greater than or equal to 0.");
    // The refused -5 leaves the fetched 60 in place.
    EXPECT_EQ(Store().GetInt("ads_interval", -1), 60);

    // Puts a local 45 over the fetched 60, so that the clear below has both a key and a marker to
    // remove.
    Type(*panel, "RemoteValue", "45");
    Press(*panel, "ApplyRemote");
    Press(*panel, "ClearRemote");
    EXPECT_EQ(Feedback(*panel), "<color=#67E8F9><b>OK</b></color>  Cleared local override: ads_interval");
    EXPECT_FALSE(Store().HasKey("ads_interval"));
    EXPECT_FALSE(Store().HasKey(Marker("ads_interval")));
    // Neither 45 nor 60: applying the override had replaced the fetched value in the store, so
    // after the clear only the default is left.
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 25);
    EXPECT_EQ(panel->_remoteValueInput->text(), "25");

    // A rule chosen by its button offers its own keys and is read by the resolver at once.
    Store().SetString("ads_interval_level_based", "[{min:1,max:9,interval:40}]");
    Press(*panel, "Option1");
    EXPECT_EQ(Feedback(*panel), "<color=#67E8F9><b>OK</b></color>  Selected interval option 1: Level.");
    EXPECT_EQ(panel->_remoteKeyDropdown->selectedText(), "ads_interval_level_based");
    // The argument 3 lies in the rule's range from 1 to 9, so its interval of 40 is used and not
    // the base 25.
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 40);
    // The left side runs first, so the key is looked for only after the clear has reported
    // success.
    EXPECT_EQ(panel->ClearOverride("ads_interval_option") && !Store().HasKey("ads_interval_option"), true);
    EXPECT_FALSE(panel->ClearOverride("hien_qc"));
}

// A stored option outside 0..3 reads as the base rule; without a selected key nothing is applied.
TEST_F(Z80AdsDevPanelTest, AnOptionOutOfRangeReadsAsBaseAndAMissingKeyIsRefused) {
    // Written before the page is built, so the page has to open with the bad value.
    Store().SetInt("ads_interval_option", 7);
    Z80AdsDevPanel* panel = MakePanel();
    EXPECT_EQ(Z80AdsDevPanel::GetCurrentOption(), 0);
    EXPECT_EQ(Z80AdsDevPanel::GetOptionName(Z80AdsDevPanel::GetCurrentOption()), "Base");
    // The ASSERT guards the index in the next line. The base rule offers a single key.
    ASSERT_EQ(panel->_remoteKeyDropdown->options().size(), 1u);
    EXPECT_EQ(panel->_remoteKeyDropdown->options()[0].text, "ads_interval");
    EXPECT_FALSE(panel->_modeCheatCard->gameObject().activeSelf());
    EXPECT_NE(panel->_remoteDebugText->text().find("BASE DEBUG"), std::string::npos);
    // Only the title stays put; the rest scrolls, the summary block at the top of the content.
    EXPECT_NE(panel->transform().Find("Title"), nullptr);
    // Both expected positions carry the same shift of 790 and come to -325 and -1670. They are
    // whole numbers, which a float holds exactly, so a plain equality is enough.
    EXPECT_EQ(UiTemplate::RectOf(FindControl(*panel, "ResolutionStatus")->gameObject())->anchoredPosition().y, 465 - 790);
    EXPECT_EQ(UiTemplate::RectOf(FindControl(*panel, "ApplyRemote")->gameObject())->anchoredPosition().y,
              -440 - 440 - 790);

    // Without options there is no selected key, and both buttons must answer with the message for
    // an unknown key.
    panel->_remoteKeyDropdown->ClearOptions();
    Type(*panel, "RemoteValue", "45");
    Press(*panel, "ApplyRemote");
    EXPECT_EQ(Feedback(*panel), "<color=#F87171><b>ERROR</b></color>  Unsupported feature Remote key.");
    Press(*panel, "ClearRemote");
    EXPECT_EQ(Feedback(*panel), "<color=#F87171><b>ERROR</b></color>  Unsupported feature Remote key.");
    // The odd 7 is still stored: reading it as the base rule does not rewrite it, and the two
    // refused presses change nothing.
    EXPECT_EQ(Store().GetInt("ads_interval_option", -1), 7);
    EXPECT_FALSE(Store().HasKey("ads_interval"));
}

// The country cheat works only in the geo rule, stores the normalised code and refuses a blank one.
TEST_F(Z80AdsDevPanelTest, CountryCheatStoresTheNormalisedCodeInGeoModeOnly) {
    Z80AdsDevPanel* panel = MakePanel();
    EXPECT_FALSE(panel->_modeCheatCard->gameObject().activeSelf());
    Press(*panel, "Option2");
    // An ASSERT, since the steps that follow all work through this card.
    ASSERT_TRUE(panel->_modeCheatCard->gameObject().activeSelf());
    EXPECT_EQ(panel->_modeCheatTitle->text(), "COUNTRY CHEAT");
    EXPECT_EQ(panel->_modeCheatFieldLabel->text(), "COUNTRY CODE");
    EXPECT_TRUE(panel->_validateGeoButton->gameObject().activeSelf());
    // Trimmed, put in capitals and with GB turned into UK, " gb " is saved as "UK". The manager,
    // the store and the input field must all show that form.
    Type(*panel, "ModeCheatInput", " gb ");
    Press(*panel, "ApplyModeCheat");
    EXPECT_EQ(MediationManager::GeoCode(), "UK");
    EXPECT_EQ(Store().GetString("GeoCode"), "UK");
    EXPECT_EQ(panel->_modeCheatInput->text(), "UK");
    EXPECT_EQ(Feedback(*panel),
              "<color=#67E8F9><b>OK</b></color>  Saved GeoCode = 'UK' for Geo interval resolution.");

    Type(*panel, "ModeCheatInput", "   ");
    Press(*panel, "ApplyModeCheat");
    EXPECT_EQ(Feedback(*panel), "<color=#F87171><b>ERROR</b></color>  Country code cannot be empty.");
    // The refused blank leaves the code saved before it.
    EXPECT_EQ(MediationManager::GeoCode(), "UK");

    // The rule changed elsewhere before the card followed it.
    Store().SetInt("ads_interval_option", 1);
    // The card is still on screen from the geo rule, but the press goes by the option now stored
    // and refuses. The refresh further down is what hides the card.
    Press(*panel, "ApplyModeCheat");
    EXPECT_EQ(Feedback(*panel),
              "<color=#F87171><b>ERROR</b></color>  Select Geo or Active Day mode before using this cheat.");
    panel->RefreshStatus();
    EXPECT_FALSE(panel->_modeCheatCard->gameObject().activeSelf());

    Press(*panel, "Option3");
    EXPECT_EQ(panel->_modeCheatTitle->text(), "ACTIVE DAY CHEAT");
    EXPECT_FALSE(panel->_validateGeoButton->gameObject().activeSelf());
    // The same input and button now serve the active-day rule, with its own check and message. A
    // negative day is refused before the state of Metricove matters.
    Type(*panel, "ModeCheatInput", "-2");
    Press(*panel, "ApplyModeCheat");
    EXPECT_EQ(Feedback(*panel),
              "<color=#F87171><b>ERROR</b></color>  Active Day must be an integer greater than or equal to 0.");
    // A valid number this time, yet still refused, since a day cannot be saved while Metricove is
    // not ready.
    Type(*panel, "ModeCheatInput", "7");
    Press(*panel, "ApplyModeCheat");
    EXPECT_EQ(Feedback(*panel),
              "<color=#F87171><b>ERROR</b></color>  Metricove is not ready; Active Day was not changed.");
    // This call is the only thing that changes between the two presses. The field still holds 7,
    // so the same press now succeeds.
    Metricove::Instance();
    Press(*panel, "ApplyModeCheat");
    EXPECT_EQ(Feedback(*panel), "<color=#67E8F9><b>OK</b></color>  Saved actual Active Day = 7.");
    EXPECT_EQ(Metricove::Data().ActiveDay, 7);
    // Saving the day also sets the last active date to today, so the two must be checked together.
    EXPECT_EQ(Metricove::Data().LastActiveDate, platform::DateTime::Today());
}

// One country under two tiers is named; twice under one tier is valid; an unreadable list says so.
TEST_F(Z80AdsDevPanelTest, GeoTierListCheckNamesCountriesUnderTwoTiers) {
    struct Case {
        const char* list;
        const char* verdict;
    };
    // The first list repeats two countries across tiers: FR in tier2 and tier3, and UK as "gb" in
    // tier1 and "uk" in tier2. They are named in alphabetical order, not in the order found. In
    // the second, "US" and "us" share a tier and count once, which with DE makes 2. The first two
    // rows are used again by index below, so their order matters.
    const Case cases[] = {
        {R"({"tier1":["US","gb"],"tier2":["uk","DE","fr"],"tier3":["FR"]})",
         "INVALID geo_tier_list: duplicated across tiers: FR, UK"},
        {R"({"tier1":["US","us"],"tier2":["DE"]})", "VALID geo_tier_list: 2 unique countries."},
        {"tiers: none", "INVALID geo_tier_list: parser could not read the value."},
    };
    for (const Case& c : cases) EXPECT_EQ(Z80AdsDevPanel::ValidateGeoTierList(std::string_view(c.list)), c.verdict);

    // The button checks the remote value in force.
    Z80AdsDevPanel* panel = MakePanel();
    Press(*panel, "Option2");
    // Stored directly, after the page has opened, so the button must read the store when pressed
    // and not a value kept from before.
    Store().SetString("geo_tier_list", cases[0].list);
    Press(*panel, "ValidateGeo");
    EXPECT_EQ(Feedback(*panel), std::string("<color=#F87171><b>ERROR</b></color>  ") + cases[0].verdict);
    Store().SetString("geo_tier_list", cases[1].list);
    Press(*panel, "ValidateGeo");
    // The same button on the same page now gives the valid verdict: the text matches that of the
    // check itself, and only the label in front changes from ERROR to OK.
    EXPECT_EQ(Feedback(*panel), std::string("<color=#67E8F9><b>OK</b></color>  ") + cases[1].verdict);
}

}  // namespace
