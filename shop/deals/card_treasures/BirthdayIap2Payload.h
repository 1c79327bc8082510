#pragma once
// The card-treasures offer's saved record (event "ca2_cardtreasures", key "event_ca2_cardtreasures"),
// kept by the event payload storage. Field order is the stored JSON's order. The session start is a
// local time in round-trip ("O") text; an unreadable text reads as the minimum date (no session).
#include <cstdint>
#include <string>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

struct BirthdayIap2Payload {
    std::string startShowPopupTime = platform::DateTime::MinValue().ToString("O");
    int32_t offerSet = static_cast<int32_t>(BirthdayIap2OfferSet::C_D_F);
    bool purchased = false;
    std::string purchasedProductId;
    std::string processedPurchaseKey;
    bool pendingFinishedOnHome = false;
    bool finalized = false;
    int64_t lastValidLoginUnixTime = 0;
    std::string lastAutoPopupLocalDate;
    bool sessionJustStarted = false;

    platform::DateTime StartShowPopupTime() const;
    void SetStartShowPopupTime(platform::DateTime value);
    bool HasStarted() const { return StartShowPopupTime() != platform::DateTime::MinValue(); }
    // C_D_F for a stored number outside the enumeration.
    BirthdayIap2OfferSet OfferSet() const;
    void SetOfferSet(BirthdayIap2OfferSet value) { offerSet = static_cast<int32_t>(value); }
    // BirthdayIap2Service::IsValidLoginTime on this record (reads the login clock).
    bool IsValidLoginTime() const;

    bool Purchased() const { return purchased; }
    const std::string& PurchasedProductId() const { return purchasedProductId; }
    const std::string& ProcessedPurchaseKey() const { return processedPurchaseKey; }
    bool PendingFinishedOnHome() const { return pendingFinishedOnHome; }
    bool Finalized() const { return finalized; }
    int64_t LastValidLoginUnixTime() const { return lastValidLoginUnixTime; }
    const std::string& LastAutoPopupLocalDate() const { return lastAutoPopupLocalDate; }
    bool SessionJustStarted() const { return sessionJustStarted; }
};
PLATFORM_RECORD(BirthdayIap2Payload, startShowPopupTime, offerSet, purchased, purchasedProductId, processedPurchaseKey,
                pendingFinishedOnHome, finalized, lastValidLoginUnixTime, lastAutoPopupLocalDate, sessionJustStarted)
