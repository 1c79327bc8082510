#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "analytics/Metricove.h"
#include "analytics/MetricoveButtonIAP.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/ui/Selectable.h"
#include "support/TempDir.h"

namespace {

class MetricoveButtonIAPTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(dir.path());
        analytics->SetReady(true);
        platform::Services::SetAnalytics(analytics);
        auto* object = platform::GameObject::Create("BtnBuy");
        button = object->AddComponent<platform::Button>();
        metric = object->AddComponent<MetricoveButtonIAP>();
    }
    void TearDown() override {
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        engine.reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    platform::Button* button = nullptr;
    MetricoveButtonIAP* metric = nullptr;
};

// The one-shot holder wins over the fixed placement and is used once; without either the
// record's placement stays as it was.
TEST_F(MetricoveButtonIAPTest, ATapStoresTheHeldPlacementOnceElseTheFixedOneThenReportsTheClick) {
    struct Case {
        const char* name;
        std::optional<IAPPlacement> holder;
        std::optional<IAPPlacement> fixed;
        IAPPlacement stored;
    };
    const std::vector<Case> cases = {
        {"holder over fixed", IAPPlacement::home_shop, IAPPlacement::more_offer, IAPPlacement::home_shop},
        {"holder alone", IAPPlacement::ingame_coin_display, std::nullopt, IAPPlacement::ingame_coin_display},
        {"fixed alone", std::nullopt, IAPPlacement::reach_level, IAPPlacement::reach_level},
        {"neither keeps the record's", std::nullopt, std::nullopt, IAPPlacement::home_icon},
    };
    for (const auto& c : cases) {
        Metricove::Data().IAPPlacement = IAPPlacement::home_icon;
        metric->placementTypeHolder = c.holder;
        metric->placementType = c.fixed;
        button->Press();
        EXPECT_EQ(Metricove::Data().IAPPlacement, c.stored) << c.name;
        EXPECT_FALSE(metric->placementTypeHolder.has_value()) << c.name;
    }

    // Used once: the next tap falls back to the fixed placement.
    metric->placementTypeHolder = IAPPlacement::home_shop;
    metric->placementType = IAPPlacement::more_offer;
    button->Press();
    button->Press();
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::more_offer);

    const auto clicks = analytics->Events("iap_click");
    ASSERT_EQ(clicks.size(), cases.size() + 2);
    EXPECT_EQ(clicks[0].Find("pack_name")->Text(), "pack_none");
    EXPECT_EQ(clicks[0].Find("show_type")->Text(), "pack");
}

TEST_F(MetricoveButtonIAPTest, AClickBeforeTheBackendIsReadyIsDroppedAndTheTapGoesOn) {
    analytics->SetReady(false);
    metric->placementTypeHolder = IAPPlacement::home_shop;
    metric->showType = IAPShowType::shop;
    button->Press();
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_shop);
    analytics->SetReady(true);
    EXPECT_TRUE(analytics->Events("iap_click").empty());
    button->Press();
    ASSERT_EQ(analytics->Events("iap_click").size(), 1u);
    EXPECT_EQ(analytics->Events("iap_click")[0].Find("show_type")->Text(), "shop");
}

}  // namespace
