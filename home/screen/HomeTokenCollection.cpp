/*
 * Holds at most one set of parts in a function-local static, built on first use; a second Register
 * is refused and leaves the first set untouched.
 */
#include "home/screen/HomeTokenCollection.h"

#include <optional>
#include <utility>

#include "platform/engine/Debug.h"

namespace {

std::optional<HomeTokenCollectionParts>& Slot() {
    static std::optional<HomeTokenCollectionParts> parts;
    return parts;
}

}  // namespace

namespace HomeTokenCollection {

const HomeTokenCollectionParts* Registered() {
    // The pointer leads into the slot itself, so it is valid only until Unregister.
    return Slot() ? &*Slot() : nullptr;
}

bool Register(HomeTokenCollectionParts parts) {
    if (Slot()) {
        platform::Debug::LogError("HomeTokenCollection: the token collection's parts are already registered");
        return false;
    }
    Slot() = std::move(parts);
    return true;
}

void Unregister() {
    Slot().reset();
}

}  // namespace HomeTokenCollection
