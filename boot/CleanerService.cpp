#include "boot/CleanerService.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

void CleanerService::UpdateCleanUpCount() {
    if (currentCleanUpCount % CLEAN_UP_INTERVAL != 0) ++currentCleanUpCount;
}

void CleanerService::CleanUp() {
    if (currentCleanUpCount % CLEAN_UP_INTERVAL != 0) return;
    platform::Debug::Log("Clean up");
    platform::Resources::UnloadUnusedAssets();
    // Unreferenced assets are freed by the unload itself; there is no collector to force here.
    ++currentCleanUpCount;
}

void CleanerService::ForceUpdateCleanUp() {
    int rest = currentCleanUpCount % CLEAN_UP_INTERVAL;
    if (rest != 0) currentCleanUpCount += CLEAN_UP_INTERVAL - rest;
}
