#pragma once
// The chest drawn at a board star: a skeleton with four looks (idle before the milestone is
// reached, claimable, opening once, claimed), a tick over a claimed chest, opening particles and
// a tap that hands the tooltip anchor to its listeners. Every look first resets the one before,
// so a chest lent from star to star never keeps a stale tick, tint or running sequence.
#include <functional>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class ParticleSystem;
class SkeletonGraphic;
class Transform;
}  // namespace platform
class KitButton;

class WinStreakChest : public platform::Behaviour {
  public:
    using TapListener = platform::Delegate<platform::GameObject*>;

    platform::Ref<platform::SkeletonGraphic> chestSkeleton;
    std::string chestClaimableAnimation = "chest_claimable";
    std::string chestClaimedAnimation = "chest_claimed";
    std::string chestIdleAnimation = "chest_idle";
    std::string chestOpenAnimation = "chest_idle_open";
    platform::Ref<platform::ParticleSystem> chestParticles;
    platform::Ref<platform::Transform> tickObject;
    platform::Color claimedColor{0.5f, 0.5f, 0.5f, 1.f};
    platform::Ref<KitButton> chestButton;
    platform::Ref<platform::GameObject> tooltipTarget;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Each resets the chest, then starts its look on track 0 and answers the entry (none without
    // a built skeleton).
    platform::TrackEntryPtr PlayClaimableAnimation();
    platform::TrackEntryPtr PlayClaimedAnimation();
    platform::TrackEntryPtr PlayIdleAnimation();
    platform::TrackEntryPtr PlayOpenAnimation();

    // Calls show with the anchor; with useOffset the anchor is shifted by the world offset for
    // the call only.
    void ShowTooltip(const std::function<void(platform::GameObject*)>& show, bool useOffset,
                     platform::Vector3 offset);

    void RegisterOnClick(const TapListener& listener);
    void UnregisterOnClick(const TapListener& listener);
    bool HasTapListener(const TapListener& listener) const { return onTapped_.Contains(listener); }

    // The running claimed sequence (tint and tick), for the board and its tests.
    const platform::Sequence& ClaimedSequence() const { return claimedSequence_; }
    platform::Vector3 TickInitialScale() const { return tickInitialScale_; }

  private:
    void ResetState();
    void HookOwnTap();
    void OnChestButtonClicked();
    platform::TrackEntryPtr Play(const std::string& animation, bool loop);

    platform::Event<platform::GameObject*> onTapped_;
    platform::Sequence claimedSequence_;
    platform::Vector3 tickInitialScale_{1.f, 1.f, 1.f};
};

// The chest's part of a board template: skeleton, tick, particles and the tap button, under the
// parent. The star's builder calls it; no screen places a star until the board popup is built.
WinStreakChest* BuildWinStreakChest(platform::GameObject& parent, const std::string& name = "Chest");
