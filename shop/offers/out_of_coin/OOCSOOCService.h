#pragma once
// The out-of-coin and super-out-of-coin offers. Only what the out-of-coin chain and the home screen call is
// here; the offers, their cycle payloads (kept by the event framework) and the out-of-coin popup come with
// the offer events, and until then no offer is ever due.
#include <cstdint>
#include <functional>
#include <string>

class OOCSOOCService {
  public:
    // Failed out-of-coin offers of the present cycle, passed to the rotating-pack handlers. No
    // cycle runs yet, so none failed.
    static inline int32_t FailOffer = 0;

    // When an offer is due: runs beforePush, shows its popup (onClose when it closes,
    // onPurchaseComplete on a purchase) and answers true. Nothing is due without the offer
    // payloads: answers false and runs none of the callbacks.
    static bool TryShowPopup(const std::string& /*openSource*/, const std::function<void()>& /*beforePush*/,
                             const std::function<void()>& /*onClose*/,
                             const std::function<void()>& /*onPurchaseComplete*/) {
        return false;
    }
    // The out-of-coin popup opened from a source (the home coin-offers button among them). The
    // popup comes with the offer events: answers false and runs none of the callbacks.
    static bool TryShowOutOfCoinPopup(const std::string& /*openSource*/,
                                      const std::function<void()>& /*onClose*/,
                                      const std::function<void()>& /*onPurchaseComplete*/,
                                      bool /*isShowFromIconHome*/) {
        return false;
    }
    // Creates the super out-of-coin offers' payload of a new cycle: the offers come later, nothing.
    static void InitPayload() {}
};
