/*
 * Holds the one shared set of hooks, empty until the game fills it.
 */
#include "events/seasonal/winter_trinkets/WinterTrinketsSession.h"

WinterTrinketsSession::Hooks& WinterTrinketsSession::Installed() {
    static Hooks hooks;
    return hooks;
}
