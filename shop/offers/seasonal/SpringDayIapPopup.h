#pragma once
// The spring-day gift's popup ("SpringDayIapPopup"): the session package's two packs (a four- or
// five-cell layout each), their buy buttons (package 0's second pack is earned by a rewarded
// video), tick marks for the packs had, and the bonus chest, whose half and full unlock animations
// play once after each change. The full unlock claims the bonus pack.
//
// One cached instance, refreshed on every show. The store buttons' success only dims and hides:
// the service grants and presents.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Button;
class GameObject;
class SkeletonGraphic;
}  // namespace platform

class SpringDayIapPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SpringDayIapPopup";
    static constexpr const char* CellId = "spring_iap_gift";
    // The grant reason of a pack earned by a rewarded video.
    static constexpr const char* ADS_REWARD_REASON = "use_reward_ads";
    static constexpr const char* RewardedPlacement = "buy_booster";
    static constexpr int32_t Packages = 5;
    static constexpr float DimmedAlpha = 0.8f;
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    // One button per package; package 0's second-pack button is the rewarded-video one.
    std::vector<platform::Ref<platform::Button>> btnIapFirstPack;
    std::vector<platform::Ref<platform::Button>> btnIapSecondPack;
    platform::Ref<platform::GameObject> lockFrame;
    platform::Ref<platform::GameObject> tickFirstPack;
    platform::Ref<platform::GameObject> tickSecondPack;
    platform::Ref<platform::GameObject> firstPackFourItem, firstPackFiveItem;
    platform::Ref<platform::GameObject> secondPackFourItem, secondPackFiveItem;
    platform::Ref<platform::GameObject> tagx3;
    platform::Ref<platform::SkeletonGraphic> chestSG;
    platform::Ref<ResourcesItem> chestPreviewButton;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void RefreshUI();
    void UpdateRewardDisplay(int32_t packageId);
    void UpdateIapButton(int32_t packageId, int32_t progress);
    void UpdateLock(SpringDayIapPayload& payload);
    void DisableItem(MinorPackType type);
    void OnShowRewardAds(MinorPackType type);
    void OnClickBonusPack();
    // The store buttons' success: 2 and 3 are the second pack's numbers, anything else the first's.
    void PurchaseSuccess(int32_t minorPackId);
    void OnClose();

    static void AdjustRewardTransform(ResourcesItem& cell, const RewardPreview& preview);

    bool IsClicked() const { return _isClicked; }
    // The chest state UpdateLock last chose ("" for none) and whether it was played.
    const std::string& LastLockState() const { return lastLockState_; }
    bool LastLockPlayed() const { return lastLockPlayed_; }
    const std::vector<platform::Ref<ResourcesItem>>& FirstPackCells() const { return _firstBonusPackRewardItems; }
    const std::vector<platform::Ref<ResourcesItem>>& SecondPackCells() const { return _secondBonusPackRewardItems; }

  private:
    std::vector<platform::Ref<ResourcesItem>> InitBonusPackRewards(
        const std::vector<RewardPreview>& rewards, platform::GameObject* layout,
        const std::vector<platform::Ref<ResourcesItem>>& cache);
    platform::Routine PlayAnimUnlock(std::string state, std::function<void()> onStarted,
                                     std::function<void()> onCompleted);
    void PlayEndFrameOnly(const std::string& state);
    platform::Routine PushShowEvents(int32_t packageId);
    // The session package's cells, and the packs already had dimmed.
    void ShowPackage();
    void OnClickRewardedSecondPack() { OnShowRewardAds(MinorPackType::SecondPack); }
    void OnFirstPackBought(const platform::StoreProduct&) { PurchaseSuccess(1); }
    void OnSecondPackBought(const platform::StoreProduct&) { PurchaseSuccess(2); }

    std::vector<platform::Ref<ResourcesItem>> _firstBonusPackRewardItems;
    std::vector<platform::Ref<ResourcesItem>> _secondBonusPackRewardItems;
    bool _isClicked = false;
    int32_t shownPackage_ = -1;
    std::string lastLockState_;
    bool lastLockPlayed_ = false;
    KitClickHook hookClose_;
};
