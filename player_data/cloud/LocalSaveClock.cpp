/*
 * Keeps the time of the last local save and an unsynced flag as two separate device-store entries.
 * TouchUtcNow updates both, while Set moves only the time, so a restore has to clear the flag
 * itself. Nothing here flushes; that is left to the caller.
 */
#include "player_data/cloud/LocalSaveClock.h"

#include <charconv>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"

namespace {
platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}
}  // namespace

int64_t LocalSaveClock::Get() {
    auto* store = Store();
    if (!store) return 0;
    std::string text = store->GetString(LocalSaveTicks, "0");
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits: "12x", an empty text and an overflowing value
    // all read as 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void LocalSaveClock::Set(int64_t utcTicks) {
    if (auto* store = Store()) store->SetString(LocalSaveTicks, std::to_string(utcTicks));
}

void LocalSaveClock::TouchUtcNow() {
    auto* store = Store();
    if (!store) return;
    store->SetString(LocalSaveTicks, std::to_string(platform::DateTime::UtcNow().Ticks()));
    // Written only when it changes: almost every save touches the clock.
    if (store->GetInt(UnsyncedChanges, 0) != 1) store->SetInt(UnsyncedChanges, 1);
}

bool LocalSaveClock::HasUnsyncedChanges() {
    auto* store = Store();
    return store && store->GetInt(UnsyncedChanges, 0) == 1;
}

void LocalSaveClock::SetUnsyncedChanges(bool changed) {
    if (auto* store = Store()) store->SetInt(UnsyncedChanges, changed ? 1 : 0);
}
