#pragma once
// The pumpkin smash of the Halloween candy event: the pumpkin of one reached stage, broken with
// five taps. The button takes no tap for DELAY_UNBLOCK_BUTTON seconds after the popup opens; each
// tap shakes the pumpkin, plays its sound and a short vibration, and the fifth breaks it (a longer
// vibration, the explosion, the "Die" animation). delayShowReward seconds after the fifth tap the
// stage is claimed and its rewards shown in the purchase-success popup; that popup's close closes
// this one. The close callback runs once the pumpkin has died and the popup has hidden.
//
// The pumpkin screen (HalloweenPopup) opens it for a reached, unclaimed stage. While the popup
// shows, the home screen's popup on arriving from the entry waits.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shop/BigRewardType.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class GameObject;
class ParticleSystem;
class SkeletonGraphic;
}  // namespace platform
class KitButton;
class PurchaseSuccessPopup;

class HalloweenBreakRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "HalloweenBreakRewardPopup";
    static constexpr int CLICK_TO_BREAK = 5;
    static constexpr float DELAY_UNBLOCK_BUTTON = 0.85f;
    static constexpr float MIX_DURATION_TO_LOOP = 0.3f;
    static constexpr const char* BornAnimation = "Born";
    static constexpr const char* LoopAnimation = "Loop";
    static constexpr const char* ShakeAnimation = "Shake";
    static constexpr const char* DieAnimation = "Die";
    // The vibrations of a tap and of the breaking one.
    static constexpr float VibrationFrequency = 220.f;

    // ---- template references ----
    platform::Ref<KitButton> btnBreak;
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
    platform::Ref<platform::ParticleSystem> fxHit;
    platform::Ref<platform::ParticleSystem> fxDie;
    platform::Ref<platform::GameObject> tapToSmashText;
    float delayShowReward = 1.2f;

    // The stage to claim, and what runs once the pumpkin has died and the popup has hidden.
    void Init(int32_t stage, std::function<void()> closeCallback);
    void Init(int32_t stage) { Init(stage, nullptr); }

    // Pushes the purchase-success popup with the rewards (value is not used): the first reward
    // with a profile picture as its custom item. Over a showing pumpkin screen, the hide callback
    // first hides that screen when a card pack of these rewards will open, and the splash's end
    // shows it again. None when the popup could not be pushed.
    static PurchaseSuccessPopup* ShowRewardPopup(int32_t value, std::vector<Reward> rewards,
                                                 BigRewardType type,
                                                 std::function<void(FrameBase*)> actionHide);
    static bool WillOpenCardPackOnClose(bool cardInEvent, bool rewardHasCardPack, bool cardHasReward) {
        return cardInEvent && rewardHasCardPack && cardHasReward;
    }

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // A tap on the pumpkin.
    void Break();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- state, for the host and tests ----
    int CountClickable() const { return countClickable; }
    int32_t Stage() const { return stage; }
    // The button takes taps now.
    bool IsBreakEnabled() const;
    bool IsPendingEnable() const { return pendingEnable_.IsRunning(); }
    // The rewards the last claim showed.
    const std::vector<Reward>& ShownRewards() const { return shownRewards_; }

  private:
    void SetBreakEnabled(bool enabled);
    void CancelPendingEnable();
    void StopHitEffect();
    void ShowReward();
    void OnDieComplete(platform::TrackEntry* entry);
    void TryRunCloseCallback();

    int countClickable = CLICK_TO_BREAK;
    int32_t stage = 0;
    std::function<void()> closeCallback;
    platform::RoutineHandle pendingEnable_;
    platform::RoutineHandle pendingReward_;
    // Both must be true before the close callback runs; reset at each showing.
    bool dieCompleted_ = false;
    bool hiddenAfterClaim_ = false;
    bool closeCallbackRun_ = false;
    platform::TrackEntryPtr dieEntry_;
    platform::Delegate<platform::TrackEntry*> onDieComplete_;
    std::vector<Reward> shownRewards_;
    KitClickHook hookBreak_;
};
