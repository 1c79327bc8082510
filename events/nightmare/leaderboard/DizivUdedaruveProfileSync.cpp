#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"

// Placeholder: the profile sync is being built.
void DizivUdedaruveProfileSync::SyncIfChanged() {}
std::string DizivUdedaruveProfileSync::CurrentSnapshot() { return {}; }
void DizivUdedaruveProfileSync::Reset() {}
