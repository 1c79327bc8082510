/*
 * Works out the paid flag and both gift masks after a purchase or a claim, as pure functions: the
 * caller copies what it needs into its record.
 */
#include "shop/deals/anniversary/Anniversary1Plus2ProgressionCalculator.h"

#include <string>

#include "platform/engine/Exceptions.h"

Anniversary1Plus2PurchaseState Anniversary1Plus2ProgressionCalculator::MarkPaidBought(bool paidBought,
                                                                                     int32_t unlockedFreeMask) {
    (void)paidBought;
    return Anniversary1Plus2PurchaseState(true, unlockedFreeMask | AllFreeRewardsMask, 0);
}

Anniversary1Plus2PurchaseState Anniversary1Plus2ProgressionCalculator::MarkFreeClaimed(int32_t claimedFreeMask,
                                                                                      int32_t freeIndex) {
    // Checked before the shift, so a bad index can never set a bit outside the two gifts.
    if (freeIndex < 0 || freeIndex >= FreeRewardCount)
        throw platform::ArgumentOutOfRangeException("freeIndex: " + std::to_string(freeIndex) +
                                                    " is not a free gift index (0 or 1)");
    // With gift 0 claimed (mask 1), claiming gift 1 gives 1 | 2 = 3; claiming the same gift twice
    // leaves the mask unchanged.
    return Anniversary1Plus2PurchaseState(true, AllFreeRewardsMask, claimedFreeMask | (1 << freeIndex));
}

int32_t Anniversary1Plus2ProgressionCalculator::GetUnclaimedUnlockedFreeMask(int32_t unlockedFreeMask,
                                                                            int32_t claimedFreeMask) {
    // Unlocked 3 with claimed 1 leaves 2, so only gift 1 is still open.
    return unlockedFreeMask & ~claimedFreeMask & AllFreeRewardsMask;
}
