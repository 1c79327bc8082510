/*
 * Keeps one optional record of callbacks for the season pass and one for the Halloween feature.
 * Boot code fills a slot through Register, and HomeLiveOps looks it up through Registered on each
 * call, so wiring and unwiring take effect at once.
 */
#include "home/screen/HomeSeasonPass.h"

#include <optional>
#include <utility>

#include "platform/engine/Debug.h"

namespace {

std::optional<HomeMasterPassParts>& Slot() {
    static std::optional<HomeMasterPassParts> parts;
    return parts;
}

std::optional<HomeHalloweenParts>& HalloweenSlot() {
    static std::optional<HomeHalloweenParts> parts;
    return parts;
}

}  // namespace

namespace HomeHalloween {

// Points into the slot itself, so the pointer must not be kept past Unregister().
const HomeHalloweenParts* Registered() {
    return HalloweenSlot() ? &*HalloweenSlot() : nullptr;
}

bool Register(HomeHalloweenParts parts) {
    if (HalloweenSlot()) {
        platform::Debug::LogError("HomeHalloween: the Halloween feature's parts are already registered");
        return false;
    }
    HalloweenSlot() = std::move(parts);
    return true;
}

void Unregister() {
    HalloweenSlot().reset();
}

}  // namespace HomeHalloween

namespace HomeMasterPass {

const HomeMasterPassParts* Registered() {
    return Slot() ? &*Slot() : nullptr;
}

bool Register(HomeMasterPassParts parts) {
    // The first registration wins; replacing it takes an Unregister() first.
    if (Slot()) {
        platform::Debug::LogError("HomeMasterPass: the season pass's parts are already registered");
        return false;
    }
    Slot() = std::move(parts);
    return true;
}

void Unregister() {
    Slot().reset();
}

}  // namespace HomeMasterPass
