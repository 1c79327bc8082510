// Placeholder body so every branch links; the migrations' own change replaces this file.
#include "events/seasonal/TokenCollectionService.h"

const std::vector<int32_t>& TokenCollectionService::GetLegacyCumulativeThresholds(int32_t) {
    static const std::vector<int32_t> none;
    return none;
}
