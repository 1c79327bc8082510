// The purchase manager's success presentation: the count forms and the list form (the pass's own
// popup comes with the season pass's route). Presenting never grants; the pipeline has granted
// before any of these runs.
#include <utility>

#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "shop/IAPManager.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

// A missing frame manager and a refused push end the same way: one error in the log and a null
// result, so both public forms must test for null before they touch the popup.
PurchaseSuccessPopup* PushSuccessPopup() {
    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) platform::Debug::LogError(std::string(IAPManager::LogTag) + "the purchase-success popup could not open");
    return popup;
}

}  // namespace

// The count form pushes the popup, picks what runs on hiding, then fills the popup in. When the
// push fails it returns null and neither callback ever runs, so a caller that waits on one must
// check the result.
PurchaseSuccessPopup* IAPManager::ShowPurchaseSuccessPopup(int32_t noAds, int32_t coin, int32_t infiHeart,
                                                           int32_t hole, int32_t clean, int32_t basket,
                                                           int32_t heartBonus, std::function<void()> onHide,
                                                           std::function<void()> onFinishSplash, int32_t ca_bronze,
                                                           int32_t ca_emerald, int32_t ca_silver,
                                                           int32_t ca_amethyst, int32_t ca_ruby, int32_t ca_gold,
                                                           int32_t ca_rainbow, BigRewardType bigRewardType,
                                                           int32_t noAdMinutes, int32_t rvTicket) {
    // A destroyed popup reads as empty through the reference.
    const bool instanceEmpty = !PurchaseSuccessPopupInstance;
    PurchaseSuccessPopup* popup = PushSuccessPopup();
    if (!popup) return nullptr;
    // Only an empty reference is filled: if an earlier popup is still alive it stays the recorded
    // instance, and the new one is reachable only through the return value.
    if (instanceEmpty) PurchaseSuccessPopupInstance = popup;
    // Which callback runs on hiding is decided before Init takes the finish callback.
    std::function<void()> hidden;
    // The coin count picks the callback. With coin 500 and an onHide, onHide runs on hiding and
    // onFinishSplash goes to Init alone. With coin 0, onFinishSplash serves both places and onHide
    // is dropped, even when it is the only one given.
    if (coin != 0 && onHide) {
        hidden = std::move(onHide);
    } else if (coin == 0 && onFinishSplash) {
        // Copied, not moved: Init below still takes onFinishSplash and would otherwise receive an
        // empty function.
        hidden = onFinishSplash;
    }
    popup->Init(noAds, coin, infiHeart, hole, clean, basket, heartBonus, bigRewardType, std::move(onFinishSplash),
                ca_bronze, ca_emerald, ca_silver, ca_amethyst, ca_ruby, ca_gold, ca_rainbow, noAdMinutes, rvTicket);
    if (hidden) popup->SetActionHide([hidden = std::move(hidden)](FrameBase*) { hidden(); });
    return popup;
}

// Here the reward type comes first, while the call below takes it after the ca_ counts. The popup
// is not handed back, so a failed push shows only in the log.
void IAPManager::ShowPurchaseSuccessPopupDele(BigRewardType bigRewardType, int32_t noAds, int32_t coin,
                                              int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
                                              int32_t heartBonus, std::function<void()> onHide,
                                              std::function<void()> onFinishSplash, int32_t ca_bronze,
                                              int32_t ca_emerald, int32_t ca_silver, int32_t ca_amethyst,
                                              int32_t ca_ruby, int32_t ca_gold, int32_t ca_rainbow) {
    ShowPurchaseSuccessPopup(noAds, coin, infiHeart, hole, clean, basket, heartBonus, std::move(onHide),
                             std::move(onFinishSplash), ca_bronze, ca_emerald, ca_silver, ca_amethyst, ca_ruby,
                             ca_gold, ca_rainbow, bigRewardType, 0, 0);
}

// The counts are positional and share one type, so a swapped or missing zero still compiles; the
// seven zeros after the callbacks are the ca_ counts.
void IAPManager::ShowPurchaseChristmasIap(int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean,
                                          int32_t basket, int32_t heartBonus, std::function<void()> onHide,
                                          std::function<void()> onFinishSplash) {
    ShowPurchaseSuccessPopup(0, coin, infiHeart, hole, clean, basket, heartBonus, std::move(onHide),
                             std::move(onFinishSplash), 0, 0, 0, 0, 0, 0, 0, BigRewardType::Iap, 0, 0);
}

// Unlike the count form, this one runs its hide action whatever the rewards hold, and leaves
// PurchaseSuccessPopupInstance alone.
PurchaseSuccessPopup* IAPManager::ShowPurchaseSuccessPopup(std::vector<Reward> rewards,
                                                           std::function<void()> onHideAction, bool overrideCoin) {
    PurchaseSuccessPopup* popup = PushSuccessPopup();
    if (!popup) return nullptr;
    popup->Init(std::move(rewards), BigRewardType::Iap, nullptr, overrideCoin, nullptr, "", false, false);
    if (onHideAction) popup->SetActionHide([onHideAction = std::move(onHideAction)](FrameBase*) { onHideAction(); });
    return popup;
}
