#pragma once
// The nightmare event's two home auto-popup steps: the start side (provisional join, slot reveal,
// first start flow, token flight) and the end flow once the event is over.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class DizivUdedaruveStartStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "DizivUdedaruveStartStepSO";
    static constexpr int32_t ReasonStart = 1;
    static constexpr int32_t ReasonResolveProvisionalJoin = 2;
    static constexpr int32_t ReasonReveal = 3;
    static constexpr int32_t ReasonTokenFly = 4;
};

class DizivUdedaruveEndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "DizivUdedaruveEndStepSO";
};

// Registers both steps in the home-flow step registry (idempotent).
void RegisterNightmareHomeFlowSteps();
