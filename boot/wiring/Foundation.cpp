#include "boot/wiring/Wiring.h"

namespace wiring {

void Foundation() {}
void UnwireFoundation() {}

}  // namespace wiring
