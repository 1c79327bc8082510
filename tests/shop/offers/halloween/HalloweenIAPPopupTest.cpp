#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

    // After the cycle: closed right after showing, the four events still sent.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    Window("halloween_iap", DateTime::Now().AddDays(-2), DateTime::Now().AddSeconds(-1));
    ASSERT_EQ(frames->Push<HalloweenIAPPopup>(), popup);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    engine->RunFrames(30);
    EXPECT_EQ(packs(), four);
}

}  // namespace
