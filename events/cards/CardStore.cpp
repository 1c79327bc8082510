/*
 * Finds the current device store and files a text under a key that is not yet taken.
 */
#include "events/cards/CardStore.h"

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"

namespace cards_detail {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

std::string KeepAside(platform::DeviceStore& store, const std::string& prefix, const std::string& text) {
    const std::string base = prefix + std::to_string(platform::DateTime::UtcNow().ToUnixTimeSeconds());
    std::string key = base;
    // With "p100" taken it tries "p100_1", then "p100_2", so two calls within one second keep both
    // texts.
    for (int n = 1; store.HasKey(key); ++n) key = base + "_" + std::to_string(n);
    store.SetString(key, text);
    store.Flush();
    return key;
}

}  // namespace cards_detail
