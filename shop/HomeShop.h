#pragma once
// The shop page: the same component serves the home screen's shop tab and the shop popup. For
// now it only marks where the shop's object tree begins, so a buy button can tell that it sits
// inside the shop (analytics report such a purchase as a shop purchase). The page's groups,
// carousel and purchase-event reactions are not built yet.
#include "platform/engine/Component.h"

class HomeShop : public platform::Behaviour {};
