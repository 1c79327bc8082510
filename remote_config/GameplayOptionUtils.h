#pragma once
// The alternative gameplay-screen skin is the only skin this version ships: always on.
class GameplayOptionUtils {
  public:
    static bool IsEnableGameplayOption() { return true; }
};
