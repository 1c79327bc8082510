#pragma once
// The season pass. Only the login check the start-up runs is here; the pass comes with the
// season passes.
class MasterPassService {
  public:
    // A new local day since the pass payload's last login flags a new login day for the pass.
    // The payload lives in the event framework, which comes later: nothing to flag without it.
    static void TriggerLoginGame() {}
};
