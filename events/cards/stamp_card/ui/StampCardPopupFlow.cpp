#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"

#include "events/cards/CardConfig.h"

#include <memory>
#include <utility>

void StampCardPopupFlow::QueueOnHomeTab(std::function<void()> present) {
    if (present) queued_.push_back(std::move(present));
}

bool StampCardPopupFlow::TryShowQueuedOnHomeTab() {
    // The claim chain's popups come first; the presentation waits for the next arrival.
    if (queued_.empty() || CardConfigSO::IsClaimRewardChainRunning()) return false;
    // Taken out before it runs: a presentation may queue the next one.
    std::function<void()> present = std::move(queued_.front());
    queued_.erase(queued_.begin());
    present();
    return true;
}

bool StampCardPopupFlow::CanPresentInClaimRewardChain() {
    return presenter_.canPresent && presenter_.present && presenter_.canPresent();
}

bool StampCardPopupFlow::IsShowing() {
    return presenter_.isShowing && presenter_.isShowing();
}

platform::Routine StampCardPopupFlow::ShowQueuedPresentationInClaimRewardChain(std::function<void(bool)> onCompleted) {
    // The completion runs once: when the presenter reports, or as "nothing shown" when its
    // presentation ends without reporting. A routine stopped from outside calls nothing; the chain
    // then reads as between steps, because the stamp popup no longer shows.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onCompleted));
    auto finish = [done](bool presented) {
        auto call = std::move(*done);
        *done = nullptr;
        if (call) call(presented);
    };
    if (presenter_.present) {
        platform::Routine presentation = presenter_.present(finish);
        co_await std::move(presentation);
    }
    finish(false);
}
