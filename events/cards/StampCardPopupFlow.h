#pragma once
// The stamp card's popups that wait for the Home tab: a stamp earned while the player was on
// another tab is shown when they come back to Home. The stamp card and its popups come with the
// card collection, which queues their presentation here.
#include <functional>
#include <vector>

class StampCardPopupFlow {
  public:
    // Queues a presentation for the next arrival at the Home tab.
    static void QueueOnHomeTab(std::function<void()> present);
    // Shows the oldest queued presentation, if any; true when one was shown.
    static bool TryShowQueuedOnHomeTab();
    static void ClearQueue() { queued_.clear(); }

  private:
    static inline std::vector<std::function<void()>> queued_;
};
