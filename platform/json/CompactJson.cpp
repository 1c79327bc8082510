#include "platform/json/CompactJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/json/Json.h"

namespace platform {

void AppendJsonText(std::string& out, std::string_view text) {
    // Printable ASCII other than the quote and the backslash is written as it stands; any other
    // text (escapes, UTF-8, bytes that are not UTF-8) goes through the document's own writer.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e || c == '"' || c == '\\') {
            out += CompactText(OrderedJson(std::string(text)));
            return;
        }
    }
    out += '"';
    out.append(text);
    out += '"';
}

void AppendJsonInteger(std::string& out, int64_t value) {
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 64> buffer;
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), end);
}

}  // namespace platform
