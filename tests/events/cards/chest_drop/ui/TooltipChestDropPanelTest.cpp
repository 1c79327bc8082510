// The chest drop tooltip: its rows for each state of the day, the description, the countdown to
// UTC midnight (and the refresh at midnight in the same frame), the safe-area clamp, and its
// closers with the close event sent only after an open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/cards/chest_drop/ui/ChestDropUiFixture.h"
#include "platform/engine/SystemInfo.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/vip/NoAdsBanner.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using chest_drop_ui_test::ChestDropUiFixture;
using Service = ChestDropService;

// Every test here opens the panel through Tooltip(), which reads it from the bar, so MakeBar has
// to run first. The exception is the countdown format test, which calls a static method and needs
// no bar.
class TooltipChestDropPanelTest : public ChestDropUiFixture {
  protected:
    // The English table is installed after the base set-up and before a test calls MakeBar, so the
    // description tests compare against these two terms and not against shipped wording.
    void SetUp() override {
        ChestDropUiFixture::SetUp();
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before LoadFrom reads the folder.
        std::ofstream(folder / "English.json")
            << R"({"name": "English", "code": "en", "order": 0, "terms": {"CHESTDROP_DESC": "Win in a row",
                  "CHESTDROP_RESET_DESC": "All done today"}})";
        localization.LoadFrom(folder);
        platform::LocalizationManager::SetInstance(&localization);
    }
    void TearDown() override {
        // The instance points at a member of this fixture, so it is cleared here, before the
        // fixture object and its table go away.
        platform::LocalizationManager::SetInstance(nullptr);
        ChestDropUiFixture::TearDown();
    }
    // Each shown row's state: "C" completed (mark shown, name and requirement hidden), "P" in
    // progress, "L" locked (lock shown); hidden rows are left out.
    std::string Rows() {
        // Builds one letter per active row, in list order. The checks inside are non-fatal, so a
        // row whose parts disagree fails the test while the string is still returned for
        // comparison.
        std::string rows;
        for (const auto& row : Tooltip().tierItems) {
            if (!row->gameObject().activeSelf()) continue;
            const bool completed = row->objectCompleted->activeSelf();
            EXPECT_EQ(completed, row->txtComplete->activeSelf());
            EXPECT_EQ(completed, !row->txtName->gameObject().activeSelf());
            EXPECT_EQ(completed, !row->txtWinStreakRequired->gameObject().activeSelf());
            // Completed is decided first, so the lock is looked at only on a row that is not
            // completed.
            rows += completed ? 'C' : row->objectLock->activeSelf() ? 'L' : 'P';
        }
        return rows;
    }
    void Open() { Tooltip().Show(bar->buttonOpenTooltip->transform().position(), false); }

    platform::LocalizationManager localization;
};

// The wins are cumulative over tiers of 1, 2 and 1: win 1 ends the first tier, wins 2 and 3 the
// second, win 4 the third. Three wins therefore give "CCP".
TEST_F(TooltipChestDropPanelTest, RowsFollowTheDaysTiers) {
    struct Case {
        const char* name;
        int wins;
        std::string rows;
        const char* description;
    };
    // Tiers of 1, 2 and 1 wins; the scene has five rows.
    const std::vector<Case> cases = {
        {"a fresh day", 0, "PLL", "Win in a row"},
        {"the first tier done", 1, "CPL", "Win in a row"},
        {"two tiers done", 3, "CCP", "Win in a row"},
        {"every tier done", 4, "CCC", "All done today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved day is dropped before the bar is built, because the bar joins the day as soon
        // as it is enabled.
        FreshDay();
        UseTiers({1, 2, 1});
        MakeBar();
        for (int i = 0; i < c.wins; ++i) {
            Service::HandleWin();
            // A completed tier holds its chest until it is drawn, so the chest is emptied after
            // each win. After a win that completes nothing, such as the second, the loop inside
            // does not run.
            DrawOut();
        }
        Open();
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Tooltip().txtDescription->text(), c.description);
        // Names, requirements and stars as the table gives them.
        ChestDropTierItemView& second = *Tooltip().tierItems[1];
        // In the last two cases this row is completed and its name and requirement are hidden, yet
        // their texts must still be filled in.
        EXPECT_EQ(second.txtName->text(), "Chest 2");
        EXPECT_EQ(second.txtWinStreakRequired->text(), "2");
        EXPECT_EQ(second.frameImage->sprite(), "frame1");
        // Tier index 1 pairs with star level 2, so two stars are lit.
        EXPECT_EQ(std::count_if(second.listStarRarity.begin(), second.listStarRarity.end(),
                                [](const auto& star) { return star->activeSelf(); }),
                  2);
        platform::Object::DestroyImmediate(play);
        // Cleared so that TearDown does not destroy the same object again.
        play = nullptr;
    }
}

// Exactly at midnight a whole day remains, shown as 24:00:00 and not as zero. Fractions are
// dropped: 12:34:56.7 leaves 11:25:03.3, shown as 11:25:03, and the last 0.4 seconds show as
// 00:00:00.
TEST_F(TooltipChestDropPanelTest, CountsDownToUtcMidnightNeverBelowZero) {
    const struct {
        const char* now;
        const char* shown;
    } cases[] = {
        {"2026-08-10T10:00:00Z", "14:00:00"},
        {"2026-08-10T00:00:00Z", "24:00:00"},
        {"2026-08-10T12:34:56.7Z", "11:25:03"},
        {"2026-08-10T23:59:00Z", "00:01:00"},
        {"2026-08-10T23:59:59.6Z", "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TooltipChestDropPanel::FormatTimeToNextReset(At(c.now)), c.shown) << c.now;
}

TEST_F(TooltipChestDropPanelTest, AtMidnightTheRowsAndDescriptionRefreshInTheSameFrame) {
    UseTiers({1, 1});
    SetNow("2026-08-10T23:59:59Z");
    MakeBar();
    Service::HandleWin();
    DrawOut();
    Service::HandleWin();
    DrawOut();
    Open();
    ASSERT_EQ(Rows(), "CC");
    ASSERT_EQ(Tooltip().txtDescription->text(), "All done today");
    SetNow("2026-08-11T00:00:00.2Z");
    // A single frame, so a rows refresh left to a later tick would fail here.
    engine->RunFrames(1);
    // 86399.8 seconds remain at the new time. Rounding to nearest would show 24:00:00, so this
    // also pins the truncation.
    EXPECT_EQ(Tooltip().txtTimeToNextReset->text(), "23:59:59");
    EXPECT_EQ(Rows(), "PL");
    EXPECT_EQ(Tooltip().txtDescription->text(), "Win in a row");
}

TEST_F(TooltipChestDropPanelTest, StaysInsideTheSafeAreaWithItsPadding) {
    platform::Screen::SetSize(1080, 1920);
    platform::Screen::SetSafeArea({30, 60, 1020, 1800});
    MakeBar();
    auto* group = Tooltip().group->GetComponent<platform::RectTransform>();
    // Takes the smallest x of all four corners, so the result does not depend on corner order. It
    // is measured anew on each call, after the panel has moved.
    auto left = [group] {
        platform::Vector3 corners[4];
        group->GetWorldCorners(corners);
        return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    };
    auto top = [group] {
        platform::Vector3 corners[4];
        group->GetWorldCorners(corners);
        return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    };
    // No canvas above it: world space is the screen.
    Tooltip().offset = {0, 0, 0};
    Tooltip().Show({0, 900, 0}, false);
    // The safe area starts at x 30 and the padding is 24, so a panel asked for at x 0 ends with
    // its left edge at 54.
    EXPECT_NEAR(left(), 30 + 24, 0.01);
    // At the top edge it comes down; opened again in the middle it is not moved.
    Tooltip().Show({540, 1900, 0}, false);
    // The safe area's top is 60 + 1800 = 1860, less the padding of 24 gives 1836.
    EXPECT_NEAR(top(), 60 + 1800 - 24, 0.01);
    Tooltip().Show({540, 900, 0}, false);
    // With a zero offset the group lands exactly on the requested point, which shows that the
    // shift from the previous opening is not carried over.
    EXPECT_NEAR(group->position().x, 540, 0.01);
    EXPECT_NEAR(group->position().y, 900, 0.01);
}

TEST_F(TooltipChestDropPanelTest, TheCloseButtonAndTheNoAdsButtonCloseItAndTheCloseEventFollowsAnOpen) {
    backend_test::RunUntilReady(*engine);
    Metricove::Instance();
    MakeBar();
    auto& analytics = platform::Services::EmbeddedAnalytics();
    // Drops whatever was recorded during start-up and while building the bar, so the counts below
    // start from zero. They are not cleared again and add up to the end of the test.
    analytics.ClearRecords();
    Tooltip().Hide();  // closed without an open: no event
    EXPECT_EQ(analytics.Events("feature_close").size(), 0u);

    Open();
    EXPECT_TRUE(Tooltip().btnClose->gameObject().activeSelf());
    EXPECT_EQ(analytics.Events("feature_open").size(), 1u);
    // The event is static, so it is raised here without a banner; the open panel reacts to it.
    NoAdsBanner::OnClickedNoAds.Invoke();
    EXPECT_FALSE(Tooltip().IsShowing());
    EXPECT_FALSE(Tooltip().btnClose->gameObject().activeSelf());
    EXPECT_EQ(analytics.Events("feature_close").size(), 1u);
    NoAdsBanner::OnClickedNoAds.Invoke();  // already closed: nothing more
    EXPECT_EQ(analytics.Events("feature_close").size(), 1u);

    Open();
    Tooltip().btnClose->OnClicked.Invoke();
    EXPECT_FALSE(Tooltip().IsShowing());
    // The second opening allows a second close event, so the total goes from 1 to 2.
    EXPECT_EQ(analytics.Events("feature_close").size(), 2u);
}

}  // namespace
