#pragma once
// The second player record: the winter mini-game's board and pickaxes, stored as one JSON text
// under "new_minigame_data_1" in the device store. Only the pickaxe stock and the record's
// loading and saving are here; the board operations come with the winter mini-game.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/json/Record.h"

class MiniGameData1 {
  public:
    static constexpr const char* Key = "new_minigame_data_1";
    // Where a stored row that is no text is kept before a fresh record replaces it.
    static constexpr const char* CorruptKeyPrefix = "new_minigame_data_1_corrupt_";

    // ---- stored fields, in stored order ----
    std::vector<int32_t> blockIdLeft;
    std::vector<int32_t> itemRewardType;
    int32_t pickaxes = 0;
    int32_t layoutSet = 0;
    int32_t layot = 0;
    std::vector<int32_t> claimed;

    // The loaded record; nullptr before Load.
    static MiniGameData1* Instance();
    static void SetInstance(std::unique_ptr<MiniGameData1> data);
    static std::unique_ptr<MiniGameData1> CreateGameData() { return std::make_unique<MiniGameData1>(); }
    // Reads the stored text into a new instance, or installs an empty record when nothing is
    // stored; saves nothing. A stored text that is not valid JSON throws to the caller; a row
    // that is no text is moved under CorruptKeyPrefix + unix seconds with a logged error.
    static void Load();
    static void Save();
    static void Save(const MiniGameData1* data);

    int32_t Pickaxes() const { return pickaxes; }
    // Least form: the stages whose rewards are claimed. The board's own stage rules come with the
    // winter mini-game (its switch is off, so nothing reaches this yet).
    int32_t CurrentStage() const { return static_cast<int32_t>(claimed.size()); }
    // Adds the amount (negative amounts spend), saturating at the largest int, raises
    // OnChangeWinterTrinkets, saves; true. A spend larger than the stock, or a grant at the largest
    // count, changes nothing, raises nothing, logs a warning and answers false.
    bool GrandPickaxes(int32_t amount);
};
PLATFORM_RECORD(MiniGameData1, blockIdLeft, itemRewardType, pickaxes, layoutSet, layot, claimed)
