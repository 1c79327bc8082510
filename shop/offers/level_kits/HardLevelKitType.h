#pragma once
// The four skins of the two level kits: two for the hard kit, two for the super-hard kit. The
// skin in use picks the home button, the popup and the reward presentation alike.
#include <cstdint>

#include "platform/time/DateTime.h"

enum class HardLevelKitType : int32_t {
    DoorToDoorPack = 0,
    MagicSpellPack = 1,
    ArcaneSupplyPack = 2,
    DroneShippingPack = 3,
};

namespace HardLevelKitTypes {

inline bool IsSuperHard(HardLevelKitType type) {
    return type == HardLevelKitType::ArcaneSupplyPack || type == HardLevelKitType::DroneShippingPack;
}

// The skin of a kit for a stored skin value. The two kits read the value the other way round:
// for the hard kit 1 is the door-to-door skin, for the super-hard kit 1 is the drone skin.
inline HardLevelKitType SkinFor(bool superHard, int32_t uiVersion) {
    if (superHard)
        return uiVersion == 1 ? HardLevelKitType::DroneShippingPack : HardLevelKitType::ArcaneSupplyPack;
    return uiVersion == 1 ? HardLevelKitType::DoorToDoorPack : HardLevelKitType::MagicSpellPack;
}

// The end of the kind's window from the player record (the minimum date-time without a record).
platform::DateTime EndTime(HardLevelKitType type);

// Pushes the popup of the kind; false when no frame manager is up.
bool PushPopup(HardLevelKitType type);

}  // namespace HardLevelKitTypes
