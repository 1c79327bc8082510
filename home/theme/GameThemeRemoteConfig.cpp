/*
 * Turns the remote text into a config in stages: Parse drops blank text, TryParseJson checks the
 * syntax, and Read checks the shape and fills the fields. A wrong shape travels as a ShapeError up
 * to the catch in Parse, so the caller gets a whole config or nullopt, never a half-filled one.
 */
#include "home/theme/GameThemeRemoteConfig.h"

#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace {

using platform::JsonDocument;

// Thrown for JSON that parses but does not have the config's shape.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text member, or the default when the key is missing or null.
std::string ReadText(const JsonDocument& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw ShapeError(std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

// Checks only that the members are texts. A date such as "99-99" passes here and makes the window
// inactive later, when IsActiveAt fails to parse it.
GameThemeSchedule ReadSchedule(const JsonDocument& entry) {
    GameThemeSchedule schedule;
    schedule.theme_id = ReadText(entry, "theme_id");
    schedule.start_utc = ReadText(entry, "start_utc");
    schedule.end_utc = ReadText(entry, "end_utc");
    return schedule;
}

GameThemeRemoteConfig Read(const JsonDocument& document) {
    if (!document.is_object()) throw ShapeError("the value is not a JSON object");
    GameThemeRemoteConfig config;
    // A missing or null key leaves the switch at false, so the config still parses but no theme
    // resolves from it.
    if (const auto it = document.find("theme_system_enabled"); it != document.end() && !it->is_null()) {
        if (!it->is_boolean()) throw ShapeError("\"theme_system_enabled\" is not a boolean");
        config.theme_system_enabled = it->get<bool>();
    }
    if (const auto it = document.find("themes"); it != document.end() && !it->is_null()) {
        if (!it->is_array()) throw ShapeError("\"themes\" is not a list");
        for (const JsonDocument& entry : *it) {
            if (entry.is_null()) {
                config.themes.emplace_back(std::nullopt);
            } else if (entry.is_object()) {
                config.themes.emplace_back(ReadSchedule(entry));
            } else {
                // One bad entry rejects the whole config, including the windows already read.
                throw ShapeError("an entry of \"themes\" is not an object");
            }
        }
    }
    return config;
}

}  // namespace

std::optional<GameThemeRemoteConfig> GameThemeRemoteConfig::Parse(std::string_view text) {
    if (platform::Unicode::Trim(text).empty()) return std::nullopt;
    std::string error;
    const auto document = platform::TryParseJson(text, &error);
    if (!document) {
        platform::Debug::LogWarning("[GameTheme] Invalid remote config json: " + error);
        return std::nullopt;
    }
    // Catches std::exception and not just ShapeError, so an error thrown by the JSON library while
    // reading also ends in a warning and nullopt.
    try {
        return Read(*document);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[GameTheme] Cannot read remote config: ") + e.what());
        return std::nullopt;
    }
}
