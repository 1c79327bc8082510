// Tween library: many running tweens per frame, and a popup-heavy interface
// whose sequences are built and played.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"

using namespace platform;

namespace {

// Half getter/setter tweens of floats, half local moves of transforms, all looping.
void BM_RunningTweens(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count / 2));
    for (auto& v : values) {
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < count - count / 2; ++i) {
        Transform* t = &GameObject::Create("mover")->transform();
        DOLocalMove(t, Vector3(1, 2, 3), 0.5f + 0.001f * (i % 100))
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    engine.Tick();
    for (auto _ : state) engine.Tick();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = Tweens::TotalPlayingTweens();
}
BENCHMARK(BM_RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame without tweens: what the engine itself costs for those objects.
void BM_RunningTweensBaseline(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count - count / 2; ++i) GameObject::Create("mover");
    engine.Tick();
    for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_RunningTweensBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Popup {
    RectTransform* root;
    CanvasGroup* group;
    std::vector<RectTransform*> rows;
    std::vector<Image*> icons;
};

RectTransform* MakeRect(const char* name, Transform* parent) {
    return static_cast<RectTransform*>(&GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

std::vector<Popup> MakePopups(int count) {
    std::vector<Popup> popups;
    for (int p = 0; p < count; ++p) {
        Popup popup;
        popup.root = MakeRect("popup", nullptr);
        popup.group = popup.root->gameObject().AddComponent<CanvasGroup>();
        for (int r = 0; r < 6; ++r) {
            RectTransform* row = MakeRect("row", popup.root);
            popup.rows.push_back(row);
            popup.icons.push_back(row->gameObject().AddComponent<Image>());
        }
        popups.push_back(std::move(popup));
    }
    return popups;
}

// A popup's show: fade and pop in, rows sliding in one after another with their
// icons fading, a punch on the title, a hold, then the hide. 17 tweens, 2 callbacks.
Sequence ShowPopup(Popup& popup, int& shown) {
    Sequence s = Tweens::Sequence().SetLink(&popup.root->gameObject());
    s.Append(DOFade(popup.group, 1, 0.2f))
        .Join(DOScale(popup.root, 1.f, 0.3f).SetEase(Ease::OutBack))
        .AppendCallback([&shown] { ++shown; });
    for (size_t r = 0; r < popup.rows.size(); ++r) {
        float at = 0.2f + 0.05f * static_cast<float>(r);
        s.Insert(at,
                 DOAnchorPosY(popup.rows[r], -60.f * static_cast<float>(r), 0.25f).SetEase(Ease::OutCubic));
        s.Insert(at, DOFade(popup.icons[r], 1, 0.2f));
    }
    s.Append(DOPunchScale(popup.rows[0], Vector3(0.1f), 0.3f, 8, 0.5f))
        .AppendInterval(0.5f)
        .Append(DOFade(popup.group, 0, 0.2f))
        .Join(DOScale(popup.root, 0.8f, 0.2f).SetEase(Ease::InBack))
        .AppendCallback([&shown] { --shown; });
    return s;
}

// Building 200 popups' sequences (and killing them again) per iteration.
void BM_PopupSequencesBuild(benchmark::State& state) {
    Engine engine;
    auto popups = MakePopups(static_cast<int>(state.range(0)));
    int shown = 0;
    for (auto _ : state) {
        for (auto& popup : popups) ShowPopup(popup, shown);
        engine.Tick();  // first step of every sequence (start values read)
        state.PauseTiming();
        Tweens::KillAll();
        engine.Tick();  // the killed tweens are released
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PopupSequencesBuild)->Arg(200)->Unit(benchmark::kMicrosecond);

// One frame of 200 popups showing and hiding over and over.
void BM_PopupSequencesRun(benchmark::State& state) {
    Engine engine;
    auto popups = MakePopups(static_cast<int>(state.range(0)));
    int shown = 0;
    for (auto& popup : popups) ShowPopup(popup, shown).SetLoops(-1);
    engine.Tick();
    for (auto _ : state) engine.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["sequences"] = Tweens::TotalPlayingTweens();
}
BENCHMARK(BM_PopupSequencesRun)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
