#pragma once
// The Dazzling Drop board ("DazzlingDropPopup"): eight reward tiles on a ring with a running light.
// Each spin wins one tile not won yet, group by group; inside a two-tile group the first win is
// drawn by the tiles' percentages. Spin 0 is free, spins 1 to 7 are bought (one store product
// each). The popup draws the tile, runs the light, grants the tile's rewards and advances the
// saved progress; a spin started and not rewarded stays owed (isFreeSpin) across restarts.
//
// The open and close animations are timed routines on unscaled time with the sequence's lengths
// (the board drop of 0.5 s after 0.2 s is the longest part); the tiles' glow and blink are fades.
#include <cstdint>
#include <functional>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "shop/offers/dazzling_drop/DazzlingDropPayload.h"

class KitButton;
namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

// One tile of the board.
class DazzlingDropItem : public platform::Behaviour {
  public:
    static constexpr float SELECTED_ALPHA = 0.6667f;
    static constexpr float BLINK_WAIT_DURATION = 0.1f;
    static constexpr float BLINK_DURATION = 0.05f;

    platform::Ref<platform::Image> glowMask;
    platform::Ref<platform::Image> layerMask;
    platform::Ref<platform::Image> tick;

    // Stores the flag, hides the glow; a won tile is masked dark with its tick on top.
    void InitLayerMask(bool isDisabled);
    // One light step over the tile (glow up over duration, down over three times it); false and
    // nothing for a won tile.
    bool PlaySelectedAnimation(float duration);
    // The win blink, then onCompleted; nothing at all for a won tile.
    void PlayAnimSelected(std::function<void()> onCompleted);
    int32_t GetSpinId() const { return _spinId; }
    void SetSpinId(int32_t id) { _spinId = id; }
    bool IsDisabled() const { return _isDisabled; }
    int32_t LitCount() const { return litCount_; }

  private:
    platform::Routine Blink(std::function<void()> onCompleted);
    int32_t _spinId = -1;
    bool _isDisabled = false;
    int32_t litCount_ = 0;
};

class DazzlingDropPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "DazzlingDropPopup";
    static constexpr int32_t MIN_ROUNDS = 6;
    static constexpr int32_t MAX_ROUNDS = 8;
    static constexpr float MIN_SPIN_SPEED = 0.02f;
    static constexpr float MAX_SPIN_SPEED = 0.5f;
    static constexpr float POP_ANIM_DURATION = 0.3f;
    static constexpr const char* SpinTerm = "NEW_YEAR_SPIN";
    static void RegisterTemplate();

    // Template data.
    platform::Ref<platform::GameObject> discoObj;
    platform::Ref<platform::GameObject> buttonContainer;
    std::vector<platform::Ref<platform::Text>> spinTMPs;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnSpin;
    platform::Ref<platform::CanvasGroup> btnSpinDisabled;
    platform::Ref<platform::CanvasGroup> btnSpinIAPDisabled;
    platform::Ref<platform::Text> textDisabledIAP;
    std::vector<platform::Ref<platform::Text>> btnTexts;
    // Index 0 the free spin, 1 to 7 the purchase buttons of DazzlingDrop1 to DazzlingDrop7.
    std::vector<platform::Ref<platform::GameObject>> spinButtons;
    // The tiles in ring order (the light's path), and by stage id.
    std::vector<platform::Ref<DazzlingDropItem>> newYearSpinOrder;
    std::vector<platform::Ref<DazzlingDropItem>> newYearRewardOrder;
    platform::Ref<platform::GameObject> tutorialPanel;
    platform::AnimationCurve speedCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);

    void Awake() override;
    void OnDestroy() override;
    // While enabled a language change relabels the spin buttons.
    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnClose();
    void OnSpin();
    // A verified store purchase of spin `spinIndex`: the spin is owed (saved) before anything
    // else, and runs now or as soon as the popup takes input again.
    void OnSpinPurchased(int32_t spinIndex);
    // The purchase manager's verified, once-per-transaction completion of DazzlingDrop1 to 7
    // (spin 1 to 7): hands the spin to the board (made if needed); the owed spin is saved either way.
    static void OnVerifiedSpinPurchase(int32_t spinIndex);
    void RefreshUI();
    void UpdateLocalize();

    bool CanInteract() const { return _canInteract; }
    int32_t CurrentSpinIndex() const { return _currentSpinIndex; }
    bool IsLightRunning() const { return lightRunning_; }
    // The delays of the last light run, in order (for the host's lines and checks).
    const std::vector<float>& LastDelays() const { return lastDelays_; }

    // ---- the board's rules ----
    // A uniform integer in [minInclusive, maxInclusive].
    using RandomInt = std::function<int32_t(int32_t minInclusive, int32_t maxInclusive)>;
    // The engine's seeded generator.
    static int32_t EngineRandom(int32_t minInclusive, int32_t maxInclusive);
    // The stage the next spin wins, or -1 (an unknown group).
    static int32_t DrawWinningStage(const DazzlingDropPayload& payload, const RandomInt& random);
    // Light steps from the current ring position to the target after `rounds` full turns.
    static int32_t CountSteps(int32_t target, int32_t current, int32_t ringSize, int32_t rounds);
    // Seconds of one light step: from MAX_SPIN_SPEED down to MIN_SPIN_SPEED along the curve.
    static float StepDelay(const platform::AnimationCurve& curve, int32_t remaining, int32_t initial);

  private:
    void Init();
    void RefreshRewardItem(const DazzlingDropPayload& payload);
    void RefreshSpinButton(const DazzlingDropPayload& payload);
    void UpdateBtnDisabledIapText(int32_t index);
    void DisableButton(const DazzlingDropPayload& payload);
    void EnableButton();
    void RunSpinAnimation(int32_t target, int32_t stage);
    platform::Routine LightRun(int32_t target, int32_t stage, int32_t steps);
    void GetReward(int32_t stage);
    // Input is back: restores the flag and runs a spin bought meanwhile.
    void RestoreInteract();
    platform::Routine PlayOpenSequence(std::function<void()> onCompleted);
    platform::Routine PlayCloseSequence(std::function<void()> onCompleted);
    static void PushAgain();

    bool _canInteract = true;
    int32_t _currentSpinIndex = 0;
    bool owedSpin_ = false;
    bool lightRunning_ = false;
    std::vector<float> lastDelays_;
};
