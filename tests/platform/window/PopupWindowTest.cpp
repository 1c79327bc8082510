// The popups the automatic player never meets, opened in a hidden window the way the game opens
// them: the revive-or-lose-hearts and leave-level popups over the level, the buy-hearts popup
// over the home screen when Play is pressed with no heart. Each frame is read back and checked
// for what a player must see: every text and button inside the screen, no raw term key shown,
// each text drawn in its colour inside its place, each button drawn where a tap reaches it, and
// a click pushed through SDL's queue doing what the button says.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/ButtonPlayHome.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "level_flow/outcome/ContinueLoseHeartPopup.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/LoseHeartPopup.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/ResourceLostPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/GameWindowTestSupport.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

namespace {

using window_test::Pixel;
using window_test::ScreenBox;
using window_test::ScreenBoxOf;

bool Near(Pixel p, platform::Color c, float tolerance) {
    auto near = [tolerance](int seen, float wanted) { return std::abs(seen - wanted * 255.f) <= tolerance; };
    return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

// A term key where its text belongs: a term the tables translate, an upper-case key such as
// "HEART_ADS_COUNT", or a parameter nobody filled.
bool LooksLikeRawTerm(const std::string& text) {
    static const std::regex key("[A-Z0-9]+(_[A-Z0-9]+)+");
    return text.find("{[") != std::string::npos || std::regex_match(text, key) ||
           platform::LocalizationManager::Instance().HasTranslation(text);
}

class PopupWindowTest : public window_test::GameWindowTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpGame(1, 5, 1000)); }
    void TearDown() override {
        TempData::IsGameplayClicked = false;
        GameWindowTest::TearDown();
    }

    // A new player's boot ends in the first level; waits until it takes taps.
    void BootToLevel() {
        GameEntry& entry = BootGame();
        ASSERT_NO_FATAL_FAILURE(WaitForLevel(entry));
        // A player past the level's lessons: the first level starts with tutorials whose text box
        // (the overlay sorts above popups) would otherwise sit over the popups these tests read.
        for (int step = 0; step < 8; ++step) {
            TutorialBase* lesson = TutorialBase::CurrentTutorial();
            if (!lesson) break;
            lesson->Finish();
            engine->RunSeconds(0.5);  // the next step starts a moment after the last one ends
        }
        ASSERT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    }

    // What a player must see of a shown popup, checked on a frame drawn now: every shown text
    // and button inside the screen, no raw term key, each text drawn in its colour inside its
    // place, each button's face drawn at its corners and reached by a tap at its centre.
    void ExpectReadable(const FrameBase& popup, const std::string& shotName) {
        ASSERT_TRUE(popup.gameObject().activeInHierarchy()) << shotName << " shows";
        const std::vector<uint8_t> pixels = DrawFrame(shotName);
        const float slack = 0.5f;
        for (const platform::Text* text : popup.GetComponentsInChildren<platform::Text>()) {
            if (!text->enabled() || text->text().empty()) continue;
            const std::string& shown = text->text();
            const std::string name = shotName + "/" + text->gameObject().name() + " \"" + shown + "\"";
            EXPECT_FALSE(LooksLikeRawTerm(shown)) << name << " shows a term key";
            ScreenBox box = ScreenBoxOf(text->gameObject());
            EXPECT_TRUE(ScreenBox({box.x0 + slack, box.y0 + slack, box.x1 - slack, box.y1 - slack})
                            .Inside(kWidth, kHeight))
                << name << " at " << box;
            // Glyph cores are drawn in the text's colour exactly.
            int drawn = 0;
            for (int y = std::max(0, int(box.y0)); y < std::min(kHeight, int(box.y1)); ++y)
                for (int x = std::max(0, int(box.x0)); x < std::min(kWidth, int(box.x1)); ++x)
                    if (Near(At(pixels, x, y), text->color(), 12.f)) ++drawn;
            EXPECT_GE(drawn, 3) << name << " is not drawn in its place " << box;
        }
        for (const platform::Button* button : popup.GetComponentsInChildren<platform::Button>()) {
            const ScreenBox box = ScreenBoxOf(button->gameObject());
            const std::string name = shotName + "/" + button->gameObject().name();
            EXPECT_TRUE(ScreenBox({box.x0 + slack, box.y0 + slack, box.x1 - slack, box.y1 - slack})
                            .Inside(kWidth, kHeight))
                << name << " at " << box;
            EXPECT_GE(box.x1 - box.x0, kWidth * 0.08f) << name << " is too small to tap";
            EXPECT_TRUE(platform::UIPointer::IsReachable(button->gameObject()))
                << name << ": a tap at its centre lands elsewhere";
            const auto* face = button->gameObject().GetComponent<platform::Image>();
            ASSERT_NE(face, nullptr) << name;
            EXPECT_TRUE(Near(At(pixels, box.x0 + 2, box.y0 + 2), face->color(), 3.f))
                << name << " lower left " << At(pixels, box.x0 + 2, box.y0 + 2);
            EXPECT_TRUE(Near(At(pixels, box.x1 - 3, box.y1 - 3), face->color(), 3.f))
                << name << " upper right " << At(pixels, box.x1 - 3, box.y1 - 3);
            // A button over another text's place hides part of what it says.
            for (const platform::Text* text : popup.GetComponentsInChildren<platform::Text>()) {
                if (!text->enabled() || text->text().empty() || text->transform().IsChildOf(&button->transform()))
                    continue;
                const ScreenBox place = ScreenBoxOf(text->gameObject());
                const bool overlap = box.x0 + slack < place.x1 && place.x0 + slack < box.x1 &&
                                     box.y0 + slack < place.y1 && place.y0 + slack < box.y1;
                EXPECT_FALSE(overlap) << name << " " << box << " covers \"" << text->text() << "\" at " << place;
            }
        }
    }

    static bool Shown(const FrameBase* popup) { return popup && popup->gameObject().activeInHierarchy(); }
    // Texts shown under the popup, by what they say.
    static std::vector<std::string> ShownTexts(const FrameBase& popup) {
        std::vector<std::string> texts;
        for (const platform::Text* text : popup.GetComponentsInChildren<platform::Text>())
            if (text->enabled() && !text->text().empty()) texts.push_back(text->text());
        return texts;
    }
};

bool Has(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

TEST_F(PopupWindowTest, TheReviveOrLoseHeartsPopupReadsAndItsCloseEndsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(BootToLevel());
    ContinueLoseHeartPopup::RegisterTemplates();
    auto* popup = FrameManager::Instance()->Push<ContinueLoseHeartPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ReviveType::AddBasket);
    engine->RunSeconds(1.0);  // the showing's animation
    ASSERT_TRUE(popup->btnReviveCoin->gameObject().activeInHierarchy()) << "1000 coins buy a revive";
    ASSERT_NO_FATAL_FAILURE(ExpectReadable(*popup, "continue_lose_heart"));
    EXPECT_TRUE(Has(ShownTexts(*popup), std::to_string(Configs::REVIVE_COST()))) << "the revive's price shows";

    ASSERT_NO_FATAL_FAILURE(Click(popup->btnClose->gameObject()));
    EXPECT_TRUE(engine->RunUntil([&] { return !Shown(popup) && platform::FindObjectOfType<LosePopup>(); }, 120))
        << "declining ends the level with the lose popup";
    EXPECT_EQ(GameData::Instance()->Coin(), 1000) << "declining spends nothing";
}

TEST_F(PopupWindowTest, TheLeaveLevelPopupShowsTheHeartAtStakeAndQuitTakesATap) {
    ASSERT_NO_FATAL_FAILURE(BootToLevel());
    TempData::IsGameplayClicked = true;  // a piece was taken: leaving now costs a heart
    LoseHeartPopup::RegisterTemplates();
    auto* popup = FrameManager::Instance()->Push<LoseHeartPopup>();
    ASSERT_NE(popup, nullptr);
    int continued = 0;
    popup->onHidden = [&continued](FrameBase*) { ++continued; };  // as the settings popup sets it
    engine->RunSeconds(1.0);
    ASSERT_TRUE(popup->HeartShown());
    ASSERT_NO_FATAL_FAILURE(ExpectReadable(*popup, "lose_heart"));
    // The heart at stake is drawn in the loss panel, between the title and the buttons.
    ResourceLostPanel* panel = popup->LossPanel();
    ASSERT_NE(panel, nullptr);
    const ScreenBox heart = ScreenBoxOf(*panel->heartContainer);
    const ScreenBox quit = ScreenBoxOf(popup->btnQuit->gameObject());
    EXPECT_GT(heart.y0, quit.y1) << "the heart " << heart << " sits above Quit " << quit;

    ASSERT_NO_FATAL_FAILURE(Click(popup->btnQuit->gameObject()));
    engine->RunSeconds(1.0);
    EXPECT_FALSE(Shown(popup)) << "with only the heart at stake, Quit leaves";
    EXPECT_EQ(continued, 1) << "the settings popup's continuation runs once";
}

// A player some levels in boots to the home screen (past level 5, where the home flow asks for a
// rating first).
class BuyHeartsWindowTest : public PopupWindowTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpGame(6, 5, 1000)); }
};

TEST_F(BuyHeartsWindowTest, PlayWithNoHeartOpensTheBuyHeartsPopupAndItsCloseShutsIt) {
    GameEntry& entry = BootGame();
    ASSERT_TRUE(engine->RunUntil(
        [&] { return ActiveScene() == "Home" && !entry.IsLoadingScreenShowing() && !HomeFrame::IsHomeEntryBusy(); },
        60 * 20))
        << "at " << ActiveScene();
    GameData& data = *GameData::Instance();
    data.ConsumeHeart(data.Heart(), "", "");  // as the last lost level left them
    platform::Button* face = window_test::ShownPlayFace();
    ASSERT_NE(face, nullptr);
    ASSERT_NO_FATAL_FAILURE(Click(face->gameObject()));
    engine->RunSeconds(1.0);
    auto* popup = platform::FindObjectOfType<MoreHeartPopup>();
    ASSERT_NE(popup, nullptr) << "no heart: Play offers hearts";
    EXPECT_EQ(ActiveScene(), "Home");
    ASSERT_NO_FATAL_FAILURE(ExpectReadable(*popup, "more_heart"));
    // The default offer: a refill for coins and a limited number of free hearts a day.
    EXPECT_TRUE(popup->btnBuyCoin->gameObject().activeInHierarchy());
    EXPECT_TRUE(popup->btnBuyAdsCount->gameObject().activeInHierarchy());
    const ScreenBox coin = ScreenBoxOf(popup->btnBuyCoin->gameObject());
    const ScreenBox ads = ScreenBoxOf(popup->btnBuyAdsCount->gameObject());
    EXPECT_LE(coin.x1, ads.x0) << "the two offers side by side, not over each other";

    ASSERT_NO_FATAL_FAILURE(Click(popup->btnClose->gameObject()));
    engine->RunSeconds(1.0);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(ActiveScene(), "Home") << "closing without hearts does not start the level";
    EXPECT_EQ(GameData::Instance()->Heart(), 0);
}

}  // namespace
