#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "home/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/StoreService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// A super offer whose answers the test sets; it counts what the router asked it to open.
struct FakeSuperOffer final : OOCSOOCService::SuperOffer {
    bool enabled = true;
    bool super = false;
    int32_t durationFromShown = std::numeric_limits<int32_t>::max();
    int shown = 0;
    int inits = 0;
    bool IsEnabled() override { return enabled; }
    bool IsSuper() override { return super; }
    int32_t GetDurationFromShown() override { return durationFromShown; }
    std::optional<TimeSpan> GetTimeSpanFromShown() override {
        if (durationFromShown == std::numeric_limits<int32_t>::max()) return std::nullopt;
        return TimeSpan::FromSeconds(durationFromShown);
    }
    int32_t LifetimeSOOCPerSession() override { return 5; }
    void InitPayload() override { ++inits; }
    bool ShowPopup(const std::string&, std::function<void()>, std::function<void()>, bool) override {
        ++shown;
        return true;
    }
};

std::string Param(const platform::AnalyticsRecord& record, const std::string& name) {
    for (const auto& p : record.parameters) {
        if (p.name != name) continue;
        if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
        if (const auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
        return std::to_string(std::get<double>(p.value));
    }
    return "(none)";
}

// A level-25 player on a fixed device clock, the out-of-coin switches on, the popup's template.
class OutOfCoinPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "out_of_coin_option", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "out_of_coins_ui_more_offers", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 25;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        RuzIRE::ClearSentEvents();
        OOCSOOCService::FailOffer = 0;
    }
    void TearDown() override {
        OOCSOOCService::ClearSuperOffer(&super);
        OOCSOOCService::FailOffer = 0;
        OOCSOOCService::ProcessSuperCycles = nullptr;
        RuzIRE::ClearSentEvents();
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    OutOfCoinPopup* Shown() {
        FrameManager* frames = FrameManager::Instance();
        auto* popup = frames ? frames->CheckShowingFrame<OutOfCoinPopup>() : nullptr;
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    // Opens the popup as a coin shortfall does; answers the router's answer.
    bool Shortfall(const std::string& source, int* closes = nullptr, int* purchases = nullptr) {
        return OOCSOOCService::TryShowPopup(
            source, [this] { ++beforePush; }, [closes] { if (closes) ++*closes; },
            [purchases] { if (purchases) ++*purchases; });
    }
    std::vector<platform::AnalyticsRecord> Shows() {
        return platform::Services::EmbeddedAnalytics().Events("show_out_of_coin");
    }
    int Sent(const std::string& name) {
        int n = 0;
        for (const auto& e : RuzIRE::SentFirebaseEvents()) n += e == name;
        return n;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    FakeSuperOffer super;
    int beforePush = 0;
};

TEST_F(OutOfCoinPopupTest, TheRouterPicksTheOfferInItsOrder) {
    struct Case {
        const char* name;
        bool registerSuper;
        bool superEnabled;
        bool isSuper;
        int32_t durationFromShown;
        int32_t level;
        std::optional<int32_t> windowAgeSeconds;  // the normal window started this long ago
        bool answer;
        int superShown;
        bool normalShown;
    };
    const int32_t never = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"no super, eligible", false, false, false, never, 25, std::nullopt, true, 0, true},
        {"no super, level 19", false, false, false, never, 19, std::nullopt, false, 0, false},
        {"level 19 inside a running window", false, false, false, never, 19, 120, true, 0, true},
        {"level 19 at 300 s: window over", false, false, false, never, 19, 300, false, 0, false},
        {"super within its lifetime", true, true, false, 299, 19, std::nullopt, true, 1, false},
        {"super lifetime over, not super", true, true, false, 300, 25, std::nullopt, true, 0, true},
        {"super eligible, no window", true, true, true, never, 25, std::nullopt, true, 1, false},
        {"super eligible, window running", true, true, true, never, 25, 60, true, 0, true},
        {"super registered but off", true, false, true, 10, 25, std::nullopt, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OOCSOOCService::ClearSuperOffer(&super);
        super = FakeSuperOffer{};
        super.enabled = c.superEnabled;
        super.super = c.isSuper;
        super.durationFromShown = c.durationFromShown;
        if (c.registerSuper) OOCSOOCService::SetSuperOffer(&super);
        int cycles = 0;
        OOCSOOCService::ProcessSuperCycles = [&cycles] { ++cycles; };
        Data().level = c.level;
        Data().SetStartCoinOffersTime(c.windowAgeSeconds
                                          ? DateTime::Now() - TimeSpan::FromSeconds(*c.windowAgeSeconds)
                                          : DateTime::MinValue());
        beforePush = 0;
        EXPECT_EQ(Shortfall("heart"), c.answer);
        EXPECT_EQ(super.shown, c.superShown);
        EXPECT_EQ(Shown() != nullptr, c.normalShown);
        // The before-push action runs exactly when a popup opens.
        EXPECT_EQ(beforePush, c.answer ? 1 : 0);
        // The cycles are processed only when the super offer is on and no window runs.
        const bool processes = c.superEnabled && c.registerSuper && c.durationFromShown >= 300 &&
                               !(c.windowAgeSeconds && *c.windowAgeSeconds >= 1 && *c.windowAgeSeconds <= 299);
        EXPECT_EQ(cycles, processes ? 1 : 0);
        if (OutOfCoinPopup* popup = Shown()) popup->Hide(nullptr, true);
    }
}

TEST_F(OutOfCoinPopupTest, ShowingsInsideAWindowCountAndReportTheirTime) {
    const int32_t cycle = Data().CoinOfferCycleCount();
    ASSERT_TRUE(Shortfall("heart"));
    OutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Sent("out_of_coin_show_first_time"), 1);
    EXPECT_EQ(Data().CoinOfferCycleCount(), cycle + 1);
    popup->OnCloseClicked();
    engine->RunFrames(2);
    ASSERT_EQ(Shown(), nullptr);

    DeviceClock::Advance(TimeSpan::FromSeconds(90));
    // An empty source (the home icon) keeps the origin of the last shortage.
    ASSERT_TRUE(OOCSOOCService::TryShowOutOfCoinPopup("", nullptr, nullptr, true));
    EXPECT_EQ(Sent("out_of_coin_show"), 1);
    EXPECT_EQ(Data().CoinOfferCycleCount(), cycle + 1);

    const auto shows = Shows();
    ASSERT_EQ(shows.size(), 2u);
    const struct {
        const char* showIndex;
        const char* time;
    } expected[] = {{"1", "0"}, {"2", "90"}};
    for (size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Param(shows[i], "show_type"), "heart");
        EXPECT_EQ(Param(shows[i], "show_index"), expected[i].showIndex);
        EXPECT_EQ(Param(shows[i], "time_pop_up"), expected[i].time);
        EXPECT_EQ(Param(shows[i], "cycle_index"), std::to_string(cycle + 1));
    }
    EXPECT_EQ(popup->Origin(), "heart");
}

TEST_F(OutOfCoinPopupTest, TheCountdownClosesAtExactlyFiveMinutesWithoutANewWindow) {
    ASSERT_TRUE(Shortfall("add_box"));
    OutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->timerText->text(), "05:00");
    DeviceClock::Advance(TimeSpan::FromSeconds(299));
    engine->RunFrames(70);
    EXPECT_EQ(popup->timerText->text(), "00:01");
    ASSERT_NE(Shown(), nullptr);
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    engine->RunFrames(70);
    EXPECT_EQ(popup->timerText->text(), "00:00");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(popup->IsCountdownRunning());

    // At exactly 300 s the window is not over for the record: a showing now is no first showing.
    const DateTime start = Data().StartCoinOffersTime();
    ASSERT_NE(start, DateTime::MinValue());
    EXPECT_FALSE(Data().CheckResetStartCoinOffersTime());
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(Data().CheckResetStartCoinOffersTime());
}

TEST_F(OutOfCoinPopupTest, ClosingCountsAFailedOfferOnlyForAnUnboughtShortfall) {
    struct Case {
        const char* name;
        bool fromHome;
        enum { Close, BuyPack, BuyOther, ShopPurchase } how;
        int failOffers;
        int purchases;
        bool windowEnds;
        const char* purchaseEvent;
    };
    const Case cases[] = {
        {"close", false, Case::Close, 1, 0, false, nullptr},
        {"close from the home icon", true, Case::Close, 0, 0, false, nullptr},
        {"buy shower 2", false, Case::BuyPack, 0, 1, true, "out_of_coin_purchase_shower2"},
        {"buy another product", false, Case::BuyOther, 0, 1, true, nullptr},
        {"bought in the more-offers shop", false, Case::ShopPurchase, 0, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OOCSOOCService::FailOffer = 0;
        RuzIRE::ClearSentEvents();
        int closes = 0, purchases = 0;
        ASSERT_TRUE(OOCSOOCService::TryShowOutOfCoinPopup(
            "revive", [&closes] { ++closes; }, [&purchases] { ++purchases; }, c.fromHome));
        OutOfCoinPopup* popup = Shown();
        ASSERT_NE(popup, nullptr);
        platform::StoreProduct product;
        product.transactionId = "t1";
        switch (c.how) {
            case Case::Close: popup->OnCloseClicked(); break;
            case Case::BuyPack:
                product.definition.id = OutOfCoinPopup::Packs[1].productId;
                popup->OnPurchaseComplete(product);
                break;
            case Case::BuyOther:
                product.definition.id = "puzzle.tanglory.mirthwind.specialdealnew";
                popup->OnPurchaseComplete(product);
                break;
            case Case::ShopPurchase: popup->OnMoreOffersShopPurchased(); break;
        }
        // A second close of the same showing runs no callback again.
        popup->OnCloseClicked();
        engine->RunFrames(2);
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(OOCSOOCService::FailOffer, c.failOffers);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(purchases, c.purchases);
        EXPECT_EQ(Data().StartCoinOffersTime() == DateTime::MinValue(), c.windowEnds);
        int purchaseEvents = 0;
        for (const auto& e : RuzIRE::SentFirebaseEvents())
            purchaseEvents += e.rfind("out_of_coin_purchase_", 0) == 0;
        EXPECT_EQ(purchaseEvents, c.purchaseEvent ? 1 : 0);
        if (c.purchaseEvent) { EXPECT_EQ(Sent(c.purchaseEvent), 1); }
    }
}

TEST_F(OutOfCoinPopupTest, EachShowingReportsTheThreeShowersATenthOfASecondApart) {
    ASSERT_TRUE(Shortfall("heart"));
    auto& analytics = platform::Services::EmbeddedAnalytics();
    EXPECT_EQ(analytics.Events("iap_show").size(), 1u);
    engine->RunFrames(4);  // 4/60 s: not yet the second
    EXPECT_EQ(analytics.Events("iap_show").size(), 1u);
    engine->RunFrames(20);
    const auto shows = analytics.Events("iap_show");
    ASSERT_EQ(shows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Param(shows[i], "pack_name"), OutOfCoinPopup::Packs[i].showPackName);
        EXPECT_EQ(Param(shows[i], "show_type"), "multiple_pack");
        EXPECT_EQ(Param(shows[i], "placement"), "out_of_coin_home");
    }
}

}  // namespace
