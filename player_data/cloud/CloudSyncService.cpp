#include "player_data/cloud/CloudSyncService.h"

#include <cctype>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "framework/bases/SceneChanger.h"
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/AccountResetService.h"
#include "player_data/cloud/AppServices.h"
#include "player_data/cloud/CloudSnapshotBuilder.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/cloud/FirestoreSaveLoad.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

using platform::DocumentMap;
using platform::DocumentValue;

// Only the level of a player record is needed to compare copies; it reads as the record does.
struct PlayerLevelProbe {
    int32_t level = 1;
};
PLATFORM_RECORD(PlayerLevelProbe, level)

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

bool HasNonNull(const DocumentMap& data, std::string_view key) {
    const DocumentValue* value = data.Find(key);
    return value && !value->IsNull();
}

bool IsBlankText(const DocumentValue* value) {
    if (!value || !value->IsText()) return true;
    for (char c : value->AsText())
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// A cloud copy made before segments were resolved on the server side carries a resolved script
// with a temporary segment id; the local id must not survive into the migration.
bool IsLegacyCampaignSegment(const DocumentMap& data) {
    if (!data.Contains(SaveCloudKeys::CampaignSegmentScript)) return false;
    const DocumentValue* resolved = data.Find(SaveCloudKeys::CampaignSegmentResolved);
    if (!resolved || resolved->IsNull()) return false;
    try {
        if (CloudSnapshotBuilder::ToInt32(*resolved) != 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return IsBlankText(data.Find(SaveCloudKeys::CampaignSegmentId));
}

// Each step in its own guard: one record that cannot be reloaded must not keep the others on
// their pre-restore state.
void RunGuarded(const char* name, const std::function<void()>& step) {
    if (CloudSyncService::OnReloadStep) CloudSyncService::OnReloadStep(name);
    try {
        step();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[CloudSync] Reload of ") + name + " failed: " + e.what());
    }
}

}  // namespace

const char* SyncReasonName(SyncReason reason) {
    switch (reason) {
        case SyncReason::Boot: return "Boot";
        case SyncReason::Login: return "Login";
        case SyncReason::SaveTrigger: return "SaveTrigger";
    }
    return "Unknown";
}

const char* CloudSyncOutcomeName(CloudSyncOutcome outcome) {
    switch (outcome) {
        case CloudSyncOutcome::Completed: return "Completed";
        case CloudSyncOutcome::NotSignedIn: return "NotSignedIn";
        case CloudSyncOutcome::AlreadyRunning: return "AlreadyRunning";
        case CloudSyncOutcome::LoadFailed: return "LoadFailed";
        case CloudSyncOutcome::WriteFailed: return "WriteFailed";
        case CloudSyncOutcome::Failed: return "Failed";
    }
    return "Unknown";
}

CloudSyncService::CloudSyncService(FirestoreSaveLoad& io) : _io(io) {}
CloudSyncService::~CloudSyncService() = default;

// ---- entries ----

void CloudSyncService::SyncCloudInBackground(SyncReason reason) {
    requests_.push_back(reason);
    try {
        if (BeforeBackgroundSync) BeforeBackgroundSync();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[CloudSync] Card album mark not cleared: ") + e.what());
    }
    if (reason == SyncReason::Boot)
        platform::Debug::Log(std::string("[BootCloud] SaveCloudInBackground(Boot) called. GateOpen=") +
                             (SceneChanger::BootCloudApplyGateOpen() ? "True" : "False"));
    CloudSyncService* service = AppServices::CloudSync();
    if (!service) return;  // before the entry scene made the services: nobody to sync for yet
    service->SyncCurrentUserAsync(reason).Forget();
}

platform::Task<CloudSyncResult> CloudSyncService::SyncCurrentUserAsync(SyncReason reason) {
    std::optional<std::string> uid = AuthService::Instance().Uid();
    if (!uid || uid->empty()) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::NotSignedIn);
    std::exception_ptr error;
    try {
        co_return co_await SyncAsync(*uid, reason);
    } catch (...) {
        error = std::current_exception();
    }
    platform::Debug::LogWarning(std::string("[CloudSync] SyncCurrentUserAsync fail reason=") + SyncReasonName(reason) +
                                " ex=" + platform::ExceptionMessage(error));
    co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Failed);
}

platform::Task<bool> CloudSyncService::Push(const std::string& uid) {
    const bool written = co_await _io.SaveAsync(uid, CloudSnapshotBuilder::BuildFirestoreData());
    if (written) {
        if (_pushPendingUid == uid) _pushPendingUid.clear();
    } else {
        _pushPendingUid = uid;
    }
    co_return written;
}

platform::Task<CloudSyncResult> CloudSyncService::SyncAsync(std::string uid, SyncReason reason) {
    const CloudSyncResult result = co_await SyncCore(uid, reason);
    SyncFinished.Invoke(reason, result);
    co_return result;
}

platform::Task<CloudSyncResult> CloudSyncService::SyncCore(const std::string& uid, SyncReason reason) {
    if (uid.empty()) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::NotSignedIn);
    if (_running) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::AlreadyRunning);
    _running = true;
    // Cleared however the sync ends: an error, or the engine destroying the waiting task.
    struct RunningMark {
        bool& running;
        ~RunningMark() { running = false; }
    } mark{_running};

    const std::string reasonName = SyncReasonName(reason);
    CloudDecision decision = CloudDecision::Skip;
    bool applied = false;
    CloudSyncOutcome outcome = CloudSyncOutcome::Completed;

    FirestoreSaveLoad::LoadResult load = co_await _io.LoadAsync(uid);
    if (load.failed) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::LoadFailed);
    const DocumentMap* doc = load.doc ? &*load.doc : nullptr;
    const DocumentMap noDocument;
    const DocumentMap& cloud = doc ? *doc : noDocument;

    bool switched = false;
    if (reason == SyncReason::Login) {
        switched = IsUserSwitched(uid);
        if (switched) {
            platform::Debug::LogWarning(
                "[CloudSync:Login] Detected USER SWITCH => wipe local synced keys. lastUid=" + GetLastCloudUid() +
                " -> uid=" + uid);
            AccountResetService::WipeLocalProgress();
        }
        if (IsCloudEmpty(doc)) {
            if (switched) ReinitializeGame(true);
            const bool written = co_await Push(uid);
            // Stored even when the write failed: the device's data now belongs to this account.
            SetLastCloudUid(uid);
            platform::Debug::Log("[CloudSync:Login] Cloud empty => PUSH local baseline to cloud. uid=" + uid);
            co_return CloudSyncResult(CloudDecision::UseLocal, switched,
                                      written ? CloudSyncOutcome::Completed : CloudSyncOutcome::WriteFailed);
        }
        if (switched) {
            decision = CloudDecision::UseCloud;
            platform::Debug::Log("[CloudSync:" + reasonName + "] uid=" + uid + " Đổi user id nên lấy từ cloud về");
        }
    }

    if (!switched) {
        const int32_t localLevel = GetLocalLevel();
        const int64_t localTicks = LocalSaveClock::Get();
        const int32_t cloudLevel = GetCloudLevel(cloud);
        const int64_t cloudTicks = GetCloudTicks(cloud);
        decision = CloudConflictResolver::Resolve(localLevel, localTicks, cloudLevel, cloudTicks);
        platform::Debug::Log("[CloudSync:" + reasonName + "] uid=" + uid + " local(L=" + std::to_string(localLevel) +
                             ",T=" + std::to_string(localTicks) + ") cloud(L=" + std::to_string(cloudLevel) +
                             ",T=" + std::to_string(cloudTicks) + ") => " + CloudDecisionName(decision));
    }

    switch (reason) {
        case SyncReason::Boot:
            if (decision == CloudDecision::UseCloud) {
                if (SceneChanger::BootCloudApplyGateOpen()) {
                    platform::Debug::Log("[BootCloud] APPLY cloud SUCCESS (gate still open)");
                    ApplyCloudToLocal(cloud);
                    applied = true;
                } else {
                    platform::Debug::Log("[BootCloud] SKIP apply cloud (gate CLOSED - entered game)");
                }
            }
            break;
        case SyncReason::Login:
            if (decision == CloudDecision::UseLocal) {
                if (!co_await Push(uid)) outcome = CloudSyncOutcome::WriteFailed;
            } else if (decision == CloudDecision::UseCloud) {
                ApplyCloudToLocal(cloud);
                applied = true;
            }
            SetLastCloudUid(uid);
            break;
        case SyncReason::SaveTrigger:
            if (decision == CloudDecision::Skip && !_pushPendingUid.empty() && _pushPendingUid == uid) {
                // The rule sees nothing new, but the last push never reached the cloud.
                platform::Debug::Log("[CloudSync:SaveTrigger] uid=" + uid +
                                     " last push did not reach the cloud => PUSH again");
                decision = CloudDecision::UseLocal;
            }
            if (decision == CloudDecision::UseLocal && !co_await Push(uid)) outcome = CloudSyncOutcome::WriteFailed;
            break;
    }
    co_return CloudSyncResult(decision, applied, outcome);
}

// ---- applying a cloud copy ----

void CloudSyncService::ApplyCloudToLocal(const DocumentMap& cloudDoc) {
    const DocumentMap* data = TryGetDataMap(cloudDoc);
    if (!data) return;
    platform::DeviceStore* store = Store();
    if (!store) {
        platform::Debug::LogError("[CloudSync] No device store: the cloud copy is not applied");
        return;
    }

    if (IsLegacyCampaignSegment(*data)) {
        platform::Debug::Log("[CampaignSegment] Legacy cloud detected. Clear temporary segment id before migration.");
        store->DeleteKey(SaveCloudKeys::CampaignSegmentId);
        store->DeleteKey(SaveCloudKeys::CampaignSegmentName);
    }
    // A copy without the flag was made by a player who never bought no-ads. A null counts as
    // absent: the write-back below skips nulls and would leave this device's flag in force.
    if (!HasNonNull(*data, SaveCloudKeys::NoAd)) store->SetInt(SaveCloudKeys::NoAd, 0);
    // A stale local event payload does not survive a restore.
    for (const std::string& id : EventIds::All()) {
        const std::string key = SaveCloudKeys::EventPayloadPrefix + id;
        if (!HasNonNull(*data, key)) store->DeleteKey(key);
    }
    if (!HasNonNull(*data, SaveCloudKeys::DataMigrationVersions)) store->DeleteKey(SaveCloudKeys::DataMigrationVersions);

    // Logs each key that does not convert (key, type and reason; never the value) and goes on.
    CloudSnapshotBuilder::WriteBackAll(*data);

    LocalSaveClock::Set(GetCloudTicks(cloudDoc));
    try {
        if (AfterStoreRewritten) AfterStoreRewritten();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[CloudSync] Card album not applied: ") + e.what());
    }
    if (!store->Flush()) platform::Debug::LogError("[CloudSync] The applied cloud copy could not be saved to the device");
    DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
    ReinitializeGame(false);
}

void CloudSyncService::ReinitializeGame(bool newGame) {
    if (SceneChanger* entry = SceneChanger::Instance()) {
        entry->InitForSyncCloud(newGame);
        return;
    }
    platform::Debug::LogWarning("[CloudSync] No entry scene: only the runtime records are reloaded");
    ReloadRuntimeDataFromPrefs();
}

Registry<std::string, CloudSyncService::ReloadStep>& CloudSyncService::ReloadSteps() {
    static Registry<std::string, ReloadStep> steps = [] {
        Registry<std::string, ReloadStep> own("CloudSyncService reload steps");
        own.Add("GameData", &GameData::Load, 0);
        own.Add("MiniGameData1", &MiniGameData1::Load, 10);
        // Kit values whose key the restore removed drop the value remembered from before it.
        own.Add("KitVariableRegistry", &KitVariableRegistry::ResetAll, 30);
        // The segment's spend averages are worked out from the restored history.
        own.Add("UserSegmentUtils", &UserSegmentUtils::LoadAvgCoinSpendTierData, 70);
        return own;
    }();
    return steps;
}

void CloudSyncService::ReloadRuntimeDataFromPrefs() {
    ReloadSteps().ForEach([](const std::string& name, const ReloadStep& step) { RunGuarded(name.c_str(), step); });
}

// ---- the last synced account ----

std::string CloudSyncService::GetLastCloudUid() {
    platform::DeviceStore* store = Store();
    return store ? store->GetString(LastCloudUidKey, "") : std::string();
}

void CloudSyncService::SetLastCloudUid(const std::optional<std::string>& uid) {
    platform::DeviceStore* store = Store();
    if (!store) return;
    store->SetString(LastCloudUidKey, uid.value_or(""));
    if (!store->Flush()) platform::Debug::LogError("[CloudSync] The last synced account could not be saved");
}

bool CloudSyncService::IsUserSwitched(std::string_view uid) {
    const std::string last = GetLastCloudUid();
    return !last.empty() && last != uid;
}

// ---- the rule's inputs ----

const DocumentMap* CloudSyncService::TryGetDataMap(const DocumentMap& cloudDoc) {
    const DocumentValue* data = cloudDoc.Find(CloudSnapshotBuilder::dataParam);
    return data && data->IsMap() ? &data->AsMap() : nullptr;
}

bool CloudSyncService::IsCloudEmpty(const DocumentMap* cloudDoc) {
    if (!cloudDoc || cloudDoc->Empty()) return true;
    const DocumentMap* data = TryGetDataMap(*cloudDoc);
    return !data || data->Empty();
}

int32_t CloudSyncService::GetLocalLevel() {
    if (GameData* data = GameData::Instance()) return data->level;
    platform::DeviceStore* store = Store();
    if (!store || !store->HasKey(GameData::Key)) return 1;
    const std::string text = store->GetString(GameData::Key, "");
    if (text.empty()) return 1;
    try {
        return platform::JsonUtility::FromJson<PlayerLevelProbe>(text).level;
    } catch (const std::exception&) {
        return 1;
    }
}

int32_t CloudSyncService::GetCloudLevel(const DocumentMap& cloudDoc) {
    const DocumentMap* data = TryGetDataMap(cloudDoc);
    if (!data) return -1;
    const DocumentValue* record = data->Find(SaveCloudKeys::GameData);
    if (!record || !record->IsText() || record->AsText().empty()) return -1;
    // A text that is no player record throws: the sync ends with that error, changing nothing.
    return platform::JsonUtility::FromJson<PlayerLevelProbe>(record->AsText()).level;
}

int64_t CloudSyncService::GetCloudTicks(const DocumentMap& cloudDoc) {
    const DocumentValue* ticks = cloudDoc.Find(CloudSnapshotBuilder::updatedAtUtcTicks);
    if (!ticks || ticks->IsNull()) return 0;
    try {
        return CloudSnapshotBuilder::ToInt64(*ticks);
    } catch (const std::exception&) {
        return 0;
    }
}
