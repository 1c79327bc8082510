#pragma once
// The Halloween pass buys like the main pass.
#include "shop/pass/MasterPassIAPPurchase.h"

class HalloweenPassIAPPurchase : public MasterPassIAPPurchase {};
