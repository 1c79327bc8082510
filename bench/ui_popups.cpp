// UI cost with 200 popups open: frames with settled layouts, frames in which one
// label per frame changes (one layout rebuild each), and pointer ray casts through
// the whole stack.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/UiRects.h"

using namespace platform;

namespace {

using bench::Rect;
using bench::RT;

// Builds a canvas holding a stack of identical popups, each a background image, three text lines
// and a row of two buttons, then times engine frames or ray casts over it. Every benchmark
// constructs its own PopupStack before its timed loop, so the building is not measured. The engine
// member is constructed before the constructor body creates any object, and it must outlive the
// raw Text pointers kept in titles, which is why the benchmarks reach both through the one stack.
struct PopupStack {
    Engine engine;
    std::vector<Text*> titles;

    explicit PopupStack(int popups) {
        GameObject* canvas = bench::ScreenCanvas();
        for (int p = 0; p < popups; ++p) {
            // The height starts at 0 because the ContentSizeFitter below sets it from the content:
            // four children make three gaps of 20, and with 40 of padding above and below that is
            // 140 plus the children's own heights.
            GameObject* popup = Rect("Popup" + std::to_string(p), canvas, {800, 0});
            popup->AddComponent<CanvasGroup>();
            popup->AddComponent<Image>()->SetSprite("popup_bg");
            auto* column = popup->AddComponent<VerticalLayoutGroup>();
            column->SetPadding({40, 40, 40, 40});
            column->SetSpacing(20);
            column->SetChildForceExpandHeight(false);
            popup->AddComponent<ContentSizeFitter>()->SetVerticalFit(
                ContentSizeFitter::FitMode::PreferredSize);
            for (int line = 0; line < 3; ++line) {
                auto* text = Rect("Line" + std::to_string(line), popup, {0, 0})->AddComponent<Text>();
                text->SetFontSize(40);
                text->SetText("<b>Reward</b> waiting for you: claim it before the event ends");
                // With the texts out of ray casting, the graphics left to hit are the popup's
                // background and its two button images.
                text->SetRaycastTarget(false);
                if (line == 0) titles.push_back(text);
            }
            GameObject* row = Rect("Buttons", popup, {0, 120});
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            h->SetSpacing(30);
            for (int b = 0; b < 2; ++b) {
                GameObject* button = Rect(b ? "Ok" : "Close", row, {0, 0});
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                auto* label = Rect("Label", button, {0, 0})->AddComponent<Text>();
                label->SetText(b ? "OK" : "Close");
                label->SetRaycastTarget(false);
            }
        }
        // This first frame runs here so that the initial layout of all popups stays out of the
        // timings.
        engine.Tick();
    }
};

void BM_FramesWithSettledPopups(benchmark::State& state) {
    PopupStack stack(static_cast<int>(state.range(0)));
    for (auto _ : state) stack.engine.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FramesWithSettledPopups)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FramesWithOneLabelChangingEachFrame(benchmark::State& state) {
    PopupStack stack(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        // Needs at least one popup, since the index is taken modulo titles.size().
        Text* title = stack.titles[static_cast<size_t>(frame) % stack.titles.size()];
        title->SetText(frame % 2 ? "Short"
                                 : "A much longer title that wraps onto a second line of the popup");
        stack.engine.Tick();
        ++frame;
    }
    // Counts frames here, not popups, as one title is set per frame.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FramesWithOneLabelChangingEachFrame)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RaycastAllThroughPopups(benchmark::State& state) {
    PopupStack stack(static_cast<int>(state.range(0)));
    EventSystem* es = EventSystem::current();
    PointerEventData data(es);
    // The centre of the 1080 by 1920 screen that ScreenCanvas sets.
    data.position = Vector2(540, 960);
    // Kept outside the loop so that its storage can be reused from cast to cast; the counter reads
    // its size after the last one.
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        es->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAllThroughPopups)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
