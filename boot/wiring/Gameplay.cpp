#include "boot/wiring/Wiring.h"

namespace wiring {

void Gameplay() {}
void UnwireGameplay() {}

}  // namespace wiring
