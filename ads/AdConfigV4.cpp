/*
 * Installs a text only when it parses to a JSON object; anything else clears the stored text, so
 * the default flag and the text change together.
 */
#include "ads/AdConfigV4.h"

#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

void AdConfigV4::UpdateConfig(std::string_view json) {
    // Counted before the checks, so rejected and empty texts count too.
    ++updates_;
    if (json.empty()) {
        isDefault_ = true;
        text_.clear();
        return;
    }
    std::string error;
    auto doc = platform::TryParseJson(json, &error);
    if (!doc || !doc->is_object()) {
        platform::Debug::LogWarning("[AdConfigV4] The configuration does not parse, using the defaults: " +
                                    (doc ? std::string("not a JSON object") : error));
        isDefault_ = true;
        text_.clear();
        return;
    }
    isDefault_ = false;
    text_ = std::string(json);
}
