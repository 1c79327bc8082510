#pragma once
// One leaf of the Swamp Quest board: its idle bobbing, the dip when an avatar lands on it, its skin
// for a one- or two-level milestone and its landing and sinking animations. Avatars standing on the
// leaf follow its vertical offset (SwampQuestLeafPath). Real (unscaled) time; main thread only.
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class SkeletonComponent;
}  // namespace platform

class SwampQuestMilestoneView : public platform::Behaviour {
  public:
    // Unset: the first skeletal graphic among the leaf's children (inactive ones too), on first use.
    platform::SkeletonComponent* skeleton = nullptr;
    std::string normalSkin = "Green";
    std::string doubleLevelSkin = "Purple";
    std::string landingAnimation = "Landing";
    std::string sinkAnimation = "Sink";
    std::vector<platform::RectTransform*> waterPoints;
    float bobAmplitude = 6.f;
    float bobPeriod = 3.f;
    float landingDipDepth = 12.f;
    float landingDipDuration = 0.45f;
    float landingDipDownRatio = 0.3f;

    const std::vector<platform::RectTransform*>& WaterPoints() const { return waterPoints; }
    // The current vertical offset (bob plus dip) in world space; zero when inactive or unplaced.
    platform::Vector3 BobOffsetWorld() const;
    void PlayLanding();
    // The sink animation's duration, or -1 when none plays.
    float PlaySink();
    void ResetPose();
    void SetDoubleLevel(bool doubleLevel);
    void StartDip();
    float DipOffset() const;
    // 0..1: down quickly (ease out), back up smoothly; 0 outside a dip.
    float DipAmount() const;
    float BobOffset() const { return _bobOffset; }

    void Awake() override;
    void Update() override;

  private:
    platform::SkeletonComponent* Skeleton();
    float DipDownTime() const;

    platform::RectTransform* _bobTarget = nullptr;
    platform::Vector2 _bobBase{0, 0};
    float _bobPhase = 0.f;
    float _bobOffset = 0.f;
    double _dipStart = -std::numeric_limits<double>::infinity();
    bool _skeletonLooked = false;
};
