/*
 * Follows pointer input from a screen point or a queued touch to the object that handles it. The
 * raycast tests query the event system directly and compare the names, order and sorting keys of
 * the hits; the later ones queue input or use UIPointer, run frames and read a log, a counter or
 * the control's own value. Many raycast tests are about what is kept between casts: one cast
 * builds it, a change follows, and the next cast must answer for the tree as it now stands.
 * Expected points are the screen centre, 540, 960 in scenes built without a size, plus the offsets
 * of the objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UICamera.h"
#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

using Log = std::vector<std::string>;

// Records the pointer events it receives as "object:event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
  public:
    // The log is shared, so several recorders write into one list and the order of events across
    // objects can be compared.
    explicit Recorder(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    // The click count becomes part of the entry, so a double click reads "button:click2".
    void OnPointerClick(PointerEventData& e) override { Add("click" + std::to_string(e.clickCount)); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        // Kept apart from the log because the text entry has no room for how far the drag moved.
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }
    std::vector<Vector2> deltas;

  private:
    void Add(const std::string& what) { log_->push_back(gameObject().name() + ":" + what); }
    std::shared_ptr<Log> log_;
};

// Casts at a screen point and returns the names of the hit objects, topmost first. It ticks
// nothing, so a test sees the effect of a change made just before the call.
std::vector<std::string> HitNames(UiScene& ui, Vector2 point) {
    PointerEventData data(ui.events);
    data.position = point;
    std::vector<RaycastResult> hits;
    ui.events->RaycastAll(data, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    return names;
}

TEST(Raycast, TopmostFirstBySortingOrderThenHierarchy) {
    UiScene ui;
    Vector2 center(540, 960);
    MakeImage("back", ui.canvasGo, {200, 200});
    GameObject* panel = MakeImage("panel", ui.canvasGo, {200, 200});
    MakeImage("panelChild", panel, {50, 50});
    // Spans 815 to 865 across, so a ray at 540 must miss it.
    MakeImage("offToTheSide", ui.canvasGo, {50, 50}, {300, 0});
    // Sorting order outranks creation order: 10 puts this canvas above the main one, and -5 puts
    // the low canvas beneath it although it is made last.
    GameObject* popupCanvas = MakeCanvas("PopupCanvas", 10);
    MakeImage("popup", popupCanvas, {100, 100});
    GameObject* lowCanvas = MakeCanvas("LowCanvas", -5);
    MakeImage("underlay", lowCanvas, {100, 100});

    EXPECT_EQ(HitNames(ui, center),
              (std::vector<std::string>{"popup", "panelChild", "panel", "back", "underlay"}));

    // A nested canvas that overrides sorting sorts on its own; one that does not sorts with its root.
    GameObject* nested = MakeRect("nested", ui.canvasGo, {100, 100});
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    MakeImage("nestedImage", nested, {100, 100});
    // Second and not first, because the popup canvas with order 10 still lies above the whole root
    // canvas.
    EXPECT_EQ(HitNames(ui, center).at(1), "nestedImage") << "last in the root canvas's hierarchy";
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(20);
    // Once it sorts on its own, the nested canvas is no longer covered by the root's raycaster and
    // needs one itself. Order 20 then beats the popup's 10.
    nested->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(HitNames(ui, center).front(), "nestedImage");
}

TEST(Raycast, RespectsRaycastTargetsGroupsMasksAndActivity) {
    UiScene ui;
    Vector2 center(540, 960);
    GameObject* back = MakeImage("back", ui.canvasGo, {400, 400});
    GameObject* blocker = MakeImage("blocker", ui.canvasGo, {400, 400});
    GameObject* label = MakeImage("label", blocker, {400, 400});
    // The label covers the blocker completely but is no ray target, so the ray passes on to the
    // blocker.
    label->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitNames(ui, center), (std::vector<std::string>{"blocker", "back"}));

    auto* group = blocker->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitNames(ui, center), (std::vector<std::string>{"back"})) << "the group lets rays through";
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    EXPECT_EQ(HitNames(ui, center).front(), "blocker") << "an invisible group still blocks";

    blocker->SetActive(false);
    EXPECT_EQ(HitNames(ui, center), (std::vector<std::string>{"back"}));
    // With the blocker inactive, this was the last target left; a disabled image takes no rays.
    back->GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(HitNames(ui, center).empty());

    // A mask clips what is under it to its rectangle.
    GameObject* viewport = MakeImage("viewport", ui.canvasGo, {100, 100});
    viewport->AddComponent<Mask>();
    MakeImage("wideContent", viewport, {1000, 100});
    // The mask spans 490 to 590 across. 580 lies inside it, while 840 lies outside, though the
    // unclipped content would reach from 40 to 1040.
    EXPECT_EQ(HitNames(ui, {540 + 40, 960}), (std::vector<std::string>{"wideContent", "viewport"}));
    EXPECT_TRUE(HitNames(ui, {540 + 300, 960}).empty()) << "outside the mask the content is not hit";
}

// Only the tested graphic needs its place in the world; the objects above it that are never
// tested themselves still move, scale and turn it.
TEST(Raycast, AGraphicIsHitWhereItsUntestedParentsPutIt) {
    UiScene ui;
    GameObject* panel = MakeRect("panel", ui.canvasGo, {100, 100}, {200, 0});  // no graphic
    RT(panel).SetLocalScale({2, 2, 1});
    GameObject* inner = MakeImage("inner", panel, {50, 50}, {50, 0});
    // Takes the inner object out of the tested graphics, but its quarter turn must still reach the
    // leaf.
    inner->GetComponent<Image>()->SetRaycastTarget(false);
    RT(inner).SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vector3(0, 0, 1)));
    MakeImage("leaf", inner, {20, 20}, {10, 0});
    MakeImage("beside", ui.canvasGo, {20, 20}, {-200, 0});

    // The leaf's centre: 540 + 200 + 2 * 50 across, then 2 * 10 up from the turn; 40 pixels wide.
    EXPECT_EQ(HitNames(ui, {840, 980}), (std::vector<std::string>{"leaf"}));
    // The leaf is 20 units at scale 2, so it reaches 20 pixels either side of 980; 997 is just
    // inside.
    EXPECT_EQ(HitNames(ui, {840, 997}), (std::vector<std::string>{"leaf"})) << "near its scaled edge";
    // Without the turn the leaf would be centred at 860, 960 and cover 870. Turned, it ends at
    // 860.
    EXPECT_TRUE(HitNames(ui, {870, 960}).empty()) << "where it would be unturned";
    EXPECT_TRUE(HitNames(ui, {800, 960}).empty()) << "where it would be unscaled and unturned";
    EXPECT_EQ(HitNames(ui, {340, 960}), (std::vector<std::string>{"beside"}));
}

// Casts keep the matrices they built while nothing they were built from changed; after any
// change to the graphic, to an untested object above it, to the canvas or to what holds the
// canvas, the next cast finds the graphic where it is now, and not where it was.
struct MovedCase {
    const char* name;
    // The leaf is a reference to the pointer so that a change can put another object in its place.
    std::function<void(UiScene&, GameObject& holder, GameObject& panel, GameObject*& leaf)> change;
    Vector2 nowAt;
};

// No tick runs in this test, so the casts themselves must notice the change. The expected points
// follow the chain of transforms: the leaf starts at 540 + 200 + 50, and scaling the canvas by 2
// doubles both offsets, giving 540 + 500.
TEST(Raycast, AGraphicIsHitWhereItIsNowAfterItOrAnythingAboveItMoved) {
    const Vector2 wasAt(540 + 200 + 50, 960);
    const MovedCase cases[] = {
        {"nothing changes", [](UiScene&, GameObject&, GameObject&, GameObject*&) {}, wasAt},
        {"the leaf moves",
         [](UiScene&, GameObject&, GameObject&, GameObject*& leaf) {
             RT(leaf).SetLocalPosition({50, 100, 0});
         },
         {790, 1060}},
        {"the panel moves",
         [](UiScene&, GameObject&, GameObject& panel, GameObject*&) {
             RT(&panel).SetLocalPosition({-200, 0, 0});
         },
         {390, 960}},
        {"the panel turns",
         [](UiScene&, GameObject&, GameObject& panel, GameObject*&) {
             // A quarter turn takes the leaf's offset from 50 across to 50 up, so it lies above
             // the panel's centre at 740, 960.
             RT(&panel).SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vector3(0, 0, 1)));
         },
         {740, 1010}},
        {"the panel grows",
         [](UiScene&, GameObject&, GameObject& panel, GameObject*&) {
             RT(&panel).SetLocalScale({3, 3, 1});
         },
         {740 + 150, 960}},
        {"the canvas is scaled",
         [](UiScene& ui, GameObject&, GameObject&, GameObject*&) { ui.canvas->SetScaleFactor(2.f); },
         {540 + 500, 960}},
        {"what holds the canvas moves",
         [](UiScene&, GameObject& holder, GameObject&, GameObject*&) {
             // With no tick to place the canvas back on the screen, the holder's 100 units show up
             // directly: 790 becomes 890.
             holder.transform().SetLocalPosition({100, 0, 0});
         },
         {890, 960}},
        {"the leaf is replaced by one elsewhere",
         [](UiScene&, GameObject&, GameObject& panel, GameObject*& leaf) {
             // The new leaf has the old one's name, so the check tells them apart by place only;
             // anything kept for the destroyed object would still answer at the old point.
             Object::DestroyImmediate(leaf);
             leaf = MakeImage("leaf", &panel, {20, 20}, {50, -100});
         },
         {790, 860}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        GameObject* holder = GameObject::Create("holder");
        ui.canvasGo->transform().SetParent(&holder->transform(), false);
        // Reparenting keeps the local values; this places the canvas on the screen at once,
        // without waiting for a frame.
        ui.canvas->UpdatePlacement();
        GameObject* panel = MakeRect("panel", ui.canvasGo, {100, 100}, {200, 0});  // no graphic
        GameObject* leaf = MakeImage("leaf", panel, {20, 20}, {50, 0});
        ASSERT_EQ(HitNames(ui, wasAt), (std::vector<std::string>{"leaf"}));
        ASSERT_EQ(HitNames(ui, wasAt), (std::vector<std::string>{"leaf"})) << "a cast from kept matrices";

        c.change(ui, *holder, *panel, leaf);
        EXPECT_EQ(HitNames(ui, c.nowAt), (std::vector<std::string>{"leaf"}));
        // Just the unchanged case expects the leaf at its old point, so the emptiness check is
        // left out there.
        if (c.nowAt != wasAt) {
            EXPECT_TRUE(HitNames(ui, wasAt).empty()) << "nothing is left where it was";
        }
    }
}

// A canvas placed under other objects: what the groups up there say reaches every cast, as they
// change, come and go.
TEST(Raycast, GroupsAboveTheCanvasApplyAsTheyChange) {
    UiScene ui;
    GameObject* top = GameObject::Create("Top");
    GameObject* middle = GameObject::Create("Middle");
    middle->transform().SetParent(&top->transform(), false);
    ui.canvasGo->transform().SetParent(&middle->transform(), false);
    // Done before the groups are added, so the casts below differ only in what the groups say.
    ui.canvas->UpdatePlacement();
    MakeImage("button", ui.canvasGo, {100, 100});
    const Vector2 center(540, 960);
    ASSERT_EQ(HitNames(ui, center), (std::vector<std::string>{"button"}));

    auto* upper = top->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitNames(ui, center).size(), 1u) << "a new group that blocks changes nothing";
    upper->SetBlocksRaycasts(false);
    EXPECT_TRUE(HitNames(ui, center).empty()) << "the group above lets rays through";
    auto* lower = middle->AddComponent<CanvasGroup>();
    // The nearer group blocks rays itself and cuts off the one above, so the button is hit
    // although the upper group still lets rays through.
    lower->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitNames(ui, center).size(), 1u) << "a nearer group ignores the one above";
    // Removing a group must count as a change just as adding one does, otherwise the cast would
    // still follow the destroyed group.
    Object::DestroyImmediate(lower);
    EXPECT_TRUE(HitNames(ui, center).empty()) << "with the nearer group gone, the upper one counts again";
    upper->SetBlocksRaycasts(true);
    EXPECT_EQ(HitNames(ui, center).size(), 1u);
}

// A raycaster keeps the list of graphics it tests until something that list was made from
// changes. After each change below, a cast from the kept list answers exactly as a fresh walk
// does (every hit, its order, depth, sorting keys and module), and the answer is the one the
// change calls for.
struct Hit {
    // A plain copy of the compared parts of a raycast result, so hits can be held and compared
    // after the scene or the kept list has changed.
    std::string name;
    int depth;
    int sortingOrder;
    int renderOrder;
    float index;
    const BaseRaycaster* module;
    // Compares member by member, including the exact float index, so a difference in any sorting
    // key fails even when the names agree.
    bool operator==(const Hit&) const = default;
};

// GoogleTest finds this by its name and parameter types and uses it for failure messages, so a hit
// shows as name@depth/index.
void PrintTo(const Hit& h, std::ostream* os) {
    *os << h.name << "@" << h.depth << "/" << h.index;
}

std::vector<Hit> Hits(UiScene& ui, Vector2 point) {
    PointerEventData data(ui.events);
    data.position = point;
    std::vector<RaycastResult> results;
    ui.events->RaycastAll(data, results);
    std::vector<Hit> hits;
    for (auto& r : results)
        hits.push_back({r.gameObject->name(), r.depth, r.sortingOrder, r.renderOrder, r.index, r.module.Get()});
    return hits;
}

std::vector<std::string> Names(const std::vector<Hit>& hits) {
    std::vector<std::string> names;
    for (const Hit& h : hits) names.push_back(h.name);
    return names;
}

// Makes every graphic raycaster drop its kept list, so the next cast has to walk the tree. The
// cast to GraphicRaycaster passes over raycasters of other kinds.
void ForgetAllTargets() {
    for (BaseRaycaster* r : BaseRaycaster::All())
        if (auto* g = dynamic_cast<GraphicRaycaster*>(r)) g->ForgetTargets();
}

// back, then a panel (an image that lets rays through, a button), an inactive image, a disabled
// image, and a nested canvas (no raycaster, no override) with an image: all centred. Beside the
// canvas, a tree of its own with an image in it.
struct TargetScene : UiScene {
    // Members are initialised in the order they are declared, after the base scene exists. That
    // order is therefore also the sibling order on the canvas, which decides who is on top; moving
    // a member changes the expected hits.
    GameObject* back = MakeImage("back", canvasGo, {400, 400});
    GameObject* panel = MakeRect("panel", canvasGo, {300, 300});
    GameObject* deco = MakeImage("deco", panel, {300, 300});
    GameObject* button = MakeImage("button", panel, {200, 200});
    GameObject* hidden = MakeImage("hidden", canvasGo, {200, 200});
    GameObject* off = MakeImage("off", canvasGo, {200, 200});
    GameObject* nested = MakeRect("nested", canvasGo, {100, 100});
    GameObject* nestedImage = nullptr;
    Canvas* nestedCanvas = nullptr;
    // Has no parent, so changes to it and to the stray image happen outside the canvas's tree.
    GameObject* outside = MakeRect("outside", nullptr, {10, 10});
    GameObject* stray = MakeImage("stray", outside, {200, 200});

    TargetScene() {
        // Prepares one image for each way of being left out: no ray target, inactive object,
        // disabled component. The cases then switch them on one at a time.
        deco->GetComponent<Image>()->SetRaycastTarget(false);
        hidden->SetActive(false);
        off->GetComponent<Image>()->SetEnabled(false);
        nestedCanvas = nested->AddComponent<Canvas>();
        nestedImage = MakeImage("nestedImage", nested, {100, 100});
    }
};

struct TargetCase {
    const char* name;
    std::function<void(TargetScene&)> change;
    // The names expected at the screen centre after the change, topmost first; an empty list means
    // nothing may be hit.
    std::vector<std::string> atCentre;
};

// The fresh walk is the reference for each kept answer, and the table of names guards against both
// being wrong in the same way. Half of the value lies in cases that expect no difference, such as
// changes in another tree.
TEST(Raycast, AKeptListOfTargetsAnswersAsAFreshWalkAfterEachChange) {
    using Names_ = std::vector<std::string>;
    const Names_ before{"nestedImage", "button", "back"};
    const TargetCase cases[] = {
        {"nothing changes", [](TargetScene&) {}, before},
        {"an image becomes a ray target",
         [](TargetScene& s) { s.deco->GetComponent<Image>()->SetRaycastTarget(true); },
         {"nestedImage", "button", "deco", "back"}},
        {"an image stops being a ray target",
         [](TargetScene& s) { s.button->GetComponent<Image>()->SetRaycastTarget(false); },
         {"nestedImage", "back"}},
        {"an image is enabled", [](TargetScene& s) { s.off->GetComponent<Image>()->SetEnabled(true); },
         {"nestedImage", "off", "button", "back"}},
        {"an image is disabled", [](TargetScene& s) { s.button->GetComponent<Image>()->SetEnabled(false); },
         {"nestedImage", "back"}},
        {"an object is activated", [](TargetScene& s) { s.hidden->SetActive(true); },
         {"nestedImage", "hidden", "button", "back"}},
        {"an inactive object's image is disabled, then the object is activated",
         [](TargetScene& s) {
             // The image is switched off while its object is inactive, so activation must not add
             // it: the list has to check the component as well as the object.
             s.hidden->GetComponent<Image>()->SetEnabled(false);
             s.hidden->SetActive(true);
         },
         before},
        {"an object is deactivated", [](TargetScene& s) { s.panel->SetActive(false); }, {"nestedImage", "back"}},
        {"an image is reparented into the nested canvas",
         [](TargetScene& s) { s.button->transform().SetParent(&s.nested->transform(), false); },
         {"button", "nestedImage", "back"}},
        {"siblings are reordered", [](TargetScene& s) { s.back->transform().SetAsLastSibling(); },
         {"back", "nestedImage", "button"}},
        {"a group that lets rays through is added",
         [](TargetScene& s) { s.panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {"nestedImage", "back"}},
        {"a group below one that lets rays through ignores its parents",
         [](TargetScene& s) {
             // The panel's group takes out everything under it, then the button's own group cuts
             // that link, so the button comes back while its parent's group stays as it was.
             s.panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             s.button->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {"nestedImage", "button", "back"}},
        {"the nested canvas starts sorting on its own",
         [](TargetScene& s) { s.nestedCanvas->SetOverrideSorting(true); }, {"button", "back"}},
        {"the nested canvas is disabled", [](TargetScene& s) { s.nestedCanvas->SetEnabled(false); },
         {"button", "back"}},
        {"the nested canvas gets a raycaster of its own",
         [](TargetScene& s) { s.nested->AddComponent<GraphicRaycaster>(); }, before},
        {"an image is added", [](TargetScene& s) { s.panel->AddComponent<Image>(); },
         {"nestedImage", "button", "panel", "back"}},
        {"an image is destroyed", [](TargetScene& s) { Object::DestroyImmediate(s.button); },
         {"nestedImage", "back"}},
        {"an image is destroyed at the end of the frame",
         [](TargetScene& s) { Object::Destroy(s.button->GetComponent<Image>()); }, {"nestedImage", "back"}},
        {"an object in another tree is deactivated", [](TargetScene& s) { s.stray->SetActive(false); }, before},
        {"an object in another tree is destroyed", [](TargetScene& s) { Object::DestroyImmediate(s.stray); },
         before},
        {"an image from another tree is moved under the panel",
         [](TargetScene& s) { s.stray->transform().SetParent(&s.panel->transform(), false); },
         {"nestedImage", "stray", "button", "back"}},
        {"the canvas is put under another tree",
         [](TargetScene& s) { s.canvasGo->transform().SetParent(&s.outside->transform(), false); }, before},
        {"the panel leaves for another tree",
         [](TargetScene& s) { s.panel->transform().SetParent(&s.outside->transform(), false); },
         {"nestedImage", "back"}},
        {"more changes elsewhere than are kept, then one in the canvas",
         [](TargetScene& s) {
             // The flags alternate from false at 0 to true at 299, so the stray image ends active
             // as it began. The one change that matters comes last and must be noticed after this
             // flood.
             for (int k = 0; k < 300; ++k) s.stray->SetActive(k % 2 == 1);
             s.panel->SetActive(false);
         },
         {"nestedImage", "back"}},
        {"the canvas's raycaster is disabled",
         [](TargetScene& s) { s.canvasGo->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, {}},
    };
    // At 710 across the point is past the button, which ends at 640, and past the panel's images,
    // which end at 690, but still on the back image, which ends at 740.
    const Vector2 centre(540, 960), besideTheButton(540 + 170, 960);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TargetScene scene;
        // These casts build the kept list before the change; without them the casts after it would
        // be fresh walks themselves.
        ASSERT_EQ(Names(Hits(scene, centre)), before);
        ASSERT_EQ(Names(Hits(scene, besideTheButton)), (Names_{"back"}));

        c.change(scene);
        // Both kept answers must be taken before the lists are forgotten, since afterwards nothing
        // is left to compare a fresh walk with.
        const std::vector<Hit> kept = Hits(scene, centre);
        const std::vector<Hit> keptBeside = Hits(scene, besideTheButton);
        ForgetAllTargets();
        EXPECT_EQ(kept, Hits(scene, centre)) << "a fresh walk";
        EXPECT_EQ(keptBeside, Hits(scene, besideTheButton)) << "a fresh walk";
        EXPECT_EQ(Names(kept), c.atCentre);
    }
}

// A filter that casts again while the outer cast is still going through its targets.
class CastingFilter : public Behaviour, public ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(Vector2, const ScreenProjector*) override {
        // The inner cast reaches this filter again for graphics under the same panel. The depth
        // count lets just the outermost call cast, which ends the recursion.
        if (auto* es = EventSystem::current(); es && ++depth_ == 1) {
            PointerEventData data(es);
            data.position = Vector2(540 + 120, 960);  // on deco and back only
            es->RaycastAll(data, inner);
        }
        --depth_;
        // Accepts every location, so the filter changes nothing in the outer result and any
        // difference there comes from the nested cast.
        return true;
    }
    std::vector<RaycastResult> inner;

  private:
    int depth_ = 0;
};

TEST(Raycast, AFilterThatCastsAgainSeesTheTreeAsItIsAndLeavesTheOuterCastWhole) {
    TargetScene scene;
    auto* filter = scene.panel->AddComponent<CastingFilter>();
    const std::vector<std::string> all{"nestedImage", "button", "back"};
    // The nested cast runs in the middle of this one. If both used the same working list, hits
    // would be missing or doubled here.
    EXPECT_EQ(Names(Hits(scene, {540, 960})), all);
    ASSERT_EQ(filter->inner.size(), 1u);
    EXPECT_EQ(filter->inner.front().gameObject->name(), "back");
    scene.deco->GetComponent<Image>()->SetRaycastTarget(true);
    EXPECT_EQ(Names(Hits(scene, {540, 960})), (std::vector<std::string>{"nestedImage", "button", "deco", "back"}));
    // One hit was left from the cast before, so a count of 2 also shows that the result list is
    // refilled and not appended to.
    ASSERT_EQ(filter->inner.size(), 2u);
    EXPECT_EQ(filter->inner.front().gameObject->name(), "deco");
}

TEST(Raycast, CameraCanvasIsHitThroughItsCamera) {
    // On a square screen of 1000 the centre is 500, 500, so the image 250 to the right belongs at
    // 750, 500.
    UiScene ui(1000, 1000);
    GameObject* camGo = GameObject::Create("Camera");
    auto* camera = camGo->AddComponent<UICamera>();
    camGo->transform().SetPosition({0, 0, -50});
    ui.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    ui.canvas->SetWorldCamera(camera);
    ui.canvas->SetPlaneDistance(50);
    MakeImage("right", ui.canvasGo, {100, 100}, {250, 0});
    EXPECT_EQ(HitNames(ui, {750, 500}), (std::vector<std::string>{"right"}));
    EXPECT_TRUE(HitNames(ui, {500, 500}).empty());
    // Asserted first because the next check dereferences the optional, which must not be empty.
    ASSERT_TRUE(UIPointer::ScreenCenterOf(*GameObject::Find("right")).has_value());
    EXPECT_VEC2(*UIPointer::ScreenCenterOf(*GameObject::Find("right")), {750, 500}, 1e-2f);
}

// A module in the game's style: built on the pointer helpers, it follows only the first finger.
class FirstFingerModule : public PointerInputModule {
  public:
    // With no touch there is nothing to do. Otherwise the first touch is read, its press or
    // release is handled, and then it is either dropped or moved and dragged.
    void Process() override {
        if (Input::touchCount() == 0) return;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(Input::GetTouch(0), pressed, released);
        ProcessTouchPress(*data, pressed, released);
        // A released pointer is finished: its data is removed after the release was handled, and
        // no move or drag follows for it.
        if (released) {
            RemovePointerData(*data);
        } else {
            ProcessMove(*data);
            ProcessDrag(*data);
        }
    }
};

TEST(PointerEvents, AGameModuleOnThePointerHelpersReplacesTheStandardOne) {
    // Set up by hand and not through UiScene, so that FirstFingerModule is the one input module
    // this test adds.
    Engine engine;
    Screen::SetSize(1080, 1920);
    GameObject* canvas = MakeCanvas("Canvas");
    auto log = std::make_shared<Log>();
    GameObject* left = MakeImage("left", canvas, {200, 200}, {-300, 0});
    left->AddComponent<Recorder>(log);
    GameObject* right = MakeImage("right", canvas, {200, 200}, {300, 0});
    right->AddComponent<Recorder>(log);
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<FirstFingerModule>();

    // The points are the centres of the two images: 540 - 300 and 540 + 300. Both recorders share
    // a log, so any reaction to the second finger would show in it.
    Input::TouchDown(0, {240, 960});
    Input::TouchDown(1, {840, 960});
    engine.Tick();
    Input::TouchUp(1);
    Input::TouchUp(0);
    engine.RunFrames(2);
    EXPECT_EQ(*log, (Log{"left:enter", "left:down", "left:up", "left:click1", "left:exit"}))
        << "the second finger produces nothing";
}

struct PointerScene : UiScene {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    GameObject* button = nullptr;
    GameObject* icon = nullptr;
    PointerScene() {
        button = MakeImage("button", canvasGo, {200, 100});
        button->AddComponent<Recorder>(log);
        // The icon lies on top at the centre, so a tap there hits it first and has to find its
        // handler by going up the tree.
        icon = MakeImage("icon", button, {50, 50});  // no handlers: events go up to the button
        engine.Tick();
    }
};

TEST(PointerEvents, TapGoesDownUpAndClickToTheHandlerAboveTheHit) {
    PointerScene s;
    // Press and release are queued together; the two frames give them time to be handled one after
    // the other.
    Input::TouchDown(0, {540, 960});
    Input::TouchUp(0);
    s.engine.RunFrames(2);
    EXPECT_EQ(*s.log, (Log{"button:enter", "button:down", "button:up", "button:click1", "button:exit"}));
}

TEST(PointerEvents, ReleaseElsewhereIsNoClickAndDragsCarryDeltas) {
    PointerScene s;
    Input::TouchDown(0, {540, 960});
    Input::TouchMove(0, {545, 960});  // under the drag threshold
    Input::TouchMove(0, {580, 960});
    // The button ends at 640, so this move leaves it: the exit is logged before the second drag,
    // and the release at 900 brings no click.
    Input::TouchMove(0, {900, 960});  // off the button
    Input::TouchUp(0);
    s.engine.RunFrames(5);
    EXPECT_EQ(*s.log, (Log{"button:enter", "button:down", "button:begin", "button:drag", "button:exit",
                           "button:drag", "button:up", "button:end"}))
        << "pressed and dragged object are the same, so the press lasts until the release; no click off it";
    // The first move (5 px) is below the threshold: the first drag call comes with the 35 px move.
    auto* rec = s.button->GetComponent<Recorder>();
    // The moves are reported separately, 580 - 545 and then 900 - 580, so queued moves are not
    // merged into one.
    ASSERT_EQ(rec->deltas.size(), 2u);
    EXPECT_VEC2(rec->deltas[0], {35, 0});
    EXPECT_VEC2(rec->deltas[1], {320, 0});
}

TEST(PointerEvents, MouseClicksCountDoubleClicksWithinTheWindow) {
    PointerScene s;
    // The press and the release get a frame each, so the module sees the button held before it is
    // let go.
    auto click = [&] {
        Input::MouseDown(0, {540, 960});
        s.engine.Tick();
        Input::MouseUp(0);
        s.engine.Tick();
    };
    click();
    // A short pause keeps the second click inside the double-click window. The longer pause before
    // the third one lets the window run out, and the count starts at 1 again.
    s.engine.RunSeconds(0.1f);
    click();
    s.engine.RunSeconds(0.5f);
    click();
    std::vector<std::string> clicks;
    for (auto& e : *s.log)
        if (e.find("click") != std::string::npos) clicks.push_back(e);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button:click1", "button:click2", "button:click1"}));
}

TEST(Button, ClickedThroughUIPointerUnlessCoveredOrNotInteractable) {
    UiScene ui;
    GameObject* go = MakeImage("Ok", ui.canvasGo, {200, 100}, {0, -300});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    // Held in a variable because the same delegate is handed to RemoveListener at the end.
    Delegate<> counter([&] { ++clicks; });
    button->onClick.AddListener(counter);

    EXPECT_TRUE(UIPointer::Click("Canvas/Ok"));
    ui.engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // The result of the click is not checked here; what counts is that the listener stays silent.
    UIPointer::Click(go);
    ui.engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);

    button->SetInteractable(true);
    go->AddComponent<CanvasGroup>()->SetInteractable(false);
    UIPointer::Click(go);
    ui.engine.RunFrames(2);
    EXPECT_EQ(clicks, 1) << "a canvas group above can switch it off";
    go->GetComponent<CanvasGroup>()->SetInteractable(true);

    // Made after the button and as large as the screen, so it is drawn over it and takes the ray
    // first.
    GameObject* cover = MakeImage("cover", ui.canvasGo, {1080, 1920});
    EXPECT_FALSE(UIPointer::Click(go)) << "something lies over it";
    ui.engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // Clears the way again, so the silence of the last click is due to the removed listener and
    // not to the cover.
    cover->SetActive(false);

    button->onClick.RemoveListener(counter);
    UIPointer::Click(go);
    ui.engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(UIPointer::Click("Canvas/Missing"));
}

TEST(ScrollRect, DraggingContentCancelsTheClickOfAButtonOnIt) {
    UiScene ui;
    GameObject* view = MakeImage("view", ui.canvasGo, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("content", view, {400, 1200});
    scroll->SetContent(&RT(content));
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
    // Lies at the centre of the view, so the drag below starts on this button and would click it
    // if scrolling did not take over.
    GameObject* item = MakeImage("item", content, {300, 100});
    int clicks = 0;
    item->AddComponent<Button>()->onClick.AddListener(Delegate<>([&] { ++clicks; }));
    ui.engine.Tick();

    EXPECT_VEC2(scroll->normalizedPosition(), {0, 0.5f}) << "a centred content shows its middle";
    // 100 pixels in 4 steps are 25 a step. The first step goes into starting the drag, which
    // leaves 75 for the content.
    UIPointer::Drag({540, 960}, {540, 1060}, 4);
    ui.engine.RunFrames(7);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->contentPosition().y, 75, 1e-3) << "the drag counts from where it began (25 px in)";
    EXPECT_FALSE(scroll->dragging());

    scroll->SetVerticalNormalizedPosition(1);
    // The content is 800 taller than the view and centred, so it can travel 400 either way: -400
    // shows its top, 400 its bottom.
    EXPECT_NEAR(scroll->contentPosition().y, -400, 1e-3) << "the top edge of the content at the viewport's";
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(scroll->contentPosition().y, 400, 1e-3);
}

TEST(ScrollRect, InertiaCarriesOnAfterReleaseUntilStopped) {
    UiScene ui;
    GameObject* view = MakeImage("view", ui.canvasGo, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("content", view, {400, 4000});
    scroll->SetContent(&RT(content));
    // Without limits no edge can slow or stop the content, so the movement after the release is
    // inertia alone.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    std::vector<Vector2> changes;
    scroll->onValueChanged.Add(Delegate<Vector2>([&](Vector2 v) { changes.push_back(v); }));
    ui.engine.Tick();

    UIPointer::Drag({540, 960}, {540, 1260}, 6);
    ui.engine.RunFrames(8);
    // Taken once the drag has had its frames, so whatever is added to it later is gliding.
    float released = scroll->contentPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    ui.engine.RunFrames(10);
    EXPECT_GT(scroll->contentPosition().y, released + 10) << "keeps gliding";
    EXPECT_FALSE(changes.empty());

    scroll->StopMovement();
    float stopped = scroll->contentPosition().y;
    ui.engine.RunFrames(5);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, stopped);
}

TEST(ScrollRect, ElasticEdgeSpringsBack) {
    UiScene ui;
    GameObject* view = MakeImage("view", ui.canvasGo, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("content", view, {400, 800});
    RT(content).SetPivot({0.5f, 1});
    // With pivot and anchors at the top, a content position of 0 means that the top edges of
    // content and view meet. That is the rest position the spring must return to.
    RT(content).SetAnchors({0.5f, 1}, {0.5f, 1});
    scroll->SetContent(&RT(content));
    ui.engine.Tick();
    EXPECT_VEC2(scroll->normalizedPosition(), {0, 1}) << "top-anchored content starts at its top";

    RT(content).SetAnchoredPosition({0, -150});  // pulled down past its top edge
    // The spring closes in on the edge gradually, so it gets plenty of frames and a tolerance of
    // half a unit.
    ui.engine.RunFrames(120);
    EXPECT_NEAR(scroll->contentPosition().y, 0, 0.5);
}

TEST(Toggle, GroupKeepsOneOnAndNotifies) {
    UiScene ui;
    auto* group = ui.canvasGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Places the toggles at -200, 0 and 200; being 100 wide they do not overlap, and a click
        // reaches the intended one.
        GameObject* go = MakeImage("t" + std::to_string(i), ui.canvasGo, {100, 100}, {i * 200.f - 200, 0});
        GameObject* check = MakeImage("check", go, {50, 50});
        auto* t = go->AddComponent<Toggle>();
        t->SetGraphic(check->GetComponent<Image>());
        t->SetGroup(group);
        // The index is captured by value because it changes with the loop, while the log is
        // captured by reference so that the toggles write to the same list.
        t->onValueChanged.Add(
            Delegate<bool>([&, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    UIPointer::Click(&toggles[2]->gameObject());
    ui.engine.RunFrames(2);
    // The order matters: the toggle that gives way reports first, then the one that was clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_TRUE(toggles[2]->graphic()->enabled());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());

    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on without allowSwitchOff";
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->isOn());
    // Still three entries: neither the refused switch-off nor the quiet set notified, and the
    // toggle that the group turned off in the quiet set stayed silent too.
    EXPECT_EQ(log.size(), 3u);
}

TEST(Slider, ValueClampsNotifiesAndFollowsThePointer) {
    UiScene ui;
    GameObject* go = MakeImage("slider", ui.canvasGo, {400, 40});
    auto* slider = go->AddComponent<Slider>();
    GameObject* fillArea = MakeRect("fillArea", go, {400, 40});
    GameObject* fill = MakeImage("fill", fillArea, {0, 0});
    slider->SetFillRect(&RT(fill));
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged.Add(Delegate<float>([&](float v) { values.push_back(v); }));

    // 2.5 is reported, 5 is set quietly, and 50 is clamped to the maximum and reported as 10. The
    // fill's right anchor then stands at 10 / 10.
    slider->SetValue(2.5f);
    slider->SetValueWithoutNotify(5);
    slider->SetValue(50);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10}));
    EXPECT_FLOAT_EQ(RT(fill).anchorMax().x, 1.f);

    slider->SetWholeNumbers(true);
    // The slider spans 340 to 740, so 440 is 100 / 400 of the way, or 2.5 on a range of 10.
    // Rounding gives 3, and the fill follows the rounded value to 0.3.
    Input::TouchDown(0, {540 - 100, 960});  // a quarter of the way along
    ui.engine.Tick();
    EXPECT_FLOAT_EQ(slider->value(), 3) << "2.5 rounded to a whole number";
    EXPECT_FLOAT_EQ(RT(fill).anchorMax().x, 0.3f);
    // 740 is the right end of the slider, so the value reaches the maximum of 10 before the finger
    // lifts.
    Input::TouchMove(0, {540 + 200, 960});
    Input::TouchUp(0);
    ui.engine.RunFrames(2);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

}  // namespace
