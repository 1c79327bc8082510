/*
 * Drives the Black Friday popups and the follow-up step against a stored payload whose bought
 * counts decide which packs are locked, open or collected. Popups are pushed through FrameManager,
 * show the current count, and raise it on a purchase or a free collection. The follow-up step
 * grants a free pack that was earned but not collected by the end of the deal. One test takes the
 * whole store route, from purchase through presentation to the reopened popup, and the last checks
 * the reward icon widget on its own. The fixture needs the backend ready before it creates the
 * payload, and clears the shared state afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/black_friday/BlackFridayDealPopups.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/black_friday/BlackFridaySteps.h"
#include "shop/offers/same_price_bigger_prize/OnlyRewardPick.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "platform/services/store/ProductCatalog.h"
#include "framework/events/CommonHook.h"
#include "shop/support/StoreRoad.h"
#include <filesystem>
#include <fstream>
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/LockButtonContainer.h"

namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;
using State = LockButtonState;

// The shown part of a lock button: its state as a player sees it.
State Seen(const LockButtonContainer& button) {
    // The tick is tested first, so a button that shows both parts counts as completed. A part that
    // is not assigned counts as not shown.
    if (button.tick && button.tick->activeSelf()) return State::Completed;
    if (button.unlockedButton && button.unlockedButton->gameObject().activeSelf()) return State::Unlocked;
    return State::Locked;
}

// A started Black Friday payload, a player record and the deal popups' templates.
class BlackFridayDealsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(1'795'000'000));
        std::filesystem::create_directories(resources.path());
        // Written before the engine is created, so the catalogue is there from startup. The
        // product id is the one the store route test buys.
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [
            {"id": "puzzle.tanglory.mirthwind.bfmassivedeal", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"}]})";
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // The popup types are registered before any test pushes them.
        BlackFridayDealPopup::RegisterTemplate();
        PurchaseSuccessPopup::RegisterTemplate();
        backend_test::RunUntilReady(*engine);
        // Startup events are dropped, so ShownPacks sees only what a test's own popups report.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // Has to come before the first use of Payload(), which dereferences whatever FindPayload
        // returns.
        BlackFridayService::InitPayload();
        Payload().startedSession = true;
        BlackFridayService::SavePayload();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        road.Stop();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        EventPayloadStorage::ResetCache(EventIds::BlackFriday);
        BlackFridayService::ResetState();
        // Collecting the free pack sets this flag, and being global it would carry over into the
        // next test.
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Looks the payload up on each call and does not keep a pointer, so after a cache reset a test
    // reads what was really saved.
    BlackFridayPayload& Payload() { return *BlackFridayService::FindPayload(); }
    int32_t Coins() { return GameData::Instance()->Coin(); }
    // Pack names in the order the show events were recorded, so comparing with a list checks order
    // and repeats as well as content.
    static std::vector<std::string> ShownPacks() {
        std::vector<std::string> packs;
        for (const auto& show : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : show.parameters)
                if (p.name == "pack_name") packs.push_back(std::get<std::string>(p.value));
        return packs;
    }
    template <class Popup>
    Popup* Push() {
        return FrameManager::Instance()->Push<Popup>();
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    struct Host : platform::Behaviour {};
    Host* host = nullptr;
    test::StoreRoad road;
    platform::ScopedLogCapture log;
};

TEST_F(BlackFridayDealsTest, TheMassiveDealsButtonsFollowTheBoughtCount) {
    struct Row {
        int32_t bought;
        State massive, free;
        bool reported;  // "iap_show" "blackfriday1plus1"
    };
    // A count of 0 offers the paid pack, 1 opens the free one and 2 completes both. A count beyond
    // 2, here 5, must look the same as 2. The show event is expected only while the paid pack can
    // still be bought.
    const Row rows[] = {
        {0, State::Unlocked, State::Locked, true},
        {1, State::Completed, State::Unlocked, false},
        {2, State::Completed, State::Completed, false},
        {5, State::Completed, State::Completed, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bought);
        // Records pile up across pushes, so without this the later rows would still see the event
        // of the first.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Payload().blackFridayDealBoughtCount = row.bought;
        BlackFridayDealPopup* popup = Push<BlackFridayDealPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Seen(*popup->btnMassiveDeal), row.massive);
        EXPECT_EQ(Seen(*popup->btnFreeDeal), row.free);
        EXPECT_EQ(ShownPacks(), row.reported ? std::vector<std::string>{"blackfriday1plus1"} : std::vector<std::string>{});
        popup->OnClose();
        // Gives the closing popup time to go away before the next row pushes a new one.
        engine->RunFrames(30);
    }
}

TEST_F(BlackFridayDealsTest, ThePurchaseUnlocksTheFreePackWhichIsCollectedOnce) {
    BlackFridayDealPopup* popup = Push<BlackFridayDealPopup>();
    int purchases = 0, closes = 0;
    // The first callback runs on close and the last on a purchase. Separate counters show that
    // each fires only for its own event.
    popup->Init([&] { ++closes; }, false, [&] { ++purchases; });
    popup->PurchaseSuccess(platform::StoreProduct{});
    EXPECT_EQ(Payload().blackFridayDealBoughtCount, 1);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(closes, 0) << "a purchase is not a close";

    // The purchase route pushes it again with the animated unlock; the opener's close stays.
    popup = Push<BlackFridayDealPopup>();
    popup->Init(true, nullptr);
    EXPECT_EQ(Seen(*popup->btnFreeDeal), State::Unlocked);
    const int32_t coins = Coins();
    popup->OnFreeDeal();
    // The coins are in the record as soon as the call returns, without waiting for the
    // presentation that is then showing.
    EXPECT_EQ(Coins(), coins + 2000);
    EXPECT_EQ(Payload().blackFridayDealBoughtCount, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    ASSERT_NE(FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>(), nullptr);
    // A second tap (or a tap once collected) grants nothing.
    popup->OnFreeDeal();
    EXPECT_EQ(Coins(), coins + 2000);
    EXPECT_EQ(Payload().blackFridayDealBoughtCount, 2);
    // The follow-up has nothing left to grant either.
    auto* followUp = platform::ScriptableObject::CreateInstance<BlackFridayDealFollowUpStepSO>();
    // Puts the last seen time at the end of the deal, where the step would be due, so the refusal
    // below comes from the count of 2 and not from the time.
    Payload().lastLoginUnixTime = Payload().endBlackFridayDealUnixTime;
    EXPECT_FALSE(followUp->OnCanExecute());
}

// An opener (the out-of-coin chain) waits on the deal's close; a purchase through the store road
// reopens the popup after the presentation, and closing that one must still run the opener's close.
TEST_F(BlackFridayDealsTest, TheChainStillEndsAfterAPurchaseReopenedThePopup) {
    // Links the bought product to the massive deal's logic, which is how a purchase through the
    // store reaches the payload's count.
    IAPRewardCatalogSO::Entry entry;
    entry.productId = "puzzle.tanglory.mirthwind.bfmassivedeal";
    entry.logicId = IapLogicId::BFMassiveDeal;
    entry.rewards = {{Reward::Type::Coins, 500}};
    entry.packName = "blackfriday1plus1";
    // At home, where the presentation's coins fly and its end reopens the deal.
    platform::SceneManager::RegisterScene("Home", [] {});
    platform::SceneManager::LoadScene("Home");
    engine->RunFrames(2);
    road.Start(*engine, {entry});
    int ends = 0;
    BlackFridayDealPopup* opened = Push<BlackFridayDealPopup>();
    ASSERT_NE(opened, nullptr);
    opened->Init([&] { ++ends; }, false, nullptr);
    road.Buy(*engine, entry.productId);
    auto* presentation = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_TRUE(presentation);
    // The close is sent only once the presentation says it is waiting for a tap. The limit of 600
    // makes a stuck presentation fail the test and not hang it.
    ASSERT_TRUE(engine->RunUntil([presentation] { return presentation->IsWaitingForTap(); }, 600));
    presentation->TryClose();
    BlackFridayDealPopup* popup = nullptr;
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            // Looked up again because the purchase route pushes the deal itself, so the earlier
            // pointer need not be the popup now showing.
            popup = FrameManager::Instance()->CheckShowingFrame<BlackFridayDealPopup>();
            return popup != nullptr;
        },
        600));
    // Neither the purchase nor the reopening counts as a close, so the opener is still waiting at
    // this point.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Seen(*popup->btnFreeDeal), State::Unlocked) << "the purchase was counted";
    popup->OnClose();
    EXPECT_EQ(ends, 1);
}

TEST_F(BlackFridayDealsTest, TheFollowUpGrantsAnUncollectedPackFromTenSecondsBeforeTheEnd) {
    auto* step = platform::ScriptableObject::CreateInstance<BlackFridayDealFollowUpStepSO>();
    Payload().blackFridayDealBoughtCount = 1;
    const int64_t end = Payload().endBlackFridayDealUnixTime;
    struct Row {
        int64_t lastSeen;
        bool runs;
    };
    // At end - 11 the last seen time plus ten seconds is still one second short of the end; at end
    // - 10 it reaches it. An hour past the end still qualifies, so a player who comes back late
    // gets the pack.
    for (const Row& row : {Row{end - 11, false}, Row{end - 10, true}, Row{end + 3600, true}}) {
        Payload().lastLoginUnixTime = row.lastSeen;
        EXPECT_EQ(step->OnCanExecute(), row.runs) << row.lastSeen - end;
    }
    // The last seen time is still an hour past the end from the final row, so only the count of 0
    // can refuse here.
    Payload().blackFridayDealBoughtCount = 0;
    EXPECT_FALSE(step->OnCanExecute()) << "nothing bought";

    Payload().blackFridayDealBoughtCount = 1;
    ASSERT_TRUE(step->OnCanExecute());
    const int32_t coins = Coins();
    bool done = false;
    // The step and the flag are passed as parameters because the lambda is a temporary that is
    // gone after this statement, while the coroutine goes on running. Captures would dangle;
    // parameters live in the coroutine's frame, and the flag they refer to outlives the wait
    // below.
    host->StartCoroutine([](BlackFridayDealFollowUpStepSO* s, bool& end) -> platform::Routine {
        co_await s->OnExecute();
        end = true;
    }(step, done));
    engine->RunFrames(2);
    // The pack is granted before the presentation is closed, so leaving during the presentation
    // does not lose it.
    EXPECT_EQ(Coins(), coins + 2000);
    EXPECT_EQ(Payload().blackFridayDealBoughtCount, 2);
    // The step waits for the presentation to close.
    auto* presentation = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_TRUE(presentation);
    EXPECT_FALSE(done);
    ASSERT_TRUE(engine->RunUntil([presentation] { return presentation->IsWaitingForTap(); }, 600));
    presentation->TryClose();
    ASSERT_TRUE(engine->RunUntil([&] { return done; }, 600));
    // Saved, not only cached.
    EventPayloadStorage::ResetCache(EventIds::BlackFriday);
    // The cache was just emptied, so this count comes from storage.
    EXPECT_EQ(Payload().blackFridayDealBoughtCount, 2);
    EXPECT_TRUE(log->Contains("black_friday_free"));
    EXPECT_FALSE(step->OnCanExecute());
}

TEST_F(BlackFridayDealsTest, TheStreakDealsPacksUnlockInOrderAndTheThirdEndsTheChain) {
    const State L = State::Locked, U = State::Unlocked, C = State::Completed;
    struct Row {
        int32_t bought;
        State packs[3];
        std::vector<std::string> reported;
    };
    // A count of n completes the first n packs and opens the next. Reports start at the pack that
    // can be bought and run to the third, so a count of 1 gives streakdeal2 and streakdeal3. With
    // everything bought, the third is still reported.
    const Row rows[] = {
        {0, {U, L, L}, {"streakdeal1", "streakdeal2", "streakdeal3"}},
        {1, {C, U, L}, {"streakdeal2", "streakdeal3"}},
        {2, {C, C, U}, {"streakdeal3"}},
        {3, {C, C, C}, {"streakdeal3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bought);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Payload().samePriceBiggerPrizeBoughtCount = row.bought;
        SamePriceBiggerPrizePopup* popup = Push<SamePriceBiggerPrizePopup>();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Seen(*popup->btnStreakDeals[i]), row.packs[i]) << i;
        // The show events are 0.1 s apart.
        engine->RunSeconds(0.5);
        EXPECT_EQ(ShownPacks(), row.reported);
        popup->OnClose();
        engine->RunFrames(30);
    }

    // Three purchases from a chain's popup: the close action runs at once after the third only.
    Payload().samePriceBiggerPrizeBoughtCount = 0;
    int closes = 0;
    for (int bought = 1; bought <= 3; ++bought) {
        SamePriceBiggerPrizePopup* popup = Push<SamePriceBiggerPrizePopup>();
        // Only the first popup is given the close action. The later ones are pushed without Init,
        // so its single call after the third purchase shows that it is kept from one push to the
        // next.
        if (bought == 1) popup->Init([&] { ++closes; }, false, nullptr);
        popup->PurchaseSuccess(platform::StoreProduct{});
        EXPECT_EQ(closes, bought == 3 ? 1 : 0) << bought;
        engine->RunFrames(30);
    }
    // No count is set by hand here: the three purchases raised it from 0 to 3, and a newly pushed
    // popup must show that.
    SamePriceBiggerPrizePopup* popup = Push<SamePriceBiggerPrizePopup>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Seen(*popup->btnStreakDeals[i]), C) << i;
}

TEST(OnlyRewardPickTest, TheIconOfTheTypeWithItsAmount) {
    platform::EngineOptions options;
    // Declared before the engine, so the folder is still there when the engine is destroyed at the
    // end of the test.
    test::TempDir dir;
    options.dataDir = dir.path();
    platform::Engine engine(options);
    auto* pick = platform::GameObject::Create("Pick")->AddComponent<OnlyRewardPick>();
    pick->isSettingText = true;
    platform::Text* texts[5] = {};
    // Addresses of the widget's own icon fields, so one index reaches both an icon and its text.
    // The order is coin, hammer, scissors, broom, heart, and the rows refer to it by number.
    platform::Ref<platform::GameObject>* icons[5] = {&pick->coinIcon, &pick->hammerIcon, &pick->scissorIcon,
                                                     &pick->broomIcon, &pick->heartIcon};
    for (int i = 0; i < 5; ++i) {
        platform::GameObject* icon = platform::GameObject::Create("Icon" + std::to_string(i));
        // The text sits on the icon's own object, and that is where the widget finds it, as no
        // text is assigned to it directly.
        texts[i] = icon->AddComponent<platform::Text>();
        *icons[i] = icon;
    }
    struct Row {
        Reward reward;
        int icon;  // index in icons, -1 none
        const char* text;
    };
    // Coins are a plain number and boosters get an x in front. Heart time is in minutes and leaves
    // out a part that is zero: 90 gives 1h30m, 120 gives 2h and 45 gives 45m. Zero minutes still
    // shows the heart, but with empty text.
    const Row rows[] = {
        {{Reward::Type::Coins, 2000}, 0, "2000"},  {{Reward::Type::AddSlot, 2}, 1, "x2"},
        {{Reward::Type::MagicBox, 3}, 2, "x3"},    {{Reward::Type::Clean, 1}, 3, "x1"},
        {{Reward::Type::HeartTime, 90}, 4, "1h30m"}, {{Reward::Type::HeartTime, 120}, 4, "2h"},
        {{Reward::Type::HeartTime, 45}, 4, "45m"}, {{Reward::Type::HeartTime, 0}, 4, ""},
        {{Reward::Type::NoAd, 1}, -1, nullptr},
    };
    for (const Row& row : rows) {
        // Packs type and amount into one number for the failure message; heart time, type 1, with
        // 90 reads as 1090.
        SCOPED_TRACE(static_cast<int>(row.reward.type) * 1000 + row.reward.amount);
        // Old text is planted so that the zero-minute row proves the text is really cleared and
        // not just left untouched.
        texts[4]->SetText("stale");
        pick->UpdateDisplay(row.reward);
        // Checks all five icons each time, so the one shown for the previous row must be hidden
        // again. With -1 no index matches, and the row expects none to be active.
        for (int i = 0; i < 5; ++i) EXPECT_EQ((*icons[i])->activeSelf(), i == row.icon) << i;
        if (row.icon >= 0) {
            EXPECT_EQ(texts[row.icon]->text(), row.text);
        }
    }
}

}  // namespace
