/*
 * Keeps an image in step with the avatar in the player record: it subscribes to profile changes
 * while enabled and looks the saved avatar name up in the catalogue on each refresh.
 */
#include "home/profile/CurrentAvatarProfileImage.h"

#include "framework/events/GameConst.h"
#include "home/profile/ProfileConfig.h"
#include "platform/ui/Image.h"
#include "player_data/record/GameData.h"

void CurrentAvatarProfileImage::Awake() {
    if (!image) image = GetComponent<platform::Image>();
}

void CurrentAvatarProfileImage::OnEnable() {
    if (!listening_) {
        GameConst::OnChangeProfile.Add(this, &CurrentAvatarProfileImage::HandleChangeProfile);
        listening_ = true;
    }
    // Changes made while disabled were not heard, so the picture is brought up to date on each
    // enable.
    RefreshAvatarImage();
}

void CurrentAvatarProfileImage::OnDisable() {
    if (!listening_) return;
    GameConst::OnChangeProfile.Remove(this, &CurrentAvatarProfileImage::HandleChangeProfile);
    listening_ = false;
}

// The arguments are ignored and the record is read again, so it must be updated before the event
// is raised.
void CurrentAvatarProfileImage::HandleChangeProfile(ChangeProfileArgs) {
    RefreshAvatarImage();
}

void CurrentAvatarProfileImage::RefreshAvatarImage() {
    const GameData* data = GameData::Instance();
    if (!image || !data) return;
    const ProfileConfig* config = ProfileConfig::Instance();
    const AvatarReward* entry = config ? config->GetAvatarRewardByString(data->CurrentAvatar()) : nullptr;
    // Returning here leaves the previous picture in place.
    if (!entry || entry->avatarSprite.empty()) return;
    image->SetSprite(entry->avatarSprite);
    if (setNativeSize) image->SetNativeSize();
}
