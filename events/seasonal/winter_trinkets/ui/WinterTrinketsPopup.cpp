#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"

// Placeholder: the board comes with its owner.
void WinterTrinketsPopup::RegisterTemplates() {}
void WinterTrinketsPopup::RefreshUI() {}
