#pragma once
// The special deal's purchase completion and pack names. The purchase manager hands every
// purchase of the deal's product (logic id SpecialDealNew) here, and this is the purchase's one
// grant: the catalogue keeps no rewards for that product (self-granted packs lose them), so the
// manager grants nothing of it, and the deal's screens grant nothing either (their buy buttons'
// completion handlers only close or refresh).
#include <cstdint>
#include <string>

class HomeFrame;
struct SpecialDealPackage;

class SpecialDealService {
  public:
    static constexpr const char* LogTag = "[SpecialDealService] ";
    static constexpr const char* RewardReason = "reward";

    // Marks the deal bought and announces it, pauses the home flow at the deal's step, grants the
    // tier's pack (placement: its pack name), pauses the coin bar and presents the pack; the
    // presentation blocks the home input when it hides and, when its splash ends, resumes the
    // flow and unblocks the input. homeScreen may be null. Without any pack to grant nothing is
    // granted, marked or shown, with an error.
    static void OnPurchaseComplete(HomeFrame* homeScreen);

    // The analytics pack name of a price tier (index = price id - 1): "specialdealsmall",
    // "specialdealmedium", "specialdealbig" under the newer logic (the empty text for another
    // index), "specialdeal" otherwise.
    static std::string GetPackName(int32_t index);
    // The player's price tier (0 without a record).
    static int32_t CurrentPriceId();

    // What the deal sells at the price tier, the same for the card and the grant, so the card
    // never shows other amounts than the purchase gives: the tier's pack of SpecialDealConfig;
    // when the asset lacks it, its default pack (with a warning); none without either or without
    // the asset.
    static const SpecialDealPackage* ResolvePackage(int32_t priceId);
};
