/*
 * Builds each registry on its first call, so registering does not depend on the initialisation
 * order of other files' statics.
 */
#include "ui_kit/widgets/RewardSprites.h"

namespace RewardSprites {

Registry<int32_t, ByTypeEntry>& ByType() {
    static Registry<int32_t, ByTypeEntry> registry("RewardSprites.ByType");
    return registry;
}

Registry<std::string, ByEventEntry>& ByEvent() {
    static Registry<std::string, ByEventEntry> registry("RewardSprites.ByEvent");
    return registry;
}

}  // namespace RewardSprites
