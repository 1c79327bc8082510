#pragma once
// The first summer offer ("summer_offer1"): a 24-hour session opened on a home entry inside the
// event's cycle window, selling one package (chosen at opening by the player's spender tier) once.
// Static, over one saved payload; main thread only. The shared time rules are in
// shop/offers/TimedOfferSupport.h.
#include <cstdint>
#include <memory>
#include <string>

#include "shop/offers/seasonal/SummerOffer1Payload.h"

class HomeFrame;

class SummerOffer1Service {
  public:
    static constexpr const char* EventId = "summer_offer1";
    static constexpr int32_t EVENT_DURATION_HOURS = 24;

    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // The stored "summer_offer1" payload, or none; never creates one.
    static std::shared_ptr<SummerOffer1Payload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SummerOffer1Payload> payload);

    // Opens a session: now + 24 h and the package of GetPackID; saved and logged.
    static void InitPayload();
    // By spender tier: C 1, B 2, A 3, S and SS 4, F and D 0.
    static int32_t GetPackID();
    // "summer1_offer{index + 1}".
    static std::string GetPackName(int32_t packId);

    // As the second summer offer (texts "summer_offer_1: ...").
    static void CheckEndSession();
    // A payload, not closed (one purchase closes), not ended, switch on, stored login below the end
    // less 3 s; raises only the cached login.
    static bool CanInteractButton();
    static bool CanShow();
    static bool IsValidLoginTime();
    static void OnFirstOpenPopup();

    // Grants and presents the package and closes the session; the splash end always resumes the
    // flow. Without a payload the package the player would be offered now is granted and presented.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
