/*
 * Drives a discount price label through the static ProductsFetched event and checks both its text
 * and the number of listeners left behind. Each Invoke stands in for a finished store fetch, and
 * the label has to pick out its own product by id. The case then disables, re-enables and destroys
 * the object to show that listening follows the enabled state. The fetched products are static
 * state, so they are reset before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/IAPDiscountText.h"
#include "shop/IAPManager.h"

namespace {

// The numeric price is 9.99 for every product, so only the localized string tells two fetches
// apart.
platform::StoreProduct Priced(const char* id, const char* text) {
    platform::StoreProduct p;
    p.definition.id = id;
    p.hasMetadata = true;
    p.metadata.localizedPriceString = text;
    p.metadata.localizedPrice = platform::Decimal::Parse("9.99");
    p.metadata.isoCurrencyCode = "USD";
    return p;
}

TEST(IAPDiscountText, FollowsFetchesOfItsProductWhileEnabled) {
    IAPManager::ResetLastProductsForTests();
    {
        platform::Engine engine;
        auto* go = platform::GameObject::CreateWith<platform::RectTransform>("Discount");
        auto* label = go->AddComponent<platform::Text>();
        auto* view = go->AddComponent<IAPDiscountText>();
        view->_txtPriceDiscount = label;
        view->SetProductId("offer.full");
        EXPECT_EQ(label->text(), "");  // not fetched yet

        // The other product comes first, so a label that took the first entry would show $1.99.
        IAPManager::ProductsFetched.Invoke(
            std::vector<platform::StoreProduct>{Priced("other", "$1.99"), Priced("offer.full", "$9.99")});
        EXPECT_EQ(label->text(), "$9.99");

        go->SetActive(false);
        IAPManager::ProductsFetched.Invoke(
            std::vector<platform::StoreProduct>{Priced("offer.full", "$7.99")});
        EXPECT_EQ(label->text(), "$9.99");  // not listening while disabled
        EXPECT_EQ(IAPManager::ProductsFetched.Count(), 0u);

        // Enabled again before being destroyed, otherwise the count would already be zero and the
        // last check would prove nothing.
        go->SetActive(true);
        platform::Object::Destroy(go);
        engine.RunFrames(1);
        EXPECT_EQ(IAPManager::ProductsFetched.Count(), 0u);  // a destroyed label leaves no listener
    }
    platform::Services::Reset();
    IAPManager::ResetLastProductsForTests();
}

}  // namespace
