// The first level in a hidden window: a click pushed through SDL's queue where a piece is drawn
// pops that piece, one on the play screen's settings button opens its popup, and a frame of the
// level shows its boxes' colours in the box row.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviInputRouter.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "home/settings/SettingInGamePopup.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using platform::window::FrameRenderer;
using platform::window::Window;
using window_test::Pixel;
using window_test::PushButton;

// A quarter of the phone screen the level was laid out for (1080x1920), so the layout holds.
constexpr int kWidth = 270, kHeight = 480;

class LevelWindowTest : public LevelSceneTest {
  protected:
    virtual bool WithScreen() const { return false; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevelScene(WithScreen()));
        std::string error;
        window = Window::Open(platform::window::WindowOptions{kWidth, kHeight, true, false}, &error);
        if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
        window->input().ApplyScreen();
        engine->RunFrames(2);
    }
    void TearDown() override {
        renderer.reset();  // its GL objects go while the context is there
        window.reset();
        LevelSceneTest::TearDown();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> renderer;
};

TEST_F(LevelWindowTest, AMouseClickWhereAPieceIsDrawnPopsThatPiece) {
    ASSERT_EQ(platform::Screen::width(), kWidth);
    // The window draws what Camera::main() sees; a click must ray-cast through that same camera.
    ASSERT_NE(GameplayInput::Router(), nullptr);
    ASSERT_EQ(GameplayInput::Router()->RayCamera(), platform::Camera::main());

    // A piece the camera sees in front of every other collider, at its projected screen point.
    platform::Ref<RuviPart> target;
    Vector2 at{0, 0};
    for (const auto& part : manager->CurrentLevelHolder()->allBaseRuviParts)
        if (auto point = part ? AutoPlayer::ScreenPointOf(*part) : std::nullopt) {
            target = part;
            at = *point;
            break;
        }
    ASSERT_TRUE(target) << "the level shows a piece";
    const int before = manager->CountRuviRemain();
    engine->RunFrames(30);
    ASSERT_EQ(manager->CountRuviRemain(), before) << "nothing pops by itself";

    // Window pixels have their origin top left.
    const int x = static_cast<int>(std::lround(at.x)), y = kHeight - static_cast<int>(std::lround(at.y));
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    ASSERT_TRUE(window->PumpEvents());
    engine->Tick();
    PushButton(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(window->PumpEvents());
    engine->RunFrames(30);

    EXPECT_EQ(manager->CountRuviRemain(), before - 1);
    EXPECT_TRUE(!target || target->IsPopping() || target->IsDissolving() ||
                !target->gameObject().activeInHierarchy())
        << "the piece under the pointer is the one taken";
}

class LevelWindowScreenTest : public LevelWindowTest {
  protected:
    bool WithScreen() const override { return true; }
};

TEST_F(LevelWindowScreenTest, AMouseClickOnTheSettingsButtonOpensItsPopup) {
    SettingInGamePopup::RegisterTemplate();
    ASSERT_NE(FrameManager::Instance(), nullptr);
    const std::optional<Vector2> centre = platform::UIPointer::ScreenCenterOf(screen->btnSetting->gameObject());
    ASSERT_TRUE(centre.has_value());
    ASSERT_TRUE(centre->x > 0 && centre->x < kWidth && centre->y > 0 && centre->y < kHeight) << "on the screen";

    ASSERT_NO_FATAL_FAILURE(window_test::ClickThroughQueue(*window, *engine, *centre));
    engine->RunFrames(4);
    auto* popup = platform::FindObjectOfType<SettingInGamePopup>();
    EXPECT_TRUE(popup && popup->gameObject().activeInHierarchy());
}

// How near a pixel is to a lit surface of that colour: the light scales a colour (ambient plus
// diffuse), so the pixel is compared with the best scaled copy of it.
bool ShowsColour(Pixel p, platform::Color c) {
    const float cr = c.r * 255.f, cg = c.g * 255.f, cb = c.b * 255.f;
    const float dot = p.r * cr + p.g * cg + p.b * cb, norm = cr * cr + cg * cg + cb * cb;
    if (norm <= 0) return false;
    const float k = dot / norm;
    if (k < 0.35f || k > 1.15f) return false;
    auto near = [k](int seen, float wanted) { return std::abs(seen - std::min(255.f, k * wanted)) <= 14.f; };
    return near(p.r, cr) && near(p.g, cg) && near(p.b, cb);
}

TEST_F(LevelWindowTest, AFrameOfTheFirstLevelShowsEachBoxColourWhereItsBoxIs) {
    renderer = std::make_unique<FrameRenderer>();
    std::string error;
    ASSERT_TRUE(renderer->Init(TANGLORY_DEFAULT_FONT, &error)) << error;
    window->BindFramebuffer();
    renderer->Draw(window->width(), window->height());
    window->Present();
    const std::vector<uint8_t> pixels = window->ReadPixels();

    ASSERT_NE(RuviColorManager::Instance(), nullptr);
    const std::vector<Box*> boxes = manager->boxManager->GetOpenBoxes();
    ASSERT_GE(boxes.size(), 2u) << "the first level opens with a row of boxes";
    platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (Box* box : boxes) {
        ASSERT_TRUE(box->basketMesh);
        platform::Material* material = RuviColorManager::Instance()->GetBasketMaterial(box->BoxColor());
        ASSERT_NE(material, nullptr);
        const platform::Color colour = material->color();
        // Where the box's basket is drawn: its bounds on the screen, within the screen.
        const platform::Bounds bounds = box->basketMesh->bounds();
        float x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 world =
                bounds.center +
                Vector3((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1) * bounds.extents;
            const Vector3 screen = camera->WorldToScreenPoint(world);
            x0 = std::min(x0, screen.x), y0 = std::min(y0, screen.y);
            x1 = std::max(x1, screen.x), y1 = std::max(y1, screen.y);
        }
        const int left = std::max(0, static_cast<int>(x0)),
                  right = std::min(kWidth, static_cast<int>(x1) + 1);
        const int bottom = std::max(0, static_cast<int>(y0)),
                  top = std::min(kHeight, static_cast<int>(y1) + 1);
        ASSERT_LT(left, right) << "the box is on the screen";
        ASSERT_LT(bottom, top) << "the box is on the screen";
        EXPECT_GT(bottom, kHeight * 0.6f) << "the box row is in the top band";
        int shown = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                if (ShowsColour(window_test::PixelAt(pixels, kWidth, kHeight, x, y), colour)) ++shown;
        const int area = (right - left) * (top - bottom);
        EXPECT_GE(shown, area / 4) << "box of colour " << static_cast<int>(box->BoxColor()) << " ("
                                   << colour.r << ", " << colour.g << ", " << colour.b << ") in " << left
                                   << ".." << right << " x " << bottom << ".." << top << " shows it in "
                                   << shown << " of " << area << " pixels";
    }
}

}  // namespace
