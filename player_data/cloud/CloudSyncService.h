#pragma once
// The cloud save of the signed-in player: on three occasions it decides whether the device copy or
// the cloud copy wins (CloudConflictResolver), then pushes a fresh snapshot of the device store or
// writes the cloud copy into the device store and makes every runtime record reload from it.
//
//   Boot        start-up, when the backend becomes ready: applies the cloud copy only on UseCloud
//               and only while the boot cloud gate is open; never pushes.
//   Login       right after a sign-in from the save-progress popup: may push or apply; when
//               another account than the last one signs in, the local synced entries are wiped
//               and the cloud copy applied without the rule (an empty cloud then starts a new
//               game and pushes it). Every Login remembers the uid under "cloud_last_uid".
//   SaveTrigger after an important local change: only pushes.
//
// One sync at a time: a sync (of any reason) started while another waits for the cloud answers
// (Skip, false, AlreadyRunning) at once; overlaps are dropped, not queued. While the saved game is
// being deleted (SuspendAsync .. Resume) no sync starts, and one that was waiting for the cloud
// acts on nothing when it resumes, so none can write the old progress back after the delete.
//
// What a restore must not lose, and what must reach the cloud later:
//  - A push that did not reach the cloud stays pending in the device store ("cloud_push_pending_uid")
//    and goes at the next sync of that account, the next launch's Boot included.
//  - A purchase granted on this device and missing from the cloud copy's ledger is granted again
//    on the restored record (RegrantPurchase), once, and the merged record is pushed.
//  - When the cloud still holds this device's last push and the device saved since, the local copy
//    is the later one whatever its stamp says: a clock set back behind that push must not make a
//    restore drop the new saves.
//
// Synced values are the player's progress (and an identity backup): logs name keys, never values.
// Main thread only; the awaits resume there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bases/Registry.h"
#include "platform/bus/Event.h"
#include "platform/engine/Task.h"
#include "platform/services/docstore/DocumentStore.h"
#include "player_data/cloud/CloudConflictResolver.h"
#include "player_data/cloud/LocalSaveClock.h"

class FirestoreSaveLoad;

enum class SyncReason : int32_t { Boot = 0, Login = 1, SaveTrigger = 2 };

// "Boot", "Login", "SaveTrigger".
const char* SyncReasonName(SyncReason reason);

// Why a sync ended the way it did. The decision alone cannot tell a Skip because both copies are
// equal (the sign-in may report success) from a Skip because nothing could be compared.
enum class CloudSyncOutcome : int32_t {
    Completed = 0,       // the decision was taken and carried out
    NotSignedIn = 1,     // no uid: nothing was done
    AlreadyRunning = 2,  // another sync was waiting for the cloud: nothing was done
    LoadFailed = 3,      // the cloud copy could not be read: nothing was done
    WriteFailed = 4,     // the decision was to push, and the write did not reach the cloud
    Failed = 5,          // the sync ended with an error (SyncCurrentUserAsync only)
    Suspended = 6,       // the saved game was being deleted: nothing was done
};

// "Completed", "NotSignedIn", ...
const char* CloudSyncOutcomeName(CloudSyncOutcome outcome);

struct CloudSyncResult {
    CloudDecision Decision = CloudDecision::Skip;
    // The local progress was replaced during this sync (or, on a Login user switch into an empty
    // cloud, wiped and restarted as a new game): the caller reloads what it shows.
    bool AppliedCloudToLocal = false;
    CloudSyncOutcome Outcome = CloudSyncOutcome::Completed;
    // A snapshot of this device was written to the cloud during this sync (for the reports; the
    // decision and the outcome say what the sync meant).
    bool Pushed = false;

    CloudSyncResult() = default;
    CloudSyncResult(CloudDecision decision, bool appliedCloudToLocal,
                    CloudSyncOutcome outcome = CloudSyncOutcome::Completed)
        : Decision(decision), AppliedCloudToLocal(appliedCloudToLocal), Outcome(outcome) {}

    friend bool operator==(const CloudSyncResult& a, const CloudSyncResult& b) {
        return a.Decision == b.Decision && a.AppliedCloudToLocal == b.AppliedCloudToLocal && a.Outcome == b.Outcome;
    }
};

class CloudSyncService {
  public:
    static constexpr const char* LastCloudUidKey = "cloud_last_uid";
    // The uid whose last push did not reach the cloud (empty or absent: none).
    static constexpr const char* PushPendingUidKey = "cloud_push_pending_uid";
    // The stamp ("updatedAtUtcTicks") of the cloud copy this device last pushed or restored, as
    // decimal text, and whether a save counted as progress since (1) or not (0).
    static constexpr const char* SyncedTicksKey = "cloud_synced_ticks";
    static constexpr const char* UnsyncedChangesKey = LocalSaveClock::UnsyncedChanges;
    // How long a delete of the saved game waits for a sync under way: longer than a cloud call
    // can wait for the backend, so only a sync that never ends makes the delete give up.
    static constexpr double kDrainTimeoutSeconds = 75.0;

    // The document access object must outlive the service (AppServices owns both).
    explicit CloudSyncService(FirestoreSaveLoad& io);
    ~CloudSyncService();
    CloudSyncService(const CloudSyncService&) = delete;
    CloudSyncService& operator=(const CloudSyncService&) = delete;

    // The entry features call after progress that should reach the cloud (SaveTrigger) and the
    // boot when the backend is ready (Boot). Records the request, clears the card album's changed
    // mark and starts a sync of the signed-in player through AppServices without waiting; before
    // AppServices is initialised only the request is recorded. No failure reaches the caller.
    static void SyncCloudInBackground(SyncReason reason);

    // The sync of the signed-in player; (Skip, false, NotSignedIn) when nobody is signed in. An
    // error inside the sync is logged as a warning and answers (Skip, false, Failed).
    platform::Task<CloudSyncResult> SyncCurrentUserAsync(SyncReason reason);
    // The sync itself. An error other than the cloud's (a cloud player record that cannot be
    // parsed, ...) ends the task with that error; the running mark is cleared whatever happens.
    platform::Task<CloudSyncResult> SyncAsync(std::string uid, SyncReason reason);
    bool IsRunning() const { return _running; }

    // Stops syncs for a delete of the saved game: no sync starts until Resume, and one waiting for
    // the cloud acts on nothing when it resumes. Answers, within timeoutSeconds of unscaled game
    // time, whether no sync is running any more (false: one still waits for the cloud; the caller
    // must not delete). Every call is paired with a Resume.
    platform::Task<bool> SuspendAsync(double timeoutSeconds = kDrainTimeoutSeconds);
    void Resume();
    bool IsSuspended() const { return _suspended > 0; }

    // Writes a cloud document into the device store and reinitialises the game through the entry
    // scene (without one, only the runtime records are reloaded). A document without a "data" map
    // changes nothing.
    // A purchase this device had granted that the cloud copy's ledger lacks is granted again on the
    // restored record (RegrantPurchase), and every transaction id of the device's ledger joins the
    // restored one. Answers whether the restored record gained anything the cloud does not hold.
    static bool ApplyCloudToLocal(const platform::DocumentMap& cloudDoc);
    // Reloads every runtime record from the device store, each in its own guard.
    static void ReloadRuntimeDataFromPrefs();
    // The entry scene's re-initialisation after the device store was replaced (newGame: after a
    // wipe, creating fresh records). Without an entry scene (before it exists, tools) only the
    // runtime records are reloaded, with a warning, so no record from before is saved over the
    // new store.
    static void ReinitializeGame(bool newGame);

    static std::string GetLastCloudUid();
    // Stores the uid (none: empty text) and saves the device store.
    static void SetLastCloudUid(const std::optional<std::string>& uid);
    // "cloud_last_uid" is not empty and differs from uid.
    static bool IsUserSwitched(std::string_view uid);

    // The inputs of the conflict rule.
    static bool IsCloudEmpty(const platform::DocumentMap* cloudDoc);
    static int32_t GetLocalLevel();
    // -1 when the cloud has no non-empty player record text; throws ArgumentException for a text
    // that is no player record.
    static int32_t GetCloudLevel(const platform::DocumentMap& cloudDoc);
    static const platform::DocumentMap* TryGetDataMap(const platform::DocumentMap& cloudDoc);
    static int64_t GetCloudTicks(const platform::DocumentMap& cloudDoc);

    // Every sync that ran to its answer, with its reason and result (hosts and developer tools
    // report what a sync decided); not raised when the sync ended with an error.
    static inline platform::Event<SyncReason, const CloudSyncResult&> SyncFinished;

    // The names of the reload steps as they run, for tests and diagnostics; empty: nothing.
    static inline std::function<void(std::string_view)> OnReloadStep;

    // The runtime records a restore reloads from the device store, by name, in their order. The
    // foundation's own are always held: "GameData" (0), "MiniGameData1" (10),
    // "KitVariableRegistry" (30), "UserSegmentUtils" (70). The features above that keep stored
    // state in memory add theirs at boot between them (the event index at 20, the event payloads
    // at 40, the level scores at 50, analytics at 60). Each step runs on its own: one that throws
    // is logged and the next one runs.
    using ReloadStep = std::function<void()>;
    static Registry<std::string, ReloadStep>& ReloadSteps();

    // Card album hooks, filled at boot (empty: nothing). Before each background sync the album
    // clears its "saved" mark; after the device store was rewritten (a cloud copy applied, a
    // wipe) the album reads itself back from it.
    static inline std::function<void()> BeforeBackgroundSync;
    static inline std::function<void()> AfterStoreRewritten;

    // Grants again, on the live record, what the purchase of productId granted, and records the
    // transaction with it in one commit (the purchase pipeline, filled at boot). False when the
    // product cannot be granted (then only the transaction id joins the ledger). Empty: nothing
    // is granted again, the ids are still united.
    static inline std::function<bool(const std::string& productId, const std::string& transactionId)>
        RegrantPurchase;

    // Whether this device saved progress since its last push or restore, and the stamp of that
    // copy (0 when none is known). LocalSaveClock marks the saves.
    static bool HasUnsyncedChanges();
    static int64_t GetSyncedTicks();

    // Every reason given to SyncCloudInBackground, in order (developer tools and tests).
    static const std::vector<SyncReason>& Requests() { return requests_; }
    static void ClearRequests() { requests_.clear(); }

  private:
    platform::Task<CloudSyncResult> SyncCore(const std::string& uid, SyncReason reason);
    platform::Task<bool> Push(const std::string& uid);
    static bool IsPushPending(const std::string& uid);
    static void SetPushPending(const std::string& uid);
    static void MarkSynced(int64_t ticks, bool unsyncedChanges);

    FirestoreSaveLoad& _io;
    bool _running = false;
    int _suspended = 0;
    // Raised at every suspension: a sync that started under an earlier value acts on nothing.
    uint64_t _epoch = 0;

    static inline std::vector<SyncReason> requests_;
};
