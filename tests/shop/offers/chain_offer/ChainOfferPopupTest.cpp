#include "shop/offers/chain_offer/ChainOfferPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IapLogicId.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/ui/CanvasGroup.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferItem.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/chain_offer/EndlessOfferConfig.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using Type = Reward::Type;
using Item = ChainOfferItem;
constexpr const char* Product = "puzzle.tanglory.mirthwind.endlesspresents1";

// ---------------------------------------------------------------- the endless layout table

TEST(ChainOfferEndlessLayout, CellsAreLaidOutByCountTypeAndNeighbour) {
    using V = platform::Vector2;
    const struct {
        const char* name;
        int32_t cells, index;
        std::vector<std::optional<Type>> types;
        int32_t stage;
        float scale;
        std::optional<V> icon;
        V text;
    } cases[] = {
        {"one coin, early stage", 1, 0, {Type::Coins}, 2, 1.f, V{0, 16}, V{0, -73}},
        {"one coin from stage 3", 1, 0, {Type::Coins}, 3, 1.f, V{4, 8.4f}, V{6, -73}},
        {"one heart time", 1, 0, {Type::HeartTime}, 0, 0.9f, V{0, 15}, V{0, -73}},
        {"one card pack", 1, 0, {Type::CASilver}, 0, 0.5f, std::nullopt, V{0, -73}},
        {"two, other after a plain cell", 2, 1, {Type::CASilver, Type::AddSlot}, 0, 0.9f, V{0, -16}, V{0, -86}},
        {"two, other after coins", 2, 1, {Type::Coins, Type::AddSlot}, 0, 0.9f, V{18, -16}, V{15, -86}},
        {"two coins", 2, 0, {Type::Coins, Type::AddSlot}, 0, 0.9f * 0.9555556f, V{1.2f, -6.7f}, V{2.1f, -86}},
        {"three, third after coins", 3, 2, {Type::AddSlot, Type::Coins, Type::AddSlot}, 0, 0.7f * 0.95714283f,
         V{7, -7.8f}, V{7, -55}},
        {"three, third after a plain cell", 3, 2, {Type::Coins, Type::AddSlot, Type::AddSlot}, 0, 0.7f * 0.95714283f,
         V{0, -7.8f}, V{0, -55}},
        {"three coins", 3, 0, {Type::Coins, Type::AddSlot, Type::AddSlot}, 0, 0.7f, V{-1.3f, -2.4f}, V{0, -68}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = Item::EndlessLayout(c.cells, c.index, c.types, c.stage);
        ASSERT_TRUE(layout);
        EXPECT_FLOAT_EQ(layout->iconScale, c.scale);
        EXPECT_EQ(layout->iconPosition.has_value(), c.icon.has_value());
        if (c.icon && layout->iconPosition) {
            EXPECT_EQ(*layout->iconPosition, *c.icon);
        }
        EXPECT_EQ(layout->textPosition, c.text);
    }
    const auto pack = Item::EndlessLayout(2, 0, {Type::CASilver, Type::Coins}, 0);
    ASSERT_TRUE(pack && pack->cardPackBadgePosition);
    EXPECT_EQ(*pack->cardPackBadgePosition, (V{48, 3}));
    EXPECT_FALSE(Item::EndlessLayout(4, 0, {Type::Coins, Type::Coins, Type::Coins, Type::Coins}, 0));
}

// ---------------------------------------------------------------- the popup

// A chain player on the endless configuration: stage ids 100.. with stage 1 a store stage, loop
// start 3, and the popup's templates.
class ChainOfferPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The card pack reward of a free stage is granted by the card feature's reward handler.
        wiring::LevelFlow();
        std::filesystem::create_directories(resources.path() / "Configs");
        WriteStages(6);
        std::filesystem::create_directories(resources.path() / "Localization");
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "English.json",
                                   resources.path() / "Localization" / "English.json");
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "IAPProductCatalog.json",
                                   resources.path() / "IAPProductCatalog.json");
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "chain_offer_option", "Type": 0, "DefaultValue": "0"})");
        GameData::Load();
        ChainOfferPopup::RegisterTemplate();
        PurchaseSuccessPopup::RegisterTemplate();
        KitTooltipManager::ResetForTests();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        platform::LocalizationManager::SetInstance(&localization);
        TempData::OpenChainOoferCount = 0;
        RuzIRE::ClearSentEvents();
        ChainOfferService::InitPayload();
    }
    void TearDown() override {
        wiring::UnwireLevelFlow();
        road.Stop();
        platform::LocalizationManager::SetInstance(nullptr);
        TempData::IsPauseUpdateCoinBar = false;
        KitTooltipManager::ResetForTests();
        TempData::OpenChainOoferCount = 0;
        RuzIRE::ClearSentEvents();
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
    }
    void StartStore() {
        IAPRewardCatalogSO::Entry entry;
        entry.productId = Product;
        entry.logicId = IapLogicId::EndlessOffers1;
        entry.packName = "endless_offer_1";
        road.Start(*engine, {entry});
    }
    // Stage i: free with 10 * (i + 1) coins, except stage 1, bought with the endless product; with
    // packAtZero stage 0 also holds a silver card pack in a cell of its own.
    void WriteStages(int count, bool packAtZero = false) {
        std::string stages;
        for (int i = 0; i < count; ++i) {
            const bool store = i == 1;
            const std::string pack = packAtZero && i == 0 ? R"(,{"chestType":0,"rewards":[{"type":13,"amount":1}]})" : "";
            stages += std::string(i ? "," : "") + R"({"Id":)" + std::to_string(100 + i) +
                      R"(,"ChainOfferType":)" + (store ? "1" : "0") + R"(,"IAPProductId":")" +
                      (store ? Product : "") + R"(","RewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":)" +
                      std::to_string(10 * (i + 1)) + "}]}" + pack + "]}";
        }
        std::ofstream(resources.path() / "Configs" / "EndlessOfferConfig.json")
            << R"({"Stages":[)" << stages << R"(],"LoopStart":3})";
    }
    EndlessOfferPopup* Open() {
        EXPECT_TRUE(ChainOfferService::ShowChainOffer());
        EndlessOfferPopup* popup = nullptr;
        FrameManager::Instance()->FindActiveFrame(popup);
        engine->Tick();  // the items are built before the popup's first frame
        return popup;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick();
    }
    int32_t Current() { return ChainOfferService::GetPayLoad()->currentStage; }
    // Six items, item i shows stage currentStage + i, only the front one unlocked.
    void ExpectSixSlots(const ChainOfferPopup& popup, int32_t firstId) {
        ASSERT_EQ(popup.items().size(), 6u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const Item* item = popup.items()[i].Get();
            ASSERT_TRUE(item && item->stage());
            EXPECT_EQ(item->index(), Current() + i);
            EXPECT_EQ(item->unlocked(), i == 0);
            EXPECT_EQ(item->GetIndexInPopup(), i);
            if (firstId >= 0) {
                EXPECT_EQ(item->stage()->Id, ChainOfferService::GetConfig()->GetStage(Current() + i)->Id);
            }
        }
        EXPECT_EQ(popup.items()[0]->stage()->Id, firstId);
    }
    static size_t Count(const char* event) {
        const auto& sent = RuzIRE::SentFirebaseEvents();
        return static_cast<size_t>(std::count(sent.begin(), sent.end(), event));
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::StoreRoad road;
    platform::LocalizationManager localization;
    platform::ScopedLogCapture log;
};

TEST_F(ChainOfferPopupTest, SixSlotsHoldAfterBuildTakeAndTheStageListChange) {
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ExpectSixSlots(*popup, 100);
    EXPECT_TRUE(popup->isShowingTutorial());
    EXPECT_TRUE(popup->items()[0]->upperLayer());

    // The free front stage is taken through the service: saved progress, coins, one start event.
    const int32_t coins = GameData::Instance()->Coin();
    int32_t granted = 0;
    ASSERT_TRUE(popup->TakeFrontIfFree(&granted));
    EXPECT_EQ(granted, 10);
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 10);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(GameData::Instance()->ClaimedChainOfferCount(), 1);
    EXPECT_FALSE(popup->isShowingTutorial());
    EXPECT_EQ(Count(ChainOfferPopup::StartEvent), 1u);
    // The move is a timeline, not a jump: half-way the list has not turned yet.
    Frames(60);
    EXPECT_TRUE(popup->isMoving());
    EXPECT_EQ(popup->items()[0]->index(), 0);
    Frames(90);
    EXPECT_FALSE(popup->isMoving());
    ExpectSixSlots(*popup, 101);

    // The list in use changes under the open popup: within half a second the stages follow it.
    EndlessOfferConfig* config = EndlessOfferConfig::EnlessOfferInstance();
    ASSERT_NE(config, nullptr);
    config->Stages.resize(4);
    config->Stages[1].Id = 777;
    config->Stages[1].ChainOfferType = ChainOfferType::Free;
    Frames(40);
    ExpectSixSlots(*popup, 777);
    EXPECT_EQ(Count(ChainOfferPopup::StartEvent), 1u);
}

TEST_F(ChainOfferPopupTest, TheLastListStageCompletesOnceAndTheChainWrapsToTheLoopStart) {
    auto payload = ChainOfferService::GetPayLoad();
    payload->currentStage = 5;
    EventService::SavePayload(EventIds::ChainOffer, payload);
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ExpectSixSlots(*popup, 105);
    EXPECT_EQ(popup->items()[1]->stage()->Id, 103);  // stage 6 wraps to the loop start
    ASSERT_TRUE(popup->TakeFrontIfFree());
    EXPECT_EQ(Count(ChainOfferPopup::CompleteEvent), 1u);
    Frames(150);
    ExpectSixSlots(*popup, 103);
    ASSERT_TRUE(popup->TakeFrontIfFree());
    Frames(150);
    EXPECT_EQ(Count(ChainOfferPopup::CompleteEvent), 1u);
    EXPECT_EQ(Count(ChainOfferPopup::StartEvent), 0u);
}

TEST_F(ChainOfferPopupTest, LockedAndStoreStagesNeverTakeByTap) {
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Item* store = popup->items()[1].Get();
    // Only the button of the stage's product shows, and a locked one starts no purchase.
    ASSERT_NE(store->currentIapButton(), nullptr);
    for (const auto& button : store->iapClaimButtons)
        EXPECT_EQ(button->gameObject().activeSelf(), button->productId == Product) << button->productId;
    EXPECT_FALSE(store->currentIapButton()->purchaseOnClick);
    EXPECT_EQ(popup->FrontPurchaseButton(), nullptr);  // the front stage is free

    store->OnClickClaim();
    Frames(70);  // the tooltip takes one request a second
    popup->items()[2]->OnClickClaim();
    EXPECT_EQ(Current(), 0);
    ASSERT_EQ(KitTooltipManager::Shown().size(), 2u);
    EXPECT_EQ(KitTooltipManager::Shown().back(), TMPLocalizeUtils::GetLocalizedString(Item::LockedTooltipTerm));
    EXPECT_NE(KitTooltipManager::Shown().back(), Item::LockedTooltipTerm);

    // Unlocked by the move, the store stage still waits for its purchase.
    ASSERT_TRUE(popup->TakeFrontIfFree());
    Frames(150);
    ASSERT_EQ(popup->items()[0].Get(), store);
    EXPECT_TRUE(store->currentIapButton()->purchaseOnClick);
    EXPECT_EQ(popup->FrontPurchaseButton(), store->currentIapButton());
    EXPECT_FALSE(popup->TakeFrontIfFree());
    store->OnClickClaim();
    EXPECT_EQ(Current(), 1);
}

// A purchase counts once, for the front stage only (a later stage of the same product is locked),
// and the content stays hidden until the success popup has closed, then fades in and moves.
TEST_F(ChainOfferPopupTest, APurchaseTakesTheFrontStageOnceAndHidesTheContentUntilPresented) {
    auto payload = ChainOfferService::GetPayLoad();
    payload->currentStage = 1;
    EventService::SavePayload(EventIds::ChainOffer, payload);
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    StartStore();
    ASSERT_NE(popup->FrontPurchaseButton(), nullptr);
    const int32_t coins = GameData::Instance()->Coin();
    const auto report = road.Buy(*engine, Product);
    EXPECT_EQ(report.outcome, "granted");
    // Until the presentation is over and the stages move, the front offers no second purchase.
    EXPECT_TRUE(popup->isClaimingPurchase());
    EXPECT_EQ(popup->FrontPurchaseButton(), nullptr);
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 20);  // the bought stage's rewards, by the purchase manager
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(ChainOfferService::GetPayLoad()->IAPBoughtCount, 1);
    EXPECT_EQ(GameData::Instance()->BuyIAPChainOfferCount(), 1);
    EXPECT_EQ(GameData::Instance()->PermernentIAPChainOfferCount(), 1);
    EXPECT_EQ(Count("chain_offer_stage_1"), 1u);
    auto* group = popup->GetComponent<platform::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    popup->OnClose();  // inert while faded out
    EXPECT_FALSE(popup->isClicked());

    PurchaseSuccessPopup* success = road.manager->PurchaseSuccessPopupInstance.Get();
    ASSERT_NE(success, nullptr);
    Frames(120);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(popup->items()[0]->index(), 1);
    success->Hide(nullptr, true);
    ASSERT_TRUE(engine->RunUntil([&] { return group->alpha() >= 1.f; }, 120));
    ASSERT_TRUE(engine->RunUntil([&] { return popup->items()[0]->index() == 2; }, 300));
    EXPECT_FALSE(popup->isClaimingPurchase());
    ExpectSixSlots(*popup, 102);
}

TEST_F(ChainOfferPopupTest, CloseActsOnlyAtFullOpacityAndOnce) {
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* group = popup->GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    group->SetAlpha(0.5f);
    popup->OnClose();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->isClicked());
    group->SetAlpha(1.f);
    popup->OnClose();
    EXPECT_TRUE(popup->isClicked());
    Frames(60);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// A popup closed right after a take: its move runs on and the next item unlocks while hidden,
// which starts no routine on the hidden item (no error) and leaves its lock put away.
TEST_F(ChainOfferPopupTest, AClosedPopupsMoveUnlocksTheNextItemWithoutARoutine) {
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->TakeFrontIfFree());
    popup->OnClose();
    Frames(200);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// A free card pack in its own cell flies over the dimmed popup and is opened through the card
// collection's claim chain before the stages move; the claim counts once.
TEST_F(ChainOfferPopupTest, AFreeCardPackIsFlownAndOpenedBeforeTheMove) {
    WriteStages(6, true);
    std::ofstream(resources.path() / "Configs" / "CardConfigSO.json")
        << R"({"isCardEventEnabled": true, "packCardDatas": [{"type": 0}, {"type": 1}, {"type": 2}, {"type": 3}, {"type": 4}, {"type": 5}, {"type": 6}, {"type": 7}, {"type": 8}, {"type": 9}]})";
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Item* front = popup->items()[0].Get();
    ASSERT_TRUE(front->HasDirectCardPackReward());
    std::vector<ResourcesItem*> packs;
    ASSERT_TRUE(front->TryGetCardPackRewardItems(packs));
    EXPECT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0], front->rewardItems()[1].Get());

    ASSERT_TRUE(popup->TakeFrontIfFree());
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), "chain_offer");
    CardPackType waiting = CardPackType::None;
    EXPECT_TRUE(CardConfig::Config()->HasCardPackWaitOpen(waiting));
    platform::CanvasGroup* dim = popup->GetCardPackDimOverlay(false);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->gameObject().name(), ChainOfferPopup::RuntimeDimName);
    EXPECT_TRUE(popup->isOpeningFreeCardPackReceiveFlow());
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->isOpeningFreeCardPackReceiveFlow(); }, 120));
    EXPECT_FALSE(dim->gameObject().activeSelf());
    ASSERT_TRUE(engine->RunUntil([&] { return popup->items()[0]->index() == 1; }, 300));
    ExpectSixSlots(*popup, 101);
    EXPECT_EQ(Count(ChainOfferPopup::StartEvent), 1u);
}

// A claim flies copies of the shown cells (the plain cell beside it, the card pack over the popup)
// while the cells themselves stay; a cell that cannot be copied would fly nothing at all.
TEST_F(ChainOfferPopupTest, AClaimFliesCopiesOfTheShownCellsAndTheCopiesGoWhenLanded) {
    WriteStages(6, true);
    std::ofstream(resources.path() / "Configs" / "CardConfigSO.json")
        << R"({"isCardEventEnabled": true, "packCardDatas": [{"type": 0}, {"type": 1}, {"type": 2}, {"type": 3}, {"type": 4}, {"type": 5}, {"type": 6}, {"type": 7}, {"type": 8}, {"type": 9}]})";
    EndlessOfferPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Item* front = popup->items()[0].Get();
    ASSERT_EQ(front->rewardItems().size(), 2u);
    platform::Transform* coinSlot = front->rewardItems()[0]->transform().parent();
    ASSERT_EQ(coinSlot->childCount(), 1);
    const auto packCopies = [&] {
        std::vector<platform::Ref<ResourcesItem>> copies;
        for (platform::Transform* child : popup->transform().children())
            if (auto* cell = child->gameObject().GetComponent<ResourcesItem>()) copies.emplace_back(cell);
        return copies;
    };
    ASSERT_TRUE(packCopies().empty());

    ASSERT_TRUE(popup->TakeFrontIfFree());
    Frames(1);
    EXPECT_FALSE(log->Contains("not built from a template"));
    ASSERT_EQ(coinSlot->childCount(), 2) << "the coin cell stays and a copy of it flies";
    platform::Ref<ResourcesItem> coinCopy(coinSlot->GetChild(1)->gameObject().GetComponent<ResourcesItem>());
    ASSERT_TRUE(coinCopy);
    EXPECT_NE(coinCopy.Get(), front->rewardItems()[0].Get());
    EXPECT_EQ(coinCopy->GetShown().amount, 10) << "the copy shows the cell's reward";
    const auto packs = packCopies();
    ASSERT_EQ(packs.size(), 1u) << "the card pack's copy flies over the popup";
    platform::Ref<ResourcesItem> packCopy = packs.front();
    EXPECT_EQ(packCopy->GetShown().type, Type::CASilver);

    EXPECT_TRUE(engine->RunUntil([&] { return !coinCopy && !packCopy; }, 300)) << "each copy goes once landed";
}

// An empty stage list must not build items from nothing: the service refuses to open the popup.
TEST_F(ChainOfferPopupTest, AnEmptyStageListOpensNothing) {
    std::ofstream(resources.path() / "Configs" / "EndlessOfferConfig.json") << R"({"Stages":[],"LoopStart":3})";
    EXPECT_FALSE(ChainOfferService::HasStages());
    EXPECT_FALSE(ChainOfferService::ShowChainOffer());
    ChainOfferPopup* open = nullptr;
    EXPECT_FALSE(FrameManager::Instance()->TryFindActiveFrameOfType(open));
    EXPECT_EQ(Current(), 0);
}

}  // namespace
