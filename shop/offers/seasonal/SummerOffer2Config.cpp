/*
 * Fills the offer's package list from JSON through a registered reader and answers lookups by
 * package index, with an empty result for an unknown one.
 */
#include "shop/offers/seasonal/SummerOffer2Config.h"

#include "platform/engine/TypeRegistry.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

void ReadConfig(std::string_view json, platform::Object& target) {
    OfferPreviewStore::ReadSinglePackConfig(json, static_cast<SummerOffer2Config&>(target).Packages);
}

}  // namespace

void SummerOffer2Config::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<SummerOffer2Config>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

SummerOffer2Config* SummerOffer2Config::Instance() {
    // Registration comes ahead of the singleton lookup, so the reader is in place before the
    // config is first requested.
    EnsureRegistered();
    return Quickfen::SingletonSO<SummerOffer2Config>::Instance();
}

const SummerOffer2Package* SummerOffer2Config::GetPackage(int32_t packageId) const {
    return OfferPackRewards::At(Packages, packageId);
}

std::optional<std::vector<Reward>> SummerOffer2Config::GetEachPackReward(int32_t packageId) const {
    const SummerOffer2Package* package = GetPackage(packageId);
    // Keeps an unknown package distinct from a known one whose pack is empty.
    if (!package) return std::nullopt;
    return OfferPackRewards::Total({&package->pack});
}
