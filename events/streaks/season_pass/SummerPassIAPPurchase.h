#pragma once
// The summer pass buys like the main pass.
#include "events/streaks/season_pass/MasterPassIAPPurchase.h"

class SummerPassIAPPurchase : public MasterPassIAPPurchase {};
