#pragma once
// The one-plus-two deal ("anniversary_1plus2"). Least form: only the home entry's calls. Its join
// (with its own switch test), cycle payload and popup come with the special purchase deals; until
// then there is nothing to join and a new cycle creates nothing.
class Anniversary1Plus2Service {
  public:
    static void EnsureJoinEvent() {}
    static void InitPayload() {}
};
