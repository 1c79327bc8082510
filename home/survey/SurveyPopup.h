#pragma once
// The survey offer: the reward for taking part and a button that opens the survey page. Each
// showing is recorded (once a day at most, the service decides); taking the survey records the
// opened link, opens the page and tells the opener (the home-flow step) through the link callback.
#include <functional>
#include <map>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Math.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class ResourcesItem;

class SurveyPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SurveyPopup";
    static constexpr float NoInternetTooltipSeconds = 3.f;
    // Registers the template: two reward cells, one cell per booster of the set, "BtnTakeSurvey"
    // and "BtnClose" (idempotent).
    static void RegisterTemplate();

    struct ItemLayout {
        platform::Vector2 IconPos{0, 0};
        platform::Vector3 IconScale{1, 1, 1};
        platform::Vector2 TextPos{0, 0};
        bool HasText = false;
    };

    platform::Ref<KitButton> btnTakeSurvey;
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<ResourcesItem>> rewardItems;
    // One per entry of SurveyConfig::BoosterSetOrder, same order.
    std::vector<platform::Ref<ResourcesItem>> boosterSetItems;

    void Init(std::function<void()> onLinkClicked) { _onLinkClicked = std::move(onLinkClicked); }
    void SetOnLinkClicked(std::function<void()> onLinkClicked) { _onLinkClicked = std::move(onLinkClicked); }

    void OnClickTakeSurvey();
    void OnClickClose();

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    bool IsClicked() const { return _isClicked; }

  private:
    void BindRewards();

    std::function<void()> _onLinkClicked;
    bool _isClicked = false;
    std::map<const ResourcesItem*, ItemLayout> _designLayouts;
    bool _isRewardsBound = false;
    KitClickHook hookTake_;
    KitClickHook hookClose_;
};
