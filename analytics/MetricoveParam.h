#pragma once
// The parameters of one analytics event, built in the order they are sent:
//
//   SDKManager::AddTrackingEvent("level_start",
//       MetricoveParam::Create().AddParam("level", 3).AddParam("play_type", "home").Parameters());
//
// Insertion order is the event's parameter order. Adding a name that is already present is an
// error of the map (std::invalid_argument naming the key): every sender uses fixed names, so a
// repeat is a programming fault and must not silently overwrite or reorder a parameter.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/Decimal.h"
#include "remote_config/SDKManager.h"

class MetricoveParam {
  public:
    // An empty builder.
    static MetricoveParam Create() { return MetricoveParam{}; }
    // A builder holding the members of a JSON object text in their order (integers that fit 32
    // bits as int32, other numbers as double, booleans as bool, null as no value, texts as text;
    // arrays and objects as their JSON text). Text that is no JSON object gives an empty builder
    // and a logged error.
    static MetricoveParam Create(std::string_view json);

    MetricoveParam& AddParam(std::string key, int32_t value);
    MetricoveParam& AddParam(std::string key, float value);
    MetricoveParam& AddParam(std::string key, double value);
    MetricoveParam& AddParam(std::string key, const platform::Decimal& value);
    MetricoveParam& AddParam(std::string key, std::string value);
    MetricoveParam& AddParam(std::string key, const char* value) { return AddParam(std::move(key), std::string(value)); }

    const TrackingParameters& Parameters() const { return parameters_; }
    TrackingParameters& Parameters() { return parameters_; }

    // The map as a JSON object text, members in order (the text the tracking log line shows).
    std::string ToJson() const;
    // The members of a JSON object text, in order (see Create(json)).
    static TrackingParameters FromJson(std::string_view json);

  private:
    MetricoveParam& Add(std::string key, TrackingValue value);
    TrackingParameters parameters_;
};
