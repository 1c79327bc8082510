#pragma once
// The level kits' popups, in every run. Internal to the host (Host.cpp polls it per frame).
//
// "popup: <DoorToDoorPackPopup|MagicSpellPackPopup|ArcaneSupplyPackPopup|DroneShippingPackPopup>
// pack <n> <countdown>" each time one of them shows, with the pack index (1 to 4) it sells and its
// countdown as the popup shows it (hours without days, "hh:mm:ss").

#include <cstddef>
#include <cstdint>

namespace tanglory {

class LevelKitLines {
  public:
    void Poll();

  private:
    const void* shown_ = nullptr;  // the kit popup printed for, while it stays shown
    // The showing kit popup and its pack's name, as found when no popup's flags, parents or
    // number had changed since (the activation and hierarchy versions, the count of instances).
    const void* frames_ = nullptr;
    uint64_t activation_ = 0;
    uint64_t hierarchy_ = 0;
    size_t count_ = 0;
    void* popup_ = nullptr;
    const char* name_ = nullptr;
};

}  // namespace tanglory
