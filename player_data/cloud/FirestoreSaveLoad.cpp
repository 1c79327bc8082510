/*
 * Loads, saves and deletes one cloud document per user. Each operation turns the uid into a path,
 * waits until the backend is ready, takes the document store from the current services and awaits
 * a single call on it. The first successful wait is remembered in dbReady_, so later operations go
 * straight through. Errors from any of these stages meet in one catch per operation, which decides
 * whether the caller gets an answer or the exception.
 */
#include "player_data/cloud/FirestoreSaveLoad.h"

#include <exception>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "remote_config/FirebaseManager.h"

namespace {

// What one wait for readiness shares with its ready callback.
struct ReadyWait {
    // Set by the callback or by the second readiness test; the wait ends on it or on the deadline.
    bool signalled = false;
    // Kept here so that the same delegate that was added can be removed again.
    platform::Delegate<> callback;
};

}  // namespace

// The event is held by address and not owned, so it has to outlive this object.
FirestoreSaveLoad::FirestoreSaveLoad()
    : FirestoreSaveLoad(Readiness{[] { return FirebaseManager::IsReady(); }, &FirebaseManager::onFirebaseInitSuccess}) {}

FirestoreSaveLoad::FirestoreSaveLoad(Readiness readiness) : readiness_(std::move(readiness)) {}

std::optional<std::string> FirestoreSaveLoad::DocumentPath(std::string_view uid) {
    // The uid is a path segment: one that holds a separator or names a relative segment would
    // address another document than the player's own.
    if (uid.empty() || uid == "." || uid == ".." || uid.find('/') != std::string_view::npos) return std::nullopt;
    // For the uid "abc" this gives "users/abc/saves/main".
    return std::string(RootPath) + "/" + std::string(uid) + "/" + CollectionName + "/" + DocumentName;
}

platform::Task<platform::IDocumentStore*> FirestoreSaveLoad::EnsureDbAsync() {
    if (!dbReady_) {
        // Without a test function the backend counts as not ready, and only the notification can
        // end the wait early.
        const bool readyNow = readiness_.isReady && readiness_.isReady();
        if (!readyNow) {
            auto wait = std::make_shared<ReadyWait>();
            platform::Event<>* onReady = readiness_.onReady;
            // The wait owns the callback, so a shared pointer captured in it would form a cycle
            // and never be freed. The weak one also turns a late notification into a no-op.
            std::weak_ptr<ReadyWait> weak = wait;
            wait->callback = platform::Delegate<>([weak, onReady] {
                auto w = weak.lock();
                if (!w) return;
                w->signalled = true;
                if (onReady) onReady->Remove(w->callback);
            });
            if (onReady) onReady->Add(wait->callback);
            // The backend may have become ready while the callback was being added: its one
            // notification is then already past and would never come.
            if (readiness_.isReady && readiness_.isReady()) {
                if (onReady) onReady->Remove(wait->callback);
                wait->signalled = true;
            }
            if (!wait->signalled) {
                // Unscaled time keeps running while the game's time scale is 0. A wait begun at
                // 12.5 gives up at 72.5.
                const double deadline = platform::Time::unscaledTimeAsDouble() + kReadyTimeoutSeconds;
                platform::WaitUntil ready{[wait, deadline] {
                    return wait->signalled || platform::Time::unscaledTimeAsDouble() >= deadline;
                }};
                co_await ready;
            }
            if (!wait->signalled) {
                // Unsubscribes before throwing, so repeated timeouts do not pile up callbacks on
                // the event.
                if (onReady) onReady->Remove(wait->callback);
                throw platform::TimeoutException("the cloud backend did not become ready in time");
            }
        }
        dbReady_ = true;
    }
    co_return &platform::Services::DocumentStore();
}

platform::Task<std::string> FirestoreSaveLoad::GetDocRefAsync(std::string uid) {
    std::optional<std::string> path = DocumentPath(uid);
    // Checked before the wait, so an unusable uid fails at once instead of after up to 60 seconds.
    if (!path) throw platform::ArgumentException("the uid is not a usable document name");
    co_await EnsureDbAsync();
    co_return *path;
}

platform::Task<FirestoreSaveLoad::LoadResult> FirestoreSaveLoad::LoadAsync(std::string uid) {
    std::exception_ptr error;
    try {
        std::string path = co_await GetDocRefAsync(uid);
        // GetDocRefAsync has already waited, so this only fetches the store pointer.
        platform::IDocumentStore* db = co_await EnsureDbAsync();
        platform::DocumentSnapshot snapshot = co_await db->GetAsync(path);
        // An existing document without fields still gives an engaged doc, which keeps it apart
        // from a missing one.
        if (snapshot.exists) co_return LoadResult{std::move(snapshot.fields), false};
        co_return LoadResult{std::nullopt, false};
    } catch (...) {
        error = std::current_exception();
    }
    platform::Debug::LogError("[CloudSync] LoadAsync error uid=" + uid + ": " + platform::ExceptionMessage(error));
    co_return LoadResult{std::nullopt, true};
}

platform::Task<bool> FirestoreSaveLoad::SaveAsync(std::string uid, platform::DocumentMap doc) {
    std::exception_ptr error;
    try {
        std::string path = co_await GetDocRefAsync(uid);
        platform::IDocumentStore* db = co_await EnsureDbAsync();
        // The map is moved away here, so a caller that wants to try again has to supply a new one.
        co_await db->SetAsync(path, std::move(doc));
        co_return true;
    } catch (...) {
        error = std::current_exception();
    }
    platform::Debug::LogError("[CloudSync] SaveAsync error uid=" + uid + ": " + platform::ExceptionMessage(error));
    co_return false;
}

platform::Task<> FirestoreSaveLoad::DeleteAsync(std::string uid) {
    std::exception_ptr error;
    try {
        std::string path = co_await GetDocRefAsync(uid);
        platform::IDocumentStore* db = co_await EnsureDbAsync();
        co_await db->DeleteAsync(path);
        platform::Debug::Log("[CloudSync] Delete cloud save success uid=" + uid);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    platform::Debug::LogError("[CloudSync] Delete cloud save FAILED uid=" + uid + ": " +
                              platform::ExceptionMessage(error));
    // Logged first, then passed on: awaiting callers must handle the exception, unlike with a load
    // or a save.
    std::rethrow_exception(error);
}
