#pragma once
// The holder through which the game reaches the cloud save: one document access object, the sync
// service and the account reset, made once by the entry scene's start routine and kept for the
// rest of the run (dropped with the engine). Before Initialize every accessor answers nullptr; callers that may run
// earlier test for that.
#include <memory>

#include "player_data/cloud/AccountResetService.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/FirestoreSaveLoad.h"

class AppServices {
  public:
    // Makes the three services; a second call logs "[AppServices] Initialize() called more than
    // once" and changes nothing.
    static void Initialize();
    static bool IsInitialized() { return _initialized; }

    static FirestoreSaveLoad* Firestore() { return _firestore.get(); }
    static CloudSyncService* CloudSync() { return _cloudSync.get(); }
    static AccountResetService* AccountReset() { return _accountReset.get(); }

    // Drops the services; runs when the engine goes away (and in tests; call it only while no
    // sync or reset is waiting, as their tasks use the services until they end).
    static void Forget();

  private:
    static inline bool _initialized = false;
    static inline std::unique_ptr<FirestoreSaveLoad> _firestore;
    static inline std::unique_ptr<CloudSyncService> _cloudSync;
    static inline std::unique_ptr<AccountResetService> _accountReset;
};
