#include "Host.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "framework/boot/GameEntry.h"
#include "framework/boot/GameScenes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/TouchScript.h"
#include "platform/store/DeviceStore.h"

namespace tanglory {
namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Prints the boot's phases as they are reached.
class BootWatch {
  public:
    void Poll() {
        auto* entry = dynamic_cast<GameEntry*>(KitEntryScene::Instance());
        if (!entry || !entry->IsStarted()) return;
        if (!started_) {
            started_ = true;
            Print(entry->isFirstOpen ? "[boot] new player" : "[boot] returning player");
        }
        if (!routineDone_ && entry->IsStartRoutineDone()) {
            routineDone_ = true;
            Print("[boot] services started");
        }
        if (!finished_ && entry->IsBootFinished()) {
            finished_ = true;
            Print("[boot] loading finished");
        }
    }

  private:
    bool started_ = false;
    bool routineDone_ = false;
    bool finished_ = false;
};

}  // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tanglory";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tanglory";
    return std::filesystem::path(".tanglory");
}

int RunHost(const HostOptions& options) {
    auto sink = std::make_shared<platform::StderrLogSink>(options.logLevel);
    platform::Debug::AddSink(sink);
    platform::Debug::SetLogEnabled(options.logEnabled);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    platform::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    engineOptions.realTime = options.realTime;
    engineOptions.version = TANGLORY_VERSION;

    int exitCode = 0;
    {
        platform::Engine engine(engineOptions);
        if (!engine.Store()) {
            Print("tanglory: cannot open the save in " + engineOptions.dataDir.string());
            exitCode = 1;
        } else {
            // The boot's first scene change: the first scene after the entry scene.
            std::optional<double> sceneReachedAt;
            BootWatch watch;
            platform::SceneManager::sceneLoaded().Add([&](platform::Scene scene, platform::LoadSceneMode) {
                watch.Poll();  // a phase reached in the frame that loads the scene prints first
                Print("[scene] " + scene.name);
                if (!sceneReachedAt && scene.name != GameScenes::EntryScene)
                    sceneReachedAt = platform::Time::unscaledTimeAsDouble();
            });
            GameSceneOptions sceneOptions;
            sceneOptions.enableDebug = options.logEnabled;
            GameScenes::Register(sceneOptions);
            platform::SceneManager::LoadScene(GameScenes::EntryScene);
            std::unique_ptr<platform::TouchScriptPlayer> touches;
            if (!options.touches.empty()) {
                std::vector<platform::TouchScriptError> errors;
                auto script = platform::TouchScript::Load(options.touches, &errors);
                if (!errors.empty()) {
                    for (auto& e : errors)
                        Print("tanglory: " + options.touches.string() + ":" + std::to_string(e.line) + ": " +
                              e.message);
                }
                touches = std::make_unique<platform::TouchScriptPlayer>(std::move(script));
            }

            // Bounded by the caller's frames or seconds; otherwise until the settle time after the
            // first scene change, and never longer than the boot bound.
            const bool bounded = options.frames || options.seconds;
            int maxFrames = options.frames.value_or(-1);
            double maxSeconds = options.seconds.value_or(bounded ? -1.0 : kBootBoundSeconds);
            auto start = std::chrono::steady_clock::now();
            for (int frame = 0; !g_stop && !platform::Application::quitRequested(); ++frame) {
                if (maxFrames >= 0 && frame >= maxFrames) break;
                double now = platform::Time::unscaledTimeAsDouble();
                if (maxSeconds >= 0 && now >= maxSeconds - 1e-9) {
                    if (!bounded && !sceneReachedAt) {
                        Print("tanglory: the boot reached no scene within " +
                              std::to_string(int(kBootBoundSeconds)) + " s");
                        exitCode = 1;
                    }
                    break;
                }
                if (!bounded && sceneReachedAt && now - *sceneReachedAt >= options.afterSceneSeconds - 1e-9)
                    break;
                engine.Tick();
                watch.Poll();
                if (options.realTime) {
                    int fps = platform::Application::targetFrameRate();
                    auto next =
                        start + std::chrono::duration<double>((frame + 1) / double(fps > 0 ? fps : 60));
                    std::this_thread::sleep_until(next);
                }
            }
            engine.Quit();
        }
    }
    platform::Debug::RemoveSink(sink);
    return exitCode;
}

}  // namespace tanglory
