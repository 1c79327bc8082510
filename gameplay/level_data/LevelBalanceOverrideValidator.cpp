/*
 * Counts what a loaded template holds and checks a balance entry against those counts. FromHolder
 * builds the profile, and Validate first compares the entry's Random total with the number of
 * Random slots, then adds the Random counts to the fixed ones and requires each colour's sum to be
 * a multiple of PiecesPerBox. The first check that fails writes the reason and ends the call; on
 * success the reason is left untouched.
 */
#include "gameplay/level_data/LevelBalanceOverrideValidator.h"

#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "platform/text/Format.h"

LevelBalanceProfile LevelBalanceProfile::FromHolder(const LevelRuviInfoHolder& holder) {
    LevelBalanceProfile profile;
    for (const auto& ref : holder.allBaseRuviParts) {
        const RuviPart* part = ref.Get();
        if (!part) continue;
        profile.FixedColorCounts[part->initColor] += 1;
        // totalInnerCount sets the number of layers, and the two arrays may be shorter: a layer
        // without a type entry counts as a Random slot.
        for (int32_t layer = 0; layer < part->totalInnerCount; ++layer) {
            const size_t k = static_cast<size_t>(layer);
            // A Fixed entry without its colour is a template fault the piece index reports at load.
            if (k < part->innerColorTypes.size() && part->innerColorTypes[k] == InnerColorType::Fixed) {
                if (k < part->innerFixedColors.size()) profile.FixedColorCounts[part->innerFixedColors[k]] += 1;
            } else {
                profile.RandomSlotCount += 1;
            }
        }
    }
    profile.Thresholds = holder.boxSpawnThresholds;
    profile.RandomColors = holder.randomColorEntries;
    return profile;
}

bool LevelBalanceOverrideValidator::Validate(const BalanceOverrideEntry* entry, const LevelBalanceProfile* profile,
                                             std::string& reason) {
    if (!entry || !profile) return true;
    if (entry->RandomColors) {
        const std::vector<ColorCountEntry>& colors = *entry->RandomColors;
        if (colors.empty() && profile->RandomSlotCount > 0) {
            reason = platform::Format("randomColorEntries rỗng nhưng level có {0} Random inner layer",
                                      profile->RandomSlotCount);
            return false;
        }
        // Summed in 64 bits, since adding int32 counts could overflow an int32.
        int64_t sum = 0;
        for (const ColorCountEntry& color : colors) sum += color.count;
        if (sum != profile->RandomSlotCount) {
            reason = platform::Format("tổng count Random = {0}, phải = số Random inner layer ({1})", sum,
                                      profile->RandomSlotCount);
            return false;
        }
    }
    // Totals per colour, in ascending colour value (the map's order).
    std::map<RuviColor, int64_t> totals(profile->FixedColorCounts.begin(), profile->FixedColorCounts.end());
    // An entry without RandomColors is checked with the template's own. Example: a colour with 4
    // fixed pieces and 2 Random ones totals 6 and passes; with 1 Random one it totals 5 and is
    // listed in the reason.
    for (const ColorCountEntry& color : entry->RandomColors ? *entry->RandomColors : profile->RandomColors)
        totals[color.color] += color.count;
    std::string broken;
    for (const auto& [color, total] : totals) {
        if (total % PiecesPerBox == 0) continue;
        if (!broken.empty()) broken += ", ";
        broken += platform::Format("{0}={1}", RuviColorName(color), total);
    }
    if (broken.empty()) return true;
    reason = platform::Format("tổng mảnh (Outer + Fixed + Random) không chia hết cho {0}: ", PiecesPerBox) + broken;
    return false;
}
