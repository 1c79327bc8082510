/*
 * Keeps the matched campaign rule in the device store as a resolved flag, an id and a name, with
 * no copy in memory. Each call fetches the current store again, so the readers see what Resolve
 * wrote. The flag set by Resolve makes later calls return false, while the migration needs that
 * flag set and the id blank.
 */
#include "remote_config/CampaignSegmentService.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Unicode.h"

bool CampaignSegmentService::IsResolved() {
    auto* store = platform::Engine::CurrentStore();
    return store && store->GetInt(ResolvedKey, 0) == 1;
}

std::string CampaignSegmentService::CurrentSegmentId() {
    auto* store = platform::Engine::CurrentStore();
    return store ? platform::Unicode::Trim(store->GetString(IdKey, "")) : std::string();
}

std::string CampaignSegmentService::CurrentSegmentName() {
    auto* store = platform::Engine::CurrentStore();
    return store ? platform::Unicode::Trim(store->GetString(NameKey, "")) : std::string();
}

bool CampaignSegmentService::Resolve(const CampaignSegmentMatch* match) {
    // Without a store IsResolved is false, so that case passes here and reaches the logged error
    // below.
    if (!match || IsResolved()) return false;
    const std::string id = platform::Unicode::Trim(match->Id);
    if (id.empty()) return false;
    auto* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("[CampaignSegment] No device store; segment " + id + " not resolved.");
        return false;
    }
    const std::string name = platform::Unicode::Trim(match->SegmentName);
    // All three values are stored before the event is raised, so a listener that reads the service
    // back gets the new segment.
    store->SetInt(ResolvedKey, 1);
    store->SetString(IdKey, id);
    store->SetString(NameKey, name);
    store->Flush();
    platform::Debug::Log("[CampaignSegment] Resolved id: " + id + ", name: " + name +
                         ", script key: " + std::to_string(match->ScriptKey));
    CampaignSegmentMatch resolved{id, name, match->ScriptKey};
    OnSegmentResolved.Invoke(resolved);
    return true;
}

bool CampaignSegmentService::MigrateLegacySegmentIdIfNeeded() {
    auto* store = platform::Engine::CurrentStore();
    if (!store || !IsResolved() || !CurrentSegmentId().empty()) return false;
    // A missing integer gives "0", the same text as DefaultSegmentId. The id is then no longer
    // blank, so a second call returns false.
    const std::string id = std::to_string(store->GetInt(LegacySegmentKey, 0));
    store->SetString(IdKey, id);
    store->Flush();
    platform::Debug::Log("[CampaignSegment] Migrated legacy segment value to id: " + id);
    return true;
}
