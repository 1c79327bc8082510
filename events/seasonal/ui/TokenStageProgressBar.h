#pragma once
// The stage bar of the token collection: a fill, the tokens inside the shown stage against its size
// ("{0}/{1}"), the stage's reward and a key icon. It sits on the home screen's active token bar and
// in the collection's popup.
//
// On the home screen it also plays the catch-up after levels were won: the fill runs from what the
// bar last showed (the claimed view) to the saved total (the reached view), one stage per step.
// Before each step it raises OnUpdateAutoProgressAction; each tween update moves the saved
// animated total by the keys shown (saved at once), and a step that completes a stage claims it and
// grants its rewards in that same call, before anything is presented: a screen closed during the
// flight or the chest presentation loses nothing, and a stage paid with several rewards and no
// chest is paid too (and shown in the reward presentation, as a chest is). A chest pauses the run
// until its presentation hides. When caught up it stops, raises OnEndAutoProgressAction and only
// then releases the gate hold it was given, so the home auto-popup gate never sees its hold count
// drop to zero between the key flight and the collections that the end action starts.
#include <cstdint>
#include <string>
#include <vector>

#include "events/TokenUIData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/screen/HomeTokenCollection.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/rewards/Reward.h"

class ResourcesItem;
class TimerEvent;
struct TokenStageEntry;
namespace platform {
class LocalizationManager;
class Slider;
class Text;
}  // namespace platform

enum class TokenStageProgressTextMode : int32_t { None = 0, Progress = 1, Max = 2, Finished = 3 };

// Where a stage's single reward flies from the bar.
enum class TokenCollectionBarFlyType : int32_t { Normal = 0, ToHomeButton = 1, ToHeart = 2, ToCoins = 3 };

class TokenCollectionBarFlyBehaviour {
  public:
    // Coins to the coin counter, hearts to the heart counter, boosters, event currency and the
    // doublers to the play button; the rest (no-ads, avatars, card packs ...) fly up and off.
    static TokenCollectionBarFlyType Resolve(Reward::Type type);
};

class TokenStageProgressBarTextFormatter {
  public:
    // Finished: finishedText; Max: maxText; Progress: "progress/required"; otherwise (or with an
    // empty localized text) the empty text.
    static std::string Format(TokenStageProgressTextMode mode, int32_t progress, int32_t required,
                              const std::string& maxText, const std::string& finishedText);
};

class TokenStageProgressBarAutoRunBranch {
  public:
    // The shown view is max; or the saved one is not, is in the same stage and the shown progress
    // reached it.
    static bool IsCaughtUp(const TokenUIData& shown, const TokenUIData& saved);
    // Keys from the shown view to the saved one: inside one stage their difference, towards a later
    // stage the rest of the shown stage, else the shown stage's size (never below 0).
    static int32_t ComputeKeyToReachTarget(const TokenUIData& shown, const TokenUIData& saved);
    // Where a step's fill ends: the saved progress inside the same stage, else the full bar.
    static float ComputeTweenTarget(const TokenUIData& shown, const TokenUIData& saved);
    // A step's length: 1 s up to 3 keys, growing to 3 s at 30 keys.
    static float FillDuration(int32_t keys);
    // The count shown at a fill: fill x size, halves to even, within 0 .. size.
    static int32_t ShownCount(float fill, int32_t size);
};

class TokenStageProgressBar : public HomeTokenStageBar {
  public:
    static constexpr const char* RewardPlacement = "token_collection";
    static constexpr const char* MaxTerm = "TOKEN_MAX";
    static constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";

    // ---- set on the template; each may be absent (keyIcon comes with HomeTokenStageBar) ----
    platform::Ref<platform::Slider> progressBar;
    platform::Ref<platform::Text> progressText;
    platform::Ref<ResourcesItem> rewardItem;
    // The event countdown of the home bar: enables the ended presentation.
    platform::Ref<TimerEvent> timerEvent;
    platform::Ref<platform::GameObject> rewardContainer;
    // The key-hit effect (optional); ShowVFX replays it.
    platform::Ref<platform::GameObject> keyVfx;
    float stageSourceCheckInterval = 0.5f;
    float rewardVFXDelay = 0.3f;
    float rewardVFXFlyTime = 0.5f;
    float rewardVFXTimeStartMove = 0.8f;
    float perKeyFillDur = 0.09f;
    platform::Ref<platform::RectTransform> coinsTarget;
    platform::Ref<platform::RectTransform> hearthTarget;
    platform::Ref<platform::RectTransform> playTarget;

    // Raised when a stage was claimed and granted by this bar: its 1-based number and the rewards
    // granted (after the grant, before the presentation).
    platform::Event<int32_t, const std::vector<Reward>&> OnStagePaid;

    platform::RectTransform* TargetKeyIcon() const { return keyIcon.Get(); }
    // A run's routine exists (not while a chest's presentation holds it).
    bool IsRunning() const override { return running_; }
    bool IsPausedByChest() const { return pausedByChest_; }

    // Draws the token collection's reached view.
    void Refresh() override;
    void SetSnapshot(const TokenUIData& data) override;
    void ApplyEndedSnapshot(const TokenUIData& data, bool completed);
    void SetProgressText(TokenStageProgressTextMode mode, int32_t progress, int32_t required);
    // The key icon's bump and the shared coin-collect burst where it sits.
    void ShowVFX() override;

    // Stores the hold; nothing more while a run goes. Otherwise runs step by step towards the
    // saved view; when caught up (at once when already there): StopAutoProgress, then the holds go.
    void BeginAutoProgress(HomeAutoPopupGate::GateHandle gateHold) override;
    // Continues a run paused by a chest.
    void ResumeAutoProgress();
    // Ends the run: not running, the routine stopped, OnEndAutoProgressAction raised, then the
    // holds released.
    void StopAutoProgress();
    // Per-key mode: one key step queued; run at once when none is animating.
    void OnKeyHitBar();
    // The target of a fly type; none for Normal.
    platform::RectTransform* ResolveFlyTarget(TokenCollectionBarFlyType type) const;

    // ---- what the bar shows (tests and the host read it) ----
    // The stages the bar paid in its last run (since the last BeginAutoProgress that started one),
    // and the fill that run started from.
    struct PaidStage {
        int32_t stage = 0;
        std::vector<Reward> rewards;
    };
    const std::vector<PaidStage>& RunPaid() const { return runPaid_; }
    float RunFrom() const { return runFrom_; }
    const TokenUIData& Shown() const { return shown_; }
    float Fill() const { return fill_; }
    TokenStageProgressTextMode TextMode() const { return textMode_; }
    const std::string& ProgressTextShown() const { return textShown_; }
    bool RewardContainerShown() const { return rewardShown_; }
    int VfxPlayed() const { return vfxPlayed_; }
    bool IsSingleRewardFlying() const { return waitingFinalSingleReward_; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Routine AutoProgress();
    void StartRoutine();
    void FinishAutoProgress();
    void SetFill(float fill);
    void SyncStageSource();
    void RefreshLocalizedProgressText();
    void DrawReward(const TokenStageEntry& entry);
    // Claims the next stage when the saved total reached it: grants its rewards there and then,
    // then presents them. Whether a stage was claimed.
    bool ClaimAndPay();
    void HandleReward(int32_t stage, const TokenStageEntry& entry, bool perKey);
    void UpdateUIStage();
    void RunNextHit();
    void Unsubscribe();

    TokenUIData shown_;
    float fill_ = 0.f;
    bool running_ = false;
    bool pausedByChest_ = false;
    bool waitingFinalSingleReward_ = false;
    TokenStageProgressTextMode textMode_ = TokenStageProgressTextMode::None;
    int32_t lastProgress_ = 0;
    int32_t lastRequired_ = 0;
    std::string textShown_;
    bool rewardShown_ = false;
    bool usingAdjustedStages_ = false;
    int32_t syncedStageCount_ = -1;
    float nextStageSourceCheckTime_ = 0.f;
    int32_t pendingHits_ = 0;
    bool isAnimating_ = false;
    platform::Tween fillTween_;
    int32_t lastShownCount_ = 0;
    int32_t lastSavedCount_ = 0;
    int32_t tweenSize_ = 0;
    bool restCaptured_ = false;
    platform::Vector2 keyRest_{0.f, 0.f};
    int vfxPlayed_ = 0;
    std::vector<PaidStage> runPaid_;
    float runFrom_ = 0.f;
    std::vector<HomeAutoPopupGate::GateHandle> holds_;
    platform::RoutineHandle routine_;
    platform::LocalizationManager* languageSource_ = nullptr;
};
