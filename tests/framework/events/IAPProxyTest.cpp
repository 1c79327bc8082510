/*
 * Runs the purchase grants of IAPProxy against a real player record and real card data and reads
 * back what changed. A grant travels from the proxy through the functions wired at boot to the
 * record or the card collection, and it can also be seen as a resource event or, for card packs,
 * as a message on the bus. SetUp builds the engine on a temporary directory, loads the record and
 * then wires the grants; TearDown takes this apart again because most of the state is static.
 * State() condenses the record into one string, so that a test can show that nothing moved by
 * comparing it before and after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "events/cards/CardPackEarnedEvent.h"
#include "platform/bus/Bus.h"
#include "framework/events/IAPProxy.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/record/CardPackType.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GameDataRecords.h"
#include "player_data/record/ResourceEvents.h"
#include "support/TempDir.h"

namespace {

// A loaded player record and card data on a fresh device store; the earn events are kept.
class IAPProxyTest : public ::testing::Test {
  protected:
    // The engine comes first, with its data directory set, so that the record loaded next belongs
    // to the temporary store and not to an earlier test.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        CardData::Reset();
        GameData::Load();
        TempData::IsPauseUpdateCoinBar = false;
        ResourceEvents::OnResource.Add(onResource);
        // The grants reach the record and the card collection through the boot's wiring.
        wiring::Cores();
    }
    void TearDown() override {
        wiring::UnwireCores();
        // The delegate captures the fixture, while the event is static and lives on. It has to be
        // taken off before the fixture object is destroyed.
        ResourceEvents::OnResource.Remove(onResource);
        TempData::IsPauseUpdateCoinBar = false;
        GameData::Install(nullptr);
        engine.reset();
        CardData::Reset();
        CardConfig::ForgetConfig();
        CardAlbumSaveService::Forget();
    }

    // Valid only between Load in SetUp and Install(nullptr) in TearDown, as it dereferences the
    // current instance.
    GameData& Record() { return *GameData::Instance(); }
    // Sums over type values 0 to 9, which is wider than the seven kinds granted in these tests, so
    // a pack filed under a neighbouring type would still change the total.
    static int32_t WaitingPacks() {
        int32_t total = 0;
        for (int32_t type = 0; type <= 9; ++type) total += CardData::WaitingCount(static_cast<CardPackType>(type));
        return total;
    }
    // What a reader of the record sees: coins, unlimited-heart minutes, the three boosters and
    // the card packs waiting to be opened.
    std::string State() {
        std::string text = "coins " + std::to_string(Record().Coin()) + " infi " +
                           std::to_string(Record()._infiHeartDuration) + " slot " +
                           std::to_string(Record().GetCount(BoosterType::AddSlot)) + " clean " +
                           std::to_string(Record().GetCount(BoosterType::Clean)) + " box " +
                           std::to_string(Record().GetCount(BoosterType::MagicBox)) + " packs " +
                           std::to_string(WaitingPacks());
        return text;
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    // Built without a popup delegate; the popup test relies on this for its error case.
    IAPProxy proxy;
    std::vector<ResourceEvent> earned;
    // Kept as a member so that TearDown can remove the same delegate that SetUp added. Events that
    // are not earnings are dropped, so earned holds grants only.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        if (e.earn) earned.push_back(e);
    }};
};

TEST_F(IAPProxyTest, ANonPositiveAmountChangesNothingNotEvenTheCoinBarFlag) {
    const std::string before = State();
    platform::ScopedLogCapture log;
    // Zero is the boundary, -1 the ordinary negative and INT32_MIN the extreme, which has no
    // positive counterpart in 32 bits.
    for (const int32_t amount : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(amount);
        // The flag is passed as true on purpose. If it were set before the amount is checked, the
        // coin bar would stay paused for a grant that never happens.
        proxy.AddCoin(amount, "shop_screen", "reward", true);
        proxy.AddHeartBonus(amount, "shop_screen", "reward");
        proxy.AddHole(amount, "shop_screen", "reward");
        proxy.AddClean(amount, "shop_screen", "reward");
        proxy.AddBasket(amount, "shop_screen", "reward");
        proxy.AddBronzeCard(amount, "reward");
        proxy.AddEmerald(amount, "reward");
        proxy.AddSilver(amount, "reward");
        proxy.AddAmethyst(amount, "reward");
        proxy.AddRuby(amount, "reward");
        proxy.AddGoldCard(amount, "reward");
        proxy.AddRainbowCard(amount, "reward");
    }
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_TRUE(earned.empty());
    // Ignored without a word: the card model would log an error for a pack of 0.
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

TEST_F(IAPProxyTest, EachGrantReachesItsOwnResourceWithPlacementAndReasonInTheirPlaces) {
    struct Row {
        const char* name;
        std::function<void(const IAPProxy&)> grant;
        std::function<int32_t(GameData&)> read;
        const char* earnName;  // the earn event's resource name
    };
    // The placement and the reason are different strings in every row, so a grant that swapped
    // them would fail below.
    const std::vector<Row> rows = {
        {"coins", [](const IAPProxy& p) { p.AddCoin(7, "placement", "why", false); },
         [](GameData& r) { return r.Coin(); }, nullptr},
        {"unlimited-heart minutes", [](const IAPProxy& p) { p.AddHeartBonus(7, "placement", "why"); },
         [](GameData& r) { return r._infiHeartDuration; }, "infi_heart"},
        {"AddSlot", [](const IAPProxy& p) { p.AddHole(7, "placement", "why"); },
         [](GameData& r) { return r.GetCount(BoosterType::AddSlot); }, nullptr},
        {"Clean", [](const IAPProxy& p) { p.AddClean(7, "placement", "why"); },
         [](GameData& r) { return r.GetCount(BoosterType::Clean); }, nullptr},
        {"MagicBox", [](const IAPProxy& p) { p.AddBasket(7, "placement", "why"); },
         [](GameData& r) { return r.GetCount(BoosterType::MagicBox); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t heartsBefore = Record().Heart();
        std::vector<int32_t> before;
        // Every resource is read before the grant, not only the row's own. Afterwards the
        // difference must be 7 for the row under test and 0 for the other four, which catches a
        // grant that reaches the wrong booster.
        for (const Row& any : rows) before.push_back(any.read(Record()));
        earned.clear();
        row.grant(proxy);
        // Its own resource grew by the amount and no other one moved.
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].read(Record()) - before[i], &rows[i] == &row ? 7 : 0) << rows[i].name;
        EXPECT_EQ(Record().Heart(), heartsBefore) << "hearts are not unlimited-heart time";
        // A fatal check, because back() on an empty vector is undefined.
        ASSERT_FALSE(earned.empty());
        EXPECT_EQ(earned.back().amount, 7);
        EXPECT_EQ(earned.back().placement, "placement");
        EXPECT_EQ(earned.back().reason, "why");
        // A row with a null earnName leaves the event's name unchecked; amount, placement and
        // reason are compared for all rows.
        if (row.earnName) {
            EXPECT_EQ(earned.back().name, row.earnName);
        }
    }
}

// The flag starts out false. Going to true and back to false shows that the argument is assigned
// each time, not merely able to switch the flag on.
TEST_F(IAPProxyTest, CoinsSetTheCoinBarFlagToTheAskedValue) {
    proxy.AddCoin(5, "shop_screen", "reward", true);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    proxy.AddCoin(5, "shop_screen", "reward", false);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
}

TEST_F(IAPProxyTest, EveryCardPackKindWaitsToOpenAndCountsForTheStampCard) {
    const std::vector<std::pair<std::function<void(const IAPProxy&)>, CardPackType>> rows = {
        {[](const IAPProxy& p) { p.AddBronzeCard(2, "reward"); }, CardPackType::Bronze},
        {[](const IAPProxy& p) { p.AddEmerald(2, "reward"); }, CardPackType::Emerald},
        {[](const IAPProxy& p) { p.AddSilver(2, "reward"); }, CardPackType::Silver},
        {[](const IAPProxy& p) { p.AddAmethyst(2, "reward"); }, CardPackType::Amethyst},
        {[](const IAPProxy& p) { p.AddRuby(2, "reward"); }, CardPackType::Ruby},
        {[](const IAPProxy& p) { p.AddGoldCard(2, "reward"); }, CardPackType::Gold},
        {[](const IAPProxy& p) { p.AddRainbowCard(2, "reward"); }, CardPackType::Rainbow},
    };
    // Keeps a copy of each message it hears. The list is cleared before each grant, so the first
    // entry belongs to the kind being tested.
    struct Heard : platform::IListener<CardPackEarnedEvent> {
        void React(const CardPackEarnedEvent& m) override { messages.push_back(m); }
        std::vector<CardPackEarnedEvent> messages;
    } heard;
    platform::Bus::Subscribe<CardPackEarnedEvent>(&heard);
    for (const auto& [grant, kind] : rows) {
        SCOPED_TRACE(static_cast<int>(kind));
        const int32_t before = CardData::WaitingCount(kind);
        heard.messages.clear();
        grant(proxy);
        EXPECT_EQ(CardData::WaitingCount(kind), before + 2);
        // Two packs are granted but one message is expected: it is sent per grant, not per pack.
        // It is looked for right after the call, so it has to be delivered within the grant.
        ASSERT_EQ(heard.messages.size(), 1u);
        EXPECT_EQ(heard.messages[0].ResolvedType, kind);
        EXPECT_EQ(heard.messages[0].Reason, "reward");
        EXPECT_TRUE(heard.messages[0].ParticipatesInStampCard);
        EXPECT_TRUE(heard.messages[0].ShowStampCardPopup);
    }
    platform::Bus::Unsubscribe<CardPackEarnedEvent>(&heard);
}

TEST_F(IAPProxyTest, TheSuccessPopupGoesThroughTheDelegateAndIsAnErrorWithoutOne) {
    std::vector<int32_t> shown;
    // The popup takes seven counts, then two callbacks, then seven pack counts. The lambda stores
    // only the fourteen numbers, in the order of its parameters.
    const IAPProxy withPopup(nullptr, [&](BigRewardType, int32_t noAds, int32_t coin, int32_t infiHeart,
                                          int32_t hole, int32_t clean, int32_t basket, int32_t heartBonus,
                                          std::function<void()>, std::function<void()>, int32_t bronze,
                                          int32_t emerald, int32_t silver, int32_t amethyst, int32_t ruby,
                                          int32_t gold, int32_t rainbow) {
        shown = {noAds, coin, infiHeart, hole, clean, basket, heartBonus, bronze, emerald, silver, amethyst,
                 ruby, gold, rainbow};
    });
    // Every number is different, so two arguments passed on in the wrong order would show up in
    // the comparison.
    withPopup.ShowPurchaseSuccessPopup(BigRewardType{}, 1, 2, 3, 4, 5, 6, 7, nullptr, nullptr, 8, 9, 10, 11, 12,
                                       13, 14);
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    platform::ScopedLogCapture log;
    // Without a delegate the call must end in a logged error; calling an empty std::function would
    // throw instead.
    proxy.ShowPurchaseSuccessPopup(BigRewardType{}, 0, 1, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "no success popup"));
}

// The grants are the boot's: unwired, a grant changes nothing, holds no coin bar and says so.
TEST_F(IAPProxyTest, WithoutTheWiringAGrantChangesNothingAndLogsAnError) {
    // TearDown calls this again, so unwiring has to tolerate a second call.
    wiring::UnwireCores();
    const std::string before = State();
    platform::ScopedLogCapture log;
    // One coin grant and one card grant, because they end in different stores. Each must report
    // the missing wiring itself, which makes the two errors counted below.
    proxy.AddCoin(5, "shop_screen", "reward", true);
    proxy.AddGoldCard(1, "reward");
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_TRUE(earned.empty());
    EXPECT_EQ(log->Count(platform::LogType::Error), 2);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "no grants wired"));
}

}  // namespace
