#pragma once
// The second player record: the winter mini-game's board and pickaxes, stored as one JSON text
// under "new_minigame_data_1" in the device store. Every mutator saves at once, except the two
// layout setters, whose values reach storage with the next save.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/json/Record.h"

class MiniGameData1 {
  public:
    static constexpr const char* Key = "new_minigame_data_1";
    // Where a stored record that cannot be read is kept before a fresh record replaces it.
    static constexpr const char* CorruptKeyPrefix = "new_minigame_data_1_corrupt_";

    // ---- stored fields, in stored order ----
    std::vector<int32_t> blockIdLeft;     // blocks still standing on the current board
    std::vector<int32_t> itemRewardType;  // rewards uncovered on the board (duplicates kept)
    int32_t pickaxes = 0;
    int32_t layoutSet = 0;
    int32_t layot = 0;             // the layout within the set; the stored name is spelled so
    std::vector<int32_t> claimed;  // stages whose reward was claimed, in claim order

    // The loaded record; nullptr before Load.
    static MiniGameData1* Instance();
    static void SetInstance(std::unique_ptr<MiniGameData1> data);
    static std::unique_ptr<MiniGameData1> CreateGameData() { return std::make_unique<MiniGameData1>(); }
    // Reads the stored text into a new instance, or installs an empty record when nothing is
    // stored. A stored text that cannot be read never fails the caller (the boot, a cloud
    // restore): it is kept under CorruptKeyPrefix + unix seconds with a logged error, and what was
    // loaded is saved over it at once (nothing else is saved here). A text that is not JSON (or a
    // row that is no text) gives a new record; a value of the wrong kind leaves that field at its
    // default and the rest is loaded.
    static void Load();
    static void Save();
    // Nothing without a record.
    static void Save(const MiniGameData1* data);

    // ---- layout (no save) ----
    int32_t LayoutSet() const { return layoutSet; }
    void SetLayoutSet(int32_t value) { layoutSet = value; }
    int32_t Layout() const { return layot; }
    void SetLayout(int32_t value) { layot = value; }

    // ---- pickaxes ----
    int32_t Pickaxes() const { return pickaxes; }
    // Adds the amount (negative amounts spend; nothing keeps the count at 0 or above), saves, then
    // raises OnChangeWinterTrinkets; true. The count saturates at the int range instead of
    // wrapping: an amount that changes nothing there raises nothing, logs a warning and is false.
    bool GrandPickaxes(int32_t amount);
    void ResetPickaxes();

    // ---- board blocks ----
    std::vector<int32_t>& GetBlockIdLeft() { return blockIdLeft; }
    void SetBlockLeft(std::vector<int32_t> blockLeft);
    bool IsBlockIdLeftExist(int32_t id) const;
    // Removes the first occurrence only; saves.
    void RemoveBlockLeftId(int32_t id);
    void ResetBlockIdLeft();

    // ---- uncovered rewards ----
    std::vector<int32_t>& GetItemRewardId() { return itemRewardType; }
    void AddItemReward(int32_t id);
    bool IsItemExist(int32_t id) const;
    void ResetItemReward();

    // ---- claimed stages ----
    bool IsClaimedStage(int32_t id) const;
    void ClamedStage(int32_t id);
    void ResetClaimedStage();
    int32_t CurrentStage() const { return static_cast<int32_t>(claimed.size()); }
};
PLATFORM_RECORD(MiniGameData1, blockIdLeft, itemRewardType, pickaxes, layoutSet, layot, claimed)
