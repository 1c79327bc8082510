#pragma once
// The only reader and writer of a player's cloud copy: one document per signed-in user at
// users/{uid}/saves/main in the cloud document store (the five fields of CloudSnapshotBuilder).
//
// Every operation first waits for the analytics-and-cloud backend to finish its start-up. The
// wait subscribes to the backend's one-time ready notification and then tests readiness again,
// so a backend that became ready between the first test and the subscription is not missed. The
// wait is bounded (kReadyTimeoutSeconds of unscaled game time): a backend that never becomes
// ready fails the operation instead of leaving it waiting for the whole run.
//
// Failures are answers, never exceptions, except for a delete: the account reset decides whether
// to go on without it. A save answers whether the write went through, so the sync can report a
// copy that did not reach the cloud.
//
// Main thread only; every await resumes there.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bus/Event.h"
#include "platform/engine/Task.h"
#include "platform/services/docstore/DocumentStore.h"

class FirestoreSaveLoad {
  public:
    static constexpr const char* RootPath = "users";
    static constexpr const char* CollectionName = "saves";
    static constexpr const char* DocumentName = "main";
    static constexpr double kReadyTimeoutSeconds = 60.0;

    // How the backend's readiness is read: a test and the one-time notification.
    struct Readiness {
        std::function<bool()> isReady;
        platform::Event<>* onReady = nullptr;
    };

    // What a load found: the document when it exists; failed when it could not be read (then no
    // document, and the caller must not take the absence for an empty cloud).
    struct LoadResult {
        std::optional<platform::DocumentMap> doc;
        bool failed = false;
    };

    // The analytics backend's readiness (FirebaseManager::IsReady and onFirebaseInitSuccess).
    FirestoreSaveLoad();
    explicit FirestoreSaveLoad(Readiness readiness);

    // The store of the current services once the backend is ready. Throws TimeoutException when
    // the backend is not ready within the bound.
    platform::Task<platform::IDocumentStore*> EnsureDbAsync();
    // users/{uid}/saves/main, once the backend is ready. Throws ArgumentException for a uid that
    // is empty or could change the path ("/", "." or "..").
    platform::Task<std::string> GetDocRefAsync(std::string uid);

    // (document, false) when it exists; (none, false) when it does not; (none, true) when it could
    // not be read. Logs "[CloudSync] LoadAsync error uid=...: ..." on a failure.
    platform::Task<LoadResult> LoadAsync(std::string uid);
    // Writes doc as the whole document (no merge). Answers whether the write went through; a
    // failure is logged as "[CloudSync] SaveAsync error uid=...: ...".
    platform::Task<bool> SaveAsync(std::string uid, platform::DocumentMap doc);
    // Deletes the document (one that is not there counts as deleted). A failure is logged and
    // completes the task with that error.
    platform::Task<> DeleteAsync(std::string uid);

    // The document's path for a uid, or none for a uid that is empty or could change the path.
    static std::optional<std::string> DocumentPath(std::string_view uid);

  private:
    Readiness readiness_;
    // The store is taken from the current services on each call, not kept: the services are
    // replaced whenever the engine is (tests, a second run), and a kept pointer would outlive them.
    bool dbReady_ = false;
};
