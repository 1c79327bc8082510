/*
 * Makes the deal's step available to the home flow under the name SecretDealStepSO.
 */
#include "shop/offers/secret_deal/SecretDealHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/secret_deal/SecretDealStepSO.h"

void RegisterSecretDealHomeFlowSteps() {
    HomeFlowSteps::Register<SecretDealStepSO>("SecretDealStepSO");
}
