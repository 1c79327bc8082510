// The piggy bank's configuration (stage lists by segment, counts, the smallest unclaimed stage), its
// shop card (buttons and labels by purchase history and segment, the end button) and the manager
// that places and removes the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/HomeShop.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/piggy_bank/PiggyBankShopItem.h"
#include "shop/offers/piggy_bank/PiggyBankShopManager.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;

// SetUp registers BuildItem under this key, and both MakeItem and the manager fixture build cards
// from it, so all three have to use the same string.
constexpr const char* kItemTemplate = "Test/PiggyBankShopItem";

// The joined "piggy_bank" snapshot, scripted.
class PiggyOps : public HomeLiveOps {
  public:
    // Empty stands for an event the player has not joined. Tests also edit the held snapshot in
    // place after Save has filled it.
    std::optional<UserEventCycleSnapshot> snapshot;
    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        // On a refusal, out is left untouched, so a caller can rely only on the return value.
        if (eventId != "piggy_bank" || !snapshot) return false;
        out = *snapshot;
        return true;
    }
};

// Default stages need 5, 10 and 20 wins (100, 200, 300 coins); two segments of their own.
constexpr const char* kConfig = R"({
  "stages": [
    {"name": "a", "stage": 1, "requiredLevelWin": 5, "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 100}]}},
    {"name": "b", "stage": 2, "requiredLevelWin": 10, "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 200}]}},
    {"name": "c", "stage": 3, "requiredLevelWin": 20, "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 300}]}}
  ],
  "segments": [
    {"name": "low", "stages": [{"stage": 7, "requiredLevelWin": 1, "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 50}]}}]},
    {"name": "mid", "stages": [
      {"stage": 8, "requiredLevelWin": 2, "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 70}]}},
      {"stage": 9, "requiredLevelWin": 4, "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 80}]}}
    ]}
  ]
})";

// A card with the plain buttons and per-segment buttons for segments 0 and 1 (segment 1's
// first-purchase label left empty, so it falls back).
void BuildItem(GameObject& root) {
    // The child names given here are what Shown returns and what the tests compare, so renaming a
    // child means changing the expected lists too.
    auto* item = root.AddComponent<PiggyBankShopItem>();
    auto object = [&root](const std::string& name) { return UiTemplate::Child(root, name); };
    auto end = [&root](const std::string& name) { return UiTemplate::KitButtonChild(root, name, {0, 0}, {10, 10}, ""); };
    item->buttonPurchase_1 = object("Buy1");
    item->buttonPurchase_2 = object("Buy2");
    item->buttonEndPurchase_1 = end("End1");
    item->buttonEndPurchase_2 = end("End2");
    // The index in each of these lists is the segment id. Two entries match the two segments in
    // kConfig, which leaves segment 2 without buttons and lets a test exercise the fallback to the
    // plain ones.
    for (int s = 0; s < 2; ++s) {
        item->segmentButtonPurchase_1.emplace_back(object("SegBuy1_" + std::to_string(s)));
        item->segmentButtonPurchase_2.emplace_back(object("SegBuy2_" + std::to_string(s)));
        item->segmentButtonEndPurchase_1.emplace_back(end("SegEnd1_" + std::to_string(s)));
        item->segmentButtonEndPurchase_2.emplace_back(end("SegEnd2_" + std::to_string(s)));
    }
    item->segmentSaleOffLabel_1 = {"6.5x", ""};
    item->saleOffLabel = UiTemplate::TextChild(root, "SaleOff");
    // A marker text: if it is still there after the card is built, the card did not write its
    // label.
    item->saleOffLabel->SetText("template");
    item->totalCoinsTxt = UiTemplate::TextChild(root, "Total");
}

// Fixture that runs the real config and service on an engine of its own, with scripted live ops.
// Its members are public because the edit lambdas in the manager tests reach ops through a
// PiggyBankManagerTest reference, which protected access would refuse from inside a derived test
// class.
class PiggyBankTest : public ::testing::Test {
  public:
    void SetUp() override {
        // The file is written before the engine starts and before PiggyBankConfig::Instance() is
        // called, so the stages under test come from kConfig.
        const auto file = resources.path() / "Configs" / "PiggyBankConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kConfig;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // Installs a raw pointer to a fixture member, so TearDown has to install nullptr before
        // the fixture is destroyed.
        HomeLiveOps::Install(&ops);
        KitTooltipManager::ResetForTests();
        UiTemplate::RegisterOnce(kItemTemplate, &BuildItem);
        config = PiggyBankConfig::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use config without
        // checking it again.
        ASSERT_NE(config, nullptr);
    }
    // ButtonsAndLabelsFollowHistoryAndSegment also calls this by hand between cases, so it has to
    // leave the fixture ready for another SetUp. It does not clear ops.snapshot or the temporary
    // directories; Save replaces the snapshot.
    void TearDown() override {
        platform::DeviceClock::Reset();
        KitTooltipManager::ResetForTests();
        HomeLiveOps::Install(nullptr);
        engine.reset();
    }

    // A running cycle: started an hour ago, ending in an hour.
    std::shared_ptr<PiggyBankPayload> Save(int32_t wins = 0, std::vector<int32_t> claims = {}, int32_t segment = -1) {
        auto payload = std::make_shared<PiggyBankPayload>();
        payload->levelWinCount = wins;
        // Keeps the earlier count behind the current one, so tests can tell the two apart: 10 wins
        // give 5 here, and an odd 25 rounds down to 12.
        payload->preLevelWinCount = wins / 2;
        payload->claims = std::move(claims);
        // The default segment of -1 turns the option off, while 0 already counts as a real
        // segment.
        payload->isUsingSegmentOption = segment >= 0;
        payload->currentSegmentPackId = segment;
        payload->endEventUnixTime = platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds() + 3600;
        PiggyBankService::SavePayLoad(payload);
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = "piggy_bank";
        snapshot.joined = true;
        snapshot.cycleStartLocal = platform::DateTime::Now().AddHours(-1);
        snapshot.cycleEndLocal = platform::DateTime::Now().AddHours(1);
        // Payload and snapshot are both replaced, so calling Save again brings back a running
        // offer whatever the previous case changed.
        ops.snapshot = snapshot;
        // The pointer is returned so that a test can adjust further fields. The button test sets
        // iAPBoughtCount on it without saving again and so relies on the service handing out this
        // same object.
        return payload;
    }

    PiggyBankShopItem* MakeItem() {
        GameObject* made = platform::Templates::Build(kItemTemplate);
        return made ? made->GetComponent<PiggyBankShopItem>() : nullptr;
    }
    // Lists the active children in the order BuildItem created them, leaving out the two text
    // labels so that only buttons remain. It reads each child's own active flag, not that of its
    // parents.
    static std::vector<std::string> Shown(const PiggyBankShopItem& item) {
        std::vector<std::string> names;
        for (const auto* child : item.transform().children())
            if (child->gameObject().activeSelf() && child->gameObject().name() != "SaleOff" &&
                child->gameObject().name() != "Total")
                names.push_back(child->gameObject().name());
        return names;
    }

    // Both directories are declared before engine, so they are destroyed after it even if TearDown
    // did not get to reset it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    PiggyOps ops;
    PiggyBankConfig* config = nullptr;
};

// ---------------------------------------------------------------- configuration

TEST_F(PiggyBankTest, StagesInForceBySegment) {
    struct Case {
        const char* name;
        bool payload;
        bool segmentOption;
        int32_t segment;
        // The first stage id is enough to tell which list is in force: 1 is the default list, 7 is
        // segment 0 and 8 is segment 1.
        int32_t firstStage;
    };
    const Case cases[] = {
        {"no payload", false, false, 0, 1},
        {"segment option off", true, false, 1, 1},
        {"segment 0", true, true, 0, 7},
        {"segment 1", true, true, 1, 8},
        {"segment 2 of two", true, true, 2, 1},
        {"id -1", true, true, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case saved; without it, a case that saves nothing would still
        // read the old payload.
        EventService::ResetPayload(EventIds::PiggyBank);
        if (c.payload) {
            auto payload = std::make_shared<PiggyBankPayload>();
            payload->isUsingSegmentOption = c.segmentOption;
            payload->currentSegmentPackId = c.segment;
            PiggyBankService::SavePayLoad(payload);
        }
        // Has to be fatal, because front() on an empty list is undefined behaviour.
        ASSERT_FALSE(config->GetStages().empty());
        EXPECT_EQ(config->GetStages().front().stage, c.firstStage);
    }
    // Segment 1: two stages, 70 + 80 coins, last stage 9.
    EXPECT_EQ(config->GetTotalCoinReward(), 600);
    // The 600 above is the default list (100 + 200 + 300), in force because the last case left id
    // -1 behind. Choosing segment 1 changes the total to 70 + 80 = 150.
    Save(0, {}, 1);
    EXPECT_EQ(config->GetTotalCoinReward(), 150);
    EXPECT_EQ(config->GetMaxStage(), 9);
    // GetStage always reads the default list, clamped.
    EXPECT_EQ(config->GetStage(-5)->stage, 1);
    // Segment 1 is still in force here, and its last stage is 9, so getting 3 shows that the
    // segment is ignored.
    EXPECT_EQ(config->GetStage(99)->stage, 3);
}

// With no payload saved, both the finished count and the smallest unclaimed id are 0, a value that
// is not a stage id in kConfig.
TEST_F(PiggyBankTest, FinishedCountsAndTheSmallestUnclaimedStage) {
    EXPECT_EQ(config->GetNumberOfFinishStage(), 0);
    EXPECT_EQ(config->GetSmallestStageIdNotClaim(), 0);
    // Reaching a requirement exactly counts: 10 wins finish the stages needing 5 and 10. The
    // claims leave a gap at 2 to show that the search returns the first missing id, not the one
    // after the highest claim.
    Save(10, {1, 3});
    EXPECT_EQ(config->GetNumberOfFinishStage(), 2);
    EXPECT_EQ(config->GetAllStageFinishCount(true), 1);  // preLevelWinCount 5
    EXPECT_EQ(config->GetSmallestStageIdNotClaim(), 2);
    Save(25, {1, 2, 3});
    EXPECT_EQ(config->GetNumberOfFinishStage(), 3);
    // With everything claimed, the answer stays at the last stage id instead of running past the
    // list or going back to 0.
    EXPECT_EQ(config->GetSmallestStageIdNotClaim(), 3);
}

TEST_F(PiggyBankTest, SessionEndsThreeSecondsEarly) {
    // A pinned clock: a second ticking over between the two reads must not move the answer.
    platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 10, 3, 0, 0, platform::DateTimeKind::Utc));
    // A missing payload counts as an ended session.
    EXPECT_TRUE(PiggyBankService::EndSesion());
    auto payload = Save();
    const int64_t now = platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
    // Four seconds left is still open and three is already ended, so the two checks pin the
    // boundary from both sides.
    payload->endEventUnixTime = now + 4;
    PiggyBankService::SavePayLoad(payload);
    EXPECT_FALSE(PiggyBankService::EndSesion());
    payload->endEventUnixTime = now + 3;
    PiggyBankService::SavePayLoad(payload);
    EXPECT_TRUE(PiggyBankService::EndSesion());
}

// ---------------------------------------------------------------- shop card

TEST_F(PiggyBankTest, ButtonsAndLabelsFollowHistoryAndSegment) {
    struct Case {
        const char* name;
        bool boughtBefore;
        int32_t segment;
        // Purchases in the running cycle, kept in the payload. They are separate from
        // boughtBefore, which is read from the device store and outlives a cycle.
        int32_t boughtThisCycle;
        std::vector<std::string> shown;
        const char* label;
    };
    // The purchase history picks the _1 or _2 set, then the segment picks an entry in it. An empty
    // segment label or an unwired segment falls back to the plain value. A purchase in this cycle
    // hides every button but still sets the label.
    const std::vector<Case> cases = {
        {"first-time buyer", false, -1, 0, {"Buy1"}, "5x"},
        {"repeat buyer", true, -1, 0, {"Buy2"}, "2.5x"},
        {"first-time buyer, segment 0", false, 0, 0, {"SegBuy1_0"}, "6.5x"},
        {"first-time buyer, segment 1, empty label", false, 1, 0, {"SegBuy1_1"}, "5x"},
        {"repeat buyer, segment 1", true, 1, 0, {"SegBuy2_1"}, "2.5x"},
        {"segment 2 is not wired", false, 2, 0, {"Buy1"}, "5x"},
        {"bought this cycle", false, -1, 1, {}, "5x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new engine, so that neither the card nor the payload of the previous
        // case carries over.
        TearDown();
        SetUp();
        // Written for both outcomes and before MakeItem, because the card's buttons and label are
        // expected to reflect it as soon as the card is built.
        engine->Store()->SetInt(PiggyBankService::IapCountKey, c.boughtBefore ? 1 : 0);
        Save(0, {}, c.segment)->iAPBoughtCount = c.boughtThisCycle;
        PiggyBankShopItem* item = MakeItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Shown(*item), c.shown);
        EXPECT_EQ(item->saleOffLabel->text(), c.label);
        // Segment 1 totals 70 + 80 and segment 0 has its single 50. Cases without a segment, and
        // segment 2 which the config lacks, use the default 600.
        EXPECT_EQ(item->totalCoinsTxt->text(), c.segment == 1 ? "150" : c.segment == 0 ? "50" : "600");
    }
}

TEST_F(PiggyBankTest, WithoutPayloadTheCardKeepsItsButtons) {
    PiggyBankShopItem* item = MakeItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->saleOffLabel->text(), "template");
    // Four plain buttons plus four kinds for each of two segments: nothing is hidden when there is
    // no payload to choose by.
    EXPECT_EQ(Shown(*item).size(), 4u + 8u);
}

TEST_F(PiggyBankTest, AFinishedCycleShowsTheEndButtonAndItsTooltip) {
    // A past purchase selects the second set, and segment 0 its first entry, hence SegEnd2_0.
    engine->Store()->SetInt(PiggyBankService::IapCountKey, 1);
    Save(0, {}, 0);
    // Only the snapshot says the cycle is over; the payload's end time is still an hour away.
    ops.snapshot->isFinishedByTime = true;
    PiggyBankShopItem* item = MakeItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Shown(*item), std::vector<std::string>{"SegEnd2_0"});
    item->segmentButtonEndPurchase_2[0]->OnClicked.Invoke();
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], TMPLocalizeUtils::GetLocalizedString("IAP_EVENT_END_TOOLTIP"));
    EXPECT_EQ(PiggyBankShopItem::EndTooltipSeconds, 3.f);
}

// ---------------------------------------------------------------- manager

class PiggyBankManagerTest : public PiggyBankTest {
  protected:
    void SetUp() override {
        PiggyBankTest::SetUp();
        itemTemplate = platform::Templates::Build(kItemTemplate, nullptr, true);
        auto* area = GameObject::CreateWith<platform::RectTransform>("LimitedOffers");
        manager = area->AddComponent<PiggyBankShopManager>();
        // Set before any Init, since Init places the item under this transform.
        manager->parent = &area->transform();
        manager->itemTemplate = itemTemplate->GetComponent<PiggyBankShopItem>();
        manager->onRefreshUI.AddListener(onRefresh);
    }

    GameObject* itemTemplate = nullptr;
    PiggyBankShopManager* manager = nullptr;
    int refreshes = 0;
    // Counts the refresh notices sent to the shop. It captures this, so it is valid only as long
    // as the fixture.
    platform::Delegate<> onRefresh{[this] { ++refreshes; }};
};

TEST_F(PiggyBankManagerTest, TheItemShowsOnlyWhileTheOfferCanBeBought) {
    struct Case {
        const char* name;
        // Runs after Save has set up a buyable offer, so each edit breaks one condition and the
        // result can be traced to it.
        std::function<void(PiggyBankManagerTest&)> edit;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"running", [](auto&) {}, true},
        {"no payload", [](auto&) { EventService::ResetPayload(EventIds::PiggyBank); }, false},
        {"bought",
         [](auto&) {
             auto p = PiggyBankService::FindPayload();
             p->iAPBoughtCount = 1;
             PiggyBankService::SavePayLoad(p);
         },
         false},
        {"session ended",
         [](auto&) {
             auto p = PiggyBankService::FindPayload();
             p->endEventUnixTime = 0;
             PiggyBankService::SavePayLoad(p);
         },
         false},
        {"not joined", [](auto& t) { t.ops.snapshot.reset(); }, false},
        {"starts later", [](auto& t) { t.ops.snapshot->cycleStartLocal = platform::DateTime::Now().AddMinutes(5); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save();
        c.edit(*this);
        EXPECT_EQ(PiggyBankShopManager::IsEnableItem(), c.enabled);
    }
}

TEST_F(PiggyBankManagerTest, InitPlacesOnceAndAPurchaseRemovesTheItemForGood) {
    manager->Init();
    EXPECT_EQ(manager->shopItem(), nullptr);  // nothing runs yet
    Save();
    manager->Init();
    PiggyBankShopItem* item = manager->shopItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().parent(), manager->parent.Get());
    // A second Init while the item is present has to keep that same object and not place another
    // card.
    manager->Init();
    EXPECT_EQ(manager->shopItem(), item);

    // A change while the offer runs refreshes the card and tells the shop.
    GameConst::InvokeChangePiggyBank({});
    EXPECT_EQ(manager->shopItem(), item);
    EXPECT_EQ(refreshes, 1);

    auto payload = PiggyBankService::FindPayload();
    payload->iAPBoughtCount = 1;
    PiggyBankService::SavePayLoad(payload);
    // The same change event now finds a bought bank, so the card is removed. The shop is told of
    // that too, which brings the count to 2.
    GameConst::InvokeChangePiggyBank({});
    EXPECT_EQ(manager->shopItem(), nullptr);
    EXPECT_EQ(manager->item(), nullptr);
    EXPECT_EQ(refreshes, 2);
    // Without an item a change does nothing, and Init does not bring back a bought bank.
    GameConst::InvokeChangePiggyBank({});
    EXPECT_EQ(refreshes, 2);
    manager->Init();
    EXPECT_EQ(manager->shopItem(), nullptr);
}

TEST_F(PiggyBankManagerTest, TagsFollowTheScrollState) {
    Save();
    manager->Init();
    ASSERT_NE(manager->shopItem(), nullptr);
    manager->EnableTag();
    EXPECT_EQ(manager->shopItem()->gameObject().tag(), "ShopOfferItems");
    manager->DisableTag();
    // DisableTag has to restore the engine's neutral tag, not just clear the string.
    EXPECT_EQ(manager->shopItem()->gameObject().tag(), "Untagged");
}

}  // namespace

namespace {

// The shipped asset keeps the authoring rules the counts rely on: every list ascending by stage id
// and by level wins, each stage's first reward its coins.
TEST(PiggyBankShippedConfig, ListsAscendAndStartWithCoins) {
    // Only the data directory is redirected. The resource directory keeps its default, so the
    // shipped asset is read and not kConfig.
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    platform::Engine engine(options);
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    ASSERT_NE(config, nullptr);
    std::vector<const std::vector<PiggyBankStage>*> lists{&config->stages};
    for (const auto& segment : config->segments) lists.push_back(&segment.stages);
    EXPECT_EQ(config->segments.size(), 3u);
    for (const auto* list : lists) {
        ASSERT_FALSE(list->empty());
        for (size_t i = 0; i < list->size(); ++i) {
            const PiggyBankStage& stage = (*list)[i];
            // Fatal, because the next checks dereference the primary reward.
            ASSERT_NE(stage.reward.Primary(), nullptr);
            EXPECT_EQ(stage.reward.Primary()->type, Reward::Type::Coins);
            EXPECT_GT(stage.reward.Primary()->amount, 0);
            if (i > 0) {
                // Strictly greater, so a repeated stage id fails as well as a wrong order; the
                // same goes for the wins below.
                EXPECT_GT(stage.stage, (*list)[i - 1].stage);
                EXPECT_GT(stage.requiredLevelWin, (*list)[i - 1].requiredLevelWin);
            }
        }
    }
}

}  // namespace
