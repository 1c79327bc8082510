#pragma once
// The two Black Friday deal popups as the purchase road reaches them.
#include "shop/offers/black_friday/BlackFridayDealPopup.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizePopup.h"
