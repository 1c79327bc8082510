#include "HostTokenCollection.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"

namespace tanglory {

TokenKeyLines::TokenKeyLines()
    : granted_([this](int32_t amount, const std::string& placement, const TokenProgressDelta& delta) {
          if (placement != "level_win") return;
          pending_ += amount;
          last_ = delta;
      }) {
    TokenCollectionService::AddTokensGranted(granted_);
}

TokenKeyLines::~TokenKeyLines() {
    TokenCollectionService::RemoveTokensGranted(granted_);
}

void TokenKeyLines::LevelEnded(bool won) {
    if (won && pending_ > 0) {
        const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
        Print(fmt::format("keys: +{} ({}, stage {} of {})", pending_, last_.NewTotal, last_.NewStage,
                          config ? config->GetMaxStage() : 0));
    }
    pending_ = 0;
}

}  // namespace tanglory
