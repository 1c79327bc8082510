/*
 * Drives the kit's input module with simulated touches, mouse buttons, wheel and focus changes,
 * and checks which pointer events reach two buttons and in what order. Input is queued through
 * static calls and delivered when the engine ticks; recorders on the buttons append to one shared
 * log, which a test takes and compares as a whole. The last test covers the helper that tells
 * whether a pointer is over the interface, including the hook it installs for gestures. Since
 * input state and that hook are static, they are cleared again after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/ui/UiTestSupport.h"
#include "ui_kit/kit/KitGUIUtils.h"
#include "ui_kit/kit/UICustomInputModule.h"

using namespace platform;
using namespace platform::uitest;

namespace {

using Log = std::vector<std::string>;

// Turns pointer callbacks into short text entries, the object's name followed by the event. A
// right click on the left button becomes "left:click1R": the click count comes first, then the
// button, with nothing added for the left mouse button.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IScrollHandler {
  public:
    explicit Recorder(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void OnPointerDown(PointerEventData& e) override { Add("down" + Button(e)); }
    void OnPointerUp(PointerEventData& e) override { Add("up" + Button(e)); }
    void OnPointerClick(PointerEventData& e) override { Add("click" + std::to_string(e.clickCount) + Button(e)); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    // The cast drops any fraction of the wheel step, so a delta of 3 is written as "scroll3".
    void OnScroll(PointerEventData& e) override { Add("scroll" + std::to_string(static_cast<int>(e.scrollDelta.y))); }

  private:
    static std::string Button(const PointerEventData& e) {
        return e.button == PointerButton::Left ? "" : e.button == PointerButton::Right ? "R" : "M";
    }
    void Add(const std::string& what) { log_->push_back(gameObject().name() + ":" + what); }
    // Shared by the recorders of both buttons, so the entries keep their order across objects,
    // such as an exit on one before an enter on the other.
    std::shared_ptr<Log> log_;
};

// An overlay canvas with two buttons side by side and an event system running the kit's module.
struct InputScene {
    Engine engine;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    GameObject* canvas = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    UICustomInputModule* module = nullptr;
    Vector2 leftCenter, rightCenter;

    InputScene() {
        // Input state is static and would otherwise carry over from an earlier test; the
        // destructor clears it again for the next one.
        Input::Reset();
        Screen::SetSize(1080, 1920);
        canvas = MakeCanvas("Canvas");
        left = MakeImage("left", canvas, {200, 200}, {-300, 0});
        right = MakeImage("right", canvas, {200, 200}, {300, 0});
        left->AddComponent<Recorder>(log);
        right->AddComponent<Recorder>(log);
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        module = es->AddComponent<UICustomInputModule>();
        leftCenter = UiScene::ScreenOf(left);
        rightCenter = UiScene::ScreenOf(right);
        // Runs the scene's first frame, then drops whatever it logged, so that a test starts with
        // an empty log.
        engine.Tick();
        log->clear();
    }
    ~InputScene() { Input::Reset(); }
    // Empties the log as it returns it, so each comparison sees just the events since the previous
    // call.
    Log Take() {
        Log out = *log;
        log->clear();
        return out;
    }
};

// A drag handler that counts the ends of its drags.
struct Dragged : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    int ended = 0;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { ++ended; }
};

TEST(UICustomInputModule, FollowsOnlyTheFirstDirectTouch) {
    InputScene s;
    Input::TouchDown(0, s.leftCenter);
    // Both fingers land before the same tick, so it is their order, not their time, that decides
    // which one is followed.
    Input::TouchDown(1, s.rightCenter);
    s.engine.Tick();
    EXPECT_EQ(s.Take(), (Log{"left:enter", "left:down"}));

    Input::TouchUp(1);
    s.engine.RunFrames(2);
    EXPECT_EQ(s.Take(), Log{}) << "the second finger produces nothing, also when it lifts";

    Input::TouchUp(0);
    s.engine.Tick();
    // On release the click comes before the exit, because lifting a finger also ends its hover.
    EXPECT_EQ(s.Take(), (Log{"left:up", "left:click1", "left:exit"}));

    // An indirect touch (a remote touch surface) is passed over for the direct one after it.
    Input::TouchDown(2, s.leftCenter, TouchType::Indirect);
    Input::TouchDown(3, s.rightCenter);
    s.engine.Tick();
    EXPECT_EQ(s.Take(), (Log{"right:enter", "right:down"}));
}

TEST(UICustomInputModule, FramesWithoutPointerActivityDoNothing) {
    InputScene s;
    // The mouse wanders over a button with no button down: no hover in such frames.
    Input::MouseMove(s.leftCenter);
    s.engine.RunFrames(2);
    Input::MouseMove(s.rightCenter);
    s.engine.RunFrames(2);
    EXPECT_EQ(s.Take(), Log{});

    // The same wander with the button held sends hover as the pointer goes.
    Input::MouseDown(0, s.leftCenter);
    s.engine.Tick();
    Input::MouseMove(s.rightCenter);
    s.engine.Tick();
    Input::MouseUp(0);
    s.engine.Tick();
    // Release goes to the button that was pressed, not the one under the pointer, and there is no
    // click since the two differ. With the mouse the press is logged before the enter, whereas a
    // touch logs the enter first.
    EXPECT_EQ(s.Take(), (Log{"left:down", "left:enter", "left:exit", "right:enter", "left:up"}));
}

TEST(UICustomInputModule, MouseClickCountsWithinTheDoubleClickWindow) {
    struct Case {
        double gap;
        const char* second;
    };
    // The two gaps lie on either side of the window. For 0.25 the long tick below lasts about
    // 0.217 s, and the release and press frames add 1/60 s each, which makes 0.25 s between the
    // presses.
    const Case cases[] = {{0.25, "left:click2"}, {0.35, "left:click1"}};
    for (const Case& c : cases) {
        InputScene s;
        Input::MouseDown(0, s.leftCenter);
        s.engine.Tick();
        Input::MouseUp(0);
        s.engine.Tick();
        s.Take();
        // The gap runs from press to press: the release frame, this one, the next press's frame.
        s.engine.Tick(c.gap - 2.0 / 60.0);
        Input::MouseDown(0, s.leftCenter);
        s.engine.Tick();
        Input::MouseUp(0);
        s.engine.Tick();
        Log log = s.Take();
        // Expects down, up and click, with no enter since the pointer has stayed on the button.
        // The assertion also guards the index on the next line.
        ASSERT_EQ(log.size(), 3u) << c.gap;
        EXPECT_EQ(log[2], c.second) << c.gap;
    }

    // A finger's data goes at its release: every tap counts 1, however quick.
    InputScene s;
    for (int tap = 0; tap < 2; ++tap) {
        // Press and release are queued in the same frame, and the two taps are two frames apart,
        // well inside the time that would make a mouse click count 2.
        Input::TouchDown(0, s.leftCenter);
        Input::TouchUp(0);
        s.engine.RunFrames(2);
    }
    EXPECT_EQ(s.Take(), (Log{"left:enter", "left:down", "left:up", "left:click1", "left:exit", "left:enter",
                             "left:down", "left:up", "left:click1", "left:exit"}));
}

TEST(UICustomInputModule, OtherMouseButtonsAndTheWheelGoToTheObjectUnderThePointer) {
    InputScene s;
    Input::MouseDown(0, s.leftCenter);
    s.engine.Tick();
    Input::MouseDown(1, s.leftCenter);
    Input::MouseScroll({0, 3});
    s.engine.Tick();
    Input::MouseUp(1);
    s.engine.Tick();
    Input::MouseUp(0);
    s.engine.Tick();
    // The right press, wheel and right click all happen while the left button is held, and do not
    // disturb it: the left press still ends in its own click, counted as 1.
    EXPECT_EQ(s.Take(), (Log{"left:down", "left:enter", "left:downR", "left:scroll3", "left:upR", "left:click1R",
                             "left:up", "left:click1"}));
    EXPECT_EQ(s.module->currentFocusedGameObject(), s.left);
}

TEST(UICustomInputModule, LosingFocusReleasesADrag) {
    InputScene s;
    auto* dragged = s.left->AddComponent<Dragged>();
    Input::MouseDown(0, s.leftCenter);
    s.engine.Tick();
    // The pointer has to travel before a press becomes a drag, so it is moved 60 pixels and given
    // a frame.
    Input::MouseMove(s.leftCenter + Vector2(60, 0));
    s.engine.Tick();
    ASSERT_EQ(dragged->ended, 0);
    s.engine.SetFocused(false);
    // The end of the drag is delivered by the frame after focus is lost, with the mouse button
    // still down.
    s.engine.Tick();
    EXPECT_EQ(dragged->ended, 1);
    s.engine.SetFocused(true);
    Input::MouseUp(0);
    s.engine.Tick();
    EXPECT_EQ(dragged->ended, 1) << "released once";
}

TEST(KitGUIUtils, OnlyHitsOnTheUILayerCountAndTheGesturesAskTheSame) {
    InputScene s;
    // Despite its name the value is used as a layer index: it is compared directly with layer()
    // below, not as a bit mask.
    EXPECT_EQ(KitGUIUtils::uiMask(), 5);
    EXPECT_EQ(s.left->layer(), KitGUIUtils::uiMask()) << "interface objects start on the UI layer";
    // Takes the right button off the UI layer while leaving it visible to raycasts, so it can be
    // hit and still not count.
    s.right->SetLayer(0);

    KitGUIUtils::InstallGestureHitTest();
    struct Case {
        Vector2 point;
        bool over;
    };
    const Case cases[] = {{s.leftCenter, true}, {s.rightCenter, false}, {{540, 1800}, false}};
    for (const Case& c : cases) {
        // One helper reads the current pointer, so the mouse has to be moved and a frame run; the
        // gesture query is handed the point itself.
        Input::MouseMove(c.point);
        s.engine.Tick();
        EXPECT_EQ(KitGUIUtils::IsPointerOverUIObject(), c.over) << c.point.x;
        EXPECT_EQ(TouchGestures::PointOverGui(c.point), c.over) << c.point.x;
    }
    // An empty function removes the static hook, so that later tests do not go through it.
    TouchGestures::SetGuiHitTest({});

    // The raycaster form asks one raycaster at the first touch (else the mouse) and counts any hit.
    auto* raycaster = s.canvas->GetComponent<GraphicRaycaster>();
    std::vector<RaycastResult> hits;
    // The mouse was last left at a point over nothing, so a hit here can only come from the touch.
    // The right button is still on layer 0, which shows that this form does not filter by layer.
    Input::TouchDown(0, s.rightCenter);
    s.engine.Tick();
    EXPECT_TRUE(KitGUIUtils::IsPointerOverUIObject(raycaster, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), s.right);
    // Without a raycaster the answer is false, and the list is emptied too: it still held the hit
    // from the call before.
    EXPECT_FALSE(KitGUIUtils::IsPointerOverUIObject(nullptr, hits));
    EXPECT_TRUE(hits.empty());
}

}  // namespace
