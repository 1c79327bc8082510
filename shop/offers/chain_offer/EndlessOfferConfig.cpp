/*
 * Loads the endless chain's stage configuration on first use and keeps it in one shared reference.
 * The asset also fills that reference when enabled and clears it when destroyed, so the next
 * request loads it again.
 */
#include "shop/offers/chain_offer/EndlessOfferConfig.h"

#include <filesystem>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

void EndlessOfferConfig::EnsureRegistered() {
    // The static's initialiser runs once per process, so repeated calls register the type a single
    // time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<EndlessOfferConfig>(&ChainOfferConfig::ReadAsset);
        return true;
    }();
    (void)registered;
}

EndlessOfferConfig* EndlessOfferConfig::EnlessOfferInstance() {
    EnsureRegistered();
    if (!instance_) {
        EndlessOfferConfig* loaded = nullptr;
        // Only asked when it is there, so the fallback does not log a missing asset twice.
        if (platform::Resources::IsCached(Path) || std::filesystem::exists(platform::Resources::FileFor(Path)))
            loaded = platform::Resources::Load<EndlessOfferConfig>(Path);
        if (!loaded && std::filesystem::exists(platform::Resources::FileFor(FallbackPath)))
            loaded = platform::Resources::Load<EndlessOfferConfig>(FallbackPath);
        // A failed load leaves this null, so the next call tries both paths again.
        instance_ = loaded;
        if (!instance_) platform::Debug::LogError(MissingError);
    }
    return instance_.Get();
}

void EndlessOfferConfig::OnEnable() {
    ChainOfferConfig::OnEnable();
    instance_ = this;
}

void EndlessOfferConfig::OnDestroy() {
    ChainOfferConfig::OnDestroy();
    instance_.Reset();
}
