/*
 * Translates between reward types, base packs and More packs through one list of mappings. The
 * three look-ups differ only in the field they compare and share FirstMapping. ResolvePackType and
 * TryGetActiveIcon check the enabled state before they look, while NormalizeVisualType goes from
 * More back to base without that check.
 */
#include "events/cards/MoreCardPackConfig.h"

#include "events/cards/CardPackReward.h"

#include "events/cards/CardConfig.h"

namespace {

// Writes mapping on a miss too, so a reused variable does not keep an earlier hit. Among
// duplicates the earliest entry wins.
template <class Match>
bool FirstMapping(const std::vector<MoreCardPackMapping>& mappings, Match match, MoreCardPackMapping& mapping) {
    for (const MoreCardPackMapping& entry : mappings) {
        if (!match(entry)) continue;
        mapping = entry;
        return true;
    }
    mapping = MoreCardPackMapping{};
    return false;
}

}  // namespace

bool MoreCardPackConfig::IsEnabled(const CardConfigSO* cardConfig) const {
    return cardConfig && IsEnabled(cardConfig->IsCardCollectionFeature());
}

// With an entry from Bronze to BronzeMore, Bronze gives BronzeMore while enabled and Bronze
// otherwise. BronzeMore passes through unchanged unless some entry has it as a base.
CardPackType MoreCardPackConfig::ResolvePackType(bool isCardCollectionFeature, CardPackType type) const {
    if (!IsEnabled(isCardCollectionFeature)) return type;
    MoreCardPackMapping mapping;
    return TryGetMappingByBaseType(type, mapping) ? mapping.morePackType : type;
}

// A reward that is no card pack becomes Bronze first, and so can come out as Bronze's More
// variant.
CardPackType MoreCardPackConfig::ResolveRewardType(bool isCardCollectionFeature, Reward::Type rewardType) const {
    return ResolvePackType(isCardCollectionFeature, GetBasePackTypeByRewardType(rewardType));
}

CardPackType MoreCardPackConfig::GetBasePackTypeByRewardType(Reward::Type rewardType) {
    const CardPackType type = ToCardPackType(rewardType);
    return type == CardPackType::None ? CardPackType::Bronze : type;
}

bool MoreCardPackConfig::TryGetActiveIcon(bool isCardCollectionFeature, Reward::Type rewardType,
                                          std::string& sprite) const {
    // Cleared before the checks, so a false result does not leave the caller's old name in place.
    sprite.clear();
    MoreCardPackMapping mapping;
    if (!IsEnabled(isCardCollectionFeature) || !TryGetMappingByRewardType(rewardType, mapping)) return false;
    sprite = mapping.moreIcon;
    return !sprite.empty();
}

// A More type obtained while the flag was on still maps to its base after the flag goes off.
CardPackType MoreCardPackConfig::NormalizeVisualType(CardPackType type) const {
    MoreCardPackMapping mapping;
    return TryGetMappingByMoreType(type, mapping) ? mapping.basePackType : type;
}

bool MoreCardPackConfig::TryGetMappingByBaseType(CardPackType type, MoreCardPackMapping& mapping) const {
    return FirstMapping(mappings, [type](const MoreCardPackMapping& m) { return m.basePackType == type; }, mapping);
}

bool MoreCardPackConfig::TryGetMappingByRewardType(Reward::Type type, MoreCardPackMapping& mapping) const {
    return FirstMapping(mappings, [type](const MoreCardPackMapping& m) { return m.rewardType == type; }, mapping);
}

bool MoreCardPackConfig::TryGetMappingByMoreType(CardPackType type, MoreCardPackMapping& mapping) const {
    return FirstMapping(mappings, [type](const MoreCardPackMapping& m) { return m.morePackType == type; }, mapping);
}
