#pragma once
// The player's segment type and tier. Least form: the player segment data is not in the game yet
// (the boot's segment login is empty too), so there is nothing to recompute; these keep the call
// sites of the level flow in place.
class UserSegmentUtils {
  public:
    static void UpdateUserSegmentType() {}
    static void UpdateUserSegmentTier() {}
};
