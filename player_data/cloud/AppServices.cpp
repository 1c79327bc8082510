#include "player_data/cloud/AppServices.h"

#include "platform/engine/Debug.h"
#include "player_data/cloud/AccountResetService.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/FirestoreSaveLoad.h"

void AppServices::Initialize() {
    if (_initialized) {
        platform::Debug::LogWarning("[AppServices] Initialize() called more than once");
        return;
    }
    _firestore = std::make_unique<FirestoreSaveLoad>();
    _cloudSync = std::make_unique<CloudSyncService>(*_firestore);
    _accountReset = std::make_unique<AccountResetService>(*_firestore);
    _initialized = true;
}

void AppServices::Forget() {
    _accountReset.reset();
    _cloudSync.reset();
    _firestore.reset();
    _initialized = false;
}
