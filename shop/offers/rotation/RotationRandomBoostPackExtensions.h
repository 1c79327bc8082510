#pragma once
// What differs between the four package types of the rotating boost packs: what happens when a
// package goes live, which popup opens, and how many times (and at which product) it sells. The
// composite set on each handler forwards to the extension of the live package's type. The
// extensions keep no state of their own: the counters live in the handler's payload.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "shop/offers/rotation/RotationIAPPackage.h"

struct RotationRandomBoostPackPayload;
class RotationRandomBoostPackHandler;

class IRotationRandomBoostPackExtension {
  public:
    virtual ~IRotationRandomBoostPackExtension() = default;
    // Grants one purchase of the live package; the granted rewards, or none when nothing was granted.
    virtual std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage packageType,
                                                                 const std::vector<RewardRotationPackage>& rewardsGrant,
                                                                 RotationRandomBoostPackPayload& payload,
                                                                 const std::string& reason,
                                                                 const std::string& placement) = 0;
    // Opens the package's popup; true when it opened.
    virtual bool OnShowPopUp(ERotationIAPPackage packageType, const RotationIAPPackage& package, bool isShowFromHome,
                             std::function<void()> onClose) = 0;
    virtual void OnEnablePackage(ERotationIAPPackage packageType, const RotationIAPPackage& package,
                                 int32_t packIndex) = 0;
};

class CompositionRandomBoostPackExtension : public IRotationRandomBoostPackExtension {
  public:
    // Adds the pair unless the type is mapped already (the first stays); chains.
    CompositionRandomBoostPackExtension& AddExtension(ERotationIAPPackage packageType,
                                                      std::shared_ptr<IRotationRandomBoostPackExtension> extension);
    IRotationRandomBoostPackExtension* GetExtension(ERotationIAPPackage packageType) const;

    std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage packageType,
                                                         const std::vector<RewardRotationPackage>& rewardsGrant,
                                                         RotationRandomBoostPackPayload& payload,
                                                         const std::string& reason,
                                                         const std::string& placement) override;
    bool OnShowPopUp(ERotationIAPPackage packageType, const RotationIAPPackage& package, bool isShowFromHome,
                     std::function<void()> onClose) override;
    void OnEnablePackage(ERotationIAPPackage packageType, const RotationIAPPackage& package,
                         int32_t packIndex) override;

  private:
    std::map<ERotationIAPPackage, std::shared_ptr<IRotationRandomBoostPackExtension>> mapping_;
};

// The part all four types share: the handler they serve, the two templates, and the popup opening
// (CC1 opens the CC1 template, any other concept the CC2 one).
class RotationTypeExtensionBase : public IRotationRandomBoostPackExtension {
  public:
    RotationTypeExtensionBase(RotationRandomBoostPackHandler& handler, std::string popUpCC1Name,
                              std::string popUpCC2Name)
        : handler(handler), PopUpCC1Name(std::move(popUpCC1Name)), PopUpCC2Name(std::move(popUpCC2Name)) {}
    bool OnShowPopUp(ERotationIAPPackage packageType, const RotationIAPPackage& package, bool isShowFromHome,
                     std::function<void()> onClose) override;
    const std::string& TemplateFor(EConcept conceptType) const {
        return conceptType == EConcept::CC1 ? PopUpCC1Name : PopUpCC2Name;
    }

  protected:
    // Grants product i of the list; none when there is no such product or it holds no rewards.
    static std::optional<std::vector<Reward>> GrantEntry(const std::vector<RewardRotationPackage>& rewardsGrant,
                                                         int32_t i, const std::string& reason,
                                                         const std::string& placement);
    RotationRandomBoostPackHandler& handler;
    const std::string PopUpCC1Name;
    const std::string PopUpCC2Name;
};

// Sells once (product 0); the rest counts from the purchase.
class LuckyChanceRandomBoostPackExtension : public RotationTypeExtensionBase {
  public:
    explicit LuckyChanceRandomBoostPackExtension(RotationRandomBoostPackHandler& handler)
        : RotationTypeExtensionBase(handler, "LuckyChanceIAPPopUpCC1", "LuckyChanceIAPPopUpCC2") {}
    std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage, const std::vector<RewardRotationPackage>&,
                                                         RotationRandomBoostPackPayload&, const std::string&,
                                                         const std::string&) override;
    void OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) override {}
};

// A three-step price ladder: products 0, 1, 2 in order, one purchase per step, ending after the third.
class SamePriceBiggerPrizeRandomBoostPackExtension : public RotationTypeExtensionBase {
  public:
    explicit SamePriceBiggerPrizeRandomBoostPackExtension(RotationRandomBoostPackHandler& handler)
        : RotationTypeExtensionBase(handler, "SamePriceBiggerPrizeRotationPopUpCC1",
                                    "SamePriceBiggerPrizeRotationPopUpCC2") {}
    std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage, const std::vector<RewardRotationPackage>&,
                                                         RotationRandomBoostPackPayload&, const std::string&,
                                                         const std::string&) override;
    void OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) override;
};

// Sells once (product 0), whatever availabilitiesForBuy says.
class SurpriseBoostRandomBoostPackExtension : public RotationTypeExtensionBase {
  public:
    explicit SurpriseBoostRandomBoostPackExtension(RotationRandomBoostPackHandler& handler)
        : RotationTypeExtensionBase(handler, "SurpriseBoostPopUpCC1", "SurpriseBoostPopUpCC2") {}
    std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage, const std::vector<RewardRotationPackage>&,
                                                         RotationRandomBoostPackPayload&, const std::string&,
                                                         const std::string&) override;
    void OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) override;
};

// Sells product 0 availabilitiesForBuy times, resting after the last.
class HappyHourRandomBoostPackExtension : public RotationTypeExtensionBase {
  public:
    explicit HappyHourRandomBoostPackExtension(RotationRandomBoostPackHandler& handler)
        : RotationTypeExtensionBase(handler, "HappyHourPopUpCC1", "HappyHourPopUpCC2") {}
    std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage, const std::vector<RewardRotationPackage>&,
                                                         RotationRandomBoostPackPayload&, const std::string&,
                                                         const std::string&) override;
    void OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) override;
};
