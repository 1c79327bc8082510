/*
 * Runs the stamp card popup's presentations as coroutines that take turns through one static flag.
 * TryShowQueuedOnHomeTab runs a handed-over callback or starts the stamp card's own routine; both
 * queued variants go through RunQueued, while the manual one has its own routine of the same
 * shape. Such a routine waits for the flag, takes it through a Hold, waits for covering popups,
 * looks the managers up again, consumes the queued presentation and pushes the popup. Hold's
 * destructor gives the flag back and reports, so an early co_return needs no cleanup.
 */
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"

#include <memory>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "framework/bases/SceneChanger.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The popup manager when one exists; asking makes none where none is.
FrameManager* ExistingFrames() {
    return platform::Engine::Current() ? platform::FindObjectOfType<FrameManager>() : nullptr;
}

bool HomeFlowBusy() {
    return HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsRunningOrPendingFlow();
}

// Holds the popup for one presentation: taken after the wait for the one before, given back (and
// the caller told) on every way out, a stopped routine included.
struct Hold {
    bool& showing;
    std::function<void(bool)> done;
    bool presented = false;
    ~Hold() {
        // The flag goes down before the callback runs, so a callback that starts the next
        // presentation at once does not find the popup still taken.
        showing = false;
        if (auto call = std::move(done)) call(presented);
    }
};

}  // namespace

void StampCardPopupFlow::QueueOnHomeTab(std::function<void()> present) {
    if (present) queued_.push_back(std::move(present));
}

bool StampCardPopupFlow::TryShowQueuedOnHomeTab() {
    // The claim chain's popups come first; a presentation waits for the next arrival.
    if (CardConfigSO::IsClaimRewardChainRunning()) return false;
    if (!queued_.empty()) {
        // Taken out before it runs: a presentation may queue the next one.
        std::function<void()> present = std::move(queued_.front());
        // One entry per arrival: with two queued, the first return to Home shows the older one and
        // the next return the other.
        queued_.erase(queued_.begin());
        present();
        return true;
    }
    // A queued presentation implies that the manager exists, which is why Find is dereferenced
    // below without another check.
    if (_isShowing || !HasQueuedPresentation()) return false;
    FrameManager* frames = ExistingFrames();
    if (!frames || !IsHomeTabActive() || HomeFlowBusy()) return false;
    // Other reasons wait for the home flow's step.
    if (!IsCarriedOverFromAnotherTab(StampCardManager::Find()->CurrentPresentationReason())) return false;
    frames->StartCoroutine(ShowQueuedPresentation());
    return true;
}

bool StampCardPopupFlow::HasQueuedPresentation() {
    StampCardManager* manager = StampCardManager::Find();
    return manager && manager->ShouldExecuteCurrentPresentation();
}

bool StampCardPopupFlow::IsHomeTabActive() {
    MenuBarManager* bar = MenuBarManager::Instance();
    return !bar || (bar->OptionMenu() == MenuBarOption::Home && !MenuBarManager::IsContentMoving());
}

bool StampCardPopupFlow::IsCarriedOverFromAnotherTab(StampCardPresentationReason reason) {
    return reason == StampCardPresentationReason::QualifyingPack ||
           reason == StampCardPresentationReason::NonQualifyingPack;
}

bool StampCardPopupFlow::CanPresentInClaimRewardChain() {
    if (_isShowing || !HasQueuedPresentation() || !ExistingFrames()) return false;
    if (platform::SceneManager::GetActiveScene().name == SceneChanger::GameplayScene) return false;
    return !HomeFlowBusy() && IsHomeTabActive();
}

void StampCardPopupFlow::AddRewardSourceFrame(FramePredicate isRewardSource) {
    if (isRewardSource) rewardSources_.push_back(std::move(isRewardSource));
}

platform::Routine StampCardPopupFlow::WaitForRewardSourceFramesToClose() {
    // True while one of the four known popup types shows, or while an active frame satisfies a
    // registered predicate. Without a popup manager there is nothing to wait for. It is asked
    // again each frame, so a popup opened during the wait extends it.
    auto anyShowing = [] {
        FrameManager* frames = ExistingFrames();
        if (!frames) return false;
        if (frames->CheckShowingFrame<PurchaseSuccessPopup>() || frames->CheckShowingFrame<CardRewardPopup>() ||
            frames->CheckShowingFrame<CardAlbumRewardPopup>() || frames->CheckShowingFrame<CardCompleteRewardPopup>())
            return true;
        if (rewardSources_.empty()) return false;
        for (const auto& ref : frames->lstFrameReleases) {
            // A reference whose frame is gone gives null, and a frame kept but inactive is not
            // showing; both are passed over.
            const FrameBase* frame = ref.Get();
            if (!frame || !frame->gameObject().activeSelf()) continue;
            for (const FramePredicate& isSource : rewardSources_)
                if (isSource(*frame)) return true;
        }
        return false;
    };
    while (anyShowing()) co_await platform::WaitForNextFrame{};
}

platform::Routine StampCardPopupFlow::ShowQueuedPresentation(std::function<void()> onCompleted) {
    std::function<void(bool)> done;
    // Left empty when there is no callback: a lambda around an empty function would pass Hold's
    // test and throw when called.
    if (onCompleted) done = [onCompleted = std::move(onCompleted)](bool) { onCompleted(); };
    return RunQueued(std::move(done));
}

platform::Routine StampCardPopupFlow::ShowQueuedPresentationInClaimRewardChain(std::function<void(bool)> onCompleted) {
    return RunQueued(std::move(onCompleted));
}

platform::Routine StampCardPopupFlow::RunQueued(std::function<void(bool)> onCompleted) {
    // The callback is held from the start: a routine stopped while it waits its turn still reports.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onCompleted));
    // Covers only the wait for the turn. The callback sits in a shared box so that this guard and
    // the routine reach the same function. It leaves _isShowing alone, since the flag still
    // belongs to another presentation.
    struct Report {
        std::shared_ptr<std::function<void(bool)>> done;
        bool armed = true;
        ~Report() {
            if (armed)
                if (auto call = std::move(*done)) call(false);
        }
    } early{done};
    while (_isShowing) co_await platform::WaitForNextFrame{};
    // Between the loop's end and Hold there is no co_await, so on the main thread no other waiting
    // routine can take the flag in between. Disarming passes the duty to report on to Hold, which
    // keeps the callback from running twice.
    early.armed = false;
    _isShowing = true;
    Hold hold{_isShowing, std::move(*done)};

    if (!StampCardManager::Find() || !ExistingFrames()) co_return;
    co_await WaitForRewardSourceFramesToClose();
    if (!IsHomeTabActive()) co_return;
    // Looked up only now because frames may have passed in the wait, and the managers may be gone.
    FrameManager* frames = ExistingFrames();
    StampCardManager* manager = StampCardManager::Find();
    if (!frames || !manager) co_return;
    StampCardPopup* popup = frames->GetFrame<StampCardPopup>();
    if (!popup) co_return;
    StampCardSnapshot snapshot;
    StampCardPresentationReason reason = StampCardPresentationReason::None;
    // Consumed after the other checks, so an exit above leaves the presentation queued for a later
    // try. The routine this one waited for may have shown it already; then nothing is left to
    // consume and the caller gets false.
    if (!manager->TryConsumeCurrentPresentation(snapshot, reason)) co_return;
    hold.presented = true;
    popup->Initialize(snapshot, reason);
    // A checked reference, since the popup may be destroyed while it is on screen; the claimed
    // reward is then skipped.
    platform::Ref<StampCardPopup> shown(popup);
    co_await frames->PushAndWait<StampCardPopup>();
    if (StampCardPopup* closed = shown.Get()) co_await closed->ShowClaimedRewardPopup();
}

// Takes turns as RunQueued does, but the caller is not told whether anything was shown, and with
// nothing queued the card can still open.
platform::Routine StampCardPopupFlow::ShowManualPresentation(std::function<void()> onCompleted) {
    auto done = std::make_shared<std::function<void()>>(std::move(onCompleted));
    struct Report {
        std::shared_ptr<std::function<void()>> done;
        bool armed = true;
        ~Report() {
            if (armed)
                if (auto call = std::move(*done)) call();
        }
    } early{done};
    while (_isShowing) co_await platform::WaitForNextFrame{};
    early.armed = false;
    _isShowing = true;
    std::function<void(bool)> report;
    if (*done) report = [call = std::move(*done)](bool) { call(); };
    Hold hold{_isShowing, std::move(report)};

    StampCardManager* manager = StampCardManager::Find();
    if (!manager || !ExistingFrames() || !manager->IsCurrentCycleAvailable()) co_return;
    co_await WaitForRewardSourceFramesToClose();
    manager = StampCardManager::Find();
    FrameManager* frames = ExistingFrames();
    if (!manager || !frames) co_return;
    // The popup first, so that a missing one leaves a queued presentation queued.
    StampCardPopup* popup = frames->GetFrame<StampCardPopup>();
    if (!popup) co_return;
    // A queued presentation wins, with its reason and its stamps to animate.
    StampCardSnapshot snapshot;
    StampCardPresentationReason reason = StampCardPresentationReason::None;
    if (!manager->TryConsumeCurrentPresentation(snapshot, reason)) {
        // Nothing was queued, so the popup gets the Manual reason and a snapshot built on demand;
        // when none can be built the routine ends with the popup unopened.
        reason = StampCardPresentationReason::Manual;
        if (!manager->TryBuildManualSnapshot(snapshot)) co_return;
    }
    hold.presented = true;
    popup->Initialize(snapshot, reason);
    platform::Ref<StampCardPopup> shown(popup);
    co_await frames->PushAndWait<StampCardPopup>();
    if (StampCardPopup* closed = shown.Get()) co_await closed->ShowClaimedRewardPopup();
}
