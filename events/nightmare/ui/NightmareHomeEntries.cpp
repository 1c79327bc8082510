#include "events/nightmare/ui/NightmareHomeEntries.h"

void RegisterNightmareHomeEntries() {}
void UnregisterNightmareHomeEntries() {}
