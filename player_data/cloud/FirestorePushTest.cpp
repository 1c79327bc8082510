/*
 * Sends the current local snapshot to the signed-in player's cloud document and reports the
 * outcome in the log only. It uses the document store directly, without the readiness wait of
 * FirestoreSaveLoad, so the backend has to be up before TestPush is called.
 */
#include "player_data/cloud/FirestorePushTest.h"

#if TANGLORY_FIRESTORE_PUSH_PROBE
#include <exception>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/CloudSnapshotBuilder.h"
#include "player_data/cloud/FirestoreSaveLoad.h"

platform::Task<> FirestorePushTest::TestPush() {
    std::optional<platform::AuthUser> user = AuthService::Instance().CurrentUser();
    if (!user) {
        platform::Debug::LogError("[FirestoreTest] No signed-in user.");
        co_return;
    }
    const std::string uid = user->uid;
    std::exception_ptr error;
    try {
        std::optional<std::string> path = FirestoreSaveLoad::DocumentPath(uid);
        // Thrown inside the try, so a bad uid ends in the same failure line as a failed write, and
        // no snapshot is built for it.
        if (!path) throw platform::ArgumentException("the uid is not a usable document name");
        co_await platform::Services::DocumentStore().SetAsync(*path, CloudSnapshotBuilder::BuildFirestoreData());
        platform::Debug::Log("[FirestoreTest] Push OK uid=" + uid + " at=" + platform::DateTime::UtcNow().ToString("o"));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    platform::Debug::LogError("[FirestoreTest] Push FAILED: " + platform::ExceptionMessage(error));
}
#endif
