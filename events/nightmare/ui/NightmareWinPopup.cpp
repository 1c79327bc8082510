#include "events/nightmare/ui/NightmareWinPopup.h"

void NightmareWinPopup::RegisterTemplates() {}
