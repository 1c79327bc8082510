// The women's-day gift as it ships: the ladder asset, the five store products and their catalogue
// entries, the popup's reward cells, and a purchase of every level through the real purchase road.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "home/widgets/Extentions.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Text.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayPopup.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using S = WomenDayService;
using Type = Reward::Type;

std::string Shipped(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(TANGLORY_RESOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr int32_t kLevels = 5;

IapLogicId ProductOf(int32_t level) {
    return static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::BloomingGiftNonPayers) + level);
}

bool Grantable(Type type) {
    return type == Type::Coins || type == Type::HeartTime || type == Type::AddSlot || type == Type::MagicBox ||
           type == Type::Clean || type == Type::AddBoxTime;
}

// What the player's record reports as earned, by resource name.
std::string EarnName(Type type) {
    switch (type) {
        case Type::Coins: return "coin";
        case Type::HeartTime: return "infi_heart";
        case Type::AddBoxTime: return "add_box_time";
        case Type::AddSlot: return Extentions::ExBoosterTypeToMetricove(BoosterType::AddSlot);
        case Type::Clean: return Extentions::ExBoosterTypeToMetricove(BoosterType::Clean);
        case Type::MagicBox: return Extentions::ExBoosterTypeToMetricove(BoosterType::MagicBox);
        default: return "other";
    }
}

// The shipped ladder, catalogue and product list in the test's resource folder.
class WomenDayShippedTest : public test::SwitchedOfferTest {
  protected:
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {{"WomenDayConfig", Shipped("Configs/WomenDayConfig.json")},
                {"IAPRewardCatalogSO", Shipped("Configs/IAPRewardCatalogSO.json")}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        // No translations: the popup's counts read bare, whatever an earlier test left loaded
        // in the built-in manager.
        platform::LocalizationManager::SetInstance(&noTranslations);
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "IAPProductCatalog.json",
                                   resources.path() / "IAPProductCatalog.json",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::ProductCatalog::ResetDefaultForTests();
        WomenDayPopup::RegisterTemplate();
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NonSpend);
    }
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onEarn);
        test::SwitchedOfferTest::TearDown();
        platform::LocalizationManager::SetInstance(nullptr);
    }
    platform::LocalizationManager noTranslations;
    IAPRewardCatalogSO* Catalogue() {
        IAPRewardCatalogSO::EnsureRegistered();
        return platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    }
    WomenDayPopup* Open() {
        auto* popup = FrameManager::Instance()->Push<WomenDayPopup>();
        engine->RunFrames(2);
        return popup;
    }
    static void AtLevel(int32_t level) {
        auto payload = S::FindPayload();
        payload->packageId = payload->freeId = level;
        payload->buyPackNum = payload->freePackNum = payload->freePackAvailable = 0;
        S::SavePayload(payload);
    }

    std::map<std::string, int32_t> earned;
    int32_t earnEvents = 0;
    platform::Delegate<const ResourceEvent&> onEarn{[this](const ResourceEvent& e) {
        if (!e.earn) return;
        earned[e.name] += e.amount;
        ++earnEvents;
    }};
};

// Cell by cell: a single reward shows its reward, a chest its rewards; cells past the previews hide.
void ExpectCells(const std::vector<platform::Ref<ResourcesItem>>& cells, const std::vector<RewardPreview>& previews) {
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        ResourcesItem* cell = cells[i].Get();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->gameObject().activeSelf(), i < previews.size());
        if (i >= previews.size()) continue;
        const RewardPreview& preview = previews[i];
        EXPECT_EQ(cell->EventId(), WomenDayPopup::CellId);
        EXPECT_EQ(cell->IsChest(), preview.IsChest());
        if (preview.IsChest()) {
            EXPECT_EQ(cell->Rewards(), *preview.rewards);
        } else {
            EXPECT_EQ(cell->GetShown().type, preview.Primary()->type);
            EXPECT_EQ(cell->GetShown().amount, preview.Primary()->amount);
        }
    }
}

TEST_F(WomenDayShippedTest, TheShippedLadderHasFiveLevelsOfGrantableSidesThatFitThePopup) {
    log->Clear();
    ASSERT_EQ(WomenDayConfig::GetMaxPackage(), kLevels);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0) << "no reward dropped at load";

    S::InitPayload();
    WomenDayPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    int32_t chests = 0, lastCoins = 0;
    for (int32_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        const std::vector<RewardPreview>* paid = WomenDayConfig::GetIapPackById(level);
        const std::vector<RewardPreview>* free = WomenDayConfig::GetFreePackById(level);
        ASSERT_TRUE(paid && free) << "both sides";
        EXPECT_LE(paid->size(), popup->ItemPack().size()) << "every paid preview has a cell";
        EXPECT_LE(free->size(), popup->ItemFree().size()) << "every free preview has a cell";
        int32_t coins = 0;
        for (const auto* side : {paid, free})
            for (const RewardPreview& preview : *side) {
                ASSERT_TRUE(preview.rewards && !preview.rewards->empty());
                // A plain cell shows only its first reward: a second one would be granted unseen.
                if (!preview.IsChest()) {
                    EXPECT_EQ(preview.rewards->size(), 1u);
                } else {
                    ++chests;
                    const auto art = static_cast<size_t>(preview.chestType);
                    EXPECT_TRUE(art >= 1 && art <= popup->ChestSprite().size()) << "chest art for type " << art;
                }
                for (const Reward& reward : *preview.rewards) {
                    EXPECT_TRUE(Grantable(reward.type)) << static_cast<int32_t>(reward.type);
                    EXPECT_GT(reward.amount, 0);
                    if (side == paid && reward.type == Type::Coins) coins += reward.amount;
                }
            }
        EXPECT_GT(coins, lastCoins) << "a higher level sells more";
        lastCoins = coins;
    }
    EXPECT_GT(chests, 0);

    // The five products: sold by the store, in the catalogue with no amounts of their own (the
    // offer grants the side itself), named as the analytics pack of their level.
    log->Clear();
    IAPRewardCatalogSO* catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0) << "nothing refused in the catalogue";
    for (int32_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        const IAPRewardCatalogSO::Entry* found = nullptr;
        for (const auto& entry : catalogue->entries)
            if (entry.logicId == ProductOf(level)) found = &entry;
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->rewards.empty()) << found->productId;
        EXPECT_EQ(found->packName, WomenDayConfig::GetPackName(level));
        EXPECT_NE(platform::ProductCatalog::LoadDefault().Find(found->productId), nullptr) << found->productId;
    }

    // A non-spender sees level 0 in the cells.
    EXPECT_EQ(popup->packageId, 0);
    ExpectCells(popup->ItemPack(), *WomenDayConfig::GetIapPackById(0));
    ExpectCells(popup->ItemFree(), *WomenDayConfig::GetFreePackById(0));

    // The popup is cached: a later session starting below the level shown last must not keep the
    // extra cell of that level.
    ASSERT_GT(WomenDayConfig::GetIapPackById(4)->size(), WomenDayConfig::GetIapPackById(0)->size());
    AtLevel(4);
    popup->RefreshUI();
    ExpectCells(popup->ItemPack(), *WomenDayConfig::GetIapPackById(4));
    AtLevel(0);
    popup->RefreshUI();
    ExpectCells(popup->ItemPack(), *WomenDayConfig::GetIapPackById(0));
    popup->Hide(nullptr, true);
}

// Each level's buy button, through the store and the purchase manager: the paid side is granted
// exactly once (the catalogue adds nothing), the purchase is counted, and once the presentation
// (chests included) is over the popup is open again with one purchase left.
TEST_F(WomenDayShippedTest, BuyingEachLevelGrantsItsPaidSideOnceAndReopensThePopup) {
    S::InitPayload();
    IAPRewardCatalogSO* shipped = Catalogue();
    ASSERT_NE(shipped, nullptr);
    road.Start(*engine, shipped->entries);
    ResourceEvents::OnResource.Add(onEarn);

    for (int32_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        AtLevel(level);
        WomenDayPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_LT(static_cast<size_t>(level), popup->btnIap.size());
        platform::ProductButton* button = popup->btnIap[level].Get();
        ASSERT_TRUE(button && button->gameObject().activeSelf());
        for (size_t i = 0; i < popup->btnIap.size(); ++i)
            if (static_cast<int32_t>(i) != level) {
                EXPECT_FALSE(popup->btnIap[i]->gameObject().activeSelf());
            }

        std::map<std::string, int32_t> expected;
        int chests = 0;
        for (const RewardPreview& preview : *WomenDayConfig::GetIapPackById(level)) {
            chests += preview.IsChest();
            for (const Reward& reward : *preview.rewards) expected[EarnName(reward.type)] += reward.amount;
        }
        earned.clear();
        earnEvents = 0;
        const size_t before = reports.size();
        button->OnClick();
        ASSERT_TRUE(engine->RunUntil([&] { return reports.size() > before; }, 30));
        EXPECT_EQ(reports.back().outcome, "granted");
        EXPECT_EQ(earned, expected) << "the paid side, once";
        EXPECT_EQ(earnEvents, static_cast<int32_t>(expected.size())) << "one grant per kind";
        EXPECT_EQ(S::FindPayload()->buyPackNum, 1);
        EXPECT_EQ(S::FindPayload()->freePackAvailable, 1);

        // The plain part, then each chest in its own popup (the Women's Day popup hid at the purchase).
        int presentations = 0;
        for (int step = 0; step < 8 && !popup->gameObject().activeSelf(); ++step) {
            if (!engine->RunUntil([&] { return Presented() != nullptr || popup->gameObject().activeSelf(); }, 600))
                break;
            if (Presented()) {
                ++presentations;
                FinishSplash();
            }
        }
        ASSERT_TRUE(popup->gameObject().activeSelf()) << "reopened after the presentation";
        EXPECT_EQ(presentations, 1 + chests) << "every chest shows what it held";
        EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
        EXPECT_EQ(popup->txtAvailable->text(), "1/2");
        EXPECT_EQ(earned, expected) << "the presentation only shows";
        popup->Hide(nullptr, true);
        engine->RunFrames(2);
    }
}

// A store answer for a level the ladder is not on (a late or restored purchase), or with no
// session at all, grants the level bought and earns no free pack.
TEST_F(WomenDayShippedTest, AStorePurchaseOfAnotherLevelOrWithoutASessionGrantsTheLevelBought) {
    IAPRewardCatalogSO* shipped = Catalogue();
    ASSERT_NE(shipped, nullptr);
    road.Start(*engine, shipped->entries);
    ResourceEvents::OnResource.Add(onEarn);
    auto productOf = [&](int32_t level) {
        for (const auto& entry : shipped->entries)
            if (entry.logicId == ProductOf(level)) return entry.productId;
        return std::string();
    };
    const struct {
        const char* name;
        bool session;
        int32_t bought;
    } rows[] = {{"a session on level 0 buys level 2", true, 2}, {"no session buys level 1", false, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        S::InitPayload();
        AtLevel(0);
        if (!row.session) EventPayloadStorage::Reset(EventIds::WomenDayIap);
        std::map<std::string, int32_t> expected;
        for (const RewardPreview& preview : *WomenDayConfig::GetIapPackById(row.bought))
            for (const Reward& reward : *preview.rewards) expected[EarnName(reward.type)] += reward.amount;
        earned.clear();
        const size_t before = reports.size();
        Buy(productOf(row.bought));
        ASSERT_TRUE(engine->RunUntil([&] { return reports.size() > before; }, 30));
        EXPECT_EQ(reports.back().outcome, "granted");
        EXPECT_EQ(earned, expected) << "the level bought, not the ladder's";
        if (row.session) {
            EXPECT_EQ(S::FindPayload()->buyPackNum, 0);
            EXPECT_EQ(S::FindPayload()->freePackAvailable, 0) << "no free pack for a level the ladder is not on";
        } else {
            EXPECT_EQ(S::FindPayload(), nullptr);
        }
        for (int step = 0; step < 8 && Presented(); ++step) {
            FinishSplash();
            engine->RunUntil([&] { return Presented() != nullptr; }, 600);
        }
        if (auto* popup = FrameManager::Instance()->CheckShowingFrame<WomenDayPopup>()) popup->Hide(nullptr, true);
        engine->RunFrames(2);
    }
}

}  // namespace
