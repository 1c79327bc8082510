/*
 * Checks how a remote schedule text becomes a background picture on the loading and home screens.
 * The first tests feed plain values to the parsers, the yearly window check and the resolver, so
 * they need no engine. The GameThemeServiceTest fixture then writes theme assets to a temporary
 * folder, stores a schedule and freezes the clock before it calls the service. The service keeps
 * its decision in static state, so the schedule, clock and network must be set before its first
 * use, and ResetStatics stands for a new run. The last tests read the shipped schedule and art,
 * and check the names derived from a theme type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/time/TrustTimeProvider.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeFrameBackground.h"
#include "home/theme/GameThemeData.h"
#include "home/theme/GameThemeRemoteConfig.h"
#include "home/theme/GameThemeResolver.h"
#include "home/theme/GameThemeSchedule.h"
#include "home/theme/GameThemeService.h"
#include "home/widgets/LoadingFrameBackground.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/json/Json.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "remote_config/CV_RemoteConfig.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::NetworkReachability;

// With the time left out this is midnight, the first second of the day. The window tests pair it
// with 23:59:59 to probe both sides of an edge.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// The value is limited, not the number of digits: "001-031" gives 31 January, while "4-31" is
// refused because April has 30 days. No year is known at this point, so 29 February has to be
// accepted here and is fitted to the year later.
TEST(GameThemeMonthDay, ParsesOnlyTrimmedDashedDigitPairsWithinALeapYear) {
    struct Case {
        const char* text;
        std::optional<MonthDay> expected;
    };
    const std::vector<Case> cases = {
        {"12-20", MonthDay{12, 20}},
        {"  02-29\t", MonthDay{2, 29}},  // blanks around the whole text; 29 February is a day
        {"001-031", MonthDay{1, 31}},    // leading zeros
        {"4-30", MonthDay{4, 30}},
        {"13-1", std::nullopt},
        {"0-5", std::nullopt},
        {"1-0", std::nullopt},
        {"2-30", std::nullopt},
        {"4-31", std::nullopt},
        {"1-2-3", std::nullopt},
        {"1 -2", std::nullopt},
        {"1- 2", std::nullopt},
        {"+1-2", std::nullopt},
        {"-1-2", std::nullopt},
        {"12", std::nullopt},
        {"12-", std::nullopt},
        {"", std::nullopt},
        {"a-b", std::nullopt},
        {"1.5-2", std::nullopt},
        {"99999999999-1", std::nullopt},  // no overflow into a small month
        {"\xEF\xBC\x91-\xEF\xBC\x92", std::nullopt},  // full-width digits are not digits here
    };
    // The quotes around the text make blank and empty inputs visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(ParseMonthDay(c.text), c.expected) << '"' << c.text << '"';
}

// A window whose start falls later in the year than its end runs across the new year: 12-20 to
// 01-05 holds on 31 December and 1 January but not on 1 July. The end day counts in full, so 5
// January 23:59:59 is inside and 6 January 00:00 is outside. 2027 is a common year and 2028 a leap
// year, which is why 28 February is inside the 2-29 window in the first and outside it in the
// second.
TEST(GameThemeSchedule, WindowsAreInclusiveWrapTheYearAndClampLeapDays) {
    struct Case {
        const char* start;
        const char* end;
        DateTime at;
        bool active;
    };
    const std::vector<Case> cases = {
        // Over the new year, 20 December through 5 January.
        {"12-20", "01-05", Utc(2026, 12, 19, 23, 59, 59), false},
        {"12-20", "01-05", Utc(2026, 12, 20), true},
        {"12-20", "01-05", Utc(2026, 12, 31, 23, 59, 59), true},
        {"12-20", "01-05", Utc(2027, 1, 1), true},
        {"12-20", "01-05", Utc(2027, 1, 5, 23, 59, 59), true},
        {"12-20", "01-05", Utc(2027, 1, 6), false},
        {"12-20", "01-05", Utc(2027, 7, 1), false},
        // 29 February to 1 March starts on 28 February in a common year.
        {"2-29", "3-1", Utc(2027, 2, 27, 23, 59, 59), false},
        {"2-29", "3-1", Utc(2027, 2, 28), true},
        {"2-29", "3-1", Utc(2027, 3, 1, 23, 59, 59), true},
        {"2-29", "3-1", Utc(2027, 3, 2), false},
        {"2-29", "3-1", Utc(2028, 2, 28, 12), false},
        {"2-29", "3-1", Utc(2028, 2, 29), true},
        // Ending on 29 February ends with 28 February in a common year.
        {"1-1", "2-29", Utc(2027, 2, 28, 23, 59, 59), true},
        {"1-1", "2-29", Utc(2027, 3, 1), false},
        // One day.
        {"7-4", "7-4", Utc(2026, 7, 4, 12), true},
        {"7-4", "7-4", Utc(2026, 7, 5), false},
        // A bad text on either side makes the window inactive.
        {"13-1", "12-31", Utc(2026, 6, 1), false},
        {"1-1", "12-32", Utc(2026, 6, 1), false},
        {"1-1", "", Utc(2026, 6, 1), false},
    };
    for (const Case& c : cases) {
        // The schedule holds the raw texts, so building one from a bad date succeeds. The bad date
        // only shows when IsActiveAt answers false.
        const GameThemeSchedule schedule{"theme_autumn", c.start, c.end};
        EXPECT_EQ(schedule.IsActiveAt(c.at), c.active) << c.start << " .. " << c.end << " at " << c.at.ToString("o");
    }
}

TEST(GameThemeRemoteConfig, ParseLogsBadTextsAndKeepsDefaults) {
    platform::ScopedLogCapture log;
    EXPECT_FALSE(GameThemeRemoteConfig::Parse("  \n").has_value());
    EXPECT_EQ(log->Entries().size(), 0u) << "a blank value is no config, without a warning";

    // A text cut off in the middle is not JSON at all and gets its own warning, apart from the one
    // for valid JSON of the wrong shape below.
    EXPECT_FALSE(GameThemeRemoteConfig::Parse("{\"theme_system_enabled\": tru").has_value());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[GameTheme] Invalid remote config json: "));

    // Each of these is valid JSON with one wrong type: an array as the root, a number for the
    // switch, an object for the list, a number as a list entry, a number as an id. One bad entry
    // rejects the whole config, not just that entry.
    for (const char* text : {"[1, 2]", "{\"theme_system_enabled\": 1}", "{\"themes\": {}}", "{\"themes\": [3]}",
                             "{\"themes\": [{\"theme_id\": 5}]}"}) {
        // Without this, the message logged for an earlier text would satisfy the check for the
        // next one.
        log->Clear();
        EXPECT_FALSE(GameThemeRemoteConfig::Parse(text).has_value()) << text;
        EXPECT_TRUE(log->Contains("[GameTheme] Cannot read remote config: ")) << text;
    }

    // An empty object is a real config with the switch off and no themes, unlike the blank text
    // above, which gives no config.
    const auto empty = GameThemeRemoteConfig::Parse("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->theme_system_enabled);
    EXPECT_TRUE(empty->themes.empty());

    // Dates stay texts (a reader that took them for dates would reject "02-29" in 2027).
    const auto config = GameThemeRemoteConfig::Parse(
        R"({"theme_system_enabled": true, "themes": [null, {"theme_id": " theme_autumn ", "start_utc": "02-29",
            "end_utc": "3-1", "extra": 1}]})");
    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(config->theme_system_enabled);
    // The null entry keeps its place as an empty optional, so the list has two elements and the
    // theme sits at index 1. Code that walks the list must test each entry before reading it. The
    // unknown field "extra" does not reject the config.
    ASSERT_EQ(config->themes.size(), 2u);
    EXPECT_FALSE(config->themes[0].has_value());
    // The parser keeps the blanks around the id. Trimming happens in the resolver, whose test
    // below expects trimmed ids.
    EXPECT_EQ(config->themes[1]->theme_id, " theme_autumn ");
    EXPECT_EQ(config->themes[1]->start_utc, "02-29");
}

// List order is the priority. On 20 October both the theme_halloween and theme_autumn windows are
// open, and the earlier entry wins if its art exists. The blank id has a window covering the whole
// year, so only its id can rule it out.
TEST(GameThemeResolver, FirstActiveWindowWithCompleteArtWins) {
    GameThemeRemoteConfig config;
    config.theme_system_enabled = true;
    config.themes = {
        std::nullopt,
        GameThemeSchedule{"   ", "1-1", "12-31"},               // blank id
        GameThemeSchedule{"theme_summer", "6-1", "8-31"},        // not active in autumn
        GameThemeSchedule{" theme_halloween ", "10-1", "11-5"},  // art may be missing
        GameThemeSchedule{"theme_autumn", "9-1", "11-30"},
    };
    const DateTime october = Utc(2026, 10, 20);
    struct Case {
        const char* name;
        std::optional<GameThemeRemoteConfig> config;
        bool online;
        std::vector<std::string> withArt;
        std::optional<std::string> expected;
        // The ids the resolver is expected to ask about. The list is empty for the offline,
        // switched-off and no-config cases, which shows that the art lookup is not reached there.
        // In "first wins" it stops after one id, so later themes are not looked up once a match is
        // found.
        std::vector<std::string> asked;
    };
    GameThemeRemoteConfig off = config;
    off.theme_system_enabled = false;
    const std::vector<Case> cases = {
        {"first wins", config, true, {"theme_halloween", "theme_autumn"}, "theme_halloween", {"theme_halloween"}},
        {"missing art: next", config, true, {"theme_autumn"}, "theme_autumn", {"theme_halloween", "theme_autumn"}},
        {"no art at all", config, true, {}, std::nullopt, {"theme_halloween", "theme_autumn"}},
        {"offline", config, false, {"theme_autumn"}, std::nullopt, {}},
        {"switched off", off, true, {"theme_autumn"}, std::nullopt, {}},
        {"no config", std::nullopt, true, {"theme_autumn"}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // The callback stands in for loading the art: it records every question and answers from
        // the case's own list, so the test needs no files.
        const auto id = GameThemeResolver::ResolveThemeId(c.config, october, c.online, [&](const std::string& themeId) {
            asked.push_back(themeId);
            return std::find(c.withArt.begin(), c.withArt.end(), themeId) != c.withArt.end();
        });
        EXPECT_EQ(id, c.expected) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name << ": the trimmed ids of active windows, in order";
    }
}

// A resource folder with theme assets, a remote table that knows the schedule's key, a frozen
// device clock and a settable network.
class GameThemeServiceTest : public ::testing::Test {
  protected:
    // The theme files are written before the engine is built on that folder. Resetting the statics
    // matters because the service locks its choice for the whole process, so a decision made in
    // one test would otherwise carry over into the next.
    void SetUp() override {
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        WriteTheme("theme_autumn", R"({"themeType": 1, "themeId": "Theme_Autumn",
            "homeBackground": "AutumnTheme_Home_BGR", "loadingBackground": "AutumnTheme_Loading_BGR"})");
        // This asset lacks the loading picture, and the next one carries an id that differs from
        // its file name. Both must be refused as a whole. The theme_autumn asset names itself
        // "Theme_Autumn" and is still accepted, so the id comparison ignores case.
        WriteTheme("theme_half", R"({"themeType": 1, "themeId": "theme_half", "homeBackground": "Half_Home"})");
        WriteTheme("theme_renamed", R"({"themeType": 1, "themeId": "theme_other",
            "homeBackground": "A", "loadingBackground": "B"})");
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "theme_refresh_system", "Type": 2, "DefaultValue": ""})");
        platform::DeviceClock::SetUtcNow(Utc(2026, 10, 20, 12));
        GameThemeService::ResetStatics();
    }
    void TearDown() override {
        GameThemeService::ResetStatics();
        engine.reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void WriteTheme(const std::string& id, const std::string& json) {
        const auto file = resources.path() / "GameTheme" / "Themes" / (id + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // Writes straight to the device store, so the engine must exist. A call made after the service
    // has locked changes nothing until ResetStatics.
    void SetSchedule(const std::string& json) { engine->Store()->SetString("theme_refresh_system", json); }
    // A background as the screens make it: the picture on an inactive child.
    platform::Image* MakeBackground(const char* name) {
        auto* root = platform::GameObject::Create(name);
        auto* child = platform::GameObject::Create("Picture", &root->transform());
        child->SetActive(false);
        auto* image = child->AddComponent<platform::Image>();
        // This name marks an untouched picture: if it is still there after an apply call, no theme
        // was put on.
        image->SetSprite("Default_BGR");
        return image;
    }

    // Members are destroyed in reverse order, so both folders outlive the engine that was built on
    // them.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

// Open from 1 September through 30 November, so the fixture's clock, 20 October, lies inside it.
constexpr const char* kAutumnSchedule =
    R"({"theme_system_enabled": true, "themes": [{"theme_id": "theme_autumn", "start_utc": "9-1", "end_utc": "11-30"}]})";

TEST_F(GameThemeServiceTest, FirstUseDecidesAndLocksForTheRun) {
    SetSchedule(kAutumnSchedule);
    platform::Image* loading = MakeBackground("Loading");
    // The call gets the root object, not the image, so the service has to find the picture on the
    // inactive child by itself.
    GameThemeService::ApplyLoadingBackground(&loading->transform().parent()->gameObject());
    EXPECT_TRUE(GameThemeService::IsLocked());
    EXPECT_EQ(GameThemeService::ActiveThemeId(), "theme_autumn");
    EXPECT_EQ(loading->sprite(), "AutumnTheme_Loading_BGR") << "the first image, inactive ones included";
    EXPECT_TRUE(log->Contains("[GameTheme] Session locked with theme 'theme_autumn'"));

    // Nothing that changes later moves the decision: schedule, network, date.
    SetSchedule("{}");
    // Each of the three changes would be enough to refuse the theme if the service decided again:
    // "{}" leaves the switch off, the network is gone, and 1 March is outside the window.
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    platform::DeviceClock::SetUtcNow(Utc(2027, 3, 1));
    platform::Image* home = MakeBackground("Home");
    GameThemeService::ApplyHomeBackground(&home->transform().parent()->gameObject());
    EXPECT_EQ(home->sprite(), "AutumnTheme_Home_BGR");
    EXPECT_FALSE(GameThemeService::ShouldShowHomeMascot());
    GameThemeService::ApplyHomeBackground(nullptr);  // no object: nothing, no crash
    EXPECT_EQ(log->CountContaining("[GameTheme] Session locked"), 1);

    // A new run decides again: offline now, so no theme, the default art and the mascot.
    GameThemeService::ResetStatics();
    // After the reset this call is the first use, so asking about the mascot makes and locks the
    // decision just as applying a background does.
    EXPECT_TRUE(GameThemeService::ShouldShowHomeMascot());
    EXPECT_EQ(GameThemeService::ActiveThemeId(), std::nullopt);
    platform::Image* plain = MakeBackground("Plain");
    GameThemeService::ApplyHomeBackground(&plain->transform().parent()->gameObject());
    EXPECT_EQ(plain->sprite(), "Default_BGR");
    EXPECT_TRUE(log->Contains("[GameTheme] Session locked with theme 'default'"));
}

TEST_F(GameThemeServiceTest, BrokenSchedulesAndAssetsFallBackToNoTheme) {
    struct Case {
        const char* name;
        std::string schedule;
        const char* warning;
    };
    // The window covers the whole year, so the date cannot be the reason a theme is refused. Only
    // the id or its asset can.
    auto window = [](const std::string& id) {
        return R"({"theme_system_enabled": true, "themes": [{"theme_id": ")" + id +
               R"(", "start_utc": "1-1", "end_utc": "12-31"}]})";
    };
    const std::vector<Case> cases = {
        {"not JSON", "{themes", "[GameTheme] Invalid remote config json: "},
        {"no art in the build", window("theme_winter"), "[GameTheme] Missing Resources/GameTheme/Themes/theme_winter"},
        {"one picture", window("theme_half"), "[GameTheme] Theme asset 'theme_half' has mismatched id or missing sprites"},
        {"asset names another id", window("theme_renamed"),
         "[GameTheme] Theme asset 'theme_renamed' has mismatched id or missing sprites"},
        // Remote text that would climb out of the theme folder, or is not lower case, never
        // reaches a resource path.
        {"path in the id", window("../Configs/GeneralConfig"), "[GameTheme] Refused a theme id"},
        {"capitals in the id", window("Theme_Autumn"), "[GameTheme] Refused a theme id"},
    };
    for (const Case& c : cases) {
        // Both resets are needed for each case: a locked service would not read the next schedule,
        // and old log lines could satisfy the next check.
        GameThemeService::ResetStatics();
        log->Clear();
        SetSchedule(c.schedule);
        EXPECT_TRUE(GameThemeService::ShouldShowHomeMascot()) << c.name;
        EXPECT_EQ(GameThemeService::ActiveThemeId(), std::nullopt) << c.name;
        EXPECT_TRUE(log->Contains(c.warning)) << c.name;
        // A path beginning with a dot after the themes folder would mean that
        // "../Configs/GeneralConfig" had got as far as a resource lookup.
        EXPECT_FALSE(log->Contains("[GameTheme] Missing Resources/GameTheme/Themes/.")) << c.name;
        EXPECT_EQ(log->Count(platform::LogType::Error), 0) << c.name << ": no failure is more than a warning";
    }
}

TEST_F(GameThemeServiceTest, TrustedTimeDecidesOverTheDeviceClock) {
    // The device says July; the trusted time (the stored forward-only mark) says October.
    platform::DeviceClock::SetUtcNow(Utc(2026, 7, 1));
    // The mark is stored before the provider is first asked for. 1 July is outside the autumn
    // window and 20 October inside it, so an active theme proves which of the two times was used.
    engine->Store()->SetString(TrustTimeProvider::PAYLOAD_KEY,
                               "{\"lastUpdateTimeUnix\":" +
                                   std::to_string(Utc(2026, 10, 20).ToUnixTimeSeconds()) + "}");
    SetSchedule(kAutumnSchedule);
    ASSERT_NE(TrustTimeProvider::Instance(), nullptr);
    EXPECT_FALSE(GameThemeService::ShouldShowHomeMascot());
    EXPECT_EQ(GameThemeService::ActiveThemeId(), "theme_autumn");
}

// The screens as the game builds them: the loading screen's background decides, the home
// background follows, each picture on the image of its default template.
TEST_F(GameThemeServiceTest, TheLoadingAndHomeBackgroundsWearTheTheme) {
    // Templates are registered globally, not per engine. The destructor takes them out again at
    // the end of the test body, before TearDown destroys the engine, so later tests do not find
    // them.
    struct Registered {
        Registered() {
            LoadingFrameBackground::RegisterTemplate();
            HomeFrame::RegisterTemplates();
        }
        ~Registered() {
            for (const char* key : {UIOptionUtils::LoadingBackgroundPath, UIOptionUtils::HomeBackgroundPath,
                                    HomeFrame::TemplateName})
                platform::Templates::Unregister(key);
        }
    } registered;
    SetSchedule(kAutumnSchedule);
    auto* loading = platform::GameObject::Create("LoadingBackground")->AddComponent<LoadingFrameBackground>();
    auto* home = platform::GameObject::Create("HomeBackground")->AddComponent<HomeFrameBackground>();
    // Set before the tick below, so that the component has its parent when the engine first runs
    // it.
    home->parent = &home->transform();
    engine->Tick();
    // Searches inactive children too, and returns a readable text instead of following a null
    // pointer when no image was made.
    auto picture = [](platform::Behaviour* holder) {
        auto* image = holder->GetComponentInChildren<platform::Image>(true);
        return image ? image->sprite() : std::string("no image");
    };
    EXPECT_EQ(picture(loading), "AutumnTheme_Loading_BGR");
    EXPECT_EQ(picture(home), "AutumnTheme_Home_BGR");
    // Two screens, one decision: the second background reuses the locked theme instead of
    // resolving the schedule again.
    EXPECT_EQ(log->CountContaining("[GameTheme] Session locked"), 1);
}

// The schedule the game ships: in the live answer and, the same text, in the default table (a
// first launch reads that before any fetch was stored); its art loads from the shipped folder.
TEST(GameThemeShipped, TheAutumnThemeRunsFromMidOctoberThroughNovember) {
    std::ifstream in(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "RemoteConfig" / "live.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto live = platform::TryParseJson(text, nullptr);
    ASSERT_TRUE(live && live->contains(GameThemeRemoteConfig::RemoteKey));
    const std::string schedule = (*live)[GameThemeRemoteConfig::RemoteKey].get<std::string>();
    // Stays empty if the table has no row for the key, so the comparison below fails in that case
    // as well as when the texts differ.
    std::optional<std::string> builtIn;
    for (const RemoteConfigData& row : CV_RemoteConfig::BuiltInData())
        if (row.VariableName == GameThemeRemoteConfig::RemoteKey) builtIn = row.DefaultValue;
    EXPECT_EQ(builtIn, schedule);

    // Starts before the parse, so a warning from reading the schedule counts in the final check
    // along with any from loading the art.
    platform::ScopedLogCapture log;
    const auto config = GameThemeRemoteConfig::Parse(schedule);
    ASSERT_TRUE(config.has_value());
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    platform::Engine engine(options);
    struct Case {
        DateTime at;
        bool autumn;
    };
    // The edges are one second apart: 14 October 23:59:59 is still without the theme and 15
    // October 00:00 has it. The times are UTC, so players elsewhere see the change at another
    // local hour.
    const std::vector<Case> cases = {
        {Utc(2026, 10, 14, 23, 59, 59), false},
        {Utc(2026, 10, 15), true},
        {Utc(2026, 11, 1, 1), true},  // the month's first launch, 08:00 at UTC+7
        {Utc(2026, 11, 30, 23, 59, 59), true},
        {Utc(2026, 12, 1), false},
        {Utc(2027, 1, 1), false},
        {Utc(2027, 10, 20), true},  // every year
    };
    for (const Case& c : cases) {
        // Uses the real loader as the art check and passes the network as present, so a wrong
        // answer can only come from the dates or from the shipped art.
        const auto id = GameThemeResolver::ResolveThemeId(config, c.at, true, [](const std::string& themeId) {
            return GameThemeResolver::LoadTheme(themeId) != nullptr;
        });
        EXPECT_EQ(id, c.autumn ? std::optional<std::string>("theme_autumn") : std::nullopt) << c.at.ToString("o");
    }
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0) << "the shipped art loads cleanly";
}

// These names are built from the type's name, so renaming the type would change the ids and
// picture names that assets and schedules have to match.
TEST(GameThemeData, NamingConventionsFollowTheTypeName) {
    EXPECT_EQ(GameThemeData::DefaultThemeId(GameThemeType::AutumnTheme), "theme_autumn");
    EXPECT_EQ(GameThemeData::HomeBackgroundName(GameThemeType::AutumnTheme), "AutumnTheme_Home_BGR");
    EXPECT_EQ(GameThemeData::LoadingBackgroundName(GameThemeType::AutumnTheme), "AutumnTheme_Loading_BGR");
    // The derived id has to pass the same check that refuses ids with capitals or path parts.
    // Otherwise a theme using its default id could not be switched on remotely.
    EXPECT_TRUE(GameThemeResolver::IsValidThemeId(GameThemeData::DefaultThemeId(GameThemeType::AutumnTheme)));
}

}  // namespace
