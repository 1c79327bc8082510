/*
 * Picks the heart cap; an unset season-pass hook counts as no pass.
 */
#include "remote_config/Configs.h"
#include "remote_config/RemoteConfigHooks.h"

int32_t Configs::GetMaxHeart() {
    const bool maxLives =
        RemoteConfigHooks::HasSeasonPassMaxLives && RemoteConfigHooks::HasSeasonPassMaxLives();
    return maxLives ? SeasonPassMaxHeart : BaseMaxHeart;
}
