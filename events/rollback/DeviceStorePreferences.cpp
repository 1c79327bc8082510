/*
 * Backs the rollback journal's preferences with the engine's device store, which is looked up anew
 * on each call. Reading tolerates a missing store and answers the default, while writing, flushing
 * and keeping text aside go through RequireStore and throw. SetString does not flush by itself, so
 * a journal write counts as stored after Save has returned.
 */
#include "events/rollback/DeviceStorePreferences.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

platform::DeviceStore& RequireStore() {
    auto* store = platform::Engine::CurrentStore();
    if (!store)
        throw platform::InvalidOperationException("No device store is open for the rollback journal.");
    return *store;
}

}  // namespace

std::string DeviceStorePreferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return defaultValue;
    // A row of another type would read as absent and be overwritten by the next save.
    std::string why;
    // This runs before HasKey, so a row that was moved away is judged by what is left under the
    // key, and the caller can get the default.
    const std::string moved = store->KeepAsideIfNotText(key, key + "_corrupt_", &why);
    if (!moved.empty()) {
        platform::Debug::LogWarning("[EventCycleRollback] The row \"" + key + "\" holds no text (" + why +
                                    "); kept it under \"" + moved + "\".");
    }
    if (!store->HasKey(key)) return defaultValue;
    return store->GetString(key, defaultValue);
}

void DeviceStorePreferences::SetString(const std::string& key, const std::string& value) {
    RequireStore().SetString(key, value);
}

void DeviceStorePreferences::TouchLocalSaveClock() {
    LocalSaveClock::TouchUtcNow();
}

void DeviceStorePreferences::Save() {
    if (!RequireStore().Flush()) {
        throw platform::IOException("The device store could not save the rollback journal.");
    }
}

std::string DeviceStorePreferences::KeepAside(const std::string& prefix, const std::string& text) {
    return RequireStore().KeepAside(prefix, text);
}
