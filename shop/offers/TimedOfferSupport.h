#pragma once
// What the timed offers (the summer offers, spring day, Valentine, women's day, the starter pack and
// the secret deal) share: the device-clock time base and the payload time tests, the end-of-session
// check, the cached-login gate, the purchase presentation, and the grant of a confirmed purchase
// that found no session record.
//
// Time base: every value is device time in unix seconds (the local clock taken as an offset time),
// never trusted time, because the payloads store device times and compare with them. The stored
// `lastLoginUnixTime` is only ever raised, so a clock set back neither reopens nor lengthens a
// session: the by-time tests use the stored value, the real-time tests the current clock.
//
// The templates take any payload with the named fields (`lastLoginUnixTime`, `endEventUnixTime`,
// `expiredOfferUnixTime`, `endedSession`). Main thread only; no state of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/BigRewardType.h"

class HomeFrame;

namespace TimedOffer {

// The margin of the by-time end test: a stored login within this many seconds of the end counts
// as the end, so the last seconds of a session cannot be bought into after the icon has gone.
inline constexpr int64_t EndMarginSeconds = 3;
inline constexpr int64_t SecondsPerHour = 3600;
constexpr int64_t Hours(int64_t hours) { return hours * SecondsPerHour; }

// Device now in unix seconds.
int64_t NowUnix();

// ---- payload time tests (now defaults to the device clock) ----

// The stored login has reached the session's end (less the margin).
template <class P>
bool EndSessionByTime(const P& p) {
    return p.lastLoginUnixTime >= p.endEventUnixTime - EndMarginSeconds;
}
// The current clock has reached the session's end.
template <class P>
bool IsRealtimeEndSession(const P& p, int64_t now = NowUnix()) {
    return now >= p.endEventUnixTime;
}
// The device clock has not been set back below the latest time the offer saw.
template <class P>
bool IsValidLoginTime(const P& p, int64_t now = NowUnix()) {
    return now >= p.lastLoginUnixTime;
}
// The current package's own window is over by the stored login (Valentine, women's day).
template <class P>
bool IsSessionExpiredOffer(const P& p) {
    return p.lastLoginUnixTime >= p.expiredOfferUnixTime;
}
// The current package's own window is over by the current clock (Valentine, women's day).
template <class P>
bool IsRealtimeExpiredOffer(const P& p, int64_t now = NowUnix()) {
    return now >= p.expiredOfferUnixTime;
}

// Raises the stored login to now when now is later; true when it changed (the caller saves).
template <class P>
bool RaiseLastLogin(P& p, int64_t now = NowUnix()) {
    if (now <= p.lastLoginUnixTime) return false;
    p.lastLoginUnixTime = now;
    return true;
}

// The gate's clock step: returns the stored login as it was, and raises the cached (unsaved) value
// to now when now is not below it. The gate compares the returned value, so a raise never decides
// the answer of the call that made it.
template <class P>
int64_t RememberAndRaiseCachedLogin(P& p, int64_t now = NowUnix()) {
    const int64_t remembered = p.lastLoginUnixTime;
    if (now >= remembered) p.lastLoginUnixTime = now;
    return remembered;
}

// The buy button of a session offer: open (started, not ended, not closed, its switch on) and the
// stored login, read before the cached raise, still inside the purchase window.
template <class P>
bool CanInteractSession(P& p, bool switchOn) {
    const bool open = p.startedSession && !p.endedSession && !p.isClosedSession && switchOn;
    const int64_t remembered = RememberAndRaiseCachedLogin(p);
    return open && remembered < p.expiredOfferUnixTime;
}

// The first show of a session offer's popup, saved once.
template <class Service>
void MarkFirstOpenPopup() {
    const auto payload = Service::FindPayload();
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    Service::SavePayload(payload);
}

// Seconds as a duration: [-][d.]hh:mm:ss, days written only when there is at least one, a leading
// minus when negative ("1.02:03:04", "00:00:03", "-00:01:00").
std::string FormatRemaining(int64_t seconds);

// ---- the end-of-session check (steps 2 to 4 of every offer's CheckEndSession) ----

struct EndCheckTexts {
    const char* eventId;    // the event index entry removed on end
    const char* endedLog;   // e.g. "summer_offer_2: the event ended"
    const char* remainingLog;  // e.g. "summer_offer_2: the event remaining time: "
};

// What the check decided.
enum class EndCheck { Stopped, Ended, NotYet, Remaining };

// The shared end judgement on a payload the caller has already raised and saved (step 1) and found
// neither absent, switched off nor ended (step 2; the caller's own stops too).
//   - `EndSessionByTime` and a cycle snapshot of the event: when the local now is after the
//     snapshot's window end, the session's end is below now and `extraEnd` holds, `endedSession`
//     is set, `save` runs, the end is logged and the event leaves the index (Ended); otherwise
//     nothing (NotYet).
//   - Otherwise the remaining time (end − stored login) is logged (Remaining).
// The snapshot comes from the cycle manager; no manager or no snapshot counts as no snapshot.
// (Defined below, after its non-template halves.)
// Snapshot-side half of EndSessionIfDue (non-template): true when a snapshot exists; `windowOver`
// tells whether the local now is after the window's end.
bool CycleWindowOver(const char* eventId, bool& windowOver);
// The end side: logs, removes the event from the index.
void LogEndedAndForget(const EndCheckTexts& texts);
void LogRemaining(const EndCheckTexts& texts, int64_t seconds);

template <class P>
EndCheck EndSessionIfDue(P& p, const EndCheckTexts& texts, bool extraEnd, const std::function<void()>& save) {
    bool windowOver = false;
    if (EndSessionByTime(p) && CycleWindowOver(texts.eventId, windowOver)) {
        if (windowOver && p.endEventUnixTime < NowUnix() && extraEnd) {
            p.endedSession = true;
            if (save) save();
            LogEndedAndForget(texts);
            return EndCheck::Ended;
        }
        return EndCheck::NotYet;
    }
    LogRemaining(texts, p.endEventUnixTime - p.lastLoginUnixTime);
    return EndCheck::Remaining;
}

// ---- the purchase presentation ----

// One purchase's presentation, in the order every offer runs it:
//   1. `pauseFlow` (pause for the offer's step), 2. grant `rewards` with reason "reward" and
//   placement `packName` (card packs on, stamp-card participation `stampCard`, stamp-card popup on),
//   3. hold the coin bar (TempData::IsPauseUpdateCoinBar), 4. `afterGrant` (the offer's own count
//   down / close, save, icon refresh), 5. PurchaseSuccessPopup with the rewards, `banner`,
//   override-coin on, no card-pack placement, default rows. When it hides the home input is blocked
//   (home screen present and active); when its splash ends, `reopen` runs when `canReopen` answers
//   true, else `resumeFlow`; then the home input is unblocked.
// When the success popup cannot open, the grant stands: the coin bar is released and the flow
// resumed, so nothing waits for a presentation that never comes.
struct PurchasePresentation {
    std::vector<Reward> rewards;
    std::string packName;
    BigRewardType banner = BigRewardType::Iap;
    bool stampCard = true;
    std::function<void()> pauseFlow;
    std::function<void()> afterGrant;
    std::function<bool()> canReopen;  // null: never reopen
    std::function<void()> reopen;
    std::function<void()> resumeFlow;
};
void Present(HomeFrame* home, PurchasePresentation presentation);

// The usual wiring: pause/resume for Step, reopen Popup with the `home_popup` placement.
template <class Step>
std::function<void()> PauseFor(const char* reason) {
    return [reason] {
        if (auto* flow = HomeFlowManager::Instance()) flow->PauseFlow<Step>(reason);
    };
}
template <class Step>
std::function<void()> ResumeFor(const char* reason) {
    return [reason] {
        if (auto* flow = HomeFlowManager::Instance()) flow->ResumeFlow<Step>(reason);
    };
}
void SetPlacementHomePopup();
template <class Popup>
std::function<void()> ReopenWithHomePopup() {
    return [] {
        SetPlacementHomePopup();
        if (auto* frames = FrameManager::Instance()) frames->Push<Popup>();
    };
}

// ---- a confirmed purchase without a session record ----

// The store has confirmed and the purchase manager recorded the transaction, but the offer's
// payload is gone (deleted by a cycle cut-over, or a purchase delivered again after the session
// was removed). The player paid: the package the product stands for is granted and presented like
// any purchase (without reopening the offer; the flow resumes at the splash end). `package` is
// what the offer resolves for the product (its package id, or the package the player would be
// offered now); none means the product has no package to give: the error is logged with the tag
// and nothing is granted, so no earn is reported for a grant that did nothing. True when granted.
bool GrantWithoutPayload(const char* tag, HomeFrame* home, const std::optional<std::vector<Reward>>& package,
                         const std::string& packName, BigRewardType banner, std::function<void()> resumeFlow);

}  // namespace TimedOffer
