/*
 * Checks that a canvas, its scaler and its raycaster follow changes to the tree, the screen and
 * their own settings instead of serving remembered results. The table tests build a fresh scene
 * per case, let it settle, apply one change and compare with the expected root, placement or scale
 * factor. The root is compared before the next tick, while sizes, placement and scale are compared
 * after exactly one. The last test swaps the canvas itself while the other components stay on the
 * object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    // A function and not a pointer, because in some cases the expected canvas does not exist until
    // the change has created it.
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
             // Two steps with a check between them: first the inner canvas must become its own
             // root, then it must give that up again when a canvas appears on the panel above it.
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
        // A new scene per case keeps one case's reparenting or destruction out of the next.
        UiScene ui(1000, 2000);
        Tree t{ui.canvasGo, ui.canvas, MakeRect("panel", ui.canvasGo, {300, 300}), nullptr, nullptr};
        t.innerGo = MakeRect("inner", t.panel, {100, 100});
        t.inner = t.innerGo->AddComponent<Canvas>();
        ui.engine.Tick();
        // Asking for the root before the change matters: an answer remembered from here would be
        // wrong after it.
        ASSERT_EQ(t.inner->rootCanvas(), t.outer);
        ASSERT_FALSE(t.inner->isRootCanvas());

        c.change(t);
        Canvas* root = c.expectedRoot(t);
        // Compared without a tick in between, so the root must be right as soon as the change
        // returns, even when the outer canvas is only marked for destruction.
        EXPECT_EQ(t.inner->rootCanvas(), root);
        EXPECT_EQ(t.inner->isRootCanvas(), root == t.inner);
        ui.engine.Tick();
        EXPECT_EQ(RT(t.innerGo).sizeDelta(), root == t.inner ? Vector2(1000, 2000) : Vector2(100, 100))
            << "a root canvas matches itself to the screen, a nested one keeps its size";
    }
}

// An overlay root skips placing itself again while nothing it is placed from has changed; each
// of these changes must still bring it back to the screen by the end of the next frame.
struct PlacementCase {
    const char* name;
    std::function<void(UiScene&, GameObject& holder)> change;
};

// Each case disturbs one input of a settled root and gives it a single frame to recover. The
// expected placement is the same formula throughout, worked out from the screen size and scale
// factor found after the change.
TEST(Canvas, OverlayRootIsPlacedAgainAfterAnyChangeItIsPlacedFrom) {
    auto rect = [](UiScene& ui) -> RectTransform& { return RT(ui.canvasGo); };
    const PlacementCase cases[] = {
        {"nothing changes", [](UiScene&, GameObject&) {}},
        {"the screen is resized", [](UiScene&, GameObject&) { Screen::SetSize(800, 600); }},
        {"the scale factor is set", [](UiScene& ui, GameObject&) { ui.canvas->SetScaleFactor(2.5f); }},
        {"its rect is moved",
         [&](UiScene& ui, GameObject&) {
             rect(ui).SetLocalPosition({3, 4, 5});
         }},
        {"its rect is rotated",
         [&](UiScene& ui, GameObject&) {
             rect(ui).SetLocalRotation(QuaternionFromEuler({0, 0, 30}));
         }},
        {"its rect is scaled", [&](UiScene& ui, GameObject&) { rect(ui).SetLocalScale(Vector3(3)); }},
        {"its rect is resized",
         [&](UiScene& ui, GameObject&) {
             rect(ui).SetSizeDelta({10, 10});
         }},
        {"its pivot is moved",
         [&](UiScene& ui, GameObject&) {
             rect(ui).SetPivot({0, 1});
         }},
        {"its anchors are moved",
         [&](UiScene& ui, GameObject&) {
             rect(ui).SetAnchors({1, 1}, {1, 1});
         }},
        {"its parent is moved",
         [](UiScene&, GameObject& h) {
             h.transform().SetLocalPosition({50, -20, 7});
         }},
        {"its parent is rotated",
         [](UiScene&, GameObject& h) {
             h.transform().SetLocalRotation(QuaternionFromEuler({0, 0, 90}));
         }},
        {"it leaves its parent", [&](UiScene& ui, GameObject&) { rect(ui).SetParent(nullptr, false); }},
        {"a parent above its parent is moved",
         [](UiScene& ui, GameObject& h) {
             // The two ticks after reparenting let the canvas settle under the new ancestor.
             // Without them the reparenting alone could cause the new placement, and the move of
             // the top object would go untested.
             GameObject* top = GameObject::Create("top");
             h.transform().SetParent(&top->transform());
             ui.engine.Tick();
             ui.engine.Tick();
             top->transform().SetLocalPosition({-30, 40, 2});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui(1000, 2000);
        GameObject* holder = GameObject::Create("holder");
        holder->transform().SetLocalPosition({10, 10, 0});
        // Keeps the local values, so the holder's offset of 10, 10 really displaces the canvas and
        // the next tick has something to correct.
        rect(ui).SetParent(&holder->transform(), false);
        ui.engine.Tick();
        ui.engine.Tick();  // placed from the same inputs twice: the second is skipped

        c.change(ui, *holder);
        ui.engine.Tick();
        // Read after the change because one case resizes the screen: 800 x 600 then puts the
        // centre at 400, 300.
        const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        const float factor = ui.canvas->scaleFactor();
        EXPECT_VEC3(rect(ui).position(), Vector3(screen * 0.5f, 0.f));
        // A quaternion and its negative are the same rotation, so the absolute dot product with
        // the identity is 1 when the rect is unrotated.
        EXPECT_NEAR(std::abs(glm::dot(rect(ui).rotation(), Quaternion(1, 0, 0, 0))), 1.f, 1e-5f);
        EXPECT_EQ(rect(ui).localScale(), Vector3(factor));
        // Size times scale must cover the screen: with factor 2.5 on 1000 x 2000 the rect is 400 x
        // 800.
        EXPECT_EQ(rect(ui).sizeDelta(), screen / factor);
        EXPECT_EQ(rect(ui).anchorMin(), Vector2(0, 0));
        EXPECT_EQ(rect(ui).anchorMax(), Vector2(0, 0));
        EXPECT_EQ(rect(ui).pivot(), Vector2(0.5f, 0.5f));
    }
}

// The scaler keeps the factor it worked out while its settings and the screen stay the same;
// a changed one must reach the canvas and its rect within the same frame.
TEST(CanvasScaler, ResizeOrChangedSettingReachesTheCanvasInTheSameFrame) {
    struct Case {
        const char* name;
        std::function<void(CanvasScaler&)> change;
        // Matched on the width, the factor is screen width over reference width: 2160 / 1080 is 2,
        // and 2160 / 540 is 4. The height gives 1920 / 1920, which is 1, and Expand takes the
        // smaller of the two ratios.
        float factor;
    };
    // From a 2160 x 1920 screen on a 1080 x 1920 reference, matched on the width: 2.
    const Case cases[] = {
        {"nothing changes", [](CanvasScaler&) {}, 2.f},
        {"the screen is resized", [](CanvasScaler&) { Screen::SetSize(1080, 1920); }, 1.f},
        {"matched on the height instead", [](CanvasScaler& s) { s.SetMatchWidthOrHeight(1); }, 1.f},
        {"a smaller reference",
         [](CanvasScaler& s) {
             s.SetReferenceResolution({540, 960});
         },
         4.f},
        {"expand to fit",
         [](CanvasScaler& s) { s.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand); }, 1.f},
        {"a constant factor",
         [](CanvasScaler& s) {
             // In this mode the screen and the reference no longer count, and the factor set next
             // is used as it is.
             s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
             s.SetScaleFactor(3);
         },
         3.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui(2160, 1920);
        auto* scaler = ui.canvasGo->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        ui.engine.Tick();
        // The second tick runs with unchanged settings, so the change below meets a scaler that
        // already holds a factor.
        ui.engine.Tick();
        ASSERT_FLOAT_EQ(ui.canvas->scaleFactor(), 2.f);

        c.change(*scaler);
        ui.engine.Tick();
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.factor, 1e-5f);
        const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        EXPECT_VEC2(RT(ui.canvasGo).sizeDelta(), screen / c.factor);
    }
}

// The scaler and the raycaster find their canvas again once it was replaced: left on an object
// whose canvas was destroyed and made anew, they serve the new one.
TEST(CanvasScaler, AScalerAndARaycasterServeTheCanvasThatReplacedTheirFirst) {
    UiScene ui(2160, 1920);
    auto* scaler = ui.canvasGo->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    MakeImage("button", ui.canvasGo, {100, 100});
    // Counts what a cast at the centre of the 2160 x 1920 screen hits. The button is the one image
    // in the scene, so the answer is 1 while a canvas serves it.
    auto hits = [&] {
        PointerEventData data(ui.events);
        data.position = {1080, 960};
        std::vector<RaycastResult> found;
        ui.events->RaycastAll(data, found);
        return found.size();
    };
    ui.engine.Tick();
    ASSERT_FLOAT_EQ(ui.canvas->scaleFactor(), 2.f);
    ASSERT_EQ(hits(), 1u);

    Object::DestroyImmediate(ui.canvas);
    ui.engine.Tick();  // no canvas: nothing to scale
    EXPECT_EQ(hits(), 0u) << "no canvas, nothing to cast on";
    auto* replacement = ui.canvasGo->AddComponent<Canvas>();
    // Differs from the first factor, so a 4 on the new canvas can only have come from the scaler
    // after the swap. The rect then measures 2160 / 4 by 1920 / 4.
    scaler->SetScaleFactor(4);
    ui.engine.Tick();
    EXPECT_FLOAT_EQ(replacement->scaleFactor(), 4.f);
    EXPECT_VEC2(RT(ui.canvasGo).sizeDelta(), Vector2(540, 480));
    EXPECT_EQ(hits(), 1u);
}

}  // namespace
