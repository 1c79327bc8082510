#include "platform/input/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

struct State {
    std::vector<TouchGestures*> hubs;              // enabled, in order of enabling
    std::vector<std::unique_ptr<Finger>> storage;  // every finger ever made
    std::vector<Finger*> fingers;                  // followed this frame
    std::vector<Finger*> pool;                     // free for reuse
    std::function<bool(Vector2)> guiHitTest;
    // The last tap, for multi-tap counts.
    bool hasLastTap = false;
    double lastTapTime = 0;
    Vector2 lastTapPosition{0, 0};
    int lastTapCount = 0;
};

State& S() {
    static State state;
    return state;
}

template <class... Args>
Event<Args...>& StaticEvent(int which) {
    static Event<Args...> events[6];
    return events[which];
}

Finger* TakeFinger() {
    auto& s = S();
    Finger* f;
    if (!s.pool.empty()) {
        f = s.pool.back();
        s.pool.pop_back();
    } else {
        s.storage.push_back(std::make_unique<Finger>());
        f = s.storage.back().get();
    }
    *f = Finger{};
    return f;
}

void ReleaseAllFingers() {
    auto& s = S();
    for (Finger* f : s.fingers) s.pool.push_back(f);
    s.fingers.clear();
}

Finger* FindHeld(int index) {
    for (Finger* f : S().fingers)
        if (f->Set() && f->Index() == index) return f;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- finger

float Finger::GetScreenDistance(Vector2 point) const {
    return glm::length(screenPosition_ - point);
}

bool Finger::IsOverGui() const {
    int frame = Time::frameCount();
    if (overGuiFrame_ != frame || overGuiPosition_ != screenPosition_) {
        overGuiFrame_ = frame;
        overGuiPosition_ = screenPosition_;
        overGui_ = TouchGestures::PointOverGui(screenPosition_);
    }
    return overGui_;
}

// ---------------------------------------------------------------- hub

TouchGestures* TouchGestures::Instance() {
    auto& hubs = S().hubs;
    return hubs.empty() ? nullptr : hubs.front();
}

const std::vector<Finger*>& TouchGestures::Fingers() {
    return S().fingers;
}

std::vector<Finger*> TouchGestures::GetFingers(bool ignoreIfStartedOverGui, bool ignoreIfOverGui,
                                               int requiredFingerCount) {
    std::vector<Finger*> out;
    for (Finger* f : S().fingers) {
        if (!f->Set()) continue;
        if (ignoreIfStartedOverGui && f->StartedOverGui()) continue;
        if (ignoreIfOverGui && f->IsOverGui()) continue;
        out.push_back(f);
    }
    if (requiredFingerCount > 0 && static_cast<int>(out.size()) != requiredFingerCount) out.clear();
    return out;
}

Event<Finger*>& TouchGestures::OnFingerDown() {
    return StaticEvent<Finger*>(0);
}
Event<Finger*>& TouchGestures::OnFingerUpdate() {
    return StaticEvent<Finger*>(1);
}
Event<Finger*>& TouchGestures::OnFingerHold() {
    return StaticEvent<Finger*>(2);
}
Event<Finger*>& TouchGestures::OnFingerUp() {
    return StaticEvent<Finger*>(3);
}
Event<Finger*>& TouchGestures::OnFingerTap() {
    return StaticEvent<Finger*>(4);
}
Event<const std::vector<Finger*>&>& TouchGestures::OnGesture() {
    return StaticEvent<const std::vector<Finger*>&>(5);
}

void TouchGestures::SetGuiHitTest(std::function<bool(Vector2)> hitTest) {
    S().guiHitTest = std::move(hitTest);
}

bool TouchGestures::PointOverGui(Vector2 screenPosition) {
    auto& test = S().guiHitTest;
    return test && test(screenPosition);
}

void TouchGestures::OnEnable() {
    auto& hubs = S().hubs;
    if (!hubs.empty()) Debug::LogWarning("TouchGestures: another hub is enabled; only the first one steps");
    hubs.push_back(this);
    if (auto* engine = Engine::Current()) engine->inputPhase().Add(this, &TouchGestures::Step);
}

void TouchGestures::OnDisable() {
    auto& s = S();
    bool wasStepping = !s.hubs.empty() && s.hubs.front() == this;
    std::erase(s.hubs, this);
    if (auto* engine = Engine::Current()) engine->inputPhase().Remove(this, &TouchGestures::Step);
    // The next hub starts from fresh presses; nothing is told about the dropped fingers. The
    // last tap goes too: its time is on this hub's clock, and a tap under the next hub that
    // happened to fall near it would otherwise count as its double tap.
    if (wasStepping) {
        ReleaseAllFingers();
        s.hasLastTap = false;
    }
}

void TouchGestures::Step() {
    auto& s = S();
    if (Instance() != this) return;
    const float dt = Time::unscaledDeltaTime();
    const double now = Time::unscaledTimeAsDouble();

    // Last frame's lifted fingers leave; the rest carry on.
    for (Finger* f : s.fingers)
        if (!f->set_) s.pool.push_back(f);
    std::erase_if(s.fingers, [](Finger* f) { return !f->set_; });
    for (Finger* f : s.fingers) {
        f->lastScreenPosition_ = f->screenPosition_;
        f->age_ += dt;
        f->down_ = f->heldThisFrame_ = false;
        f->seen_ = false;
    }

    auto follow = [&](int index, Vector2 position, bool began, bool ended, bool canceled) {
        Finger* f = FindHeld(index);
        if (!f) {
            // Only a press seen beginning starts a finger.
            if (!began) return;
            f = TakeFinger();
            f->index_ = index;
            f->set_ = true;
            f->down_ = true;
            f->downTime_ = now;
            f->screenPosition_ = f->lastScreenPosition_ = f->startScreenPosition_ = position;
            f->startedOverGui_ = PointOverGui(position);
            s.fingers.push_back(f);
        }
        f->seen_ = true;
        f->screenPosition_ = position;
        if (ended || canceled) {
            f->set_ = false;
            f->up_ = true;
            f->canceled_ = canceled;
        }
    };

    bool touched = false;
    if (useTouch && Input::touchCount() > 0) {
        touched = true;
        for (const Touch& t : Input::touches())
            follow(t.fingerId, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
                   t.phase == TouchPhase::Canceled);
    }
    if (!touched && useMouse) {
        bool held = false, went = false, lifted = false;
        for (int b = 0; b < 3; ++b) {
            held |= Input::GetMouseButton(b);
            went |= Input::GetMouseButtonDown(b);
            lifted |= Input::GetMouseButtonUp(b);
        }
        if (held || lifted) {
            Vector3 m = Input::mousePosition();
            follow(Finger::kMouseIndex, Vector2(m.x, m.y), went, !held, false);
        }
    }

    // No finger followed (most frames): nothing below has anything to measure or tell.
    if (s.fingers.empty()) return;

    // A held finger its source no longer reports ends as cancelled.
    for (Finger* f : s.fingers) {
        if (f->set_ && !f->seen_) {
            f->set_ = false;
            f->up_ = true;
            f->canceled_ = true;
        }
    }

    for (Finger* f : s.fingers) {
        bool near = glm::length(f->SwipeScreenDelta()) <= swipeThreshold;
        if (f->set_ && !f->held_ && near && f->age_ >= holdThreshold) f->held_ = f->heldThisFrame_ = true;
        if (f->up_ && !f->canceled_ && near && f->age_ <= tapThreshold) {
            bool continues = s.hasLastTap && f->downTime_ - s.lastTapTime <= multiTapInterval &&
                             glm::length(f->startScreenPosition_ - s.lastTapPosition) <= swipeThreshold;
            f->tap_ = true;
            f->tapCount_ = continues ? s.lastTapCount + 1 : 1;
            s.hasLastTap = true;
            s.lastTapTime = now;
            s.lastTapPosition = f->screenPosition_;
            s.lastTapCount = f->tapCount_;
        }
    }

    // Raised from a snapshot: a handler may disable the hub (which empties the list).
    std::vector<Finger*> snapshot = s.fingers;
    for (Finger* f : snapshot)
        if (f->down_) OnFingerDown().Invoke(f);
    for (Finger* f : snapshot) OnFingerUpdate().Invoke(f);
    for (Finger* f : snapshot)
        if (f->heldThisFrame_) OnFingerHold().Invoke(f);
    for (Finger* f : snapshot)
        if (f->up_) OnFingerUp().Invoke(f);
    for (Finger* f : snapshot)
        if (f->tap_) OnFingerTap().Invoke(f);
    std::vector<Finger*> held;
    for (Finger* f : snapshot)
        if (f->set_) held.push_back(f);
    if (!held.empty()) OnGesture().Invoke(held);
}

// ---------------------------------------------------------------- gesture measures

namespace {
template <class Get>
Vector2 Center(const std::vector<Finger*>& fingers, Get get) {
    if (fingers.empty()) return {0, 0};
    Vector2 sum{0, 0};
    for (Finger* f : fingers) sum += get(f);
    return sum / static_cast<float>(fingers.size());
}
template <class Get>
float Spread(const std::vector<Finger*>& fingers, Get get) {
    if (fingers.empty()) return 0;
    Vector2 c = Center(fingers, get);
    float sum = 0;
    for (Finger* f : fingers) sum += glm::length(get(f) - c);
    return sum / static_cast<float>(fingers.size());
}
Vector2 Now(Finger* f) {
    return f->ScreenPosition();
}
Vector2 Last(Finger* f) {
    return f->LastScreenPosition();
}
}  // namespace

Vector2 Gesture::GetScreenCenter(const std::vector<Finger*>& fingers) {
    return Center(fingers, Now);
}
Vector2 Gesture::GetLastScreenCenter(const std::vector<Finger*>& fingers) {
    return Center(fingers, Last);
}
Vector2 Gesture::GetScreenDelta(const std::vector<Finger*>& fingers) {
    return GetScreenCenter(fingers) - GetLastScreenCenter(fingers);
}
float Gesture::GetScreenDistance(const std::vector<Finger*>& fingers) {
    return Spread(fingers, Now);
}
float Gesture::GetLastScreenDistance(const std::vector<Finger*>& fingers) {
    return Spread(fingers, Last);
}

float Gesture::GetPinchScale(const std::vector<Finger*>& fingers) {
    if (fingers.size() < 2) return 1;
    float now = GetScreenDistance(fingers);
    float last = GetLastScreenDistance(fingers);
    if (last <= 0 || now <= 0) return 1;
    return now / last;
}

float Gesture::GetTwistDegrees(const std::vector<Finger*>& fingers) {
    if (fingers.size() < 2) return 0;
    Vector2 c = GetScreenCenter(fingers);
    Vector2 lc = GetLastScreenCenter(fingers);
    float sum = 0;
    int counted = 0;
    for (Finger* f : fingers) {
        Vector2 a = f->LastScreenPosition() - lc;
        Vector2 b = f->ScreenPosition() - c;
        if (glm::length(a) <= 0 || glm::length(b) <= 0) continue;
        sum += std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
        ++counted;
    }
    return counted ? glm::degrees(sum / static_cast<float>(counted)) : 0.f;
}

}  // namespace platform
