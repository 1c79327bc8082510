/*
 * Loads the three reward lists from the asset's JSON and totals one of them on request. Instance
 * registers the type and its reader before it asks the singleton for the asset, so the reader is
 * known by the time of loading.
 */
#include "shop/offers/starter_pack/StarterPackIapConfig.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

// Filled by position in ReadConfig; all three fields have one type, so a changed order would swap
// packs without a compile error.
struct StoredConfig {
    std::vector<StoredOfferPreview> firstPack;
    std::vector<StoredOfferPreview> secondPack;
    std::vector<StoredOfferPreview> thirdPack;
};
PLATFORM_RECORD(StoredConfig, firstPack, secondPack, thirdPack)

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    using namespace OfferPreviewStore;
    // The cast is unchecked and relies on this reader being registered for StarterPackIapConfig
    // alone.
    auto& config = static_cast<StarterPackIapConfig&>(target);
    StoredConfig stored{Store(config.firstPack), Store(config.secondPack), Store(config.thirdPack)};
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.firstPack = Restore(stored.firstPack);
    config.secondPack = Restore(stored.secondPack);
    config.thirdPack = Restore(stored.thirdPack);
}

}  // namespace

void StarterPackIapConfig::EnsureRegistered() {
    // The static's initializer runs once, so repeated calls register nothing more.
    static const bool registered = [] {
        platform::TypeRegistry::Register<StarterPackIapConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

StarterPackIapConfig* StarterPackIapConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<StarterPackIapConfig>::Instance();
}

std::optional<std::vector<Reward>> StarterPackIapConfig::GetEachPackReward(StarterPackType pack) const {
    switch (pack) {
        case StarterPackType::FirstPack:
            return OfferPackRewards::Total({&firstPack});
        case StarterPackType::SecondPack:
            return OfferPackRewards::Total({&secondPack});
        case StarterPackType::ThirdPack:
            return OfferPackRewards::Total({&thirdPack});
    }
    // Reached only by a value that matches none of the cases above.
    return OfferPackRewards::Total({});
}
