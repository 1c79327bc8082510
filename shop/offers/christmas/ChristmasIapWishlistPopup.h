#pragma once
// The Christmas wishlist card ("ChristmasIapWishlistPopup"): three stamps, one per distinct product
// bought during the session, played one by one as they arrive; with three the player claims the
// chest, plus the exclusive avatar and frame, or (owning either) the chest with 500 more coins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class AutoFindPosition;
class KitButton;
class HomeFrame;
class ResourcesItem;
class PurchaseSuccessPopup;
namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

class ChristmasIapWishlistPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ChristmasIapWishlistPopup";
    static constexpr const char* ChestId = "christmas_iap_wishlist";
    static constexpr const char* Placement = "christmas_wishlist_iap";
    static constexpr int32_t ExchangeCoins = 500;
    static constexpr float StampStartDelay = 0.5f;
    static constexpr float StampInterval = 0.5f;
    static constexpr float VibrationDelay = 0.3f;
    static constexpr const char* LockedTerm = "IAP_WISHLIST_LOCKED_BUTTON";
    static constexpr const char* ClaimTerm = "IAP_WISHLIST_CLAIM_BUTTON";
    static constexpr const char* InfoTerm = "IAP_WISHLIST_INFO";
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose, btnCollect, btnCollectDisabled;
    platform::Ref<platform::Text> txtLetsCollectDisabled, txtLetsCollect, txtClaim;
    std::vector<platform::Ref<platform::Animator>> stamps;
    platform::Ref<ResourcesItem> chest;
    platform::Vector2 chestSecondPos{0, -120};
    platform::Ref<platform::GameObject> avatar, frame, coin;
    // The stamp icon drawn in the info text, on the "|" the text's translation places for it.
    platform::Ref<AutoFindPosition> iconStamp;
    platform::Ref<platform::Text> txtInfo;

    void Awake() override;
    void Start() override;
    // While enabled a language change relabels the card; enabling lets it take taps again.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;
    void OnClose();
    void OnCollect();
    void OnCollectDisabled();
    // Bound by the template to the end of the card's countdown.
    void CallbackEndChirstmasWishlistSession();

    bool CanInteract() const { return _canInteract; }
    // The last trigger set on each stamp ("idle", "stamping", "done"), for checks and host lines.
    const std::vector<std::string>& StampStates() const { return stampStates_; }

    // ---- the claim, shared with the follow-up step ----
    // Either cosmetic is owned already: the claim pays coins instead of them.
    static bool OwnsACosmetic();
    // A fresh copy of the chest's rewards per claim; with exchange the first coins reward gains
    // ExchangeCoins (a chest without coins gets a coins reward of that amount).
    static std::vector<Reward> ClaimRewards(bool exchange);
    // Grants the claim, unlocks the cosmetics of a full claim and pushes the presentation, whose
    // hide blocks and splash end unblocks the home input (with an active home screen), then runs
    // onSplashEnd. Answers the presentation, or none (then the coin bar is freed and onSplashEnd
    // runs at once).
    static PurchaseSuccessPopup* Claim(bool exchange, std::function<void()> onSplashEnd);

  private:
    void UpdateReward();
    void UpdateButton(bool withAnimation);
    void UpdateStamp();
    platform::Routine AnimateStamp();
    platform::Routine FadeInDisabled();
    void CollectFull();
    void CollectExchange();
    void UpdateLocalize();
    void SetStamp(size_t index, const char* trigger);

    bool _canInteract = true;
    platform::RectTransform* _chestRt = nullptr;
    platform::Vector2 _chestDefaultPos{};
    std::vector<Reward> _rewards;
    platform::CanvasGroup* _cgButtonCollectDisabled = nullptr;
    std::vector<std::string> stampStates_;
};
