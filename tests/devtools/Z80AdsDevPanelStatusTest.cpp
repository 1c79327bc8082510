// The ads developer page's live texts: escaping and shortening of values, the summary without a
// mediation manager, the matched tier, the daily progress across local midnight, and the refresh
// that runs on real time while shown and stops on hide.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/rules/AdsIntervalResolver.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "devtools/Z80AdsDevPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// A control of the page: the daily layout holds it directly, the interval layout in its scroll
// content.
platform::Transform* FindControl(Z80AdsDevPanel& panel, const std::string& name) {
    // A direct child wins. The longer path is tried only when there is none, and the result is
    // null when neither place has the name.
    if (platform::Transform* direct = panel.transform().Find(name)) return direct;
    return panel.transform().Find("IntervalViewport/IntervalContent/" + name);
}

// The defaults the expected texts rest on: the interval of 25 shows as "25s" in the summary, and
// the first number of "3,2" is the 3 in "2 / 3 interstitials". The pieces join into one literal,
// so every row but the last must end in a comma.
constexpr const char* kRows =
    R"({"VariableName": "ads_interval", "Type": 0, "DefaultValue": "25"},)"
    R"({"VariableName": "ads_interval_option", "Type": 0, "DefaultValue": "0"},)"
    R"({"VariableName": "ads_interval_geo_based", "Type": 2, "DefaultValue": ""},)"
    R"({"VariableName": "geo_tier_list", "Type": 2, "DefaultValue": ""},)"
    R"({"VariableName": "inter_no_ads_option", "Type": 1, "DefaultValue": "true"},)"
    R"({"VariableName": "inter_no_ads_daily_count", "Type": 2, "DefaultValue": "3,2"})";

class Z80AdsDevPanelStatusTest : public ::testing::Test {
  protected:
    // Undoes the static state that tests change, such as the time scale and the device clock. It
    // is done here and not at the end of a test, so a test that stops at a failed ASSERT does not
    // pass a paused or shifted clock on to the next.
    void TearDown() override {
        GameData::Install(nullptr);
        AdsInitializationDiagnostics::Reset();
        AdsIntervalResolver::ResetCache();
        platform::Time::SetTimeScale(1);
        platform::DeviceClock::Reset();
        engine.reset();
        platform::Services::Reset();
    }
    // Chooses between the two page layouts, both driven by the same panel type. The page is made
    // under a canvas, and the returned pointer is only borrowed from it.
    Z80AdsDevPanel* MakePanel(bool daily) {
        platform::GameObject* canvas = platform::GameObject::Create("DevCanvas");
        canvas->AddComponent<platform::Canvas>();
        platform::GameObject* page = platform::GameObject::Create("Z80AdsDevPanel", &canvas->transform());
        if (daily) {
            Z80AdsDevPanel::BuildPageDaily(*page);
        } else {
            Z80AdsDevPanel::BuildPage(*page);
        }
        return page->GetComponent<Z80AdsDevPanel>();
    }
    static void Press(Z80AdsDevPanel& panel, const std::string& name) {
        platform::Transform* child = FindControl(panel, name);
        ASSERT_NE(child, nullptr) << name;
        child->gameObject().GetComponent<platform::Button>()->Press();
    }
    static std::string Line(const std::string& text, int number) {
        size_t start = 0;
        for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }

    // Both directories must be declared before the engine, whose initializer below already uses
    // their paths.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine = test::EngineWithTable(data.path(), resources.path(), kRows);
};

TEST_F(Z80AdsDevPanelStatusTest, EscapesAndShortensValuesForRichText) {
    using P = Z80AdsDevPanel;
    EXPECT_EQ(P::EscapeRichText(std::nullopt), "<empty>");
    EXPECT_EQ(P::EscapeRichText(""), "<empty>");
    // "&" goes first, so the entities of "<" and ">" are not escaped again.
    EXPECT_EQ(P::EscapeRichText("a&b<c>d&lt;"), "a&amp;b&lt;c&gt;d&amp;lt;");

    const std::string longValue(100, 'x');
    // The limit includes the three dots: 92 characters and "..." make 95. A value of exactly 95 is
    // left whole.
    EXPECT_EQ(P::CompactValue(longValue, 95), std::string(92, 'x') + "...");
    EXPECT_EQ(P::CompactValue(std::string(95, 'y'), 95), std::string(95, 'y'));
    // The ends are trimmed and each line-break character inside becomes a space of its own, so
    // "\r\n" leaves two.
    EXPECT_EQ(P::CompactValue(" a\r\nb\n ", 95), "a  b");
    EXPECT_EQ(P::CompactValue(std::nullopt, 95), "<empty>");

    // A last error is shortened, then escaped: it cannot open a tag of the pipeline text.
    AdsInitializationDiagnostics::MarkFailure("Interstitial load", "<b>no fill</b>");
    const std::string pipeline = P::BuildAdsInitializationStatus();
    EXPECT_NE(pipeline.find("<color=#F1C46B>Interstitial load: &lt;b&gt;no fill&lt;/b&gt;</color>"), std::string::npos);
    EXPECT_NE(pipeline.find("<b>Failed</b>"), std::string::npos);
}

TEST_F(Z80AdsDevPanelStatusTest, CooldownSecondsRoundLeftUpAndElapsedDown) {
    struct Case {
        float seconds;
        int64_t left, elapsed;
    };
    // Time left is rounded up, so it reads 0 only when nothing is left: 0.2 s shows as 1 left and
    // 0 elapsed, 59.9 s as 60 and 59. Whole numbers come out the same both ways.
    for (const Case& c : {Case{0.2f, 1, 0}, Case{59.9f, 60, 59}, Case{0, 0, 0}, Case{3, 3, 3}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Z80AdsDevPanel::WholeSecondsLeft(c.seconds), c.left);
        EXPECT_EQ(Z80AdsDevPanel::WholeSecondsElapsed(c.seconds), c.elapsed);
    }
}

// Without a mediation manager the summary is amber "MEDIATION OFF" with the whole interval left;
// in geo mode the matched tier is "Ambiguous" for a country under two tiers, else "Fallback".
TEST_F(Z80AdsDevPanelStatusTest, SummaryWithoutMediationAndTheMatchedTier) {
    // The list names one country twice under different spellings, "GB" in tier1 and "uk" in tier2,
    // which is what makes it ambiguous below.
    engine->Store()->SetString("geo_tier_list", R"({"tier1":["US","GB"],"tier2":["uk","DE"]})");
    Z80AdsDevPanel* panel = MakePanel(false);
    const std::string summary = panel->_statusText->text();
    EXPECT_NE(Line(summary, 1).find("<color=#F1C46B><b>MEDIATION OFF</b></color>"), std::string::npos);
    EXPECT_NE(Line(summary, 1).find("<color=#76F3DD><b>[REMOTE]</b></color>"), std::string::npos);
    EXPECT_EQ(Line(summary, 2), "<size=50.4><b>25s</b></size> <color=#8FA1BA>cooldown</color>       "
                                "<size=43.2><color=#F1C46B><b>25s remaining</b></color></size>");
    EXPECT_NE(Line(summary, 3).find("ELAPSED</color> <b>0s</b>"), std::string::npos);
    EXPECT_NE(Line(summary, 3).find("REWARD BLOCK</color> <b>0s</b>"), std::string::npos);
    EXPECT_NE(Line(summary, 3).find("<b>NOT READY</b>"), std::string::npos);
    // No country code has been stored yet, so the field shows the placeholder for an empty value.
    EXPECT_NE(Line(summary, 4).find("COUNTRY <empty>"), std::string::npos);

    // The code is trimmed, its case is ignored and GB counts as UK, so " gb " matches the entries
    // of both tiers. "de" matches only tier2.
    EXPECT_EQ(Z80AdsDevPanel::GetCountryTier(" gb "), "Ambiguous");
    EXPECT_EQ(Z80AdsDevPanel::GetCountryTier("de"), "tier2");
    EXPECT_EQ(Z80AdsDevPanel::GetCountryTier("VN"), "Fallback");
    engine->Store()->SetString("geo_tier_list", "not a list");
    // DE was found a moment ago; with a list that cannot be parsed it falls back and does not
    // fail.
    EXPECT_EQ(Z80AdsDevPanel::GetCountryTier("DE"), "Fallback");

    // The readable list has to be back, and the country stored, before the button is pressed,
    // because the page's texts are checked right after the press.
    engine->Store()->SetString("geo_tier_list", R"({"tier1":["US","GB"],"tier2":["uk","DE"]})");
    engine->Store()->SetString("GeoCode", "UK");
    Press(*panel, "Option2");
    EXPECT_NE(Line(panel->_remoteDebugText->text(), 2).find("MATCHED TIER</color> <color=#F1C46B><b>Ambiguous</b>"),
              std::string::npos);
    // The same label read [REMOTE] when the page opened; choosing the rule on the page turned it
    // into [LOCAL].
    EXPECT_NE(panel->_statusText->text().find("<color=#C4B5FD><b>[LOCAL]</b></color>"), std::string::npos);
}

// The daily texts follow today's progress; the first refresh after local midnight starts the
// count over at the first threshold.
TEST_F(Z80AdsDevPanelStatusTest, DailyCountRestartsAfterLocalMidnight) {
    // An hour before midnight, so the two-hour step further down lands at 01:00 on the next day.
    platform::DeviceClock::SetUtcNow(platform::DateTime::Today().AddHours(23));
    Z80AdsDevPanel* panel = MakePanel(true);
    EXPECT_EQ(panel->_statusText->text(),
              "<color=#F1C46B><b>TODAY'S NO-ADS STATUS</b></color>\n<size=36><b>GameData unavailable</b></size>");
    Press(*panel, "RecordInterstitial");
    EXPECT_EQ(panel->_feedbackText->text(),
              "<color=#F87171><b>ERROR</b></color>  Cannot record: GameData is unavailable.");

    // Installed while the page is already open: the same panel must pick the data up without being
    // built again.
    GameData::Install(GameData::CreateGameData());
    auto* count = panel->_recordCountInput;
    // One value below the range, one above it and one that is no number; all get the same message.
    for (const char* refused : {"0", "1001", "many"}) {
        count->SetText(refused);
        Press(*panel, "RecordInterstitial");
        EXPECT_EQ(panel->_feedbackText->text(),
                  "<color=#F87171><b>ERROR</b></color>  Record count must be between 1 and 1000.")
            << refused;
    }
    count->SetText("2");
    Press(*panel, "RecordInterstitial");
    EXPECT_EQ(panel->_feedbackText->text(),
              "<color=#67E8F9><b>OK</b></color>  Recorded 2 successful normal interstitial(s).");
    // The 3 is the first of the two numbers in the default "3,2".
    EXPECT_EQ(Line(panel->_dailyProgressText->text(), 2),
              "<color=#8FA1BA>2 / 3 interstitials recorded today</color>");

    platform::DeviceClock::Advance(platform::TimeSpan::FromHours(2));
    // Nothing is recorded after midnight; the refresh alone has to notice the new day and bring
    // the count back to 0.
    panel->RefreshStatus();
    EXPECT_EQ(Line(panel->_dailyProgressText->text(), 2),
              "<color=#8FA1BA>0 / 3 interstitials recorded today</color>");
    EXPECT_NE(panel->_statusText->text().find("<b>ENABLED</b>"), std::string::npos);

    Press(*panel, "DisableDaily");
    EXPECT_EQ(panel->_dailyEnabledInput->text(), "false");
    EXPECT_NE(panel->_statusText->text().find("<b>DISABLED</b>"), std::string::npos);
    EXPECT_NE(panel->_statusText->text().find("<color=#76F3DD>LOCAL</color>"), std::string::npos);
}

// Every quarter second of real time while shown, also with the game paused; none after a hide;
// a new show refreshes at once and starts one routine again.
TEST_F(Z80AdsDevPanelStatusTest, RefreshRunsOnRealTimeWhileShownAndStopsOnHide) {
    // Set before the page is made, so its refresh routine starts with game time already standing
    // still.
    platform::Time::SetTimeScale(0);
    Z80AdsDevPanel* panel = MakePanel(false);
    ASSERT_TRUE(panel->IsStatusRefreshRunning());
    // Opening the page may already have refreshed it, so later counts are taken relative to this
    // one.
    const int shown = panel->refreshCount();
    // The counts fit frames of a sixtieth of a second: 14 frames are about 0.23 s, just short of a
    // quarter, and two more bring 0.27 s and the first refresh. Another 15 make 0.52 s and the
    // second.
    engine->RunFrames(14);
    EXPECT_EQ(panel->refreshCount(), shown);
    engine->RunFrames(2);
    EXPECT_EQ(panel->refreshCount(), shown + 1);
    engine->RunFrames(15);
    EXPECT_EQ(panel->refreshCount(), shown + 2);

    panel->gameObject().SetActive(false);
    EXPECT_FALSE(panel->IsStatusRefreshRunning());
    const int hidden = panel->refreshCount();
    // About a second, in which a routine still running would have refreshed several times.
    engine->RunFrames(60);
    EXPECT_EQ(panel->refreshCount(), hidden);

    panel->gameObject().SetActive(true);
    // Checked before a frame runs, so this refresh must come from showing the page and not from
    // the timer.
    EXPECT_EQ(panel->refreshCount(), hidden + 1);
    EXPECT_TRUE(panel->IsStatusRefreshRunning());
    engine->RunFrames(16);
    // Exactly one more: if the routine from before the hide were still alive next to the new one,
    // the count would rise by two.
    EXPECT_EQ(panel->refreshCount(), hidden + 2);
}

}  // namespace
