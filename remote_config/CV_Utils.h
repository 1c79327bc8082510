#pragma once
// The maker kit's log routine: every line starts with "====> Corvanta SDK: ".
#include <string_view>

#include "platform/engine/Debug.h"

class CV_Utils {
  public:
    static constexpr std::string_view Prefix = "====> Corvanta SDK: ";
    // Warning writes a warning, Log an information line, any other level an error.
    static void Log(std::string_view message, platform::LogType level = platform::LogType::Log);
};
