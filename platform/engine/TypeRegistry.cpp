#include "platform/engine/TypeRegistry.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace platform {

TypeRegistry::TypeId TypeRegistry::IdOf(const std::type_info& type) {
    // Types are first met at static initialisation and on worker threads too.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, TypeId> ids;
    std::lock_guard lock(mutex);
    auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<TypeId>(ids.size() + 1));
    return it->second;
}

}  // namespace platform
