// The services' flat reader of outside JSON objects (remote values files and endpoint answers,
// service answers): key -> value text. A refused text says why. An accepted object's entries are
// read again, the same, from the object rebuilt out of them; and a value given as a nested
// object, array or number is compact JSON text that parses again to itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = platform::detail::ParseFlatJsonObject(text, &error);
    if (!entries) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const auto document = platform::TryParseOrderedJson(text);
    FUZZ_CHECK(document && document->is_object());
    FUZZ_CHECK(entries->size() == document->size());

    // The same object printed and read again gives the same entries.
    const auto again = platform::detail::ParseFlatJsonObject(platform::CompactText(*document), &error);
    FUZZ_CHECK_MSG(again.has_value(), "the printed object is refused: %s", error.c_str());
    FUZZ_CHECK(*again == *entries);

    size_t index = 0;
    for (const auto& [key, value] : *entries) {
        const auto& original = (*document)[key];
        ++index;
        if (!value) {
            FUZZ_CHECK(original.is_null());
            continue;
        }
        if (original.is_string()) {
            FUZZ_CHECK(*value == original.get<std::string>());
        } else if (original.is_boolean()) {
            FUZZ_CHECK(*value == (original.get<bool>() ? "true" : "false"));
        } else {
            // Numbers, objects and arrays: their text is JSON for the same value.
            const auto reread = platform::TryParseOrderedJson(*value);
            FUZZ_CHECK_MSG(reread.has_value(), "value text of \"%s\" does not parse: %s", key.c_str(), value->c_str());
            FUZZ_CHECK_MSG(*reread == original, "value text of \"%s\" reads as another value: %s", key.c_str(),
                           value->c_str());
            FUZZ_CHECK(platform::CompactText(*reread) == *value);
        }
    }
    FUZZ_CHECK(index == entries->size());
    return 0;
}
