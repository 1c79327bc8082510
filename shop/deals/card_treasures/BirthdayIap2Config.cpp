/*
 * Turns the catalogue asset's JSON into offer sets, packages and rewards, and answers lookups by
 * set or by product id. Loading registers the JSON reader first, so the resource system has it
 * before it meets the asset. Lookups scan the lists in order and hand out pointers into them, so a
 * result holds only while the list it came from stays unchanged. Where loading gives null, a
 * catalogue of the default offers can be created instead, owned by the caller.
 */
#include "shop/deals/card_treasures/BirthdayIap2Config.h"

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "shop/deals/card_treasures/BirthdayIap2DefaultOffers.h"

namespace {

using json = nlohmann::json;

// Empty text counts as blank too, since all_of is true over no characters. The unsigned char
// parameter keeps bytes above 127 from reaching isspace as negative values, which would be
// undefined.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A missing key and a value of another type both give an empty string instead of failing the read.
// A numeric productId, for example, reads as empty, and the package is then not purchasable.
std::string ReadString(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Reward ReadReward(const json& node) {
    if (!node.is_object()) throw std::runtime_error("a reward is not an object");
    Reward reward;
    // The fallback 0 covers a missing key only; a string under "type" or "amount" throws, and
    // ReadConfig then gives up the whole read.
    reward.type = static_cast<Reward::Type>(node.value("type", 0));
    reward.amount = node.value("amount", 0);
    reward.eventId = ReadString(node, "eventId");
    return reward;
}

BirthdayIap2Package ReadPackage(const json& node) {
    if (!node.is_object()) throw std::runtime_error("a package is not an object");
    BirthdayIap2Package package;
    package.productId = ReadString(node, "productId");
    package.priceDisplay = ReadString(node, "priceDisplay");
    package.packName = ReadString(node, "packName");
    package.discountPercent = node.value("discountPercent", 0.0f);
    // Absent or non-list rewards leave the package with none, while one entry that is not an
    // object throws.
    if (const auto it = node.find("rewards"); it != node.end() && it->is_array())
        for (const json& reward : *it) package.rewards.push_back(ReadReward(reward));
    return package;
}

// A malformed asset keeps what the object had and logs why.
void ReadConfig(std::string_view text, platform::Object& target) {
    auto& config = static_cast<BirthdayIap2Config&>(target);
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the asset is not an object");
        std::vector<BirthdayIap2OfferSetConfig> sets;
        if (const auto it = root.find("offerSets"); it != root.end()) {
            if (!it->is_array()) throw std::runtime_error("offerSets is not a list");
            for (const json& node : *it) {
                if (!node.is_object()) throw std::runtime_error("an offer set is not an object");
                BirthdayIap2OfferSetConfig set;
                // A set without its offerSet key is still kept, under enum value 3.
                set.offerSet = static_cast<BirthdayIap2OfferSet>(node.value("offerSet", 3));
                if (const auto p = node.find("packages"); p != node.end() && p->is_array())
                    for (const json& package : *p) set.packages.push_back(ReadPackage(package));
                sets.push_back(std::move(set));
            }
        }
        // Assigned only once every set has been read, so an error in the last package cannot leave
        // a half-filled catalogue. An object without offerSets also gets here, and replaces the
        // list with an empty one.
        config.offerSets = std::move(sets);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[BirthdayIap2] the configuration could not be read: ") + error.what());
    }
}

}  // namespace

BirthdayIap2Package::BirthdayIap2Package(std::string id, std::string price, std::string name, float discount,
                                         const std::vector<Reward>& list)
    : productId(std::move(id)),
      priceDisplay(std::move(price)),
      packName(std::move(name)),
      discountPercent(discount),
      rewards(list.begin(), list.end()) {}

bool BirthdayIap2Package::IsPurchasable() const { return !IsBlank(productId); }

// The result refers to a member, so it must not outlive the package.
const std::string& BirthdayIap2Package::PackName() const { return packName.empty() ? productId : packName; }

bool BirthdayIap2OfferSetConfig::TryFindPackage(std::string_view productId, const BirthdayIap2Package*& package) const {
    package = nullptr;
    // Without this check an empty id would match a package whose own id was missing in the asset,
    // since ReadString leaves that one empty.
    if (IsBlank(productId)) return false;
    for (const BirthdayIap2Package& candidate : packages) {
        if (candidate.productId == productId) {
            package = &candidate;
            return true;
        }
    }
    return false;
}

void BirthdayIap2Config::EnsureRegistered() {
    // The static's initializer runs on the first call alone, so later calls register nothing.
    static const bool registered = [] {
        platform::TypeRegistry::Register<BirthdayIap2Config>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

BirthdayIap2Config* BirthdayIap2Config::Load() {
    EnsureRegistered();
    // Shipping no catalogue is a designed case (the built-in offers apply), not a missing file to
    // report as an error; an asset that is there but unreadable still is.
    if (!platform::Resources::IsCached(Path) && !std::filesystem::exists(platform::Resources::FileFor(Path))) {
        platform::Debug::Log("[BirthdayIap2] no configuration asset; the default offers apply");
        return nullptr;
    }
    BirthdayIap2Config* config = platform::Resources::Load<BirthdayIap2Config>(Path);
    if (!config) platform::Debug::LogWarning("[BirthdayIap2] the configuration asset could not be read; the default offers apply");
    return config;
}

std::unique_ptr<BirthdayIap2Config> BirthdayIap2Config::CreateDefaultRuntimeConfig() {
    auto config = std::make_unique<BirthdayIap2Config>();
    config->offerSets = BirthdayIap2DefaultOffers::Create();
    return config;
}

bool BirthdayIap2Config::TryGetOfferSet(BirthdayIap2OfferSet offerSet, const BirthdayIap2OfferSetConfig*& config) const {
    // Cleared first, so a pointer left from an earlier call cannot pass for a result after a miss.
    config = nullptr;
    for (const BirthdayIap2OfferSetConfig& candidate : offerSets) {
        if (candidate.offerSet == offerSet) {
            config = &candidate;
            return true;
        }
    }
    return false;
}

bool BirthdayIap2Config::TryFindPackage(std::string_view productId, const BirthdayIap2OfferSetConfig*& offerSetConfig,
                                        const BirthdayIap2Package*& package) const {
    offerSetConfig = nullptr;
    package = nullptr;
    if (IsBlank(productId)) return false;
    for (const BirthdayIap2OfferSetConfig& set : offerSets) {
        // Each miss sets package back to null, so both outputs are null when no set holds the
        // product.
        if (set.TryFindPackage(productId, package)) {
            offerSetConfig = &set;
            return true;
        }
    }
    return false;
}
