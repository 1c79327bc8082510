#pragma once
// The waiting counts of card packs, read by pack type, and the move of the earlier queue.
//
// Granted packs once waited as one JSON list under "card_pack_wait_open". The album keeps one
// count per pack type under "CardPackContainer_{n}" instead; MigrateLegacyQueue moves the old
// list into those counts once (every entry, whatever pack data the configuration holds) and
// removes it, so no pack granted before is lost.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player_data/record/CardPackType.h"

struct CardPackWaitOpen {
    CardPackType type = CardPackType::None;
    int32_t amount = 0;
    std::string reason;
    bool participatesInStampCard = false;
    bool showStampCardPopup = false;
};
PLATFORM_RECORD(CardPackWaitOpen, type, amount, reason, participatesInStampCard, showStampCardPopup)

struct CardPendingOpenList {
    std::vector<CardPackWaitOpen> packs;
};
PLATFORM_RECORD(CardPendingOpenList, packs)

class CardData {
  public:
    static constexpr const char* PendingOpenKey = "card_pack_wait_open";
    // Where an unreadable old list is kept (with unix seconds appended) before it is removed.
    static constexpr const char* CorruptKeyPrefix = "card_pack_wait_open_corrupt_";

    // The stored waiting count of a pack type (0 when absent or without a store).
    static int32_t WaitingCount(CardPackType type);
    // Moves the old list into the waiting counts, once per store: entries of pack types 0..9 with
    // a positive amount are added to their counts (registered with the cloud record), the rest
    // are logged and dropped, the list is removed and the store flushed. An unreadable list is
    // kept aside first. Answers the number of packs moved.
    static int32_t MigrateLegacyQueue();
    // Forgets the run's migration mark (a new engine, tests).
    static void Reset();

  private:
    static inline bool migrated_ = false;
};
