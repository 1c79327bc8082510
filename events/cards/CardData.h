#pragma once
// The card collection's run-time data. For now it holds only the packs granted but not yet
// opened; the album's cards, sets and seasons join it with the card collection.
//
// The pending-open list is kept as JSON text under PendingOpenKey in the device store, so a pack
// granted just before the app is closed is not lost, and every save files the entry into the
// album's cloud record. The data is read from the store on first use after a Reset.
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
    // Where an unreadable stored list is kept (with unix seconds appended) before it is replaced.
    static constexpr const char* CorruptKeyPrefix = "card_pack_wait_open_corrupt_";

    // The live data, read from the device store when none is held. An unreadable stored text is
    // kept aside under CorruptKeyPrefix, an error is logged and the list starts empty.
    static CardData& Current();
    // Drops the held data; the next Current() reads the device store again (after a cloud copy
    // or a wipe has rewritten it).
    static void Reset();

    const std::vector<CardPackWaitOpen>& PendingOpen() const { return pending_.packs; }
    void AddPendingOpen(CardPackWaitOpen pack);

    // Writes the list under PendingOpenKey, flushes, and files the key into the album record.
    void Save();

  private:
    CardPendingOpenList pending_;
};
