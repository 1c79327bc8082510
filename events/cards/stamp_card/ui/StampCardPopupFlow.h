#pragma once
// When the stamp card's popup shows, and what follows it. The manager only queues presentations;
// four roads show them: the home-flow step, the return to the Home tab after packs were earned on
// another tab, the card claim chain once its waiting packs are opened, and a tap on the home icon.
//
// One presentation holds the popup at a time (IsShowing): a request that arrives meanwhile waits
// frame by frame and, when its turn comes, shows only what is still queued. Every presentation
// first waits for a reward, pass or pack-opening popup in front of it to close, and after the
// popup has closed presents what a claim in it granted. Main thread only; the routines started
// from the menu bar and the claim chain run on the popup manager.
//
// The Home tab also keeps a queue of its own (QueueOnHomeTab): presentations handed over by other
// code for the next arrival at Home, shown before the stamp card's own.
#include <functional>
#include <vector>

#include "events/cards/stamp_card/StampCardTypes.h"
#include "platform/engine/Routine.h"

class FrameBase;

class StampCardPopupFlow {
  public:
    // The template the popup manager opens.
    static constexpr const char* PopupName = "StampCardPopup";

    // Queues a presentation for the next arrival at the Home tab.
    static void QueueOnHomeTab(std::function<void()> present);
    // Called when a tab change to Home has completed. Shows the oldest queued presentation of the
    // Home tab's queue unless the card claim chain runs; else starts the stamp card's queued
    // presentation when it was carried over from another tab (a pack earned elsewhere) and nothing
    // else holds the screen. True when something was shown or started.
    static bool TryShowQueuedOnHomeTab();
    static void ClearQueue() { queued_.clear(); }

    // The manager exists and a presentation of an open cycle is queued.
    static bool HasQueuedPresentation();
    // A presentation routine holds the popup.
    static bool IsShowing() { return _isShowing; }
    // The queued presentation; onCompleted, when given, runs at the end whether or not anything
    // was shown.
    static platform::Routine ShowQueuedPresentation(std::function<void()> onCompleted = nullptr);
    // The same as a step of the card claim chain; onCompleted gets whether the popup was shown,
    // exactly once, however the routine ends.
    static platform::Routine ShowQueuedPresentationInClaimRewardChain(std::function<void(bool)> onCompleted);
    // The popup the player opened from the home icon: a queued presentation wins over a manual one.
    static platform::Routine ShowManualPresentation(std::function<void()> onCompleted = nullptr);
    // Whether the claim chain may present the queued presentation now: nothing holds the popup,
    // one is queued, outside a level, the home flow neither runs nor waits to run, and the Home
    // tab shows.
    static bool CanPresentInClaimRewardChain();
    // No menu bar, or its current tab is Home and its pages are not moving.
    static bool IsHomeTabActive();
    // The reasons a return to the Home tab shows: a pack earned on another tab.
    static bool IsCarriedOverFromAnotherTab(StampCardPresentationReason reason);
    // Waits, one frame at a time, while a reward, pass or pack-opening popup shows.
    static platform::Routine WaitForRewardSourceFramesToClose();

    // Reward popups of features above the card collection (the season pass's) that a presentation
    // waits for too; registered at boot. Cleared by ClearRewardSourceFrames.
    using FramePredicate = std::function<bool(const FrameBase&)>;
    static void AddRewardSourceFrame(FramePredicate isRewardSource);
    static void ClearRewardSourceFrames() { rewardSources_.clear(); }

  private:
    static platform::Routine RunQueued(std::function<void(bool)> onCompleted);

    static inline bool _isShowing = false;
    static inline std::vector<std::function<void()>> queued_;
    static inline std::vector<FramePredicate> rewardSources_;
};
