/*
 * Turns the two rollback events into calls on WinStreakService, WinStreakManager and the frame
 * manager. Both handlers drop contexts of other events first. The started handler asks the pure
 * capture rule whether the source cycle is over and, if so, has the service copy the live payload,
 * because the completed handler can only keep or clear a copy, not make one. The completed handler
 * then works in a fixed order: pending copy, login baseline, reward state, frames, manager.
 * Nothing is stored here; the state lives in the service and the manager.
 */
#include "events/streaks/win_streak/WinStreakRollbackAdapter.h"

#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakRollbackReconcileLogic.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr const char* kStartedName = "WinStreakRollbackAdapter.OnRollbackStarted";
constexpr const char* kCompletedName = "WinStreakRollbackAdapter.OnRollbackCompleted";
constexpr const char* kDiag = "[WinStreakRollbackDiag][Adapter] ";

const char* Bool(bool value) { return value ? "True" : "False"; }

// A first window set from trusted time (no source cycle) is the normal start of a joined event,
// not a clock moved back: only a real rollback is a warning.
void Diag(const EventCycleRollbackContext& context, const std::string& text) {
    if (context.sourceIdentity.IsValid())
        platform::Debug::LogWarning(text);
    else
        platform::Debug::Log(text);
}

// Hides the first showing frame of the type, at once, with its hide callback fired.
template <class T>
void HideShowing(FrameManager& frames) {
    T* frame = nullptr;
    if (!frames.TryFindActiveFrameOfType(frame) || !frame) return;
    platform::Debug::LogWarning(std::string(kDiag) + "Hiding stale " + frame->gameObject().name() + ".");
    frame->Hide(nullptr, /*instant=*/true, /*holdCallback=*/false);
}

}  // namespace

void WinStreakRollbackAdapter::Register() {
    // Removed first: a second registration (a restarted boot, tests) must not deliver twice.
    Unregister();
    EventCycleRollbackEvents::SubscribeRollbackStarted(kStartedName, &WinStreakRollbackAdapter::OnRollbackStarted);
    EventCycleRollbackEvents::SubscribeRollbackCompleted(kCompletedName, &WinStreakRollbackAdapter::OnRollbackCompleted);
    platform::Debug::Log(std::string(kDiag) + "WinStreak rollback listener registered.");
}

void WinStreakRollbackAdapter::Unregister() {
    // Removal matches on the handler's address alone, without the name, so these must stay the
    // same static functions that Register passes.
    EventCycleRollbackEvents::UnsubscribeRollbackStarted(&WinStreakRollbackAdapter::OnRollbackStarted);
    EventCycleRollbackEvents::UnsubscribeRollbackCompleted(&WinStreakRollbackAdapter::OnRollbackCompleted);
}

// With a source of 100-200 and a target of 200-300 (ticks), trusted time 250 captures the live
// payload; at 150 the source is still running and nothing is copied. A copy already held for the
// same source also ends the call here.
void WinStreakRollbackAdapter::OnRollbackStarted(const EventCycleRollbackContext& context) {
    if (context.eventId != EventId) return;
    const bool hasCached = WinStreakService::HasCachedOldPayload();
    const EventCycleRollbackCycleIdentity cached = WinStreakService::CachedOldCycleIdentity();
    if (!WinStreakRollbackCaptureLogic::ShouldCaptureFinishedCycle(hasCached, cached, context.sourceIdentity,
                                                                   context.targetIdentity, context.trustedNow))
        return;
    platform::Debug::LogWarning(std::string(kDiag) + "Capturing finished cycle before rollback core. operationId=" +
                                context.operationId + "; source=" + FormatIdentity(context.sourceIdentity) + "; " +
                                "target=" + FormatIdentity(context.targetIdentity) +
                                "; trustedNow=" + context.trustedNow.ToString("O"));
    // The source identity becomes the copy's label. The completed handler compares that label with
    // its own context's source, and a copy under another identity would be cleared there.
    WinStreakService::StoreOldPayloadForFinishedCycle(context.sourceIdentity);
}

void WinStreakRollbackAdapter::OnRollbackCompleted(const EventCycleRollbackContext& context) {
    if (context.eventId != EventId) return;
    Diag(context, std::string(kDiag) + "Rollback completed. operationId=" + context.operationId +
                                "; trustedNow=" + context.trustedNow.ToString("O") +
                                "; source=" + FormatIdentity(context.sourceIdentity) +
                                "; target=" + FormatIdentity(context.targetIdentity) +
                                "; recoveryReplay=" + Bool(context.isRecoveryReplay));
    // Comes first: it settles the pending copy and marks the rollback, so a claim-all popup still
    // open from the old cycle grants nothing when it closes later.
    WinStreakService::ReconcileOldPayloadAfterRollback(&context);

    // May be null after the transaction. The rebase and the reward state are then skipped, while
    // the frames and the manager are still handled.
    const WinStreakService::PayloadPtr live = WinStreakService::FindPayLoad();
    const bool targetActive = WinStreakRollbackReconcileLogic::IsTargetActive(context.targetIdentity, context.trustedNow);
    WinStreakManager* manager = WinStreakManager::Existing();
    platform::Debug::Log(std::string(kDiag) + "After reconcile. hasLivePayload=" + Bool(live != nullptr) +
                         "; targetActive=" + Bool(targetActive) + "; hasManager=" + Bool(manager != nullptr) +
                         "; hasHomeButton=" + Bool(manager && manager->winStreakHomeBtn.Get()));
    // Outside the target window there is no trusted cycle to rebase onto: the baseline stays.
    if (live && targetActive) {
        // Replaces the baseline even when trusted time is lower, so a value once taken from a fast
        // device clock stops refusing later untrusted readings.
        WinStreakService::RebaseLastValidLoginTime(context.trustedNow);
        if (manager) WinStreakService::EnsureCardAlbumRewardState(manager->CurrentStrategy());
    }
    // Outside the manager test on purpose: a stale popup is hidden even when no manager exists.
    CloseStaleFrames();
    if (manager) {
        manager->ReconcileRuntimeAfterRollback();
        WinStreakHomeBtn* button = manager->winStreakHomeBtn.Get();
        platform::Debug::Log(std::string(kDiag) + "Runtime reset after rollback. button=" +
                             (button ? button->gameObject().name() : std::string("<null>")));
    }
}

void WinStreakRollbackAdapter::CloseStaleFrames() {
    // Only a manager that is already there: making one here would add a canvas to the scene.
    FrameManager* frames = platform::FindObjectOfType<FrameManager>();
    if (!frames) return;
    HideShowing<WinStreakPopup>(*frames);
    HideShowing<WinStreakUnlockPopup>(*frames);
}

std::string WinStreakRollbackAdapter::FormatIdentity(const EventCycleRollbackCycleIdentity& identity) {
    return WinStreakService::FormatCycleIdentity(identity);
}
