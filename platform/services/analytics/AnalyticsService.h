#pragma once
// The analytics backend as the game sees it: a dependency check that brings it up, events
// with text, 64-bit integer and double parameters, user properties and the session time-out.
// Every call is made on the main thread.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/Task.h"

namespace platform {

// The outcome of the backend's dependency check; only Available lets the backend be used.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// "Available", "UnavailableDisabled", ...: the name the game logs.
const char* DependencyStatusName(DependencyStatus status);

// One event parameter: a name and a text, a 64-bit integer or a double.
struct AnalyticsParameter {
    using Value = std::variant<std::string, int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter() = default;
    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text ? text : "")) {}
    template <std::integral I>
    requires(!std::is_same_v<I, bool>) AnalyticsParameter(std::string parameterName, I number)
        : name(std::move(parameterName)), value(static_cast<int64_t>(number)) {}
    template <std::floating_point F>
    AnalyticsParameter(std::string parameterName, F number)
        : name(std::move(parameterName)), value(static_cast<double>(number)) {}
    // The backend has no boolean parameters: send a text.
    AnalyticsParameter(std::string, bool) = delete;

    bool IsText() const { return std::holds_alternative<std::string>(value); }
    bool IsLong() const { return std::holds_alternative<int64_t>(value); }
    bool IsDouble() const { return std::holds_alternative<double>(value); }
    // The value; throws std::bad_variant_access for another kind.
    const std::string& Text() const { return std::get<std::string>(value); }
    int64_t Long() const { return std::get<int64_t>(value); }
    double Double() const { return std::get<double>(value); }

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;

    // Checks (and where it can, fixes) what the backend needs; answers the status. The
    // backend is ready once a check answered Available.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual bool IsReady() const = 0;
    // An identifier from the backend application's options (logged by the game).
    virtual std::string AppId() const = 0;

    // Sends one event. Throws ArgumentException for a name or parameter the backend refuses
    // and InvalidOperationException when the backend is not ready or the send failed.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    // Sets one user property (an empty value clears it). Same failures as LogEvent.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    // Inactivity after which the backend starts a new session.
    virtual void SetSessionTimeout(std::chrono::milliseconds timeout) = 0;
    virtual std::chrono::milliseconds SessionTimeout() const = 0;
};

}  // namespace platform
