#pragma once
// One stamp slot of the stamp card: a placeholder, the empty and filled stamp images, and an
// animator with three states (idle, stamping, done) that runs on unscaled time. Without a live
// animator the slot still shows the right picture: empty with its placeholder, or filled.
//
// The slot's rest pose (its scale and rotation, and the filled image's rotation) is taken once when
// the view is made and restored before every state, so an interrupted stamp leaves no tilt behind.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Animator;
class Image;
}  // namespace platform

class StampCardStampView : public platform::Behaviour {
  public:
    static constexpr const char* IdleStateName = "Base Layer.Stamp_Idle";
    static constexpr const char* StampingStateName = "Base Layer.Stamp_Finish";
    static constexpr const char* DoneStateName = "Base Layer.Stamp_Done";
    static constexpr const char* FxChildName = "Stamp_Fx";
    static int32_t IdleState();
    static int32_t StampingState();
    static int32_t DoneState();

    platform::Ref<platform::Image> placeholderImage, emptyImage, filledImage;
    platform::Ref<platform::Animator> animator;
    float animationDuration = 0.6f;
    float AnimationDuration() const { return animationDuration; }

    void Awake() override;
    void OnDisable() override;

    // The placeholder and the empty image take the empty sprite, the filled image the filled one.
    void ConfigureSprites(const std::string& empty, const std::string& filled);
    void ShowIdle();
    void ShowDone();
    void PlayStamp();
    // Restores the rest pose and hides the stamping effect.
    void ResetPose();

  private:
    void CaptureRestPose();
    // Starts the state on layer 0 from its beginning; false without an active, enabled animator.
    bool TryPlay(int32_t state);
    void ApplyFallback(bool filled);
    void SetFilledScale(float scale);
    void ShowPlaceholder(bool shown);
    void HideFx();

    platform::Vector3 _restLocalScale{1.f, 1.f, 1.f};
    platform::Quaternion _restLocalRotation{1.f, 0.f, 0.f, 0.f};
    platform::Quaternion _restFilledLocalRotation{1.f, 0.f, 0.f, 0.f};
    bool _hasRestPose = false;
};
