// The threshold tables older versions of the game counted token totals against. A payload's
// thresholdVersion names its table: 2 the second, 0 and 1 the first; 3 the current configuration.
#include "events/seasonal/TokenCollectionService.h"

const std::vector<int32_t>& TokenCollectionService::GetLegacyCumulativeThresholds(int32_t thresholdVersion) {
    // Cumulative totals ending stages 1 .. 25.
    static const std::vector<int32_t> v1 = {
        3,   8,   15,  25,  40,  52,  70,  95,  135, 165, 180, 205, 240,
        300, 330, 380, 405, 450, 515, 555, 605, 660, 720, 800, 950,
    };
    static const std::vector<int32_t> v2 = {
        3,   8,   15,  25,  33,  40,  52,  67,  77,  89,  99,  111, 126,
        138, 154, 164, 176, 192, 204, 214, 229, 241, 259, 279, 304,
    };
    static const std::vector<int32_t> none;
    if (thresholdVersion == 2) return v2;
    if (thresholdVersion > 2) return none;
    return v1;
}
