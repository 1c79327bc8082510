#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

// outer canvas > panel > inner canvas, and what a change to that tree makes of the inner one.
struct Tree {
    GameObject* outerGo;
    Canvas* outer;
    GameObject* panel;
    GameObject* innerGo;
    Canvas* inner;
};

struct RootCase {
    const char* name;
    std::function<void(Tree&)> change;
    std::function<Canvas*(Tree&)> expectedRoot;  // of the inner canvas, right after the change
};

TEST(Canvas, RootCanvasFollowsEveryChangeOfTheTreeAboveIt) {
    const RootCase cases[] = {
        {"nothing changes", [](Tree&) {}, [](Tree& t) { return t.outer; }},
        {"moved out of the outer canvas", [](Tree& t) { t.innerGo->transform().SetParent(nullptr); },
         [](Tree& t) { return t.inner; }},
        {"its panel moved out", [](Tree& t) { t.panel->transform().SetParent(nullptr); },
         [](Tree& t) { return t.inner; }},
        {"outer canvas destroyed (marked)", [](Tree& t) { Object::Destroy(t.outer); },
         [](Tree& t) { return t.inner; }},
        {"outer canvas destroyed now", [](Tree& t) { Object::DestroyImmediate(t.outer); },
         [](Tree& t) { return t.inner; }},
        {"its panel moved out, then given a canvas",
         [](Tree& t) {
             t.panel->transform().SetParent(nullptr);
             ASSERT_TRUE(t.inner->isRootCanvas());
             t.panel->AddComponent<Canvas>();
         },
         [](Tree& t) { return t.panel->GetComponent<Canvas>(); }},
        {"the outer tree put under a new canvas",
         [](Tree& t) {
             GameObject* top = MakeCanvas("top");
             t.outerGo->transform().SetParent(&top->transform());
         },
         [](Tree& t) { return t.outerGo->transform().parent()->gameObject().GetComponent<Canvas>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui(1000, 2000);
        Tree t{ui.canvasGo, ui.canvas, MakeRect("panel", ui.canvasGo, {300, 300}), nullptr, nullptr};
        t.innerGo = MakeRect("inner", t.panel, {100, 100});
        t.inner = t.innerGo->AddComponent<Canvas>();
        ui.engine.Tick();
        ASSERT_EQ(t.inner->rootCanvas(), t.outer);
        ASSERT_FALSE(t.inner->isRootCanvas());

        c.change(t);
        Canvas* root = c.expectedRoot(t);
        EXPECT_EQ(t.inner->rootCanvas(), root);
        EXPECT_EQ(t.inner->isRootCanvas(), root == t.inner);
        ui.engine.Tick();
        EXPECT_EQ(RT(t.innerGo).sizeDelta(), root == t.inner ? Vector2(1000, 2000) : Vector2(100, 100))
            << "a root canvas matches itself to the screen, a nested one keeps its size";
    }
}

}  // namespace
