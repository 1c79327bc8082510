#pragma once
// Device-store helpers shared by the card collection's saved data (internal to events/cards).
#include <string>

namespace platform {
class DeviceStore;
}

namespace cards_detail {

// The current engine's device store; nullptr when there is no engine or no store.
platform::DeviceStore* Store();

// Keeps an unreadable saved text under prefix + unix seconds (plus "_n" when taken), flushed,
// so that nothing overwrites it; answers the key used.
std::string KeepAside(platform::DeviceStore& store, const std::string& prefix, const std::string& text);

}  // namespace cards_detail
