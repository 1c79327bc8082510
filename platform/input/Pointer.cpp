#include "platform/input/Pointer.h"

#include "platform/input/Input.h"

namespace platform {
namespace {
bool Ending(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
}  // namespace

bool Pointer::PressedThisFrame() {
    if (Input::GetMouseButtonDown(0)) return true;
    const auto& touches = Input::touches();
    return !touches.empty() && touches.front().phase == TouchPhase::Began;
}

bool Pointer::Held() {
    for (const Touch& t : Input::touches())
        if (!Ending(t)) return true;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButton(b)) return true;
    return false;
}

bool Pointer::ReleasedThisFrame() {
    if (Input::GetMouseButtonUp(0)) return true;
    const auto& touches = Input::touches();
    return !touches.empty() && Ending(touches.front());
}

Vector2 Pointer::Position() {
    const auto& touches = Input::touches();
    if (!touches.empty()) return touches.front().position;
    Vector3 m = Input::mousePosition();
    return {m.x, m.y};
}

}  // namespace platform
