// Placeholder bodies so that every branch links while the activate popup is built.
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"

void MasterPassActivatePopup::RegisterTemplates() {}
void MasterPassActivatePopup::SetPlacement() {}
void MasterPassActivatePopup::Init(IAPPlacement p) { placement = p; }
