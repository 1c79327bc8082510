#include "player_data/cloud/AppServices.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/cloud/AccountResetService.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/FirestoreSaveLoad.h"

void AppServices::Initialize() {
    if (_initialized) {
        platform::Debug::LogWarning("[AppServices] Initialize() called more than once");
        return;
    }
    // A run is the life of one engine: the next engine (a test's, say) starts without services
    // whose waits and stores belonged to the last one.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&AppServices::Forget);
        return true;
    }();
    (void)watching;
    _firestore = std::make_unique<FirestoreSaveLoad>();
    _cloudSync = std::make_unique<CloudSyncService>(*_firestore);
    _accountReset = std::make_unique<AccountResetService>(*_firestore, _cloudSync.get());
    _initialized = true;
}

void AppServices::Forget() {
    _accountReset.reset();
    _cloudSync.reset();
    _firestore.reset();
    _initialized = false;
}
