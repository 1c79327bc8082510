#pragma once
// The piggy bank on the shop page: its card's template (kept inactive under the limited-offer
// group, so copies start from it), the manager that places the card in the carousel, and its
// limited-offer condition (a bank open and not bought this cycle). Registered at boot.
void RegisterPiggyBankShopEntries();
void UnregisterPiggyBankShopEntries();

// The card's template the page's manager places.
inline constexpr const char* PiggyBankShopItemTemplateName = "PiggyBankShopItem";
