#include "boot/wiring/Wiring.h"

namespace wiring {

void ShopPage() {}
void UnwireShopPage() {}

}  // namespace wiring
