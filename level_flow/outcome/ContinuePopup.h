#pragma once
// The revive offer shown when the waiting area of a level is full. The level flow closes the open
// popups, waits 0.18 s and pushes it with the revive kind: AddBasket when another box can still
// be unlocked, Clean otherwise. The player revives for coins (a cost that grows with each revive
// of the level), by a rewarded advertisement (limited per level and per day, and kept from
// segments that can pay when they have the coins), through an offer of the banner area, or
// declines. Declining first walks through what the loss costs in running features, one panel per
// tap, then ends the level: analytics, the lose hooks, the lose interstitial and the lose popup.
// On Nightmare levels only the coin revive shows, at the event's own costs, and the tokens at
// stake are the first loss panel.
//
// The instance is cached by the popup framework; Init prepares it for each loss.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameBase.h"
#include "level_flow/outcome/LevelLossPreview.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace platform

class ContinueBannerArea;
class ResourceLostPanel;
class ResourcesBar;

enum class ReviveType : int32_t { AddBasket = 0, Clean = 1 };

// What the revive-button rule reads; gathered by ReviveButtonInputs::Read, or set by hand.
struct ReviveButtonInputs {
    bool isNightmare = false;
    bool hasNightmareButton = false;
    bool canShowRwRevive = false;        // Configs::CanShowRwRevive
    bool showAllRewardGameplay = false;  // "show_all_reward_gameplay"
    bool rewardRevive = false;           // "reward_revive"
    int32_t rewardReviveLimit = 0;       // "reward_revive_limit"
    int32_t rewardLose = 0;              // "reward_lose"
    int32_t dailyLimit = 0;              // "revive_rw_daily_limit"
    int32_t countUseReviveAds = 0;       // since the last win
    int32_t countUseReviveAdsToday = 0;
    int32_t coins = 0;
    int32_t cost = 0;
    bool segmentThresholdApplies = false;  // UserSegmentUtils::CanApplyReviveAdThreshold...

    // The current values (remote values, the player record, the level, the segment).
    static ReviveButtonInputs Read(bool hasNightmareButton);
};

// Which revive buttons show.
struct ReviveButtonStatus {
    bool coin = false;
    bool ads = false;
    bool nightmare = false;
    friend bool operator==(const ReviveButtonStatus&, const ReviveButtonStatus&) = default;
};

class ContinuePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ContinuePopup";
    static constexpr const char* RevivePlacement = "revive_level";
    static constexpr const char* OutOfCoinSource = "revive";
    static constexpr float ShrinkDur = 0.25f;
    static constexpr float ExpandDur = 0.36f;
    static constexpr float ExpandOvershoot = 1.25f;
    static constexpr float AdsGuardSeconds = 1.f;
    static constexpr int FailOfferCoinIcons = 10;
    // Per-level analytics events carry the level in three digits, up to this level.
    static constexpr int32_t LastTrackedLevel = 50;

    // ---- set on the template ----
    platform::Ref<platform::Text> txtContent;
    platform::Ref<platform::GameObject> panelMain;
    platform::Ref<platform::GameObject> panelLossRT;
    platform::Ref<platform::GameObject> objAnimAddBox;
    platform::Ref<platform::GameObject> objAnimClear;
    std::string strReviveAdsBox = "REVIVE_ADD_BOX";
    std::string strReviveClear = "REVIVE_CLEAR";
    platform::Ref<platform::Text> txtReviveCost;
    platform::Ref<platform::Button> btnReviveCoin;
    platform::Ref<platform::Button> btnReviveAds;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<ContinueBannerArea> bannerArea;
    platform::Ref<platform::GameObject> objPanel;
    platform::Ref<ResourcesBar> coinBar;
    float posYOffer = -120.f;
    float posYNoOffer = 0.f;
    std::vector<platform::Ref<platform::GameObject>> normalLevelObjects;
    std::vector<platform::Ref<platform::GameObject>> nightmareLevelObjects;
    platform::Ref<platform::Text> txtNightmareContent;
    platform::Ref<platform::Text> txtNightmareTitle;
    platform::Ref<platform::Button> btnReviveNightmare;
    platform::Ref<platform::Text> txtNightmareReviveCost;
    platform::Ref<platform::GameObject> objNightmareReviveOldCost;
    platform::Ref<platform::Text> txtNightmareReviveOldCost;
    platform::Ref<platform::CanvasGroup> canvasGroup;

    // Registers the popup's template unless already registered.
    static void RegisterTemplates();
    // Registers the template and pushes the popup through the popup framework (none without a
    // framework or template). The caller then calls Init.
    static ContinuePopup* Push();
    // The instance the framework made (shown or not), if any.
    static ContinuePopup* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    // Called by the level flow right after the push.
    void Init(ReviveType reviveType);
    // The framework's show plus one vibration (heavy, the revive duration).
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // ---- buttons ----
    void ReviveCoin();
    void ReviveAds();
    void OnClose();

    // ---- the revive rules (shared with the lose flow's plain revive popup) ----
    // The button layout for the given inputs; logs like the popup.
    static ReviveButtonStatus EvaluateButtonStatus(const ReviveButtonInputs& in);
    // Lays out the buttons from the current values (on init and on every coin change).
    void CheckButtonStatus();
    // The level part of a revive: Clean resumes the level and applies the Clean booster as a
    // revive; AddBasket resumes the level and unlocks the next box (kind Revive). Answers the
    // resource name the analytics report ("clean" / "add_box").
    static std::string ApplyReviveToLevel(ReviveType type);
    // "coin_revive_level_007": prefix and the level in three digits; empty past level 50 or
    // below level 1.
    static std::string PerLevelEvent(const std::string& prefix, int32_t level);

    // ---- state, for the flow and tests ----
    ReviveType Offer() const { return _reviveType; }
    bool IsClicked() const { return _isClicked; }
    const LevelLossPreview& Loss() const { return _loss; }
    ReviveButtonStatus ButtonStatus() const { return buttonStatus_; }
    // Revives this showing performed (at most one: a second success is refused).
    int32_t RevivesThisShowing() const { return revivesThisShowing_; }
    bool IsFlipping() const;
    bool HasShownNightmareToken() const { return _hasShownNightmareToken; }
    bool HasShownHeart() const { return _hasShownHeart; }
    bool HasShownResourceLoss() const { return _hasShownResourceLoss; }
    bool HasShownStreakBonus() const { return _hasShownStreakBonus; }
    bool HasShownChestDropWinStreak() const { return _hasShownChestDropWinStreak; }

  private:
    void DoReviveAction(const std::string& reason);
    void OnRewardedResult(bool completed);
    platform::Routine ClearClickedAfter(float seconds);
    // Flips the loss panel in, running fill while the panels are edge-on.
    void PlayFlipTransitionOnResourcePanel(std::function<void()> fill);
    void EndLevel();
    void ShowLoseInterstitialThenLosePopup();
    void SetBodyPosY(float y);
    void LayoutBanners();

    void OnBuyFailOffer(FailOfferArgs);
    void OnBuySpecialDeal(SpecialDealArgs);
    void OnChangeCoin(ChangeCoinArgs);
    void OnPurchaseHardLevelKit(PurchaseHardLevelKitArgs);
    void OnPurchaseSuperHardLevelKit(PurchaseSuperHardLevelKitArgs);
    void OnNightmareIapBannerRemoved();

    static inline platform::Ref<ContinuePopup> instance_;

    ReviveType _reviveType = ReviveType::AddBasket;
    bool _isClicked = false;
    platform::Sequence _flipSeq;
    platform::Ref<ResourceLostPanel> _resourcesLostPanel;
    LevelLossPreview _loss;
    bool _hasShownStreakBonus = false;
    bool _hasShownResourceLoss = false;
    bool _hasShownHeart = false;
    bool _hasShownChestDropWinStreak = false;
    bool _hasShownNightmareToken = false;
    // A revive (or the decline) of this showing is under way or done. The tap guard clears 1 s
    // after an advertisement starts; this keeps a late or repeated advertisement success, or a
    // purchase arriving after the revive, from reviving a second time.
    bool resolved_ = false;
    // Counts the showings (Init); an advertisement result carries the one it was asked in.
    uint64_t showing_ = 0;
    int32_t revivesThisShowing_ = 0;
    ReviveButtonStatus buttonStatus_;
    platform::RoutineHandle clearClickRoutine_;
    platform::Delegate<> nightmareBannerRemoved_;
};
