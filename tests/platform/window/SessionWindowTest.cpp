// A session played in a hidden window only through SDL's event queue, as a person at the mouse
// plays it: boot to the home screen, click Play, click pieces where they are drawn until the
// level is won (dragging the model round when no useful piece is in sight), click the win
// popup's button, and be home again. The test looks at the game only to aim, as a person's eyes
// do (which piece is worth taking, where it is drawn); every action is a mouse event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviPart.h"
#include "home/widgets/ButtonPlayHome.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/GameWindowTestSupport.h"
#include "player_data/record/GameData.h"

namespace {

using window_test::Pixel;
using window_test::ScreenBox;
using window_test::ScreenBoxOf;

// The first level after which a won level goes back to the home screen.
constexpr int32_t kLevel = WinPopup::LastInPlaceLevel + 1;
// Bounds: the level is won well within this many frames (a minute and a half at 60 a second).
constexpr int kLevelFrames = 60 * 90;
// Frames between two clicks: a quick player, slower than a piece's pop.
constexpr int kFramesPerClick = 18;
constexpr int kSeed = 4;

bool Near(Pixel p, platform::Color c) {
    auto near = [](int seen, float wanted) { return std::abs(seen - wanted * 255.f) <= 3.f; };
    return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

class SessionWindowTest : public window_test::GameWindowTest {
  protected:
    // A player some levels in, with no coin: the boot goes to the home screen.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpGame(kLevel, 5, 0));
        // The same deal of box colours in every run, whatever ran before in the process.
        platform::Random::InitState(kSeed);
    }

    // The button is drawn (its face's colour inside its corners) and a tap at its centre reaches
    // it; then it is clicked through SDL's queue.
    void ClickButtonSeen(const platform::Button& button, const std::string& shotName) {
        const ScreenBox box = ScreenBoxOf(button.gameObject());
        const std::vector<uint8_t> pixels = DrawFrame(shotName);
        ASSERT_TRUE(box.Inside(kWidth + 0.5f, kHeight + 0.5f)) << shotName << " " << box;
        ASSERT_TRUE(platform::UIPointer::IsReachable(button.gameObject())) << shotName;
        const platform::Color colour = button.gameObject().GetComponent<platform::Image>()->color();
        const Pixel low = At(pixels, box.x0 + 2, box.y0 + 2);
        const Pixel high = At(pixels, box.x1 - 3, box.y1 - 3);
        EXPECT_TRUE(Near(low, colour)) << shotName << " lower left " << low;
        EXPECT_TRUE(Near(high, colour)) << shotName << " upper right " << high;
        ASSERT_NO_FATAL_FAILURE(window_test::ClickThroughQueue(*window, *engine, box.centre()));
    }

    // A drag across the middle of the screen, one motion a frame, turning the model.
    void DragAcross() {
        const int y = kHeight * 45 / 100, from = kWidth * 30 / 100, to = kWidth * 70 / 100;
        window_test::PushButton(SDL_MOUSEBUTTONDOWN, from, y);
        ASSERT_TRUE(window->PumpEvents());
        engine->Tick();
        for (int step = 1; step <= 8; ++step) {
            window_test::PushMotion(from + (to - from) * step / 8, y);
            ASSERT_TRUE(window->PumpEvents());
            engine->Tick();
        }
        window_test::PushButton(SDL_MOUSEBUTTONUP, to, y);
        ASSERT_TRUE(window->PumpEvents());
        engine->Tick();
    }
};

TEST_F(SessionWindowTest, BootPlayWinAndHomeAgainWithTheMouseOnly) {
    // Boot: the loading screen, then the home screen.
    GameEntry& entry = BootGame();
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home" && !entry.IsLoadingScreenShowing(); }, 60 * 20))
        << "at " << ActiveScene();

    // Home: the Play button.
    platform::Button* face = window_test::ShownPlayFace();
    ASSERT_NE(face, nullptr) << "one face of the Play button shows";
    ASSERT_NO_FATAL_FAILURE(ClickButtonSeen(*face, "session_1_home"));

    // The level.
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            const GameManager* gm = GameManager::Instance();
            return ActiveScene() == "Gameplay" && gm && gm->CanInteractWithGame() && !entry.IsLoadingScreenShowing();
        },
        60 * 30))
        << "Play starts the level; at " << ActiveScene();
    GameManager* gm = GameManager::Instance();
    ASSERT_EQ(gm->currentLevel, kLevel);
    const int32_t pieces = gm->CountRuviRemain();
    ASSERT_GT(pieces, 0);
    DrawFrame("session_2_level");

    int clicks = 0, drags = 0, frames = 0;
    auto won = [] { return platform::FindObjectOfType<WinPopup>() != nullptr; };
    auto lost = [] { return platform::FindObjectOfType<ContinuePopup>() != nullptr; };
    while (!won() && !lost() && frames < kLevelFrames) {
        // Once the level closed (its last pieces still on their way) clicks go nowhere.
        if (!gm->IsGameOver() && AutoPlayer::CanTap()) {
            RuviPart* part = AutoPlayer::ChoosePiece();
            const std::optional<platform::Vector2> at = part ? AutoPlayer::ScreenPointOf(*part) : std::nullopt;
            if (at) {
                ASSERT_NO_FATAL_FAILURE(window_test::ClickThroughQueue(*window, *engine, *at));
                ++clicks;
            } else {
                ASSERT_NO_FATAL_FAILURE(DragAcross());
                ++drags;
            }
        }
        engine->RunFrames(kFramesPerClick);
        frames += kFramesPerClick;
    }
    ASSERT_FALSE(lost()) << "lost after " << clicks << " clicks, " << gm->CountRuviRemain() << " pieces left";
    ASSERT_TRUE(won()) << "not won within " << kLevelFrames << " frames: " << clicks << " clicks, " << drags
                       << " drags, " << gm->CountRuviRemain() << " of " << pieces << " pieces left";
    EXPECT_EQ(gm->CountRuviRemain(), 0);
    EXPECT_GE(clicks, pieces) << "every piece went by a click";

    // The win popup: its button once it can be tapped.
    auto* popup = platform::FindObjectOfType<WinPopup>();
    ASSERT_TRUE(popup->btnNext);
    ASSERT_TRUE(engine->RunUntil(
        [&] { return popup->btnNext->gameObject().activeInHierarchy() && platform::UIPointer::IsReachable(popup->btnNext->gameObject()); },
        60 * 10))
        << "the win popup's button can be tapped";
    engine->RunSeconds(1.0);  // its showing's animation
    // The multiplied coins' button shows its coin left of the amount.
    renderer->ui()->SetRecording(true);
    DrawFrame("session_3_win_coin");
    int coinButtons = 0;
    for (platform::Button* ads : {popup->btnNextAds.Get(), popup->btnAdsGray.Get()}) {
        if (!ads || !ads->gameObject().activeInHierarchy()) continue;
        const ScreenBox button = ScreenBoxOf(ads->gameObject());
        const platform::Text* amount = ads == popup->btnNextAds.Get() ? popup->txtMultiCoin.Get() : popup->txtMultiCoinGray.Get();
        ASSERT_NE(amount, nullptr);
        const ScreenBox text = ScreenBoxOf(amount->gameObject());
        const auto& icons = renderer->ui()->drawnIcons();
        const auto coin = std::find_if(icons.begin(), icons.end(), [&](const auto& icon) {
            const float x = (icon.x0 + icon.x1) / 2, y = (icon.y0 + icon.y1) / 2;
            return icon.sprite == "icon_coin" && x > button.x0 && x < button.x1 && y > button.y0 && y < button.y1;
        });
        ASSERT_NE(coin, icons.end()) << "a coin is drawn on the button " << button;
        EXPECT_LE(coin->x1, text.x0 + 1) << "the coin is left of \"" << amount->text() << "\"";
        ++coinButtons;
    }
    EXPECT_GT(coinButtons, 0) << "the multiplied coins' button shows";
    renderer->ui()->SetRecording(false);
    const int32_t coins = GameData::Instance()->Coin();
    ASSERT_NO_FATAL_FAILURE(ClickButtonSeen(*popup->btnNext, "session_3_win"));
    EXPECT_TRUE(popup->IsClicked()) << "the click reached the win popup's button";

    // Home again, the reward in the purse and the next level stored.
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home" && !entry.IsLoadingScreenShowing(); }, 60 * 20))
        << "at " << ActiveScene();
    EXPECT_GT(GameData::Instance()->Coin(), coins);
    EXPECT_EQ(GameData::Instance()->level, kLevel + 1);
    EXPECT_NE(platform::FindObjectOfType<ButtonPlayHome>(), nullptr);
    DrawFrame("session_4_home");
}

}  // namespace
