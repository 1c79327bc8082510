#pragma once
// The document model: free-form JSON the game reads by hand (remote configs, server replies).
// Include this only where documents are used; plain records use Record.h, which stays light.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using JsonDocument = nlohmann::json;
// Keeps members in the order they were inserted or parsed.
using OrderedJson = nlohmann::ordered_json;

// Texts nested deeper than this are refused by the parse helpers below, so that walking or
// printing a document can never run out of stack.
inline constexpr int kMaxJsonDepth = 512;

// Parses a whole text; never throws. On failure answers nullopt and, if asked, says why.
std::optional<JsonDocument> TryParseJson(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> TryParseOrderedJson(std::string_view text, std::string* error = nullptr);

// Reads a settings file that may hold secrets: none when no regular file is there; a file that is
// not a JSON object logs an error with `tag`, the path and the parser's reason (never the content)
// and answers none.
std::optional<JsonDocument> LoadSettingsObject(const std::filesystem::path& path, std::string_view tag);

// Compact text of a (sub-)document. Strings that are not valid UTF-8 get U+FFFD instead of throwing.
std::string CompactText(const JsonDocument& value);
std::string CompactText(const OrderedJson& value);

// Typed reads of a member of an object. Each answers nullopt when the value is not an object, the
// member is missing, or the member has another JSON type:
//  - TryGetInt64: integers only (not 1.5, not 1.0, not true), within int64 range;
//  - TryGetDouble: any number, integers included;
//  - TryGetBool: true/false only (not 0/1);
//  - TryGetString: strings only (not numbers, not null).
std::optional<int64_t> TryGetInt64(const JsonDocument& object, std::string_view member);
std::optional<double> TryGetDouble(const JsonDocument& object, std::string_view member);
std::optional<bool> TryGetBool(const JsonDocument& object, std::string_view member);
std::optional<std::string> TryGetString(const JsonDocument& object, std::string_view member);

std::optional<int64_t> TryGetInt64(const OrderedJson& object, std::string_view member);
std::optional<double> TryGetDouble(const OrderedJson& object, std::string_view member);
std::optional<bool> TryGetBool(const OrderedJson& object, std::string_view member);
std::optional<std::string> TryGetString(const OrderedJson& object, std::string_view member);

}  // namespace platform
