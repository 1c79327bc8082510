/*
 * Checks where layout groups place their children, what sizes they report, and when they lay out
 * again. The first tests build a small tree and call ForceRebuildLayoutImmediate, which needs no
 * frame; the later ones change something in a UiScene and let Engine::Tick or ForceUpdateCanvases
 * find it. The Row fixture holds a settled layout, so that a test can make one change and compare
 * the next frame with a forced rebuild. CountingRow counts the checks and layouts, which shows
 * that idle frames cost neither.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    // The local position is that of the child's pivot, and its rect is relative to that pivot, so
    // the sum of the two gives an edge in the parent's space. For a parent 100 high with a centred
    // pivot, a 50 high child centred at y = 20 has its top at 45, and 50 - 45 = 5 from the top.
    Vector3 p = rt.localPosition();
    return Rect{p.x + r.x - parent.x, parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}

TEST(LayoutGroup, HorizontalPlacesByPaddingSpacingAndAlignment) {
    Engine engine;
    GameObject* row = MakeRect("row", nullptr, {500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom.
    group->SetPadding({10, 20, 5, 5});
    group->SetSpacing(10);
    // With control and forced expansion off on both axes, the children keep their own 100 by 50
    // and only their positions are set.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    GameObject* a = MakeRect("a", row, {100, 50});
    GameObject* hidden = MakeRect("hidden", row, {100, 50});
    // Neither the inactive child nor the ignored one takes a slot or a gap, so b follows a
    // directly at 10 + 100 + 10 = 120.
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
    // 30 of padding, three children of 100 and two gaps of 10. The height is the tallest child
    // plus 10 of padding.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 350);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 60);

    group->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(row));
    // Half of the 150 is 75, plus the left padding of 10. Vertically, 100 - 10 - 50 leaves 40, and
    // half of it plus the top padding of 5 is 25.
    EXPECT_EQ(FromTopLeft(a), (Rect{85, 25, 100, 50})) << "the 150 left over is split; centred vertically";

    group->SetReverseArrangement(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(row));
    // The last child now takes the first slot, while the block as a whole stays where it was.
    EXPECT_EQ(FromTopLeft(c).x, 85);
}

TEST(LayoutGroup, VerticalControlsSizesFromLayoutElementsAndFlexibleSpace) {
    Engine engine;
    GameObject* column = MakeRect("column", nullptr, {300, 400});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    // Without forced expansion the spare height goes only to children that ask for it, here the
    // filler. Width is left at its defaults, which stretch the children to 300 - 20 = 280.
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
    // 400 less 20 of padding, 10 of spacing and the 50 and 70 above it leaves 250.
    EXPECT_EQ(FromTopLeft(filler), (Rect{10, 140, 280, 250})) << "takes all the room left";
    EXPECT_FLOAT_EQ(group->minHeight(), 20 + 0 + 0 + 20 + 10) << "padding, minimums, spacing";
    // The filler sets no preferred height, so its minimum of 20 counts instead.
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
    // Three cells and two gaps are exactly 320, so a row that just fits must not wrap early.
    EXPECT_EQ(FromTopLeft(cells[2]), (Rect{220, 0, 100, 50})) << "three columns fit 320";
    EXPECT_EQ(FromTopLeft(cells[3]), (Rect{0, 60, 100, 50}));
    EXPECT_EQ(FromTopLeft(cells[4]), (Rect{110, 60, 100, 50}));
    // Two rows of 50 and one gap of 10.
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 110);

    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(2);
    layout->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(grid));
    // The block of two columns is 210 wide and stays at the left edge; only the order inside it is
    // reversed, so the first cell is at 110 and the second at 0.
    EXPECT_EQ(FromTopLeft(cells[0]), (Rect{110, 0, 100, 50})) << "two columns, filled from the right";
    // The fifth cell opens the third row, at 2 * (50 + 10) = 120.
    EXPECT_EQ(FromTopLeft(cells[4]), (Rect{110, 120, 100, 50}));
}

TEST(ContentSizeFitter, FitsTextsStackedByAGroupAndRebuildsWhenTheyChange) {
    UiScene ui;
    GameObject* list = MakeRect("list", ui.canvasGo, {400, 0});
    // With the pivot on the top edge, a change of height moves the bottom edge only.
    RT(list).SetPivot({0.5f, 1});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 10, 10});
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Lines start at 1 by 1, so the heights expected below can only come from the group measuring
    // each text.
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

    // The text has no space to break at, so it has to be split inside the word.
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
    // The position is that of b's centre from the row's left edge: 100 for a, plus half of its own
    // 100.
    EXPECT_FLOAT_EQ(placed, 150);

    // Animating a child (as a tween would) is left alone while nothing the layout reads changed.
    RT(b).SetAnchoredPosition({400, 0});
    ui.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(RT(b).anchoredPosition().x, 400);

    RT(a).SetSizeDelta({50, 100});
    ui.engine.Tick();
    // a is now 50 wide, so b's centre is at 50 + 50, and the 400 set by hand is overwritten.
    EXPECT_FLOAT_EQ(RT(b).anchoredPosition().x, 100) << "a sibling's new size lays the row out again";

    // Settles the layout before the child is added, so that the second call has only the new child
    // to react to.
    Canvas::ForceUpdateCanvases();
    MakeRect("c", row, {10, 10});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(row->transform().childCount(), 3);
    // 50 + 100 for a and b, plus half of c's width of 10.
    EXPECT_FLOAT_EQ(RT(&row->transform().GetChild(2)->gameObject()).anchoredPosition().x, 155) << "at once";
}

// A row that counts how often it works out its signature and lays its children out.
class CountingRow : public HorizontalLayoutGroup {
  public:
    mutable int signatures = 0;
    int layouts = 0;
    void SetLayoutHorizontal() override {
        ++layouts;
        HorizontalLayoutGroup::SetLayoutHorizontal();
    }

  protected:
    uint64_t LayoutSignature() const override {
        ++signatures;
        return HorizontalLayoutGroup::LayoutSignature();
    }
};

// A row stretched across the canvas, centring children sized by what is on them: a layout
// element, a text, an image, a nested row, and a hidden child.
struct Row {
    // Members are initialised in the order they are declared, and each initialiser uses earlier
    // ones: ui has to come first, row before its children, and d before e.
    UiScene ui{1000, 2000};
    GameObject* row = MakeRect("row", ui.canvasGo, {0, 100});
    CountingRow* group = row->AddComponent<CountingRow>();
    GameObject* a = MakeRect("a", row, {10, 40});
    LayoutElement* aElement = a->AddComponent<LayoutElement>();
    GameObject* b = MakeRect("b", row, {10, 40});
    Text* bText = b->AddComponent<Text>();
    GameObject* c = MakeRect("c", row, {10, 40});
    Image* cImage = c->AddComponent<Image>();
    GameObject* d = MakeRect("d", row, {10, 40});
    GameObject* e = MakeRect("e", d, {10, 40});
    LayoutElement* eElement = e->AddComponent<LayoutElement>();
    GameObject* hidden = MakeRect("hidden", row, {10, 40});

    Row() {
        SpriteCatalog::Register("layout-icon", {40, 40});
        SpriteCatalog::Register("layout-wide", {80, 40});
        // Stretched with a width delta of 0, the row is as wide as the canvas, so resizing the
        // screen changes its input too.
        RT(row).SetAnchors({0, 0.5f}, {1, 0.5f});
        group->SetSpacing(10);
        // Centring makes a change to one child shift its siblings as well. The widths 100, 30, 40
        // and 30 with three gaps of 10 take up 230, and if that total changes, the starting point
        // moves by half the difference.
        group->SetChildAlignment(TextAnchor::UpperCenter);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        // Makes the row read the children's scale, which the scaling case depends on.
        group->SetChildScaleWidth(true);
        aElement->SetPreferredWidth(100);
        bText->SetFontSize(20);
        bText->SetText("abc");
        cImage->SetSprite("layout-icon");
        d->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
        eElement->SetPreferredWidth(30);
        hidden->AddComponent<LayoutElement>()->SetPreferredWidth(70);
        hidden->SetActive(false);
        // Lets the row and the nested row settle, so that whatever moves afterwards is due to the
        // change a test makes.
        ui.engine.RunFrames(2);
    }
    // The catalogue is static, so its entries would otherwise outlast the fixture.
    ~Row() { SpriteCatalog::Clear(); }

    // Where the children that stay in every case sit, and their sizes.
    std::vector<Vector2> Placement() const {
        std::vector<Vector2> out;
        // a and hidden are left out because some cases destroy, hide, show or move them. e is
        // placed by the nested row, so its position is relative to d.
        for (GameObject* go : {b, c, d, e}) {
            out.push_back(RT(go).anchoredPosition());
            out.push_back(RT(go).sizeDelta());
        }
        return out;
    }
};

struct ReadChange {
    const char* name;
    std::function<void(Row&)> change;
};

// Each change below alters what the row or its nested row reads; the next frame must lay them out
// as a rebuild from scratch does (and a case is only one when it left the placement stale).
TEST(LayoutGroup, EveryChangeToWhatItReadsIsLaidOutByTheNextFrame) {
    const ReadChange cases[] = {
        {"a child is resized along the axis it keeps", [](Row& r) { RT(r.b).SetSizeDelta({10, 60}); }},
        {"a child is hidden", [](Row& r) { r.a->SetActive(false); }},
        {"a hidden child is shown", [](Row& r) { r.hidden->SetActive(true); }},
        {"a child is added in front",
         [](Row& r) {
             GameObject* added = MakeRect("added", r.row, {20, 40});
             added->transform().SetAsFirstSibling();
         }},
        {"a child is destroyed", [](Row& r) { Object::Destroy(r.a); }},
        {"a child moves to another parent", [](Row& r) { r.a->transform().SetParent(nullptr); }},
        {"the children are reordered", [](Row& r) { r.d->transform().SetAsFirstSibling(); }},
        {"a child's layout element is disabled", [](Row& r) { r.aElement->SetEnabled(false); }},
        {"a child's layout element is given another size", [](Row& r) { r.aElement->SetPreferredWidth(150); }},
        {"a child's layout element takes it out of layout", [](Row& r) { r.aElement->SetIgnoreLayout(true); }},
        {"a layout element is added to a child",
         [](Row& r) { r.c->AddComponent<LayoutElement>()->SetPreferredWidth(5); }},
        {"a child's text changes", [](Row& r) { r.bText->SetText("abcdef"); }},
        {"a child's text is set in a larger font", [](Row& r) { r.bText->SetFontSize(30); }},
        {"a child's sprite changes", [](Row& r) { r.cImage->SetSprite("layout-wide"); }},
        {"a child's sprite gets another size", [](Row&) { SpriteCatalog::Register("layout-icon", {60, 40}); }},
        {"a child is scaled", [](Row& r) { r.c->transform().SetLocalScale({2, 2, 1}); }},
        {"the row's spacing changes", [](Row& r) { r.group->SetSpacing(25); }},
        {"the row is given padding", [](Row& r) { r.group->SetPadding({0, 40, 0, 0}); }},
        {"the screen is resized", [](Row&) { Screen::SetSize(700, 2000); }},
        {"a child of the nested row changes size", [](Row& r) { r.eElement->SetPreferredWidth(90); }},
        {"a child of the nested row is hidden", [](Row& r) { r.e->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so that no change carries over into the next.
        Row r;
        c.change(r);
        // Taken after the change, so that what the change itself writes, such as a new size, is
        // not mistaken for the work of the layout.
        const auto stale = r.Placement();
        r.ui.engine.Tick();
        const auto frame = r.Placement();
        // Rebuilds regardless of what the frame noticed, which makes it the reference for the
        // frame's result.
        LayoutRebuilder::ForceRebuildLayoutImmediate(&RT(r.row));
        EXPECT_EQ(frame, r.Placement()) << "the frame laid it out as a rebuild does";
        EXPECT_NE(stale, r.Placement()) << "the change left the placement stale";
    }
}

TEST(LayoutGroup, FramesThatChangeNothingItReadsNeitherCheckNorLayOut) {
    Row r;
    // Building the fixture has already laid the row out, so both counts start again from 0.
    r.group->signatures = r.group->layouts = 0;
    r.ui.engine.RunFrames(5);
    EXPECT_EQ(r.group->signatures, 0) << "nothing changed: not even the inputs are gathered";
    EXPECT_EQ(r.group->layouts, 0);

    // A child moved (as a tween would), a text elsewhere rewritten: looked at, not laid out.
    RT(r.b).SetAnchoredPosition({400, 0});
    MakeRect("label", r.ui.canvasGo, {10, 10})->AddComponent<Text>()->SetText("elsewhere");
    r.ui.engine.RunFrames(3);
    EXPECT_EQ(r.group->layouts, 0);
    EXPECT_VEC2(RT(r.b).anchoredPosition(), {400, 0});
    // How many checks the two changes cost is left open; what matters is that the count stops
    // rising in the frames that follow.
    const int checked = r.group->signatures;
    r.ui.engine.RunFrames(3);
    EXPECT_EQ(r.group->signatures, checked) << "and quiet again once looked at";

    r.aElement->SetPreferredWidth(120);
    r.ui.engine.Tick();
    EXPECT_EQ(r.group->layouts, 1);
}

}  // namespace
