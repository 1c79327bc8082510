#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/settings/RateUsPopup.h"
#include "home/support/InAppReview.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

class RateUsPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Browser::Clear();
        MediationManager::IsSkipResumeAds = false;
        GameData::Install(GameData::CreateGameData());
        RateUsPopup::RegisterTemplate();
        frames = FrameManager::Instance();
        ASSERT_NE(frames, nullptr);
    }
    void TearDown() override {
        platform::Browser::Clear();
        MediationManager::IsSkipResumeAds = false;
        engine.reset();
        platform::Services::Reset();
        GameData::Install(nullptr);
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    FrameManager* frames = nullptr;
};

// Both answers end the prompt for good (kept in the saved record); only "yes" skips the next
// app-open ad and shows the store's review, once however often it is tapped.
TEST_F(RateUsPopupTest, EitherAnswerEndsThePromptOnlyYesStartsTheReview) {
    struct Case {
        bool yes;
        bool skipResumeAds;
        int reviewsShown;
    };
    for (const Case c : {Case{true, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        GameData::Install(GameData::CreateGameData());
        MediationManager::IsSkipResumeAds = false;
        platform::Services::Reset();

        RateUsPopup* popup = frames->Push<RateUsPopup>();
        ASSERT_NE(popup, nullptr);
        platform::Button* button = c.yes ? popup->btnYes.Get() : popup->btnNo.Get();
        ASSERT_NE(button, nullptr);
        button->Press();
        button->Press();  // a second tap in the same showing does nothing
        engine->RunFrames(20);  // past the popup's hide animation

        EXPECT_TRUE(GameData::Instance()->IsDoneRateUs());
        GameData::Load();  // what was saved, not only what is held
        ASSERT_NE(GameData::Instance(), nullptr);
        EXPECT_TRUE(GameData::Instance()->IsDoneRateUs());
        EXPECT_EQ(MediationManager::IsSkipResumeAds, c.skipResumeAds);
        EXPECT_EQ(platform::Services::EmbeddedReview().ShownCount(), c.reviewsShown);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_TRUE(platform::Browser::OpenedUrls().empty());
    }
}

}  // namespace
