#pragma once
// The one-plus-one offer's popup: a paid pack and a free pack side by side. Buying the paid pack
// unlocks the free pack, which the player then claims here. Three skins: visual 0 (objects
// suffixed MW), visual 1 (WC) and the Labor Day skin (LD) of a Labor Day cycle. The state is the
// offer's payload (package index, bought, claimed, Labor Day); the packages come from
// Recurring1Plus1Config.
//
// One cached instance, refreshed from the payload at every opening. The buy buttons' purchase
// completion only marks the paid pack bought and hides; the purchase manager does nothing for this
// offer, so the popup grants and presents the paid pack itself after the hide, and the free pack
// on the claim button. A click guard keeps a second tap on close or claim from doing anything
// until the popup opens again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "shop/BigRewardType.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
class GameObject;
class ProductButton;
class Text;
}  // namespace platform
class AnimatedResourceItem;
class KitButton;
class Recurring1Plus1Visual;

class Recurring1Plus1Popup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "Recurring1Plus1Popup";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    static constexpr float LockedTooltipSeconds = 3.f;
    static constexpr const char* PackNamePrefix = "recurring_1plus1_";
    static constexpr const char* CellId = "recurring_1plus1";
    // The animator parameter id of the free-pack frames' "shake" trigger, worked out once.
    static int32_t ShakeTriggerId();
    // Registers the template (idempotent): the three skins with their cells, buy buttons (one per
    // product id of the configuration, and one Labor Day button per package index), claim buttons,
    // locks and ticks, the discount labels, the input mask and the close button.
    static void RegisterTemplate();

    // Template data, in the popup's field order.
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<AnimatedResourceItem>> packItemMW, freeItemMW;
    std::vector<platform::Ref<platform::ProductButton>> btnBuyMW;
    platform::Ref<KitButton> btnFreeMW;
    platform::Ref<platform::GameObject> lockedMW, tickedMW;
    platform::Ref<platform::Animator> anim;
    std::string animPopupName = "Popup_WC";
    std::string animIdleName = "Idle_WC";
    std::vector<platform::Ref<AnimatedResourceItem>> packItemWC, freeItemWC;
    std::vector<platform::Ref<platform::ProductButton>> btnBuyWC;
    platform::Ref<KitButton> btnFreeWC;
    platform::Ref<platform::GameObject> lockedWC, lockFakeWC, tickedWC;
    std::vector<platform::Ref<AnimatedResourceItem>> packItemLD, freeItemLD;
    std::vector<platform::Ref<platform::GameObject>> btnBuyLD;
    platform::Ref<KitButton> btnFreeLD;
    platform::Ref<platform::GameObject> lockedLD, tickedLD;
    platform::Ref<platform::Animator> btnMWFrameAnimator, btnMCFrameAnimator, btnLDFrameAnimator;
    platform::Ref<Recurring1Plus1Visual> recurring1Plus1Visual;
    platform::Ref<platform::GameObject> maskInput;
    std::vector<platform::Ref<platform::Text>> discountTexts;

    platform::Vector3 Icon_Coin_Size{1.125f, 1.125f, 1.125f};
    platform::Vector3 Icon_Coin_Pos{1.f, 30.3f, 0.f};
    platform::Vector3 Icon_Scissors_Size{1.04f, 1.04f, 1.04f};
    platform::Vector3 Icon_Card_Size{1.125f, 1.125f, 1.125f};
    platform::Vector3 Icon_Scissors_Pos{1.1f, 9.3f, 0.f};
    platform::Vector3 Icon_Heart_Size{1.f, 1.f, 1.f};
    platform::Vector3 Icon_Heart_Pos{1.1f, 9.3f, 0.f};
    platform::Vector3 Icon_Hammer_Size{1.04f, 1.04f, 1.04f};
    platform::Vector3 Icon_Hammer_Pos{-0.9f, 14.f, 0.f};
    platform::Vector3 Icon_Broom_Size{1.03f, 1.03f, 1.03f};
    platform::Vector3 Icon_Broom_Pos{-0.6f, 28.1f, 0.f};
    platform::Vector3 Icon_AddBox_Size{1.15f, 1.15f, 1.15f};
    platform::Vector3 Icon_AddBox_Pos{1.1f, 20.f, 0.f};
    platform::Vector3 Icon_Chest_Size{1.21f, 1.21f, 1.21f};
    platform::Vector3 Icon_Chest_Pos{-1.1f, 9.3f, 0.f};
    platform::Vector3 Icon_Chest2WC_Size{1.26f, 1.26f, 1.26f};
    platform::Vector3 Icon_ChestWC_Pos{2.7f, 20.2f, 0.f};

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    void Init();
    void ResetData() { _isClicked = false; }
    // The buy buttons' completion (template wiring): marks the paid pack bought, hides, and runs
    // PurchaseSuccess when the hide completes.
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnClickFreePack();
    void OnClose();
    void PurchaseSuccess();
    void RefreshUI();
    void PushEventShow();

    // The icon placement of a preview in a design (first matching row of the icon table).
    platform::Vector3 GetPos(const RewardPreview& preview, int32_t visualId) const;
    platform::Vector3 GetSize(const RewardPreview& preview, int32_t visualId) const;
    void SetUpCloseBtnPosition(bool isLaborDay);
    void UpdateDiscoutText();
    void BlockInput();
    void ReleaseInput();
    // Tells the home screen the offer changed, then resumes a home flow paused at the offer's step.
    static void ResumeHomeFlow();
    // The presentation's big-reward kind for the payload's skin.
    static BigRewardType GetBigRewardType(bool isLaborDay, int32_t visualId);

    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;

  private:
    // Which icon row a preview takes: 0 chest (visual 0 or Level1), 1 other chest, then by kind.
    struct IconPlacement {
        const platform::Vector3* pos;
        const platform::Vector3* size;
    };
    IconPlacement Placement(const RewardPreview& preview, int32_t visualId) const;
    void FillCells(const std::vector<platform::Ref<AnimatedResourceItem>>& cells,
                   const std::vector<RewardPreview>& previews, int32_t visualId);
    platform::Routine ReleaseAfterIntro();

    bool _isClicked = false;
    KitClickHook hookClose_, hookFreeMW_, hookFreeWC_, hookFreeLD_;
};
