#include "events/nightmare/DizivUdedaruveHomeFlowSteps.h"

void RegisterNightmareHomeFlowSteps() {}
