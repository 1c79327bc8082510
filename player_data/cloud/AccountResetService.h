#pragma once
// Erases a player's saved game: the signed-in account's cloud copy, the sign-in itself and every
// synced entry of the device store, then starts the game afresh in "Gameplay". The local part,
// WipeLocalProgress, is also what the sync uses when another account signs in on this device.
//
// Main thread only; the awaits resume there. A reset first stops the cloud syncs and waits for the
// one under way (CloudSyncService::SuspendAsync, bounded); one that does not end in time keeps the
// reset from deleting anything.
#include <cstdint>

#include "platform/engine/Task.h"

class CloudSyncService;
class FirestoreSaveLoad;

enum class AccountResetOutcome : int32_t {
    Reset = 0,              // cloud copy deleted (or nobody signed in), local progress wiped, restarted
    ResetCloudKept = 1,     // the cloud delete failed; the reset went on as asked, the cloud copy stays
    CloudDeleteFailed = 2,  // the cloud delete failed and the reset stopped: nothing else changed
};

class AccountResetService {
  public:
    // The document access object and the sync service must outlive the service (AppServices owns
    // them); without a sync service the holder's is taken at each reset.
    explicit AccountResetService(FirestoreSaveLoad& io, CloudSyncService* sync = nullptr);

    // Stops the cloud syncs and waits for the one under way (none ended within the bound:
    // CloudDeleteFailed, nothing changed). Deletes the cloud copy of the signed-in account; when that fails, stops unless
    // continueIfCloudDeleteFails (the player stays signed in with the local progress). Then signs
    // out (a failure is a warning), wipes the local progress, reinitialises a new game and
    // restarts in "Gameplay". An error in the last three steps ends the task with that error.
    platform::Task<AccountResetOutcome> ResetAllAsync(bool continueIfCloudDeleteFails);

    // Deletes the 85 synced keys, "local_save_ticks", "cloud_last_uid" and the push state
    // ("cloud_push_pending_uid", "cloud_synced_ticks", "cloud_unsynced_changes"), saves the store, drops
    // the migration store's cache and resets the card album from its (now absent) record. Other
    // keys are kept. The runtime records in memory are not reloaded: the caller reinitialises.
    static void WipeLocalProgress();
    // Changes to "Gameplay" with the transition through the entry scene (without one: an error
    // is logged).
    static void RestartGame();

  private:
    FirestoreSaveLoad& _io;
    CloudSyncService* _sync = nullptr;
};
