#pragma once
// The card album as the reward presentations see it: the pictures of its reward types. Least
// form: the list is filled by whoever builds the album (its sets, cards and their art come with
// the card collection); an empty album answers no picture.
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"

class CardCollectionAlbum {
  public:
    struct SpriteReward {
        Reward::Type type = Reward::Type::Unknown;
        std::string sprite;
    };
    std::vector<SpriteReward> spriteRewards;

    // The picture of the first entry of that type; false when there is none or its picture is empty.
    bool TryGetSpriteReward(Reward::Type type, std::string& sprite) const {
        for (const SpriteReward& entry : spriteRewards) {
            if (entry.type != type) continue;
            if (entry.sprite.empty()) return false;
            sprite = entry.sprite;
            return true;
        }
        return false;
    }
};
