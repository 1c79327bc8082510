/*
 * Decides when an in-level audio ad may start, and suspends, removes or replaces it as levels,
 * covering ads and app pauses come and go. Events change a few flags, then take one of two paths:
 * RefreshAdsVisibility runs the checks that can end in a show, while ApplySuspendState acts on ads
 * already under way. A show restarts the interval that Tick counts down, and the network's answers
 * return through HandleShow, HandleShowFailed and HandleClose. Those answers keep the id lists in
 * step, so an id stays in playing_ until its close or failure arrives. Flags must be updated
 * before either path runs.
 */
#include "ads/audio/OdeeoGate.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/text/Format.h"

using platform::Debug;
using platform::Format;

namespace {

// Close reason that marks a removal requested from this side. HandleClose compares the text
// exactly, so with another spelling such a close would count as a finished ad and cost a full
// interval.
const char* const kRemovedByDev = "AdRemovedByDev";

// "{0:0}" of a remaining time floored at 0.
float NonNegative(float value) { return value < 0.0f ? 0.0f : value; }

}  // namespace

bool OdeeoGate::Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void OdeeoGate::Erase(std::vector<std::string>& list, const std::string& id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool OdeeoGate::IsPlaying(const std::string& id) const { return Contains(playing_, id); }

// Seconds until the interval stops blocking a show. It stays at the remaining value while the
// countdown is paused or stopped, and is 0 once the interval has elapsed.
float OdeeoGate::CooldownRemaining() const { return intervalElapsed_ ? 0.0f : NonNegative(intervalRemaining_); }

// Mode 1 needs a ticket from a closed ad break, any other mode needs none, and a pending make-up
// show passes in every mode. The interval is checked separately before this.
bool OdeeoGate::HasShowTrigger() const {
    return makeupPending_ || host_.PlacementMode() != ModeAfterInterstitial || adBreakEligible_;
}

// A show is answered later through HandleShow, so playing_ can still be empty right after the
// request. Comparing frames lets NotifyAdBreakClosed see that an ad is already on its way.
bool OdeeoGate::ShowJustRequested() const { return showRequestedFrame_ == host_.FrameCount(); }

// ---- gate ----

void OdeeoGate::RefreshAdsVisibility() {
    // The checks run from the broadest to the most specific and stop at the first refusal, so the
    // logged reason is the first one that applies. Calling this at any time is fine: with an ad
    // playing or suspended it ends before SyncIconSlot and starts no second one.
    std::string blockReason;
    bool canShow = host_.CanShowAudioAds(blockReason);
    // lastCanShow_ is empty until the first evaluation, so the first answer is logged whatever it
    // is, and later ones only when they change.
    if (!lastCanShow_ || *lastCanShow_ != canShow) {
        lastCanShow_ = canShow;
        Debug::Log(canShow ? std::string("Điều kiện hiển thị Odeeo ads: ĐƯỢC PHÉP.")
                           : "Điều kiện hiển thị Odeeo ads: BỊ CHẶN (" + blockReason + ").");
    }
    // The removal runs on every refusal, not just on the change to it, so an ad that turned up in
    // between is taken down too.
    if (!canShow) {
        HideAllAudioAds();
        return;
    }
    // Even when initialization begins here this pass ends, because nothing can be shown yet. An ad
    // needs another evaluation once the network has started.
    if (!host_.NetworkStarted()) {
        if (host_.AutoInitializeWhenGateOpens() && !host_.InitializeUnderWay()) {
            Debug::Log("Đủ điều kiện -> Initialize Odeeo.");
            host_.BeginInitialize();
        }
        return;
    }
    if (!inLevel_) {
        LogSkipOnce("đang ở ngoài gameplay");
        return;
    }
    if (levelResultShown_) {
        LogSkipOnce("đã hiện popup kết quả level (chờ lượt chơi kế tiếp)");
        return;
    }
    if (otherFullscreenAdDepth_ > 0 || inBackground_ || killWhileCovered_) {
        LogSkipOnce("đang có fullscreen ad khác / overlay trong app, hoặc app ở nền " +
                    Format("(depth={0}, background={1}, ", otherFullscreenAdDepth_, inBackground_) +
                    Format("killWhileCovered={0})", killWhileCovered_));
        return;
    }
    if (!playing_.empty() || !suspended_.empty()) {
        LogSkipOnce(Format("đã có audio ad đang chạy (playing={0}, suspended={1})",
                           static_cast<int32_t>(playing_.size()), static_cast<int32_t>(suspended_.size())));
        return;
    }
    if (!intervalElapsed_) {
        LogSkipOnce(Format("chưa hết interval trong level (còn {0:0}s / audio_ads_interval)",
                           NonNegative(intervalRemaining_)));
        return;
    }
    if (!HasShowTrigger()) {
        LogSkipOnce("mode 1: chưa có ads_break nào đóng");
        return;
    }
    SyncIconSlot();
}

// Only a repeat of the latest reason is dropped: A, A, B, A logs A, B, A. Callers reset
// lastSkipReason_ at events such as an interval end, so that the same reason is logged again for
// the new attempt.
void OdeeoGate::LogSkipOnce(const std::string& reason) {
    if (lastSkipReason_ && *lastSkipReason_ == reason) return;
    lastSkipReason_ = reason;
    Debug::Log("Chưa show ad: " + reason);
}

// Last stage of the gate: picks the slot, pins the icon to it and requests the show. It relies on
// RefreshAdsVisibility having checked level, covers, interval and trigger, and checks none of them
// itself.
void OdeeoGate::SyncIconSlot() {
    std::optional<std::string> placement = host_.IconPlacementId();
    if (!placement || placement->empty()) {
        LogSkipOnce("chưa cấu hình placement AudioIcon trong OdeeoSettings");
        return;
    }
    if (!host_.UnitCreated(*placement)) {
        LogSkipOnce("ad unit '" + *placement + "' chưa được tạo");
        return;
    }
    OdeeoGateSlot* slot = PickSlot(true);
    if (slot == nullptr) {
        LogSkipOnce(Format("không có OdeeoAdSlot nào đang bật (tổng đã đăng ký: {0})",
                           static_cast<int32_t>(slots_.size())));
        // The pinned slot is still registered but no longer enabled, so its ad is removed along
        // with the pin. Clearing boundSlot_ first makes this happen once rather than on each
        // evaluation.
        if (boundSlot_ != nullptr) {
            boundSlot_ = nullptr;
            host_.Remove(*placement);
        }
        return;
    }
    std::string overrideId = slot->OverridePlacementId();
    // An override made only of spaces counts as missing, and so does an empty one, since all_of is
    // true for an empty range. The cast to unsigned char keeps isspace defined for non-ASCII
    // bytes.
    bool blank = std::all_of(overrideId.begin(), overrideId.end(), [](unsigned char c) { return std::isspace(c); });
    std::string id = blank ? *placement : overrideId;
    // Pinning happens only when the chosen slot changes, and before the availability check, so the
    // icon already has its place when an ad becomes ready later.
    if (slot != boundSlot_) {
        boundSlot_ = slot;
        BindSlot(*slot, id);
        Debug::Log(Format("Ghim icon ad vào slot '{0}' (priority {1}).", slot->SlotName(), slot->SlotPriority()));
    }
    if (Contains(playing_, id)) return;
    if (!host_.IsAvailable(id)) {
        LogSkipOnce("ad '" + id + "' chưa sẵn sàng (chờ OnAvailabilityChanged)");
        return;
    }
    Debug::Log(Format("ShowAd '{0}' tại slot '{1}' (mode {2}).", id, slot->SlotName(), host_.PlacementMode()));
    if (host_.Show(id)) {
        // The two lists serve different moments. pendingGateShows_ holds requests without an
        // answer, which are removed if the player leaves gameplay first; gateShownIds_ remembers
        // which ids this gate requests, so HandleShow can tell a late ad of its own from one
        // started elsewhere.
        if (!Contains(gateShownIds_, id)) gateShownIds_.push_back(id);
        if (!Contains(pendingGateShows_, id)) pendingGateShows_.push_back(id);
    }
    // The ticket and the make-up are spent by the request itself, whatever Show returned. After a
    // refused show, the next attempt therefore waits for a whole new interval instead of repeating
    // at every evaluation.
    adBreakEligible_ = false;
    makeupPending_ = false;
    showRequestedFrame_ = host_.FrameCount();
    RestartInterval("Đã show audio ad");
}

// Without a canvas to pin to, the icon falls back to the fixed spot named by the slot, so the ad
// can still be placed.
void OdeeoGate::BindSlot(OdeeoGateSlot& slot, const std::string& id) {
    if (host_.PinIconToSlot(slot, id)) return;
    Debug::LogWarning(Format("Slot '{0}' không tìm thấy Canvas — dùng vị trí tĩnh {1}.", slot.SlotName(),
                             slot.FallbackSpot()));
    host_.PlaceIconAtSpot(id, slot.FallbackSpot());
}

// ---- slots ----

OdeeoGateSlot* OdeeoGate::PickSlot(bool audioIcon) const {
    OdeeoGateSlot* best = nullptr;
    // With priorities 5, 10 and 10 in registration order, the second slot wins: 10 beats 5, and
    // the third is not strictly higher. Disabled slots and slots of the other kind do not compete.
    for (OdeeoGateSlot* slot : slots_) {
        if (slot == nullptr || !slot->IsActiveAndEnabled() || slot->IsAudioIcon() != audioIcon) continue;
        // Strictly higher only: on equal priority the one registered first stays.
        if (best == nullptr || slot->SlotPriority() > best->SlotPriority()) best = slot;
    }
    return best;
}

// Slots are held as plain pointers and not owned, so each one has to be unregistered before it
// dies. A repeated registration is ignored and does not evaluate the gate again.
void OdeeoGate::RegisterSlot(OdeeoGateSlot* slot) {
    if (slot == nullptr || std::find(slots_.begin(), slots_.end(), slot) != slots_.end()) return;
    slots_.push_back(slot);
    if (!host_.Quitting()) RefreshAdsVisibility();
}

void OdeeoGate::UnregisterSlot(OdeeoGateSlot* slot) {
    auto it = std::find(slots_.begin(), slots_.end(), slot);
    if (it == slots_.end()) return;
    slots_.erase(it);
    // A slot that goes away must not stay pinned or be switched on again later.
    if (boundSlot_ == slot) boundSlot_ = nullptr;
    if (!host_.Quitting()) RefreshAdsVisibility();
}

// A slot switched off by HardSweep may already be gone from slots_ yet still wait in
// slotsDisabledWhileCovered_. It has to leave that list as well, or SwitchSlotsOnAgain would call
// into a destroyed object.
void OdeeoGate::SlotDestroyed(OdeeoGateSlot* slot) {
    slotsDisabledWhileCovered_.erase(
        std::remove(slotsDisabledWhileCovered_.begin(), slotsDisabledWhileCovered_.end(), slot),
        slotsDisabledWhileCovered_.end());
    UnregisterSlot(slot);
}

void OdeeoGate::RequestRefreshSlots() {
    if (!host_.Quitting()) RefreshAdsVisibility();
}

// ---- interval ----

void OdeeoGate::RestartInterval(const std::string& reason) {
    StopInterval();
    intervalElapsed_ = false;
    float seconds = host_.IntervalSeconds();
    // A broken setting must neither stall the countdown (NaN never reaches 0) nor count backwards.
    intervalRemaining_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    if (!inLevel_) {
        Debug::Log(reason + " -> reset interval, chờ vào level mới bắt đầu đếm lại.");
        return;
    }
    if (!host_.Quitting() && host_.ComponentActiveAndEnabled()) StartCountdown(reason);
}

// Continues from intervalRemaining_ instead of loading a full interval: with 12 of 45 seconds
// left, it counts 12. It does nothing if the countdown is running or has already elapsed.
void OdeeoGate::ResumeInterval(const std::string& reason) {
    if (intervalRunning_ || intervalElapsed_ || !inLevel_ || host_.Quitting() || !host_.ComponentActiveAndEnabled())
        return;
    StartCountdown(reason);
}

void OdeeoGate::StartCountdown(const std::string& reason) {
    Debug::Log(Format("{0} -> đếm {1:0}s ", reason, intervalRemaining_) +
               Format("(audio_ads_interval = {0}s) ", host_.IntervalSeconds()) +
               Format("trước khi show audio ad (mode {0}).", host_.PlacementMode()));
    // Even an empty interval ends on the next frame: ending it here would evaluate the gate, whose
    // show restarts the interval again, inside this very call.
    intervalRunning_ = true;
    // The countdown's first wait ends in the next frame: the frame it starts in does not count.
    countdownStartFrame_ = host_.FrameCount();
}

void OdeeoGate::Tick(float unscaledDeltaSeconds) {
    if (!intervalRunning_ || host_.FrameCount() == countdownStartFrame_) return;
    // Time under another fullscreen ad, in the background or while an audio ad plays does not
    // count. With 30 seconds left, a 20 second cover still leaves 30 when it closes.
    if (otherFullscreenAdDepth_ == 0 && !inBackground_ && playing_.empty()) {
        // One step is capped, so a long frame cannot use up much of the interval at once. A
        // negative or non-finite delta counts as 0, which keeps NaN out of intervalRemaining_.
        float step = std::isfinite(unscaledDeltaSeconds) ? std::clamp(unscaledDeltaSeconds, 0.0f, MaxIntervalStepSeconds)
                                                         : 0.0f;
        intervalRemaining_ -= step;
    }
    if (intervalRemaining_ <= 0.0f) FinishInterval();
}

void OdeeoGate::FinishInterval() {
    // The flags must be final before the gate is evaluated. A show inside RefreshAdsVisibility
    // restarts the interval, and setting them afterwards would cancel that new countdown.
    intervalRemaining_ = 0.0f;
    intervalRunning_ = false;
    intervalElapsed_ = true;
    Debug::Log("Hết interval trong level -> đánh giá lại hiển thị.");
    lastSkipReason_.reset();
    RefreshAdsVisibility();
    if (host_.PlacementMode() == ModeInGameplayInterval && playing_.empty() && host_.WrapperLogs())
        host_.DumpDiagnostics();
}

// ---- level phases ----

void OdeeoGate::NotifyLevelStarted() {
    // If the out-of-gameplay pause is still held, ForwardSdkPause swallows this call, and the
    // actual unpause comes from ApplySuspendState further down, once outOfGameplay_ has been
    // cleared.
    ForwardSdkPause(false, "Vào level");
    backgroundMakeupUsed_ = false;
    makeupPending_ = false;
    inLevel_ = true;
    pendingGateShows_.clear();
    if (levelResultShown_) {
        levelResultShown_ = false;
        exitRequestLatched_ = false;
        Debug::Log("Vào lượt chơi mới -> gỡ chốt popup kết quả, audio ad được phép show lại.");
    }
    // A leftover kill flag has to go before ApplySuspendState runs, or its decision would be to
    // kill the ads instead of resuming them.
    RecoverStuckCover();
    if (outOfGameplay_) {
        outOfGameplay_ = false;
        ApplySuspendState();
    }
    RestartInterval("Vào level");
    RefreshAdsVisibility();
}

// inLevel_ is cleared first so that RestartInterval only loads the time and starts no countdown.
// The result latch is left alone here; a new level start releases it.
void OdeeoGate::NotifyLevelEnded() {
    inLevel_ = false;
    adBreakEligible_ = false;
    makeupPending_ = false;
    RestartInterval("Rời level");
    if (!outOfGameplay_) {
        outOfGameplay_ = true;
        ApplySuspendState();
    }
    RefreshAdsVisibility();
}

void OdeeoGate::NotifyLevelResultShown() { Latch("Popup kết quả level đã hiện", false); }

void OdeeoGate::NotifyLevelExitRequested() { Latch("User đã bấm rời level / chơi lại", true); }

// The first latch holds until it is released. After a result popup, an exit request returns at
// once and leaves exitRequestLatched_ false, so cancelling that exit cannot lift the popup's ban.
void OdeeoGate::Latch(const std::string& reason, bool exitRequest) {
    if (levelResultShown_) return;
    adBreakEligible_ = false;
    exitRequestLatched_ = exitRequest;
    makeupPending_ = false;
    levelResultShown_ = true;
    StopInterval();
    Debug::Log(reason + " -> cấm show audio ad tới lượt chơi kế tiếp.");
    if (!outOfGameplay_) {
        outOfGameplay_ = true;
        ApplySuspendState();
    }
    RefreshAdsVisibility();
}

void OdeeoGate::NotifyLevelExitCancelled() {
    // Only a latch set by an exit request can be undone, and only while the level still runs. A
    // shown result is final for this run.
    if (!levelResultShown_ || !exitRequestLatched_ || !inLevel_) return;
    levelResultShown_ = false;
    exitRequestLatched_ = false;
    Debug::Log("User huỷ rời level, vẫn ở trong lượt chơi -> gỡ chốt, đếm tiếp interval " +
               Format("(còn {0:0}s).", NonNegative(intervalRemaining_)));
    if (outOfGameplay_) {
        outOfGameplay_ = false;
        ApplySuspendState();
    }
    ResumeInterval("Huỷ rời level");
    RefreshAdsVisibility();
}

// ---- tickets and covers ----

void OdeeoGate::NotifyAdBreakClosed() {
    int32_t mode = host_.PlacementMode();
    if (mode == ModeInGameplayInterval) {
        RefreshAdsVisibility();
        return;
    }
    bool justRequested = ShowJustRequested();
    if (suspended_.empty() && playing_.empty() && !justRequested) {
        adBreakEligible_ = true;
        Debug::Log("Ad break đóng -> mode 1 được phép show audio ad.");
        lastSkipReason_.reset();
        RefreshAdsVisibility();
        // A successful pass through SyncIconSlot has already cleared the ticket, so finding it
        // still set means that no show was requested.
        if (adBreakEligible_) {
            adBreakEligible_ = false;
            Debug::Log("Không show được ngay lúc ads_break đóng -> bỏ lượt này, chờ ads_break kế tiếp.");
        }
        if (playing_.empty() && host_.WrapperLogs()) host_.DumpDiagnostics();
        return;
    }
    Debug::Log("Ad break đóng nhưng đã có ad audio đang chạy " +
               Format("(playing={0}, suspended={1}, ", static_cast<int32_t>(playing_.size()),
                      static_cast<int32_t>(suspended_.size())) +
               Format("vừa gọi show={0}) -> chỉ resume, không mở ad mới.", justRequested));
    RefreshAdsVisibility();
}

void OdeeoGate::LogTransition(const std::string& what, const std::string& source) const {
    Debug::Log("Fullscreen " + what + " [" + (source.empty() ? std::string("?") : source) + "] -> " +
               Format("playing={0} suspended={1} ", static_cast<int32_t>(playing_.size()),
                      static_cast<int32_t>(suspended_.size())) +
               Format("depth={0} outOfGameplay={1} ", otherFullscreenAdDepth_, outOfGameplay_) +
               Format("background={0} killWhileCovered={1}", inBackground_, killWhileCovered_));
}

// Covers may nest, so they are counted. The kill flag is set by any cover that asks for it and
// stays until the last one closes: if a killing cover opens, then a plain one, closing either
// still leaves the flag set.
void OdeeoGate::PushOtherFullscreenAd(const std::string& source, bool killPlayingInstead) {
    ++otherFullscreenAdDepth_;
    if (killPlayingInstead) killWhileCovered_ = true;
    LogTransition("MỞ ", source);
    if (otherFullscreenAdDepth_ == 1) {
        // Sampled only for the outermost cover and before ApplySuspendState, which may remove the
        // ads and clear suspended_. PopOtherFullscreenAd uses it to tell whether an ad was lost.
        hadAudioAdWhenFullscreenOpened_ = !playing_.empty() || !suspended_.empty();
        Debug::Log(std::string("    lúc mở fullscreen ad: có audio ad đang chạy = ") +
                   (hadAudioAdWhenFullscreenOpened_ ? "True" : "False"));
        if (backgroundMakeupUsed_) {
            backgroundMakeupUsed_ = false;
            Debug::Log("    có fullscreen ad mới che màn hình -> cấp lại lượt bù background.");
        }
    }
    ApplySuspendState();
}

void OdeeoGate::PopOtherFullscreenAd(const std::string& source) {
    // A close without a matching open must not take the depth below 0, or the next open would not
    // reach 1 and its cover would go unnoticed.
    if (otherFullscreenAdDepth_ <= 0) {
        LogTransition("ĐÓNG (depth đã = 0!)", source);
        return;
    }
    --otherFullscreenAdDepth_;
    LogTransition("ĐÓNG", source);
    // Taken before ApplySuspendState, because resuming empties the list. An ad that existed at the
    // opening while nothing is suspended now did not survive the cover, so the gate is asked for a
    // replacement.
    size_t suspendedBefore = suspended_.size();
    if (otherFullscreenAdDepth_ == 0) {
        // Cleared before the slots come back, since switching them on evaluates the gate, and the
        // gate refuses while this flag is set.
        killWhileCovered_ = false;
        SwitchSlotsOnAgain();
    }
    ApplySuspendState();
    if (otherFullscreenAdDepth_ > 0) return;
    bool had = hadAudioAdWhenFullscreenOpened_;
    hadAudioAdWhenFullscreenOpened_ = false;
    if (had && suspendedBefore == 0) {
        Debug::Log("Fullscreen ad đóng mà danh sách suspend rỗng -> đánh giá lại để mở ad bù.");
        lastSkipReason_.reset();
        RefreshAdsVisibility();
    }
}

void OdeeoGate::SetOutOfGameplay(bool value) {
    if (outOfGameplay_ == value) return;
    outOfGameplay_ = value;
    ApplySuspendState();
}

void OdeeoGate::SetInBackground(bool value) {
    if (inBackground_ == value) return;
    inBackground_ = value;
    Debug::Log(std::string("App ") + (value ? "XUỐNG NỀN" : "QUAY LẠI") + " -> " +
               Format("playing={0} suspended={1} ", static_cast<int32_t>(playing_.size()),
                      static_cast<int32_t>(suspended_.size())) +
               Format("depth={0} outOfGameplay={1}", otherFullscreenAdDepth_, outOfGameplay_));
    ApplySuspendState();
}

void OdeeoGate::OnApplicationPause(bool paused) {
    if (paused) {
        SetInBackground(true);
        host_.NetworkApplicationPause(true);
        return;
    }
    // The network is told directly, because ForwardSdkPause would swallow the call while
    // inBackground_ is still true. It comes before SetInBackground(false), so the network is
    // unpaused by the time suspended ads are resumed.
    if (sdkPausedOutOfGameplay_) {
        Debug::Log("App quay lại khi đang ngoài gameplay -> giữ SDK pause, không forward onApplicationPause(false).");
    } else {
        host_.NetworkApplicationPause(false);
    }
    SetInBackground(false);
    lastSkipReason_.reset();
    RefreshAdsVisibility();
}

// A pause goes through unconditionally, but an unpause is dropped while either the background or
// the out-of-gameplay hold still needs it. Whichever ends last delivers the unpause.
void OdeeoGate::ForwardSdkPause(bool paused, const std::string& source) {
    if (!paused && inBackground_) {
        Debug::Log(source + ": bỏ qua onApplicationPause(false) vì app đang ở nền.");
        return;
    }
    if (!paused && sdkPausedOutOfGameplay_) {
        Debug::Log(source + ": bỏ qua onApplicationPause(false) vì đang giữ pause ngoài gameplay.");
        return;
    }
    ForwardRaw(paused, source);
}

void OdeeoGate::ForwardRaw(bool paused, const std::string& source) {
    Debug::Log(Format("{0}: forward onApplicationPause({1}) xuống native.", source, paused));
    host_.NetworkApplicationPause(paused);
}

// ---- suspend state ----

void OdeeoGate::ApplySuspendState() {
    bool out = outOfGameplay_;
    bool kill = killWhileCovered_;
    bool covered = Covered();
    const char* decision = kill ? "KILL" : (out || covered) ? "SUSPEND" : "RESUME";
    Debug::Log(std::string("    quyết định: ") + decision + " " +
               Format("(depth={0}, outOfGameplay={1}, ", otherFullscreenAdDepth_, out) +
               Format("background={0}, killWhileCovered={1}, ", inBackground_, kill) +
               Format("holdSdkPause={0}, ", out) +
               Format("playing={0}, suspended={1})", static_cast<int32_t>(playing_.size()),
                      static_cast<int32_t>(suspended_.size())));
    if (!out && sdkPausedOutOfGameplay_) {
        // The hold is released before forwarding, otherwise ForwardSdkPause would see it and drop
        // the unpause. This also has to precede ResumeSuspended, so that ads are not resumed on a
        // paused network.
        sdkPausedOutOfGameplay_ = false;
        if (inBackground_) {
            Debug::Log("    gỡ giữ pause ngoài gameplay; app đang ở nền nên chờ OnApplicationPause(false).");
        } else {
            ForwardSdkPause(false, "Hết ngoài gameplay");
        }
    }
    if (kill) {
        KillPlayingAds();
        HardSweep();
    } else if (out || covered) {
        SuspendPlaying();
    } else {
        ResumeSuspended();
    }
    if (out) {
        RemovePendingGateShows();
        if (!sdkPausedOutOfGameplay_) {
            sdkPausedOutOfGameplay_ = true;
            ForwardSdkPause(true, "Ra ngoài gameplay");
        }
    }
}

void OdeeoGate::KillPlayingAds() {
    if (playing_.empty() && suspended_.empty()) {
        Debug::Log("    không có ad nào để kill (playing=0, suspended=0).");
        return;
    }
    // The loop uses a copy because a removal can lead to HandleClose, which erases from playing_.
    // The ids are left in playing_ here; the close notice takes them out. Every suspended id is
    // also in playing_, so this loop covers both lists.
    std::vector<std::string> copy = playing_;
    for (const std::string& id : copy) {
        Debug::Log("    RemoveAd('" + id + "') (kill vì ra ngoài gameplay) -> chờ OnClose reason=AdRemovedByDev");
        host_.Remove(id);
    }
    suspended_.clear();
}

void OdeeoGate::HardSweep() {
    if (!host_.NetworkStarted()) return;
    std::vector<std::string> ids = host_.SweepablePlacementIds();
    for (const std::string& id : ids) host_.Remove(id);
    suspended_.clear();
    Debug::Log(Format("    quét cứng {0} audio placement bằng RemoveAd() ", static_cast<int32_t>(ids.size())) +
               "(không tin _playing/_suspended vì Odeeo có thể đã tự suspend ngầm).");
    std::vector<OdeeoGateSlot*> copy = slots_;
    int32_t switched = 0;
    for (OdeeoGateSlot* slot : copy) {
        // Slots that are already off are skipped and not recorded, so SwitchSlotsOnAgain turns on
        // just those that were switched off here.
        if (slot == nullptr || !slot->IsActiveAndEnabled()) continue;
        if (std::find(slotsDisabledWhileCovered_.begin(), slotsDisabledWhileCovered_.end(), slot) ==
            slotsDisabledWhileCovered_.end())
            slotsDisabledWhileCovered_.push_back(slot);
        ++switched;
        slot->SetSlotEnabled(false);
    }
    if (switched > 0) Debug::Log(Format("    tắt {0} OdeeoAdSlot trong lúc bị che.", switched));
    boundSlot_ = nullptr;
}

void OdeeoGate::SuspendPlaying() {
    int32_t count = 0;
    std::vector<std::string> copy = playing_;
    for (const std::string& id : copy) {
        if (Contains(suspended_, id)) continue;
        host_.Suspend(id);
        suspended_.push_back(id);
        Debug::Log("    SuspendAd('" + id + "')");
        ++count;
    }
    if (count == 0)
        Debug::Log(Format("    không có ad nào để suspend (playing={0}, đã suspend sẵn={1}).",
                          static_cast<int32_t>(playing_.size()), static_cast<int32_t>(suspended_.size())));
}

void OdeeoGate::ResumeSuspended() {
    if (suspended_.empty()) {
        Debug::Log(Format("    KHÔNG có ad nào trong danh sách suspend -> không gọi ResumeAd() lần nào "
                          "(playing={0}). Nếu ad đã bị giết lúc bị che thì luật mở bù "
                          "sẽ xin ad MỚI ngay sau đây.",
                          static_cast<int32_t>(playing_.size())));
        return;
    }
    std::vector<std::string> copy = suspended_;
    for (const std::string& id : copy) {
        host_.Resume(id);
        Debug::Log("    ResumeAd('" + id + "')");
    }
    Debug::Log(Format("    Resumed {0} audio ad.", static_cast<int32_t>(copy.size())));
    suspended_.clear();
}

void OdeeoGate::RemovePendingGateShows() {
    if (pendingGateShows_.empty()) return;
    std::vector<std::string> copy;
    copy.swap(pendingGateShows_);
    for (const std::string& id : copy) {
        Debug::Log("    RemoveAd('" + id + "') (ra ngoài gameplay khi ad vừa gọi show, chưa có OnShow)");
        host_.Remove(id);
    }
}

void OdeeoGate::SwitchSlotsOnAgain() {
    if (slotsDisabledWhileCovered_.empty()) return;
    std::vector<OdeeoGateSlot*> copy;
    // Swapping empties the member list before any slot is switched on, so callbacks during the
    // loop find no stale entries. RemovePendingGateShows uses the same pattern.
    copy.swap(slotsDisabledWhileCovered_);
    // Switching on registers the slot, which evaluates the gate.
    for (OdeeoGateSlot* slot : copy)
        if (slot != nullptr) slot->SetSlotEnabled(true);
    Debug::Log(Format("    bật lại {0} OdeeoAdSlot.", static_cast<int32_t>(copy.size())));
}

void OdeeoGate::RecoverStuckCover() {
    if (!killWhileCovered_ && slotsDisabledWhileCovered_.empty()) return;
    Debug::LogWarning("Vào lượt chơi mới mà state 'bị overlay che' vẫn còn " +
                      Format("(killWhileCovered={0}, ", killWhileCovered_) +
                      Format("slot đang tắt={0}) -> gỡ kẹt. ", static_cast<int32_t>(slotsDisabledWhileCovered_.size())) +
                      "Nghĩa là một lượt banner expand đã không bao giờ nhận được OnAdCollapsed.");
    killWhileCovered_ = false;
    SwitchSlotsOnAgain();
}

// ---- bulk actions ----

void OdeeoGate::HideAllAudioAds() {
    boundSlot_ = nullptr;
    if (!host_.NetworkStarted()) return;
    for (const std::string& id : host_.SweepablePlacementIds()) host_.Remove(id);
}

void OdeeoGate::SuspendAll() { SuspendPlaying(); }

void OdeeoGate::KillAll() { KillPlayingAds(); }

// Resumes only when no reason for hiding is left. A direct caller therefore cannot bring sound
// back under a cover, in the background or outside gameplay.
void OdeeoGate::ResumeAll() {
    if (otherFullscreenAdDepth_ > 0 || outOfGameplay_ || inBackground_ || killWhileCovered_) {
        Debug::Log("Bỏ qua ResumeAll(): vẫn còn lý do suspend " +
                   Format("(fullscreenDepth={0}, outOfGameplay={1}, ", otherFullscreenAdDepth_, outOfGameplay_) +
                   Format("background={0}, killWhileCovered={1}).", inBackground_, killWhileCovered_));
        return;
    }
    ResumeSuspended();
}

// ---- network notices ----

void OdeeoGate::HandleShow(const std::string& id) {
    // The id is recorded before any check, because SuspendPlaying and KillPlayingAds only reach
    // ids in playing_.
    if (!Contains(playing_, id)) playing_.push_back(id);
    Erase(pendingGateShows_, id);
    Debug::Log("OnShow [" + id + "]");
    host_.OnGateAdShown(id);
    // An ad requested by the gate that arrives too late is removed, not suspended, so it cannot
    // surface in the next run. An ad started elsewhere falls through to the next check and is
    // merely suspended.
    if (Contains(gateShownIds_, id) && (outOfGameplay_ || levelResultShown_ || !inLevel_)) {
        Debug::Log(Format("    OnShow tới khi đã ra ngoài gameplay (outOfGameplay={0}, ", outOfGameplay_) +
                   Format("levelResultShown={0}, inLevel={1}) -> RemoveAd('{2}').", levelResultShown_, inLevel_, id));
        host_.Remove(id);
        return;
    }
    if (Covered() || outOfGameplay_ || killWhileCovered_) {
        Debug::Log("    OnShow tới khi đang có lý do ẩn -> áp lại ngay " +
                   Format("(depth={0}, background={1}, ", otherFullscreenAdDepth_, inBackground_) +
                   Format("outOfGameplay={0}, killWhileCovered={1}).", outOfGameplay_, killWhileCovered_));
        ApplySuspendState();
    }
}

// The interval is left alone: the one restarted at the request keeps running and sets the time of
// the next attempt.
void OdeeoGate::HandleShowFailed(const std::string& id) {
    Erase(playing_, id);
    Erase(pendingGateShows_, id);
    Erase(suspended_, id);
}

void OdeeoGate::HandleClose(const std::string& id, const std::string& reason) {
    Erase(playing_, id);
    Erase(pendingGateShows_, id);
    Erase(suspended_, id);
    // A close counts as natural only if the app was in front and the reason is none of the three
    // forced ones. A removal made from this side is thus also a lost ad that may be made up for.
    bool natural = !inBackground_ && reason != kRemovedByDev && reason != "AndroidActivityChanged" &&
                   reason != "ActivityDestroyed";
    std::string note;
    if (reason == kRemovedByDev)
        note = "  <-- wrapper tự kill để ẩn audio ad";
    else if (!natural)
        note = "  <-- bị app xuống nền / đổi Activity giết";
    Debug::Log("OnClose [" + id + "] reason=" + reason + note);
    host_.OnGateAdClosed(id);
    // One lost ad earns one make-up. The first forced close sets backgroundMakeupUsed_ and opens
    // the gate; if the make-up is killed too, that close is treated as natural and a full interval
    // starts, which stops an endless show-and-kill cycle. A new fullscreen cover or a new level
    // grants the make-up again.
    if (!natural && backgroundMakeupUsed_) {
        Debug::Log("Ad lại bị app xuống nền giết mất, nhưng lượt bù đã dùng rồi -> tính như một lượt xem bình "
                   "thường (đếm lại interval).");
        natural = true;
    }
    if (natural) {
        adBreakEligible_ = false;
        backgroundMakeupUsed_ = false;
        makeupPending_ = false;
        RestartInterval("Audio ad đóng");
    } else {
        backgroundMakeupUsed_ = true;
        // The interval is forced to elapsed so the make-up need not wait. If the gate refuses
        // right now, for example in the background, these flags stay set and the evaluation on
        // return can use them, unlike the ticket in NotifyAdBreakClosed.
        makeupPending_ = true;
        StopInterval();
        intervalRemaining_ = 0.0f;
        intervalElapsed_ = true;
        int32_t mode = host_.PlacementMode();
        if (mode == ModeAfterInterstitial) adBreakEligible_ = true;
        Debug::Log(Format("Ad bị app xuống nền / đổi Activity giết mất -> giữ nguyên điều kiện "
                          "để show bù ngay khi quay lại app (mode {0}).",
                          mode));
    }
    RefreshAdsVisibility();
}
