/*
 * Erases the player's progress in the cloud and on the device, signs out and starts the game
 * again. ResetAllAsync holds cloud sync suspended throughout and works from the step that can
 * still be called off to those that cannot: cloud delete, sign-out, local wipe, restart. A failed
 * cloud delete either ends the reset or, if the caller allows it, is reported in the outcome.
 * Later failures that are caught are only logged, so the reset runs on to the restart.
 */
#include "player_data/cloud/AccountResetService.h"

#include <exception>
#include <optional>
#include <string>

#include "framework/bases/SceneChanger.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/AppServices.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/cloud/FirestoreSaveLoad.h"
#include "player_data/cloud/LocalSaveClock.h"

// The sync service may be null; each reset then asks AppServices for the current one.
AccountResetService::AccountResetService(FirestoreSaveLoad& io, CloudSyncService* sync) : _io(io), _sync(sync) {}

platform::Task<AccountResetOutcome> AccountResetService::ResetAllAsync(bool continueIfCloudDeleteFails) {
    // No sync may start while the saved game goes, and one under way must end first: finishing
    // after the delete, it would write the old progress back into the cloud or the device.
    CloudSyncService* sync = _sync ? _sync : AppServices::CloudSync();
    // The destructor resumes sync on every way out, early returns and exceptions included. It is
    // set up before the suspension, so a suspension that times out is undone as well. On a full
    // reset it runs last, after the restart was requested.
    struct Resumed {
        CloudSyncService* sync;
        ~Resumed() {
            if (sync) sync->Resume();
        }
    } resumed{sync};
    if (sync && !co_await sync->SuspendAsync()) {
        platform::Debug::LogError("[ResetAll] A cloud sync is still running after " +
                                  std::to_string(static_cast<int>(CloudSyncService::kDrainTimeoutSeconds)) +
                                  " s: nothing was deleted");
        co_return AccountResetOutcome::CloudDeleteFailed;
    }

    AuthService& auth = AuthService::Instance();
    // Read before the sign-out, after which there would be no uid to delete by. When nobody is
    // signed in it is empty, and only the local wipe and the restart take place.
    const std::string uid = auth.Uid().value_or("");
    AccountResetOutcome outcome = AccountResetOutcome::Reset;

    if (!uid.empty()) {
        std::exception_ptr error;
        try {
            // Comes ahead of the sign-out and the wipe because it is the last point at which the
            // reset can stop with the device untouched.
            co_await _io.DeleteAsync(uid);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            platform::Debug::LogError("[ResetAll] Delete cloud failed uid=" + uid +
                                      " ex=" + platform::ExceptionMessage(error));
            // The player keeps the sign-in and the local progress; the caller says the cloud copy
            // was not deleted.
            if (!continueIfCloudDeleteFails) co_return AccountResetOutcome::CloudDeleteFailed;
            outcome = AccountResetOutcome::ResetCloudKept;
        }
        std::exception_ptr signOutError;
        try {
            co_await auth.SignOutAsync();
        } catch (...) {
            // A failed sign-out does not stop the reset: the cloud step is already over, so the
            // local wipe still has to follow.
            signOutError = std::current_exception();
        }
        if (signOutError)
            platform::Debug::LogWarning("[ResetAll] SignOut warning: " + platform::ExceptionMessage(signOutError));
    }

    // The wipe comes first so that the reinitialisation and the restarted scene start with the
    // saved keys already gone.
    WipeLocalProgress();
    CloudSyncService::ReinitializeGame(true);
    RestartGame();
    co_return outcome;
}

void AccountResetService::WipeLocalProgress() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("[ResetAll] No device store: nothing to wipe");
        return;
    }
    // Deletes by registry, so a key registered for sync is wiped without a change here. The clock
    // and sync bookkeeping keys below are named one by one; a new key of that kind outside the
    // registry needs its own line.
    for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries()) store->DeleteKey(entry.Key());
    store->DeleteKey(LocalSaveClock::LocalSaveTicks);
    store->DeleteKey(CloudSyncService::LastCloudUidKey);
    store->DeleteKey(CloudSyncService::PushPendingUidKey);
    store->DeleteKey(CloudSyncService::SyncedTicksKey);
    store->DeleteKey(CloudSyncService::UnsyncedChangesKey);
    // A failed flush is logged and the remaining steps still run.
    if (!store->Flush()) platform::Debug::LogError("[ResetAll] The wiped device store could not be saved");
    // Every migration counts as not applied again: its recorded versions are gone.
    DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
    // With "card_album" gone this resets the album to an empty record.
    try {
        // The hook is optional and may be unset. A std::exception from it is logged here, so it
        // cannot keep ResetAllAsync from reaching the restart.
        if (CloudSyncService::AfterStoreRewritten) CloudSyncService::AfterStoreRewritten();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[ResetAll] Card album not reset: ") + e.what());
    }
}

void AccountResetService::RestartGame() {
    SceneChanger* entry = SceneChanger::Instance();
    // The progress is already wiped at this point, so a missing entry scene costs only the
    // restart, and the outcome returned to the caller stays the same.
    if (!entry) {
        platform::Debug::LogError("[ResetAll] No entry scene: the game is not restarted");
        return;
    }
    entry->ChangeScene(SceneChanger::GameplayScene, true);
}
