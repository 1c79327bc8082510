#pragma once
// One pointer as the gestures follow it: a touch by its finger id, or the mouse.
//
// A finger is made when its pointer goes down and is followed until the frame after
// it lifts. Finger objects are then kept for reuse and never freed while the program
// runs, so a pointer kept from a down event to the matching up event is always safe to
// compare; after its up event it may come back describing another press.
#include "platform/engine/Math.h"

namespace platform {

class TouchGestures;

class Finger {
  public:
    // The index of the finger that stands for the mouse.
    static constexpr int kMouseIndex = -1;

    // The touch's finger id, or kMouseIndex.
    int Index() const { return index_; }
    // Held in this frame (false in the frame it lifts).
    bool Set() const { return set_; }
    // Went down in this frame.
    bool Down() const { return down_; }
    // Lifted (or was cancelled) in this frame.
    bool Up() const { return up_; }
    // The lift was a cancel: the touch was cancelled, or touch input was switched off.
    bool Canceled() const { return canceled_; }
    // This frame's lift is a tap: short and without leaving the tap distance.
    bool Tap() const { return tap_; }
    // 1 for a single tap, 2 for the second of a quick double tap, ...; 0 before the lift.
    int TapCount() const { return tapCount_; }
    // Held past the hold threshold without leaving the tap distance.
    bool Held() const { return held_; }
    // Unscaled seconds since it went down.
    float Age() const { return age_; }

    Vector2 ScreenPosition() const { return screenPosition_; }
    Vector2 LastScreenPosition() const { return lastScreenPosition_; }
    Vector2 StartScreenPosition() const { return startScreenPosition_; }
    // Movement since the last frame, in pixels (zero in the frame it went down).
    Vector2 ScreenDelta() const { return screenPosition_ - lastScreenPosition_; }
    // Movement since it went down.
    Vector2 SwipeScreenDelta() const { return screenPosition_ - startScreenPosition_; }
    float GetScreenDistance(Vector2 point) const;

    // Whether the user interface covers the finger now, or did where it went down
    // (answered by the hit test installed with TouchGestures::SetGuiHitTest).
    bool IsOverGui() const;
    bool StartedOverGui() const { return startedOverGui_; }

    // Camera helpers. Any camera type with the engine's ScreenPointToRay(Vector3) and
    // ScreenToWorldPoint(Vector3) works; the screen point's z is the distance from the camera.
    template <class TCamera>
    auto GetRay(const TCamera& camera) const {
        return camera.ScreenPointToRay(Vector3(screenPosition_, 0.f));
    }
    template <class TCamera>
    auto GetStartRay(const TCamera& camera) const {
        return camera.ScreenPointToRay(Vector3(startScreenPosition_, 0.f));
    }
    template <class TCamera>
    Vector3 GetWorldPosition(float distance, const TCamera& camera) const {
        return camera.ScreenToWorldPoint(Vector3(screenPosition_, distance));
    }
    template <class TCamera>
    Vector3 GetLastWorldPosition(float distance, const TCamera& camera) const {
        return camera.ScreenToWorldPoint(Vector3(lastScreenPosition_, distance));
    }
    template <class TCamera>
    Vector3 GetStartWorldPosition(float distance, const TCamera& camera) const {
        return camera.ScreenToWorldPoint(Vector3(startScreenPosition_, distance));
    }
    // World movement since the last frame at that distance from the camera.
    template <class TCamera>
    Vector3 GetWorldDelta(float distance, const TCamera& camera) const {
        return GetWorldPosition(distance, camera) - GetLastWorldPosition(distance, camera);
    }

  private:
    friend class TouchGestures;

    int index_ = 0;
    bool set_ = false;
    bool down_ = false;
    bool up_ = false;
    bool canceled_ = false;
    bool tap_ = false;
    int tapCount_ = 0;
    bool held_ = false;
    bool heldThisFrame_ = false;
    bool seen_ = false;
    bool startedOverGui_ = false;
    float age_ = 0;
    double downTime_ = 0;
    Vector2 screenPosition_{0, 0};
    Vector2 lastScreenPosition_{0, 0};
    Vector2 startScreenPosition_{0, 0};
    // The hit test's answer is kept for the frame and position it was asked at.
    mutable int overGuiFrame_ = -1;
    mutable Vector2 overGuiPosition_{0, 0};
    mutable bool overGui_ = false;
};

}  // namespace platform
