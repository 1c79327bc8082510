#pragma once
// One extra picture (avatar, frame, event picture) for the purchase-success popup, and the row it
// goes to.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

// The numbers are fixed: Middle is 2, after Top.
enum class CustomItemRow : int32_t {
    Bottom = 0,
    Top = 1,
    Middle = 2,
};

class CustomItemInfo {
  public:
    // The picture's sprite name; empty leaves the slot empty.
    std::string sprite;
    // Shown under the picture.
    std::string text;
    // 0 or less: the default limit of 230.
    float iconMaxSize = 0;
    // Above 0: a square picture of that side.
    float iconSize = 0;
    // Picture and text at the reward items' heights.
    bool alignWithRewardItem = false;
    // (0, 0) means the centre.
    platform::Vector2 iconPivot{0, 0};

    CustomItemInfo() = default;
    // Size before maximum size, the reverse of the fields' order.
    CustomItemInfo(std::string sprite, std::string text = "", float iconSize = 0, float iconMaxSize = 0,
                   bool alignWithRewardItem = false, platform::Vector2 iconPivot = {0, 0})
        : sprite(std::move(sprite)),
          text(std::move(text)),
          iconMaxSize(iconMaxSize),
          iconSize(iconSize),
          alignWithRewardItem(alignWithRewardItem),
          iconPivot(iconPivot) {}
};
