// The shop pack template and the home key icon of a skin. Placeholders until the shop item lands.
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"

std::string MasterPassConfigManagement::GetShopPackPrefab(const MasterPassPayload*) { return {}; }

std::string MasterPassConfigManagement::GetHomeItemIcon(const MasterPassPayload*) { return {}; }
