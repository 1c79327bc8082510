#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"

// Placeholder: the boards come with their owner.
const char* ItemTypeName(ItemType) { return "None"; }
float WinterTrinketsGem::RotationZ() const { return 0.f; }
WinterTrinketsLayoutConfig* WinterTrinketsLayoutConfig::Instance() { return override_; }
void WinterTrinketsLayoutConfig::EnsureRegistered() {}
const WinterTrinketsLayoutSet& WinterTrinketsLayoutConfig::GetWinterTrinketsLayoutSet(int32_t setIndex) const {
    return winterTrinketsLayoutSet.at(static_cast<size_t>(setIndex));
}
const WinterTrinketsLayout& WinterTrinketsLayoutConfig::GetWinterTrinketsLayout(int32_t setIndex,
                                                                                 int32_t layoutIndex) const {
    return GetWinterTrinketsLayoutSet(setIndex).winterTrinketsLayouts.at(static_cast<size_t>(layoutIndex));
}
std::vector<int32_t> WinterTrinketsLayoutConfig::GetAllBlockIdInLayout(int32_t, int32_t) const { return {}; }
