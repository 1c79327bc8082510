/*
 * Turns the stored start text into a date and back, and hands the clock check to the service,
 * which owns that rule.
 */
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"

#include "shop/deals/anniversary/Anniversary1Plus2Service.h"

platform::DateTime Anniversary1Plus2Payload::StartShowPopupTime() const {
    if (startShowPopupTime.empty()) return platform::DateTime::MinValue();
    platform::DateTime parsed;
    if (!platform::DateTime::TryParseRoundTrip(startShowPopupTime, parsed)) return platform::DateTime::MinValue();
    return parsed;
}

void Anniversary1Plus2Payload::SetStartShowPopupTime(platform::DateTime value) {
    // The "O" form keeps the fraction of a second, so a session key built from the parsed start
    // comes out the same each time.
    startShowPopupTime = value.ToString("O");
}

bool Anniversary1Plus2Payload::IsValidLoginTime() const { return Anniversary1Plus2Service::IsValidLoginTime(this); }
