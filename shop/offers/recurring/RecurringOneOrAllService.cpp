/*
 * Runs the one-or-all offer as a session held in a saved payload, which the methods fetch anew
 * through FindPayload. InitPayload opens it from the joined event cycle, CheckEndSession closes it
 * by time and may start the next cycle through TryStartNextCycleImmediately, which hands
 * InitPayload to the cycle manager. A purchase comes in by product id, is resolved to a pack type
 * and is granted from the package fixed at session start. The visual concept lives in the game
 * record, not the payload, and also picks the reward banner.
 */
#include "shop/offers/recurring/RecurringOneOrAllService.h"

#include <optional>
#include <utility>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/time/CalendarEnd.h"
#include "framework/time/WeekRotationService.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllStepSO.h"
#include "shop/offers/recurring/RecurringWeeks.h"

namespace {

using Service = RecurringOneOrAllService;

std::string Tagged(const std::string& text) { return std::string(Service::LogTag) + text; }

}  // namespace

int32_t RecurringOneOrAllService::GetPackID() { return PackIdForTier(UserSegmentUtils::CurrentSegmentTier()); }

// Flips the stored concept: 0 becomes 1, and anything else becomes 0. Each call flips it again, so
// it must run once per session. The flag is raised even when there is no game record to change.
void RecurringOneOrAllService::UpdateVisual() {
    if (GameData* record = GameData::Instance())
        record->SetRecurringOneOrAllConcept(record->RecurringOneOrAllConcept() == 0 ? 1 : 0);
    IsUpdateVisual = true;
}

// Shifts the enum value by one for the numeric overload, so a type with value 0 is named as pack
// 1.
std::string RecurringOneOrAllService::GetPackName(int32_t packageIndex, OneOrAllPackType type, bool cardAlbum) {
    return GetPackName(packageIndex, static_cast<int32_t>(type) + 1, cardAlbum);
}

// Does not look at endedSession, so a session that started and ended within this week still
// counts. A start exactly at the week's first second counts too.
bool RecurringOneOrAllService::HasEventStartedThisWeek() {
    const auto payload = FindPayload();
    return payload && payload->startedSession &&
           payload->startEventUnixTime >= WeekRotationService::GetStartOfWeekUnixUtc(TimedOffer::NowUnix());
}

bool RecurringOneOrAllService::CanInitPayload() {
    // The odd week belongs to the one-plus-one offer unless it is off and has not run this week.
    return !(RecurringWeeks::IsCurrentWeekOdd() &&
             (EventService::IsRecurring1Plus1Enabled() || Recurring1Plus1Service::HasEventStartedThisWeek()));
}

// Replaces any earlier payload with a new session. Leaving early on a missing cycle also skips the
// visual flip and the week pivot, so a failed start changes neither.
void RecurringOneOrAllService::InitPayload() {
    UserEventCycleSnapshot snapshot;
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager || !manager->TryGetJoinedSnapshot(EventIds::RecurringOneOrAll, snapshot)) {
        // Without the cycle there is no end to give the session: none is opened.
        platform::Debug::LogError(Tagged("no joined cycle: no session started"));
        return;
    }
    const int64_t now = TimedOffer::NowUnix();
    auto payload = std::make_shared<RecurringOneOrAllPayload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->endedSession = false;
    payload->isClosedSession = false;
    payload->lastLoginUnixTime = now;
    payload->startEventUnixTime = now;
    // Two separate ends are kept: this one follows the event cycle, the next one counts
    // PACKAGE_DURATION_HOURS from now. CheckEndSession ends the session only when both have
    // passed.
    payload->endEventUnixTime = platform::DateTimeOffset(snapshot.cycleEndLocal).ToUnixTimeSeconds();
    payload->expiredOfferUnixTime = CalendarEnd::AddUnixSeconds(
        now, TimedOffer::Hours(PACKAGE_DURATION_HOURS), [] { return Tagged("the offer window's end"); });
    // The package is fixed here. A player whose segment tier changes mid-session is still granted
    // from this package, because purchases read currentPackId and not GetPackID.
    payload->currentPackId = GetPackID();
    payload->firstOpenPopup = false;
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    payload->isShowRewardCA = config && config->IsAvailableToShowRewardCA();
    SavePayload(payload);
    UpdateVisual();
    // This week becomes even, the one-or-all offer's own.
    RecurringWeeks::SetPivot(WeekRotationService::GetStartOfLastWeekUnixUtc(now));
    platform::Debug::Log(Tagged("init payload data done!"));
}

bool RecurringOneOrAllService::HasPayload() { return FindPayload() != nullptr; }

bool RecurringOneOrAllService::IsPayloadAbsentOrEnded() {
    const auto payload = FindPayload();
    return !payload || payload->endedSession;
}

void RecurringOneOrAllService::OnFirstOpenPopup() { TimedOffer::MarkFirstOpenPopup<RecurringOneOrAllService>(); }

bool RecurringOneOrAllService::CanInteractButton() {
    const auto payload = FindPayload();
    return payload && TimedOffer::CanInteractSession(*payload, EventService::IsRecurringOneOrAllEnabled());
}

// Stricter than CanInteractButton: the offer must also not have expired in real time.
bool RecurringOneOrAllService::CanShow() {
    const auto payload = FindPayload();
    return payload && !TimedOffer::IsRealtimeExpiredOffer(*payload) && CanInteractButton();
}

bool RecurringOneOrAllService::IsValidLoginTime() {
    const auto payload = FindPayload();
    return payload && TimedOffer::IsValidLoginTime(*payload);
}

void RecurringOneOrAllService::CheckEndSession() {
    const int64_t now = TimedOffer::NowUnix();
    const auto payload = FindPayload();
    if (!payload) {
        EventIndexStorage::Remove(EventIds::RecurringOneOrAll);
        return;
    }
    // The stamp only moves forward: if the clock is set back, the later time stays. It is saved
    // before the enabled check, so it keeps advancing while the event is off.
    if (payload->isInitialized && payload->lastLoginUnixTime < now) {
        payload->lastLoginUnixTime = now;
        SavePayload(payload);
    }
    if (!EventService::IsRecurringOneOrAllEnabled() || !payload->startedSession || payload->endedSession) return;
    bool windowOver = false;
    if (TimedOffer::EndSessionByTime(*payload) && now >= payload->expiredOfferUnixTime &&
        TimedOffer::CycleWindowOver(EventIds::RecurringOneOrAll, windowOver)) {
        // Both the cycle window and the stored end must be over. The comparison is strict: with an
        // end of 1000, the session is still open at 1000 and ends at 1001.
        if (windowOver && payload->endEventUnixTime < now) {
            // The end is saved before the next cycle is tried, since a successful start saves a
            // fresh payload in its place.
            payload->endedSession = true;
            SavePayload(payload);
            TimedOffer::LogEndedAndForget({EventIds::RecurringOneOrAll, "recurring_one_or_all: the event ended", ""});
            TryStartNextCycleImmediately();
        }
        // Once the offer window has passed and the cycle state is known, this returns even if the
        // session stays open, so no remaining time is logged.
        return;
    }
    TimedOffer::LogRemaining({EventIds::RecurringOneOrAll, "", "recurring_one_or_all: the event remaining time: "},
                             payload->endEventUnixTime - payload->lastLoginUnixTime);
}

void RecurringOneOrAllService::TryStartNextCycleImmediately() {
    if (!EventService::IsRecurringOneOrAllEnabled() || !CanInitPayload()) return;
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager) return;
    // Joining comes first because the snapshot read next exists only for a joined cycle. Both ends
    // of the cycle count as inside it.
    manager->EnsureJoined(EventIds::RecurringOneOrAll);
    UserEventCycleSnapshot snapshot;
    if (!manager->TryGetJoinedSnapshot(EventIds::RecurringOneOrAll, snapshot)) return;
    const platform::DateTime now = EventCycleManager::GetNowForEvent(EventIds::RecurringOneOrAll);
    if (now < snapshot.cycleStartLocal || now > snapshot.cycleEndLocal) return;
    platform::Debug::Log(Tagged("start next cycle immediately"));
    manager->ProcessCycleOnHomeEnter(EventIds::RecurringOneOrAll, &RecurringOneOrAllService::InitPayload);
}

void RecurringOneOrAllService::PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId) {
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    const auto payload = FindPayload();
    if (!payload) {
        // Paid for with no session record: the pack the product stands for, from any package.
        std::optional<std::vector<Reward>> rewards;
        std::string packName;
        if (config) {
            // Packages is searched before PackagesCA, so a product id present in both resolves to
            // the first. The break leaves only the type loop; the !rewards condition then stops
            // the index loop and keeps the second list from being searched.
            for (const auto* list : {&config->Packages, &config->PackagesCA}) {
                for (size_t i = 0; i < list->size() && !rewards; ++i) {
                    const RecurringOneOrAllPackage& package = (*list)[i];
                    for (const auto type : {OneOrAllPackType::FirstPack, OneOrAllPackType::SecondPack,
                                            OneOrAllPackType::ThirdPack, OneOrAllPackType::FullPack}) {
                        if (package.GetProductId(type) != productId) continue;
                        std::vector<const std::vector<RewardPreview>*> lists;
                        // FullPack passes all three of these tests, so its rewards are the three
                        // packs merged, while a single pack contributes one list.
                        if (type == OneOrAllPackType::FirstPack || type == OneOrAllPackType::FullPack)
                            lists.push_back(&package.firstPack);
                        if (type == OneOrAllPackType::SecondPack || type == OneOrAllPackType::FullPack)
                            lists.push_back(&package.secondPack);
                        if (type == OneOrAllPackType::ThirdPack || type == OneOrAllPackType::FullPack)
                            lists.push_back(&package.thirdPack);
                        rewards = RecurringOneOrAllConfig::MergeByType(lists);
                        packName = GetPackName(static_cast<int32_t>(i), type, list == &config->PackagesCA);
                        break;
                    }
                }
            }
        }
        // If no package matches, rewards is still empty and packName blank when passed on here.
        TimedOffer::GrantWithoutPayload("RecurringOneOrAllService", homeScreen, rewards, packName,
                                        GetVisualId() == 1 ? BigRewardType::IAP1OrAll_DGB : BigRewardType::IAP1OrAll_SF,
                                        TimedOffer::ResumeFor<RecurringOneOrAllStepSO>("recurring_1_or_all_purchased"));
        return;
    }
    const RecurringOneOrAllPackage* package = config ? config->GetPackage(payload->currentPackId) : nullptr;
    // Without a package the type defaults to FirstPack, but the overload looks up the rewards
    // itself and grants nothing if there are none.
    PurchaseSuccess(homeScreen, package ? package->GetPackType(productId) : OneOrAllPackType::FirstPack);
}

void RecurringOneOrAllService::PurchaseSuccess(HomeFrame* homeScreen, OneOrAllPackType type) {
    const auto payload = FindPayload();
    if (!payload) return;
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    const auto rewards = config ? config->GetEachPackReward(payload->currentPackId, type) : std::nullopt;
    if (!rewards) {
        platform::Debug::LogError(Tagged("no package " + std::to_string(payload->currentPackId) +
                                         " in the configuration: nothing granted"));
        return;
    }
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = *rewards;
    presentation.packName = GetPackName(payload->currentPackId, type, payload->isShowRewardCA);
    presentation.banner = GetVisualId() == 1 ? BigRewardType::IAP1OrAll_DGB : BigRewardType::IAP1OrAll_SF;
    platform::Ref<HomeFrame> home(homeScreen);
    // Runs later, so it holds the payload by shared ownership and the home screen by a Ref that is
    // checked before use. It sets isClosedSession and leaves endedSession alone, so
    // CheckEndSession still ends the session by time.
    presentation.afterGrant = [payload, home] {
        payload->isClosedSession = true;
        SavePayload(payload);
        if (HomeFrame* frame = home.Get()) CheckShowButtonRecurringOneOrAll(*frame);
    };
    presentation.resumeFlow = TimedOffer::ResumeFor<RecurringOneOrAllStepSO>("recurring_1_or_all_purchased");
    TimedOffer::Present(homeScreen, std::move(presentation));
}
