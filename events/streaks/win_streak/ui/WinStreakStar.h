#pragma once
// One milestone stop of the win-streak board: the required streak, a tick once claimed, a claim
// button while claimable, and the chest bound to it. Init re-reads the milestone's state from the
// manager at every opening; the board turns a star claimable during its progression and starts the
// claim presentation from the star's claim handler. A tap on the claim button unhooks itself
// before anything else, so two taps in one frame claim once.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class Graphic;
class ParticleSystem;
class Text;
class Transform;
}  // namespace platform
class KitButton;
class WinStreakChest;

class WinStreakStar : public platform::Behaviour {
  public:
    using FishReward = std::function<void()>;
    using InputLock = std::function<void(bool)>;
    // (target index, duration; 0 or less: the board's default) → the scroll tween, or none.
    using Scroller = std::function<platform::Tween(int, float)>;
    using ClaimHandler = std::function<void(WinStreakStar*)>;
    using CompletionRoutine = std::function<platform::Routine(WinStreakStar*)>;

    // Drawn mirrored at rest; squashed flat on x when hidden.
    static constexpr platform::Vector3 ClaimBtnInitialScale{-1.f, 1.f, 1.f};
    static constexpr platform::Vector3 ClaimBtnZeroScale{0.f, 1.f, 1.f};
    static constexpr float ShowClaimableDuration = 0.3f;
    static constexpr float ShowClaimableOvershoot = 1.2f;
    static constexpr float ClaimHideDuration = 0.2f;
    static constexpr float StarPunchStrength = 0.3f;
    static constexpr float StarPunchDuration = 0.4f;
    static constexpr int StarPunchVibrato = 1;
    static constexpr float StarPunchElasticity = 0.5f;

    int starIndex = 0;
    platform::Ref<platform::Text> txtStarCount;
    platform::Ref<platform::Graphic> starTick;
    platform::Ref<platform::GameObject> star;
    platform::Ref<KitButton> claimBtn;
    platform::Ref<WinStreakChest> chest;
    platform::Ref<platform::ParticleSystem> popEffect;

    int RealIndex() const { return starIndex - 1; }
    int StarCount() const { return starCount_; }
    // The chest the star was made with (the bound one until the first BindChest).
    WinStreakChest* OriginalChest() const;

    void Init(FishReward fishReward, InputLock inputLock, Scroller scroller, ClaimHandler claimHandler);
    void BindChest(WinStreakChest* target);
    void ReleaseChestClick();
    void SetClaimable();
    platform::Tween RunShowClaimable();
    platform::RoutineHandle RunClaimedSequence(CompletionRoutine completion);
    void RunPopEffect();
    void ShowChestTooltip(bool useOffset, platform::Vector3 offset);
    void HideChestTooltip();

    // Whether the claim button's handler is hooked now (the board's tests and its progression).
    bool IsClaimHooked() const;

    void OnDestroy() override;

  private:
    void ResetVisualState();
    void HookChestTap();
    void UnhookChestTap();
    void HookClaim();
    void UnhookClaim();
    void ShowClaim(bool shown);
    void ShowTick(bool shown);
    void OnClaimMilestone();
    void OnClickChest(platform::GameObject* anchor);
    platform::Routine ClaimedSequence(CompletionRoutine completion);
    platform::Transform* ClaimTransform() const;

    FishReward fishReward_;
    InputLock inputLock_;
    Scroller scroller_;
    ClaimHandler claimHandler_;
    int starCount_ = 0;
    platform::Ref<WinStreakChest> originalChest_;
    bool originalChestTaken_ = false;
    platform::Tween showClaimable_;
};

// A star of the board's track under the parent, with its own chest, for the board's template to
// call once per star (the board popup is not built yet, so no screen places a star today).
WinStreakStar* BuildWinStreakStar(platform::GameObject& parent, int starIndex);
