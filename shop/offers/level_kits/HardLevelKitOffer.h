#pragma once
// The hard kit's card (home shop and continue screen), in the door-to-door or the magic-spell
// artwork; its countdown reads "mm:ss" under an hour and whole hours above ("01:01:40").
#include <array>

#include "shop/offers/level_kits/LevelKitOfferBase.h"

class HardLevelKitOffer : public LevelKitOfferBase {
  public:
    static constexpr const char* TemplateName = "HardLevelKitOffer";
    static constexpr std::array<PackDefinition, PackCount> HardPackDefinitions{{
        {IapLogicId::HardLevelKit1, ResourceEarnPlacement::hard_lv_kit1, "hard_lv_kit1"},
        {IapLogicId::HardLevelKit2, ResourceEarnPlacement::hard_lv_kit2, "hard_lv_kit2"},
        {IapLogicId::HardLevelKit3, ResourceEarnPlacement::hard_lv_kit3, "hard_lv_kit3"},
        {IapLogicId::HardLevelKit4, ResourceEarnPlacement::hard_lv_kit4, "hard_lv_kit4"},
    }};
    static void RegisterTemplate();

    platform::Ref<platform::GameObject> doorToDoorBackground;
    platform::Ref<platform::GameObject> doorToDoorTitle;
    platform::Ref<platform::GameObject> magicSpellBackground;
    platform::Ref<platform::GameObject> magicSpellTitle;

    std::string FormatTimer(platform::TimeSpan remaining) const override;

  protected:
    std::span<const PackDefinition> GetPackDefinitions() const override { return HardPackDefinitions; }
    int32_t GetLastShowUIVer() const override;
    platform::DateTime GetEndTime() const override;
    // 1 the door-to-door artwork, 0 the magic-spell one, any other value neither.
    void SetBackgroundsAndTitlesActive(int32_t uiVersion) override;
};
