// Placeholder: the main screen's template comes next.
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"

void SwampQuestMainScreen::RegisterTemplates() {}
