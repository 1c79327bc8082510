/*
 * Asks the engine for its store on every access, so a long-lived value keeps no pointer across
 * engine runs.
 */
#include "framework/kit/KitVariable.h"

#include <utility>

#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

KitVariable::KitVariable(std::string key) : key_(std::move(key)) {
    // The derived part is not built yet, so registering must only keep the pointer.
    KitVariableRegistry::Register(this);
}

KitVariable::~KitVariable() {
    KitVariableRegistry::Unregister(this);
}

bool KitVariable::HasKey() const {
    platform::DeviceStore* store = Store();
    // False without a store, so ResetAll then resets the value.
    return store && store->HasKey(key_);
}

platform::DeviceStore* KitVariable::Store() {
    return platform::Engine::CurrentStore();
}

void KitVariable::Flush(platform::DeviceStore& store) {
    store.Flush();
}
