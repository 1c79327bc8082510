#pragma once
// The women's-day offer's packages. Least form: the package table and its reward presentation
// come with the offer; only the hand-over the purchase road calls is here.
#include <cstdint>
#include <functional>

class WomenDayConfig {
  public:
    // Shows the package's rewards in the purchase-success popup, then runs finishAction. Without
    // the package table there is nothing to show: it logs that and runs finishAction at once, so
    // whoever blocked input for the presentation releases it.
    static void ShowPurchaseSuccess(int32_t packageId, bool isFree, const std::function<void()>& finishAction);
};
