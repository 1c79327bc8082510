#pragma once
// The controller's state log line: "[NewSDKV4][{placement}] {message} | {summary}", the summary
// listing each id of the placement in AdIdHelperV4::All order as READY(eCPM), LOADING or
// EMPTY(f{fail count}).
#include <string>

#include "ads/multi_id/AdStateManagerV4.h"
#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class AdStateLoggerV4 {
  public:
    explicit AdStateLoggerV4(AdStateManagerV4& state) : _state(state) {}

    // An information line through the kit's log.
    void Log(AdPlacementV4 placement, const std::string& message);
    // E.g. "Id2:EMPTY(f0) | Id1:READY(3.5) | Id3:LOADING | Id4:EMPTY(f2)".
    std::string GetPlacementStateSummary(AdPlacementV4 placement);

  private:
    AdStateManagerV4& _state;
};

}  // namespace NewSDKV4
