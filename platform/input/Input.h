#pragma once
// Touch and mouse input. Tests and the host inject fingers and mouse buttons; the
// engine applies what was injected at the start of each frame, so every frame sees
// one consistent state. At most one change per finger applies per frame: a tap
// injected as down and up together is Began in one frame and Ended in the next.
//
// The first finger also drives mouse button 0 (as phones report it), so code that
// reads the mouse works with touches too.
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Direct: a finger on the screen; Indirect: a remote touch surface; Stylus: a pen.
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    TouchType type = TouchType::Direct;
    // What the headless device reports for every finger: full pressure, no pen angles, no contact radius.
    float pressure = 1.f;
    float altitudeAngle = 0;
    float azimuthAngle = 0;
    float radius = 0;
    float radiusVariance = 0;
};

class Input {
  public:
    // The frame's state.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // The wheel's movement in this frame (zero in a frame without one).
    static Vector2 mouseScrollDelta();
    static bool mousePresent() { return true; }
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);
    // The device's accelerometer in units of g (a phone lying flat reads (0, 0, -1)). The
    // headless device has no sensor: it reads what was last set, (0, 0, -1) after Reset. A set
    // reading applies at once, not at the next frame: a sensor is sampled, not injected.
    static Vector3 acceleration();
    static void SetAcceleration(Vector3 reading);

    // Injection: applied at the start of the next frame, in order.
    static void TouchDown(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId);
    static void TouchCancel(int fingerId);
    static void MouseDown(int button, Vector2 position);
    static void MouseMove(Vector2 position);
    static void MouseUp(int button);
    static void MouseScroll(Vector2 delta);

    // Called by the engine at the start of every frame.
    static void BeginFrame(float unscaledDeltaTime, double unscaledTime);
    // Forgets every finger, button and pending injection.
    static void Reset();
};

}  // namespace platform
