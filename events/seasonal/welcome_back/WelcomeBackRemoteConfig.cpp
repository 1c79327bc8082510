#include "events/seasonal/welcome_back/WelcomeBackRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/json/Json.h"

namespace {

constexpr int64_t kLeastDays = 1;
constexpr int64_t kMostDays = 36500;

}  // namespace

WelcomeBackRemoteConfig WelcomeBackRemoteConfig::ParseOrKeep(const std::string& raw,
                                                             const WelcomeBackRemoteConfig& previous) {
    const bool blank =
        std::all_of(raw.begin(), raw.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    if (blank) return previous;
    const std::optional<platform::JsonDocument> document = platform::TryParseJson(raw);
    if (!document || !document->is_object()) return previous;
    // Exact JSON types only: a switch written "true" or 1, or days written 7.0 or "7", is a typing
    // mistake in the served value, and the settings in force are safer than a guess.
    const std::optional<bool> enabled = platform::TryGetBool(*document, "enabled");
    const std::optional<int64_t> days = platform::TryGetInt64(*document, "min_offline_days");
    if (!enabled || !days || *days < kLeastDays || *days > kMostDays) return previous;
    return WelcomeBackRemoteConfig{*enabled, static_cast<int32_t>(*days)};
}

std::string WelcomeBackRemoteConfig::ToJson() const {
    return platform::JsonUtility::ToJson(*this);
}
