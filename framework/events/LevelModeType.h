#pragma once
// The kind of level that was won, carried by the game-wide win event and the win popup.
#include <cstdint>

enum class LevelModeType : int32_t { Normal = 0, Hard = 1, VeryHard = 2 };
