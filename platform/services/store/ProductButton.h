#pragma once
// The purchasing service's ready-made product button, as templates carry it: which product it
// sells and whether it buys or restores. It holds the data only and wires no click by itself;
// the button that owns the tap (a guard button, the purchasing screens) reads it and asks the
// store. Restoring and the catalogue look-up come with the purchasing work.
#include <string>

#include "platform/engine/Component.h"

namespace platform {

enum class ProductButtonType { Purchase = 0, Restore = 1 };

class ProductButton : public Behaviour {
  public:
    std::string productId;
    ProductButtonType buttonType = ProductButtonType::Purchase;
};

}  // namespace platform
