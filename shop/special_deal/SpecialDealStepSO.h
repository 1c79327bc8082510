#pragma once
// The step lives with the offer steps; this path stays for the deal's own callers.
#include "shop/offers/special_deal/SpecialDealStepSO.h"
