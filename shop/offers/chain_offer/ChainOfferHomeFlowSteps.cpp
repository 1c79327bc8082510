/*
 * Registers the chain offer's two home-flow step classes with HomeFlowSteps, under strings equal
 * to their type names.
 */
#include "shop/offers/chain_offer/ChainOfferHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/chain_offer/ChainOfferStepSO.h"

void RegisterChainOfferHomeFlowSteps() {
    HomeFlowSteps::Register<ChainOfferFollowUpStepSO>("ChainOfferFollowUpStepSO");
    HomeFlowSteps::Register<ChainOfferStepSO>("ChainOfferStepSO");
}
