#pragma once
// The rotating boost packs (a high-value and a low-value rotation). Only what the out-of-coin
// chain asks of a handler is here; the rotation, its payloads (kept by the event framework) and
// the pack popups come with the offer events, and until then no pack is ever due.
#include <cstdint>
#include <functional>

class RotationRandomBoostPackHandler {
  public:
    // Whether the pack may show after an out-of-coin turn with this many failed offers: never
    // without a running rotation.
    bool IsAvailbaleToShowPopUpAfterOOC(int32_t /*failOffer*/) const { return false; }
    // The handler's turn after an out-of-coin showing: true when it showed its pack, which then
    // runs onEnd when it closes. Nothing is due without a running rotation: answers false and
    // never runs onEnd, so the caller ends the road itself.
    bool ProcessingEventAfterTurnOfOOC(int32_t /*failOffer*/, const std::function<void()>& /*onEnd*/) {
        return false;
    }
};

class RotationRandomBoostPackService {
  public:
    // Built on first use, one per rotation.
    static RotationRandomBoostPackHandler& HighValueRotationHandler() {
        static RotationRandomBoostPackHandler handler;
        return handler;
    }
    static RotationRandomBoostPackHandler& LowValueRotationHandler() {
        static RotationRandomBoostPackHandler handler;
        return handler;
    }
};
