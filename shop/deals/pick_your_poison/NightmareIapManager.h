#pragma once
// The scene manager that turns the store's report of a pick-your-poison purchase into granted
// rewards and a reward presentation. The buy guard freezes the pick through PreparePurchase; the
// purchase hook (OnIapProcess) grants the frozen pick's rewards through the common reward path,
// shows the purchase-success popup, and from the moment that popup hides until its reward splash
// ends keeps the home screen's input blocked; then the home flow the automatic popup paused is
// resumed. Two static events tell the rest of the game: OnStateChanged after every granted
// purchase, OnRewardFlowFinished when the presentation is over.
//
// A store success can reach the popup without ever reaching the hook (a restored purchase): the
// popup then asks ReleaseIfNoRewardFlow, which releases the home flow two frames later unless a
// reward flow started meanwhile. Nothing here is saved: the pick and the count live in the
// payload. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "framework/bases/CommonManager.h"
#include "framework/events/CommonHook.h"
#include "platform/bus/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class IAPProxy;

class NightmareIapManager : public CommonManager<NightmareIapManager> {
  public:
    // The store product of the pack; compared exactly (letter case counts).
    static constexpr const char* ProductId = "puzzle.tanglory.mirthwind.puzzle.pick_your_poison";
    // The pack name reported to analytics.
    static constexpr const char* PackName = "pick_your_poison";
    static constexpr float DoubleTokenRewardIconMaxSize = 207.f;
    static inline const platform::Vector2 DoubleTokenRewardIconPivot{0.46296296f, 0.52134144f};
    static constexpr const char* NoSelectionWarning =
        "[NightmareIap] Purchase callback had no selection snapshot, granting first slots.";

    // ---- settings stored with the scene object ----
    // Sprite name of the boost's icon in the success popup; empty: no boost cell is added.
    std::string doubleTokenRewardSprite;

    // ---- events (static: the leaderboard popup listens without holding the manager) ----
    static inline platform::Event<> OnStateChanged;
    static inline platform::Event<> OnRewardFlowFinished;

    // The buy button is about to start the store purchase: freezes the pick (saved) and makes the
    // placement the one the purchase reports.
    void PreparePurchase(IAPPlacement placement);
    // The placement of the purchase prepared last, or none.
    std::optional<IAPPlacement> PreparedPlacement() const { return preparedPlacement_; }

    // The purchase hook: true when the purchase was this pack's and has been granted.
    bool OnIapProcess(const std::string& productId, const IAPProxy& proxy);
    // Opens the purchase-success popup for rewards already granted.
    void ShowRewardPopup(const std::vector<Reward>& rewards, const std::string& rewardPlacement);

    // The popup's store success: releases the home screen when no reward flow started since the
    // popup read RewardFlowCount (two frames later on the manager, at once without one).
    static void ReleaseIfNoRewardFlow(int32_t rewardFlowCountAtShow);
    // End of a reward flow: input unblocked, home flow resumed, OnRewardFlowFinished.
    static void OnRewardPopupFinished();
    static void BlockHomeInput();
    static void UnblockHomeInput();
    static void ResumeHomeFlow();

    // Reward flows started in this run.
    static int32_t RewardFlowCount() { return s_rewardFlowCount; }
    static bool IsHomeInputBlocked() { return s_homeInputBlocked; }
    // Forgets the run's flags and counts (listeners stay with whoever added them); for tests.
    static void ResetForTests();

    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;

  private:
    platform::Routine ReleaseAfterTwoFrames(int32_t rewardFlowCountAtShow);
    // Ends the reward flow when none started since the popup read the count.
    static void ReleaseIfStillAt(int32_t rewardFlowCountAtShow, bool warn);

    std::optional<IAPPlacement> preparedPlacement_;
    CommonHook::HandleIAPProcessDelegate iapHook_;
    bool hookRegistered_ = false;

    static inline bool s_homeInputBlocked = false;
    static inline int32_t s_rewardFlowCount = 0;
};
