#pragma once
// The card album's share of the cloud save. The album keeps its progress in ordinary device-store
// entries; their values travel to the cloud inside one record stored as JSON text under
// "card_album" (one of the synced keys), and come back from it when a cloud copy is applied.
//
// The record is held in memory once read or written. Everything runs on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player_data/cloud/PrefEntry.h"

struct CardAlbumIntPair {
    std::string key;
    int32_t value = 0;
};
PLATFORM_RECORD(CardAlbumIntPair, key, value)

struct CardAlbumStringPair {
    std::string key;
    std::string value;
};
PLATFORM_RECORD(CardAlbumStringPair, key, value)

// Pairs in the order their keys were first collected. "changed" is set by every collection and
// cleared once a sync to the cloud starts.
struct CardAlbumCloudRecord {
    std::vector<CardAlbumIntPair> intPairs;
    std::vector<CardAlbumStringPair> stringPairs;
    bool changed = false;
};
PLATFORM_RECORD(CardAlbumCloudRecord, intPairs, stringPairs, changed)

class CardAlbumSaveService {
  public:
    static constexpr const char* Key = "card_album";

    // After a cloud copy was applied or the local data wiped: loads the card configuration when
    // none is held (missing: warning "RewardUtils: missing CardConfigSO", nothing else happens);
    // does nothing when the card event is off; otherwise resets the card data, reads the record
    // under "card_album" (absent or empty: an empty record; unreadable: an empty record, the text
    // kept aside under "card_album_corrupt_" + unix seconds and an error logged), writes every
    // pair back into the device store under its own key and flushes. The read record becomes the
    // held one.
    static void ApplyCloudDataToLocal();

    // Collects the current values of the listed entries into the record: an Int or String entry
    // the store holds replaces (or adds) its pair, one the store no longer holds drops its pair.
    // Float entries have no place in the record: logged as a warning and skipped. Marks the
    // record changed and stores it under "card_album" (flushed), unless a batch is open. The
    // record is read from the store first when none is held (an unreadable text is kept aside
    // as above). Without a device store: an error is logged and nothing changes.
    static void SaveListKeyChange(const std::vector<PrefEntry>& keys);

    // Clears the held record's "changed" mark and stores it (unless a batch is open); nothing
    // when no record is held. Called as every cloud sync starts.
    static void SaveSuccessData();

    // Between BeginBatch and the matching EndBatch, collections only change the held record;
    // the last EndBatch stores it once if anything changed. Batches nest. An EndBatch without a
    // batch is logged as a warning and ignored.
    static void BeginBatch();
    static void EndBatch();
    static bool IsBatchOpen() { return batchDepth_ > 0; }

    // The held record; nullptr when none has been read or written yet.
    static const CardAlbumCloudRecord* HeldRecord();
    // Forgets the held record and any open batch (a new engine, tests).
    static void Forget();

  private:
    static CardAlbumCloudRecord& Held();
    static void Store();

    static inline int32_t batchDepth_ = 0;
    static inline bool dirtyInBatch_ = false;
};
