#pragma once
// The in-level audio ads facade. Only the level-end notice the scene change sends and the
// level-result notice of the lose popup are here; they go to the audio-ad manager, which comes
// with the audio ads, so for now they do nothing.
class OdeeoAds {
  public:
    static void NotifyLevelEnded() {}
    static void NotifyLevelResultShown() {}
};
