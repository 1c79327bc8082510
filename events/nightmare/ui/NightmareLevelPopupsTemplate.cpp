// The templates of the nightmare level and start popups.
#include "events/nightmare/ui/NightmareLosePopup.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"

void NightmareLosePopup::RegisterTemplates() {}
void NightmareStartPopup::RegisterTemplates() {}
void NightmareTutorialPopup::RegisterTemplates() {}
