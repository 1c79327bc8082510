/*
 * Turns the layout asset's JSON into sets of boards and answers lookups by set and layout index.
 * The registered reader builds the nested lists from the outside in: sets, then their layouts,
 * then the trinkets with their block ids. Instance hands out an installed override first and the
 * shared asset otherwise. Lookups are bounds-checked by at(), so a wrong index throws instead of
 * returning a neighbouring board.
 */
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"

#include <exception>
#include <numeric>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

namespace {

using nlohmann::json;

// Indexed by the enum's number, so the order must match ItemType entry for entry: None is 0 and
// Item_3x3_Wreath is 17. A type added to one list needs its name at the same place in the other.
constexpr const char* kItemTypeNames[] = {
    "None",
    "Item_1x1_Ball",
    "Item_1x2_Bow",
    "Item_1x2_Candy1",
    "Item_1x2_Candy2",
    "Item_1x2_Candy3",
    "Item_1x2_Sock",
    "Item_2x2_Snow",
    "Item_2x2_Star1",
    "Item_2x2_Star2",
    "Item_2x2_Star3",
    "Item_2x3_Angle",
    "Item_2x3_GingerBread",
    "Item_2x3_Soldier",
    "Item_3x1_Ribbon1",
    "Item_3x1_Ribbon2",
    "Item_3x3_SnowGlobe",
    "Item_3x3_Wreath",
};

// Missing keys fall back to type 0, no flags and no blocks. The type number is not checked here;
// one outside the enum is kept and ItemTypeName answers "Unknown" for it. Ids that are not
// integers are dropped, and the rest keep their order, which matters because the first id places
// the picture.
WinterTrinketsGem ReadGem(const json& item) {
    WinterTrinketsGem gem;
    gem.itemType = static_cast<ItemType>(item.value("itemType", 0));
    gem.isRotation = item.value("isRotation", false);
    gem.isShadowRight = item.value("isShadowRight", false);
    if (auto ids = item.find("gemPosIds"); ids != item.end() && ids->is_array())
        for (const json& id : *ids)
            if (id.is_number_integer()) gem.gemPosIds.push_back(id.get<int32_t>());
    return gem;
}

// The position is the number of layouts already accepted in the set, so skipped entries use up no
// label. Trinkets that are not objects are skipped as well, and the later ones move down one
// index.
WinterTrinketsLayout ReadLayout(const json& item, size_t position) {
    WinterTrinketsLayout layout;
    // The label the asset's editor gives every board, by its place counted from 1.
    layout.name = "Layout " + std::to_string(position + 1);
    layout.width = item.value("width", 0);
    layout.height = item.value("height", 0);
    if (auto gems = item.find("winterTrinketsGems"); gems != item.end() && gems->is_array())
        for (const json& gem : *gems)
            if (gem.is_object()) layout.winterTrinketsGems.push_back(ReadGem(gem));
    return layout;
}

// A key present replaces the list; a malformed asset keeps what the object had and logs why.
void ReadConfig(std::string_view text, platform::Object& target) {
    auto& config = static_cast<WinterTrinketsLayoutConfig&>(target);
    try {
        const json root = json::parse(text);
        auto sets = root.find("winterTrinketsLayoutSet");
        if (sets == root.end() || !sets->is_array()) return;
        // Collected aside so that a parse or type error leaves the configuration's present sets as
        // they were.
        std::vector<WinterTrinketsLayoutSet> read;
        for (const json& item : *sets) {
            WinterTrinketsLayoutSet set;
            set.name = "Layout Set " + std::to_string(read.size() + 1);
            if (item.is_object())
                if (auto layouts = item.find("winterTrinketsLayouts"); layouts != item.end() && layouts->is_array())
                    for (const json& layout : *layouts)
                        if (layout.is_object())
                            set.winterTrinketsLayouts.push_back(ReadLayout(layout, set.winterTrinketsLayouts.size()));
            // Pushed even when the item is not an object or has no layouts: an empty set holds the
            // place, so the sets after it keep their indexes. Given a bad second item of three,
            // the third is still set 2.
            read.push_back(std::move(set));
        }
        config.winterTrinketsLayoutSet = std::move(read);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[WinterTrinketsLayoutConfig] the asset could not be read: ") +
                                  error.what());
    }
}

}  // namespace

const char* ItemTypeName(ItemType type) {
    const auto index = static_cast<int32_t>(type);
    constexpr auto count = static_cast<int32_t>(std::size(kItemTypeNames));
    // A number outside the list (a newer asset) has no name of its own.
    return index >= 0 && index < count ? kItemTypeNames[index] : "Unknown";
}

// Both flags must be tested first; otherwise the isRotation case would catch that combination and
// turn the picture to 90 instead of −90.
float WinterTrinketsGem::RotationZ() const {
    if (isShadowRight && isRotation) return -90.f;
    if (isRotation) return 90.f;
    return 0.f;
}

void WinterTrinketsLayoutConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<WinterTrinketsLayoutConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

WinterTrinketsLayoutConfig* WinterTrinketsLayoutConfig::Instance() {
    if (override_) return override_;
    EnsureRegistered();
    return Quickfen::SingletonSO<WinterTrinketsLayoutConfig>::Instance();
}

const WinterTrinketsLayoutSet& WinterTrinketsLayoutConfig::GetWinterTrinketsLayoutSet(int32_t setIndex) const {
    return winterTrinketsLayoutSet.at(static_cast<size_t>(setIndex));
}

const WinterTrinketsLayout& WinterTrinketsLayoutConfig::GetWinterTrinketsLayout(int32_t setIndex,
                                                                                 int32_t layoutIndex) const {
    return GetWinterTrinketsLayoutSet(setIndex).winterTrinketsLayouts.at(static_cast<size_t>(layoutIndex));
}

// The product is taken in 64 bits, so two large 32-bit sizes do not overflow. A 4 × 3 layout gives
// 12 ids, 0 to 11. Wrong indexes throw from the lookup.
std::vector<int32_t> WinterTrinketsLayoutConfig::GetAllBlockIdInLayout(int32_t setIndex, int32_t layoutIndex) const {
    const WinterTrinketsLayout& layout = GetWinterTrinketsLayout(setIndex, layoutIndex);
    // A negative size is an authoring slip: no blocks rather than a huge list.
    const int64_t count = layout.width > 0 && layout.height > 0 ? int64_t{layout.width} * layout.height : 0;
    std::vector<int32_t> ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}
