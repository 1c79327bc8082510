#include <gtest/gtest.h>

#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

// The child's rectangle in its parent's space, measured from the parent's top-left corner
// (x right, y down), which is how layout groups place things.
Rect FromTopLeft(GameObject* child) {
    RectTransform& rt = RT(child);
    Rect parent = rt.parentRect();
    Rect r = rt.rect();
    Vector3 p = rt.localPosition();
    return Rect{p.x + r.x - parent.x, parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}

TEST(LayoutGroup, HorizontalPlacesByPaddingSpacingAndAlignment) {
    Engine engine;
    GameObject* row = MakeRect("row", nullptr, {500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 20, 5, 5});
    group->SetSpacing(10);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    GameObject* a = MakeRect("a", row, {100, 50});
    GameObject* hidden = MakeRect("hidden", row, {100, 50});
    hidden->SetActive(false);
    GameObject* ignored = MakeRect("ignored", row, {100, 50}, {7, 7});
    ignored->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    GameObject* b = MakeRect("b", row, {100, 50});
    GameObject* c = MakeRect("c", row, {100, 50});

    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(row));
    EXPECT_EQ(FromTopLeft(a), (Rect{10, 5, 100, 50}));
    EXPECT_EQ(FromTopLeft(b), (Rect{120, 5, 100, 50}));
    EXPECT_EQ(FromTopLeft(c), (Rect{230, 5, 100, 50}));
    EXPECT_VEC2(RT(ignored).anchoredPosition(), {7, 7});
    EXPECT_FLOAT_EQ(group->preferredWidth(), 350);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 60);

    group->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(row));
    EXPECT_EQ(FromTopLeft(a), (Rect{85, 25, 100, 50})) << "the 150 left over is split; centred vertically";

    group->SetReverseArrangement(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(row));
    EXPECT_EQ(FromTopLeft(c).x, 85);
}

TEST(LayoutGroup, VerticalControlsSizesFromLayoutElementsAndFlexibleSpace) {
    Engine engine;
    GameObject* column = MakeRect("column", nullptr, {300, 400});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    GameObject* first = MakeRect("first", column, {1, 1});
    first->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    GameObject* second = MakeRect("second", column, {1, 1});
    second->AddComponent<LayoutElement>()->SetPreferredHeight(70);
    GameObject* filler = MakeRect("filler", column, {1, 1});
    auto* fill = filler->AddComponent<LayoutElement>();
    fill->SetMinHeight(20);
    fill->SetFlexibleHeight(1);

    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(column));
    EXPECT_EQ(FromTopLeft(first), (Rect{10, 10, 280, 50}));
    EXPECT_EQ(FromTopLeft(second), (Rect{10, 65, 280, 70}));
    EXPECT_EQ(FromTopLeft(filler), (Rect{10, 140, 280, 250})) << "takes all the room left";
    EXPECT_FLOAT_EQ(group->minHeight(), 20 + 0 + 0 + 20 + 10) << "padding, minimums, spacing";
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 50 + 70 + 20 + 10);
}

TEST(LayoutGroup, GridFillsRowsFromTheStartCorner) {
    Engine engine;
    GameObject* grid = MakeRect("grid", nullptr, {320, 500});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 50});
    layout->SetSpacing({10, 10});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("cell" + std::to_string(i), grid, {1, 1}));

    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(grid));
    EXPECT_EQ(FromTopLeft(cells[2]), (Rect{220, 0, 100, 50})) << "three columns fit 320";
    EXPECT_EQ(FromTopLeft(cells[3]), (Rect{0, 60, 100, 50}));
    EXPECT_EQ(FromTopLeft(cells[4]), (Rect{110, 60, 100, 50}));
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 110);

    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(2);
    layout->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(grid));
    EXPECT_EQ(FromTopLeft(cells[0]), (Rect{110, 0, 100, 50})) << "two columns, filled from the right";
    EXPECT_EQ(FromTopLeft(cells[4]), (Rect{110, 120, 100, 50}));
}

TEST(ContentSizeFitter, FitsTextsStackedByAGroupAndRebuildsWhenTheyChange) {
    UiScene ui;
    GameObject* list = MakeRect("list", ui.canvasGo, {400, 0});
    RT(list).SetPivot({0.5f, 1});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 10, 10});
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto addLine = [&](const std::string& s) {
        GameObject* line = MakeRect("line", list, {1, 1});
        auto* text = line->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText(s);
        return text;
    };
    addLine("one");
    Text* second = addLine("two");

    ui.engine.Tick();
    EXPECT_FLOAT_EQ(RT(list).rect().height, 10 + 24 + 4 + 24 + 10);

    second->SetText(std::string(50, 'x'));  // 500 units: wraps to two lines in 400
    ui.engine.Tick();
    EXPECT_FLOAT_EQ(RT(list).rect().height, 10 + 24 + 4 + 48 + 10);

    addLine("three");
    ui.engine.Tick();
    EXPECT_FLOAT_EQ(RT(list).rect().height, 10 + 24 + 4 + 48 + 4 + 24 + 10);
}

TEST(LayoutGroup, RebuildsOnlyWhenItsInputsChange) {
    UiScene ui;
    GameObject* row = MakeRect("row", ui.canvasGo, {300, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildForceExpandWidth(false);
    GameObject* a = MakeRect("a", row, {100, 100});
    GameObject* b = MakeRect("b", row, {100, 100});
    ui.engine.Tick();
    float placed = RT(b).anchoredPosition().x;
    EXPECT_FLOAT_EQ(placed, 150);

    // Animating a child (as a tween would) is left alone while nothing the layout reads changed.
    RT(b).SetAnchoredPosition({400, 0});
    ui.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(RT(b).anchoredPosition().x, 400);

    RT(a).SetSizeDelta({50, 100});
    ui.engine.Tick();
    EXPECT_FLOAT_EQ(RT(b).anchoredPosition().x, 100) << "a sibling's new size lays the row out again";

    Canvas::ForceUpdateCanvases();
    MakeRect("c", row, {10, 10});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(row->transform().childCount(), 3);
    EXPECT_FLOAT_EQ(RT(&row->transform().GetChild(2)->gameObject()).anchoredPosition().x, 155) << "at once";
}

}  // namespace
