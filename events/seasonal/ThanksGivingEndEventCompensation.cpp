// Placeholder bodies so every branch links; the settlement's own change replaces this file.
#include "events/seasonal/ThanksGivingEndEventCompensation.h"

ThanksGivingEndEventCompensation::Result ThanksGivingEndEventCompensation::Evaluate(const Input&) { return {}; }
bool ThanksGivingEndEventCompensation::IsStageReached(const std::vector<MissionSnapshot>&) { return false; }
