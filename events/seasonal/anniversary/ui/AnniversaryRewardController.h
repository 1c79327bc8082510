#pragma once
// The anniversary popup's stage reward track: one reward cell per stage, a fill from the first to
// the last cell and a marker under the current stage. A cell offers its reward once its stage is
// complete; the controller passes the open request to the popup.
#include <cstdint>
#include <functional>
#include <optional>

#include "events/StageRewardPreview.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
}

class AnniversaryReward : public platform::Behaviour {
  public:
    void Init(int32_t stageIndex, const StageRewardPreview& rewardPreview, bool hasRewardPreview, bool isClaimed,
              bool canOpen, bool isCurrent, std::function<void(int32_t)> onOpenReward);
    void SetStageLabel(int32_t stageNumber);
    void SetOpenButtonVisible(bool visible);
};

class AnniversaryRewardController : public platform::Behaviour {
  public:
    // The track with one cell per configured stage, built under parent; answers the controller.
    static AnniversaryRewardController* Build(platform::GameObject& parent);

    // The popup's handler for a cell's open button (the stage index).
    std::function<void(int32_t)> onOpenReward;

    // Rebuilds every cell; with syncProgressAndSlider also sets the fill and marker at once.
    void Refresh(bool syncProgressAndSlider);
    // Animates the fill and marker to the current stage; none after the last stage.
    std::optional<platform::Sequence> TweenToCurrentStage();
    // i / (stage count - 1) clamped to [0, 1]; 0 without configuration or with fewer than 2 stages.
    float GetStageTrackProgress(int32_t stageIndex) const;
    void SetProgressInstant(float progress);
    void SetBackSliderInstant(int32_t stageIndex);
};
