#pragma once
// The purchase-bonus offer ("purchase_bonus"). Least form: only the home entry's calls. Its join
// (with its own switch test), cycle payload and popup come with the special purchase deals; until
// then there is nothing to join and a new cycle creates nothing.
class PurchaseBonusService {
  public:
    static void EnsureJoinEvent() {}
    static void InitPayload() {}
};
