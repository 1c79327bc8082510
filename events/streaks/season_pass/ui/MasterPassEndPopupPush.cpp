// The end popup's push. Placeholder until the end popup lands: the routine ends at once.
#include "events/streaks/season_pass/MasterPassConfigManagement.h"

platform::Routine MasterPassConfigManagement::PushMasterPassEndPopupIE(const MasterPassPayload*) { co_return; }
