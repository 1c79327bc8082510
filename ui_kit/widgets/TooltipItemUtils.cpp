/*
 * Looks up a replacement sprite name for a reward: pass rewards take it from a popup, other events
 * from the token icons, and frames from the profile config. The result is true exactly when
 * `sprite` ends up non-empty.
 */
#include "ui_kit/widgets/TooltipItemUtils.h"

#include "events/streaks/season_pass/FestivePassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/profile/ProfileConfig.h"
#include "home/profile/ProfileTypes.h"
#include "platform/engine/Debug.h"
#include "ui_kit/widgets/EventTokenIcon.h"

bool TooltipItemUtils::CanOverrideSprite(const Reward* reward, std::string& sprite) {
    // Cleared before any exit, so a name left from an earlier call cannot survive a false result.
    sprite.clear();
    if (!reward) return false;
    // Must precede the general event branch, which would also match; every path here returns, so
    // this id never reaches the token icons.
    if (reward->type == Reward::Type::Event && reward->eventId == "master_pass") {
        MasterPassPayload* payload = MasterPassService::FindPayload();
        if (!payload || !MasterPassService::IsFestivePassEvent(payload)) return false;
        FrameManager* frames = FrameManager::Instance();
        FestivePassPopup* popup = frames ? frames->GetFrame<FestivePassPopup>() : nullptr;
        if (popup && !popup->BadgeSpriteTootip().empty()) {
            sprite = popup->BadgeSpriteTootip();
            return true;
        }
        platform::Debug::LogError("Sprite BadgeSpriteTootip in FestivePassPopup is null");
        return false;
    }
    if (reward->type == Reward::Type::Event) {
        EventTokenIcon* icons = EventTokenIcon::Find();
        if (!icons) {
            platform::Debug::LogError("EventTokenIcon instance is null");
            return false;
        }
        sprite = icons->GetIcon(reward->eventId);
        return !sprite.empty();
    }
    // For frames, `amount` holds the frame type rather than a quantity, so it is checked before
    // the cast.
    if (reward->type == Reward::Type::Frame && IsDefinedFrameType(reward->amount)) {
        ProfileConfig* config = ProfileConfig::Instance();
        const FrameReward* entry =
            config ? config->GetFrameRewardByType(static_cast<FrameType>(reward->amount)) : nullptr;
        if (entry) sprite = entry->frameSprite;
        return !sprite.empty();
    }
    return false;
}
