#include "events/CountdownSources.h"

#include <functional>
#include <memory>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "platform/time/DateTime.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayService.h"

namespace CountdownSources {
namespace {

// Seconds from the device's UTC now to a stored end in unix seconds; computed on ticks, so a
// corrupt end far outside the calendar reads as a long or a long-past time instead of throwing.
double SecondsUntilUnix(int64_t endUnix) {
    const int64_t nowTicks = platform::DateTime::UtcNow().Ticks() - platform::DateTime::UnixEpochTicks;
    return static_cast<double>(endUnix) - static_cast<double>(nowTicks) / 1e7;
}

// A payload end: none without a payload, or with an end of 0 where 0 means "no end".
template <class P>
std::optional<double> End(const std::shared_ptr<P>& payload, int64_t P::*field, bool zeroMeansNone) {
    if (!payload) return std::nullopt;
    const int64_t end = (*payload).*field;
    if (zeroMeansNone && end == 0) return std::nullopt;
    return SecondsUntilUnix(end);
}

// A rotation handler's stored payload (the handler keeps it under its event id), read without
// creating one: a default payload has no end, so the row would not apply anyway, and a display
// never writes the store.
std::optional<double> RotationEnd(const char* handlerEventId) {
    const auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(handlerEventId);
    return End(payload, &RotationRandomBoostPackPayload::endCurrentPackageUnixTime, true);
}

struct Row {
    int number;
    const char* eventId;
    std::function<std::optional<double>(PayloadTimerType, const platform::Component*)> read;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows{
        {1, EventIds::BlackFriday,
         [](PayloadTimerType type, const platform::Component*) -> std::optional<double> {
             if (type == PayloadTimerType::None) return std::nullopt;
             return End(BlackFridayService::FindPayload(),
                        type == PayloadTimerType::Duration24Hour ? &BlackFridayPayload::endSamePriceBiggerPrizeUnixTime
                                                                 : &BlackFridayPayload::endBlackFridayDealUnixTime,
                        false);
         }},
        {2, EventIds::ChristmasIapWishList,
         [](PayloadTimerType, const platform::Component*) {
             return End(ChristmasIapService::FindIapWishListPayload(), &ChristmasIapWishListPayload::endEventUnixTime,
                        false);
         }},
        {2, EventIds::ChristmasIapBonus,
         [](PayloadTimerType, const platform::Component*) {
             return End(ChristmasIapService::FindIapBonusPayload(), &ChristmasIapBonusPayload::expiredOfferUnixTime,
                        false);
         }},
        {3, EventIds::DazzlingDrop,
         [](PayloadTimerType, const platform::Component*) {
             return End(DazzlingDropService::FindPayload(), &DazzlingDropPayload::endEventUnixTime, false);
         }},
        {4, EventIds::ValentineIap,
         [](PayloadTimerType, const platform::Component*) {
             return End(ValentineIapService::FindPayload(), &ValentineIapPayload::expiredOfferUnixTime, true);
         }},
        {5, EventIds::WomenDayIap,
         [](PayloadTimerType, const platform::Component*) {
             return End(WomenDayService::FindPayload(), &WomenDayPayload::expiredOfferUnixTime, true);
         }},
        {6, EventIds::SpringDay,
         [](PayloadTimerType, const platform::Component*) {
             return End(SpringDayIapService::FindPayload(), &SpringDayIapPayload::endEventUnixTime, true);
         }},
        {7, EventIds::StarterPackIap,
         [](PayloadTimerType, const platform::Component*) {
             return End(StarterPackIapService::FindPayload(), &StarterPackIapPayload::endEventUnixTime, true);
         }},
        {8, EventIds::Recurring1Plus1,
         [](PayloadTimerType, const platform::Component*) {
             return End(Recurring1Plus1Service::FindPayload(), &Recurring1Plus1Payload::expiredOfferUnixTime, true);
         }},
        {9, EventIds::RecurringOneOrAll,
         [](PayloadTimerType, const platform::Component*) {
             return End(RecurringOneOrAllService::FindPayload(), &RecurringOneOrAllPayload::expiredOfferUnixTime, true);
         }},
        {10, EventIds::SummerOffer1,
         [](PayloadTimerType, const platform::Component*) {
             return End(SummerOffer1Service::FindPayload(), &SummerOffer1Payload::endEventUnixTime, true);
         }},
        {11, EventIds::SummerOffer2,
         [](PayloadTimerType, const platform::Component*) {
             return End(SummerOffer2Service::FindPayload(), &SummerOffer2Payload::endEventUnixTime, true);
         }},
        {12, EventIds::RotationRandomBoostPackOdd,
         [](PayloadTimerType, const platform::Component*) {
             return RotationEnd(EventIds::RotationRandomBoostPackOdd);
         }},
        {13, EventIds::RotationRandomBoostPackEven,
         [](PayloadTimerType, const platform::Component*) {
             return RotationEnd(EventIds::RotationRandomBoostPackEven);
         }},
        {14, EventIds::SecretDeal,
         [](PayloadTimerType, const platform::Component*) {
             return End(SecretDealService::FindPayload(), &SecretDealPayload::endEventUnixTime, true);
         }},
        {15, EventIds::GoldCardPack,
         [](PayloadTimerType, const platform::Component*) -> std::optional<double> {
             return CardGuaranteedPackService::GoldHandler().GetRemainDuration().TotalSeconds();
         }},
        {16, EventIds::RainbowCardPack,
         [](PayloadTimerType, const platform::Component*) -> std::optional<double> {
             return CardGuaranteedPackService::RainbowHandler().GetRemainDuration().TotalSeconds();
         }},
        {17, EventIds::SwampQuest,
         [](PayloadTimerType, const platform::Component* widget) -> std::optional<double> {
             double seconds = 0;
             if (!SwampQuestTimer::TryGetRemainingSeconds(widget, EventIds::SwampQuest, seconds)) return std::nullopt;
             return seconds;
         }},
    };
    return rows;
}

}  // namespace

std::optional<double> PayloadRemainSeconds(const std::string& eventId, PayloadTimerType payloadType, int lastRow,
                                           const platform::Component* widget) {
    for (const Row& row : Rows()) {
        if (row.number > lastRow) break;
        if (eventId != row.eventId) continue;
        // Each source is tied to one id, so only one can match.
        return row.read(payloadType, widget);
    }
    return std::nullopt;
}

bool IsFinishedByReward(const std::string& eventId) {
    if (eventId == EventIds::TokenCollection) return TokenCollectionService::HasCompletedProgressAndRewarded();
    if (eventId == EventIds::Halloween) return HalloweenService::HasCompletedProgress();
    if (eventId == EventIds::ThanksGiving) return ThanksGivingService::ClaimedFinalReward();
    if (eventId == EventIds::ChristmasIapEndless) {
        const auto payload = ChristmasIapService::FindIapEndlessPayload();
        const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
        return payload && config && payload->currentStage >= config->GetMaxStage();
    }
    if (eventId == EventIds::ChristmasMinigame) {
        const ChristmasMinigamePayload* payload = ChristmasIapService::FindMinigamePayload();
        return payload && payload->finishSession;
    }
    if (eventId == EventIds::PiggyBank) return PiggyBankService::IsClaimAllStage();
    return false;
}

}  // namespace CountdownSources
