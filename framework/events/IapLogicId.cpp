/*
 * Names an id from a table, or by its number in a per-thread buffer that the next unlisted id
 * overwrites.
 */
#include "framework/events/IapLogicId.h"

#include <string>

namespace IapLogicIds {

std::string_view Name(IapLogicId id) {
    const auto value = static_cast<int32_t>(id);
    if (value >= 0 && value < Count) return Names[static_cast<size_t>(value)];
    thread_local std::string number;
    number = std::to_string(value);
    return number;
}

}  // namespace IapLogicIds
