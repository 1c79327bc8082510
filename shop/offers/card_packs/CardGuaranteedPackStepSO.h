#pragma once
// The home-flow step of one guaranteed card pack (the asset's packType picks gold or rainbow):
// it opens the pack's popup once per app launch while the handler wants it, tagged "reach_level"
// on the first showing ever and "home_auto_popup" after. When the launcher opened the popup the
// flow is paused until the popup resumes it; when it did not, the step ends and the flow goes on.
#include "home/flow/HomeFlowStepSO.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"

class CardGuaranteedPackHandler;

class CardGuaranteedPackStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* PauseReason = "card_guaranteed_pack_popup";

    ECardGuaranteedPackType packType = ECardGuaranteedPackType::Gold;

    CardGuaranteedPackHandler& Handler() const;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
