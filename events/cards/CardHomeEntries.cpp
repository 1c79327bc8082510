#include "events/cards/CardHomeEntries.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"

namespace {

constexpr const char* EntryId = "card_album";

}  // namespace

void RegisterCardHomeEntries() {
    HomeEntry entry;
    entry.buildFrame = [](HomeFrame& frame) { frame.cardConfig = CardConfig::Config(); };
    entry.holdsHomeEntryBusy = &CardConfigSO::IsClaimRewardChainRunning;
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterCardHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
