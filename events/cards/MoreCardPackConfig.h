#pragma once
// The richer "More" variants of some card packs (BronzeMore beside Bronze, and so on) and the flag
// that turns them on. While the flag is on and the album's card-collection feature runs, a base
// pack with a mapping is granted and opened as its More variant and its icon shows the More
// artwork. The flag here is the effective one, written at run time by MoreCardPackManager; the
// mappings are authored in the card configuration asset.
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

class CardConfigSO;

struct MoreCardPackMapping {
    Reward::Type rewardType = Reward::Type::Coins;
    CardPackType basePackType = CardPackType::None;
    CardPackType morePackType = CardPackType::None;
    // The sprite name of the More variant's icon; empty when none is authored.
    std::string moreIcon;

    Reward::Type RewardType() const { return rewardType; }
    CardPackType BasePackType() const { return basePackType; }
    CardPackType MorePackType() const { return morePackType; }
    const std::string& MoreIcon() const { return moreIcon; }
};
PLATFORM_RECORD(MoreCardPackMapping, rewardType, basePackType, morePackType, moreIcon)

enum class MoreCardPackForceMode : int32_t { UseGameData = 0, ForceOff = 1, ForceOn = 2 };

class MoreCardPackConfig {
  public:
    // The effective flag (never read from the asset: the manager writes it at run time).
    bool IsLocalToggleOn() const { return MoreCardPack; }
    void SetLocalToggle(bool value) { MoreCardPack = value; }

    // False without a card configuration; else the flag and the configuration's feature switch.
    bool IsEnabled(const CardConfigSO* cardConfig) const;
    bool IsEnabled(bool isCardCollectionFeature) const { return MoreCardPack && isCardCollectionFeature; }

    // The More variant of a mapped base type while enabled; else the type unchanged.
    CardPackType ResolvePackType(bool isCardCollectionFeature, CardPackType type) const;
    // The resolved pack type of a card-pack reward (another reward type resolves Bronze).
    CardPackType ResolveRewardType(bool isCardCollectionFeature, Reward::Type rewardType) const;
    static CardPackType GetBasePackTypeByRewardType(Reward::Type rewardType);
    // While enabled and a mapping of that reward type has an icon: that icon and true; else an
    // empty sprite and false.
    bool TryGetActiveIcon(bool isCardCollectionFeature, Reward::Type rewardType, std::string& sprite) const;
    // The base type of a More type, whatever the flag; other types unchanged.
    CardPackType NormalizeVisualType(CardPackType type) const;

    // The first mapping in list order whose field equals the argument; an empty mapping and false
    // when none does.
    bool TryGetMappingByBaseType(CardPackType type, MoreCardPackMapping& mapping) const;
    bool TryGetMappingByRewardType(Reward::Type type, MoreCardPackMapping& mapping) const;
    bool TryGetMappingByMoreType(CardPackType type, MoreCardPackMapping& mapping) const;

    std::vector<MoreCardPackMapping> mappings;
    // Run-time state, not part of the asset's fields.
    bool MoreCardPack = false;
};
PLATFORM_RECORD(MoreCardPackConfig, mappings)
