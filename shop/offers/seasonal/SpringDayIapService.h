#pragma once
// The spring-day gift. Only the payload access and the login check the start-up runs are here; the
// offer's session start (which stores the payload), its popup and its screens come with the offer events.
#include <cstdint>
#include <memory>
#include <string>

#include "shop/offers/seasonal/SpringDayIapPayload.h"

class HomeFrame;

// Which of the gift's packs: the two sold ones and the bonus pack that comes with them.
enum class MinorPackType : int32_t { FirstPack = 0, SecondPack = 1, BonusPack = 2 };

class SpringDayIapService {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // Switched off in this version: no session ever opens, so none ends.
    static void CheckEndSession() {}

    // The stored "spring_iap_gift" payload, or none; never creates one.
    static std::shared_ptr<SpringDayIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SpringDayIapPayload> payload);

    // Finishes the gift's purchase of that pack (its state and screens). The gift's purchase state and
    // screens come with the offer: until then it only logs the purchase and changes nothing; the
    // purchase manager has granted the pack already. homeScreen may be null.
    static void ReceiveReward(HomeFrame* homeScreen, MinorPackType pack, const std::string& reason);
};
