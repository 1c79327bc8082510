/*
 * Shows the player's saved frame, avatar and badge as art objects under their holders.
 * ForceApplyAvatar looks the saved names up in the catalogue and passes the entries to the Show
 * methods. Those get their object from ObjectFor, which creates it from a template and keeps it in
 * a map under its type name, and Place then moves it to the holder. Badges of the card album first
 * pass a season check, which can clear the saved badge.
 */
#include "home/widgets/AvatarController.h"

#include <string>

#include "home/HomeFeatureHooks.h"
#include "home/profile/ProfileConfig.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "player_data/record/GameData.h"

namespace {

// The card album's badges: those of its seasons (every badge but the festive pass's snow badge).
bool IsBadgeCardAlbumEvent(BadgeType type) {
    // An inclusive range over the numeric values, so the order of BadgeType matters: a badge
    // declared between these two ends counts as an album badge.
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(BadgeType::CANormal) &&
           value <= static_cast<int32_t>(BadgeType::FallGrand);
}

void Hide(const platform::Ref<platform::GameObject>& object) {
    if (platform::GameObject* live = object.Get()) live->SetActive(false);
}

// "Born" once and then "Loop", for art that has a birth animation.
void PlayBorn(platform::GameObject& object) {
    // The argument includes inactive objects, which is needed because ObjectFor calls this before
    // it switches the object on.
    auto* graphic = object.GetComponentInChildren<platform::SkeletonGraphic>(true);
    if (!graphic) return;
    if (!graphic->IsValid()) graphic->Initialize(false);
    const platform::SkeletonDataAsset* asset = graphic->skeletonDataAsset().get();
    platform::AnimationState* state = graphic->animationState();
    if (!asset || !state) return;
    const platform::SkeletonData* data = asset->GetSkeletonData();
    if (!data || !data->FindAnimation("Born")) return;
    state->SetAnimation(0, "Born", false);
    // Queued on the same track with a delay of 0, so it takes over when "Born" ends.
    if (data->FindAnimation("Loop")) state->AddAnimation(0, "Loop", true, 0);
}

}  // namespace

void AvatarController::Init() {
    if (GameData* data = GameData::Instance()) data->LoadProfileData();
}

bool AvatarController::IsCardSeasonRunning() const {
    // A hook set on the component decides alone, even when it answers false. With neither hook set
    // the answer is false, and ShowBadge then treats an album badge as out of season.
    if (cardSeasonRunning) return cardSeasonRunning();
    return HomeFeatureHooks::cardSeasonRunning && HomeFeatureHooks::cardSeasonRunning();
}

void AvatarController::ForceApplyAvatar() {
    Hide(avatarDefault);
    Hide(frameDefault);
    Hide(badgeDefault);
    const GameData* data = GameData::Instance();
    const ProfileConfig* catalogue = ProfileConfig::Instance();
    if (!data || !catalogue) return;
    // A saved frame or avatar that the catalogue does not know is skipped, which leaves the
    // current one as it is. The badge entry is passed on even when it is nullptr, and that hides
    // the current badge.
    if (const FrameReward* frame = catalogue->GetFrameRewardByString(data->CurrentFrame())) ShowFrame(*frame);
    if (const AvatarReward* avatar = catalogue->GetAvatarRewardByString(data->CurrentAvatar())) ShowAvatar(*avatar);
    ShowBadge(catalogue->GetBadgeRewardByString(data->CurrentBadge()));
}

platform::GameObject* AvatarController::ObjectFor(std::map<std::string, platform::Ref<platform::GameObject>>& cache,
                                                  const std::string& key, const std::string& templateKey) {
    platform::GameObject* object = nullptr;
    // An entry whose object is gone yields nullptr, so a new object is created below and replaces
    // the entry.
    if (auto found = cache.find(key); found != cache.end()) object = found->second.Get();
    if (!object) {
        // Tested only when there is nothing to reuse. An entry without a template is no error and
        // gives no art; a template that cannot be instantiated is logged.
        if (templateKey.empty()) return nullptr;
        object = platform::Instantiate(templateKey, &transform());
        if (!object) {
            platform::Debug::LogError("AvatarController: no art template \"" + templateKey + "\" for " + key);
            return nullptr;
        }
        cache[key] = object;
    }
    // Runs for reused objects too, so art with a birth animation starts it again on each call.
    PlayBorn(*object);
    object->transform().SetLocalPosition({0, 0, 0});
    object->SetActive(true);
    return object;
}

void AvatarController::Place(platform::Ref<platform::GameObject>& current, platform::GameObject* shown,
                             const platform::Ref<platform::Transform>& holder) {
    // Stored even when null, so that after a failed creation the slot is empty instead of still
    // naming the object just hidden.
    current = shown;
    if (!shown) return;
    platform::Transform* parent = holder ? holder.Get() : &transform();
    // Keeps its local placement: the art sits at the holder's origin.
    shown->transform().SetParent(parent, false);
}

void AvatarController::ShowFrame(const FrameReward& reward) {
    // Must come before ObjectFor, which may return this very object and switches it on; hiding
    // afterwards would turn the new frame off.
    Hide(currentFrame);
    Place(currentFrame, ObjectFor(frameObjects, std::string(FrameTypeName(reward.frameType)), reward.frameObject),
          frameHolder);
}

void AvatarController::ShowAvatar(const AvatarReward& reward) {
    // Hidden first for the same reason as in ShowFrame: the same avatar may come back from the
    // cache.
    Hide(currentAvatar);
    Place(currentAvatar,
          ObjectFor(avatarObjects, std::string(AvatarTypeName(reward.avatarType)), reward.avatarObject),
          avatarHolder);
}

void AvatarController::ShowBadge(const BadgeReward* reward) {
    Hide(currentBadge);
    if (!reward) return;
    if (IsBadgeCardAlbumEvent(reward->badgeType) && !IsCardSeasonRunning()) {
        // Saved first: the badge stays off even if showing the default fails.
        if (GameData* data = GameData::Instance()) data->SetCurrentBadge("");
        // The catalogue's entry for the empty badge, when it has one; else the view shows what a
        // player without a badge sees.
        const ProfileConfig* catalogue = ProfileConfig::Instance();
        // Goes past the season check, so the fallback cannot lead back into this branch.
        if (const BadgeReward* fallback = catalogue ? catalogue->GetBadgeRewardByString("") : nullptr)
            ShowBadgeWithoutUserCheck(*fallback);
        return;
    }
    ShowBadgeWithoutUserCheck(*reward);
}

void AvatarController::ShowBadgeWithoutUserCheck(const BadgeReward& reward) {
    platform::GameObject* shown =
        ObjectFor(badgeObjects, std::string(BadgeTypeName(reward.badgeType)), reward.badgeObject);
    if (!shown) return;
    Hide(currentBadge);
    Place(currentBadge, shown, badgeHolder);
}

// Only switches the object off: the saved badge, currentBadge and the cached object all stay.
void AvatarController::HideBadge() {
    Hide(currentBadge);
}
