/*
 * Registers a JSON reader for the offer's config, hands out the single loaded instance and totals
 * one package's rewards by index.
 */
#include "shop/offers/seasonal/SummerOffer1Config.h"

#include "platform/engine/TypeRegistry.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

// The cast is unchecked and relies on this reader being registered for SummerOffer1Config alone.
void ReadConfig(std::string_view json, platform::Object& target) {
    OfferPreviewStore::ReadSinglePackConfig(json, static_cast<SummerOffer1Config&>(target).Packages);
}

}  // namespace

void SummerOffer1Config::EnsureRegistered() {
    // A function-local static runs its initializer once, so repeated Instance calls register the
    // reader a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<SummerOffer1Config>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

SummerOffer1Config* SummerOffer1Config::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<SummerOffer1Config>::Instance();
}

const SummerOffer1Package* SummerOffer1Config::GetPackage(int32_t packageId) const {
    return OfferPackRewards::At(Packages, packageId);
}

std::optional<std::vector<Reward>> SummerOffer1Config::GetEachPackReward(int32_t packageId) const {
    const SummerOffer1Package* package = GetPackage(packageId);
    if (!package) return std::nullopt;
    return OfferPackRewards::Total({&package->pack});
}
