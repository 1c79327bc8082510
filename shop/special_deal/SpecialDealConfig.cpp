/*
 * Reads the deal's packs from JSON and answers which pack a price tier sells. Instance registers
 * ReadConfig with the type registry before it asks the singleton base for the asset, so the reader
 * is known by the time the asset is needed. Lookups then go through GetPackage, which chooses by
 * the player record, and GetEachPackReward totals what that returns.
 */
#include "shop/special_deal/SpecialDealConfig.h"

#include <utility>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "player_data/record/GameData.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

struct StoredPackage {
    std::string packageName;
    std::vector<StoredOfferPreview> reward;
};
PLATFORM_RECORD(StoredPackage, packageName, reward)

struct StoredConfig {
    // ReadConfig looks up "DefaultPackage" in the raw document by this field's name, so renaming
    // the field means changing that string as well.
    std::vector<StoredPackage> NewPackages;
    StoredPackage DefaultPackage;
};
PLATFORM_RECORD(StoredConfig, NewPackages, DefaultPackage)

StoredPackage Store(const SpecialDealPackage& p) {
    return {p.packageName, OfferPreviewStore::Store(p.reward)};
}
SpecialDealPackage Restore(const StoredPackage& s) {
    return {s.packageName, OfferPreviewStore::Restore(s.reward)};
}

// The asset's text is read over the asset's current values, like every record asset. The record
// reader always fills a nested record, so whether the text carries a default pack is asked of the
// document itself.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<SpecialDealConfig&>(target);
    StoredConfig stored;
    // Seeding the stored form with the current values lets a key absent from the text keep what
    // the asset already holds.
    for (const auto& p : config.NewPackages) stored.NewPackages.push_back(Store(p));
    if (config.DefaultPackage) stored.DefaultPackage = Store(*config.DefaultPackage);
    platform::JsonUtility::FromJsonOverwrite(json, stored);  // throws on malformed text, first
    const std::optional<platform::JsonDocument> document = platform::TryParseJson(json);
    // With the key missing, or present as null, the config's default pack stays as it was. Without
    // this test an empty nested record would turn into a default pack, and GetPackage would stop
    // returning null.
    const bool hasDefault = document && document->is_object() && document->contains("DefaultPackage") &&
                            (*document)["DefaultPackage"].is_object();
    // The config is first changed here, after the parse that can throw, so malformed text leaves
    // it untouched.
    config.NewPackages.clear();
    for (const StoredPackage& s : stored.NewPackages) config.NewPackages.push_back(Restore(s));
    if (hasDefault) config.DefaultPackage = Restore(stored.DefaultPackage);
}

}  // namespace

void SpecialDealConfig::EnsureRegistered() {
    // The static's initializer runs once per process, so later calls cost nothing and never
    // register twice.
    static const bool registered = [] {
        platform::TypeRegistry::Register<SpecialDealConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

SpecialDealConfig* SpecialDealConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<SpecialDealConfig>::Instance();
}

const SpecialDealPackage* SpecialDealConfig::GetPackage(int32_t packageId) const {
    if (!DefaultPackage) return nullptr;
    const GameData* record = GameData::Instance();
    // This points into the config itself, not at a copy, so callers must not hold it across a
    // reload.
    if (!record || !record->IsNewSpecialDealLogic()) return &*DefaultPackage;
    return OfferPackRewards::At(NewPackages, packageId);
}

std::optional<std::vector<Reward>> SpecialDealConfig::GetEachPackReward(int32_t packageId) const {
    const SpecialDealPackage* package = GetPackage(packageId);
    // No package gives nullopt, which callers can tell apart from a package whose totals are empty
    // or zero.
    if (!package) return std::nullopt;
    return OfferPackRewards::Total({&package->reward});
}
