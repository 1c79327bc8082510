/*
 * Checks the countdown tag of the timed extra box, and the components that fit the camera's depth
 * and the background's scale to the screen. The tag tests write an absolute end time into the
 * installed record, enable the tag and step frames, so engine time, device clock and shown text
 * move together. The fitting tests set the screen size first and then call the component once,
 * since the result comes from the size at that moment. Clock and screen size are shared by the
 * whole process, so the fixtures restore them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/GameConst.h"
#include "gameplay/play_area/AddBoxTimeTag.h"
#include "gameplay/play_area/BackgroundScaler.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/CameraZAdjuster.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"

namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::GameObject;

// The device clock follows the engine's game time from a fixed instant, so a second of frames is
// a second on the clock the bonus is measured with.
platform::EngineOptions ClockedEngine() {
    platform::EngineOptions options;
    options.clockStart = DateTime::FromUnixTimeSeconds(1'700'000'000);
    return options;
}

class AddBoxTimeTagTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // GrantSeconds writes into this record, so it must be installed before a test body runs.
        GameData::Install(GameData::CreateGameData());
        anchor = GameObject::Create("BoxPlace");
        GameObject* tagObject = GameObject::Create("Tag");
        // The object is off while the tag is added and wired, so the tag is first enabled in
        // Enable(), after the test has set up its box and grant.
        tagObject->SetActive(false);
        tag = tagObject->AddComponent<AddBoxTimeTag>();
        tag->boxAnchor = &anchor->transform();
        tag->content = GameObject::Create("Content", &tagObject->transform());
        tag->countdown = tag->content->AddComponent<platform::Text>();
    }
    void TearDown() override { DeviceClock::Reset(); }

    void GrantSeconds(int64_t seconds) {
        // The end is stored as a Unix second, not as a duration: moving the clock changes the time
        // left without touching the record.
        GameData::Instance()->_endAddBoxUnixTime = DateTime::UtcNow().ToUnixTimeSeconds() + seconds;
    }
    void AddBox() { GameObject::Create("Box", &anchor->transform())->AddComponent<Box>(); }
    void Enable() { tag->gameObject().SetActive(true); }
    void RunSeconds(float seconds) {
        // Rounded, not cut: 2.1f * 60 comes out just below 126 in float, and truncation would run
        // 125 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.Tick();
    }
    // activeSelf is the content's own flag, so "(hidden)" means the content itself was switched
    // off, not just its parent.
    std::string Shown() const { return tag->content->activeSelf() ? tag->countdown->text() : "(hidden)"; }

    // Declared before the engine, so it is built first and destroyed last and covers the engine's
    // whole life.
    platform::ScopedLogCapture log;
    platform::Engine engine{ClockedEngine()};
    GameObject* anchor = nullptr;
    AddBoxTimeTag* tag = nullptr;
};

TEST_F(AddBoxTimeTagTest, RemainingTimeReadsAsMinutesOrHours) {
    AddBox();
    Enable();
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // 3599 and 3600 sit on either side of the switch to hours. Minutes are padded only behind an
    // hour: 754 = 12 * 60 + 34 reads 12:34, while 3725 = 3600 + 2 * 60 + 5 reads 1:02:05.
    const std::vector<Case> cases{{754, "12:34"},   {59, "0:59"},      {3599, "59:59"},
                                  {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (const Case& c : cases) {
        GrantSeconds(c.seconds);
        EXPECT_TRUE(tag->Refresh());
        EXPECT_EQ(Shown(), c.text);
    }
}

TEST_F(AddBoxTimeTagTest, CountsDownOnceASecondOfTheDeviceClockAndHidesWhenTheBonusEnds) {
    AddBox();
    GrantSeconds(3);
    Enable();
    EXPECT_EQ(Shown(), "0:03");
    EXPECT_TRUE(tag->IsCounting());
    // 61 frames: one more than the second the first tick needs.
    RunSeconds(1.02f);
    EXPECT_EQ(Shown(), "0:02");
    // Each wait starts when the last tick ran, so the ticks drift by a frame each.
    RunSeconds(2.1f);
    // 61 + 126 = 187 frames have run, about 3.1 s, which leaves room for the third tick despite
    // the drift.
    EXPECT_EQ(Shown(), "(hidden)");
    EXPECT_FALSE(tag->IsCounting()) << "the countdown ends with the bonus";

    // A new grant raises the hub's event, which starts the countdown again.
    GrantSeconds(120);
    // No frame runs before the checks, so the tag has to react inside this call.
    GameConst::InvokeChangeAddBoxBonusTime({});
    EXPECT_EQ(Shown(), "2:00");
    EXPECT_TRUE(tag->IsCounting());
}

TEST_F(AddBoxTimeTagTest, TheDeviceClockMovedEitherWayMovesTheEnd) {
    AddBox();
    GrantSeconds(600);
    Enable();
    // Set back an hour: the bonus, measured on the device clock, runs an hour longer.
    DeviceClock::Advance(platform::TimeSpan::FromHours(-1));
    // 600 s plus the hour is 4200 s; one tick later 4199 s are left, which reads 1:09:59.
    RunSeconds(1.02f);
    EXPECT_EQ(Shown(), "1:09:59");
    // Set forward past the end: the tag hides at the next tick.
    DeviceClock::Advance(platform::TimeSpan::FromHours(2));
    RunSeconds(1.02f);
    EXPECT_EQ(Shown(), "(hidden)");
    EXPECT_FALSE(tag->IsCounting());
}

TEST_F(AddBoxTimeTagTest, WithoutTheBonusBoxTheTagWaitsHiddenAndShowsOnceTheBoxArrives) {
    GrantSeconds(90);
    Enable();
    EXPECT_EQ(Shown(), "(hidden)");
    // Hidden is not stopped: the countdown keeps running without a box, and that is how the box is
    // noticed at the next tick, with 89 of the 90 seconds left.
    EXPECT_TRUE(tag->IsCounting());
    AddBox();
    RunSeconds(1.02f);
    EXPECT_EQ(Shown(), "1:29");

    tag->gameObject().SetActive(false);
    EXPECT_FALSE(tag->IsCounting());
    EXPECT_FALSE(tag->content->activeSelf());
    GameConst::InvokeChangeAddBoxBonusTime({});  // a disabled tag no longer listens
    EXPECT_FALSE(tag->IsCounting());
}

class SceneFittingTest : public ::testing::Test {
  protected:
    // The size is static and would otherwise carry the last case's screen into later tests.
    void TearDown() override { platform::Screen::SetSize(1080, 1920); }
    platform::ScopedLogCapture log;
    platform::Engine engine;
};

TEST_F(SceneFittingTest, TheCameraMovesBackOnScreensNarrowerThanNineBySixteen) {
    struct Case {
        int width, height;
        float z;
    };
    // The base depth of -10 grows with the height: 2340 is 1.21875 times the 1920 that 9:16 gives
    // for this width, hence -12.1875. The 3:4 screen is wider than 9:16 and stays at -10. Width 0
    // allows no ratio, so the z of 3 set below remains.
    const std::vector<Case> cases{{1080, 2340, -12.1875f}, {1080, 1920, -10.f}, {1536, 2048, -10.f}, {0, 1920, 3.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        platform::Screen::SetSize(c.width, c.height);
        auto* camera = GameObject::Create("Camera");
        camera->transform().SetPosition({1, 2, 3});
        camera->AddComponent<CameraZAdjuster>()->Adjust();
        EXPECT_NEAR(camera->transform().position().z, c.z, 1e-3) << "a screen without size keeps the scene's z";
        EXPECT_EQ(camera->transform().position().x, 1.f);
    }
}

TEST_F(SceneFittingTest, TheBackgroundCoversTheWholeOrthographicView) {
    struct Case {
        int width, height;
        float scale;
    };
    // A 10 x 10 unit sprite under a view 10 units high.
    const std::vector<Case> cases{{1080, 1920, 1.f}, {1920, 1080, 1920.f / 1080.f}};
    // 1000 pixels at 100 per unit make 10 units, and an orthographic size of 5 is half the view's
    // height. The portrait view is 5.625 units wide, so height decides and the scale is 1; the
    // landscape view is 17.78 wide and needs 1.778.
    auto* sprite = platform::Sprite::Create("bg", {0, 0, 1000, 1000}, {0.5f, 0.5f}, 100.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        platform::Screen::SetSize(c.width, c.height);
        auto* cameraObject = GameObject::Create("Camera");
        auto* camera = cameraObject->AddComponent<platform::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.f);
        auto* background = GameObject::Create("Background");
        // A starting scale other than 1 shows that the fit replaces the old scale rather than
        // multiplying it, in z too.
        background->transform().SetLocalScale({3, 3, 3});
        background->AddComponent<platform::SpriteRenderer>()->SetSprite(sprite);
        auto* scaler = background->AddComponent<BackgroundScaler>();
        scaler->backgroundCamera = camera;
        scaler->ScaleToFit();
        EXPECT_NEAR(background->transform().localScale().x, c.scale, 1e-4);
        EXPECT_EQ(background->transform().localScale().z, 1.f);
    }
}

}  // namespace
