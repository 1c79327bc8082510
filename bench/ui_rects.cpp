// Rectangles of a UI six levels deep, as the game's screens nest them (canvas, safe area, frame,
// panel, row, item): reading the rectangles of 300 items of a settled screen, as ray casts and
// layout checks do every frame, and building a panel of 30 items the way a template sets each one
// up (anchors, size, position) before it is thrown away again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

RectTransform& RT(GameObject* go) {
    return static_cast<RectTransform&>(go->transform());
}

// A rect stretched over its parent less an inset on every side.
GameObject* Stretched(const std::string& name, GameObject* parent, float inset) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? &parent->transform() : nullptr);
    RT(go).SetAnchors({0, 0}, {1, 1});
    RT(go).SetSizeDelta({-2 * inset, -2 * inset});
    return go;
}

struct Screen6Deep {
    Engine engine;
    GameObject* panel = nullptr;
    std::vector<RectTransform*> items;

    Screen6Deep() {
        Screen::SetSize(1080, 1920);
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* safe = Stretched("SafeArea", canvas, 0);
        GameObject* frame = Stretched("Frame", safe, 20);
        panel = Stretched("Panel", frame, 10);
        for (int r = 0; r < 30; ++r) {
            GameObject* row = Stretched("Row" + std::to_string(r), panel, 4);
            for (int i = 0; i < 10; ++i) items.push_back(&RT(Stretched("Item" + std::to_string(i), row, 2)));
        }
        engine.Tick();
    }
};

void BM_UiRectReadsOfASettledScreen(benchmark::State& state) {
    Screen6Deep ui;
    for (auto _ : state) {
        float sum = 0;
        for (RectTransform* item : ui.items) sum += item->rect().width;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ui.items.size()));
}
BENCHMARK(BM_UiRectReadsOfASettledScreen);

void BM_UiRectBuildAPanelOf30Items(benchmark::State& state) {
    Screen6Deep ui;
    for (auto _ : state) {
        GameObject* built = Stretched("Built", ui.panel, 8);
        for (int i = 0; i < 30; ++i) {
            GameObject* item = GameObject::CreateWith<RectTransform>("Item", &built->transform());
            RT(item).SetAnchors({0, 1}, {1, 1});
            RT(item).SetPivot({0.5f, 1});
            RT(item).SetSizeDelta({-20, 60});
            RT(item).SetAnchoredPosition({0, -70.f * static_cast<float>(i)});
        }
        Object::DestroyImmediate(built);
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_UiRectBuildAPanelOf30Items);

}  // namespace
