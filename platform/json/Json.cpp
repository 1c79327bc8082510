/*
 * Turns JSON text into documents and reads typed members back out, with failures answered as
 * nullopt. The work sits in templates written once for both document types, and the public
 * functions at the end only pick the type. A text first passes a depth scan, then the library's
 * parser, whose exception becomes an optional error message. The settings loader goes through the
 * same parse and also requires an object at the top. The typed reads share one member lookup and
 * never convert between JSON types, except that integers also read as doubles.
 */
#include "platform/json/Json.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

// Deepest nesting of a text, counting brackets outside strings. Stops early past the limit.
bool NestedTooDeeply(std::string_view text) {
    // A stray closer takes this below zero and undercounts what follows, but the parser stops at
    // that closer or earlier, so such a text is still refused.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so the quote in \" does not end the string and
                // the brackets after it stay uncounted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 512 open brackets pass; the 513th is refused.
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

template <class Document>
std::optional<Document> TryParse(std::string_view text, std::string* error) {
    // Scanned before parsing, so no document is ever built from a text that is too deep.
    if (NestedTooDeeply(text)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Document::parse(text.begin(), text.end());
    } catch (const typename Document::exception& failure) {
        if (error) {
            // Drop the library's "[json.exception.parse_error.101] " tag.
            std::string message = failure.what();
            if (auto tagEnd = message.find("] ");
                message.starts_with("[json.") && tagEnd != std::string::npos)
                message.erase(0, tagEnd + 2);
            *error = std::move(message);
        }
        return std::nullopt;
    }
}

// Answers a pointer into the object itself, valid only while that object lives unchanged. Null
// covers both a non-object and a missing member.
template <class Document>
const Document* Member(const Document& object, std::string_view member) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(member);
    return found == object.end() ? nullptr : &*found;
}

template <class Document>
std::optional<int64_t> GetInt64(const Document& object, std::string_view member) {
    const Document* value = Member(object, member);
    if (value == nullptr) return std::nullopt;
    // Must come before the integer test, which is also true for unsigned values:
    // 9223372036854775808 would otherwise come back negative.
    if (value->is_number_unsigned()) {
        const auto raw = value->template get<uint64_t>();
        if (raw > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(raw);
    }
    // Negative integers arrive here. The parser stores 1.0, and integers too large for 64 bits, as
    // floats, so those answer nullopt.
    if (value->is_number_integer()) return value->template get<int64_t>();
    return std::nullopt;
}

template <class Document>
std::optional<double> GetDouble(const Document& object, std::string_view member) {
    const Document* value = Member(object, member);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    // Integers beyond 2^53 may round: 9007199254740993 reads as 9007199254740992.
    return value->template get<double>();
}

template <class Document>
std::optional<bool> GetBool(const Document& object, std::string_view member) {
    const Document* value = Member(object, member);
    if (value == nullptr || !value->is_boolean()) return std::nullopt;
    return value->template get<bool>();
}

template <class Document>
std::optional<std::string> GetString(const Document& object, std::string_view member) {
    const Document* value = Member(object, member);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->template get_ref<const std::string&>();
}

}  // namespace

std::optional<JsonDocument> LoadSettingsObject(const std::filesystem::path& path, std::string_view tag) {
    std::error_code ec;
    // With the error code, a failed lookup answers false instead of throwing, so a missing file
    // gives nullopt without a log line.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty or unopenable file leaves the text empty, which then fails to parse and is logged
    // below.
    text << in.rdbuf();
    std::string why;
    std::optional<JsonDocument> document = TryParseJson(text.str(), &why);
    // Valid JSON of another type, such as [1], also ends here; the reason is then empty and the
    // log leaves out the parentheses.
    if (!document || !document->is_object()) {
        // The reason only: the file holds secrets.
        Debug::LogError(std::string(tag) + " settings file unreadable: " + path.string() +
                        (why.empty() ? std::string() : " (" + why + ")"));
        return std::nullopt;
    }
    return document;
}

std::optional<JsonDocument> TryParseJson(std::string_view text, std::string* error) {
    return TryParse<JsonDocument>(text, error);
}

std::optional<OrderedJson> TryParseOrderedJson(std::string_view text, std::string* error) {
    return TryParse<OrderedJson>(text, error);
}

std::string CompactText(const JsonDocument& value) {
    // Indent -1 keeps everything on one line without spaces, as in {"a":1}, and false leaves
    // non-ASCII characters unescaped.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CompactText(const OrderedJson& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<int64_t> TryGetInt64(const JsonDocument& object, std::string_view member) {
    return GetInt64(object, member);
}
std::optional<double> TryGetDouble(const JsonDocument& object, std::string_view member) {
    return GetDouble(object, member);
}
std::optional<bool> TryGetBool(const JsonDocument& object, std::string_view member) {
    return GetBool(object, member);
}
std::optional<std::string> TryGetString(const JsonDocument& object, std::string_view member) {
    return GetString(object, member);
}

// Ordered documents keep members in a list searched from the front, so each read costs time in
// proportion to the member count.
std::optional<int64_t> TryGetInt64(const OrderedJson& object, std::string_view member) {
    return GetInt64(object, member);
}
std::optional<double> TryGetDouble(const OrderedJson& object, std::string_view member) {
    return GetDouble(object, member);
}
std::optional<bool> TryGetBool(const OrderedJson& object, std::string_view member) {
    return GetBool(object, member);
}
std::optional<std::string> TryGetString(const OrderedJson& object, std::string_view member) {
    return GetString(object, member);
}

}  // namespace platform
