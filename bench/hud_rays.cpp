// Pointer rays over a play screen's interface: a deep tree of bars, counters, labels and
// decorations in layout groups, where only a handful of buttons take rays. Most rays a
// level asks for (the automatic player's check of each piece it may tap) land between
// the buttons and hit nothing; a tap on a button hits one. Also a frame that moves a
// counter's label (placements change, the tree does not) before each ray, one that switches a
// decoration on or off (the interface's tree changes) and one that switches a piece of a model
// beside the interface on or off (another tree changes) before each ray.
#include <benchmark/benchmark.h>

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

// Shown but not hit: an image or a label that lets rays through.
void Decoration(GameObject* parent, const std::string& name, bool label) {
    GameObject* go = Rect(name, parent, {60, 60});
    if (label) {
        auto* text = go->AddComponent<Text>();
        text->SetText("x12");
        text->SetRaycastTarget(false);
    } else {
        go->AddComponent<Image>()->SetRaycastTarget(false);
    }
}

struct PlayHud {
    Engine engine;
    GameObject* button = nullptr;
    GameObject* toggled = nullptr;
    GameObject* piece = nullptr;
    Text* counter = nullptr;

    PlayHud() {
        GameObject* canvas = bench::ScreenCanvas();
        GameObject* hud = Rect("Hud", canvas, {0, 0});
        RT(hud).SetAnchors({0, 0}, {1, 1});
        hud->AddComponent<CanvasGroup>();

        // The top bar: level, timer, coins, each a panel of decorations and counters.
        GameObject* top = Rect("Top", hud, {0, 200});
        RT(top).SetAnchors({0, 1}, {1, 1});
        RT(top).SetPivot({0.5f, 1});
        top->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
        for (int p = 0; p < 4; ++p) {
            GameObject* panel = Rect("Panel" + std::to_string(p), top, {0, 0});
            panel->AddComponent<Image>()->SetRaycastTarget(false);
            panel->AddComponent<VerticalLayoutGroup>();
            for (int d = 0; d < 12; ++d) {
                GameObject* row = Rect("Row" + std::to_string(d), panel, {0, 0});
                Decoration(row, "Icon", false);
                Decoration(row, "Value", true);
                Decoration(row, "Shine", false);
            }
        }
        counter = top->transform().GetChild(0)->GetChild(0)->GetChild(1)->gameObject().GetComponent<Text>();
        toggled = &top->transform().GetChild(1)->GetChild(0)->gameObject();

        // The bottom bar: five booster buttons, each with its icon, count, lock and badge.
        GameObject* bottom = Rect("Boosters", hud, {0, 240});
        RT(bottom).SetAnchors({0, 0}, {1, 0});
        RT(bottom).SetPivot({0.5f, 0});
        auto* row = bottom->AddComponent<HorizontalLayoutGroup>();
        row->SetSpacing(40);
        row->SetChildForceExpandWidth(false);
        for (int b = 0; b < 5; ++b) {
            GameObject* item = Rect("Booster" + std::to_string(b), bottom, {180, 180});
            item->AddComponent<Image>();
            item->AddComponent<Button>();
            for (int d = 0; d < 8; ++d) Decoration(item, "Part" + std::to_string(d), d % 2 == 1);
            if (b == 2) button = item;
        }
        // Tutorial hands, hints and effects waiting off (inactive) and on (shown, not hit).
        for (int e = 0; e < 40; ++e) {
            GameObject* effect = Rect("Effect" + std::to_string(e), hud, {300, 300});
            for (int d = 0; d < 4; ++d) Decoration(effect, "Layer" + std::to_string(d), d == 3);
            if (e % 2) effect->SetActive(false);
        }
        // The level's model: pieces under a root of its own.
        GameObject* model = GameObject::Create("Model");
        for (int p = 0; p < 50; ++p) GameObject::Create("Piece" + std::to_string(p), &model->transform());
        piece = &model->transform().GetChild(7)->gameObject();
        engine.Tick();
    }
};

// A ray between the buttons (hits nothing), or at a button's centre (hits it).
void BM_RayOverPlayHud(benchmark::State& state) {
    PlayHud hud;
    EventSystem* es = EventSystem::current();
    PointerEventData data(es);
    data.position = state.range(0) ? *UIPointer::ScreenCenterOf(*hud.button) : Vector2(540, 960);
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        es->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RayOverPlayHud)->ArgName("onButton")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Before each ray a counter's text changes (a label is laid out anew), a decoration is switched, or a
// piece of the model is.
void BM_RayOverChangingPlayHud(benchmark::State& state) {
    PlayHud hud;
    EventSystem* es = EventSystem::current();
    PointerEventData data(es);
    data.position = Vector2(540, 960);
    std::vector<RaycastResult> hits;
    int k = 0;
    for (auto _ : state) {
        if (state.range(0) == 2) {
            hud.piece->SetActive(k % 2 == 0);
        } else if (state.range(0) == 1) {
            hud.toggled->SetActive(k % 2 == 0);
        } else {
            hud.counter->SetText(k % 2 ? "x12" : "x11");
        }
        ++k;
        es->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
// 0: a label's text, 1: the interface's tree, 2: another tree.
BENCHMARK(BM_RayOverChangingPlayHud)->ArgName("changes")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
