#pragma once
// The weekly one-plus-one offer. Only the login check the start-up runs and the home screen's calls (least
// forms) are here; the offer's cycle comes with the offer events.
#include <cstdint>
#include <memory>
#include <string>

struct Recurring1Plus1Payload;

class Recurring1Plus1Service {
  public:
    // The saved cycle ("recurring_1plus1"), or none.
    static std::shared_ptr<Recurring1Plus1Payload> FindPayload();
    static void SavePayload(std::shared_ptr<Recurring1Plus1Payload> payload);
    // Sets the payload's isPurchasePack and saves it; nothing without a payload.
    static void MarkPurchasePack();
    // The cycle's stored card-album choice (cardAlbumPackOption == 1); without a payload, whether
    // the configuration would use the card-album packages now.
    static bool IsUsingCardAlbumPack();

    // The package index a new cycle sells, from the player's average purchase revenue: above 25
    // gives 5, from 15 gives 4, from 10 gives 3, from 5 gives 2, from 3 gives 1, else 0.
    static int32_t PackIdForRevenue(float averageRevenue);
    // The design in force: the player record's flag, 0 or 1 (any other stored value reads as 1;
    // no record: 1). Flipped at each cycle start.
    static int32_t GetVisualId();
    // The current package's discount label: "35%" without a payload; card-album packages 1 to 5
    // "30%", "30%", "30%", "40%", "40%" (other indexes "35%"); else "30%", "30%", "30%", "40%",
    // "45%" (other indexes "40%").
    static std::string GetDiscountPercent();
    // Starts a cycle ending at expiredOfferUnixTime: a new payload (replacing any) with the
    // package of the player's revenue, the card-album choice fixed for the cycle and the Labor Day
    // flag, saved; the player record's design flag flips. When and how long a cycle runs belongs
    // to the offer's weekly alternation, which comes with the offer events (CanInitPayload).
    static std::shared_ptr<Recurring1Plus1Payload> BeginCycle(int64_t expiredOfferUnixTime, bool isLaborDay);

    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // What the home screen asks. Least form: the offer's weekly alternation, payload and popup
    // come with the offer events; until then no session opens (CanInitPayload false, no trigger),
    // no payload exists, so the button is not shown, a tap finds nothing and nothing ends.
    static bool CanInitPayload() { return false; }
    static bool IsTriggerRecurring1Plus1() { return false; }
    static void InitRecurring1Plus1Payload() {}
    static bool HasPayload() { return false; }
    static bool IsPayloadAbsentOrEnded() { return true; }
    static bool CanShow() { return false; }
    static bool CanInteractButton() { return false; }
    // The device time is not earlier than the payload's last login: no payload, no login to
    // compare with, so the clock is refused.
    static bool IsValidLoginTime() { return false; }
    static void CheckEndSession() {}
};
