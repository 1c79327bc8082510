#pragma once
// Configuration assets that are plain records: registered with the TypeRegistry so the resource
// folder builds them, their JSON read over the defaults (keys the file lacks keep them).
#include <string_view>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"

namespace platform {

// Registers T once per run (T has a PLATFORM_RECORD or PLATFORM_RECORD_FRIEND field table).
template <class T>
void EnsureRecordAssetRegistered() {
    static const bool registered = [] {
        TypeRegistry::Register<T>([](std::string_view json, Object& target) {
            JsonUtility::FromJsonOverwrite(json, static_cast<T&>(target));
        });
        return true;
    }();
    (void)registered;
}

}  // namespace platform
