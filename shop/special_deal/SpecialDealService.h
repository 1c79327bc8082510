#pragma once
// The special deal (the newer single-pack form). Least form: only the purchase hand-over the
// purchase road calls is here; the deal's window, popup and home-flow step come with the special
// deal.
class HomeFrame;

class SpecialDealService {
  public:
    // Finishes the deal's purchase (its window and screens). Until the deal exists it only logs
    // the purchase and changes nothing; the purchase manager has granted the pack already.
    // homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
