#pragma once
// The chain offer's service: its saved payload, the stage configuration in use, starting a chain
// cycle, taking stages (the one writer of the progress) and opening the popup.
#include <memory>

#include "platform/engine/Routine.h"

#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"
#include "shop/offers/chain_offer/ChainOfferPayload.h"

class ChainOfferConfig;

class ChainOfferService {
  public:
    // The stored "chain_offer" payload, or none; never creates one.
    static std::shared_ptr<ChainOfferPayload> FindPayLoad();
    // The stored payload; when none is stored, a new default one is created and stored.
    static std::shared_ptr<ChainOfferPayload> GetPayLoad();
    // The presentation of a bought stage: EndlessOffer when the cycle's chainOfferOption is 1,
    // else ChainOffer (also without a payload).
    static BigRewardType GetChainOfferTypeReward();
    // The same for a given option: EndlessOffer for option 1, else ChainOffer.
    static BigRewardType GetChainOfferTypeReward(int32_t option);

    // A new chain cycle: option 1 for a player who never bought in this chain, the first-time
    // hint again for one who never bought a chain pack, and a new saved payload (stage 0, option 1,
    // the player's tier, segmented stages when "chain_offer_option" is 2).
    static void InitPayload();
    // The player has bought a chain stage in any cycle (permernentIAPChainOfferCount > 0).
    static bool HasBuyAnyIAP();
    // The tier recorded for the last bought chain, else the payload's, else the player's now.
    static UserSegmentTier GetPendingRewardTier();
    static void ClearPendingRewardTier();
    // Pushes the endless popup (the home button); false when there are no stages or it cannot open.
    static bool ShowChainOffer();
    // The stage configuration of option 1 (the endless one) or the plain one; none when missing.
    static ChainOfferConfig* GetConfig(int32_t option);
    // The configuration in use: the endless one when the payload has option 1, else the plain one.
    static ChainOfferConfig* GetConfig();
    // One stage taken (isIAP: bought): the counters, then currentStage + 1, the record's copy, the
    // claim event, then the save. The only writer of the chain's progress.
    static void ClaimStage(bool isIAP);

    // ---- the home flow's view of the chain ----
    // A chain counts as running while the popup's last showing (GameData.LastShowChainOfferPopupDate)
    // is set; a joined cycle found finished by time clears that date first (saved), so only a chain
    // shown since the last cycle end counts.
    static bool CheckChainRunningNoRule();
    // The stage list the popup would lay out (the configuration of the player's option, for the
    // pending tier) is not empty. An empty list has nothing to offer: the step, the button and the
    // popup all answer false instead of building items from nothing.
    static bool HasStages();
    // In memory for the run (false at start): the home flow opened the popup in this launch.
    static bool IsNewSessionOpenPopUp() { return isNewSessionOpenPopUp_; }
    static void SetShowingInSessionPopUp(bool value) { isNewSessionOpenPopUp_ = value; }
    // The template name the flow pushes (the endless form of the chain popup).
    static constexpr const char* PopupName = "EndlessOfferPopup";
    // Pushes the popup and ends once it has hidden; ends at once when it cannot open (logged) or
    // when there are no stages. Sets *shown when given and the popup was pushed.
    static platform::Routine ShowChainOfferInHomeFlow(bool* shown = nullptr);
    static void ResetSessionForTests() { isNewSessionOpenPopUp_ = false; }

  private:
    static inline bool isNewSessionOpenPopUp_ = false;
};
