#pragma once
// The second summer offer ("summer_offer2"): a 48-hour session opened on a home entry inside the
// event's cycle window, selling one package (chosen at opening by the player's recent coin spend)
// up to twice. Static, over one saved payload; main thread only. The shared time rules are in
// shop/offers/TimedOfferSupport.h: every time is device unix seconds, the stored last login is only
// ever raised, so a clock set back neither reopens nor lengthens a session.
#include <cstdint>
#include <memory>
#include <string>

#include "shop/offers/seasonal/SummerOffer2Payload.h"

class HomeFrame;

class SummerOffer2Service {
  public:
    static constexpr const char* EventId = "summer_offer2";
    static constexpr int32_t EVENT_DURATION_HOURS = 48;
    // Purchases a new session allows.
    static constexpr int32_t StartAvailablePack = 2;

    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // The stored "summer_offer2" payload, or none; never creates one.
    static std::shared_ptr<SummerOffer2Payload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SummerOffer2Payload> payload);

    // Opens a session (the cycle framework's init callback): now + 48 h, the package of GetPackID,
    // two purchases; saved and logged.
    static void InitPayload();
    // The package for this player by the 7-day average daily coin spend: above 5000 → 3, above
    // 2999 → 2, above 999 → 1, else 0.
    static int32_t GetPackID();
    // "summer2_offer{index + 1}".
    static std::string GetPackName(int32_t packId);

    // Ends the session for good once its time and its cycle window are both over; else logs the
    // time left. Raises the stored login to now first.
    static void CheckEndSession();
    // The offer can be opened and bought now: a payload with purchases left, not closed, not ended,
    // switch on, and the stored login below the end less 3 s. Saves the session closed when no
    // purchase is left; raises only the cached login (no save).
    static bool CanInteractButton();
    // The icon and the step may show: CanInteractButton and the current clock below the end.
    static bool CanShow();
    // The device clock is not set back below the stored login (false without a payload).
    static bool IsValidLoginTime();
    // The session is closed; a payload with no purchase left is marked closed and saved.
    static bool IsClosedSession(SummerOffer2Payload& payload);
    // Sets firstOpenPopup and saves, once.
    static void OnFirstOpenPopup();

    // The store confirmed the offer's product: grants the package, counts the purchase down and
    // presents it; the splash end reopens the popup while the offer can show, else resumes the
    // flow. Without a payload the package the player would be offered now is granted and presented
    // (the player paid). homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
