#pragma once
// Finger gestures on top of Input: the scene's gesture hub follows touches (or, when
// there are none, the mouse) as fingers and raises down, update, hold, up and tap events.
//
// The hub is a component: put one TouchGestures in the scene. While it is enabled it
// steps in the engine's input phase, right after Input has applied the frame's touches,
// so every finger event of a frame is raised before any Start or Update of that frame.
// With more than one hub only the first enabled one steps. Without a hub nothing is
// followed and no event is raised.
//
// In each frame the events go in this order, each over the fingers in the order they
// went down: OnFingerDown, OnFingerUpdate (every followed finger, also in its down and
// up frames), OnFingerHold, OnFingerUp, OnFingerTap, then OnGesture once with the fingers
// still held, when there are any.
//
// A finger starts only when its press is seen beginning (a touch in its Began phase, a
// mouse button going down); a lift ends it. When touch or mouse input is switched off,
// or the hub is disabled, held fingers end as cancelled: they raise OnFingerUp (not when
// the hub itself is disabled) and never tap.
#include <functional>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/input/Finger.h"

namespace platform {

class TouchGestures : public Behaviour {
  public:
    // Global switches of the hub's sources: touches, and the mouse when no touch exists.
    bool useTouch = true;
    bool useMouse = true;
    // A lift at most this many unscaled seconds after the press, within swipeThreshold
    // pixels of where it began, is a tap.
    float tapThreshold = 0.2f;
    // Pixels a finger may move from where it went down and still tap or hold.
    float swipeThreshold = 100.f;
    // A finger held this long within swipeThreshold of its start raises OnFingerHold once.
    float holdThreshold = 0.5f;
    // A tap that goes down within this many seconds of the previous tap's lift, and
    // within swipeThreshold of it, counts on from it (double tap, triple tap).
    float multiTapInterval = 0.3f;

    // The hub that steps the fingers, or none.
    static TouchGestures* Instance();

    // The fingers followed this frame (held ones and those lifting now), in the order
    // they went down.
    static const std::vector<Finger*>& Fingers();
    // The held fingers, optionally without those that started over (or are now over) the
    // user interface; empty unless there are exactly requiredFingerCount of them (0: any).
    static std::vector<Finger*> GetFingers(bool ignoreIfStartedOverGui = false, bool ignoreIfOverGui = false,
                                           int requiredFingerCount = 0);

    static Event<Finger*>& OnFingerDown();
    static Event<Finger*>& OnFingerUpdate();
    static Event<Finger*>& OnFingerHold();
    static Event<Finger*>& OnFingerUp();
    static Event<Finger*>& OnFingerTap();
    static Event<const std::vector<Finger*>&>& OnGesture();

    // Whether a screen point is over the user interface. The UI layer installs its
    // pointer hit test here; until then nothing is over the user interface.
    static void SetGuiHitTest(std::function<bool(Vector2)> hitTest);
    static bool PointOverGui(Vector2 screenPosition);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Step();
};

// Measures of several fingers at once (drag, pinch, twist). Every helper treats an empty
// list as no movement.
class Gesture {
  public:
    static Vector2 GetScreenCenter(const std::vector<Finger*>& fingers);
    static Vector2 GetLastScreenCenter(const std::vector<Finger*>& fingers);
    // Movement of the centre since the last frame: the drag of the group.
    static Vector2 GetScreenDelta(const std::vector<Finger*>& fingers);
    // Mean distance of the fingers from their centre, now and in the last frame.
    static float GetScreenDistance(const std::vector<Finger*>& fingers);
    static float GetLastScreenDistance(const std::vector<Finger*>& fingers);
    // How much the fingers spread since the last frame: above 1 apart, below 1 together;
    // 1 with fewer than two fingers.
    static float GetPinchScale(const std::vector<Finger*>& fingers);
    // Degrees the fingers turned about their centre since the last frame, counter-clockwise
    // positive; 0 with fewer than two fingers.
    static float GetTwistDegrees(const std::vector<Finger*>& fingers);
};

}  // namespace platform
