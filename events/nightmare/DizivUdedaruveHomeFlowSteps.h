#pragma once
// The nightmare event's two home auto-popup steps: the start side (provisional join, slot reveal,
// first start flow, token flight) and the end flow once the event is over.
//
// Like every step of the shipped flow they keep the Utility category, so their place in the
// profile orders them. Both are forced: they are asked whatever the show quotas, since a join to
// settle, tokens to fly or an event to close cannot wait for a quieter visit. A run that showed no
// popup (only a reveal, a token flight or a discarded join, or an end step that found nothing to
// do) does not count as a shown popup.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Routine.h"

class DizivUdedaruveStartStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "DizivUdedaruveStartStepSO";
    static constexpr int32_t ReasonStart = 1;
    static constexpr int32_t ReasonResolveProvisionalJoin = 2;
    static constexpr int32_t ReasonReveal = 3;
    static constexpr int32_t ReasonTokenFly = 4;

    DizivUdedaruveStartStepSO();
    bool IsForcedBeforeCanExecute() const override { return true; }
    // The first reason that holds now, in the order above from the provisional join down; 0 when
    // the step has nothing to do.
    static int32_t ChooseReason();
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class DizivUdedaruveEndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "DizivUdedaruveEndStepSO";

    DizivUdedaruveEndStepSO();
    bool IsForcedBeforeCanExecute() const override { return true; }
    // The home starter allows an automatic end in this visit and the event can end now.
    static bool CanEndNow();
    bool OnCanExecute() override;
    // Checks again, as the visit may have changed since the check, then runs the end flow.
    platform::Routine OnExecute() override;
};

// Registers both steps in the home-flow step registry (idempotent).
void RegisterNightmareHomeFlowSteps();
