#pragma once
// Small text helpers shared by the rollback layer's log lines.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/Exceptions.h"

struct EventCycleRollbackText {
    // Empty or only white space.
    static bool IsBlank(const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    }
    // A value for a diagnostic line: "<empty>" for an empty text.
    static std::string OrEmptyMark(const std::string& text) { return text.empty() ? "<empty>" : text; }
    static const char* Bool(bool value) { return value ? "True" : "False"; }

    // Argument errors name their parameter the way the platform's own do.
    static platform::ArgumentNullException NullArgument(const std::string& name) {
        return platform::ArgumentNullException("Value cannot be null. (Parameter '" + name + "')");
    }
    static platform::ArgumentException Argument(const std::string& message, const std::string& name) {
        return platform::ArgumentException(message + " (Parameter '" + name + "')");
    }
};
