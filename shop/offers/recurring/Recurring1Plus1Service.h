#pragma once
// The weekly one-plus-one offer. Only the login check the start-up runs and the home screen's calls (least
// forms) are here; the offer comes with the offer events.
class Recurring1Plus1Service {
  public:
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
