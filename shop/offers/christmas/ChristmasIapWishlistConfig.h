#pragma once
// The Christmas wishlist's configuration ("Configs/ChristmasIapWishlistConfig"): the chest the
// full wishlist pays out and the profile avatar and frame it grants. Read-only at run time.
#include "framework/bases/SingletonSO.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/rewards/RewardPreview.h"

class ChristmasIapWishlistConfig : public Quickfen::SingletonSO<ChristmasIapWishlistConfig> {
  public:
    static constexpr const char* Path = "Configs/ChristmasIapWishlistConfig";

    static ChristmasIapWishlistConfig* Instance();
    static void EnsureRegistered();

    RewardPreview chestInfo;
    AvatarType avatarRewardType{};
    FrameType frameRewardType{};

    // A copy with its own list of copied rewards: callers may change it freely.
    RewardPreview ChestInfo() const { return chestInfo.Clone(); }
    AvatarType AvatarRewardType() const { return avatarRewardType; }
    FrameType FrameRewardType() const { return frameRewardType; }
};
