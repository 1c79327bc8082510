#include "ads/rules/AdsIntervalResolver.h"

#include <string>

#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"

int32_t AdsIntervalResolver::GetCurrentInterval(int32_t /*currentLevel*/) {
    // Only a row of the default table makes the value readable (the integer read of a key
    // without one answers 0, which would mean no spacing at all).
    if (!CV_Data::GetStringData(AdsIntervalKey)) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            CV_Utils::Log("Fetching Remote Config Data Key " + std::string(AdsIntervalKey) + " not found! Interval " +
                              std::to_string(DefaultIntervalSeconds) + " s",
                          platform::LogType::Warning);
        }
        return DefaultIntervalSeconds;
    }
    return CV_Data::GetIntData(AdsIntervalKey);
}
