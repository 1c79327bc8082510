#pragma once
// The card album's share of the cloud save. The album keeps its progress in many device keys
// built from asset guids (and one waiting count per pack type); the cloud save carries them as
// one record (CardAlbumCloudData) stored as JSON text under "card_album". Every album setter
// registers its key here; a device that receives cloud data expands the record back into the
// album's keys.
//
// Safeguards around that exchange:
//  - before the record is first written in a run it is filled with every album key
//    (CardConfig::SetDataCloudSave), so a record never reaches the cloud holding only the keys
//    changed so far (applying such a record would reset every key it lacks);
//  - a downloaded text is read and checked before anything is reset: an unreadable one is kept
//    aside under "card_album_corrupt_" + unix seconds, an error is logged and nothing changes;
//  - only the shipped album's keys are applied (the cards', sets' and collection's keys, the two
//    season counters and the known pack types' waiting counts); any other key is logged and
//    skipped, and a card text must read as "{int}_{int}";
//  - the changed mark is cleared only when a sync that carried the record succeeded;
//  - a record written by the earlier form of this service (pairs named "key"/"value", a
//    "changed" mark) is read once and rewritten in this form.
//
// One process-wide record, main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/cards/CardAlbumCloudData.h"
#include "player_data/cloud/PrefEntry.h"

class CardAlbumSaveService {
  public:
    static constexpr const char* Key = "card_album";
    static constexpr const char* CorruptKeyPrefix = "card_album_corrupt_";

    // Runs action as one batch: the record is saved once, when the outermost batch ends, even
    // when the action throws; the error is then raised again.
    static void BatchSave(const std::function<void()>& action);
    static bool isBatchSaving() { return batchSaveDepth_ > 0; }

    // Copies the current device values of the keys into the record (text keys default to "",
    // int keys to 0; float keys are skipped with a warning) and saves it unless a batch is open.
    static void SaveListKeyChange(const std::vector<PrefEntry>& keys);
    // Writes the record under "card_album" and flushes; nothing for an absent record.
    static void Save(const CardAlbumCloudData* data);
    static void SaveDataPreparePushToCloud();
    static bool HasValueChange();

    // Before a background sync: the record is completed (every album key) and saved, and the
    // changes seen so far are noted. Not a success yet: the mark stays.
    static void PrepareForSync();
    // A sync that carried the record succeeded: the mark is cleared (in memory; it reaches the
    // device with the next save), unless a value changed after the sync started.
    static void SaveSuccessData();
    // Rebuilds the album's device keys from "card_album" (after a cloud copy was applied or the
    // local data wiped). Nothing without the card configuration (warning "RewardUtils: missing
    // CardConfigSO") or with the album off; nothing but a logged error for an unreadable text.
    static void ApplyCloudDataToLocal();

    // One of the parts of input split at "_" is exactly "CardUnitData".
    static bool IsCardUnitData(const std::string& input);
    // Development builds: the record replaced by an empty one and "card_album" deleted. Other
    // builds: an error, nothing changes.
    static void ClearDataForDevTool();

    // The held record; nullptr when none has been read or written yet.
    static const CardAlbumCloudData* HeldRecord();
    // Forgets the held record, any open batch and the run's fill (a new engine, tests).
    static void Forget();

    // Reads a stored record text: a record of this form or of the earlier one; false for
    // anything else (why says what).
    static bool TryReadRecord(const std::string& text, CardAlbumCloudData& record, std::string* why);

  private:
    static CardAlbumCloudData& Held();
    static void EnsureFilled();

    static inline int32_t batchSaveDepth_ = 0;
    static inline bool filling_ = false;
    static inline uint64_t changeGeneration_ = 0;
    static inline uint64_t syncGeneration_ = 0;
    static inline bool syncPending_ = false;
};
