#pragma once
// The small records stored inside the player record, and the booster kinds.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"
#include "player_data/record/CardPackType.h"

enum class BoosterType : int32_t { AddSlot = 0, Clean = 1, MagicBox = 2, KnitPicker = 3, PaintBrush = 4 };

struct BoosterSaveData {
    BoosterType type = BoosterType::AddSlot;
    int32_t count = 0;  // never below 0
};
PLATFORM_RECORD(BoosterSaveData, type, count)

struct BoosterTutorialSaveData {
    BoosterType type = BoosterType::AddSlot;
    bool shown = false;
};
PLATFORM_RECORD(BoosterTutorialSaveData, type, shown)

// Used for avatars, frames and badges; "type" holds the enum member's name.
struct AvatarSaveData {
    std::string type;
    int32_t amountToUnlock = 0;
    bool isUnlocked = false;
};
PLATFORM_RECORD(AvatarSaveData, type, amountToUnlock, isUnlocked)

struct CoinSpendData {
    std::string date;  // "yyyy-MM-dd", device-local
    int32_t amount = 0;
};
PLATFORM_RECORD(CoinSpendData, date, amount)

struct CardPackStreakOpen {
    CardPackType type = CardPackType::Bronze;
    int32_t count = 0;
};
PLATFORM_RECORD(CardPackStreakOpen, type, count)
