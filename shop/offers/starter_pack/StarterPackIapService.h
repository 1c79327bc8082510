#pragma once
// The starter pack: a 48-hour offer for players who never bought anything, once the special deal
// has run its course. Only the checks the start-up runs are here; the offer, its payload (kept by
// the event framework) and its popup come with the offer events.
class StarterPackIapService {
  public:
    // The login check: a new local day re-arms the payload's daily reminder. Nothing without a
    // payload, and payloads come with the event framework.
    static void TriggerLoginGame() {}
    // Whether the player qualifies for a session. The event switch "starterpack_option" is one
    // of the conditions and stays off until the event framework exists, so no player qualifies
    // yet.
    static bool CanInitStarterPack() { return false; }
    // Uses up the last chance after the 48 hours and closes the session. Nothing without a
    // payload.
    static void CheckEndSession(bool /*initSpecialDeal*/) {}
};
