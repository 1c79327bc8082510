#pragma once
// The Christmas purchase bonus's route (route 6) and the wishlist's step after every grant, added to the
// purchase routes at boot.
void RegisterChristmasPurchaseRoute();
void UnregisterChristmasPurchaseRoute();
