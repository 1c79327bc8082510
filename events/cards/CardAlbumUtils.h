#pragma once
// Small answers about the card album that other features ask.
#include "player_data/record/ProfileTypes.h"

namespace CardAlbum {

class Utils {
  public:
    // The badge is a card-album season's reward: every badge but the golden snow one.
    static bool IsBadgeCardAlbumEvent(BadgeType type) {
        const auto value = static_cast<int32_t>(type);
        return value >= static_cast<int32_t>(BadgeType::CANormal) && value <= static_cast<int32_t>(BadgeType::FallGrand);
    }
};

}  // namespace CardAlbum
