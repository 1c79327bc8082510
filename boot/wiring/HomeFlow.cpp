#include "boot/wiring/Wiring.h"

namespace wiring {

void HomeFlow() {}
void UnwireHomeFlow() {}

}  // namespace wiring
