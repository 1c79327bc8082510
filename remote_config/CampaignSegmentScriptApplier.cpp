/*
 * Overrides stored remote values with those of a segment's script. Each member is matched to its
 * row in the default table, and the row's type, not the JSON type, decides how the value is
 * converted and stored. Conversion helpers throw on a value that does not fit; Apply catches this
 * per key, so one bad value leaves the others unaffected. Both a device store and a manager must
 * exist before the call, or nothing is written.
 */
#include "remote_config/CampaignSegmentScriptApplier.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Unicode.h"
#include "remote_config/FirebaseManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Strings are taken verbatim, without trimming; other values become their JSON text, so true is
// stored as "true" in a STRING row.
std::string TextOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Any non-zero number is true, even 0.5. Texts must be "true" or "false" in any letter case, so
// the text "1" throws.
bool ToBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        std::string text = platform::Unicode::Trim(value.get<std::string>());
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    throw std::invalid_argument("not a boolean: " + value.dump());
}

// Truncated toward zero like a fetched NUMBER; out of the 32-bit range is refused, not wrapped.
int32_t ToInt32(const Json& value) {
    double number = 0;
    if (value.is_boolean()) {
        number = value.get<bool>() ? 1 : 0;
    } else if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        std::string text = platform::Unicode::Trim(value.get<std::string>());
        size_t used = 0;
        try {
            number = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole text must be used up: "12.9" passes, while "12abc" stops after two characters
        // and is refused. A failed std::stod leaves 0 used and ends here as well.
        if (text.empty() || used != text.size()) throw std::invalid_argument("not a number: " + text);
    } else {
        throw std::invalid_argument("not a number: " + value.dump());
    }
    // The test precedes the cast, since casting an out-of-range double is undefined. The open
    // bounds allow for truncation: 2147483647.9 still becomes 2147483647, while 2147483648 is
    // refused. NaN fails both comparisons.
    if (!(number > -2147483649.0 && number < 2147483648.0))
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(std::trunc(number));
}

}  // namespace

int CampaignSegmentScriptApplier::Apply(std::string_view scriptDetailJson) {
    if (platform::Unicode::IsNullOrWhiteSpace(scriptDetailJson)) return 0;
    Json detail;
    try {
        detail = Json::parse(scriptDetailJson);
        // Thrown inside the try so that a wrong root and broken JSON share one error line and the
        // result 0.
        if (!detail.is_object()) throw std::invalid_argument("the script is not a JSON object");
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[CampaignSegment] Parse script failed: ") + e.what());
        return 0;
    }
    auto* store = platform::Engine::CurrentStore();
    FirebaseManager* manager = FirebaseManager::Instance();
    if (!store || !manager) {
        platform::Debug::LogError("[CampaignSegment] Parse script failed: no device store or remote values");
        return 0;
    }
    int written = 0;
    for (const auto& [key, value] : detail.items()) {
        if (key.empty()) continue;
        // A null does not erase anything: the value already stored under the key stays.
        if (value.is_null()) {
            platform::Debug::LogWarning("[CampaignSegment] Skip null value. Key: " + key);
            continue;
        }
        const RemoteConfigData* row = manager->GetRemoteConfigData(key);
        if (!row) {
            platform::Debug::LogWarning("[CampaignSegment] Remote Config key not found: " + key);
            continue;
        }
        try {
            switch (row->Type) {
                case RemoteConfigData::DATA_TYPE::STRING:
                    store->SetString(key, TextOf(value));
                    break;
                case RemoteConfigData::DATA_TYPE::BOOLEAN:
                    store->SetInt(key, ToBool(value) ? 1 : 0);
                    break;
                case RemoteConfigData::DATA_TYPE::NUMBER:
                    store->SetInt(key, ToInt32(value));
                    break;
                default:
                    platform::Debug::LogWarning("[CampaignSegment] Unsupported Remote Config type. Key: " + key +
                                                ", Type: " + std::to_string(static_cast<int>(row->Type)));
                    // Inside the switch this continues the loop over the keys, so an unsupported
                    // type is not counted as written.
                    continue;
            }
        } catch (const std::exception& e) {
            // Keys written before the failure keep their new values; there is no rollback.
            platform::Debug::LogError("[CampaignSegment] Apply key failed " + key + ": " + e.what());
            continue;
        }
        ++written;
        platform::Debug::Log("[CampaignSegment] Override " + key + " = " + TextOf(value));
    }
    // One flush after the loop covers all keys, and a script that changed nothing causes none.
    if (written > 0) store->Flush();
    return written;
}
