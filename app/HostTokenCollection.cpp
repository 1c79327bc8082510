/*
 * Sums the token keys that a level win grants, as they arrive on the resource event, and prints
 * them after the level's own line with the collection's total and stage.
 */
#include "HostTokenCollection.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "player_data/record/ResourceEvents.h"

namespace tanglory {

TokenKeyLines::TokenKeyLines()
    : earned_([this](const ResourceEvent& event) {
          // Amounts add up, so a win reported in two earns of 3 and 2 prints +5; earns from other
          // placements are left out.
          if (event.earn && event.name == "token_key" && event.placement == "level_win") pending_ += event.amount;
      }) {
    ResourceEvents::OnResource.Add(earned_);
}

TokenKeyLines::~TokenKeyLines() {
    ResourceEvents::OnResource.Remove(earned_);
}

void TokenKeyLines::LevelEnded(bool won) {
    if (won && pending_ > 0) {
        // The grant saved the cycle's record before the level's line: its total and stage are the grant's.
        const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
        const auto payload = TokenCollectionService::FindPayload();
        Print(fmt::format("keys: +{} ({}, stage {} of {})", pending_, payload ? payload->totalTokens : 0,
                          payload ? payload->currentStage : 0, config ? config->GetMaxStage() : 0));
    }
    // Cleared after a loss too, so nothing carries over into the next level's line.
    pending_ = 0;
}

}  // namespace tanglory
