#pragma once
// The pointer event system: raycasters find what is under a screen point, input
// modules turn the frame's touches and mouse into pointer events, and the
// EventSystem ties them together once per frame (in its Update).
//
// Hit order ("topmost first"): higher canvas sorting order first; within the
// same order the canvas created later; within a canvas the graphic drawn later
// (later in hierarchy order, children after their parent). A raycaster answers
// for the graphics of its canvas and of nested canvases that have no raycaster of
// their own. CanvasGroup.blocksRaycasts, Graphic.raycastTarget, masks and other
// raycast filters are respected.
//
// The default StandaloneInputModule follows every finger (or, without touches, the
// mouse) with the usual pointer semantics: down goes up the hierarchy to the first
// down handler (the click handler stands in), a click needs the release over the
// same click handler, a drag begins once the pointer moved pixelDragThreshold from
// the press and then takes the press away (no click), enter and exit follow the
// object under the pointer.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class BaseInputModule;
class Canvas;
class ScreenProjector;

class BaseRaycaster : public Behaviour {
  public:
    // Appends the hits at eventData.position, each with its sorting keys.
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual const ScreenProjector* eventCamera() const = 0;
    // Sorting of this raycaster's hits against other raycasters' hits.
    virtual int sortOrderPriority() const { return 0; }
    virtual int renderOrderPriority() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;

    // The enabled raycasters, in the order they were enabled.
    static std::vector<BaseRaycaster*> All();
};

// Hits the graphics of the canvas on the same object.
//
// A cast tests only the graphics it could hit: those this raycaster answers for, enabled, targets of
// rays and not under a group that lets rays through, with their draw depth and the raycast filters
// above them. That list comes from one walk over the sorting canvas's tree and is kept until
// something it was read from may have changed: the canvas groups' version or
// ui_detail::raycastSetupVersion (ray targets, nested canvases' sorting overrides) moved, or a
// change of the hierarchy, an activation or the structure was noted in the canvas's own tree
// (detail::NoteTreeChange; changes in other trees, such as a level's model, keep the list).
// Placements, rectangles and the filters' and graphics' own answers are read anew by every cast.
// Filters and graphics are expected to answer without changing the hierarchy.
class GraphicRaycaster : public BaseRaycaster {
  public:
    GraphicRaycaster();
    ~GraphicRaycaster() override;

    bool ignoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool ignore) { ignoreReversed_ = ignore; }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    const ScreenProjector* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    Canvas* canvas() const;

    // Drops the kept list of what a cast tests, so the next cast walks the tree again (tests
    // compare a kept list's answers with a fresh walk's).
    void ForgetTargets();

    struct Targets;

  private:
    bool ignoreReversed_ = true;
    // What the last walk found; a cast inside a cast (a filter that casts) walks on its own.
    std::unique_ptr<Targets> targets_;
    void FindTargets(Targets& into, const Canvas& sorting);
    // The object's canvas, looked up again once the hierarchy version moved (a canvas made or
    // destroyed moves it): every ray cast and every sort of its hits asks for it.
    mutable Canvas* canvas_ = nullptr;
    mutable uint64_t canvasVersion_ = 0;
    // Whether the groups above the canvas the last cast walked let rays through, and what that
    // was read from (the object above it and the hierarchy's and the groups' versions).
    struct GroupsAbove {
        const Transform* above = nullptr;
        uint64_t hierarchyVersion = 0;
        uint64_t groupVersion = 0;
        bool blocked = false;
    };
    GroupsAbove groupsAbove_;
    bool BlockedAbove(const Transform& above);

  public:
    // A world matrix a hit test needed, and what it was made from: the transform's local
    // placement (to the bit) and the stamp of the matrix above it. Most of the UI stands still
    // from one cast to the next, so a cast finds the same inputs and takes the same matrix (and
    // its inverse) instead of building it again. An entry checks all it was made from, so one
    // left by a destroyed transform whose address came back is only taken when it is right.
    struct MatrixMemo {
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1, 1, 1};
        uint64_t outerStamp = 0;
        uint64_t stamp = 0;
        Matrix4x4 world{1.f};
        bool inverseKnown = false;
        Matrix4x4 inverse{1.f};
    };

  private:
    std::unordered_map<const Transform*, MatrixMemo> matrices_;
    // What lies above the sorting canvas, and its stamp (new whenever that matrix changed).
    Matrix4x4 aboveWorld_{1.f};
    uint64_t aboveStamp_ = 0;
    int castDepth_ = 0;
};

class EventSystem : public Behaviour {
  public:
    // The first enabled event system, or nullptr.
    static EventSystem* current();

    // Pixels a press must move before it counts as a drag.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool send) { sendNavigationEvents_ = send; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    GameObject* firstSelectedGameObject() const { return firstSelected_.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    // Sends deselect to the old and select to the new object.
    void SetSelectedGameObject(GameObject* selected);
    void SetSelectedGameObject(GameObject* selected, PointerEventData& eventData);
    bool alreadySelecting() const { return selecting_; }

    BaseInputModule* currentInputModule() const { return currentModule_.Get(); }

    // Every hit at eventData.position over all enabled raycasters, topmost first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Runs the input modules on the same object: updates them, activates the first that
    // wants to be active (or the first supported one), then lets the active one process
    // the frame — also in the frame it was activated.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // The sort used by RaycastAll (exposed for input modules that sort their own lists).
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

  private:
    int pixelDragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    bool selecting_ = false;
    Ref<BaseInputModule> currentModule_;
    // The storage of Update's list of modules, kept from frame to frame so that a frame makes no
    // list of its own; Update holds it as a local while it walks the modules.
    std::vector<BaseInputModule*> modulesStorage_;
};

class BaseInputModule : public Behaviour {
  public:
    EventSystem* eventSystem() const;

    // Called every frame on every module of the event system, active or not.
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    // Handles the frame's input (the active module only).
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }

  protected:
    // The first valid hit in the list (or an empty result).
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    // Sends exit to the objects the pointer left and enter to those it entered, up to
    // their common parent.
    void HandlePointerExitAndEnter(PointerEventData& eventData, GameObject* newEnterTarget);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
};

// Pointer bookkeeping shared by touch and mouse modules.
class PointerInputModule : public BaseInputModule {
  public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    // Seconds within which a second press on the same object counts as a double click.
    static constexpr float kDoubleClickTime = 0.3f;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The pointer data of a finger (or mouse id), or nullptr.
    PointerEventData* GetLastPointerEventData(int pointerId) const;

  protected:
    // Finds or makes the pointer data of the id; answers whether it was made now.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    void RemovePointerData(const PointerEventData& data);
    void ClearPointerData() { pointers_.clear(); }
    // The pointer data of a touch: position, delta, and the topmost hit (none when cancelled).
    PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    // The press and release step (touch or mouse).
    void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released);
    void ProcessPress(PointerEventData& pointerEvent, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& pointerEvent);
    void ProcessDrag(PointerEventData& pointerEvent);
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, PointerEventData& pointerEvent);
    void Raycast(PointerEventData& data);

    // Mouse: the left button's pointer data updated from the mouse (position, delta, hit).
    PointerEventData* GetMousePointerEventData();
    void ProcessMouseEvent();
    Vector2 lastMousePosition_{0, 0};
    bool hasMousePosition_ = false;

  private:
    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    std::vector<RaycastResult> raycastCache_;
};

// The default module: every touch, else the mouse when it moved or a button changed.
class StandaloneInputModule : public PointerInputModule {
  public:
    bool forceModuleActive() const { return forceActive_; }
    void SetForceModuleActive(bool force) { forceActive_ = force; }

    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

  private:
    bool ProcessTouchEvents();
    bool forceActive_ = false;
};

// Presses UI objects the way a finger would, for tests and scripted hosts: a touch
// injected at the centre of the object's rectangle on screen goes through the input
// layer and the event system like any other (down in the next frame, up in the one
// after). Paths name a root object of the loaded scenes and then children, separated
// by '/', e.g. "Canvas/Popup/ButtonOk".
class UIPointer {
  public:
    // The object at the path (active or not), or nullptr.
    static GameObject* Find(const std::string& path);
    // The centre of the object's rectangle in screen pixels; none without a RectTransform.
    static std::optional<Vector2> ScreenCenterOf(const GameObject& go);
    // The topmost hit at the screen point through the current event system (nullptr: none).
    static GameObject* TopmostAt(Vector2 screenPoint);
    // Whether a press at the object's centre reaches it (the topmost hit is it or a child).
    static bool IsReachable(const GameObject& go);

    // Injects a tap (down, then up) at the object's centre. Answers false, with a logged
    // warning and nothing injected, for a missing or inactive object or one without a
    // place on screen; a tap that something else covers is injected and answers false.
    static bool Click(GameObject* go, int fingerId = 0);
    static bool Click(const std::string& path, int fingerId = 0);
    // Injects a press, moves in `steps` equal moves (one per frame) and a release.
    static void Drag(Vector2 from, Vector2 to, int steps = 5, int fingerId = 0);
};

}  // namespace platform
