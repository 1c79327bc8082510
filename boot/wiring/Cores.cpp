#include "boot/wiring/Wiring.h"

namespace wiring {

void Cores() {}
void UnwireCores() {}

}  // namespace wiring
