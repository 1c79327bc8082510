#pragma once
// The whole game booted as the host boots it (entry, home and level scenes) in a hidden window:
// frames drawn and read back, clicks pushed through SDL's event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/BootTestSupport.h"
#include "boot/KitEntryScene.h"
#include "gameplay/level/GameManager.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/engine/SystemInfo.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"
#include "player_data/record/GameData.h"

namespace window_test {

// The face of the home screen's Play button that shows (normal, hard or very hard); none while no
// home screen is up.
inline platform::Button* ShownPlayFace() {
    auto* play = platform::FindObjectOfType<ButtonPlayHome>();
    if (!play) return nullptr;
    platform::Button* face = nullptr;
    for (platform::Button* candidate : {play->btnPlayNormal.Get(), play->btnPlayHard.Get(), play->btnPlayVeryHard.Get()})
        if (candidate && candidate->gameObject().activeInHierarchy()) face = candidate;
    return face;
}

class GameWindowTest : public test::BootTest {
  protected:
    // A third of the design's portrait resolution: the canvases scale the layout down to it.
    static constexpr int kWidth = 360, kHeight = 640;

    // The record the game starts from (installed before the boot, removed after the test), in a
    // window of the given size.
    void SetUpGame(int32_t level, int32_t hearts, int32_t coins, int width = kWidth, int height = kHeight) {
        BootTest::SetUp();
        auto record = GameData::CreateGameData();
        record->isNewUser = level <= 1;
        record->level = level;
        record->_heart = hearts;
        record->coin = coins;
        GameData::Install(std::move(record));
        services->level = level;
        std::string error;
        window = platform::window::Window::Open(platform::window::WindowOptions{width, height, true, false}, &error);
        if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
        window->input().ApplyScreen();
        renderer = std::make_unique<platform::window::FrameRenderer>();
        ASSERT_TRUE(renderer->Init(TANGLORY_DEFAULT_FONT, &error)) << error;
    }
    void TearDown() override {
        renderer.reset();  // its GL objects go while the context is there
        window.reset();
        GameData::Install(nullptr);
        BootTest::TearDown();
    }

    // The entry scene with the real level scene behind "Gameplay" (the boot fixture's own Boot
    // puts a stand-in there).
    GameEntry& BootGame() {
        GameSceneOptions options;
        auto shared = services;
        options.configureEntry = [shared](GameEntry& entry) {
            entry.SetServices(std::make_unique<test::RecordingServices>(shared));
            entry.totalTimeLoad = 1.0f;
        };
        GameScenes::Register(options);
        platform::SceneManager::LoadScene(GameScenes::EntryScene);
        auto entry = [] { return dynamic_cast<GameEntry*>(KitEntryScene::Instance()); };
        EXPECT_TRUE(engine->RunUntil([&] { return entry() && entry()->IsStarted(); }, 5));
        return *entry();
    }

    // Runs (bounded) until the level scene is up and takes input, the loading screen gone.
    void WaitForLevel(GameEntry& entry) {
        ASSERT_TRUE(engine->RunUntil(
            [&] {
                const GameManager* gm = GameManager::Instance();
                return ActiveScene() == "Gameplay" && gm && gm->CanInteractWithGame() &&
                       !entry.IsLoadingScreenShowing();
            },
            60 * 30))
            << "at " << ActiveScene();
    }

    std::vector<uint8_t> DrawFrame(const std::string& shotName) {
        window->BindFramebuffer();
        renderer->Draw(window->width(), window->height());
        window->Present();
        std::vector<uint8_t> pixels = window->ReadPixels();
        KeepShot(shotName, kWidth, kHeight, pixels);
        return pixels;
    }
    Pixel At(const std::vector<uint8_t>& pixels, float x, float y) const {
        return PixelAt(pixels, kWidth, kHeight, static_cast<int>(x), static_cast<int>(y));
    }
    // A click at the centre of the object's rectangle, through SDL's queue.
    void Click(const platform::GameObject& target) {
        ASSERT_NO_FATAL_FAILURE(ClickThroughQueue(*window, *engine, ScreenBoxOf(target).centre()));
    }

    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<platform::window::FrameRenderer> renderer;
};

}  // namespace window_test
