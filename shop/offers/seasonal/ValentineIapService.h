#pragma once
// The Valentine deal: one package at a time out of a ladder of four (ids 0 small to 3 extra
// large). A session lasts 72 hours and each package is on offer for 24 of them. Buying the current
// package moves up to a bigger package not yet bought, letting its window run out moves down to a
// smaller one; when there is nowhere to go the session closes. Whales (PayerWhale at opening)
// start at 2 and climb until package 2 once runs out unbought (isIgnoreFirstPack), then descend.
//
// Static service over the payload kept by the event store; device-clock unix seconds, never
// trusted time. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/seasonal/ValentineIapPayload.h"

class HomeFrame;

class ValentineIapService {
  public:
    static constexpr int32_t EVENT_DURATION_HOURS = 72;
    static constexpr int32_t PACKAGE_DURATION_HOURS = 24;
    static constexpr int32_t MIN_PACKAGE_ID = 0;
    static constexpr int32_t MAX_PACKAGE_ID = 3;

    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;
    // Set by the home tab's package check, consumed by its package change.
    static inline bool CanUpdateNewPackInHomeFrame = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // The stored "valentine_iap_deal" payload, or none; never creates one.
    static std::shared_ptr<ValentineIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<ValentineIapPayload> payload);

    // Opens a session (the cycle framework's init callback): 72 hours, the segment's starting
    // package with a fresh 24-hour window.
    static void InitPayload();
    static void InitValentineIapPayload() { InitPayload(); }

    // ---- session gates (the timed-offer shape) ----
    // Raises the stored login time, and ends the session once the cycle window is over, the
    // session's and the current package's times have passed.
    static void CheckEndSession();
    // Open (started, not ended, not closed), switched on, and the remembered login time below the
    // current package's end; raises only the cached login time.
    static bool CanInteractButton();
    // A payload, the current package's window still running by the clock, and CanInteractButton.
    static bool CanShow();
    static bool IsValidLoginTime();
    static void OnFirstOpenPopup();

    // ---- the ladder ----
    // A package change is due now: started, not ended, switched on, not closed, and an upgrade or
    // the current package's window over. A session whose 72 hours are over answers false, and
    // with isSave a due change closes it instead.
    static bool CanSwitchPack(bool isUpgrade, bool isSave);
    // Whether a next package exists; with isSave it becomes current with a fresh window, and
    // none closes the session.
    static bool ShowNextPack(bool isBuy, bool isSave);
    // The next package id, or -1. For whales this sets isIgnoreFirstPack on the record at package
    // 2 even when the caller does not save.
    static int32_t GetNextPackId(ValentineIapPayload& payload, bool isBuy);
    static int32_t GetNextForPayerWhale(ValentineIapPayload& payload);
    static int32_t GetNextForOtherSegment(const ValentineIapPayload& payload, bool isBuy);
    static bool IsValidPackageId(int32_t id, const std::vector<int32_t>& purchased);
    static int32_t FindMinExclude(int32_t min, int32_t max, const std::vector<int32_t>& purchased);
    static int32_t FindMaxExclude(int32_t min, int32_t max, const std::vector<int32_t>& purchased);
    static void UpdateIgnoreFirstPackFlag(ValentineIapPayload& payload, bool isBuy);
    // Adds the current package (when 0 or more) to the bought list once; does not save.
    static void UpdatePurchased(ValentineIapPayload& payload);
    static int32_t GetStarterPackageId(UserSegmentType segment);
    // "valentine_small", "valentine_medium", "valentine_large", "valentine_extra_large".
    static std::string GetPackagePlacement(int32_t packageId);

    // After the store confirmed a Valentine product: grants the current package, presents it and
    // moves up the ladder. boughtPackageId is the package the product stands for (small 0 to extra
    // large 3, -1 unknown): granted instead when the session record is gone. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen, int32_t boughtPackageId = -1);
};
