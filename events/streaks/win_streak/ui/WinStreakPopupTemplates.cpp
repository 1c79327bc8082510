// Placeholder: the board's two templates are being written.
#include "events/streaks/win_streak/ui/WinStreakPopup.h"

void WinStreakPopup::RegisterTemplates() {}
