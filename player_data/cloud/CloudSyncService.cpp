#include "player_data/cloud/CloudSyncService.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "framework/bases/SceneChanger.h"
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Time.h"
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

// The purchase side of a stored player record: its ledger of granted transactions, each entry
// "<transaction id> <product id>" or, saved before the product was kept, the bare id.
struct PurchaseLedger {
    std::vector<std::string> processedIapTransactions;
};
PLATFORM_RECORD(PurchaseLedger, processedIapTransactions)

PurchaseLedger ReadStoredLedger(platform::DeviceStore& store) {
    PurchaseLedger ledger;
    const std::string text = store.HasKey(GameData::Key) ? store.GetString(GameData::Key, "") : std::string();
    if (text.empty()) return ledger;
    try {
        platform::JsonUtility::FromJsonOverwrite(text, ledger);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[CloudSync] The device's purchase ledger cannot be read: ") + e.what());
        return {};
    }
    return ledger;
}

// The transaction id and the product of a ledger entry ("" for a bare id).
std::pair<std::string, std::string> SplitEntry(const std::string& entry) {
    const std::size_t space = entry.find(' ');
    if (space == std::string::npos) return {entry, {}};
    return {entry.substr(0, space), entry.substr(space + 1)};
}

// Every purchase of the device's ledger that the restored record lacks is granted again, once
// (the grant records its transaction, so a second restore finds it), or, when it cannot be, its
// id joins the restored ledger so a redelivery grants nothing twice.
bool MergePurchaseLedger(const PurchaseLedger& device) {
    GameData* record = GameData::Instance();
    if (!record || device.processedIapTransactions.empty()) return false;
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(device.processedIapTransactions.size());
    for (const std::string& entry : device.processedIapTransactions) entries.push_back(SplitEntry(entry));
    // A full restored ledger has dropped its oldest entries: the device's ids older than the
    // oldest one both hold were dropped there, not missed.
    std::size_t first = 0;
    if (record->ProcessedIapTransactions().size() >= GameData::MaxProcessedIapTransactions) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (record->IsIapTransactionProcessed(entries[i].first)) {
                first = i;
                break;
            }
        }
    }
    std::vector<std::pair<std::string, std::string>> missing;
    for (std::size_t i = first; i < entries.size(); ++i)
        if (!entries[i].first.empty() && !record->IsIapTransactionProcessed(entries[i].first))
            missing.push_back(entries[i]);
    for (const auto& [id, product] : missing) {
        bool granted = false;
        if (!product.empty() && CloudSyncService::RegrantPurchase) {
            try {
                granted = CloudSyncService::RegrantPurchase(product, id);
            } catch (const std::exception& e) {
                platform::Debug::LogError("[CloudSync] Granting " + product + " (transaction " + id +
                                          ") again failed: " + e.what());
            }
        }
        GameData* live = GameData::Instance();
        if (!live) break;
        if (granted) {
            platform::Debug::Log("[CloudSync] The cloud copy lacked the purchase of " + product + " (transaction " + id +
                                 "): granted it again");
        } else {
            platform::Debug::LogWarning("[CloudSync] The cloud copy lacked transaction " + id + " (" +
                                        (product.empty() ? std::string("its product was not recorded") : product) +
                                        "): not granted again, its id is kept");
        }
        if (!live->IsIapTransactionProcessed(id)) live->RecordIapTransaction(id, product);
    }
    return !missing.empty();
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
        case CloudSyncOutcome::Suspended: return "Suspended";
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
    DocumentMap snapshot = CloudSnapshotBuilder::BuildFirestoreData();
    const int64_t ticks = GetCloudTicks(snapshot);
    // Cleared before the write: a save made while it is on its way marks the device again.
    LocalSaveClock::SetUnsyncedChanges(false);
    const bool written = co_await _io.SaveAsync(uid, std::move(snapshot));
    if (written) {
        if (IsPushPending(uid)) SetPushPending("");
        MarkSynced(ticks, LocalSaveClock::HasUnsyncedChanges());
    } else {
        LocalSaveClock::SetUnsyncedChanges(true);
        SetPushPending(uid);
    }
    // Kept across a restart: a push that did not reach the cloud goes at the next launch.
    if (platform::DeviceStore* store = Store(); store && !store->Flush())
        platform::Debug::LogError("[CloudSync] The push state could not be saved to the device");
    co_return written;
}

platform::Task<CloudSyncResult> CloudSyncService::SyncAsync(std::string uid, SyncReason reason) {
    const CloudSyncResult result = co_await SyncCore(uid, reason);
    SyncFinished.Invoke(reason, result);
    co_return result;
}

platform::Task<bool> CloudSyncService::SuspendAsync(double timeoutSeconds) {
    ++_suspended;
    ++_epoch;
    if (_running) {
        const double deadline = platform::Time::unscaledTimeAsDouble() + timeoutSeconds;
        co_await platform::WaitUntil{
            [this, deadline] { return !_running || platform::Time::unscaledTimeAsDouble() >= deadline; }};
    }
    co_return !_running;
}

void CloudSyncService::Resume() {
    if (_suspended > 0) --_suspended;
}

platform::Task<CloudSyncResult> CloudSyncService::SyncCore(const std::string& uid, SyncReason reason) {
    if (uid.empty()) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::NotSignedIn);
    if (_suspended > 0) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Suspended);
    if (_running) co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::AlreadyRunning);
    _running = true;
    // Cleared however the sync ends: an error, or the engine destroying the waiting task.
    struct RunningMark {
        bool& running;
        ~RunningMark() { running = false; }
    } mark{_running};
    const uint64_t epoch = _epoch;

    const std::string reasonName = SyncReasonName(reason);
    CloudDecision decision = CloudDecision::Skip;
    bool applied = false;
    bool pushed = false;
    CloudSyncOutcome outcome = CloudSyncOutcome::Completed;
    const auto result = [&] {
        CloudSyncResult r(decision, applied, outcome);
        r.Pushed = pushed;
        return r;
    };
    const auto push = [&]() -> platform::Task<bool> {
        const bool written = co_await Push(uid);
        pushed = pushed || written;
        co_return written;
    };

    FirestoreSaveLoad::LoadResult load = co_await _io.LoadAsync(uid);
    if (_epoch != epoch) {
        // The saved game is being deleted: what this sync read is about to go.
        platform::Debug::Log("[CloudSync:" + reasonName + "] uid=" + uid + " dropped: the saved game is being deleted");
        co_return CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Suspended);
    }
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
            const bool written = co_await push();
            // Stored even when the write failed: the device's data now belongs to this account.
            SetLastCloudUid(uid);
            platform::Debug::Log("[CloudSync:Login] Cloud empty => PUSH local baseline to cloud. uid=" + uid);
            decision = CloudDecision::UseLocal;
            applied = switched;
            outcome = written ? CloudSyncOutcome::Completed : CloudSyncOutcome::WriteFailed;
            co_return result();
        }
        if (switched) {
            decision = CloudDecision::UseCloud;
            platform::Debug::Log("[CloudSync:" + reasonName + "] uid=" + uid + " Đổi user id nên lấy từ cloud về");
        }
    }

    // The local copy holds saves the cloud never received although the rule would replace it.
    bool keepLocal = false;
    if (!switched) {
        const int32_t localLevel = GetLocalLevel();
        const int64_t localTicks = LocalSaveClock::Get();
        const int32_t cloudLevel = GetCloudLevel(cloud);
        const int64_t cloudTicks = GetCloudTicks(cloud);
        decision = CloudConflictResolver::Resolve(localLevel, localTicks, cloudLevel, cloudTicks);
        platform::Debug::Log("[CloudSync:" + reasonName + "] uid=" + uid + " local(L=" + std::to_string(localLevel) +
                             ",T=" + std::to_string(localTicks) + ") cloud(L=" + std::to_string(cloudLevel) +
                             ",T=" + std::to_string(cloudTicks) + ") => " + CloudDecisionName(decision));
        // The stamps cannot be trusted when the cloud still holds this device's last push, yet the
        // device's later saves are stamped before it (the clock was set back): those saves are
        // the newer progress, and a restore would drop them.
        const int64_t synced = GetSyncedTicks();
        if (decision == CloudDecision::UseCloud && localLevel == cloudLevel && synced != 0 && cloudTicks == synced &&
            localTicks < synced && LocalSaveClock::HasUnsyncedChanges()) {
            platform::Debug::LogWarning("[CloudSync:" + reasonName + "] uid=" + uid +
                                        " the cloud holds this device's last push and the device saved since, "
                                        "stamped behind it (clock set back) => UseLocal");
            decision = CloudDecision::UseLocal;
            keepLocal = true;
        }
    }
    // A push that did not reach the cloud goes at the next sync of its account, whatever the
    // occasion, unless the cloud copy wins.
    const bool owed = keepLocal || IsPushPending(uid);

    switch (reason) {
        case SyncReason::Boot:
            if (decision == CloudDecision::UseCloud) {
                if (SceneChanger::BootCloudApplyGateOpen()) {
                    platform::Debug::Log("[BootCloud] APPLY cloud SUCCESS (gate still open)");
                    if (ApplyCloudToLocal(cloud) && !co_await push()) outcome = CloudSyncOutcome::WriteFailed;
                    applied = true;
                } else {
                    platform::Debug::Log("[BootCloud] SKIP apply cloud (gate CLOSED - entered game)");
                }
            } else if (owed) {
                platform::Debug::Log("[BootCloud] PUSH the local copy the cloud never received");
                decision = CloudDecision::UseLocal;
                if (!co_await push()) outcome = CloudSyncOutcome::WriteFailed;
            }
            break;
        case SyncReason::Login:
            if (decision == CloudDecision::Skip && owed) decision = CloudDecision::UseLocal;
            if (decision == CloudDecision::UseLocal) {
                if (!co_await push()) outcome = CloudSyncOutcome::WriteFailed;
            } else if (decision == CloudDecision::UseCloud) {
                if (ApplyCloudToLocal(cloud) && !co_await push()) outcome = CloudSyncOutcome::WriteFailed;
                applied = true;
            }
            SetLastCloudUid(uid);
            break;
        case SyncReason::SaveTrigger:
            if (decision == CloudDecision::Skip && owed) {
                // The rule sees nothing new, but the last push never reached the cloud.
                platform::Debug::Log("[CloudSync:SaveTrigger] uid=" + uid +
                                     " last push did not reach the cloud => PUSH again");
                decision = CloudDecision::UseLocal;
            }
            if (decision == CloudDecision::UseLocal && !co_await push()) outcome = CloudSyncOutcome::WriteFailed;
            break;
    }
    co_return result();
}

// ---- applying a cloud copy ----

bool CloudSyncService::ApplyCloudToLocal(const DocumentMap& cloudDoc) {
    const DocumentMap* data = TryGetDataMap(cloudDoc);
    if (!data) return false;
    platform::DeviceStore* store = Store();
    if (!store) {
        platform::Debug::LogError("[CloudSync] No device store: the cloud copy is not applied");
        return false;
    }
    // What this device granted for purchases, read before the cloud copy replaces it.
    const PurchaseLedger deviceLedger = ReadStoredLedger(*store);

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

    const int64_t cloudTicks = GetCloudTicks(cloudDoc);
    LocalSaveClock::Set(cloudTicks);
    // The device now holds the cloud copy: nothing of it is owed to the cloud.
    MarkSynced(cloudTicks, false);
    SetPushPending("");
    try {
        if (AfterStoreRewritten) AfterStoreRewritten();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[CloudSync] Card album not applied: ") + e.what());
    }
    if (!store->Flush()) platform::Debug::LogError("[CloudSync] The applied cloud copy could not be saved to the device");
    DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
    ReinitializeGame(false);
    return MergePurchaseLedger(deviceLedger);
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

// ---- what the cloud has received ----

bool CloudSyncService::IsPushPending(const std::string& uid) {
    platform::DeviceStore* store = Store();
    return store && !uid.empty() && store->GetString(PushPendingUidKey, "") == uid;
}

void CloudSyncService::SetPushPending(const std::string& uid) {
    platform::DeviceStore* store = Store();
    if (!store) return;
    if (uid.empty()) {
        store->DeleteKey(PushPendingUidKey);
    } else {
        store->SetString(PushPendingUidKey, uid);
    }
}

void CloudSyncService::MarkSynced(int64_t ticks, bool unsyncedChanges) {
    platform::DeviceStore* store = Store();
    if (!store) return;
    store->SetString(SyncedTicksKey, std::to_string(ticks));
    LocalSaveClock::SetUnsyncedChanges(unsyncedChanges);
}

bool CloudSyncService::HasUnsyncedChanges() {
    return LocalSaveClock::HasUnsyncedChanges();
}

int64_t CloudSyncService::GetSyncedTicks() {
    platform::DeviceStore* store = Store();
    if (!store) return 0;
    const std::string text = store->GetString(SyncedTicksKey, "0");
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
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
