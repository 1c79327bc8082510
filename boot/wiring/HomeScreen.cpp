#include "boot/wiring/Wiring.h"

namespace wiring {

void HomeScreen() {}
void UnwireHomeScreen() {}

}  // namespace wiring
