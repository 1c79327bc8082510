/*
 * Registers the piggy bank's two home flow step types, each under its class name as text.
 */
#include "shop/offers/piggy_bank/PiggyBankHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/piggy_bank/PiggyBankStepSO.h"

void RegisterPiggyBankHomeFlowSteps() {
    HomeFlowSteps::Register<PiggyBankFollowUpStepSO>("PiggyBankFollowUpStepSO");
    HomeFlowSteps::Register<PiggyBankStepSO>("PiggyBankStepSO");
}
