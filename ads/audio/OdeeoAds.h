#pragma once
// The in-level audio ads facade. Only the level-end notice the scene change sends is here; it
// goes to the audio-ad manager, which comes with the audio ads, so for now it does nothing.
class OdeeoAds {
  public:
    static void NotifyLevelEnded() {}
};
