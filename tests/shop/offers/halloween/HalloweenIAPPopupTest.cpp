/*
 * Drives the Halloween popup through three showings: closed by hand, closed by its cycle's end,
 * and pushed after that end, with the iap_show records read once some frames have run. A second
 * test fills a catalogue with two of the four packs and looks at the buy buttons. In both, the
 * template, a saved payload and the cycle's window are in place before the first push.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/store/ProductButton.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/offers/halloween/HalloweenIAPPopup.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "shop/offers/TimedOfferFixture.h"

namespace {

using namespace test;

TEST_F(TimedOfferTest, TheHalloweenPopupClosesOnceAndClosesItselfAfterItsCycle) {
    HalloweenIAPPopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    HalloweenIapService::SavePayload(std::make_shared<HalloweenIapPayload>());

    // Inside the cycle: it stays; the close counts once per showing.
    Window("halloween_iap", DateTime::Now().AddDays(-1), DateTime::Now().AddDays(1));
    HalloweenIAPPopup* popup = frames->Push<HalloweenIAPPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    int hides = 0;
    popup->SetActionHide([&](FrameBase*) { ++hides; });
    // Three requests to close, a finished purchase among them, arrive before another frame runs;
    // the hide callback may run for just one of them.
    popup->OnClose();
    popup->OnClose();
    popup->PurchaseSuccess(platform::StoreProduct{});
    EXPECT_EQ(hides, 1);
    engine->RunFrames(30);
    auto packs = [] {
        std::vector<std::string> names;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : event.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    };
    const std::vector<std::string> four = {"halloween1", "halloween2", "halloween3", "halloween4"};
    EXPECT_EQ(packs(), four) << "the events go on after the close";

    // The cycle of another event ending leaves it; its own ending closes it.
    ASSERT_EQ(frames->Push<HalloweenIAPPopup>(), popup);
    // A similar id is not enough to close the popup. The push above gave back the same object, so
    // its close has to work again after having been used up once.
    platform::Bus::Send(EventExpiredEvent{"hallo_ween"});
    EXPECT_TRUE(popup->gameObject().activeSelf());
    platform::Bus::Send(EventExpiredEvent{"halloween_iap"});
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Lets events of this showing that are still due go out before the records are cleared, or
    // they could be counted with the four expected below.
    engine->RunFrames(30);

    // After the cycle: closed right after showing, the four events still sent.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    Window("halloween_iap", DateTime::Now().AddDays(-2), DateTime::Now().AddSeconds(-1));
    ASSERT_EQ(frames->Push<HalloweenIAPPopup>(), popup);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    engine->RunFrames(30);
    EXPECT_EQ(packs(), four);
}

// The buy buttons sell the catalogue's treats packs in order; a pack it lacks is not shown.
TEST_F(TimedOfferTest, TheHalloweenPopupSellsTheCataloguesTreatsPacks) {
    auto* catalog = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
    for (IapLogicId id : {IapLogicId::WickedTreats1, IapLogicId::WickedTreats3}) {
        IAPRewardCatalogSO::Entry entry;
        entry.logicId = id;
        entry.productId = "treats." + std::string(IapLogicIds::Name(id));
        catalog->entries.push_back(entry);
    }
    // Filled before the push, because the buttons are expected to hold their products as soon as
    // the popup is shown.
    IAPRewardCatalogService catalogue;
    catalogue.Init(catalog);
    HalloweenIAPPopup::RegisterTemplate();
    HalloweenIapService::SavePayload(std::make_shared<HalloweenIapPayload>());
    Window("halloween_iap", DateTime::Now().AddDays(-1), DateTime::Now().AddDays(1));
    HalloweenIAPPopup* popup = FrameManager::Instance()->Push<HalloweenIAPPopup>();
    ASSERT_NE(popup, nullptr);
    const char* sold[] = {"treats.WickedTreats1", "", "treats.WickedTreats3", ""};
    for (size_t i = 0; i < 4; ++i) {
        platform::ProductButton* button = popup->btnBuy[i].Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->productId, sold[i]) << i;
        // *sold[i] is the first character, 0 for an empty string: buttons 1 and 3, whose packs the
        // catalogue lacks, must be hidden, while button 2 keeps its own pack and does not move up.
        EXPECT_EQ(button->gameObject().activeSelf(), *sold[i] != 0) << i;
    }
}

}  // namespace
