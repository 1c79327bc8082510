// The idle home screen.
//  - HomeIdle_200CachedPopups: the level path's idle test, asked every frame while a nightmare
//    schedule waits for an idle home: the gate, the home flow, the popup count over 200 cached
//    popups (one of them open, the worst case of a full scan, and none open) and the advertisement
//    flag.
//  - HomeIdleFrame: one whole frame of the booted game's home screen with no heart left, so the
//    heart bar counts down to the next one and nothing else changes (the frames a player waiting
//    for a heart spends), bare (0) and with the buy-hearts popup that Play opens (1), as the host
//    waits. The device clock follows the frames as in the host, so a countdown's text changes
//    once every 60 frames; the figure is the mean over those.
#include <benchmark/benchmark.h>

#include <string>

#include "boot/GameEntry.h"
#include "boot/GameScenes.h"
#include "home/widgets/ButtonPlayHome.h"
#include "level_flow/lives/HeartBar.h"
#include "platform/ui/Selectable.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "ui_kit/widgets/CountDownTextUI.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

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

struct IdleHome {
    BenchFolder folder;  // first, so the engine is gone (its store flushed) before the folder goes
    platform::Engine engine;
    bool ready = false;

    static platform::EngineOptions Options(const std::filesystem::path& dir) {
        platform::EngineOptions options;
        options.dataDir = dir;
        options.exclusiveStore = true;
        options.clockStart = platform::DateTime(2026, 3, 1, 10, 0, 0, platform::DateTimeKind::Utc);
        return options;
    }

    explicit IdleHome(bool heartPopup) : engine(Options(folder.path())) {
        platform::Debug::SetLogEnabled(false);
        platform::Random::InitState(1);
        GameScenes::Register();
        platform::SceneManager::LoadScene(GameScenes::EntryScene);
        const bool booted = engine.RunUntil(
            [] {
                auto* entry = dynamic_cast<GameEntry*>(KitEntryScene::Instance());
                return entry && entry->IsBootFinished() &&
                       platform::SceneManager::GetActiveScene().name != GameScenes::EntryScene;
            },
            60 * 120);
        GameData* data = GameData::Instance();
        KitEntryScene* entry = KitEntryScene::Instance();
        if (!booted || !data || !entry) return;
        // A player some levels in (a new one goes straight into the first level), out of hearts.
        data->level = 10;
        entry->ChangeScene(GameEntry::HomeScene, true);
        ready = engine.RunUntil(
            [] {
                return platform::SceneManager::GetActiveScene().name == GameEntry::HomeScene &&
                       platform::FindObjectOfType<HomeFrame>() && !HomeFrame::IsHomeEntryBusy();
            },
            60 * 120);
        if (ready) data->ConsumeHeart(data->Heart(), "", "");
        // The host waits for a heart with the buy-hearts popup open over the home screen.
        if (ready && heartPopup) {
            // Play with no heart left opens it, as the host's wait does.
            if (auto* button = platform::FindObjectOfType<ButtonPlayHome>())
                if (button->btnPlayNormal && button->btnPlayNormal->gameObject().activeInHierarchy())
                    button->btnPlayNormal->Press();
            engine.RunFrames(60);
            auto* popup = platform::FindObjectOfType<MoreHeartPopup>();
            ready = popup && popup->gameObject().activeInHierarchy();
        }
        // The home's own openings (popups, reveals) settle first.
        engine.RunFrames(60 * 30);
    }
    ~IdleHome() { engine.Quit(); }
};

void BM_HomeIdleFrame(benchmark::State& state) {
    IdleHome home(state.range(0) != 0);
    if (!home.ready) {
        state.SkipWithError("the home screen (or the buy-hearts popup over it) did not open");
        return;
    }
    GameData* data = GameData::Instance();
    for (auto _ : state) {
        // A heart that came back (every half hour of frames) is spent again, untimed, so the
        // countdown keeps running.
        if (data->Heart() > 0) {
            state.PauseTiming();
            data->ConsumeHeart(data->Heart(), "", "");
            state.ResumeTiming();
        }
        home.engine.Tick();
    }
    // What the frame holds: layouts and canvases that check themselves, countdowns running.
    int layouts = 0, canvases = 0, counting = 0;
    for (auto* c : platform::FindObjectsOfType<platform::LayoutController>()) layouts += c->isActiveAndEnabled();
    for (auto* c : platform::FindObjectsOfType<platform::Canvas>()) canvases += c->isActiveAndEnabled();
    for (auto* c : platform::FindObjectsOfType<CountDownTextUI>()) counting += c->IsCounting();
    state.counters["layouts"] = layouts;
    state.counters["canvases"] = canvases;
    state.counters["countdowns"] = counting;
    state.counters["popups"] = FrameManager::Instance()->CountFramesActive();
}
BENCHMARK(BM_HomeIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
