#pragma once
// The Winter Trinkets boards ("Configs/WinterTrinketsLayoutConfig"), grouped in layout sets: a
// session plays one set, layout i of it is stage i. A W × H layout has block ids 0 .. W × H − 1;
// a trinket's index in its layout's list is its identity in the saved progress.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/bases/SingletonSO.h"

// The trinket types, their cell sizes in the name (stored by number).
enum class ItemType : int32_t {
    None = 0,
    Item_1x1_Ball,
    Item_1x2_Bow,
    Item_1x2_Candy1,
    Item_1x2_Candy2,
    Item_1x2_Candy3,
    Item_1x2_Sock,
    Item_2x2_Snow,
    Item_2x2_Star1,
    Item_2x2_Star2,
    Item_2x2_Star3,
    Item_2x3_Angle,
    Item_2x3_GingerBread,
    Item_2x3_Soldier,
    Item_3x1_Ribbon1,
    Item_3x1_Ribbon2,
    Item_3x3_SnowGlobe,
    Item_3x3_Wreath,
};
const char* ItemTypeName(ItemType type);

struct WinterTrinketsGem {
    ItemType itemType = ItemType::None;
    bool isRotation = false;
    bool isShadowRight = false;
    // The blocks that cover the trinket; the first places its picture.
    std::vector<int32_t> gemPosIds;

    // −90 when both flags are set, 0 when only isShadowRight, 90 when only isRotation, else 0.
    float RotationZ() const;
};

struct WinterTrinketsLayout {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<WinterTrinketsGem> winterTrinketsGems;
};

struct WinterTrinketsLayoutSet {
    std::string name;
    std::vector<WinterTrinketsLayout> winterTrinketsLayouts;
};

class WinterTrinketsLayoutConfig : public Quickfen::SingletonSO<WinterTrinketsLayoutConfig> {
  public:
    static constexpr const char* Path = "Configs/WinterTrinketsLayoutConfig";

    static WinterTrinketsLayoutConfig* Instance();
    static void EnsureRegistered();
    static void SetOverride(WinterTrinketsLayoutConfig* config) { override_ = config; }

    std::vector<WinterTrinketsLayoutSet> winterTrinketsLayoutSet;

    int32_t SetCount() const { return static_cast<int32_t>(winterTrinketsLayoutSet.size()); }
    // No clamping: the caller checks the indexes against the counts.
    const WinterTrinketsLayoutSet& GetWinterTrinketsLayoutSet(int32_t setIndex) const;
    const WinterTrinketsLayout& GetWinterTrinketsLayout(int32_t setIndex, int32_t layoutIndex) const;
    // A new list of the ids 0 .. width × height − 1 of that layout, ascending.
    std::vector<int32_t> GetAllBlockIdInLayout(int32_t setIndex, int32_t layoutIndex) const;

  private:
    static inline WinterTrinketsLayoutConfig* override_ = nullptr;
};
