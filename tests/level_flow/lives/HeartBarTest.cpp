#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_flow/lives/HeartBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::GameObject;
using platform::TimeSpan;

TEST(HeartBarTextTest, CountdownsRoundUpAndGrowAnHourField) {
    const std::vector<std::pair<double, std::string>> cases{
        {-5, "00:00"},   {0, "00:00"},        {0.2, "00:01"},    {59, "00:59"},    {1710, "28:30"},
        {1800, "30:00"}, {3599.5, "1:00:00"}, {3600, "1:00:00"}, {7322, "2:02:02"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(HeartBar::FormatCountdown(seconds), text) << seconds;
}

class HeartBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
    }
    void TearDown() override {
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
    }
    HeartBar* MakeBar() {
        platform::ConstructionScope scope;
        auto* root = GameObject::CreateWith<platform::RectTransform>("HeartBar");
        auto* bar = root->AddComponent<HeartBar>();
        bar->txtHeart = UiTemplate::TextChild(*root, "Count");
        bar->txtTime = UiTemplate::TextChild(*root, "Time");
        return bar;
    }
    GameData& Data() { return *GameData::Instance(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(HeartBarTest, ShowsFullAtTheCapTheNextHeartBelowItAndTheUnlimitedWindow) {
    HeartBar* bar = MakeBar();
    EXPECT_EQ(bar->txtHeart->text(), "5");
    EXPECT_EQ(bar->txtTime->text(), HeartBar::FullText);

    // A spend is followed at once; the next heart is counted from the stored start time.
    Data().ConsumeHeart(2, "", "");
    Data().SetStartTime(DateTime::Now().AddSeconds(-90));
    engine->Tick();
    EXPECT_EQ(bar->txtHeart->text(), "3");
    EXPECT_EQ(bar->txtTime->text(), "28:30");
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(30));
    engine->Tick();
    EXPECT_EQ(bar->txtTime->text(), "28:00") << "the countdown follows the clock every frame";
    // The text is only written when the shown second changes, yet a text set from elsewhere is
    // put back at once.
    bar->txtTime->SetText("--");
    engine->Tick();
    EXPECT_EQ(bar->txtTime->text(), "28:00");
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(0.5));
    engine->Tick();
    EXPECT_EQ(bar->txtTime->text(), "28:00");
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(0.6));
    engine->Tick();
    EXPECT_EQ(bar->txtTime->text(), "27:59");

    Data().AddInfiHeart(90, "reward", "test");
    bar->Refresh();
    EXPECT_EQ(bar->txtHeart->text(), HeartBar::UnlimitedSign);
    EXPECT_EQ(bar->txtTime->text(), "1:30:00");
}

}  // namespace
