#pragma once
// The rotating boost packs (a high-value and a low-value rotation). Only what the out-of-coin
// chain and the guard buttons ask of a handler is here; the rotation, its packages and the pack
// popups come with the offer events, and until then no pack is ever due.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "events/EventIds.h"

class RotationRandomBoostPackHandler {
  public:
    explicit RotationRandomBoostPackHandler(std::string eventId) : eventIds_(std::move(eventId)) {}

    // The rotation's event id, also its payload's key.
    const std::string& EventId() const { return eventIds_; }

    // Whether the pack may show after an out-of-coin turn with this many failed offers: never
    // without a running rotation.
    bool IsAvailbaleToShowPopUpAfterOOC(int32_t /*failOffer*/) const { return false; }
    // The handler's turn after an out-of-coin showing: true when it showed its pack, which then
    // runs onEnd when it closes. Nothing is due without a running rotation: answers false and
    // never runs onEnd, so the caller ends the road itself.
    bool ProcessingEventAfterTurnOfOOC(int32_t /*failOffer*/, const std::function<void()>& /*onEnd*/) {
        return false;
    }

    // The device clock has been set back: now lies before the moment the live package was
    // enabled, or the time-cheat detector reports a clock set back. Reads the stored payload
    // without creating one (no payload: start 0) and changes nothing; logs its reading.
    bool IsCheatingTimeBackward() const;

  private:
    std::string eventIds_;
};

class RotationRandomBoostPackService {
  public:
    // Built on first use, one per rotation: the high-value rotation on the odd event id, the
    // low-value one on the even.
    static RotationRandomBoostPackHandler& HighValueRotationHandler() {
        static RotationRandomBoostPackHandler handler{EventIds::RotationRandomBoostPackOdd};
        return handler;
    }
    static RotationRandomBoostPackHandler& LowValueRotationHandler() {
        static RotationRandomBoostPackHandler handler{EventIds::RotationRandomBoostPackEven};
        return handler;
    }
};
