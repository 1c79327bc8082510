// The level path's idle test of the home screen, asked every frame while a nightmare schedule
// waits for an idle home: the gate, the home flow, the popup count over 200 cached popups (one of
// them open, the worst case of a full scan, and none open) and the advertisement flag.
#include <benchmark/benchmark.h>

#include <string>

#include "home/flow/HomeAutoPopupGate.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/LevelHome.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {

struct CachedPopups {
    platform::Engine engine;
    FrameManager* frames = nullptr;

    explicit CachedPopups(int count, bool lastOpen) {
        frames = FrameManager::Instance();
        for (int i = 0; i < count; ++i) {
            auto* popup = platform::GameObject::CreateWith<platform::RectTransform>("Popup" + std::to_string(i),
                                                                                    &frames->transform());
            frames->lstFrameReleases.push_back(popup->AddComponent<FrameBase>());
            popup->SetActive(lastOpen && i == count - 1);
        }
        HomeAutoPopupGate::Init([] {});
        HomeAutoPopupGate::FireIfIdle();
        engine.Tick();
    }
    ~CachedPopups() { HomeAutoPopupGate::Init(nullptr); }
};

void BM_HomeIdle_200CachedPopups(benchmark::State& state) {
    CachedPopups scene(200, state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(LevelHome::IsHomeIdle());
}
BENCHMARK(BM_HomeIdle_200CachedPopups)->Arg(0)->Arg(1);

}  // namespace
