/*
 * Runs the spring-day gift's session over one stored payload that the methods look up afresh
 * through FindPayload. InitPayload writes the session's end and package, the gates compare that
 * record with the device clock, and ReceiveReward advances progress, grants a pack and presents
 * it. Changes go back through SavePayload, apart from the cached login that CanInteractButton
 * raises. ReceiveReward saves the new progress before it grants, and each of its early exits after
 * a grant has to leave the home flow and the coin bar free to go on.
 */
#include "shop/offers/seasonal/SpringDayIapService.h"

#include <optional>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SpringDayIapConfig.h"
#include "shop/offers/seasonal/SpringDayIapPopup.h"
#include "shop/offers/seasonal/SpringDayIapStepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

constexpr const char* Tag = "SpringDayIapService";
constexpr float ChestScale = 0.4f;

// A null home counts as inactive, so the popup callbacks can pass whatever their Ref yields at the
// time they run.
bool IsActive(HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

// Empty when the config is not loaded as well as when the config has no such package;
// ReceiveReward logs that case and carries on with an empty list.
std::optional<std::vector<Reward>> PackRewards(int32_t packageId, MinorPackType type) {
    const SpringDayIapConfig* config = SpringDayIapConfig::Instance();
    if (!config) return std::nullopt;
    return config->GetEachPackReward(packageId, type);
}

// Names SpringDayIapStepSO as the step to resume, matching the pause that this step makes before
// it opens the popup. Does nothing when there is no flow manager.
void ResumeAtStep(const char* reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<SpringDayIapStepSO>(reason);
}

}  // namespace

void SpringDayIapService::InitPayload() {
    // The session's own end counts from its opening, not from the cycle window.
    if (EventCycleManager* cycles = EventCycleManager::Instance()) {
        UserEventCycleSnapshot snapshot;
        cycles->TryGetJoinedSnapshot(EventIds::SpringDay, snapshot);
    }
    const int64_t now = TimedOffer::NowUnix();
    auto payload = std::make_shared<SpringDayIapPayload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->lastLoginUnixTime = now;
    // The end is fixed here once and stored. A session opened at 1,000,000 ends at 1,000,000 + 72
    // * 3600 = 1,259,200, whatever happens to the cycle later.
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    // Stored rather than worked out on each use, so a player whose segment changes mid-session
    // keeps the same packs and placements.
    payload->packId = GetStarterPackageIdByUserSegment(UserSegmentUtils::CurrentSegmentType());
    SavePayload(payload);
    platform::Debug::Log("spring_day_iap: init payload data done!");
}

int32_t SpringDayIapService::GetStarterPackageIdByUserSegment(UserSegmentType type) {
    switch (type) {
        case UserSegmentType::PayerWhale:
            // The comparison is strict: lifetime revenue of exactly 70 still gives package 3.
            return UserSegmentData::TotalRevenueIAP() > 70.f ? 4 : 3;
        case UserSegmentType::PayerDolphin:
            return 2;
        case UserSegmentType::PayerMinnow:
            return 1;
        default:
            return 0;
    }
}

void SpringDayIapService::CheckEndSession() {
    const auto payload = FindPayload();
    // Comes before the gates below, so the last login is raised and saved even when the offer is
    // switched off or the session has already ended.
    if (payload && payload->isInitialized && TimedOffer::RaiseLastLogin(*payload)) SavePayload(payload);
    if (!payload || !EventService::IsSpringDayIapEnabled() || payload->endedSession || !payload->startedSession)
        return;
    static constexpr TimedOffer::EndCheckTexts texts{EventIds::SpringDay, "spring_day: the event ended",
                                                     "spring_day: the event remaining time: "};
    // The callback holds the shared payload itself, so what gets saved is the same object the
    // check has just changed.
    TimedOffer::EndSessionIfDue(*payload, texts, true, [payload] { SavePayload(payload); });
}

bool SpringDayIapService::CanInteractButton() {
    const auto payload = FindPayload();
    if (!payload) return false;
    const bool open = payload->startedSession && !payload->endedSession && !payload->isClosedSession;
    const bool enabled = EventService::IsSpringDayIapEnabled();
    // An ended session leaves before the cached login is touched; a closed or switched-off one
    // still raises it and is refused by the return below.
    if (payload->endedSession) return false;
    const int64_t remembered = TimedOffer::RememberAndRaiseCachedLogin(*payload);
    // The offer stops being usable slightly before its stored end: at exactly end minus the margin
    // the strict comparison already fails.
    return open && enabled && remembered < payload->endEventUnixTime - TimedOffer::EndMarginSeconds;
}

bool SpringDayIapService::CanShow() {
    const auto payload = FindPayload();
    // The realtime end check comes first, so a session it reports as over never reaches
    // CanInteractButton and its cached login stays as it was.
    return payload && !TimedOffer::IsRealtimeEndSession(*payload) && CanInteractButton();
}

bool SpringDayIapService::IsValidLoginTime() {
    const auto payload = FindPayload();
    return payload && TimedOffer::IsValidLoginTime(*payload);
}

void SpringDayIapService::OnFirstOpenPopup() {
    const auto payload = FindPayload();
    // Later calls return without a save, so the flag is written once per session.
    // SpringDayIapStepSO reads it to tell the first showing from a reminder.
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    SavePayload(payload);
}

void SpringDayIapService::UpdateProgressStatus(SpringDayIapPayload* payload, MinorPackType type) {
    if (!payload) return;
    // Set for either half of the chest and taken back below when the call turns out to be for the
    // bonus.
    payload->runUnlockAnimation = true;
    switch (payload->progress) {
        case 1:
            payload->progress = 2;
            break;
        case 3:
            payload->progress = 4;
            break;
        case 2:
        case 4:
            // Both halves were had: this was the bonus.
            payload->runUnlockAnimation = false;
            // Progress stays at 2 or 4. Only this flag marks the bonus as had, and both
            // CanInteractButton and the follow-up step test it.
            payload->isClosedSession = true;
            break;
        default:
            if (type == MinorPackType::FirstPack) payload->progress = 1;
            if (type == MinorPackType::SecondPack) payload->progress = 3;
            break;
    }
    // Callers hand in the store's own object; a detached record is stored as a copy.
    auto stored = FindPayload();
    // The raw pointer cannot simply be wrapped in a new shared_ptr: the store's object would then
    // have two owners and be deleted twice.
    SavePayload(stored.get() == payload ? stored : std::make_shared<SpringDayIapPayload>(*payload));
}

std::string SpringDayIapService::GetPackagePlacement(int32_t packageId, MinorPackType type) {
    if (packageId < 0 || packageId > 4 || type == MinorPackType::BonusPack) return "reward";
    // Two consecutive numbers per package: package 0 gives 1 and 2, package 3 gives 3 * 2 + 1 = 7
    // for the first pack and 8 for the second.
    return "spring_gift_iap_" + std::to_string(packageId * 2 + (type == MinorPackType::SecondPack ? 2 : 1));
}

void SpringDayIapService::ReceiveReward(HomeFrame* homeScreen, MinorPackType pack, const std::string& reason) {
    if (reason == PurchaseReason && pack != MinorPackType::BonusPack)
        platform::Debug::Log(std::string("[") + Tag + "] purchase complete " +
                             (pack == MinorPackType::SecondPack ? "SecondPack" : "FirstPack"));
    const auto payload = FindPayload();
    if (!payload) {
        // Only a purchase is honoured without a session. A rewarded video or any other reason
        // stops here, before anything is granted.
        if (reason != PurchaseReason) {
            platform::Debug::LogError(std::string("[") + Tag + "] " + reason + " without a session: nothing granted");
            return;
        }
        // Paid for, but the session record is gone: the pack of the package offered now.
        const int32_t packageId = GetStarterPackageIdByUserSegment(UserSegmentUtils::CurrentSegmentType());
        TimedOffer::GrantWithoutPayload(Tag, homeScreen, PackRewards(packageId, pack),
                                        GetPackagePlacement(packageId, pack), BigRewardType::SpringGiftIap,
                                        [] { ResumeAtStep("spring_day_purchase"); });
        return;
    }
    // Saved ahead of the grant. For the bonus this closes the session, so the follow-up step,
    // which skips closed sessions, will not grant it again.
    UpdateProgressStatus(payload.get(), pack);
    std::optional<std::vector<Reward>> rewards = PackRewards(payload->packId, pack);
    if (!rewards) {
        platform::Debug::LogError(std::string("[") + Tag + "] no rewards configured for package " +
                                  std::to_string(payload->packId));
        // An empty list keeps the rest of the path the same, so the popup still opens and its
        // callbacks still release the flow.
        rewards.emplace();
    }
    const bool isBonus = pack == MinorPackType::BonusPack;
    RewardUtils::GrantRewards(*rewards, reason, GetPackagePlacement(payload->packId, pack), true,
                              reason == PurchaseReason, true);
    // Held from the grant until the presentation takes over; the branch without a popup has to
    // clear it itself.
    TempData::IsPauseUpdateCoinBar = true;
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (TooltipContainer* tooltip = TooltipContainer::Instance()) tooltip->Hide();
    if (!popup) {
        // Granted already; nothing to present, so nothing may stay held.
        platform::Debug::LogError(std::string("[") + Tag + "] the purchase-success popup could not open");
        TempData::IsPauseUpdateCoinBar = false;
        ResumeAtStep("spring_day_no_presentation");
        return;
    }
    const SpringDayIapConfig* config = SpringDayIapConfig::Instance();
    popup->SetChestRectScale(isBonus && config ? config->chestSprite : std::string(), ChestScale);
    // The callbacks below may run after the home screen has gone, so they hold a Ref and check it
    // each time instead of keeping the raw pointer.
    platform::Ref<HomeFrame> home(homeScreen);
    popup->Init(
        *rewards, isBonus ? BigRewardType::SpringGiftReward : BigRewardType::SpringGiftIap,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home, isBonus] {
            if (!IsActive(home.Get())) {
                // No home screen to return to: at least nothing waits on this presentation.
                if (isBonus) ResumeAtStep("spring_day_bonus_claimed");
                return;
            }
            if (isBonus) CheckShowButtonSpringDayIap(*home);
            home->UnblockInput();
            if (isBonus) {
                ResumeAtStep("spring_day_bonus_claimed");
            } else {
                Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
                // After a sold pack the gift popup opens again to show the new progress. The flow
                // is not resumed here, because closing that popup does it.
                if (FrameManager* manager = FrameManager::Instance()) manager->Push<SpringDayIapPopup>();
            }
        },
        "", false, false);
}
