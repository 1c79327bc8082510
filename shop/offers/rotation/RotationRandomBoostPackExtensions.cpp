/*
 * Decides what a purchase, a popup request and a package going live do for each package type. The
 * handler calls the composite, which looks up the extension mapped to the type and forwards the
 * call. A purchase grants one product through GrantEntry first and moves the counters or ends the
 * package after that grant has succeeded, so a failed grant leaves the rotation where it was. The
 * extensions reach the saved payload through the handler, and the handler's ResetPack starts the
 * rest.
 */
#include "shop/offers/rotation/RotationRandomBoostPackExtensions.h"

#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

CompositionRandomBoostPackExtension& CompositionRandomBoostPackExtension::AddExtension(
    ERotationIAPPackage packageType, std::shared_ptr<IRotationRandomBoostPackExtension> extension) {
    // A null extension is dropped, so a null from GetExtension means an unmapped type and nothing
    // else.
    if (extension) mapping_.emplace(packageType, std::move(extension));  // emplace keeps the first
    return *this;
}

// The map keeps ownership of the result; don't hold the pointer longer than the composite lives.
IRotationRandomBoostPackExtension* CompositionRandomBoostPackExtension::GetExtension(
    ERotationIAPPackage packageType) const {
    const auto it = mapping_.find(packageType);
    return it == mapping_.end() ? nullptr : it->second.get();
}

std::optional<std::vector<Reward>> CompositionRandomBoostPackExtension::OnBuyPackageEvent(
    ERotationIAPPackage packageType, const std::vector<RewardRotationPackage>& rewardsGrant,
    RotationRandomBoostPackPayload& payload, const std::string& reason, const std::string& placement) {
    IRotationRandomBoostPackExtension* extension = GetExtension(packageType);
    // None tells the handler's BuyProduct that nothing was granted, and it then grants the paid
    // rewards itself.
    if (!extension) {
        platform::Debug::LogError("[RotationRandomBoostPack] no extension for package type " +
                                  std::to_string(static_cast<int>(packageType)) + ": nothing granted");
        return std::nullopt;
    }
    return extension->OnBuyPackageEvent(packageType, rewardsGrant, payload, reason, placement);
}

bool CompositionRandomBoostPackExtension::OnShowPopUp(ERotationIAPPackage packageType,
                                                      const RotationIAPPackage& package, bool isShowFromHome,
                                                      std::function<void()> onClose) {
    IRotationRandomBoostPackExtension* extension = GetExtension(packageType);
    // With no extension for the type the result is false and onClose is not called here.
    return extension && extension->OnShowPopUp(packageType, package, isShowFromHome, std::move(onClose));
}

void CompositionRandomBoostPackExtension::OnEnablePackage(ERotationIAPPackage packageType,
                                                          const RotationIAPPackage& package, int32_t packIndex) {
    if (IRotationRandomBoostPackExtension* extension = GetExtension(packageType))
        extension->OnEnablePackage(packageType, package, packIndex);
}

bool RotationTypeExtensionBase::OnShowPopUp(ERotationIAPPackage packageType, const RotationIAPPackage& package,
                                            bool isShowFromHome, std::function<void()> onClose) {
    // One opener is shared by all handlers, so the handler is passed along to say whose package is
    // shown.
    const RotationPopupOpener& opener = RotationRandomBoostPackHandler::PopupOpener();
    const std::string& name = TemplateFor(package.Concept());
    if (!opener) {
        platform::Debug::LogError("[RotationRandomBoostPack] no popup opener for " + name);
        return false;
    }
    return opener(handler, packageType, name, package, isShowFromHome, std::move(onClose));
}

std::optional<std::vector<Reward>> RotationTypeExtensionBase::GrantEntry(
    const std::vector<RewardRotationPackage>& rewardsGrant, int32_t i, const std::string& reason,
    const std::string& placement) {
    // The range checks must stay ahead of the element access: with three products, an i of -1 or 3
    // stops here before the list is read.
    if (i < 0 || i >= static_cast<int32_t>(rewardsGrant.size()) || !rewardsGrant[static_cast<size_t>(i)].rewards.rewards) {
        platform::Debug::LogError("[RotationRandomBoostPack] the package has no product " + std::to_string(i) +
                                  " to grant");
        return std::nullopt;
    }
    const std::vector<Reward>& rewards = *rewardsGrant[static_cast<size_t>(i)].rewards.rewards;
    RewardUtils::GrantRewards(rewards, reason, placement, true, false, true);
    return rewards;
}

std::optional<std::vector<Reward>> LuckyChanceRandomBoostPackExtension::OnBuyPackageEvent(
    ERotationIAPPackage, const std::vector<RewardRotationPackage>& rewardsGrant, RotationRandomBoostPackPayload&,
    const std::string& reason, const std::string& placement) {
    auto granted = GrantEntry(rewardsGrant, 0, reason, placement);
    // ResetPack(false) counts the rest from now, not from the package's planned end. It follows
    // the grant because it closes the package.
    if (granted) handler.ResetPack(false);
    return granted;
}

void SamePriceBiggerPrizeRandomBoostPackExtension::OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&,
                                                                   int32_t) {
    auto payload = handler.FindPayload();
    // A finished ladder leaves the step at -1, which refuses purchases, so each new ladder has to
    // start again from 0.
    payload->SetCurrentStreakIndexBuy(0);
    handler.SavePayLoad(payload);
}

std::optional<std::vector<Reward>> SamePriceBiggerPrizeRandomBoostPackExtension::OnBuyPackageEvent(
    ERotationIAPPackage, const std::vector<RewardRotationPackage>& rewardsGrant,
    RotationRandomBoostPackPayload& payload, const std::string& reason, const std::string& placement) {
    // The step picks the product: step 0 sells product 0 and stores 1, step 1 stores 2, and step 2
    // stores -1 and ends the package.
    const int32_t i = payload.currentStreakIndexBuy;
    if (i < 0) return std::nullopt;  // the ladder is done: nothing to sell
    auto granted = GrantEntry(rewardsGrant, i, reason, placement);
    // A failed grant keeps the step, so the same product is still the next one to sell.
    if (!granted) return granted;
    if (i >= 2) {
        payload.SetCurrentStreakIndexBuy(-1);
        handler.ResetPack(false);
    } else {
        payload.SetCurrentStreakIndexBuy(i + 1);
        // This saves the payload found by the event ids, so the payload argument must be that same
        // object for the new step to be stored.
        handler.SavePayLoad(handler.FindPayload());
    }
    return granted;
}

namespace {

// Needs the package's index and tier already saved, since the live entry is looked up from them.
// Without an entry one purchase is allowed.
void SetBuysFromLiveEntry(RotationRandomBoostPackHandler& handler) {
    auto payload = handler.FindPayload();
    const UserSegmentRewardRotationPackage* entry = handler.GetCurrentUserSegmentReward();
    payload->currentAvailableTimeToBuy = entry ? entry->availabilitiesForBuy : 1;
    handler.SavePayLoad(payload);
}

}  // namespace

// The count set here doesn't limit this type: its purchase doesn't read it and ends the package
// after one sale.
void SurpriseBoostRandomBoostPackExtension::OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) {
    SetBuysFromLiveEntry(handler);
}

std::optional<std::vector<Reward>> SurpriseBoostRandomBoostPackExtension::OnBuyPackageEvent(
    ERotationIAPPackage, const std::vector<RewardRotationPackage>& rewardsGrant, RotationRandomBoostPackPayload&,
    const std::string& reason, const std::string& placement) {
    auto granted = GrantEntry(rewardsGrant, 0, reason, placement);
    if (granted) handler.ResetPack(false);
    return granted;
}

void HappyHourRandomBoostPackExtension::OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) {
    SetBuysFromLiveEntry(handler);
}

std::optional<std::vector<Reward>> HappyHourRandomBoostPackExtension::OnBuyPackageEvent(
    ERotationIAPPackage, const std::vector<RewardRotationPackage>& rewardsGrant,
    RotationRandomBoostPackPayload& payload, const std::string& reason, const std::string& placement) {
    auto granted = GrantEntry(rewardsGrant, 0, reason, placement);
    if (!granted) return granted;
    payload.currentAvailableTimeToBuy -= 1;
    // With availabilitiesForBuy at 3 the count goes 2, 1, 0 and the third purchase ends the
    // package. A start of 0 gives -1, which ends it after the first.
    if (payload.currentAvailableTimeToBuy <= 0)
        handler.ResetPack(false);
    else
        handler.SavePayLoad(handler.FindPayload());
    return granted;
}
