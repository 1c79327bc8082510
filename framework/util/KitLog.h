#pragma once
// The kit's own coloured line: the colour is formatted from the channels times 255, truncated
// toward zero (0.5 gives 7F), not rounded as LogUtils does.
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"

class KitLog {
  public:
    static std::string Message(std::string_view content, platform::Color color);
    // Error and exception types log at error level, Log at info level, Warning at warning level.
    static void Log(std::string_view message, platform::Color color,
                    platform::LogType type = platform::LogType::Log);
};
