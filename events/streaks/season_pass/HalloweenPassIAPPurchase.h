#pragma once
// The Halloween pass buys like the main pass.
#include "events/streaks/season_pass/MasterPassIAPPurchase.h"

class HalloweenPassIAPPurchase : public MasterPassIAPPurchase {};
