// Tween library: many running tweens per frame, two-value tweens against a plain
// reference loop doing the same job, and a popup-heavy interface whose sequences
// are built and played.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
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

// 10,000 two-value tweens (a Vector2 through a getter and a setter, InOutSine, looping yoyo, each
// on a live target: 100 objects, 100 tweens each) stepped one frame at a time, the bar being a
// plain loop over an array doing the same job with the same semantics:
//  - plain 0: the engine's tween library (one engine frame, whose tween phase steps them);
//  - plain 1: a plain loop library: each tween keeps its ease, loop type and loop count, as any
//    library's tweens must; its time is a double accumulated frame by frame (a float one drifts
//    within minutes), a tween whose target is gone stops, an ease share of exactly 0 or 1 writes
//    the exact start or end value, and a tween ends on its end value once its loops are done;
//  - plain 2: the same loop with this job's settings written into it (one ease, yoyo, endless),
//    which no library can do: the floor under any general stepping.
// The bar is plain 1: the library's frame is to take at most 1.05 times its time.
struct PlainTween {
    Vector2 from;
    Vector2 to;
    double duration = 0;
    double elapsed = 0;
    const detail::LifeToken* life = nullptr;  // the target's; none: no target
    Ease ease = Ease::InOutSine;
    LoopType loopType = LoopType::Yoyo;
    int loops = -1;  // -1: endless
    bool done = false;
    std::function<void(Vector2)> setter;
};

inline Vector2 ValueAt(const PlainTween& tween, float share) {
    return share == 1.f ? tween.to : share == 0.f ? tween.from : tween.from + (tween.to - tween.from) * share;
}

// Not inlined, so profiles show the loop apart from the set-up.
[[gnu::noinline]] void StepPlainTweens(std::vector<PlainTween>& tweens, double deltaTime) {
    for (PlainTween& tween : tweens) {
        if (tween.done) continue;
        if (tween.life && !tween.life->alive) {
            tween.done = true;
            continue;
        }
        tween.elapsed += deltaTime;
        if (tween.loops >= 0 && tween.elapsed >= tween.duration * tween.loops) {
            tween.done = true;
            const bool backAtStart = tween.loopType == LoopType::Yoyo && tween.loops % 2 == 0;
            tween.setter(backAtStart ? tween.from : tween.to);
            continue;
        }
        const double loopsDone = tween.elapsed / tween.duration;
        const double loop = std::floor(loopsDone);
        float t = static_cast<float>(loopsDone - loop);
        if (tween.loopType == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) t = 1.f - t;
        tween.setter(ValueAt(tween, EaseValue(tween.ease, t)));
    }
}

[[gnu::noinline]] void StepFixedPlainTweens(std::vector<PlainTween>& tweens, double deltaTime) {
    for (PlainTween& tween : tweens) {
        if (tween.life && !tween.life->alive) continue;
        tween.elapsed += deltaTime;
        const double loopsDone = tween.elapsed / tween.duration;
        const double loop = std::floor(loopsDone);
        float t = static_cast<float>(loopsDone - loop);
        if (static_cast<int64_t>(loop) % 2 == 1) t = 1.f - t;
        tween.setter(ValueAt(tween, EaseValue(Ease::InOutSine, t)));
    }
}

void BM_TwoValueTweens(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<size_t>(state.range(0));
    const int64_t variant = state.range(1);
    std::vector<GameObject*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(GameObject::Create("target"));
    std::vector<Vector2> values(count, Vector2(0, 0));
    std::vector<PlainTween> reference;
    for (size_t i = 0; i < count; ++i) {
        Vector2* v = &values[i];
        const Vector2 end(1.f + 0.001f * static_cast<float>(i % 100), 2.f);
        const float duration = 0.5f + 0.001f * static_cast<float>(i % 100);
        GameObject* target = targets[i % targets.size()];
        if (variant != 0) {
            PlainTween tween{};
            tween.from = *v;
            tween.to = end;
            tween.duration = duration;
            tween.life = target->LifeToken().get();
            tween.setter = [v](Vector2 x) { *v = x; };
            reference.push_back(std::move(tween));
        } else {
            Tweens::To([v] { return *v; }, [v](Vector2 x) { *v = x; }, end, duration)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .SetTarget(target);
        }
    }
    engine.Tick();
    // The engine's frame step: a float of 1/60 s, taken to double as the tween phase does.
    const double step = static_cast<double>(1.f / 60.f);
    for (auto _ : state) {
        if (variant == 1) {
            StepPlainTweens(reference, step);
        } else if (variant == 2) {
            StepFixedPlainTweens(reference, step);
        } else {
            engine.Tick();
        }
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_TwoValueTweens)
    ->ArgNames({"tweens", "plain"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMicrosecond);

// An engine frame with BM_TwoValueTweens's 100 targets and no tweens: what its library variant
// pays besides the tweens.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 100; ++i) GameObject::Create("target");
    engine.Tick();
    for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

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

