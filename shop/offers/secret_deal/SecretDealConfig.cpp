/*
 * Loads the deal's package list from JSON through a reader registered with the type registry, and
 * answers lookups by position.
 */
#include "shop/offers/secret_deal/SecretDealConfig.h"

#include "platform/engine/TypeRegistry.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

void ReadConfig(std::string_view json, platform::Object& target) {
    OfferPreviewStore::ReadSinglePackConfig(json, static_cast<SecretDealConfig&>(target).Packages);
}

}  // namespace

void SecretDealConfig::EnsureRegistered() {
    // The static's initialiser runs once, so repeated calls register nothing twice; Instance calls
    // this first so that the reader is known before the config is fetched.
    static const bool registered = [] {
        platform::TypeRegistry::Register<SecretDealConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

SecretDealConfig* SecretDealConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<SecretDealConfig>::Instance();
}

const SecretDealPackage* SecretDealConfig::GetPackage(int32_t packageId) const {
    return OfferPackRewards::At(Packages, packageId);
}

std::optional<std::vector<Reward>> SecretDealConfig::GetEachPackReward(int32_t packageId) const {
    const SecretDealPackage* package = GetPackage(packageId);
    if (!package) return std::nullopt;
    return OfferPackRewards::Total({&package->pack});
}
