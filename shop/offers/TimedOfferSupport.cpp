/*
 * Holds the non-template half of the timed offers' shared logic: the device clock, the text of a
 * remaining time, the end-of-session check's access to the event cycle, and the purchase
 * presentation. EndSessionIfDue in the header asks CycleWindowOver for the verdict and then calls
 * one of the two log helpers. GrantWithoutPayload fills a PurchasePresentation and passes it to
 * Present, so a purchase without a session goes through the same steps as an ordinary one. The
 * state touched here is shared: the event index, the coin bar hold and the analytics placement.
 */
#include "shop/offers/TimedOfferSupport.h"

#include <cstdio>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace TimedOffer {

namespace {

constexpr const char* RewardReason = "reward";

bool IsActive(HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

}  // namespace

// The header's time tests take this as their default now, so they and EndSessionIfDue compare
// against one clock.
int64_t NowUnix() { return OfferLoginDay::NowUnixSeconds(); }

// Whole days are split off first and the rest is divided into hours, minutes and seconds. For
// example, 93784 is 1 day and 7384 seconds, which gives "1.02:03:04", while -60 gives "-00:01:00".
// The sign is printed apart from the magnitude.
std::string FormatRemaining(int64_t seconds) {
    const bool negative = seconds < 0;
    // Magnitude as unsigned, so the most negative value does not overflow.
    uint64_t left = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t days = left / 86400;
    left %= 86400;
    // Even the largest 64-bit magnitude has only 15 digits of days, so the text with sign, dot,
    // time and terminator fits.
    char text[48];
    if (days > 0)
        std::snprintf(text, sizeof text, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "",
                      static_cast<unsigned long long>(days), static_cast<unsigned long long>(left / 3600),
                      static_cast<unsigned long long>(left % 3600 / 60), static_cast<unsigned long long>(left % 60));
    else
        std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", negative ? "-" : "",
                      static_cast<unsigned long long>(left / 3600), static_cast<unsigned long long>(left % 3600 / 60),
                      static_cast<unsigned long long>(left % 60));
    return text;
}

bool CycleWindowOver(const char* eventId, bool& windowOver) {
    // Cleared first, so a caller that gets false back also finds windowOver false.
    windowOver = false;
    EventCycleManager* manager = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!manager || !manager->GetSnapshot(eventId, snapshot)) return false;
    // The comparison is strict: at the exact end moment the window still counts as open.
    windowOver = platform::DateTime::Now() > snapshot.cycleEndLocal;
    return true;
}

void LogEndedAndForget(const EndCheckTexts& texts) {
    platform::Debug::Log(texts.endedLog);
    EventIndexStorage::Remove(texts.eventId);
}

// When the session's end is reached but no snapshot exists, EndSessionIfDue still comes here, so
// seconds can be 3 or less, or negative.
void LogRemaining(const EndCheckTexts& texts, int64_t seconds) {
    platform::Debug::Log(std::string(texts.remainingLog) + FormatRemaining(seconds));
}

void SetPlacementHomePopup() { Metricove::Data().IAPPlacement = IAPPlacement::home_popup; }

void Present(HomeFrame* homeScreen, PurchasePresentation p) {
    if (p.pauseFlow) p.pauseFlow();
    RewardUtils::GrantRewards(p.rewards, RewardReason, p.packName, true, p.stampCard, true);
    TempData::IsPauseUpdateCoinBar = true;
    // Runs before the popup is pushed, so the offer's own count and save happen even when the
    // popup cannot open.
    if (p.afterGrant) p.afterGrant();

    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        // Granted already; without the presentation the coin bar and the flow must not stay held.
        platform::Debug::LogError("[TimedOffer] " + p.packName + ": the purchase-success popup could not open");
        TempData::IsPauseUpdateCoinBar = false;
        if (p.resumeFlow) p.resumeFlow();
        return;
    }
    // The callbacks run later, when the home screen may be gone, so they hold a reference and test
    // it again instead of keeping the raw pointer.
    platform::Ref<HomeFrame> home(homeScreen);
    auto canReopen = std::move(p.canReopen);
    auto reopen = std::move(p.reopen);
    auto resume = std::move(p.resumeFlow);
    popup->Init(
        p.rewards, p.banner,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home, canReopen, reopen, resume] {
            // Without both callbacks, or when canReopen answers false, the flow resumes. Exactly
            // one of the two paths is taken.
            if (canReopen && reopen && canReopen())
                reopen();
            else if (resume)
                resume();
            if (IsActive(home.Get())) home->UnblockInput();
        },
        "", false, false);
}

bool GrantWithoutPayload(const char* tag, HomeFrame* home, const std::optional<std::vector<Reward>>& package,
                         const std::string& packName, BigRewardType banner, std::function<void()> resumeFlow) {
    if (!package) {
        platform::Debug::LogError(std::string("[") + tag +
                                  "] purchase verified without an offer session and no package for the product: "
                                  "nothing granted");
        // Paid for and nothing to give: the purchase is undone and left for the store to refund.
        IAPPurchaseRoutes::ReportNothingToGrant();
        // Present is not reached on this path, so the flow has to be resumed here.
        if (resumeFlow) resumeFlow();
        return false;
    }
    platform::Debug::LogWarning(std::string("[") + tag +
                                "] purchase confirmed without an offer session: the product's package " + packName +
                                " is granted");
    // The pause, after-grant and reopen callbacks stay null, so Present goes straight to
    // resumeFlow at the splash end. The stamp card keeps its default of true.
    PurchasePresentation presentation;
    presentation.rewards = *package;
    presentation.packName = packName;
    presentation.banner = banner;
    presentation.resumeFlow = std::move(resumeFlow);
    Present(home, std::move(presentation));
    // True even if the popup failed to open, because Present grants before it pushes the popup.
    return true;
}

}  // namespace TimedOffer
