/*
 * Turns the saved record's raw text and number into typed values, falling back to the minimum date
 * or to a default offer set when the stored data cannot be used.
 */
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"

#include "shop/deals/card_treasures/BirthdayIap2Service.h"

platform::DateTime BirthdayIap2Payload::StartShowPopupTime() const {
    if (startShowPopupTime.empty()) return platform::DateTime::MinValue();
    platform::DateTime parsed;
    if (!platform::DateTime::TryParseRoundTrip(startShowPopupTime, parsed)) return platform::DateTime::MinValue();
    // The unset mark reads the same whatever kind the text carried.
    if (parsed.Ticks() == platform::DateTime::MinValue().Ticks()) return platform::DateTime::MinValue();
    return parsed;
}

// Writes the round-trip format that StartShowPopupTime parses; text it cannot parse would read
// back as no session.
void BirthdayIap2Payload::SetStartShowPopupTime(platform::DateTime value) { startShowPopupTime = value.ToString("O"); }

BirthdayIap2OfferSet BirthdayIap2Payload::OfferSet() const {
    return IsDefinedBirthdayIap2OfferSet(offerSet) ? static_cast<BirthdayIap2OfferSet>(offerSet)
                                                    : BirthdayIap2OfferSet::C_D_F;
}

bool BirthdayIap2Payload::IsValidLoginTime() const { return BirthdayIap2Service::IsValidLoginTime(this); }
