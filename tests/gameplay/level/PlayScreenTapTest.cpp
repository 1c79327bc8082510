// A finger on the play screen: a tap on one of its buttons presses the button and nothing under
// it, and a tap anywhere else (over the labels and backdrops too) reaches the model.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/BoxManager.h"
#include "home/settings/SettingInGamePopup.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

class PlayScreenTapTest : public LevelSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevelScene(true));
        SettingInGamePopup::RegisterTemplate();
        ASSERT_NE(FrameManager::Instance(), nullptr);
        piece = AutoPlayer::ChoosePiece();
        ASSERT_NE(piece, nullptr);
        const std::optional<platform::Vector2> at = AutoPlayer::ScreenPointOf(*piece);
        ASSERT_TRUE(at.has_value());
        point = *at;
    }

    // The frames a tap takes to land (down, then up), and a few for what it starts.
    void Tap(platform::Vector2 at) {
        platform::Input::TouchDown(0, at);
        platform::Input::TouchUp(0);
        engine->RunFrames(4);
    }
    bool Taken() const { return piece->IsDissolving() || !piece->isActiveAndEnabled(); }
    static bool SettingsShown() {
        auto* popup = platform::FindObjectOfType<SettingInGamePopup>();
        return popup && popup->gameObject().activeInHierarchy();
    }
    // The element's centre at the screen point (the screen's canvas is an overlay: its world units
    // are pixels).
    static void MoveOnto(platform::RectTransform& rect, platform::Vector2 at) {
        rect.SetPivot({0.5f, 0.5f});
        rect.SetPosition({at.x, at.y, 0});
    }
    platform::GameObject& Settings() const { return screen->btnSetting->gameObject(); }

    RuviPart* piece = nullptr;
    platform::Vector2 point{0, 0};
};

TEST_F(PlayScreenTapTest, AFingerOnTheSettingsButtonOpensItsPopup) {
    ASSERT_TRUE(platform::UIPointer::IsReachable(Settings()));
    ASSERT_TRUE(platform::UIPointer::Click(&Settings()));
    EXPECT_FALSE(SettingsShown()) << "not before the finger lifts";
    engine->RunFrames(4);
    EXPECT_TRUE(SettingsShown());
}

// The screen's labels, counters and backdrops only show: with the difficulty warning's full-screen
// dimmer up and the level's title and counter icon moved over a piece, a tap on it still takes it.
TEST_F(PlayScreenTapTest, ATapOnAPieceUnderTheScreensLabelsAndBackdropsTakesIt) {
    screen->imgBlack->gameObject().SetActive(true);
    for (platform::Graphic* label : std::initializer_list<platform::Graphic*>{screen->txtLevel.Get(), screen->imgRuviIcon.Get()}) {
        label->gameObject().SetActive(true);
        MoveOnto(*label->rectTransform(), point);
    }
    for (platform::Graphic* cover : std::initializer_list<platform::Graphic*>{screen->imgBlack.Get(), screen->txtLevel.Get(), screen->imgRuviIcon.Get()}) {
        ASSERT_TRUE(cover->isActiveAndEnabled());
        ASSERT_TRUE(platform::RectTransformUtility::RectangleContainsScreenPoint(*cover->rectTransform(), point))
            << cover->gameObject().name() << " shows over the piece";
    }
    Tap(point);
    EXPECT_TRUE(Taken());
}

TEST_F(PlayScreenTapTest, ATapOnAButtonOverAPiecePressesTheButtonAndLeavesThePiece) {
    auto* rect = dynamic_cast<platform::RectTransform*>(&Settings().transform());
    ASSERT_NE(rect, nullptr);
    MoveOnto(*rect, point);
    ASSERT_TRUE(platform::UIPointer::IsReachable(Settings()));
    const std::optional<platform::Vector2> centre = platform::UIPointer::ScreenCenterOf(Settings());
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, point.x, 1.f);
    EXPECT_NEAR(centre->y, point.y, 1.f);
    EXPECT_FALSE(AutoPlayer::ScreenPointOf(*piece) == point) << "the player sees the button there";

    Tap(point);
    EXPECT_TRUE(SettingsShown());
    EXPECT_FALSE(Taken());
}

}  // namespace
