/*
 * Holds the one handler registry, built on the first call.
 */
#include "level_flow/rewards/RewardTypeHandlers.h"

RewardTypeHandlerRegistry& RewardTypeHandlers() {
    static RewardTypeHandlerRegistry registry("RewardTypeHandlers");
    return registry;
}
