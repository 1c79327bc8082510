#pragma once
// The level kits' popups, in every run. Internal to the host (Host.cpp polls it per frame).
//
// "popup: <DoorToDoorPackPopup|MagicSpellPackPopup|ArcaneSupplyPackPopup|DroneShippingPackPopup>
// pack <n> <countdown>" each time one of them shows, with the pack index (1 to 4) it sells and its
// countdown as the popup shows it (hours without days, "hh:mm:ss").

namespace tanglory {

class LevelKitLines {
  public:
    void Poll();

  private:
    const void* shown_ = nullptr;  // the kit popup printed for, while it stays shown
};

}  // namespace tanglory
