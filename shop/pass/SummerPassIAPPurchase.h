#pragma once
// The summer pass buys like the main pass.
#include "shop/pass/MasterPassIAPPurchase.h"

class SummerPassIAPPurchase : public MasterPassIAPPurchase {};
