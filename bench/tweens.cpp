// Tween library: many running tweens per frame against a plain loop doing the same job with the
// same semantics, and a popup-heavy interface whose sequences are built and played.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/tween/detail/TweenCore.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

// A plain loop's tween: the job any library's tween does, with the same semantics as the engine's:
// it keeps its ease, loop type and loop count; its time is a double accumulated frame by frame (a
// float one drifts within minutes); a tween whose target is gone stops; an ease share of exactly 0
// or 1 writes the exact start or end value; a tween ends on its end value once its loops are done.
template <class T>
struct PlainTween {
    T from{};
    T to{};
    double duration = 0;
    double elapsed = 0;
    const detail::LifeToken* life = nullptr;  // the target's; none: no target
    Ease ease = Ease::InOutSine;
    LoopType loopType = LoopType::Yoyo;
    int loops = -1;  // -1: endless
    bool done = false;
    std::function<void(T)> setter;
};

template <class T>
inline T ValueAt(const PlainTween<T>& tween, float share) {
    return share == 1.f ? tween.to : share == 0.f ? tween.from : tween.from + (tween.to - tween.from) * share;
}

// Not inlined, so profiles show the loop apart from the set-up.
template <class T>
[[gnu::noinline]] void StepPlainTweens(std::vector<PlainTween<T>>& tweens, double deltaTime) {
    for (PlainTween<T>& tween : tweens) {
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

// The same loop with one job's settings written into it (one ease, yoyo, endless), which no
// library can do: the floor under any general stepping.
[[gnu::noinline]] void StepFixedPlainTweens(std::vector<PlainTween<Vector2>>& tweens, double deltaTime) {
    for (PlainTween<Vector2>& tween : tweens) {
        if (tween.life && !tween.life->alive) continue;
        tween.elapsed += deltaTime;
        const double loopsDone = tween.elapsed / tween.duration;
        const double loop = std::floor(loopsDone);
        float t = static_cast<float>(loopsDone - loop);
        if (static_cast<int64_t>(loop) % 2 == 1) t = 1.f - t;
        tween.setter(ValueAt(tween, EaseValue(Ease::InOutSine, t)));
    }
}

double SecondsOf(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The library's tween phase alone, as the engine's frame runs it (Time::deltaTime of the last
// frame, which a headless engine keeps at its fixed step).
detail::TweenManager& Library() {
    return *detail::TweenManager::Current(true);
}

// 10,000 running tweens, half getter/setter tweens of floats (InOutSine), half local moves of
// transforms (OutBack), all looping yoyo, in a frame of the engine holding the movers.
//  - BM_RunningTweens: the engine's frame, the library's tween phase stepping them;
//  - BM_RunningTweensBaseline: the engine's frame with no library tween, and a plain loop (the
//    same semantics, see PlainTween) doing the same job on the same kinds of values: the library's
//    frame is this one's plus its overhead.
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

void BM_RunningTweensBaseline(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count / 2));
    std::vector<PlainTween<float>> floats;
    for (auto& v : values) {
        PlainTween<float> tween;
        tween.from = v;
        tween.to = 1.f;
        tween.duration = 1.0;
        tween.setter = [&v](float x) { v = x; };
        floats.push_back(std::move(tween));
    }
    std::vector<PlainTween<Vector3>> moves;
    for (int i = 0; i < count - count / 2; ++i) {
        GameObject* mover = GameObject::Create("mover");
        Transform* t = &mover->transform();
        PlainTween<Vector3> tween;
        tween.from = t->localPosition();
        tween.to = Vector3(1, 2, 3);
        tween.duration = static_cast<double>(0.5f + 0.001f * static_cast<float>(i % 100));
        tween.life = mover->LifeToken().get();
        tween.ease = Ease::OutBack;
        tween.setter = [t](Vector3 v) { t->SetLocalPosition(v); };
        moves.push_back(std::move(tween));
    }
    engine.Tick();
    for (auto _ : state) {
        engine.Tick();
        const double step = static_cast<double>(Time::deltaTime());
        StepPlainTweens(floats, step);
        StepPlainTweens(moves, step);
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(floats.size() + moves.size());
}
BENCHMARK(BM_RunningTweensBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 two-value tweens (a Vector2 through a getter and a setter, InOutSine, looping yoyo),
// each on a live target (100 objects, 100 tweens each) or on none, stepped a frame at a time by
// the library's tween phase and by the plain loop with the same semantics (PlainTween), each on
// values of its own. Both run in every iteration, in turns (which goes first alternates), each
// timed apart, so a slower or faster stretch of the machine falls on both alike:
//  - the benchmark's time is the library's step; plain_us the plain loop's; ratio the median over
//    the iterations of the library's time over the plain loop's (the bar: at most 1.05);
//  - floor_us: the plain loop with this job's settings written into it (one ease, yoyo, endless),
//    which no library can do: the floor under any general stepping.
void BM_TwoValueTweens(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<size_t>(state.range(0));
    const bool live = state.range(1) != 0;
    std::vector<GameObject*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(GameObject::Create("target"));
    std::vector<Vector2> libraryValues(count, Vector2(0, 0));
    std::vector<Vector2> plainValues(count, Vector2(0, 0));
    std::vector<Vector2> floorValues(count, Vector2(0, 0));
    std::vector<PlainTween<Vector2>> plain, floor;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 end(1.f + 0.001f * static_cast<float>(i % 100), 2.f);
        const float duration = 0.5f + 0.001f * static_cast<float>(i % 100);
        GameObject* target = targets[i % targets.size()];
        Vector2* v = &libraryValues[i];
        Tweener tween = Tweens::To([v] { return *v; }, [v](Vector2 x) { *v = x; }, end, duration)
                            .SetEase(Ease::InOutSine)
                            .SetLoops(-1, LoopType::Yoyo);
        if (live) tween.SetTarget(target);
        for (auto* reference : {&plain, &floor}) {
            Vector2* value = reference == &plain ? &plainValues[i] : &floorValues[i];
            PlainTween<Vector2> same;
            same.from = *value;
            same.to = end;
            same.duration = static_cast<double>(duration);
            same.life = live ? target->LifeToken().get() : nullptr;
            same.setter = [value](Vector2 x) { *value = x; };
            reference->push_back(std::move(same));
        }
    }
    engine.Tick();  // the library's tweens start (their start values read) and take a first step
    StepPlainTweens(plain, static_cast<double>(Time::deltaTime()));
    StepFixedPlainTweens(floor, static_cast<double>(Time::deltaTime()));
    detail::TweenManager& library = Library();
    // The step the library's phase takes: the frame's float time, as a double.
    const double step = static_cast<double>(Time::deltaTime()) * static_cast<double>(Tweens::timeScale());
    double plainSeconds = 0, floorSeconds = 0;
    std::vector<double> ratios;
    int64_t turn = 0;
    for (auto _ : state) {
        double libraryNow = 0, plainNow = 0;
        const bool libraryFirst = (turn++ & 1) == 0;
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            if ((pass == 0) == libraryFirst) {
                library.Update();
                libraryNow = SecondsOf(start);
            } else {
                StepPlainTweens(plain, step);
                plainNow = SecondsOf(start);
            }
        }
        const auto floorStart = Clock::now();
        StepFixedPlainTweens(floor, step);
        floorSeconds += SecondsOf(floorStart);
        plainSeconds += plainNow;
        if (plainNow > 0) ratios.push_back(libraryNow / plainNow);
        state.SetIterationTime(libraryNow);
    }
    // The two wrote the same values (to rounding: their arithmetic differs in its order).
    double gap = 0;
    for (size_t i = 0; i < count; ++i)
        gap = std::max<double>(gap, glm::length(libraryValues[i] - plainValues[i]));
    state.counters["max_gap"] = gap;
    const double iterations = std::max<double>(static_cast<double>(state.iterations()), 1);
    state.counters["plain_us"] = 1e6 * plainSeconds / iterations;
    state.counters["floor_us"] = 1e6 * floorSeconds / iterations;
    // The median of the iterations' own ratios: the two steps of an iteration ran side by side,
    // so a stretch where the machine was busy elsewhere weighs on both, and a step it was taken
    // away in the middle of counts as one iteration, not by its length.
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
        state.counters["ratio"] = ratios[ratios.size() / 2];
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_TwoValueTweens)
    ->ArgNames({"tweens", "live_targets"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// An engine frame with BM_TwoValueTweens's 100 targets and no tweens: what an engine frame pays
// besides the tween phase.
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

