/*
 * Checks how rectangles follow from anchors, pivot, size delta and anchored position, and how
 * canvases, scalers, groups and the safe area build on them. Most tests set up a parent of known
 * size, change one input and compare positions worked out by hand, since a rect reads correctly
 * without a frame. Tests with a canvas use UiScene, whose constructor takes the screen size; there
 * a later screen or safe area change is read after Engine::Tick. Rects are relative to their own
 * pivot, local positions to the parent's, with y up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UICamera.h"
#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

// The cases below fill this by position, so the order of the fields matters.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Relative to the child's own pivot: a centred 100 by 50 rect starts at (-50, -25), one with
    // its pivot in the lower-left corner at (0, 0).
    Rect rect;              // expected local rectangle
    Vector2 localPosition;  // expected, in a 400 x 200 parent with a centred pivot
};

TEST(RectTransform, RectAndLocalPositionFollowAnchorsPivotAndSizeDelta) {
    // In the second case the anchor is the parent's corner at (-200, -100), and adding (10, 20)
    // gives (-190, -80). Between spread anchors the size delta is added to the stretched size: 400
    // - 40 = 360 and 200 - 20 = 180. In the last case the pivot hangs 5 below the top edge at 100,
    // which gives 95.
    const PlacementCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"lower-left corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {0, 0, 100, 50},
         {-190, -80}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -20},
         {0, 0},
         {-180, -90, 360, 180},
         {0, 0}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 30},
         {0, -5},
         {-200, -30, 400, 30},
         {0, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = MakeRect("parent", nullptr, {400, 200});
        GameObject* child = MakeRect("child", parent, {0, 0});
        RectTransform& rt = RT(child);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt.rect(), c.rect);
        EXPECT_VEC2(Vector2(rt.localPosition()), c.localPosition);
        EXPECT_VEC2(rt.anchoredPosition(), c.anchoredPosition);
    }
}

TEST(RectTransform, ChildrenKeepTheirAnchoredPlacementWhenTheParentResizes) {
    Engine engine;
    GameObject* parent = MakeRect("parent", nullptr, {400, 200});
    GameObject* corner = MakeRect("corner", parent, {50, 50});
    RT(corner).SetAnchors({1, 1}, {1, 1});
    RT(corner).SetAnchoredPosition({-25, -25});
    GameObject* fill = MakeRect("fill", parent, {-20, -20});
    RT(fill).SetAnchors({0, 0}, {1, 1});
    GameObject* grandchild = MakeRect("grandchild", fill, {10, 10});
    RT(grandchild).SetAnchors({0, 0}, {0, 0});
    RT(grandchild).SetAnchoredPosition({5, 5});

    // The listeners are added once the tree is built, so they count only the resize of the parent.
    int parentChanges = 0, fillChanges = 0, cornerChanges = 0;
    RT(parent).dimensionsChanged.Add(Delegate<>([&] { ++parentChanges; }));
    RT(fill).dimensionsChanged.Add(Delegate<>([&] { ++fillChanges; }));
    RT(corner).dimensionsChanged.Add(Delegate<>([&] { ++cornerChanges; }));

    RT(parent).SetSizeDelta({600, 300});
    EXPECT_EQ(parentChanges, 1);
    EXPECT_EQ(fillChanges, 1) << "stretched with its parent";
    EXPECT_EQ(cornerChanges, 0) << "a fixed-size child only moves";

    EXPECT_VEC2(RT(corner).anchoredPosition(), {-25, -25});
    // The corner of the 600 by 300 parent is at (300, 150), less 25 on both axes.
    EXPECT_VEC2(Vector2(RT(corner).localPosition()), {275, 125}) << "still inset from the top-right corner";
    EXPECT_EQ(RT(fill).rect().size(), Vector2(580, 280));
    // The stretched rect is 580 by 280, so its lower-left corner is at (-290, -140), and the
    // grandchild sits 5 in from it.
    EXPECT_VEC2(Vector2(RT(grandchild).localPosition()), {-285, -135})
        << "follows the stretched parent's corner";
    EXPECT_VEC2(RT(grandchild).anchoredPosition(), {5, 5});
}

TEST(RectTransform, ARectReadBeforeFollowsEveryChangeToItOrAboveIt) {
    Engine engine;
    GameObject* a = MakeRect("a", nullptr, {400, 200});
    GameObject* b = MakeRect("b", nullptr, {200, 100});
    GameObject* plain = GameObject::Create("plain");
    GameObject* child = MakeRect("child", a, {-20, -20});
    RT(child).SetAnchors({0, 0}, {1, 1});
    GameObject* grandchild = MakeRect("grandchild", child, {-10, -10});
    RT(grandchild).SetAnchors({0, 0}, {1, 1});

    struct Step {
        const char* name;
        std::function<void()> change;
        Vector2 childSize, grandchildSize;
    };
    // The steps build on each other and cannot be reordered: the top stays at 600 by 300 after the
    // second one, which is why going back under it gives 580 by 280. A plain transform has no rect
    // and counts as size 0, so the deltas alone remain, and the negative sizes are not clamped.
    const Step steps[] = {
        {"as built", [] {}, {380, 180}, {370, 170}},
        {"the top resized",
         [&] {
             RT(a).SetSizeDelta({600, 300});
         },
         {580, 280},
         {570, 270}},
        {"moved under another rect", [&] { RT(child).SetParent(&RT(b), false); }, {180, 80}, {170, 70}},
        {"its new parent re-anchored",
         [&] {
             // With no parent and both anchors on one point, the size delta is the size itself:
             // 100 by 40, less 20 for the child.
             RT(b).SetAnchors({0, 0}, {0, 0});
             RT(b).SetSizeDelta({100, 40});
         },
         {80, 20},
         {70, 10}},
        {"moved under a plain transform",
         [&] { RT(child).SetParent(&plain->transform(), false); },
         {-20, -20},
         {-30, -30}},
        {"back under a rect", [&] { RT(child).SetParent(&RT(a), false); }, {580, 280}, {570, 270}},
        {"itself resized",
         [&] {
             RT(child).SetSizeDelta({-100, -100});
         },
         {500, 200},
         {490, 190}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Reading both rects after each step means that the next change meets values already read,
        // so one kept too long would show here.
        EXPECT_EQ(RT(child).rect().size(), step.childSize);
        EXPECT_EQ(RT(grandchild).rect().size(), step.grandchildSize);
        EXPECT_EQ(RT(grandchild).rect().size(), step.grandchildSize) << "a second read answers the same";
    }
}

TEST(RectTransform, OffsetsMoveOneCornerOnly) {
    Engine engine;
    GameObject* parent = MakeRect("parent", nullptr, {400, 200});
    GameObject* child = MakeRect("child", parent, {0, 0});
    RT(child).SetAnchors({0, 0}, {1, 1});
    RT(child).SetOffsetMin({10, 20});
    RT(child).SetOffsetMax({-30, -40});
    EXPECT_VEC2(RT(child).offsetMin(), {10, 20});
    EXPECT_VEC2(RT(child).offsetMax(), {-30, -40});
    // The difference of the offsets: -30 - 10 and -40 - 20. Setting the second offset must
    // therefore leave the first as it was.
    EXPECT_VEC2(RT(child).sizeDelta(), {-40, -60});
    EXPECT_EQ(RT(child).rect().size(), Vector2(360, 140));
    Vector3 corners[4];
    RT(child).GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right: -200 + 10 and -100 + 20, then 200 -
    // 30 and 100 - 40.
    EXPECT_VEC3(corners[0], {-190, -80, 0});
    EXPECT_VEC3(corners[2], {170, 60, 0});

    // The anchors stay stretched over 400, so a width of 100 needs a size delta of -300.
    RT(child).SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(RT(child).rect().width, 100);
}

TEST(RectTransform, OverlayCanvasMapsScreenPixelsWithItsScaleFactor) {
    UiScene ui(1000, 2000);
    ui.canvas->SetScaleFactor(2);
    EXPECT_EQ(RT(ui.canvasGo).rect().size(), Vector2(500, 1000)) << "canvas units are screen pixels / scale";
    GameObject* panel = MakeRect("panel", ui.canvasGo, {100, 50}, {50, 100});

    Vector3 corners[4];
    RT(panel).GetWorldCorners(corners);
    // The panel's centre is at (500 + 2 * 50, 1000 + 2 * 100) = (600, 1200) on screen, and its
    // half size of 50 by 25 covers 100 by 50 pixels.
    EXPECT_VEC3(corners[0], {500, 1150, 0}) << "world space of an overlay canvas is the screen";
    // An overlay canvas has no camera, so null is passed and the point comes back as it is.
    EXPECT_VEC2(RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]), {700, 1250});

    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(RT(panel), {600, 1200}, nullptr, local));
    EXPECT_VEC2(local, {0, 0});
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(RT(panel), {700, 1250}, nullptr, local));
    // 100 by 50 pixels from the centre, divided by the scale factor of 2.
    EXPECT_VEC2(local, {50, 25});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(RT(panel), {650, 1210}));
    // The right edge is at x = 700, so 710 is just outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(RT(panel), {710, 1210}));

    Screen::SetSize(800, 600);
    ui.engine.Tick();
    EXPECT_EQ(RT(ui.canvasGo).rect().size(), Vector2(400, 300)) << "the canvas follows the screen";
}

TEST(RectTransform, CameraCanvasConvertsThroughTheCamera) {
    UiScene ui(1000, 1000);
    GameObject* camGo = GameObject::Create("Camera");
    auto* camera = camGo->AddComponent<UICamera>();
    camera->SetFieldOfView(90);
    camGo->transform().SetPosition({0, 0, -10});
    ui.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    ui.canvas->SetPlaneDistance(10);
    ui.canvas->SetWorldCamera(camera);

    // The plane lies 10 in front of a camera at z = -10, which puts the canvas at the origin.
    EXPECT_VEC3(RT(ui.canvasGo).position(), {0, 0, 0});
    // At distance 10 with a 90 degree view the plane is 20 units high for 1000 pixels.
    EXPECT_VEC3(RT(ui.canvasGo).localScale(), {0.02f, 0.02f, 0.02f}, 1e-5f);
    // 250 canvas units right of the centre is 250 * 0.02 = 5 in the world, and pixel 500 + 250 =
    // 750 on screen.
    GameObject* panel = MakeRect("panel", ui.canvasGo, {200, 200}, {250, 0});

    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(RT(panel), {750, 500}, camera, local));
    EXPECT_VEC2(local, {0, 0}, 1e-2f);
    EXPECT_VEC2(RectTransformUtility::WorldToScreenPoint(camera, RT(panel).position()), {750, 500}, 1e-2f);
    // The panel covers x 650 to 850, so the middle of the screen misses it.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(RT(panel), {500, 500}, camera));

    // Destroyed at once rather than at the end of a frame, so the canvas is asked while it still
    // had this camera assigned.
    Object::DestroyImmediate(camGo);
    EXPECT_EQ(ui.canvas->worldCamera(), nullptr) << "a destroyed camera reads as none";
}

TEST(CanvasScaler, MatchesWidthOrHeightLogarithmically) {
    UiScene ui(1080, 2340);
    auto* scaler = ui.canvasGo->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // 0 follows the width alone, 1080 / 1080 = 1, and 1 follows the height alone, 2340 / 1920 =
    // 1.21875.
    scaler->SetMatchWidthOrHeight(0);
    scaler->Apply();
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.f);
    scaler->SetMatchWidthOrHeight(1);
    scaler->Apply();
    EXPECT_NEAR(ui.canvas->scaleFactor(), 2340.f / 1920.f, 1e-5);
    scaler->SetMatchWidthOrHeight(0.5f);
    scaler->Apply();
    // Halfway is the geometric mean, sqrt(1 * 1.21875), about 1.104; a plain average would give
    // 1.109.
    EXPECT_NEAR(ui.canvas->scaleFactor(), std::sqrt(2340.f / 1920.f), 1e-5);
    EXPECT_NEAR(RT(ui.canvasGo).rect().height, 2340.f / std::sqrt(2340.f / 1920.f), 1e-2);
}

TEST(CanvasGroup, AlphaMultipliesAndFlagsApplyDownToAGroupThatIgnoresParents) {
    Engine engine;
    GameObject* outer = MakeRect("outer", nullptr, {10, 10});
    GameObject* inner = MakeRect("inner", outer, {10, 10});
    GameObject* leaf = MakeRect("leaf", inner, {10, 10});
    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = inner->AddComponent<CanvasGroup>();
    a->SetAlpha(0.5f);
    b->SetAlpha(0.5f);
    // Only the outer group is switched off, so the leaf can get these answers only by way of its
    // ancestors.
    a->SetInteractable(false);
    a->SetBlocksRaycasts(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->transform()), 0.25f);
    EXPECT_FALSE(CanvasGroup::IsInteractable(leaf->transform()));
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(leaf->transform()));

    b->SetIgnoreParentGroups(true);
    // The walk up ends at the inner group, which still counts itself: its own 0.5 and its
    // untouched flags.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->transform()), 0.5f);
    EXPECT_TRUE(CanvasGroup::IsInteractable(leaf->transform()));
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(leaf->transform()));

    a->SetAlpha(3.f);
    EXPECT_FLOAT_EQ(a->alpha(), 1.f) << "clamped";
}

TEST(SafeArea, FitterPutsTheAnchorsOnTheSafeAreaAndFollowsChanges) {
    UiScene ui(1080, 2340);
    Screen::SetSafeArea({0, 90, 1080, 2160});
    // A size delta of 0 makes the rect exactly the area between its anchors.
    GameObject* area = MakeRect("SafeArea", ui.canvasGo, {0, 0});
    area->AddComponent<SafeAreaFitter>();
    // Already in place once the component is added, without a frame. The anchors are fractions of
    // the screen: the area starts at 90 and ends at 90 + 2160 = 2250 of 2340.
    EXPECT_VEC2(RT(area).anchorMin(), {0, 90.f / 2340.f}, 1e-6f);
    EXPECT_VEC2(RT(area).anchorMax(), {1, 2250.f / 2340.f}, 1e-6f);

    Screen::SetSafeArea({0, 0, 1080, 2340});
    // A later change of the safe area is picked up by the frame.
    ui.engine.Tick();
    EXPECT_VEC2(RT(area).anchorMin(), {0, 0});
    EXPECT_VEC2(RT(area).anchorMax(), {1, 1});
}

}  // namespace
