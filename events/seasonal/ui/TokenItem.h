#pragma once
// The status a stage item of the token-style boards shows for one reward: the token collection's
// stage items and both tracks of the season pass's stage rows share it. The token collection's
// own stage item view comes with its popup; this header holds only the status it shares.
#include <cstdint>

class TokenItem {
  public:
    enum class ItemStatus : int32_t { Lock = 0, CanClaim = 1, Claimed = 2 };
};
