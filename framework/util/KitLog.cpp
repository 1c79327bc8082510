#include "framework/util/KitLog.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The channel as a 32-bit integer written "X2": at least two upper-case digits; a negative
// value shows all eight digits of its two's complement, as the kit's formatter does.
std::string Hex2(float channel) {
    float scaled = channel * 255.0f;
    int32_t value = 0;
    if (!std::isnan(scaled)) {
        if (scaled >= 2147483647.0f) {
            value = INT32_MAX;
        } else if (scaled <= -2147483648.0f) {
            value = INT32_MIN;
        } else {
            value = static_cast<int32_t>(scaled);  // truncation toward zero
        }
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<uint32_t>(value));
    return buffer;
}

}  // namespace

std::string KitLog::Message(std::string_view content, platform::Color color) {
    std::string out = "<color=#" + Hex2(color.r) + Hex2(color.g) + Hex2(color.b) + ">";
    out += content;
    out += "</color>";
    return out;
}

void KitLog::Log(std::string_view message, platform::Color color, platform::LogType type) {
    std::string text = Message(message, color);
    switch (type) {
        case platform::LogType::Error:
        case platform::LogType::Exception:
            platform::Debug::LogError(text);
            break;
        case platform::LogType::Warning:
            platform::Debug::LogWarning(text);
            break;
        case platform::LogType::Log:
        default:
            platform::Debug::Log(text);
            break;
    }
}
