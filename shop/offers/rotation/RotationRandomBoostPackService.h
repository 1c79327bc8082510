#pragma once
// The rotating boost packs (a high-value and a low-value rotation). Only what the out-of-coin
// chain, the guard buttons and the home screen ask of a handler is here; the rotation, its packages and the
// pack popups come with the offer events, and until then no pack is ever due.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "events/EventIds.h"
#include "shop/offers/rotation/RotationIAPPackage.h"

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

    // The home screen's calls. InitService keeps the rotation's switch, start index and step for
    // the run (the first call wins). The rotation itself (its packages, windows and popups) comes
    // with the offer events: no event runs, so none ends by time, none is available or matches a
    // package, and no popup is shown (false).
    void InitService(bool isEnable, int32_t startIndexEvent, int32_t stepIndex) {
        if (initialised_) return;
        initialised_ = true;
        isEnable_ = isEnable;
        startIndexEvent_ = startIndexEvent;
        stepIndex_ = stepIndex;
    }
    bool IsInitialised() const { return initialised_; }
    bool IsEnable() const { return isEnable_; }
    int32_t StartIndexEvent() const { return startIndexEvent_; }
    int32_t StepIndex() const { return stepIndex_; }
    void CheckEndCurrentEventByTime() {}
    bool IsEventAvailableToShowWithoutCheckCheatingTime() const { return false; }
    bool IsMatchCurrentPackageTypeAndConcept(ERotationIAPPackage /*package*/, EConcept /*concept*/) const {
        return false;
    }
    bool TryToShowPopUpPackage(bool /*isShowFromHome*/, const std::function<void()>& /*onClose*/,
                               bool /*isShowFromIconHome*/, bool /*isShowFromBannerShop*/) {
        return false;
    }

  private:
    std::string eventIds_;
    bool initialised_ = false;
    bool isEnable_ = false;
    int32_t startIndexEvent_ = 0;
    int32_t stepIndex_ = 1;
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
