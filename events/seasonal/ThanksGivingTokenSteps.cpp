#include "events/seasonal/ThanksGivingService.h"

// The token collection reports its stage gains here. The missions that count them come with the
// Thanksgiving event's own service; until then a stage gain counts nothing.
void ThanksGivingService::OnAddToken(int32_t) {}
