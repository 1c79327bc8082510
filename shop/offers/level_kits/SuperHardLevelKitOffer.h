#pragma once
// The super-hard kit's card (home shop and continue screen), in the drone-shipping or the
// arcane-supply artwork; its countdown reads minutes and seconds only ("01:40" for 3700 s), as
// the kit never lasts an hour.
#include <array>

#include "shop/offers/level_kits/LevelKitOfferBase.h"

class SuperHardLevelKitOffer : public LevelKitOfferBase {
  public:
    static constexpr const char* TemplateName = "SuperHardLevelKitOffer";
    static constexpr std::array<PackDefinition, PackCount> SuperHardPackDefinitions{{
        {IapLogicId::SuperHardLevelKit1, ResourceEarnPlacement::superhard_lv_kit1, "superhard_lv_kit1"},
        {IapLogicId::SuperHardLevelKit2, ResourceEarnPlacement::superhard_lv_kit2, "superhard_lv_kit2"},
        {IapLogicId::SuperHardLevelKit3, ResourceEarnPlacement::superhard_lv_kit3, "superhard_lv_kit3"},
        {IapLogicId::SuperHardLevelKit4, ResourceEarnPlacement::superhard_lv_kit4, "superhard_lv_kit4"},
    }};
    static void RegisterTemplate();

    platform::Ref<platform::GameObject> droneShippingBackground;
    platform::Ref<platform::GameObject> droneShippingTitle;
    platform::Ref<platform::GameObject> arcaneSupplyBackground;
    platform::Ref<platform::GameObject> arcaneSupplyTitle;

    std::string FormatTimer(platform::TimeSpan remaining) const override;

  protected:
    std::span<const PackDefinition> GetPackDefinitions() const override { return SuperHardPackDefinitions; }
    int32_t GetLastShowUIVer() const override;
    platform::DateTime GetEndTime() const override;
    // 1 the drone-shipping artwork, 0 the arcane-supply one, any other value neither.
    void SetBackgroundsAndTitlesActive(int32_t uiVersion) override;
};
