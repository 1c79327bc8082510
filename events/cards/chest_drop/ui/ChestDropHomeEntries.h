#pragma once
// The chest drop on the home screen: its progress bar (with the reach effect and the tooltip)
// just above the Play button, built into the screen's template. The bar joins the day when it is
// enabled; a bar that hid itself (the card collection off) comes back at a home entry once the
// collection runs again.
namespace platform {
class GameObject;
}  // namespace platform
class ProgressBarWinStreak;

void RegisterChestDropHomeEntries();
void UnregisterChestDropHomeEntries();

// The bar as the home screen's template has it (the cells in a row, the chest at the right end
// with the badge, one decoration per tier, the reach effect and the tooltip, hidden), placed
// above the Play button it is built under.
ProgressBarWinStreak* BuildChestDropBar(platform::GameObject& play);
