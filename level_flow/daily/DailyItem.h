#pragma once
// One day cell of the daily popup: the day's rewards as reward cells, one of four backgrounds
// (normal, today, missed, missed and selected), and the claimed tick in place of the rewards. Day 7
// may carry up to four rewards: with three the cells sit 100 apart, with four 65 apart at scale 0.8,
// so that they fit the wide last cell.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "level_flow/daily/DailyRewardConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class HorizontalLayoutGroup;
class LocalizedText;
class Text;
}  // namespace platform
class ResourcesItem;

class DailyItem : public platform::Behaviour {
  public:
    // The term of the day-number text ("{[PARAM_0]}" is the day number, 1..7).
    static constexpr const char* DayTerm = "DAILY_DAY";
    // The template the reward cells are made from (a ResourcesItem at its root).
    static constexpr const char* RewardCellTemplate = "DailyRewardCell";

    platform::Ref<platform::GameObject> normalState;
    platform::Ref<platform::GameObject> todayState;
    platform::Ref<platform::GameObject> missedNotSelectedState;
    platform::Ref<platform::GameObject> missedSelectedState;
    platform::Ref<platform::GameObject> rewardContainer;
    platform::Ref<platform::GameObject> tickContainer;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Text> txtDayNormal;
    std::string rewardCellTemplate = RewardCellTemplate;
    float lastDaySpacingThreeRewards = 100.f;
    float lastDaySpacingFourRewards = 65.f;
    platform::Vector3 lastDayScaleFourRewards{0.8f, 0.8f, 1.f};
    platform::Vector3 normalScale{0.8f, 0.8f, 1.f};
    platform::Vector3 bigScale{1.f, 1.f, 1.f};

    DailyItem();
    ~DailyItem() override;

    void Init(const DailyRewardDay& day, int32_t dayIndex, std::function<void(int32_t)> onClick);
    // Hides and destroys the reward cells made before.
    void ResetData();
    void ApplyRewardSpacing(int32_t dayIndex, int32_t count);
    void RefreshUI();
    void SetStateData(bool isToday, bool isClaimed, bool isMissed, bool isMissedSelected);
    // Each reward flies up from the popup's centre with its amount times multiple.
    platform::Routine PlayCollectEffect(int32_t multiple);
    void StartCollectEffect(int32_t multiple);

    int32_t DayIndex() const { return _dayIndex; }
    bool IsToday() const { return _isToday; }
    bool IsClaimed() const { return _isClaimed; }
    bool IsMissed() const { return _isMissed; }
    bool IsMissedSelected() const { return _isMissedSelected; }
    const std::vector<Reward>& Rewards() const { return _listReward; }
    std::vector<ResourcesItem*> RewardCells() const;
    // The scale the reward cells were shown at.
    platform::Vector3 CellScale() const { return cellScale_; }
    std::string DayText() const;

  private:
    platform::Vector3 CellScaleFor(int32_t dayIndex, int32_t count) const;

    int32_t _dayIndex = 0;
    std::function<void(int32_t)> _onClick;
    bool _isToday = false;
    bool _isClaimed = false;
    bool _isMissed = false;
    bool _isMissedSelected = false;
    std::vector<platform::Ref<ResourcesItem>> _listResourcesItem;
    std::vector<Reward> _listReward;
    platform::Ref<platform::HorizontalLayoutGroup> _rewardLayout;
    std::optional<float> _originalRewardSpacing;
    platform::Vector3 cellScale_{1.f, 1.f, 1.f};
    std::unique_ptr<platform::LocalizedText> dayLocalized_;
};
