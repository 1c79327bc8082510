#pragma once
// The one-or-all offer's popup: three packs side by side, each with its own buy button, and a
// fourth button that buys all three. Two designs alternate from cycle to cycle: visual 0, the
// shopping-fever design (objects prefixed sf), and visual 1, the deluxe-gift-box design (dgb),
// whose boxes open with skeletal animations and sounds. The package comes from the offer's payload
// and RecurringOneOrAllConfig.
//
// One cached instance; every opening rebuilds the display from the payload, replays the intro and
// resends the four show events. Buying is the store buttons': the purchase manager routes the
// purchase to the offer's service, which grants and presents it; this popup only closes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
class GameObject;
class ProductButton;
class RectTransform;
class SkeletonGraphic;
class Text;
}  // namespace platform
class AnimatedResourceItem;
class KitButton;
struct RecurringOneOrAllPayload;

// One row of store buy buttons, each bound to one product id.
struct IapButtonRow {
    std::vector<platform::Ref<platform::ProductButton>> buttons;
};

class RecurringOneOrAllPopup : public FrameBase {
  public:
    // The cells of one pack placed for a number of shown rewards.
    struct RewardPackLayout {
        int32_t rewardCount = 0;
        std::vector<platform::Ref<platform::RectTransform>> anchors;
        int32_t RewardCount() const { return rewardCount; }
        const std::vector<platform::Ref<platform::RectTransform>>& Anchors() const { return anchors; }
    };
    using Cells = std::vector<platform::Ref<AnimatedResourceItem>>;
    using Layouts = std::vector<RewardPackLayout>;

    static constexpr const char* TemplateName = "RecurringOneOrAllPopup";
    static constexpr const char* CellId = "recurring_1_or_all";
    static constexpr const char* DGB_INIT_ANIM_NAME = "Popup_Anim";
    static constexpr const char* SF_INIT_ANIM_NAME = "Popup2_Anim";
    static constexpr const char* DGB_ANIM_NAME_1 = "1_Open";
    static constexpr const char* DGB_ANIM_NAME_2 = "2_Open";
    static constexpr const char* DGB_ANIM_NAME_3 = "3_Open";
    static constexpr int32_t SHOPPING_FEVER_VISUAL_ID = 0;
    static constexpr int32_t EDITOR_PREVIEW_DISABLED_PACKAGE_ID = -1;
    static constexpr float SF_ICON_COIN_SIZE = 0.66f;
    static constexpr float SF_ICON_HEART_SIZE = 0.63f;
    static constexpr float SF_ICON_BROOM_SIZE = 0.49f;
    static constexpr float SF_ICON_HAMMER_SIZE = 0.49f;
    static constexpr float SF_ICON_SCISSORS_SIZE = 0.49f;
    static constexpr float SF_CARD_ICON_SIZE = 0.66f;
    static constexpr float DGB_ICON_COIN_SIZE = 0.6f;
    static constexpr float DGB_ICON_HEART_SIZE = 0.48f;
    static constexpr float DGB_ICON_BROOM_SIZE = 0.51f;
    static constexpr float DGB_ICON_HAMMER_SIZE = 0.51f;
    static constexpr float DGB_ICON_SCISSORS_SIZE = 0.51f;
    static constexpr float DGB_ICON_CARD_SIZE = 0.5f;
    // The discount figure of a package index (above 5 as 5's column gives "50" in both rows).
    static std::string DiscountFigure(int32_t packageIndex, bool cardAlbum);
    // Registers the template (idempotent): both designs with three packs of five cells and
    // their layouts for one to five rewards, the buy rows of the configuration's product ids,
    // the discount labels, the boxes and the close button.
    static void RegisterTemplate();

    // Template data, in the popup's field order.
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<platform::RectTransform>> btnBuy;
    std::vector<IapButtonRow> iapBtnCollections;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> shoppingFeverPanel, sfTag;
    Cells sfFirstPack, sfSecondPack, sfThirdPack;
    Layouts sfFirstPackLayouts, sfSecondPackLayouts, sfThirdPackLayouts;
    platform::Ref<platform::Text> sfDiscountTxt;
    platform::Ref<platform::GameObject> deluxeGiftBoxPanel, dgbTag;
    Cells dgbFirstPack, dgbSecondPack, dgbThirdPack;
    Layouts dgbFirstPackLayouts, dgbSecondPackLayouts, dgbThirdPackLayouts;
    platform::Ref<platform::SkeletonGraphic> dgbSkeletonGraphic1, dgbSkeletonGraphic2, dgbSkeletonGraphic3;
    platform::Ref<platform::Text> dgbDiscountTxt;

    platform::Vector2 TEXT_POS{0.f, -79.f};
    platform::Vector2 TEXT_COIN_POS{0.f, -67.4f};
    platform::Vector2 DGB_ICON_COIN_POS{0.f, -14.7f};
    platform::Vector2 DGB_ICON_HEART_POS{-0.7f, -33.4f};
    platform::Vector2 DGB_ICON_BROOM_POS{0.7f, -21.9f};
    platform::Vector2 DGB_ICON_HAMMER_POS{-0.2f, -21.8f};
    platform::Vector2 DGB_ICON_SCISSORS_POS{-1.4f, -28.6f};
    platform::Vector2 DGB_BTN_BUY_1_POS{-320.f, -535.4f};
    platform::Vector2 DGB_BTN_BUY_2_POS{-1.7f, -535.4f};
    platform::Vector2 DGB_BTN_BUY_3_POS{320.f, -535.4f};
    platform::Vector2 SF_ICON_COIN_POS{-0.7f, 1.3f};
    platform::Vector2 SF_ICON_HEART_POS{-1.2f, -8.3f};
    platform::Vector2 SF_ICON_BROOM_POS{-0.3f, -11.9f};
    platform::Vector2 SF_ICON_HAMMER_POS{-0.9f, -27.4f};
    platform::Vector2 SF_ICON_SCISSORS_POS{-1.2f, -30.9f};
    platform::Vector2 SF_BTN_BUY_1_POS{-326.f, -486.f};
    platform::Vector2 SF_BTN_BUY_2_POS{0.f, -486.f};
    platform::Vector2 SF_BTN_BUY_3_POS{326.f, -486.f};

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    void SetUpUI();
    void Init();
    void ResetData() { _isClicked = false; }
    // The buy buttons' completion (template wiring): hides, nothing else.
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnClose();
    static void ResumeHomeFlow();

    static int32_t GetActiveVisualId();
    static int32_t GetActivePackageId(const RecurringOneOrAllPayload* payload);
    static int32_t GetPackageCount();
    static int32_t GetRewardCount(const std::vector<RewardPreview>* previews);
    float GetSize(Reward::Type type) const;
    platform::Vector2 GetPos(Reward::Type type) const;
    platform::Vector2 GetTextPos(Reward::Type type) const;

    void SetUpConcept();
    void SetUpIapButton();
    void SetupRewardDisplay();
    void RefreshDiscount();
    void PlayAnimStart();
    platform::Routine PushEventShow();
    platform::Routine PlaySoundBoxSlide();
    // The cell's recorded base position; without a record its current anchored position;
    // without a rectangle (0, 0).
    platform::Vector2 GetBasePosition(AnimatedResourceItem* cell) const;

    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CacheRewardItemBasePositions();
    int32_t InitPackReward(const std::vector<RewardPreview>* previews, const Cells& cells, int32_t visualId);
    void AdjustRewardTransform(AnimatedResourceItem* cell, const RewardPreview& preview, int32_t visualId);
    void ApplyRewardLayout(const Cells& cells, int32_t shownCount, const Layouts& layouts);
    void ResetToBase(AnimatedResourceItem* cell);
    float SizeFor(Reward::Type type, int32_t visualId) const;
    platform::Vector2 PosFor(Reward::Type type, int32_t visualId) const;
    platform::Vector2 TextPosFor(Reward::Type type, int32_t visualId) const;

    bool _isClicked = false;
    std::map<const AnimatedResourceItem*, platform::Vector2> _rewardItemBasePositions;
    KitClickHook hookClose_;
};
