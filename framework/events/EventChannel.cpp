/*
 * Registers the concrete channel types with the platform's type registry, giving each payload type
 * a reader that copies its test value out of the asset's JSON.
 */
#include "framework/events/EventChannel.h"

#include <string_view>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"

namespace Observer {

namespace {

// Reads the designer's test value; a file without one keeps the default.
template <class Channel, class Read>
void RegisterChannel(Read read) {
    platform::TypeRegistry::Register<Channel>([read](std::string_view json, platform::Object& target) {
        // Malformed JSON throws here, and a test value of the wrong kind throws in the reader
        // below.
        const auto doc = nlohmann::json::parse(json);
        if (auto it = doc.find("testValueOnly"); it != doc.end())
            read(*it, static_cast<Channel&>(target).testValueOnly);
    });
}

}  // namespace

void EnsureChannelTypesRegistered() {
    // The static initializer runs the registrations on the first call only, even when threads
    // race; later calls just pass over it.
    static const bool registered = [] {
        platform::TypeRegistry::Register<SimpleEvent>();
        RegisterChannel<BooleanEvent>([](const nlohmann::json& v, bool& out) { out = v.get<bool>(); });
        RegisterChannel<IntEvent>([](const nlohmann::json& v, int32_t& out) { out = v.get<int32_t>(); });
        RegisterChannel<Vector2IntEvent>([](const nlohmann::json& v, platform::Vector2Int& out) {
            // An absent component becomes 0, so {"x":3} gives (3, 0).
            out = platform::Vector2Int(v.value("x", 0), v.value("y", 0));
        });
        RegisterChannel<Vector3Event>([](const nlohmann::json& v, platform::Vector3& out) {
            out = platform::Vector3(v.value("x", 0.f), v.value("y", 0.f), v.value("z", 0.f));
        });
        return true;
    }();
    (void)registered;
}

}  // namespace Observer
