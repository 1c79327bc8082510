#pragma once
// The chest drop on the home screen: a row of win cells for the current tier, the tier's chest
// icon, one decoration group per tier (only the current one shows), a badge while the day is not
// finished, and a button that opens the chest drop tooltip.
//
// The bar joins the player to the chest drop when it is enabled (the left-over chest of an
// earlier run is finished first, once per run), and its display lags the saved win count: it
// keeps showing the count it last showed until the home flow's chest-drop step reveals the change
// (CoRevealPendingChange: one achieve step per new win, a drop shown at once) or plays a completed
// tier's last cell (CoPlayAchieveSequence). While a completed tier's chest waits to be opened the
// bar shows that tier one win short of full. It checks the UTC day once a second (a new day shows
// the first tier, not while an achieve sequence plays), hides itself once the card season's last
// day has run out, and opens the tooltip by itself once per player, after the first completed
// home flow.
//
// Main thread; the checks and routines run on the frame loop and stop when the bar is disabled.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "events/cards/chest_drop/ui/ChestDropStepSO.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Image;
class RectTransform;
}  // namespace platform

class CardChestDropConfig;
class CardConfigSO;
class HomeFlowManager;
class StarDropChestData;
class StreakAnimProgress;
class TooltipChestDropPanel;
class WinStreakProgress;

class ProgressBarWinStreak : public ChestDropStepBar {
  public:
    static constexpr float NearEventEndCheckIntervalSeconds = 1;
    static constexpr int64_t NearEventEndThresholdSeconds = 86400;
    static constexpr float DayRolloverCheckIntervalSeconds = 1;

    // The configurations; the shipped card configuration's when unset.
    CardConfigSO* cardConfig = nullptr;
    const CardChestDropConfig* chestDropConfig = nullptr;
    // Cell i stands for win i + 1; at least as many as the largest requirement.
    std::vector<platform::Ref<WinStreakProgress>> winStreakProgressItems;
    platform::Ref<platform::Image> chestIconCurrentTier;
    std::vector<platform::Ref<platform::GameObject>> tierGroups;
    platform::Ref<platform::Button> buttonOpenTooltip;
    platform::Ref<TooltipChestDropPanel> tooltipPanel;
    platform::Ref<platform::GameObject> noti;
    float startDelaySeconds = 0.3f;
    platform::Ref<StreakAnimProgress> achieveEffect;
    std::vector<platform::Ref<platform::RectTransform>> extraShakeTargets;
    float shakeDuration = 0.25f;
    float shakeStrength = 12;
    int32_t shakeVibrato = 10;

    // Told of each bar made (this) and gone (nullptr), for whoever holds on to the bar. The home-flow
    // step needs none of it: it finds the live bar (Live) when it was handed none.
    static inline std::function<void(ProgressBarWinStreak*)> bindStep;
    // The bar on the home screen, or none.
    static ProgressBarWinStreak* Live();

    // overrideTier: the tier shown (else the current one); overrideActiveCells: the count shown,
    // clamped to the tier's requirement (else the saved count, which is then noted as shown).
    void RefreshUI(const StarDropChestData* overrideTier, std::optional<int32_t> overrideActiveCells = {});
    // The current tier at its saved count.
    void RefreshUI() override { RefreshUI(nullptr); }
    void RefreshOrRevealChange();
    void ShowTierAboutToComplete(const StarDropChestData* tier);
    platform::Routine CoRevealPendingChange() override;
    platform::Routine CoPlayAchieveSequence(const StarDropChestData* tier, int32_t fromStreak, int32_t toStreak) override;
    void CheckDayRolledOver();
    void CheckStillUnlockedNearEventEnd();
    void OnClickProgressBar();
    platform::Tween PlayShake();
    void RefreshTierGroups(int32_t activeIndex);
    bool IsPlayingAchieveSequence() const { return _isPlayingAchieveSequence; }
    // The count the cells show now (the current cell's number; 0 with none).
    int32_t DisplayedWinStreak() const { return _displayedStreak; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    CardConfigSO* CardConfig() const;
    const CardChestDropConfig* Config() const;
    bool IsUnlocked() const;
    void SubscribeFlowCompleted();
    void OnHomeFlowCompletedForFirstTimeTooltip();
    platform::Routine CoRevealWinStreakChange(int32_t fromStreak);
    platform::Routine CoAchieveStep(int32_t step, int32_t required);
    void StopShakeAndRestore();
    void RebuildLayout();

    std::vector<platform::Ref<platform::RectTransform>> _shakeTargets;
    std::vector<platform::Vector2> _shakeOriginPositions;
    std::vector<platform::Ref<platform::RectTransform>> _shakeLayoutRoots;
    bool _hasShakeOrigin = false;
    platform::Ref<platform::RectTransform> _winStreakLayoutRoot;
    platform::DateTime _displayedDateUtc;
    bool _isPlayingAchieveSequence = false;
    int32_t _displayedStreak = 0;
    platform::Ref<HomeFlowManager> _flowManager;
};
