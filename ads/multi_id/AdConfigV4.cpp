/*
 * Turns the remote V4 ad configuration, a JSON object, into typed fields and answers queries on
 * its id4 settings and eCPM threshold. UpdateConfig takes the remote text, and DeserializeConfig
 * maps its keys through the Fields table to readers that convert the value or throw. A throw drops
 * the whole text; the default from the resource table takes its place, or the struct's initial
 * values if that fails too. The getters go through CurrentConfig, which loads the default when
 * nothing is stored yet. The threshold stays as JSON text and is parsed again at each query.
 */
#include "ads/multi_id/AdConfigV4.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "platform/text/NumberFormat.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_RemoteConfig.h"
#include "remote_config/CV_Utils.h"

namespace NewSDKV4 {

namespace {

using Json = platform::OrderedJson;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Being noreturn lets the readers below end in this call instead of a return. Thrown from a Fields
// setter, the exception leaves DeserializeConfig too, so one bad value rejects the whole
// configuration.
[[noreturn]] void ConversionError(std::string_view key, const Json& value, std::string_view type) {
    throw std::runtime_error("Error converting value " + platform::CompactText(value) + " to type '" +
                             std::string(type) + "'. Path '" + std::string(key) + "'.");
}

// Invariant float text: blanks around it, a sign, a decimal point and an exponent; no thousands
// separators; a value that is not finite is not taken.
bool ParseFloatText(std::string_view text, float& value) {
    // Parsed into a local first, so value keeps what the caller put there when the text is
    // refused; TryReadFloat relies on this for its 0.
    float parsed = 0;
    if (!platform::TryParseSingle(text, parsed, platform::NumberStyles::Float)) return false;
    if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Numbers read the way a lenient JSON mapper reads them into typed fields: numbers, and texts that
// hold one. null leaves the field as it is (its empty value).
float ReadFloat(std::string_view key, const Json& value) {
    if (value.is_number()) return static_cast<float>(value.get<double>());
    if (value.is_string()) {
        float parsed = 0;
        if (ParseFloatText(value.get<std::string>(), parsed)) return parsed;
    }
    ConversionError(key, value, "float");
}

int32_t ReadInt(std::string_view key, const Json& value) {
    double number = 0;
    if (value.is_number_integer()) {
        const auto wide = value.get<int64_t>();
        if (wide >= INT32_MIN && wide <= INT32_MAX) return static_cast<int32_t>(wide);
    } else if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= INT32_MAX) return static_cast<int32_t>(value.get<uint64_t>());
    } else if (value.is_number_float()) {
        number = value.get<double>();
        // Only whole numbers within range pass: 3.0 gives 3, while 3.5 falls through to the error
        // and is not rounded.
        if (std::floor(number) == number && number >= INT32_MIN && number <= INT32_MAX)
            return static_cast<int32_t>(number);
    } else if (value.is_string()) {
        int32_t parsed = 0;
        if (platform::TryParseInt32(value.get<std::string>(), parsed)) return parsed;
    }
    ConversionError(key, value, "int");
}

bool ReadBool(std::string_view key, const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // A number other than 0 is true, but a text must spell the word: " TRUE " is true, while the
    // text "1" throws.
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        const std::string word = Lower(Trim(value.get<std::string>()));
        if (word == "true") return true;
        if (word == "false") return false;
    }
    ConversionError(key, value, "bool");
}

std::string ReadText(std::string_view key, const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Lets v4_id4_enable be written without quotes: false becomes the text "false" and 0 becomes
    // "0", both of which IsId4EnabledForMode takes as off.
    if (value.is_number() || value.is_boolean()) return platform::CompactText(value);
    ConversionError(key, value, "string");
}

template <class T, class ReadOne>
std::optional<std::vector<T>> ReadList(std::string_view key, const Json& value, ReadOne readOne) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) ConversionError(key, value, "list");
    std::vector<T> out;
    out.reserve(value.size());
    // A null inside the list is not skipped: readOne refuses it, so [1, null] throws, whereas null
    // in place of the list gives none.
    for (const Json& item : value) out.push_back(readOne(key, item));
    return out;
}

using Setter = std::function<void(GameConfigDataV4&, std::string_view, const Json&)>;

// The setter holds a pointer to a member and applies it to the config being filled. A null writes
// nothing, so the field keeps its initial value, or the value from an earlier spelling of the same
// key.
template <class Field>
Setter FloatField(Field field) {
    return [field](GameConfigDataV4& c, std::string_view k, const Json& v) {
        if (!v.is_null()) c.*field = ReadFloat(k, v);
    };
}
template <class Field>
Setter IntField(Field field) {
    return [field](GameConfigDataV4& c, std::string_view k, const Json& v) {
        if (!v.is_null()) c.*field = ReadInt(k, v);
    };
}
template <class Field>
Setter BoolField(Field field) {
    return [field](GameConfigDataV4& c, std::string_view k, const Json& v) {
        if (!v.is_null()) c.*field = ReadBool(k, v);
    };
}
// Unlike the scalar fields above, a list is assigned even for null, which clears it to none.
template <class Field>
Setter FloatListField(Field field) {
    return [field](GameConfigDataV4& c, std::string_view k, const Json& v) {
        c.*field = ReadList<float>(k, v, ReadFloat);
    };
}

// Lower-case key -> how the field takes its value.
const std::unordered_map<std::string, Setter>& Fields() {
    using C = GameConfigDataV4;
    // Built once, on first use. DeserializeConfig lower-cases the incoming key before the lookup,
    // so an entry here with a capital letter would never match: UeCPM_mul in the JSON is found as
    // uecpm_mul.
    static const std::unordered_map<std::string, Setter> fields = {
        {"bid_high_id1_cache_ad_0", FloatField(&C::bid_high_id1_cache_ad_0)},
        {"bid_high_id2_cache_ad_0", FloatField(&C::bid_high_id2_cache_ad_0)},
        {"bid_high_id3_cache_ad_0", FloatField(&C::bid_high_id3_cache_ad_0)},
        {"bid_high_id1_cache_ad_1", FloatField(&C::bid_high_id1_cache_ad_1)},
        {"bid_high_id2_cache_ad_1", FloatField(&C::bid_high_id2_cache_ad_1)},
        {"bid_high_id3_cache_ad_1", FloatField(&C::bid_high_id3_cache_ad_1)},
        {"retry_multiplier_down_id1_cache_ad_0", FloatListField(&C::retry_multiplier_down_id1_cache_ad_0)},
        {"retry_multiplier_down_id2_cache_ad_0", FloatListField(&C::retry_multiplier_down_id2_cache_ad_0)},
        {"retry_multiplier_down_id3_cache_ad_0", FloatListField(&C::retry_multiplier_down_id3_cache_ad_0)},
        {"retry_multiplier_down_id1_cache_ad_1", FloatListField(&C::retry_multiplier_down_id1_cache_ad_1)},
        {"retry_multiplier_down_id2_cache_ad_1", FloatListField(&C::retry_multiplier_down_id2_cache_ad_1)},
        {"retry_multiplier_down_id3_cache_ad_1", FloatListField(&C::retry_multiplier_down_id3_cache_ad_1)},
        {"default_retry_multiplier_down_id1", FloatField(&C::default_retry_multiplier_down_id1)},
        {"default_retry_multiplier_down_id2", FloatField(&C::default_retry_multiplier_down_id2)},
        {"default_retry_multiplier_down_id3", FloatField(&C::default_retry_multiplier_down_id3)},
        {"reload_timing",
         [](C& c, std::string_view k, const Json& v) { c.reload_timing = ReadList<int32_t>(k, v, ReadInt); }},
        {"reload_count_id1", IntField(&C::reload_count_id1)},
        {"reload_count_id2", IntField(&C::reload_count_id2)},
        {"reload_count_id3", IntField(&C::reload_count_id3)},
        {"cache_ad_size", IntField(&C::cache_ad_size)},
        {"uecpm_mul", FloatField(&C::UeCPM_mul)},
        {"uecpm_save", BoolField(&C::UeCPM_save)},
        {"swap_ecpm_rw", BoolField(&C::Swap_ecpm_rw)},
        {"time_to_backup_inter", FloatField(&C::Time_to_backup_inter)},
        {"time_to_backup_rw", FloatField(&C::Time_to_backup_rw)},
        {"v4_ecpm_threshold",
         [](C& c, std::string_view, const Json& v) {
             // The value is kept as JSON text whatever its type, since both a number and an object
             // are accepted. Its content is checked only when the threshold is queried, so a bad
             // one does not reject the other fields.
             if (v.is_null()) c.v4_ecpm_threshold.reset();
             else c.v4_ecpm_threshold = platform::CompactText(v);
         }},
        {"v4_max_ecpm_save",
         [](C& c, std::string_view k, const Json& v) {
             if (v.is_null()) c.v4_max_ecpm_save.reset();
             else c.v4_max_ecpm_save = ReadBool(k, v);
         }},
        {"v4_id4_enable",
         [](C& c, std::string_view k, const Json& v) {
             if (v.is_null()) c.v4_id4_enable.reset();
             else c.v4_id4_enable = ReadText(k, v);
         }},
        {"v4_id4_request_gap", FloatField(&C::v4_id4_request_gap)},
        {"v4_id4_reload_count", IntField(&C::v4_id4_reload_count)},
    };
    return fields;
}

std::optional<Json> ParseToken(std::string_view text) {
    auto doc = platform::TryParseOrderedJson(text);
    return doc;
}

// A member of an object by name in any letter case; the last one written wins, as for the record.
const Json* FindMember(const Json& object, std::string_view name) {
    const Json* found = nullptr;
    const std::string wanted = Lower(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (Lower(it.key()) == wanted) found = &it.value();
    return found;
}

// Missing or null members keep the struct's initial values. A wrong type throws, so one bad
// country entry loses the default threshold as well: {"defaultThreshold": 2, "countries": ["VN"]}
// ends as a resolved threshold of 0.
EcpmThresholdConfigV4 ConvertThreshold(const Json& object) {
    EcpmThresholdConfigV4 config;
    if (const Json* d = FindMember(object, "defaultThreshold"); d && !d->is_null())
        config.defaultThreshold = ReadFloat("defaultThreshold", *d);
    if (const Json* list = FindMember(object, "countries"); list && !list->is_null()) {
        if (!list->is_array()) ConversionError("countries", *list, "list");
        config.countries.emplace();
        for (const Json& entry : *list) {
            if (entry.is_null()) {
                config.countries->push_back(std::nullopt);
                continue;
            }
            if (!entry.is_object()) ConversionError("countries", entry, "CountryEcpmThresholdV4");
            CountryEcpmThresholdV4 country;
            if (const Json* code = FindMember(entry, "countryCode"); code && !code->is_null())
                country.countryCode = ReadText("countryCode", *code);
            if (const Json* t = FindMember(entry, "threshold"); t && !t->is_null())
                country.threshold = ReadFloat("threshold", *t);
            config.countries->push_back(std::move(country));
        }
    }
    return config;
}

// No trimming takes place: "vn" equals "VN", but "VN " does not.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool AdConfigV4::EnableNewSDKV4() {
    return CV_Data::GetBoolData(EnableNewSDKV4Key);
}

const GameConfigDataV4& AdConfigV4::CurrentConfig() {
    // The default is loaded only when nothing is stored, so an update that came first is not
    // overwritten. The reference shows the stored object, which a later UpdateConfig or
    // ResetForTests changes.
    if (!_currentConfig) InitDefaultConfig();
    return *_currentConfig;
}

bool AdConfigV4::MaxEcpmSave() {
    return CurrentConfig().v4_max_ecpm_save.value_or(true);
}

// Unset, empty and all-blank text mean "on"; other text comes back trimmed and in lower case,
// which the comparisons in IsId4EnabledForMode need.
std::string AdConfigV4::Id4Enable() {
    const auto& raw = CurrentConfig().v4_id4_enable;
    if (!raw) return "on";
    std::string value = Lower(Trim(*raw));
    return value.empty() ? "on" : value;
}

float AdConfigV4::Id4RequestGap() {
    const float gap = CurrentConfig().v4_id4_request_gap;
    return gap > 0 ? gap : 2.0f;
}

bool AdConfigV4::IsId4EnabledForMode(AdModeV4 mode) {
    const std::string value = Id4Enable();
    if (value == "off" || value == "false" || value == "0") return false;
    if (value == "high") return mode == AdModeV4::HighEcpm;
    if (value == "low") return mode == AdModeV4::LowEcpm;
    // Any other word, a misspelt one included, leaves it on whatever the mode.
    return true;
}

// None and an empty code are stored alike, and both make ResolvedEcpmThreshold skip the country
// list. The text is copied, so the caller's view may end after the call.
void AdConfigV4::SetCountryCode(std::optional<std::string_view> countryCode) {
    countryCode_ = countryCode ? std::string(*countryCode) : std::string();
}

std::optional<EcpmThresholdConfigV4> AdConfigV4::EcpmThresholdConfig() {
    const auto& raw = CurrentConfig().v4_ecpm_threshold;
    if (!raw) return std::nullopt;
    auto token = ParseToken(*raw);
    // A bare number is a legal value too, but not one for this method: the empty result sends
    // ResolvedEcpmThreshold on to TryReadFloat.
    if (!token || !token->is_object()) return std::nullopt;
    try {
        return ConvertThreshold(*token);
    } catch (const std::exception& e) {
        CV_Utils::Log(std::string("Loi doc v4_ecpm_threshold, bo qua nguong theo country: ") + e.what(),
                      platform::LogType::Warning);
        return std::nullopt;
    }
}

// Tries the object form first, then the bare number. With a default of 2 and an entry VN at 5,
// country "vn" gives 5 and "US" gives 2; the first matching entry wins. A bare 1.5 applies
// whatever the country, a bare -1 gives 0, and so does a missing or unreadable value.
float AdConfigV4::ResolvedEcpmThreshold() {
    if (auto config = EcpmThresholdConfig()) {
        if (countryCode_.empty() || !config->countries) return config->defaultThreshold;
        for (const auto& entry : *config->countries) {
            if (entry && EqualsIgnoreCase(entry->countryCode, countryCode_)) return entry->threshold;
        }
        return config->defaultThreshold;
    }
    const auto& raw = CurrentConfig().v4_ecpm_threshold;
    float value = 0;
    if (raw && TryReadFloat(*raw, value)) return value < 0 ? 0.0f : value;
    return 0;
}

bool AdConfigV4::TryReadFloat(std::string_view jsonToken, float& value) {
    value = 0;
    auto token = ParseToken(jsonToken);
    if (!token) return false;
    if (token->is_number()) {
        // A number beyond single precision would put every country in one mode: not taken.
        const auto number = static_cast<float>(token->get<double>());
        if (!std::isfinite(number)) return false;
        value = number;
        return true;
    }
    if (token->is_string()) return ParseFloatText(token->get<std::string>(), value);
    return false;
}

void AdConfigV4::UpdateConfig(std::string_view jsonFromFirebase) {
    // Counts each call, including those with empty or broken text that end in the default.
    ++updates_;
    if (jsonFromFirebase.empty()) {
        InitDefaultConfig();
        return;
    }
    try {
        // Parsed before the stored config, flag and text change. On failure the catch installs the
        // default and does not keep the previous remote config, even if that one was good.
        GameConfigDataV4 parsed = DeserializeConfig(jsonFromFirebase);
        _currentConfig = std::move(parsed);
        isDefault_ = false;
        text_ = std::string(jsonFromFirebase);
        CV_Utils::Log("Da cap nhat Remote Config V4 moi thanh cong!", platform::LogType::Log);
    } catch (const std::exception& e) {
        InitDefaultConfig();
        CV_Utils::Log(std::string("Loi parse JSON V4 tu Firebase, dung cau hinh default: ") + e.what(),
                      platform::LogType::Warning);
    }
}

void AdConfigV4::InitDefaultConfig() {
    _currentConfig = LoadDefaultConfig();
    isDefault_ = true;
    // Goes with isDefault_: the raw text is kept only for an accepted remote config.
    text_.clear();
}

// Does not pass on a parse failure: missing, empty or broken default text is logged as an error
// and the struct's initial values are returned, so InitDefaultConfig still has a config to store.
GameConfigDataV4 AdConfigV4::LoadDefaultConfig() {
    const std::optional<std::string> text = GetDefaultConfigJson();
    if (!text || text->empty()) {
        CV_Utils::Log("Khong tim thay default config cho new_sdk_v4_configs trong RemoteConfig/RemoteConfigData.",
                      platform::LogType::Error);
        return {};
    }
    try {
        return DeserializeConfig(*text);
    } catch (const std::exception& e) {
        CV_Utils::Log(std::string("Loi parse default JSON cua new_sdk_v4_configs: ") + e.what(),
                      platform::LogType::Error);
        return {};
    }
}

// The table is searched in order and the first row with the key wins; its text may be empty, which
// LoadDefaultConfig treats as missing.
std::optional<std::string> AdConfigV4::GetDefaultConfigJson() {
    CV_RemoteConfig::EnsureRegistered();
    const CV_RemoteConfig* table = platform::Resources::Load<CV_RemoteConfig>(RemoteConfigResourcePath);
    if (!table || table->Data().empty()) return std::nullopt;
    for (const RemoteConfigData& row : table->Data())
        if (row.VariableName == SDKV4ConfigKey) return row.DefaultValue;
    return std::nullopt;
}

GameConfigDataV4 AdConfigV4::DeserializeConfig(std::string_view json) {
    std::string error;
    auto doc = platform::TryParseOrderedJson(json, &error);
    if (!doc) throw std::runtime_error(error.empty() ? std::string("malformed JSON") : error);
    if (doc->is_null()) throw std::runtime_error("Config JSON V4 deserialize ra null.");
    if (!doc->is_object())
        throw std::runtime_error("Cannot deserialize the current JSON value " + platform::CompactText(*doc) +
                                 " into GameConfigDataV4: an object is required.");
    // Starts from a new object, so a key absent from this text takes its initial value, not the
    // one from the previous update. Keys are applied in document order and unknown ones are
    // ignored: {"Cache_Ad_Size": "3", "x": 1} sets cache_ad_size to 3 and nothing else.
    GameConfigDataV4 config;
    const auto& fields = Fields();
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        auto field = fields.find(Lower(it.key()));
        if (field != fields.end()) field->second(config, it.key(), it.value());
    }
    return config;
}

// The next CurrentConfig call loads the default again. The update counter is not cleared and keeps
// counting.
void AdConfigV4::ResetForTests() {
    _currentConfig.reset();
    countryCode_.clear();
    isDefault_ = true;
    text_.clear();
}

}  // namespace NewSDKV4
