#include "events/cards/StampCardPopupFlow.h"

#include <utility>

void StampCardPopupFlow::QueueOnHomeTab(std::function<void()> present) {
    if (present) queued_.push_back(std::move(present));
}

bool StampCardPopupFlow::TryShowQueuedOnHomeTab() {
    if (queued_.empty()) return false;
    // Taken out before it runs: a presentation may queue the next one.
    std::function<void()> present = std::move(queued_.front());
    queued_.erase(queued_.begin());
    present();
    return true;
}
