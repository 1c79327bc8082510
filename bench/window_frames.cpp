// Frames drawn in a 1080x2400 hidden window (a tall phone; the software renderer under a virtual
// display): the heaviest shipped level waiting for a tap, and the home screen. Each frame is the
// game's tick, the scene and the interface drawn, and the GL work finished (a hidden window's
// present), so fps is what a player would see on this machine.
//  - fps: frames per second of the whole frame, by the wall clock (the software renderer draws
//    on threads of its own, so the process's CPU time says little); frame_ms and worst_frame_ms:
//    the mean and the slowest whole frame; draw_ms: of the mean, the drawing and its finish;
//  - scene_draw_calls, ui_draw_calls: GL draw calls of the last frame (pieces sharing a mesh are
//    one instanced call).
// The level is chosen from the level files' data (bench/support/BootedGame.h), so no other level
// is built. Without a display each benchmark is skipped with the reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "boot/GameEntry.h"
#include "gameplay/level/GameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Scene.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "player_data/record/GameData.h"
#include "support/BootedGame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 2400;
constexpr int kFrames = 300;

// The booted game with a hidden window drawing it. The renderer goes first (its GL objects need
// the window's context), the game last.
struct WindowedGame {
    bench::BootedGame game;
    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<platform::window::FrameRenderer> renderer;
    std::string error;

    WindowedGame() {
        if (!game.ready) {
            error = "the game did not boot";
            return;
        }
        platform::window::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.vsync = false;
        window = platform::window::Window::Open(options, &error);
        if (!window) return;
        window->input().ApplyScreen();
        renderer = std::make_unique<platform::window::FrameRenderer>();
        if (!renderer->Init(TANGLORY_DEFAULT_FONT, &error)) renderer.reset();
    }
    ~WindowedGame() {
        renderer.reset();
        window.reset();
    }
    bool ok() const { return window && renderer; }

    // One frame as the host runs it windowed; answers the seconds spent drawing.
    double Frame(double* whole = nullptr) {
        const auto start = Clock::now();
        window->PumpEvents();
        game.engine.Tick();
        const auto drawStart = Clock::now();
        window->BindFramebuffer();
        renderer->Draw(window->width(), window->height());
        window->Present();
        const auto end = Clock::now();
        if (whole) *whole = std::chrono::duration<double>(end - start).count();
        return std::chrono::duration<double>(end - drawStart).count();
    }
};

void TimeFrames(benchmark::State& state, WindowedGame& windowed) {
    for (int i = 0; i < 10; ++i) windowed.Frame();  // meshes uploaded, text laid out
    double drawing = 0, total = 0, worst = 0;
    for (auto _ : state) {
        double whole = 0;
        drawing += windowed.Frame(&whole);
        total += whole;
        worst = std::max(worst, whole);
    }
    const double frames = std::max<double>(double(state.iterations()), 1);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = 1e3 * total / frames;
    state.counters["worst_frame_ms"] = 1e3 * worst;
    state.counters["draw_ms"] = 1e3 * drawing / frames;
    state.counters["scene_draw_calls"] = windowed.renderer->sceneDrawCalls();
    state.counters["ui_draw_calls"] = windowed.renderer->uiDrawCalls();
}

void BM_WindowHeaviestLevelFrame(benchmark::State& state) {
    WindowedGame windowed;
    if (!windowed.ok()) return state.SkipWithError(("no window to draw in: " + windowed.error).c_str());
    if (!windowed.game.EnterLevel()) return state.SkipWithError("the level did not start");
    if (const std::string wrong = windowed.game.NotTheHeaviest(); !wrong.empty())
        return state.SkipWithError(wrong.c_str());
    TimeFrames(state, windowed);
    state.counters["pieces"] = windowed.game.level.pieces;
    state.counters["level_id"] = windowed.game.level.id;
}
BENCHMARK(BM_WindowHeaviestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseRealTime();

void BM_WindowHomeScreenFrame(benchmark::State& state) {
    WindowedGame windowed;
    if (!windowed.ok()) return state.SkipWithError(("no window to draw in: " + windowed.error).c_str());
    // A player some levels in, back on the home screen once its entry has settled.
    if (GameData* data = GameData::Instance()) data->level = 10;
    KitEntryScene* entry = KitEntryScene::Instance();
    if (!entry) return state.SkipWithError("no entry scene to change scenes with");
    entry->ChangeScene(GameEntry::HomeScene, true);
    const bool home = windowed.game.engine.RunUntil(
        [] {
            return platform::SceneManager::GetActiveScene().name == GameEntry::HomeScene &&
                   platform::FindObjectOfType<HomeFrame>() && !HomeFrame::IsHomeEntryBusy();
        },
        bench::kBootFrames);
    if (!home) return state.SkipWithError("the home screen did not open");
    windowed.game.engine.RunFrames(120);
    TimeFrames(state, windowed);
}
BENCHMARK(BM_WindowHomeScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseRealTime();

}  // namespace
