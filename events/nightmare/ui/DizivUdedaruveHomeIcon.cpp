#include "events/nightmare/ui/DizivUdedaruveHomeIcon.h"

void DizivUdedaruveHomeIcon::InitHomeIcon() {}
void DizivUdedaruveHomeIcon::OnShowHomeIcon(HomeStartPhase) {}
void DizivUdedaruveHomeIcon::Refresh() {}
platform::Routine DizivUdedaruveHomeIcon::PlayTokenFly() { co_return; }
DizivUdedaruveHomeIcon* DizivUdedaruveHomeIcon::Find() { return nullptr; }
