#include "boot/wiring/Wiring.h"

namespace wiring {

void LevelFlow() {}
void UnwireLevelFlow() {}

}  // namespace wiring
