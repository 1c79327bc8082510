/*
 * Builds the ordered list of named values that an analytics event sends, and converts such a list
 * to and from JSON text. The AddParam overloads all end in Add, which refuses a repeated key and
 * returns the builder so that calls can be chained. A list can also start from JSON, where
 * FromJson walks the members and FromJsonValue picks the kind for each value; text that can't be
 * used is logged and gives an empty list.
 */
#include "analytics/MetricoveParam.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/engine/Debug.h"

namespace {

using Json = nlohmann::ordered_json;

TrackingValue FromJsonValue(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return std::monostate{};
        case Json::value_t::boolean:
            return value.get<bool>();
        // A number that fits stays an int32_t; a larger one becomes a double, which is exact only
        // up to 2^53.
        case Json::value_t::number_integer: {
            const auto number = value.get<int64_t>();
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(number);
            return static_cast<double>(number);
        }
        // The parser gives integers without a minus sign this type, so an ordinary 5 arrives here
        // and -5 above. 3000000000 exceeds the int32_t range and becomes a double.
        case Json::value_t::number_unsigned: {
            const auto number = value.get<uint64_t>();
            if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(number);
            return static_cast<double>(number);
        }
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::string:
            return value.get<std::string>();
        // The array [1, 2] becomes the text "[1,2]". The replace handler substitutes invalid
        // UTF-8, where the default one would throw.
        default:
            // Arrays and objects have no parameter kind of their own; their text is kept.
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace

MetricoveParam MetricoveParam::Create(std::string_view json) {
    MetricoveParam builder;
    builder.parameters_ = FromJson(json);
    return builder;
}

MetricoveParam& MetricoveParam::AddParam(std::string key, int32_t value) {
    return Add(std::move(key), value);
}

MetricoveParam& MetricoveParam::AddParam(std::string key, float value) {
    return Add(std::move(key), value);
}

MetricoveParam& MetricoveParam::AddParam(std::string key, double value) {
    return Add(std::move(key), value);
}

MetricoveParam& MetricoveParam::AddParam(std::string key, const platform::Decimal& value) {
    return Add(std::move(key), value);
}

MetricoveParam& MetricoveParam::AddParam(std::string key, std::string value) {
    return Add(std::move(key), std::move(value));
}

MetricoveParam& MetricoveParam::Add(std::string key, TrackingValue value) {
    // Keys are compared exactly, so "level" and "Level" are two keys. The check comes before the
    // insertion, so the list is unchanged when this throws.
    for (const auto& parameter : parameters_)
        if (parameter.first == key) throw std::invalid_argument("MetricoveParam: the key \"" + key + "\" is already present");
    parameters_.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::string MetricoveParam::ToJson() const {
    return SDKManager::ToJson(parameters_);
}

TrackingParameters MetricoveParam::FromJson(std::string_view json) {
    TrackingParameters out;
    Json parsed;
    try {
        parsed = Json::parse(json);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[MetricoveParam] the parameters are no JSON: ") + e.what());
        return out;
    }
    // Valid JSON such as [1] or 5 parses without an error but has no names to use as keys.
    if (!parsed.is_object()) {
        platform::Debug::LogError("[MetricoveParam] the parameters are no JSON object");
        return out;
    }
    out.reserve(parsed.size());
    // ordered_json keeps the members in the order of the text; a name given twice keeps its
    // first place, as the sends would never repeat one.
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        bool present = false;
        for (const auto& parameter : out) present = present || parameter.first == it.key();
        if (!present) out.emplace_back(it.key(), FromJsonValue(it.value()));
    }
    return out;
}
