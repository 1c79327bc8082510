#pragma once
// The scene manager that turns a pick-your-poison purchase into granted rewards. Least form: it
// keeps the placement a purchase was prepared for; freezing the pick, granting it and the reward
// presentation come with the deal.
#include <optional>

#include "analytics/Metricove.h"
#include "framework/bases/CommonManager.h"

class NightmareIapManager : public CommonManager<NightmareIapManager> {
  public:
    // The buy button is about to start the store purchase for this placement.
    void PreparePurchase(IAPPlacement placement) { preparedPlacement_ = placement; }
    // The placement of the purchase prepared last, or none.
    std::optional<IAPPlacement> PreparedPlacement() const { return preparedPlacement_; }

  protected:
    void InitializeManager() override {}
    void DeinitializeManager() override { preparedPlacement_.reset(); }

  private:
    std::optional<IAPPlacement> preparedPlacement_;
};
