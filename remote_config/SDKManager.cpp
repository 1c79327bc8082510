#include "remote_config/SDKManager.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/json/CompactJson.h"
#include "platform/services/Services.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/FirebaseManager.h"

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::vector<platform::AnalyticsParameter> SDKManager::ConvertParameters(const TrackingParameters& parameters) {
    std::vector<platform::AnalyticsParameter> out;
    out.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        // Named copies: older compilers do not let lambdas capture structured bindings.
        const auto& name = parameter.first;
        const auto& value = parameter.second;
        out.push_back(std::visit(
            Overloaded{
                [&](std::monostate) { return platform::AnalyticsParameter(name, std::string()); },
                [&](int32_t v) { return platform::AnalyticsParameter(name, v); },
                [&](int64_t v) { return platform::AnalyticsParameter(name, v); },
                [&](float v) { return platform::AnalyticsParameter(name, v); },
                [&](double v) { return platform::AnalyticsParameter(name, v); },
                [&](const platform::Decimal& v) { return platform::AnalyticsParameter(name, v.ToDouble()); },
                [&](bool v) { return platform::AnalyticsParameter(name, std::string(v ? "True" : "False")); },
                [&](const std::string& v) { return platform::AnalyticsParameter(name, v); },
            },
            value));
    }
    return out;
}

namespace {

// As a document writes it: a parameter named twice keeps its first place and its last value.
std::string ToJsonDocument(const TrackingParameters& parameters) {
    // ordered_json keeps the parameters in the order given, as the event sends them.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        const auto& name = parameter.first;
        const auto& value = parameter.second;
        std::visit(Overloaded{
                       [&](std::monostate) { json[name] = nullptr; },
                       [&](const platform::Decimal& v) { json[name] = v.ToDouble(); },
                       [&](const auto& v) { json[name] = v; },
                   },
                   value);
    }
    // A text that is not valid UTF-8 must not cost the event: it is written with replacements.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool HasRepeatedName(const TrackingParameters& parameters) {
    for (size_t i = 1; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].first == parameters[j].first) return true;
    return false;
}

}  // namespace

std::string SDKManager::ToJson(const TrackingParameters& parameters) {
    // Every event logs its parameters: the text is written directly, the same bytes as the
    // document's (numbers as doubles where the document holds them so: floats, decimals).
    if (HasRepeatedName(parameters)) return ToJsonDocument(parameters);
    std::string out = "{";
    for (const auto& parameter : parameters) {
        if (out.size() > 1) out += ',';
        platform::AppendJsonText(out, parameter.first);
        out += ':';
        std::visit(Overloaded{
                       [&](std::monostate) { out += "null"; },
                       [&](int32_t v) { platform::AppendJsonInteger(out, v); },
                       [&](int64_t v) { platform::AppendJsonInteger(out, v); },
                       [&](float v) { platform::AppendJsonNumber(out, static_cast<double>(v)); },
                       [&](double v) { platform::AppendJsonNumber(out, v); },
                       [&](const platform::Decimal& v) { platform::AppendJsonNumber(out, v.ToDouble()); },
                       [&](bool v) { out += v ? "true" : "false"; },
                       [&](const std::string& v) { platform::AppendJsonText(out, v); },
                   },
                   parameter.second);
    }
    out += '}';
    return out;
}

void SDKManager::AddTrackingEvent(std::string_view name, const TrackingParameters& parameters) {
    platform::Debug::Log("[TrackingEvent] " + std::string(name) + ": " + ToJson(parameters));
    // The properties go out (or into the pending map) before the event they describe.
    if (RefreshUserProperties) RefreshUserProperties();
    FirebaseManager::LogEvent(name, ConvertParameters(parameters));
}

void SDKManager::AddTrackingEvent(std::string_view name) {
    FirebaseManager::LogEvent(name);
    LogUtils::Log("[TrackingEvent] " + std::string(name), platform::Color::blue());
}

void SDKManager::PushAFEvent(std::string_view name) {
    try {
        platform::Services::Attribution().LogInAppEvent(name, {});
    } catch (const std::exception& e) {
        // A refused in-app event must not stop the game code that reported it.
        platform::Debug::LogError(e.what());
        return;
    }
    CV_Utils::Log("af_sendEvent " + std::string(name), platform::LogType::Log);
}

void SDKManager::PushAFEvent(std::string_view name, const platform::AttributionValues& values) {
    try {
        platform::Services::Attribution().LogInAppEvent(name, values);
    } catch (const std::exception& e) {
        platform::Debug::LogError(e.what());
    }
}
