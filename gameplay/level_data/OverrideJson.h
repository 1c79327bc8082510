#pragma once
// Token reads shared by the remote level-override parsers. Only a token of the integer type is an
// integer: "1.0" is a float token and fails, as do strings and numbers beyond 32 bits.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace OverrideJson {

using Json = platform::OrderedJson;

inline std::optional<int32_t> ReadInt32(const Json& token) {
    if (token.is_number_unsigned()) {
        const uint64_t value = token.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    if (token.is_number_integer()) {
        const int64_t value = token.get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    return std::nullopt;
}

// The member of an object, or none (also when the token is not an object).
inline const Json* Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

// The token as compact JSON, or "thiếu" when it is absent.
inline std::string CompactOrMissing(const Json* token) {
    return token ? platform::CompactText(*token) : std::string("thiếu");
}

// Blank: missing, empty or only whitespace.
inline bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos;
}

}  // namespace OverrideJson
