/*
 * Connects the level's key tokens to the token collection through callbacks handed to
 * KeyTokenManager, and disconnects them by handing over an empty set.
 */
#include "events/seasonal/TokenCollectionKeySeam.h"

#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "gameplay/model/KeyTokenManager.h"

void InstallTokenCollectionKeySeam() {
    // The callbacks are matched by position, so their order must follow the fields of the pool
    // structure. Each looks up its source when called, not at installation.
    KeyTokenManager::SetEventTokenPools({
        [](int32_t prewarm) {
            if (TokenCollectionConfig* config = TokenCollectionConfig::Instance())
                config->SetupKeyToken(prewarm);
        },
        [] { return TokenCollectionService::GetCurrentKeyIconPoolId(); },
        [] { return TokenCollectionService::IsDoubleKeyActive(); },
        [] { return TokenCollectionService::HasEventFinished(); },
    });
}

void UninstallTokenCollectionKeySeam() {
    KeyTokenManager::SetEventTokenPools({});
}
