#pragma once
// A plain presentation of a stamp card grant: one reward cell per reward and a tap to continue.
// The game shows claimed rewards in the purchase-success presentation, so no flow opens this popup;
// its template is registered for a developer panel to open.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/cards/stamp_card/StampCardManager.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Image;
class Text;
}  // namespace platform

class StampCardRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "StampCardRewardPopup";
    static constexpr int32_t MaxCells = 7;
    static constexpr float CellScale = 0.85f;
    static void RegisterTemplate();

    platform::Ref<platform::Text> continueText;
    platform::Ref<KitButton> continueButton;
    std::vector<platform::Ref<ResourcesItem>> rewardItems;

    void Initialize(const StampCardRewardGrant& grant);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDestroy() override;

  private:
    void OnContinue();

    std::optional<StampCardRewardGrant> _grant;
    KitClickHook hookContinue_;
};

// One reward of a grant: its icon and its amount ("500", "2h", "x3").
class StampCardRewardItemView : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> amountText;

    // Shown only with a reward; the icon is enabled only with a sprite.
    void Bind(const Reward* reward, const std::string& sprite);
    static std::string FormatAmount(const Reward& reward);
    // "{0}h" for whole hours of minutes, else "{0}m".
    static std::string FormatHeartTime(int32_t minutes);
};
