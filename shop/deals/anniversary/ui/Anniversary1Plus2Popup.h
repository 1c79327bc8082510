#pragma once
// The anniversary one-plus-two deal's offer screen: three frames side by side, the paid pack with its
// buy button and the two free gifts with their claim buttons, each listing up to five reward kinds
// (coins, unlimited-heart time, broom, hammer, scissor), and the session's countdown. It decides
// nothing about the deal: it reads the manager's strategy and payload, claims through the manager,
// and leaves the purchase to the manager's store hook.
//
// A claim hides the popup first and presents the gift afterwards; the presentation reopens the
// popup while another gift waits, else it resumes the home flow. Between the presentation's hiding
// and the popup's next showing the home screen's input stays blocked; the flag of that block is
// static because it outlives the cached instance. Each showing takes one close or one successful
// claim. Holds interrupting ads back while open. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace platform
class Anniversary1Plus2RewardStage;
class Anniversary1Plus2Timer;
class ButtonIAPSupport;
class KitButton;

class Anniversary1Plus2Popup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "Anniversary1Plus2Popup";
    // Names the template's parts are found by when a reference is empty.
    static constexpr const char* PaidRewardRootName = "VLT_Frame1";
    static constexpr const char* FirstBonusRewardRootName = "VLT_Frame2";
    static constexpr const char* SecondBonusRewardRootName = "VLT_Frame3";
    static constexpr const char* CoinItemName = "CoinItem";
    static constexpr const char* HeartTimeItemName = "HeartTimeItem";
    static constexpr const char* BroomItemName = "BroomItem";
    static constexpr const char* HammerItemName = "HammerItem";
    static constexpr const char* ScissorItemName = "ScissorItem";
    static constexpr const char* TimerContainerName = "TimerContainer";
    static constexpr const char* ShakeTrigger = "shake";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    static constexpr float LockedTooltipSeconds = 3.f;
    static constexpr const char* RewardFinishedReason = "Anniversary 1Plus2 reward finished";
    static constexpr const char* RewardFinishedFallbackReason = "Anniversary 1Plus2 reward finished fallback";
    static constexpr int CellCount = 5;
    static int32_t Shake();

    // Registers the code-built template (idempotent).
    static void RegisterTemplate();

    // The five reward cells of one frame, in display order: coin, heart time, broom (Clean),
    // hammer (AddSlot), scissor (MagicBox).
    struct FixedRewardDisplay {
        platform::Ref<platform::GameObject> coinObject;
        platform::Ref<platform::Text> coinAmount;
        platform::Ref<platform::Image> coinIcon;
        platform::Ref<platform::GameObject> heartTimeObject;
        platform::Ref<platform::Text> heartTimeAmount;
        platform::Ref<platform::Image> heartTimeIcon;
        platform::Ref<platform::GameObject> broomObject;
        platform::Ref<platform::Text> broomAmount;
        platform::Ref<platform::Image> broomIcon;
        platform::Ref<platform::GameObject> hammerObject;
        platform::Ref<platform::Text> hammerAmount;
        platform::Ref<platform::Image> hammerIcon;
        platform::Ref<platform::GameObject> scissorObject;
        platform::Ref<platform::Text> scissorAmount;
        platform::Ref<platform::Image> scissorIcon;

        // The reward type each cell shows, in cell order.
        static const std::array<Reward::Type, CellCount>& CellTypes();
        struct Cell {
            platform::Ref<platform::GameObject>* object;
            platform::Ref<platform::Text>* amount;
            platform::Ref<platform::Image>* icon;
        };
        Cell CellAt(int index);
    };

    struct RewardIconScaleRange {
        platform::Vector3 oneRewardScale{0.f, 0.f, 0.f};
        platform::Vector3 fiveRewardsScale{0.f, 0.f, 0.f};
    };
    struct RewardIconScaleSet {
        RewardIconScaleRange coin;
        RewardIconScaleRange heartTime;
        RewardIconScaleRange broom;
        RewardIconScaleRange hammer;
        RewardIconScaleRange scissor;
        // Coins, HeartTime, AddSlot (hammer), Clean (broom), MagicBox (scissor); a zero range for
        // any other type.
        RewardIconScaleRange GetScaleRange(Reward::Type type) const;
    };
    // The icon scale for `kinds` reward kinds shown in a frame (limited to 1..5): one kind takes the
    // one-reward scale, five the five-rewards scale, in quarter steps between. A zero vector in the
    // range counts as (1, 1, 1).
    static platform::Vector3 InterpolateScale(const RewardIconScaleRange& range, int kinds);

    // ---- template data (any may be empty and is then looked up by name) ----
    platform::Ref<platform::Animator> btnSecondFrameAnimator;
    platform::Ref<platform::Animator> btnThirdFrameAnimator;
    platform::Ref<KitButton> btnClose;
    // Candidate buy buttons; the first present one is used.
    std::vector<platform::Ref<KitButton>> btnIap;
    platform::Ref<KitButton> btnSecondFrame;
    platform::Ref<KitButton> btnThirdFrame;
    platform::Ref<KitButton> btnIapDisabled;
    platform::Ref<KitButton> btnSecondFrameDisabled;
    platform::Ref<KitButton> btnThirdFrameDisabled;
    platform::Ref<platform::GameObject> firstFreeLock;
    platform::Ref<platform::GameObject> secondFreeLock;
    std::optional<FixedRewardDisplay> paidRewardDisplay;
    std::optional<FixedRewardDisplay> firstBonusRewardDisplay;
    std::optional<FixedRewardDisplay> secondBonusRewardDisplay;
    RewardIconScaleSet rewardIconScaleSet;
    platform::Ref<Anniversary1Plus2Timer> timer;

    ~Anniversary1Plus2Popup() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // ---- handlers ----
    void OnClose();
    void OnSecondFrameClicked();
    void OnThirdFrameClicked();
    // True when the claim went through or one is already under way this showing; false when the
    // manager refused it (nothing granted).
    bool TryClaimFreeReward(int32_t freeIndex);
    // The buy button's purchase-complete event (bound on the template).
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);

    void RefreshUI();
    void EnsureTimer();

    // ---- static operations for the manager and the home-flow steps ----
    static void BlockHomeInputUntilNextShow(FrameBase* hiddenFrame);
    static void ReleaseHomeInputBlock();
    static void EnsureResumeHomeFlowAfterReward();
    static void OnFreeRewardSplashFinished(bool finalized);

    // ---- state, for tests ----
    bool IsClicked() const { return _isClicked; }
    bool IsPendingPriceRefresh() const { return _pendingPriceRefresh; }
    const std::string& CurrentProductId() const { return _currentProductId; }
    static bool IsHomeInputBlockPending() { return s_releaseHomeInputBlockOnShow; }
    static void ResetForTests() { s_releaseHomeInputBlockOnShow = false; }

  private:
    void BindRewardDisplay();
    void BindStateControls();
    void UpdateRewardDisplay();
    void UpdateIapButton();
    void UpdateFreeButtons();
    void RefreshDisplay(FixedRewardDisplay& display, const Anniversary1Plus2RewardStage* stage);
    void RefreshPriceLabel(const Anniversary1Plus2RewardStage& stage, ButtonIAPSupport* support);
    bool TryApplyProduct(const std::string& expectedId, const platform::StoreProduct& product);
    void OnFrameClicked(int32_t freeIndex, platform::Animator* animator);
    void Unsubscribe();

    bool _isClicked = false;
    bool _pendingPriceRefresh = false;
    std::string _currentProductId;
    platform::Ref<ButtonIAPSupport> _currentButtonIapSupport;
    static inline bool s_releaseHomeInputBlockOnShow = false;

    KitClickHook hookClose_;
    KitClickHook hookSecondFrame_;
    KitClickHook hookThirdFrame_;
    bool subscribedProducts_ = false;
};
