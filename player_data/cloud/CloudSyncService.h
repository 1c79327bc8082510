#pragma once
// Background saves of the player's record to the cloud copy of the signed-in player.
//
// Sign-in and the cloud store come with the account feature. Until a player can sign in there is
// nobody to save for, so a request changes nothing; the requests are kept, in order, for the
// developer tools and tests.
#include <cstdint>
#include <vector>

enum class SyncReason : int32_t { Boot = 0, Login = 1, SaveTrigger = 2 };

class CloudSyncService {
  public:
    // Starts a background save of the signed-in player; no failure reaches the caller.
    static void SyncCloudInBackground(SyncReason reason);

    // After a cloud restore: reloads the runtime records from the device store (the player record,
    // the scoring record, the mini-game record). The other features' payloads are read from the
    // store on each use and need no reload.
    static void ReloadRuntimeDataFromPrefs();

    static const std::vector<SyncReason>& Requests() { return requests_; }
    static void ClearRequests() { requests_.clear(); }

  private:
    static inline std::vector<SyncReason> requests_;
};
