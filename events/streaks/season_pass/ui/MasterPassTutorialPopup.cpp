// Placeholder body so that every branch links while the explanation popup is built.
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"

void MasterPassTutorialPopup::RegisterTemplates() {}
