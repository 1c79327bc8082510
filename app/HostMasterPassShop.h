#pragma once
// The season pass's pack item as the `shop` command reads the page: its buy button opens the pass's
// activate popup instead of selling a product, so the page's card list leaves it out, and the host
// names it on a line of its own after the page:
//   "shop: pass pack <name>"   (the item's name label, e.g. "Ruvi Pass"; only while it shows)
// Internal to the host (HostShop.cpp).
#include <string>

class HomeShop;

namespace tanglory {

// The line for the pass item the shop shows, or empty when it shows none.
std::string MasterPassShopLine(const HomeShop& shop);

}  // namespace tanglory
