#include "Host.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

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

// Stands in the entry scene until the boot sequence takes its place.
class EntryMarker : public platform::Behaviour {
  public:
    void Awake() override { platform::Debug::Log("tanglory started"); }
};

void RegisterScenes() {
    platform::SceneManager::RegisterScene(
        kEntryScene, [] { platform::GameObject::Create("GameEntry")->AddComponent<EntryMarker>(); });
}

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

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
            platform::SceneManager::sceneLoaded().Add(
                [](platform::Scene scene, platform::LoadSceneMode) { Print("[scene] " + scene.name); });
            RegisterScenes();
            platform::SceneManager::LoadScene(kEntryScene);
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

            // Without a bound from the caller, one second of game.
            int maxFrames = options.frames.value_or(-1);
            double maxSeconds = options.seconds.value_or(options.frames ? -1.0 : 1.0);
            auto start = std::chrono::steady_clock::now();
            for (int frame = 0; !g_stop && !platform::Application::quitRequested(); ++frame) {
                if (maxFrames >= 0 && frame >= maxFrames) break;
                if (maxSeconds >= 0 && platform::Time::unscaledTimeAsDouble() >= maxSeconds - 1e-9) break;
                engine.Tick();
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
