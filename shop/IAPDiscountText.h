#pragma once
// A second price label bound to one product id, shown struck through next to an offer's price:
// the store's price of that product, formatted for the label's font, refreshed on every product
// fetch while enabled; the strike line is fitted to it when a resizer is set.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"

namespace platform {
class Text;
}

class StrikeThroughResizer;

class IAPDiscountText : public platform::Behaviour {
  public:
    // Template data.
    std::string _productId;
    platform::Ref<platform::Text> _txtPriceDiscount;
    platform::Ref<StrikeThroughResizer> strikeThroughResizer;

    // Stores the id and fills the label at once when the product is known.
    void SetProductId(const std::string& productId);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);
    void FillIfKnown();
    void Fill(const platform::StoreProduct& product);
    bool subscribed_ = false;
};
