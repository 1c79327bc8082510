/*
 * Adds the SantaJoy avatar to the pass purchases. Both success handlers leave the purchase to the
 * base class's RunPremium or RunUltimate and pass AddFrameAndAvatarData as a callback, which
 * updates the player record, saves it, tracks the change and then announces it.
 */
#include "events/streaks/season_pass/FestivePassIAPPurchase.h"

#include <string>

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"

void FestivePassIAPPurchase::OnPurchasePremiumSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) {
    RunPremium(payload, usesCardAlbumRewards, [] { AddFrameAndAvatarData(); });
}

void FestivePassIAPPurchase::OnPurchaseUltimateSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) {
    RunUltimate(payload, usesCardAlbumRewards, [] { AddFrameAndAvatarData(); });
}

void FestivePassIAPPurchase::AddFrameAndAvatarData() {
    GameData* record = GameData::Instance();
    if (!record) {
        platform::Debug::LogError("[FestivePass] no player record; the SantaJoy avatar is not unlocked");
        return;
    }
    record->UnlockAvatar(static_cast<int32_t>(AvatarType::SantaJoy), "reward", "festive_pass", "avatar");
    record->currentAvatar = std::string(AvatarTypeName(AvatarType::SantaJoy));
    // Saved before the profile change is announced, so listeners run after the new avatar is
    // stored.
    GameData::Save(true);
    const ProfileConfig* profiles = ProfileConfig::Instance();
    // Without a profile config the id falls back to 1 and the event becomes
    // "profile_change_avatar_1".
    const int32_t avatarId = profiles ? profiles->GetAvatarId(AvatarType::SantaJoy) : 1;
    RuzIRE::AddTrackingEventFirebase("profile_change_avatar_" + std::to_string(avatarId));
    GameConst::InvokeChangeProfile({});
}
