/*
 * Builds one prefixed line and routes it by level; levels without a case of their own go to
 * LogError, so no message is dropped.
 */
#include "remote_config/CV_Utils.h"

#include <string>

void CV_Utils::Log(std::string_view message, platform::LogType level) {
    std::string line(Prefix);
    line += message;
    switch (level) {
        case platform::LogType::Warning:
            platform::Debug::LogWarning(line);
            break;
        case platform::LogType::Log:
            platform::Debug::Log(line);
            break;
        default:
            platform::Debug::LogError(line);
            break;
    }
}
