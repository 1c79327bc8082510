/*
 * Checks a component that fits a rectangle's anchors to the screen's safe area, and another that
 * renders the main camera into a texture and builds file names for pictures. The safe area is
 * applied at the end of a frame, so those tests set up the screen first, add the component and
 * then tick. The screenshot tests share a scene with an orthographic camera of known scale, so
 * world sizes turn into exact pixel counts. The naming test fixes the clock and the time zone to
 * get a predictable name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitSafeArea.h"
#include "ui_kit/kit/KitScreenshot.h"

using platform::GameObject;
using platform::Rect;
using platform::RectTransform;
using platform::Screen;
using platform::Vector2;

namespace {

// The cast is unchecked, so this is only for objects made with CreateWith<RectTransform>. On an
// object with a plain Transform it would be undefined behaviour.
RectTransform& RectOf(GameObject* object) {
    return static_cast<RectTransform&>(object->transform());
}

TEST(KitSafeArea, AnchorsFollowTheSafeAreaAtTheEndOfTheFrame) {
    struct Case {
        Rect area;
        Vector2 min, max;
    };
    // Anchors are the edges of the area divided by the screen size. In the second row the bottom
    // is 117 / 2340 = 0.05 and the top (117 + 2106) / 2340 = 0.95.
    const Case cases[] = {
        {{0, 0, 1080, 2340}, {0, 0}, {1, 1}},  // no notch
        {{0, 117, 1080, 2106}, {0, 0.05f}, {1, 0.95f}},
        {{54, 0, 972, 2340}, {0.05f, 0}, {0.95f, 1}},
    };
    for (const Case& c : cases) {
        platform::Engine engine;
        Screen::SetSize(1080, 2340);
        Screen::SetSafeArea(c.area);
        GameObject* panel = GameObject::CreateWith<RectTransform>("SafePanel");
        // Collapsed to the centre, which matches none of the expected results, so a component that
        // did nothing would fail all rows.
        RectOf(panel).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        panel->AddComponent<KitSafeArea>();
        EXPECT_EQ(RectOf(panel).anchorMin(), Vector2(0.5f, 0.5f)) << "nothing before the end of the frame";
        engine.Tick();
        EXPECT_NEAR(RectOf(panel).anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(RectOf(panel).anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(RectOf(panel).anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(RectOf(panel).anchorMax().y, c.max.y, 1e-5f);
    }
}

// In all four rows the anchors must keep their values. The two unusable inputs also have to be
// logged, because a zero screen size or a NaN would otherwise carry through the division into the
// anchors.
TEST(KitSafeArea, RefusalsLeaveTheAnchorsAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int width, height;
        Rect area;
        bool enable;
        bool disableBeforeEndOfFrame;
        const char* logged;
    };
    const Case cases[] = {
        {"zero screen", 0, 0, {0, 0, 0, 0}, true, false, KitSafeArea::ZeroScreenWarning},
        {"NaN area", 1080, 2340, {nan, 0, 1080, 2340}, true, false, KitSafeArea::NaNError},
        {"switched off", 1080, 2340, {0, 100, 1080, 2000}, false, false, nullptr},
        {"disabled in time", 1080, 2340, {0, 100, 1080, 2000}, true, true, nullptr},
    };
    for (const Case& c : cases) {
        platform::Engine engine;
        platform::ScopedLogCapture log;
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeArea(c.area);
        GameObject* panel = GameObject::CreateWith<RectTransform>("SafePanel");
        // The panel stays inactive while the enable flag and the anchors are set, so the component
        // first becomes active with its final settings.
        panel->SetActive(false);
        auto* safe = panel->AddComponent<KitSafeArea>();
        safe->enable = c.enable;
        RectOf(panel).SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
        panel->SetActive(true);
        // Falls between activation and the end of the frame, so work that is already waiting has
        // to be dropped.
        if (c.disableBeforeEndOfFrame) safe->SetEnabled(false);
        engine.RunFrames(2);
        EXPECT_EQ(RectOf(panel).anchorMin(), Vector2(0.25f, 0.25f)) << c.name;
        EXPECT_EQ(RectOf(panel).anchorMax(), Vector2(0.75f, 0.75f)) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log->Contains(c.logged)) << c.name;
        } else {
            // Being switched off or disabled is a normal state, so those rows must log neither a
            // warning nor an error.
            EXPECT_EQ(log->Count(platform::LogType::Warning) + log->Count(platform::LogType::Error), 0) << c.name;
        }
    }
}

// The engine is the first member, so it exists before the constructor body creates objects. The
// camera is tagged before the screenshot component is added, and after the tick that component is
// expected to have found it by itself.
struct ScreenshotScene {
    platform::Engine engine;
    platform::Camera* camera = nullptr;
    KitScreenshot* shot = nullptr;

    ScreenshotScene() {
        Screen::SetSize(1080, 1920);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<platform::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);  // 1920 pixels over 10 units: 192 pixels a unit
        camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.25f, 0.5f, 0.75f, 0});
        shot = GameObject::Create("Screenshot")->AddComponent<KitScreenshot>();
        engine.Tick();
    }
};

TEST(KitScreenshot, CapturesTheMainCameraThroughARenderTexture) {
    ScreenshotScene s;
    ASSERT_EQ(s.shot->mainCamera.Get(), s.camera);
    EXPECT_EQ(s.shot->ConvertWorldToPixelSize({2, 3}), Vector2(384, 576));

    // size is in world units: at 192 pixels a unit, {2, 3} gives a picture of 384 by 576.
    s.shot->size = {2, 3};
    platform::Texture2D* picture = s.shot->Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(s.shot->screenShot.Get(), picture);
    EXPECT_EQ(picture->width(), 384);
    EXPECT_EQ(picture->height(), 576);
    EXPECT_EQ(picture->format(), platform::TextureFormat::RGB24);
    EXPECT_FALSE(picture->mipChain());
    EXPECT_EQ(picture->applyCount(), 1);
    // The camera's background has alpha 0, but RGB24 stores no alpha, so the pixel reads back as
    // opaque.
    EXPECT_EQ(picture->GetPixel(200, 300), (platform::Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(s.camera->renderCount(), 1);
    // Everything borrowed is given back.
    EXPECT_EQ(s.camera->targetTexture(), nullptr);
    // The active render target is static state, so leaving it set would affect whatever renders
    // next.
    EXPECT_EQ(platform::RenderTexture::active(), nullptr);

    // A rectangle's size is cut to whole pixels.
    picture = s.shot->Capture(Rect{0, 0, 10.9f, 20.5f});
    ASSERT_NE(picture, nullptr);
    // Cut, not rounded: 10.9 gives 10, where rounding would give 11.
    EXPECT_EQ(picture->width(), 10);
    EXPECT_EQ(picture->height(), 20);
}

// Half a pixel of width is cut to 0, and the second call has no camera. Each call logs one error
// and returns null, and renderCount staying at 0 shows that both stop before rendering.
TEST(KitScreenshot, CallerErrorsGiveNoPicture) {
    ScreenshotScene s;
    platform::ScopedLogCapture log;
    EXPECT_EQ(s.shot->Capture(Rect{0, 0, 0.5f, 100}), nullptr);
    s.shot->mainCamera = nullptr;
    EXPECT_EQ(s.shot->Capture(Rect{0, 0, 100, 100}), nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 2);
    EXPECT_EQ(s.camera->renderCount(), 0);
}

TEST(KitScreenshot, NameIsAFixedPatternBesideTheDataFolder) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path() / "files";
    // The clock is fixed in UTC and the local zone set to seven hours ahead, so 05:06:07 appears
    // as 12-06-07 in the name. Local time is what counts there.
    options.clockStart = platform::DateTime(2026, 3, 4, 5, 6, 7, platform::DateTimeKind::Utc);
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
    {
        platform::Engine engine(options);
        platform::ScopedLogCapture log;
        const std::filesystem::path folder = platform::Application::persistentDataPath().parent_path() / "screenshots";
        EXPECT_EQ(KitScreenshot::ScreenshotName("Android", "1080", "1920"),
                  (folder / "_Androidscreen_1080x1920_2026-03-04_12-06-07.png").string());

        // A text that could lead the file elsewhere is refused.
        for (const char* bad : {"../../etc", "a/b", "a\\b", ".."}) {
            // Cleared for each bad text, so the count of 2 below means exactly one error from each
            // of the two calls.
            log->Clear();
            EXPECT_EQ(KitScreenshot::ScreenshotName(bad, "1080", "1920"), "") << bad;
            EXPECT_EQ(KitScreenshot::ScreenshotName("Android", bad, "1920"), "") << bad;
            EXPECT_EQ(log->Count(platform::LogType::Error), 2) << bad;
        }
    }
    // The local zone is static and would carry over into later tests. The checks above are all
    // EXPECTs, which do not leave the function, so a failed one still reaches this line.
    platform::TimeZoneInfo::SetLocal(nullptr);
}

}  // namespace
