/*
 * Queues injected touch and mouse events and turns them into one state per frame, kept in a single
 * function-local object that the whole class shares. The injecting calls only append to the queue;
 * BeginFrame ages the previous frame's touches, clears the button edges, lets ApplyPending take
 * what fits in this frame and then mirrors the first finger onto mouse button 0. The getters read
 * the result, so an injected event shows only after the next BeginFrame. The switches and the
 * accelerometer reading bypass the queue and apply at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <deque>

#include "platform/engine/Exceptions.h"

namespace platform {
namespace {

enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, MouseScroll };

// For a scroll, position carries the wheel movement instead of a point; for lifts and cancels it
// is not read.
struct Injected {
    Kind kind;
    int id;  // finger or button
    Vector2 position;
    TouchType type = TouchType::Direct;
};

struct State {
    std::deque<Injected> pending;
    std::vector<Touch> touches;
    bool multiTouch = true;
    bool simulateMouse = true;
    bool buttons[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    Vector3 mouse{0, 0, 0};
    Vector2 scroll{0, 0};
    Vector3 acceleration{0, 0, -1};
    // Where and when the last tap ended, for tap counts.
    Vector2 lastTapPosition{0, 0};
    double lastTapTime = -1;
    int lastTapCount = 0;
};

State& S() {
    static State state;
    return state;
}

constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapDistance = 50.f;

// The pointer goes into the touches vector, so it holds only until a touch is added or removed.
Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void SetButton(int button, bool pressed) {
    if (button < 0 || button > 2) return;
    auto& s = S();
    // An edge is recorded only on a real change: pressing a button that is already held, say by
    // the mouse and the simulating finger at once, gives no second down.
    if (pressed && !s.buttons[button]) s.down[button] = true;
    if (!pressed && s.buttons[button]) s.up[button] = true;
    s.buttons[button] = pressed;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

// Returns a copy. Indexes follow the order in which the fingers went down and shift when an
// earlier one leaves; fingerId stays the same.
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw ArgumentOutOfRangeException("Index out of bounds: touch " + std::to_string(index));
    return t[index];
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 3 && S().buttons[button];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && S().down[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && S().up[button];
}
Vector3 Input::mousePosition() {
    return S().mouse;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}
bool Input::simulateMouseWithTouches() {
    return S().simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool simulate) {
    S().simulateMouse = simulate;
}

void Input::TouchDown(int fingerId, Vector2 position, TouchType type) {
    S().pending.push_back({Kind::TouchDown, fingerId, position, type});
}
void Input::TouchMove(int fingerId, Vector2 position) {
    S().pending.push_back({Kind::TouchMove, fingerId, position});
}
void Input::TouchUp(int fingerId) {
    S().pending.push_back({Kind::TouchUp, fingerId, {}});
}
void Input::TouchCancel(int fingerId) {
    S().pending.push_back({Kind::TouchCancel, fingerId, {}});
}
void Input::MouseDown(int button, Vector2 position) {
    S().pending.push_back({Kind::MouseDown, button, position});
}
void Input::MouseMove(Vector2 position) {
    S().pending.push_back({Kind::MouseMove, 0, position});
}
void Input::MouseUp(int button) {
    S().pending.push_back({Kind::MouseUp, button, {}});
}
void Input::MouseScroll(Vector2 delta) {
    // The id -2 gives scrolls their own turn in ApplyPending, apart from the button numbers and
    // the -1 used for moves, so a scroll, a move and a click can share a frame.
    S().pending.push_back({Kind::MouseScroll, -2, delta});
}

namespace {
void ApplyPending(float unscaledDeltaTime, double unscaledTime);
}  // namespace

void Input::BeginFrame(float unscaledDeltaTime, double unscaledTime) {
    auto& s = S();
    // Last frame's ended fingers leave; the rest hold still unless moved now.
    std::erase_if(s.touches, [](const Touch& t) {
        // A lifted finger stays in the list for the whole frame in which it ended, so readers get
        // to see that phase.
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        t.deltaTime = unscaledDeltaTime;
    }
    for (int b = 0; b < 3; ++b) s.down[b] = s.up[b] = false;
    s.scroll = {0, 0};

    // One change per finger (and per mouse button) a frame; later ones wait. Most frames bring
    // none: the lists below (a deque allocates even when empty) are made only when some came.
    if (!s.pending.empty()) ApplyPending(unscaledDeltaTime, unscaledTime);

    // The first finger stands for mouse button 0.
    if (s.simulateMouse && !s.touches.empty()) {
        const Touch& first = s.touches.front();
        s.mouse = Vector3(first.position, 0);
        bool pressed = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
        if (first.phase == TouchPhase::Began)
            SetButton(0, true);
        else if (!pressed)
            SetButton(0, false);
    }
}

namespace {

void ApplyPending(float unscaledDeltaTime, double unscaledTime) {
    auto& s = S();
    std::vector<int> changedFingers;
    std::vector<int> changedButtons;
    std::deque<Injected> later;
    while (!s.pending.empty()) {
        Injected e = s.pending.front();
        s.pending.pop_front();
        bool isTouch = e.kind == Kind::TouchDown || e.kind == Kind::TouchMove || e.kind == Kind::TouchUp ||
                       e.kind == Kind::TouchCancel;
        auto& changed = isTouch ? changedFingers : changedButtons;
        int key = e.kind == Kind::MouseMove ? -1 : e.id;
        // A second change with the same key is put back: a down, a move and an up injected
        // together for one finger take three frames, while another finger's down still applies in
        // the first.
        if (std::find(changed.begin(), changed.end(), key) != changed.end()) {
            later.push_back(e);
            continue;
        }
        // Keep the order of one finger's changes: once one waits, the rest wait too.
        changed.push_back(key);
        switch (e.kind) {
            case Kind::TouchDown: {
                if (FindTouch(e.id)) break;
                // With multi-touch off, a second finger does not enter the list, so its later
                // moves and lift find no touch and do nothing.
                if (!s.multiTouch && !s.touches.empty()) break;
                Touch t;
                t.fingerId = e.id;
                t.position = e.position;
                t.phase = TouchPhase::Began;
                t.type = e.type;
                t.deltaTime = unscaledDeltaTime;
                // The count grows if this down comes within 0.3 seconds and a distance of 50 from
                // the last lift: after a lift at 10.0 with count 1, a down nearby at 10.2 gets 2,
                // but one at 10.4 gets 1.
                bool near = s.lastTapTime >= 0 && unscaledTime - s.lastTapTime <= kMultiTapSeconds &&
                            glm::length(e.position - s.lastTapPosition) <= kMultiTapDistance;
                t.tapCount = near ? s.lastTapCount + 1 : 1;
                s.touches.push_back(t);
                break;
            }
            case Kind::TouchMove:
                if (Touch* t = FindTouch(e.id)) {
                    t->deltaPosition = e.position - t->position;
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case Kind::TouchUp:
            case Kind::TouchCancel:
                if (Touch* t = FindTouch(e.id)) {
                    t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                    // A cancelled touch leaves the last tap as it was, so it neither starts nor
                    // extends a run of taps.
                    if (e.kind == Kind::TouchUp) {
                        s.lastTapPosition = t->position;
                        s.lastTapTime = unscaledTime;
                        s.lastTapCount = t->tapCount;
                    }
                }
                break;
            case Kind::MouseDown:
                s.mouse = Vector3(e.position, 0);
                SetButton(e.id, true);
                break;
            case Kind::MouseMove:
                s.mouse = Vector3(e.position, 0);
                break;
            case Kind::MouseUp:
                SetButton(e.id, false);
                break;
            case Kind::MouseScroll:
                s.scroll = e.position;
                break;
        }
    }
    // The loop has emptied pending, so the postponed events become the whole queue, still in the
    // order they were injected.
    s.pending = std::move(later);
}

}  // namespace

Vector3 Input::acceleration() {
    return S().acceleration;
}

void Input::SetAcceleration(Vector3 reading) {
    S().acceleration = reading;
}

void Input::Reset() {
    // Also puts multi-touch, mouse simulation and the accelerometer reading back to their defaults
    // and forgets the last tap.
    S() = State{};
}

}  // namespace platform
