#pragma once
// The birthday card-treasure offer ("ca2_cardtreasures"). Least form: only the home entry's
// calls. Joining (enabled, eligible, album unlocked), the cycle payload and the home payload
// settlement come with the special purchase deals; until then nothing is joined, created or
// settled.
class CardConfigSO;

class BirthdayIap2Service {
  public:
    static void EnsureJoinEvent(CardConfigSO* /*cardConfig*/) {}
    static void EnsureHomePayload(CardConfigSO* /*cardConfig*/) {}
    static void InitPayload() {}
};
