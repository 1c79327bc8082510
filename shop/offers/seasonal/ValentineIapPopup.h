#pragma once
// The Valentine deal's popup ("ValentineIapPopup"): the current package's paid pack amounts, its
// two bonus packs as reward cells, only that package's store button, and two locked frames that
// shake with a tooltip. Closing after the package's window ran out moves down the ladder and opens
// again with the next package; otherwise the close resumes the home flow at the offer's step.
//
// One cached instance, refreshed on every show. The store buttons' success only hides it: the
// service's purchase completion grants and presents.
#include <cstdint>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Animator;
class GameObject;
class ProductButton;
class Text;
}  // namespace platform

class ValentineIapPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ValentineIapPopup";
    static constexpr const char* CellId = "valentine_iap_deal";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    static constexpr float TooltipSeconds = 3.f;
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    // One store button per package id.
    std::vector<platform::Ref<platform::ProductButton>> btnIap;
    platform::Ref<KitButton> btnSecondFrame;
    platform::Ref<KitButton> btnThirdFrame;
    platform::Ref<platform::Animator> btnSecondFrameAnimator;
    platform::Ref<platform::Animator> btnThirdFrameAnimator;
    // Amount texts of the main pack.
    std::vector<platform::Ref<platform::Text>> iapPackRewardTMP;
    // Anchors of the bonus cells.
    std::vector<platform::Ref<platform::GameObject>> firstBonusPackRewardPosition;
    std::vector<platform::Ref<platform::GameObject>> secondBonusPackRewardPosition;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    void RefreshUI();
    void UpdateRewardDisplay(int32_t packageId);
    void UpdateIapButton(int32_t packageId);
    // The store buttons' success (while shown): hides; the service does the rest.
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnClose();
    void OnClickSecondFrame();
    void OnClickThirdFrame();

    // Places a cell's icon and amount by what the preview holds.
    static void AdjustRewardTransform(ResourcesItem& cell, const RewardPreview& preview);

    bool IsClicked() const { return _isClicked; }
    const std::vector<platform::Ref<ResourcesItem>>& FirstBonusCells() const { return _firstBonusPackRewardItems; }
    const std::vector<platform::Ref<ResourcesItem>>& SecondBonusCells() const { return _secondBonusPackRewardItems; }

  private:
    std::vector<platform::Ref<ResourcesItem>> InitBonusPackRewards(
        const std::vector<RewardPreview>& rewards, const std::vector<platform::Ref<platform::GameObject>>& anchors,
        const std::vector<platform::Ref<ResourcesItem>>& cache);
    void Shake(platform::Animator* animator);

    std::vector<platform::Ref<ResourcesItem>> _firstBonusPackRewardItems;
    std::vector<platform::Ref<ResourcesItem>> _secondBonusPackRewardItems;
    bool _isClicked = false;
    KitClickHook hookClose_, hookSecond_, hookThird_;
};
