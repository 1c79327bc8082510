#pragma once
// The Dazzling Drop offer. Only the login check the start-up runs is here; the offer comes with the offer
// events.
class DazzlingDropService {
  public:
    // The login check at start-up and after a cloud reload: a new local day resets the offer's
    // daily popup state in its payload. Payloads live in the event framework, which comes later;
    // with no payload there is nothing to reset.
    static void TriggerLoginGame() {}
};
