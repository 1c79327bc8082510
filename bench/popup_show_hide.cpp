// Showing and hiding one popup through the popup manager, a hundred times in a row: the push, the
// house "fade_scale" show animation played to its end, the hide animation played to its end, and
// the frames in between (engine included). The manager keeps the instance it made at the first
// push, so only that first showing builds the popup; "first_show_allocs" counts the heap
// allocations of that first cycle and "allocs_per_show" the mean of the other 99, which should
// stay small and flat ("last_show_allocs" is the hundredth's, to be read against the mean).
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/BenchFolder.h"
#include "support/CountingAllocator.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/kit/UiTemplate.h"

using bench_support::allocations;

namespace {

class BenchRewardPopup : public FrameBase {};

constexpr double kFrame = 1.0 / 60.0;
constexpr int kShows = 100;
// The house animation takes 0.2 s each way: 15 frames see either one through.
constexpr int kFramesPerAnimation = 15;

void RegisterPopup() {
    UiTemplate::RegisterOnce("BenchRewardPopup", [](platform::GameObject& root) {
        auto* popup = root.AddComponent<BenchRewardPopup>();
        root.AddComponent<platform::Image>()->SetSprite("popup_bg");
        auto* column = root.AddComponent<platform::VerticalLayoutGroup>();
        column->SetSpacing(20);
        UiTemplate::TextChild(root, "Title", {0, 300}, {700, 90}, "Level complete!");
        UiTemplate::TextChild(root, "Reward", {0, 100}, {700, 90}, "+40 coins");
        for (int i = 0; i < 5; ++i) UiTemplate::Child(root, "Icon" + std::to_string(i), {-200.f + 100 * i, 0}, {80, 80})
                                        ->AddComponent<platform::Image>();
        UiTemplate::KitButtonChild(root, "Next", {0, -300}, {400, 120}, "Next");
        PopupAnimationStyle style;  // the house look: fade and scale, 0.2 s
        PopupAnimations::Assign(*popup, style);
    });
}

void BM_PopupShowHideCycles(benchmark::State& state) {
    BenchFolder folder;
    platform::Engine engine(folder.Options(false));
    RegisterPopup();
    FrameManager* manager = FrameManager::Instance();
    engine.Tick(kFrame);

    long long first = 0, later = 0, last = 0;
    for (auto _ : state) {
        for (int show = 0; show < kShows; ++show) {
            const long long before = allocations.load(std::memory_order_relaxed);
            BenchRewardPopup* popup = manager->Push<BenchRewardPopup>();
            if (!popup) {
                state.SkipWithError("no popup template");
                return;
            }
            for (int f = 0; f < kFramesPerAnimation; ++f) engine.Tick(kFrame);
            popup->Hide();
            for (int f = 0; f < kFramesPerAnimation; ++f) engine.Tick(kFrame);
            const long long made = allocations.load(std::memory_order_relaxed) - before;
            if (popup->gameObject().activeSelf()) {
                state.SkipWithError("the popup did not hide");
                return;
            }
            if (first == 0)
                first = made;
            else
                later += made;
            last = made;
        }
    }
    const long long laterShows = static_cast<long long>(state.iterations()) * kShows - 1;
    state.counters["first_show_allocs"] = static_cast<double>(first);
    state.counters["allocs_per_show"] = laterShows > 0 ? static_cast<double>(later) / static_cast<double>(laterShows) : 0;
    state.counters["last_show_allocs"] = static_cast<double>(last);
    state.SetItemsProcessed(state.iterations() * kShows);
}
BENCHMARK(BM_PopupShowHideCycles)->Unit(benchmark::kMillisecond);

}  // namespace
