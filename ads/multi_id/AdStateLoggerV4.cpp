/*
 * Writes one log line per call, joining the caller's message with a fresh summary of the
 * placement's ids read from the shared state table.
 */
#include "ads/multi_id/AdStateLoggerV4.h"

#include "platform/text/Format.h"
#include "remote_config/CV_Utils.h"

namespace NewSDKV4 {

void AdStateLoggerV4::Log(AdPlacementV4 placement, const std::string& message) {
    CV_Utils::Log(platform::Format("[NewSDKV4][{0}] {1} | {2}", AdPlacementV4Name(placement), message,
                                   GetPlacementStateSummary(placement)),
                  platform::LogType::Log);
}

std::string AdStateLoggerV4::GetPlacementStateSummary(AdPlacementV4 placement) {
    std::string summary;
    for (AdIdV4 adId : AdIdHelperV4::All) {
        // GetOrCreate adds missing entries, so logging an untouched placement creates them in All
        // order, Id2 first, which later settles eCPM ties.
        const AdStateInfoV4& e = _state.GetOrCreate(placement, adId);
        if (!summary.empty()) summary += " | ";
        if (e.IsReady) summary += platform::Format("{0}:READY({1:0.##})", AdIdV4Name(adId), e.LoadedEcpm);
        else if (e.IsLoading) summary += platform::Format("{0}:LOADING", AdIdV4Name(adId));
        else summary += platform::Format("{0}:EMPTY(f{1})", AdIdV4Name(adId), e.FailCount);
    }
    return summary;
}

}  // namespace NewSDKV4
