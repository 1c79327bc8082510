#pragma once
// The player's avatar, frame and badge (the profile cosmetics) on the home screen, the profile
// popup and the other views that show them. Each item's animated art is made once from the
// catalogue entry's template and cached by the item's type name; showing an item again reuses it
// and plays its "Born" animation again.
//
// A saved badge from a card-album season is taken off (and the empty badge saved) while no card
// season runs: the player cannot wear a season's badge outside it.
#include <functional>
#include <map>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

struct AvatarReward;
struct FrameReward;
struct BadgeReward;
namespace platform {
class Image;
}

class AvatarController : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> imgFrame;
    // Where the shown items go; the controller itself when a holder is not set.
    platform::Ref<platform::Transform> avatarHolder;
    platform::Ref<platform::Transform> frameHolder;
    platform::Ref<platform::Transform> badgeHolder;
    platform::Ref<platform::GameObject> avatarDefault;
    platform::Ref<platform::GameObject> frameDefault;
    platform::Ref<platform::GameObject> badgeDefault;
    platform::Ref<platform::GameObject> currentAvatar;
    platform::Ref<platform::GameObject> currentFrame;
    platform::Ref<platform::GameObject> currentBadge;
    // Made art by type name.
    std::map<std::string, platform::Ref<platform::GameObject>> avatarObjects;
    std::map<std::string, platform::Ref<platform::GameObject>> frameObjects;
    std::map<std::string, platform::Ref<platform::GameObject>> badgeObjects;

    // Whether the card album's current or old season runs. Unset: the card configuration's season
    // (the old season's own window comes with the card collection).
    std::function<bool()> cardSeasonRunning;

    // Completes the player's profile data against the catalogue.
    void Init();
    // Hides the defaults and shows the frame, avatar and badge saved in the player record.
    void ForceApplyAvatar();
    void ShowFrame(const FrameReward& reward);
    void ShowAvatar(const AvatarReward& reward);
    // None: only the current badge hides.
    void ShowBadge(const BadgeReward* reward);
    // Without the card-season test; nothing for a badge without art.
    void ShowBadgeWithoutUserCheck(const BadgeReward& reward);
    void HideBadge();

    platform::GameObject* CurrentAvatar() const { return currentAvatar.Get(); }
    platform::GameObject* CurrentFrame() const { return currentFrame.Get(); }
    platform::GameObject* CurrentBadge() const { return currentBadge.Get(); }

  private:
    bool IsCardSeasonRunning() const;
    // The cached or newly made art of an item, placed at the origin and playing its entry
    // animation; none when the entry has no art.
    platform::GameObject* ObjectFor(std::map<std::string, platform::Ref<platform::GameObject>>& cache,
                                    const std::string& key, const std::string& templateKey);
    void Place(platform::Ref<platform::GameObject>& current, platform::GameObject* shown,
               const platform::Ref<platform::Transform>& holder);
};
