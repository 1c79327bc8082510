/*
 * Draws one chest by playing a named animation on track 0 and layering tick, tint and particles
 * over it. The public Play methods go through Play, which calls ResetState first, so extras such
 * as the tick or the particles have to be started after it. The claimed look is the only one with
 * a tween; its handle stays in claimedSequence_ so that a later reset or the destruction can end
 * it. Taps travel from the button through OnChestButtonClicked to the registered listeners.
 */
#include "events/streaks/win_streak/ui/WinStreakChest.h"

#include <memory>

#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr float kClaimedFadeDuration = 0.2f;
// The tick overshoots and settles: with a rest scale of 1 it grows from 0 to 1.2 in 0.2 seconds
// and shrinks back to 1 in another 0.2.
constexpr float kTickPopScale = 1.2f;
constexpr float kTickPopDuration = 0.2f;

// The chest's skeleton: the four looks of the board, the opening played once.
std::shared_ptr<platform::SkeletonDataAsset> ChestSkeleton() {
    // One asset serves all chests. Its animation names have to agree with the defaults of the
    // chest's animation name fields, or the looks would ask for clips the skeleton does not have.
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "win_streak_chest";
        description.width = 180;
        description.height = 160;
        description.animations = {{"chest_idle", 1.5f},
                                  {"chest_claimable", 1.f},
                                  {"chest_idle_open", 0.8f},
                                  {"chest_claimed", 1.5f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

}  // namespace

// The tick's authored scale is read before ResetState, which writes tickInitialScale_ back to the
// tick; in the other order the default of 1 would replace it.
void WinStreakChest::Awake() {
    if (platform::Transform* tick = tickObject.Get()) tickInitialScale_ = tick->localScale();
    HookOwnTap();
    ResetState();
}

// Enabling clears the tick, tint and particles but starts no animation, so a claimed chest that
// was switched off and on needs PlayClaimedAnimation again to get its tick back.
void WinStreakChest::OnEnable() { ResetState(); }

void WinStreakChest::OnDestroy() {
    if (claimedSequence_.IsActive()) claimedSequence_.Kill();
    // The button holds a delegate bound to this object, so it is removed before the chest goes
    // away.
    if (KitButton* button = chestButton.Get()) button->OnClicked.Remove(this, &WinStreakChest::OnChestButtonClicked);
}

void WinStreakChest::ResetState() {
    // A claimed look still running lands at its end first, so the grey tint and the tick scale
    // it writes are overwritten by the rest look below rather than after it.
    if (claimedSequence_.IsActive()) claimedSequence_.Complete();
    claimedSequence_ = {};
    if (platform::Transform* tick = tickObject.Get()) {
        tick->gameObject().SetActive(false);
        tick->SetLocalScale(tickInitialScale_);
    }
    if (platform::SkeletonGraphic* skeleton = chestSkeleton.Get()) skeleton->SetColor(platform::Color::white());
    if (platform::ParticleSystem* particles = chestParticles.Get()) particles->Stop();
}

// Common start of every look. The reset happens even when there is no skeleton to play on, in
// which case the answer is null.
platform::TrackEntryPtr WinStreakChest::Play(const std::string& animation, bool loop) {
    ResetState();
    platform::SkeletonGraphic* skeleton = chestSkeleton.Get();
    // The skeleton may not have been initialized yet, and its animation state is needed right
    // away.
    if (skeleton && !skeleton->IsValid()) skeleton->Initialize(false);
    platform::AnimationState* state = skeleton ? skeleton->animationState() : nullptr;
    if (!state) return nullptr;
    return state->SetAnimation(0, animation, loop);
}

platform::TrackEntryPtr WinStreakChest::PlayClaimableAnimation() { return Play(chestClaimableAnimation, true); }

platform::TrackEntryPtr WinStreakChest::PlayIdleAnimation() { return Play(chestIdleAnimation, true); }

platform::TrackEntryPtr WinStreakChest::PlayOpenAnimation() {
    platform::TrackEntryPtr entry = Play(chestOpenAnimation, false);
    // Started after Play because the reset inside Play stops the particles.
    if (platform::ParticleSystem* particles = chestParticles.Get()) particles->Play();
    return entry;
}

platform::TrackEntryPtr WinStreakChest::PlayClaimedAnimation() {
    platform::TrackEntryPtr entry = Play(chestClaimedAnimation, true);
    platform::Transform* tick = tickObject.Get();
    if (tick) {
        // Scaled to zero before it is activated, so the tick is never drawn at full size ahead of
        // its pop.
        tick->SetLocalScale({0, 0, 0});
        tick->gameObject().SetActive(true);
    }
    claimedSequence_ = platform::Tweens::Sequence();
    claimedSequence_.SetTarget(this);
    if (platform::SkeletonGraphic* skeleton = chestSkeleton.Get()) {
        // The tween's callbacks hold a Ref instead of the raw pointer, so they can notice that the
        // skeleton has been destroyed and do nothing.
        platform::Ref<platform::SkeletonGraphic> graphic(skeleton);
        claimedSequence_.Join(platform::Tweens::To(
            [graphic] { return graphic ? graphic->color() : platform::Color::white(); },
            [graphic](platform::Color c) {
                if (graphic) graphic->SetColor(c);
            },
            claimedColor, kClaimedFadeDuration));
    }
    if (tick) {
        // The two scale steps form a sequence of their own, joined to the tint so that both start
        // together: the tint is done after 0.2 seconds, the tick after 0.4.
        claimedSequence_.Join(platform::Tweens::Sequence()
                                  .Append(platform::DOScale(tick, tickInitialScale_ * kTickPopScale, kTickPopDuration)
                                              .SetEase(platform::Ease::OutCirc))
                                  .Append(platform::DOScale(tick, tickInitialScale_, kTickPopDuration)));
    }
    return entry;
}

// The listener has to read the anchor's position during the call, as it is put back right after.
// With the anchor at (10, 20) and an offset of (0, 5), show sees (10, 25) and the anchor then
// returns to (10, 20). Without a target, show is still called, with null.
void WinStreakChest::ShowTooltip(const std::function<void(platform::GameObject*)>& show, bool useOffset,
                                 platform::Vector3 offset) {
    if (!show) return;
    platform::GameObject* target = tooltipTarget.Get();
    if (!useOffset || !target) {
        show(target);
        return;
    }
    platform::Transform& anchor = target->transform();
    const platform::Vector3 original = anchor.position();
    anchor.SetPosition(original + offset);
    show(target);
    anchor.SetPosition(original);
}

// Removing before adding keeps exactly one subscription however often this runs. That lets both
// register methods call it too, which covers a button that was not there yet when Awake ran.
void WinStreakChest::HookOwnTap() {
    KitButton* button = chestButton.Get();
    if (!button) return;
    button->OnClicked.Remove(this, &WinStreakChest::OnChestButtonClicked);
    button->OnClicked.Add(this, &WinStreakChest::OnChestButtonClicked);
}

void WinStreakChest::RegisterOnClick(const TapListener& listener) {
    HookOwnTap();
    onTapped_.Add(listener);
}

void WinStreakChest::UnregisterOnClick(const TapListener& listener) {
    HookOwnTap();
    onTapped_.Remove(listener);
}

void WinStreakChest::OnChestButtonClicked() { onTapped_.Invoke(tooltipTarget.Get()); }

// The root is switched off while its parts are attached, so that Awake runs only once the tick and
// the button are set; otherwise it would find no tick scale to remember and no button to hook. The
// root's own active flag is restored at the end.
WinStreakChest* BuildWinStreakChest(platform::GameObject& parent, const std::string& name) {
    platform::GameObject* root = UiTemplate::Child(parent, name, {0, 0}, {180, 160});
    const bool wasActive = root->activeSelf();
    root->SetActive(false);
    auto* chest = root->AddComponent<WinStreakChest>();
    platform::GameObject* art = UiTemplate::Child(*root, "Skeleton", {0, 0}, {180, 160});
    auto* skeleton = art->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(ChestSkeleton());
    skeleton->SetStartingAnimation(chest->chestIdleAnimation);
    skeleton->SetStartingLoop(true);
    chest->chestSkeleton = skeleton;
    chest->chestParticles = UiTemplate::Child(*root, "Particles", {0, 0}, {180, 160})->AddComponent<platform::ParticleSystem>();
    chest->chestButton = UiTemplate::KitButtonChild(*root, "BtnChest", {0, 0}, {180, 160}, "");
    chest->tooltipTarget = UiTemplate::Child(*root, "TooltipTarget", {0, 70}, {10, 10});
    platform::GameObject* tick = UiTemplate::Child(*root, "Tick", {50, -40}, {64, 64});
    tick->AddComponent<platform::Image>();
    chest->tickObject = &tick->transform();
    root->SetActive(wasActive);
    return chest;
}
