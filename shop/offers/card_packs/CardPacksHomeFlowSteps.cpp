#include "shop/offers/card_packs/CardPacksHomeFlowSteps.h"

#include <utility>

#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/ScriptableObject.h"
#include "shop/offers/card_packs/CardGuaranteedPackStepSO.h"

void RegisterCardPacksHomeFlowSteps() {
    // One step asset per pack type, by name: a profile entry names its class alone, and the name
    // picks the pack.
    for (const auto& entry :
         {std::pair{"CardGuaranteedPackStepSO_Gold", ECardGuaranteedPackType::Gold},
          std::pair{"CardGuaranteedPackStepSO_Rainbow", ECardGuaranteedPackType::Rainbow}}) {
        const ECardGuaranteedPackType type = entry.second;
        HomeFlowSteps::RegisterFactory(entry.first, [type] {
            auto* step = platform::ScriptableObject::CreateInstance<CardGuaranteedPackStepSO>();
            step->packType = type;
            return step;
        });
    }
}
