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
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

namespace {

// The shipped message breaks its line where its translation writes "\n" (also after a change of
// language). The French message, a line longer than the others, takes a smaller size so it keeps
// clear of its box's edge as the others do; the other languages keep the message's own size.
TEST_F(RateUsPopupTest, TheMessageBreaksItsLineAndTheLongerFrenchOneTakesASmallerSize) {
    platform::LocalizationManager shipped;
    ASSERT_GT(shipped.LoadFrom(), 0u);
    platform::LocalizationManager::SetInstance(&shipped);
    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));

    RateUsPopup* popup = frames->Push<RateUsPopup>();
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(2);
    platform::Text* message = popup->txtMessage.Get();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "If you like the game, would you rate it on the store?\nIt helps us a lot!");
    const float box = message->rectTransform()->rect().height;
    // What the other languages leave free under their message.
    const float margin = box - message->preferredHeight();
    ASSERT_GT(margin, 0.f);

    struct Case {
        const char* language;
        float size;
    };
    for (const Case c : {Case{"French", RateUsPopup::FrenchMessageSize}, Case{"German", RateUsPopup::MessageSize},
                         Case{"Spanish", RateUsPopup::MessageSize}}) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(shipped.SetCurrentLanguage(c.language));
        EXPECT_EQ(message->text().find("\\n"), std::string::npos);
        EXPECT_NE(message->text().find('\n'), std::string::npos);
        EXPECT_FLOAT_EQ(message->fontSize(), c.size);
        EXPECT_GE(box - message->preferredHeight(), margin - 1.f);
    }

    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));
    EXPECT_EQ(message->text(), "If you like the game, would you rate it on the store?\nIt helps us a lot!");
    EXPECT_FLOAT_EQ(message->fontSize(), RateUsPopup::MessageSize);
    popup->Hide();
    engine->RunFrames(20);
    platform::LocalizationManager::SetInstance(nullptr);
}

}  // namespace
