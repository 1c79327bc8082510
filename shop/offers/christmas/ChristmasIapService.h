#pragma once
// The Christmas offers (endless, bonus, wishlist) and mini-game. Only the login check the start-up
// runs and the mini-game's availability are here; the offers come with the offer events. The
// wishlist copy in the player record (GameData::Ciwpl) is not touched at login: only the offers'
// own payloads are.
// The winter-trinket mini-game's saved session flags.
struct ChristmasMinigamePayload {
    bool startedSession = false;
    bool endedSession = false;
    bool finishSession = false;
};

class ChristmasIapService {
  public:
    // The login check at start-up and after a cloud reload: a new local day resets the offer's
    // daily popup state in its payload. Payloads live in the event framework, which comes later;
    // with no payload there is nothing to reset.
    static void TriggerLoginGame() {}
    // The mini-game has started, is neither ended nor finished, and the mini-game switch is on.
    // The switch is a constant off, so never.
    static bool CanShowChristmasMinigame() { return false; }
    // The mini-game's payload; none is stored before the event framework keeps payloads.
    static ChristmasMinigamePayload* FindMinigamePayload() { return nullptr; }
};
