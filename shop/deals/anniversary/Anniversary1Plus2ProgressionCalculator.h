#pragma once
// The anniversary deal's two free gifts as bit masks: gift n is bit n (gift 0 = the Free1 stage,
// gift 1 = Free2) in both the unlocked and the claimed mask. The purchase unlocks both gifts at
// once and clears every claim; a claim sets one bit; bits above the two low ones are ignored.
#include <cstdint>

// What the calculator answers: read-only once built.
class Anniversary1Plus2PurchaseState {
  public:
    Anniversary1Plus2PurchaseState(bool paidBought, int32_t unlockedFreeMask, int32_t claimedFreeMask)
        : paidBought_(paidBought), unlockedFreeMask_(unlockedFreeMask), claimedFreeMask_(claimedFreeMask) {}

    bool PaidBought() const { return paidBought_; }
    int32_t UnlockedFreeMask() const { return unlockedFreeMask_; }
    int32_t ClaimedFreeMask() const { return claimedFreeMask_; }

  private:
    bool paidBought_;
    int32_t unlockedFreeMask_;
    int32_t claimedFreeMask_;
};

class Anniversary1Plus2ProgressionCalculator {
  public:
    static constexpr int32_t FreeRewardCount = 2;
    static constexpr int32_t AllFreeRewardsMask = 3;

    // Paid, unlocked = the mask OR 3, claimed = 0. The paid flag passed in does not matter: a
    // purchase always leaves the pack bought.
    static Anniversary1Plus2PurchaseState MarkPaidBought(bool paidBought, int32_t unlockedFreeMask);
    // Paid, unlocked = 3, claimed = the mask OR (1 << freeIndex). An index other than 0 or 1
    // throws platform::ArgumentOutOfRangeException naming "freeIndex".
    static Anniversary1Plus2PurchaseState MarkFreeClaimed(int32_t claimedFreeMask, int32_t freeIndex);
    // unlocked AND NOT claimed AND 3: the gifts that can still be claimed.
    static int32_t GetUnclaimedUnlockedFreeMask(int32_t unlockedFreeMask, int32_t claimedFreeMask);
};
