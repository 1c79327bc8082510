#pragma once
// The stamp card's popups that wait for the Home tab: a stamp earned while the player was on
// another tab is shown when they come back to Home. The stamp card and its popups come with the
// card collection, which queues their presentation here.
//
// The card claim chain may also present the queued stamp presentation as one of its steps. That
// needs the stamp card's own popup, so the stamp card registers a presenter for it when it is
// built; until one is registered the chain is never offered the step (CanPresentInClaimRewardChain
// answers false) and a started presentation ends at once, having shown nothing.
#include <functional>
#include <vector>

#include "platform/engine/Routine.h"

class StampCardPopupFlow {
  public:
    // What the stamp card lends the claim chain: whether it can present now, whether its popup
    // shows, and the presentation itself (a routine that calls its argument once with whether
    // the popup was shown).
    struct ClaimChainPresenter {
        std::function<bool()> canPresent;
        std::function<bool()> isShowing;
        std::function<platform::Routine(std::function<void(bool)>)> present;
    };

    // Queues a presentation for the next arrival at the Home tab.
    static void QueueOnHomeTab(std::function<void()> present);
    // Shows the oldest queued presentation, if any, unless the card claim chain is showing one of
    // its popups; true when one was shown.
    static bool TryShowQueuedOnHomeTab();
    static void ClearQueue() { queued_.clear(); }

    // Registers the claim chain's presenter (an empty one removes it).
    static void SetClaimChainPresenter(ClaimChainPresenter presenter) { presenter_ = std::move(presenter); }
    // Whether the claim chain may present the queued stamp presentation now.
    static bool CanPresentInClaimRewardChain();
    // The stamp card's popup shows (a presentation holds it).
    static bool IsShowing();
    // The queued presentation as a claim-chain step; onCompleted gets whether a popup was shown,
    // exactly once (false at once without a presenter).
    static platform::Routine ShowQueuedPresentationInClaimRewardChain(std::function<void(bool)> onCompleted);

  private:
    static inline std::vector<std::function<void()>> queued_;
    static inline ClaimChainPresenter presenter_;
};
