/*
 * Keeps one record as JSON text under a single device key, so a later Load gives back what the
 * last Save wrote. Both directions ask for the current store on every call and do nothing without
 * one. Load answers a missing store, an empty text and a parse exception alike with an empty
 * optional, so the caller has one case to handle.
 */
#include "gameplay/level_data/LevelBalanceOverrideSnapshot.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Format.h"

std::optional<LevelBalanceOverrideSnapshot> LevelBalanceOverrideSnapshot::Load() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return std::nullopt;
    const std::string text = store->GetString(Key, "");
    if (text.empty()) return std::nullopt;
    // Any exception type is caught, so malformed text costs a warning and the stored text stays
    // until the next Save.
    try {
        return platform::JsonUtility::FromJson<LevelBalanceOverrideSnapshot>(text);
    } catch (...) {
        // Treated as absent: this load writes a fresh one over it.
        platform::Debug::LogWarning("[LevelBalance] stored snapshot is unreadable (" +
                                    platform::ExceptionMessage(std::current_exception()) + "), ignored");
        return std::nullopt;
    }
}

void LevelBalanceOverrideSnapshot::Save(const LevelBalanceOverrideSnapshot& snapshot) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(Key, platform::JsonUtility::ToJson(snapshot));
    // A retry after a restart must find the balance of the first load.
    store->Flush();
}

std::string LevelBalanceOverrideSnapshot::ToString() const {
    return platform::Format("level={0} prefab={1} hasEntry={2} version={3}", orderLevel, prefabName, hasEntry,
                            version);
}
