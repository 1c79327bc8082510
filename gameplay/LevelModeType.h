#pragma once
// The kind of level that was won, carried by the game-wide win event. Its values come with the
// puzzle's level model; only the type is needed here so far.
#include <cstdint>

enum class LevelModeType : int32_t {};
