/*
 * Ties the name "CardRushStepSO" to its step class for the home flow.
 */
#include "events/cards/card_rush/CardRushHomeFlowSteps.h"

#include "events/cards/card_rush/CardRushStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterCardRushHomeFlowSteps() { HomeFlowSteps::Register<CardRushStepSO>("CardRushStepSO"); }
