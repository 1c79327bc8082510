#pragma once
// The colours of pieces, boxes and slots, and the small value types the puzzle shares.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

// The 21 real colours are 0 to 20. None (999) means no colour: an error result, or, where a caller
// says so, the piece's own colour. Rainbow (1000) is the magic box's colour.
enum class RuviColor : int32_t {
    Blue = 0,
    Brown = 1,
    Charcoal = 2,
    Coral = 3,
    Cream = 4,
    Crimson = 5,
    Deep = 6,
    Forest = 7,
    Gray = 8,
    Green = 9,
    Lime = 10,
    Magenta = 11,
    Orange = 12,
    Pink = 13,
    Plum = 14,
    Purple = 15,
    Sky = 16,
    Snow = 17,
    Steel = 18,
    Teal = 19,
    Yellow = 20,
    None = 999,
    Rainbow = 1000,
};

constexpr int32_t RuviRealColorCount = 21;

// Every value but None, in ascending value: the 21 real colours, then Rainbow.
const std::vector<RuviColor>& RuviColorKeys();
// The declared name ("Blue" ... "None", "Rainbow"); "" for a value outside the enumeration.
std::string RuviColorName(RuviColor color);
bool IsRealRuviColor(RuviColor color);

// Where a piece is: on the model, in a waiting slot, or in a box slot.
enum class PartState : int32_t { OnBoard = 0, InQueue = 1, InBox = 2 };

// How the colour of one inner layer of a stack is decided.
enum class InnerColorType : int32_t { Random = 0, Fixed = 1 };

struct ColorCountEntry {
    RuviColor color = RuviColor::Blue;
    int32_t count = 0;
    friend bool operator==(const ColorCountEntry&, const ColorCountEntry&) = default;
};
PLATFORM_RECORD(ColorCountEntry, color, count)

struct LayerCountEntry {
    int32_t layerIndex = 0;
    int32_t count = 0;
    friend bool operator==(const LayerCountEntry&, const LayerCountEntry&) = default;
};
PLATFORM_RECORD(LayerCountEntry, layerIndex, count)
