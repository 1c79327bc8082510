#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

void NightmareLeaderboardPopup::RegisterTemplates() {}
