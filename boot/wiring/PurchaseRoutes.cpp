#include "boot/wiring/Wiring.h"

namespace wiring {

void PurchaseRoutes() {}
void UnwirePurchaseRoutes() {}

}  // namespace wiring
