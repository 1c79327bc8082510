/*
 * Fills a grid cell with the art of one avatar, frame or badge and relays presses of its button to
 * a stored callback. The three setters all go through Fill, which resets the cell, shows one
 * holder, creates or re-places the art, starts its animation and stores the callback last. Lock
 * and check mark are set separately, and must be set after a setter because the reset puts both
 * back to their defaults.
 */
#include "home/profile/ProfileItem.h"

#include <string>
#include <utility>

#include "home/profile/ProfileConfig.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

// "Born" once, then "Loop" repeating after its length. Frames play nothing without a "Born"
// (their art idles in its set-up pose); other art without one goes straight to its loop.
void PlayEntry(platform::GameObject& art, bool bornNeeded) {
    auto* graphic = art.GetComponentInChildren<platform::SkeletonGraphic>(true);
    if (!graphic) return;
    // The graphic may not have been initialised yet on fresh art, so this comes before its
    // animation state is read.
    if (!graphic->IsValid()) graphic->Initialize(false);
    const platform::SkeletonDataAsset* asset = graphic->skeletonDataAsset().get();
    platform::AnimationState* state = graphic->animationState();
    if (!asset || !state) return;
    const platform::SkeletonData* data = asset->GetSkeletonData();
    if (!data) return;
    const bool hasLoop = data->FindAnimation("Loop") != nullptr;
    if (data->FindAnimation("Born")) {
        state->SetAnimation(0, "Born", false);
        // Queued on the same track, so it waits for "Born" instead of replacing it.
        if (hasLoop) state->AddAnimation(0, "Loop", true, 0);
    } else if (!bornNeeded && hasLoop) {
        state->SetAnimation(0, "Loop", true);
    }
}

}  // namespace

void ProfileItem::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* item = root.AddComponent<ProfileItem>();
            item->btnItem = UiTemplate::ButtonChild(root, "BtnItem", {0, 0}, {200, 200});
            item->avatarHolder = UiTemplate::Child(root, "AvatarHolder");
            item->frameHolder = UiTemplate::Child(root, "FrameHolder");
            item->badgeHolder = UiTemplate::Child(root, "BadgeHolder");
            item->lockObject = UiTemplate::Child(root, "Lock");
            item->checkObject = UiTemplate::Child(root, "Check");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void ProfileItem::Awake() {
    if (hooked_ || !btnItem) return;
    btnItem->onClick.AddListener(this, &ProfileItem::OnClickItem);
    // Remembers the button that was actually hooked, so OnDestroy detaches from that one even if
    // btnItem is reassigned later.
    hooked_ = btnItem;
}

void ProfileItem::OnDestroy() {
    if (hooked_) hooked_->onClick.RemoveListener(this, &ProfileItem::OnClickItem);
    hooked_.Reset();
}

void ProfileItem::OnClickItem() {
    if (onClick_) onClick_();
}

void ProfileItem::ResetItem() {
    SetActive(avatarHolder, false);
    SetActive(frameHolder, false);
    SetActive(badgeHolder, false);
    // Locked is the default state: a caller that never calls SetItemLocked(false) after filling
    // leaves the lock showing.
    SetActive(lockObject, true);
    SetActive(currentAvatar, false);
    SetActive(currentFrame, false);
    SetActive(currentBadge, false);
    SetActive(checkObject, false);
    onClick_ = nullptr;
}

// `art` is a reference to one of the current* members, so an instance created here is kept for the
// next fill. A later fill with another templateKey still shows the first art, so a cell has to
// stay with one catalogue entry.
void ProfileItem::Fill(platform::Ref<platform::GameObject>& holder, platform::Ref<platform::GameObject>& art,
                       const std::string& templateKey, platform::Vector3 scale, bool bornNeeded,
                       std::function<void()> onClick) {
    ResetItem();
    SetActive(holder, true);
    // Without a holder the art hangs directly under the cell.
    platform::Transform* parent = holder ? &holder->transform() : &transform();
    if (!art && !templateKey.empty()) {
        art = platform::Instantiate(templateKey, parent);
        if (!art) platform::Debug::LogError("ProfileItem: no art template \"" + templateKey + "\"");
    }
    if (platform::GameObject* shown = art.Get()) {
        shown->transform().SetParent(parent, false);
        shown->transform().SetLocalPosition({0, 0, 0});
        shown->transform().SetLocalScale(scale);
        shown->SetActive(true);
        PlayEntry(*shown, bornNeeded);
    }
    // Stored even when no art could be made, so the cell still answers presses. It has to follow
    // ResetItem, which clears the callback.
    onClick_ = std::move(onClick);
}

void ProfileItem::SetAvatarItem(const AvatarReward& reward, std::function<void()> onClick) {
    Fill(avatarHolder, currentAvatar, reward.avatarObject, avatarScale, false, std::move(onClick));
}

void ProfileItem::SetFrameItem(const FrameReward& reward, std::function<void()> onClick) {
    Fill(frameHolder, currentFrame, reward.frameObject, frameScale, true, std::move(onClick));
}

void ProfileItem::SetBadgeItem(const BadgeReward& reward, std::function<void()> onClick) {
    Fill(badgeHolder, currentBadge, reward.badgeObject, badgeScale, false, std::move(onClick));
}

void ProfileItem::SetItemLocked(bool locked) {
    SetActive(lockObject, locked);
}

void ProfileItem::SetItemSelected(bool selected) {
    SetActive(checkObject, selected);
}

bool ProfileItem::IsLocked() const {
    // A cell without a lock object reports itself as unlocked.
    return lockObject && lockObject->activeSelf();
}

bool ProfileItem::IsSelected() const {
    return checkObject && checkObject->activeSelf();
}
