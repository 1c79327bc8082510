#pragma once
// The anniversary popup's stage reward track: one reward cell per stage, a fill from the first to
// the last cell and a marker under the current stage. A cell offers its reward once its stage is
// complete; the controller passes the open request to the popup.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/StageRewardPreview.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class GameObject;
class Image;
class LocalizedText;
class Text;
class Transform;
}  // namespace platform

class AnniversaryReward : public platform::Behaviour {
  public:
    // The stage label's term; its parameter is the stage number.
    static constexpr const char* StageLabelTerm = "ANNI_STAGE";
    static constexpr const char* ClaimedTooltip = "Claimed";
    static constexpr const char* PreviewFallbackTooltip = "Reward preview";

    // Authored pieces and tuning.
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Image> giftImage;
    std::string closedSprite;
    std::string openedSprite;
    platform::Ref<platform::GameObject> stageTextObject;
    platform::Ref<platform::Text> stageText;
    platform::Ref<platform::Image> stageImage;
    std::string currentStageSprite;
    std::string normalStageSprite;
    platform::Ref<platform::GameObject> tickObject;
    platform::Ref<platform::GameObject> currentObject;
    platform::Ref<platform::Button> btnOpen;
    float openButtonScaleDuration = 0.35f;

    AnniversaryReward();
    ~AnniversaryReward() override;
    void Awake() override;
    void OnDestroy() override;

    void Init(int32_t stageIndex, const StageRewardPreview& rewardPreview, bool hasRewardPreview, bool isClaimed,
              bool canOpen, bool isCurrent, std::function<void(int32_t)> onOpenReward);
    void SetStageLabel(int32_t stageNumber);
    void SetOpenButtonVisible(bool visible);

    int32_t StageIndex() const { return stageIndex_; }
    bool IsClaimed() const { return isClaimed_; }
    bool CanOpen() const { return canOpen_; }
    bool HasRewardPreview() const { return hasRewardPreview_; }
    bool IsOpenButtonVisible() const { return isOpenButtonVisible_; }

  private:
    void OnClickCell();
    void OnClickOpen();

    StageRewardPreview rewardPreview_;
    std::function<void(int32_t)> onOpenReward_;
    int32_t stageIndex_ = -1;
    bool hasRewardPreview_ = false;
    bool isClaimed_ = false;
    bool canOpen_ = false;
    bool isOpenButtonVisible_ = false;
    std::unique_ptr<platform::LocalizedText> stageLabel_;
};

class AnniversaryRewardController : public platform::Behaviour {
  public:
    // The track with one cell per configured stage, built under parent; answers the controller.
    // Its rectangle is 900 x 220, centred.
    static AnniversaryRewardController* Build(platform::GameObject& parent);

    // The popup's handler for a cell's open button (the stage index).
    std::function<void(int32_t)> onOpenReward;

    // Authored pieces and tuning.
    std::vector<platform::Ref<AnniversaryReward>> stageRewards;
    platform::Ref<platform::Image> progressFill;
    platform::Ref<platform::Transform> backSlider;
    float progressTweenDuration = 1.f;
    platform::Ease progressTweenEase = platform::Ease::OutCubic;
    platform::Ease backSliderTweenEase = platform::Ease::OutCubic;

    void Awake() override;

    // Rebuilds every cell; with syncProgressAndSlider also sets the fill and marker at once.
    void Refresh(bool syncProgressAndSlider);
    // Animates the fill and marker to the current stage; none after the last stage.
    std::optional<platform::Sequence> TweenToCurrentStage();
    // i / (stage count - 1) clamped to [0, 1]; 0 without configuration or with fewer than 2 stages.
    float GetStageTrackProgress(int32_t stageIndex) const;
    void SetProgressInstant(float progress);
    void SetBackSliderInstant(int32_t stageIndex);

  private:
    void BindReferences();
    void OpenReward(int32_t stageIndex);
    AnniversaryReward* CellAt(int32_t index) const;

    platform::Tween fillTween_;
    platform::Tween sliderTween_;
};
