/*
 * Drives the purchase manager's route step directly: a case builds a purchase context by hand,
 * passes it to RunRoute and checks the returned route number, the popup left on screen and the
 * state written. The fixture boots an engine over temporary data and resource folders, loads the
 * player record and puts the manager on a persistent object; no store takes part. Shown asks the
 * frame manager for the popup, so a loop has to clear or hide the previous one first. The record,
 * TempData flags, hooks and service instances are shared by the whole process, so TearDown puts
 * them back. The last cases call the popup operations without a route.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "shop/BlackFridayPayload.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/vip/NoAdsVipPass.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using L = IapLogicId;
using Counts = PurchaseSuccessPopup::Counts;

// Keeps each log line whatever its level, so a route that shows nothing can still be checked by
// what it logged.
class LogCapture : public platform::ILogSink {
  public:
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    // Matches a substring, so the text may stand anywhere in a line. With nothing logged the
    // answer is false.
    bool Has(std::string_view text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Grows until it is cleared. A loop that checks row by row has to empty it, or a line from an
    // earlier row would satisfy a later one.
    std::vector<std::string> lines;
};

class IAPManagerRoutesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two packages make the shortest chain for the Christmas case: after package 1 comes 2,
        // and after 2 none is left. The 49 here is the number that case expects in the
        // announcement for IAPBonus1.
        WriteResource("Configs/ChristmasIapBonusConfig.json",
                      R"({"packages":[{"id":1,"index":0,"segmentsType":[],"iapLogicId":49},)"
                      R"({"id":2,"index":1,"segmentsType":[],"iapLogicId":50}]})");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        // Made before the record is loaded, because the engine is what gets the temporary data
        // folder. The config file above is already on disk by then.
        engine = std::make_unique<platform::Engine>(options);
        GameData::Load();
        PurchaseSuccessPopup::RegisterTemplate();
        auto* host = platform::GameObject::Create("IAP");
        // The home-scene case loads other scenes while it runs. Without this the manager would be
        // destroyed along with the scene it was created in.
        platform::Object::DontDestroyOnLoad(host);
        manager = host->AddComponent<IAPManager>();
        log = std::make_shared<LogCapture>();
        platform::Debug::AddSink(log);
        // The four delegates are members whose lambdas capture this fixture. They stay subscribed
        // to process-wide hooks until TearDown takes them off.
        GameConst::OnHomeBlockInput.Add(onBlock);
        GameConst::OnHomeUnblockInput.Add(onUnblock);
        GameConst::OnChangePiggyBank.Add(onPiggy);
        GameConst::OnBuyMasterPass.Add(onPass);
    }

    // Undoes what outlives the fixture. The hooks come off first, as they write to this fixture's
    // counters and would otherwise be called by later cases after those are gone.
    void TearDown() override {
        GameConst::OnHomeBlockInput.Remove(onBlock);
        GameConst::OnHomeUnblockInput.Remove(onUnblock);
        GameConst::OnChangePiggyBank.Remove(onPiggy);
        GameConst::OnBuyMasterPass.Remove(onPass);
        platform::Debug::RemoveSink(log);
        NoAdsVipPass::SetAfterPurchaseFlow(nullptr);
        TempData::PurchasedPiggyBank = false;
        TempData::IsPauseUpdateCoinBar = false;
        // Called for its side effect: consuming the flag lowers it, so an override raised here
        // cannot reach the next case. The returned value is of no interest.
        TempData::ConsumeForceOverrideIAPCardPlacementFlag();
        engine.reset();
        GameData::Install(nullptr);
        // The manager lived in the engine that was just reset, so the static pointer is cleared
        // rather than left naming a destroyed object.
        IAPManager::Instance = nullptr;
        // The manager's Awake installed a catalogue service; the next case installs its own.
        IAPRewardCatalogService::ResetInstanceForTests();
    }

    // Creates the parent folders first, since an ofstream does not create directories and would
    // fail without a word. The stream is a temporary, so the file is flushed and closed by the end
    // of the statement.
    void WriteResource(const std::string& relative, const std::string& text) {
        const auto file = resources.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Describes a purchase whose rewards are already worked out; building it changes no record.
    // The callbacks, the pass fields and vipRecorded keep their defaults, and a case fills in
    // those it needs.
    static IAPManager::PurchaseContext Context(IapLogicId id, std::string packName = "pack") {
        IAPManager::PurchaseContext c;
        c.product.definition.id = "com.test." + std::string(IapLogicIds::Name(id));
        c.entry.productId = c.product.Id();
        c.entry.logicId = id;
        c.entry.packName = std::move(packName);
        // The amounts are held twice: as counts here, which the count popup shows, and as the
        // granted list below, which the list popup shows. The two must agree, so 500 coins, 2
        // slots and 1 gold pack stand in both.
        c.coin = 500;
        c.hole = 2;
        c.caGold = 1;
        c.granted = {Reward(Reward::Type::Coins, 500), Reward(Reward::Type::AddSlot, 2),
                     Reward(Reward::Type::CAGold, 1)};
        return c;
    }

    // The success popup on show, or null.
    PurchaseSuccessPopup* Shown() { return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>(); }

    // Declared before the engine. Members are destroyed in reverse order, so the folders outlast
    // an engine that TearDown did not get to reset.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    // Not owned: the component lives and dies with its game object.
    IAPManager* manager = nullptr;
    std::shared_ptr<LogCapture> log;
    // Hook calls since the fixture was made. A loop that checks them per row has to set them back
    // to zero itself.
    int blocks = 0, unblocks = 0, piggyChanges = 0, passBought = 0;
    // Kept as members because Remove is given the same delegate objects that Add received.
    platform::Delegate<HomeBlockInputArgs> onBlock{[this](HomeBlockInputArgs) { ++blocks; }};
    platform::Delegate<HomeUnblockInputArgs> onUnblock{[this](HomeUnblockInputArgs) { ++unblocks; }};
    platform::Delegate<ChangePiggyBankArgs> onPiggy{[this](ChangePiggyBankArgs) { ++piggyChanges; }};
    platform::Delegate<MasterPassArgs> onPass{[this](MasterPassArgs) { ++passBought; }};
};

// One product per family: the route that runs, what it leaves as card-pack placement and how it
// presents the purchase.
TEST_F(IAPManagerRoutesTest, EachFamilyTakesItsRoute) {
    // Nothing means no popup is up after the route. Count is the form with one number per kind of
    // reward, and List shows the granted rewards as they stand.
    enum class Shows { Nothing, Count, List };
    struct Case {
        IapLogicId id;
        // Copied into the context before the route runs. The CoinShower6 row sets it and still
        // expects route 13, so a recorded pass does not by itself lead to the pass route 21.
        bool vipRecorded;
        int route;
        std::string placement;  // "" leaves the placement as it was
        Shows shows;
        BigRewardType type;
        // Can differ from the context, which holds 1 gold pack in each row: the SpecialDeal and
        // NoAdsVipPass7D rows expect 0, so those routes leave the packs out of the popup.
        int32_t cardPacks;  // gold packs the count form shows
    };
    // Routes 4, 5, 6, 7, 10, 11, 18 and 19 are absent here. They depend on a stored payload, a
    // pack name or a shown version, and have cases of their own below.
    const Case cases[] = {
        {L::FailOffer1, false, 1, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::SpecialDeal, false, 2, "", Shows::Count, BigRewardType::Iap, 0},
        {L::WickedTreats2, false, 3, "", Shows::List, BigRewardType::Iap, 0},
        {L::DazzlingDrop3, false, 8, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::ValentineIapLarge, false, 9, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::SpecialDealNew, false, 12, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::CoinShower2, false, 13, "coin_shower2", Shows::Count, BigRewardType::Iap, 1},
        {L::CoinShower6, true, 13, "coin_shower6", Shows::Count, BigRewardType::Iap, 1},
        {L::BloomingGiftWhales, false, 14, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::HappyHour, false, 15, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::CardGuaranteed, false, 15, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::RecurringOneOrAll, false, 16, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::IAP1Plus1_4, false, 17, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::SummerOffer1, false, 20, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::SecretDeal, false, 20, "", Shows::Nothing, BigRewardType::Iap, 0},
        {L::NoAdsVipPass7D, true, 21, "NoAdsVipPass7D", Shows::Count, BigRewardType::Iap, 0},
        {L::NoAdBundle, false, 22, "NoAdBundle", Shows::Count, BigRewardType::Iap, 1},
        {L::RoyalBundle, false, 22, "RoyalBundle", Shows::Count, BigRewardType::Iap, 1},
        {L::_600Coin, false, 23, "_600Coin", Shows::Count, BigRewardType::Iap, 1},
        {L::MasterPass, false, 23, "MasterPass", Shows::Count, BigRewardType::Iap, 1},
        {L::ChainOffer3, false, 23, "ChainOffer3", Shows::Count, BigRewardType::Iap, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(IapLogicIds::Name(k.id)));
        // Shown would otherwise find the popup of the row before, and a row expecting Nothing
        // would fail for the wrong reason.
        FrameManager::Instance()->TurnOffAllFrames();
        // A marker no route writes. A route that leaves the placement alone must end with this
        // text, so clearing it would be noticed as well as overwriting it.
        GameData::Instance()->SetPlaceClaimCardPack("before");
        auto c = Context(k.id);
        c.vipRecorded = k.vipRecorded;
        EXPECT_EQ(manager->RunRoute(c), k.route);
        EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), k.placement.empty() ? "before" : k.placement);
        PurchaseSuccessPopup* popup = Shown();
        switch (k.shows) {
            case Shows::Nothing:
                EXPECT_EQ(popup, nullptr);
                break;
            case Shows::Count:
                // Asserted rather than expected, since the lines below dereference the popup. A
                // missing popup ends the whole case here, including the rows still to come.
                ASSERT_NE(popup, nullptr);
                ASSERT_TRUE(popup->CountForm());
                EXPECT_EQ(popup->CountForm()->coin, 500);
                EXPECT_EQ(popup->CountForm()->hole, 2);
                EXPECT_EQ(popup->CountForm()->caGold, k.cardPacks);
                EXPECT_EQ(popup->Index(), k.type);
                break;
            case Shows::List:
                ASSERT_NE(popup, nullptr);
                // An empty count form is how the list form is told apart; the rewards must then
                // equal the granted list in content and order.
                EXPECT_FALSE(popup->CountForm());
                EXPECT_EQ(popup->Rewards(), c.granted);
                break;
        }
    }
}

// Route 1 puts up no popup whose splash could finish later, so the callback has to run inside
// RunRoute. The count is read straight after the call, with no frame run in between.
TEST_F(IAPManagerRoutesTest, FailOfferRunsTheSplashCallbackAtOnce) {
    auto c = Context(L::FailOffer0);
    int splashes = 0;
    c.onFinishSplash = [&] { ++splashes; };
    EXPECT_EQ(manager->RunRoute(c), 1);
    EXPECT_EQ(splashes, 1);
}

// The logic id picks the route, and the pack name picks the pack inside it. Neither product's
// choice is visible in the return value, so it is read from the log.
TEST_F(IAPManagerRoutesTest, PackNamesPickTheOfferPack) {
    struct Case {
        IapLogicId id;
        std::string packName;
        std::string logged;
    };
    // Among the spring names, those ending in 2 and 8 give the second pack, while 1, a letter and
    // an empty name fall back to the first. For the starter pack "medium" wins over "big" when
    // both occur, and capitals do not match: "starter_Medium_Big" ends up as the small pack.
    const Case cases[] = {
        {L::SpringGiftIap, "spring_gift_2", "purchase complete SecondPack"},
        {L::SpringGiftIap, "spring_gift_8", "purchase complete SecondPack"},
        {L::SpringGiftIap, "spring_gift_1", "purchase complete FirstPack"},
        {L::SpringGiftIap, "spring_gift_b", "purchase complete FirstPack"},
        {L::SpringGiftIap, "", "purchase complete FirstPack"},
        // Without a session the starter pack grants the pack the product stands for, by its name.
        {L::StarterPack, "starter_big_medium", "package starterpackmedium"},
        {L::StarterPack, "starter_big", "package starterpackbig"},
        {L::StarterPack, "starter_Medium_Big", "package starterpacksmall1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.packName);
        // Several rows expect the same text, so lines of the previous row must not be left to
        // match.
        log->lines.clear();
        auto c = Context(k.id, k.packName);
        EXPECT_EQ(manager->RunRoute(c), k.id == L::SpringGiftIap ? 10 : 11);
        // On failure the last logged line is printed. The empty check comes first because back()
        // on an empty vector is undefined.
        EXPECT_TRUE(log->Has(k.logged)) << (log->lines.empty() ? "" : log->lines.back());
    }
}

// Route 5 shows a popup in each row; the stored payload decides its form. A deal with purchases
// left gets the reward list plus a follow-up action, a finished one gets the plain counts.
TEST_F(IAPManagerRoutesTest, BlackFridayShowsTheFollowUpOnlyWhileTheDealIsNotFinished) {
    struct Case {
        IapLogicId id;
        bool stored;
        int32_t massiveBought, streakBought;
        bool followUp;
    };
    // Each deal is judged by its own counter. The streak deal at 2 still follows up although the
    // massive count is also 2, and at 3 it is finished although the massive count is 0. With no
    // payload stored there is no follow-up.
    const Case cases[] = {
        {L::BFMassiveDeal, true, 0, 0, true},   {L::BFMassiveDeal, true, 2, 0, false},
        {L::BFStreakDeal2, true, 2, 2, true},   {L::BFStreakDeal2, true, 0, 3, false},
        {L::BFStreakDeal1, false, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(IapLogicIds::Name(k.id)) + " " + std::to_string(k.massiveBought) + "/" +
                     std::to_string(k.streakBought));
        FrameManager::Instance()->TurnOffAllFrames();
        // Drops the payload an earlier row saved. Without this the last row, which stores none,
        // would run against the finished streak deal before it.
        EventService::ResetPayload(EventIds::BlackFriday);
        if (k.stored) {
            auto payload = std::make_shared<BlackFridayPayload>();
            payload->blackFridayDealBoughtCount = k.massiveBought;
            payload->samePriceBiggerPrizeBoughtCount = k.streakBought;
            EventService::SavePayload(EventIds::BlackFriday, payload);
        }
        auto c = Context(k.id);
        EXPECT_EQ(manager->RunRoute(c), 5);
        PurchaseSuccessPopup* popup = Shown();
        ASSERT_NE(popup, nullptr);
        if (k.followUp) {
            // The list form with the deal popup as follow-up (which comes with its offer: none opens).
            EXPECT_EQ(popup->Rewards(), c.granted);
            EXPECT_TRUE(popup->OverrideCoin());
            ASSERT_TRUE(popup->ActionOnFinishSplash());
            popup->ActionOnFinishSplash()();
        } else {
            // The short count form: no card packs even though the entry granted one.
            ASSERT_TRUE(popup->CountForm());
            EXPECT_EQ(popup->CountForm()->caGold, 0);
            EXPECT_EQ(popup->CountForm()->coin, 500);
        }
    }
}

// Three purchases run against one session of two packages. The payload is fetched again after each
// route, so the checks see the stored progress and not the object built here.
TEST_F(IAPManagerRoutesTest, ChristmasBonusMovesToTheNextPackageAndClosesWhenNoneIsLeft) {
    auto payload = std::make_shared<ChristmasIapBonusPayload>();
    payload->startedSession = true;
    // The session starts on package 1, so the first purchase has a successor in the config and the
    // second has none.
    payload->currentPackageId = 1;
    // The session runs well past the test's clock: no new package is taken in its last seconds.
    payload->endEventUnixTime = 4102444800;
    EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
    // One "product id/logic id number" text per announcement, so the order and the arguments can
    // both be checked afterwards.
    std::vector<std::string> announced;
    platform::Delegate<PurchasedIapBonusArgs&> onBonus{
        [&](PurchasedIapBonusArgs& args) { announced.push_back(args.ProductId + "/" + std::to_string(static_cast<int>(args.IapLogicId))); }};
    GameConst::OnPurchasedIapBonus.Add(onBonus);

    // Package 1 is noted as bought and 2 becomes current. The session stays open because a package
    // is left.
    auto first = Context(L::IAPBonus1);
    EXPECT_EQ(manager->RunRoute(first), 6);
    auto stored = ChristmasIapService::FindIapBonusPayload();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->purchased, std::vector<int32_t>{1});
    EXPECT_EQ(stored->currentPackageId, 2);
    EXPECT_FALSE(stored->endedSession);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->CountForm()->caGold, 0);  // the Christmas form shows no card packs

    // Nothing follows package 2, so the current id becomes -1 and the session is marked both
    // closed and ended.
    auto second = Context(L::IAPBonus2);
    EXPECT_EQ(manager->RunRoute(second), 6);
    stored = ChristmasIapService::FindIapBonusPayload();
    EXPECT_EQ(stored->purchased, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(stored->currentPackageId, -1);
    EXPECT_TRUE(stored->isClosedSession);
    EXPECT_TRUE(stored->endedSession);
    EXPECT_TRUE(log->Has("christmas_iap: bonus: close the event (package non available - iap)"));

    // Once ended, a further bonus pack records nothing but is still presented and announced.
    auto third = Context(L::IAPBonus1);
    EXPECT_EQ(manager->RunRoute(third), 6);
    EXPECT_EQ(ChristmasIapService::FindIapBonusPayload()->purchased.size(), 2u);
    GameConst::OnPurchasedIapBonus.Remove(onBonus);
    // One more than the two purchases recorded: the announcement does not depend on the session
    // still being open.
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced.front(), first.product.Id() + "/49");
}

// Route 7 runs in both halves, and what differs is whether a bank payload is stored. The first
// half leaves no trace, so the second starts from clean counters and flags.
TEST_F(IAPManagerRoutesTest, PiggyBankCountsOnePurchaseAndNeedsItsPayload) {
    auto none = Context(L::PiggyBank1, "piggy_a");
    EXPECT_EQ(manager->RunRoute(none), 7);
    // No bank to unlock: nothing grants the purchase, so it is undone for the store.
    EXPECT_TRUE(none.nothingToGrant);
    EXPECT_TRUE(none.grantedBy.empty());
    EXPECT_FALSE(TempData::PurchasedPiggyBank);
    EXPECT_EQ(piggyChanges, 0);
    EXPECT_FALSE(PiggyBankService::IsPiggyBankPurchased());

    // Starts at 2 so that a single purchase has to read 3. A route that set the count to 1 or
    // added it twice would show.
    auto payload = std::make_shared<PiggyBankPayload>();
    payload->iAPBoughtCount = 2;
    PiggyBankService::SavePayLoad(payload);
    auto c = Context(L::PiggyBank2, "piggy_b");
    EXPECT_EQ(manager->RunRoute(c), 7);
    EXPECT_FALSE(c.nothingToGrant);
    EXPECT_EQ(c.grantedBy, "the piggy bank's stage claims");  // the claims pay it, not the purchase
    EventPayloadStorage::ResetCache(EventIds::PiggyBank);  // read back what was stored
    auto stored = PiggyBankService::FindPayload();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->iAPBoughtCount, 3);
    EXPECT_EQ(stored->iapName, "piggy_b");
    EXPECT_TRUE(TempData::PurchasedPiggyBank);
    EXPECT_TRUE(PiggyBankService::IsPiggyBankPurchased());
    // The total over both halves, so the attempt without a bank raised no change.
    EXPECT_EQ(piggyChanges, 1);
    EXPECT_EQ(Shown(), nullptr);  // the bank's own popup, not the manager's
}

// Each kit family picks its popup art by the version last shown to the player: 1 gives DoorToDoor
// or DroneShipping, 0 gives MagicSpell or ArcaneSupply. The rewards shown are the same list either
// way.
TEST_F(IAPManagerRoutesTest, LevelKitsSwapTheArtByTheirLastShownVersion) {
    struct Case {
        IapLogicId id;
        int32_t version;
        int route;
        BigRewardType type;
    };
    const Case cases[] = {
        {L::HardLevelKit1, 1, 18, BigRewardType::DoorToDoor},
        {L::HardLevelKit4, 0, 18, BigRewardType::MagicSpell},
        {L::SuperHardLevelKit2, 1, 19, BigRewardType::DroneShipping},
        {L::SuperHardLevelKit3, 0, 19, BigRewardType::ArcaneSupply},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(IapLogicIds::Name(k.id)) + " v" + std::to_string(k.version));
        FrameManager::Instance()->TurnOffAllFrames();
        // Both families get the row's version, so a row need not say which of the two settings its
        // route reads.
        GameData::Instance()->SetLastShowHardLevelKitUIVer(k.version);
        GameData::Instance()->SetLastShowSuperHardLevelKitUIVer(k.version);
        auto c = Context(k.id);
        EXPECT_EQ(manager->RunRoute(c), k.route);
        PurchaseSuccessPopup* popup = Shown();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Index(), k.type);
        EXPECT_EQ(popup->Rewards(), c.granted);
        // Each family stamps its own purchase date. The time of day is dropped before comparing,
        // since the route stamps the current moment.
        const platform::DateTime bought = k.route == 18 ? GameData::Instance()->LastBuyHardLevelKitDate()
                                                        : GameData::Instance()->LastBuySuperHardLevelKitDate();
        EXPECT_EQ(bought.Date(), platform::DateTime::Today());
    }
}

// The info popup follows the coin flight; on the home scene input stays blocked in between.
TEST_F(IAPManagerRoutesTest, VipPassPackBlocksInputOnlyWithCoinsOnHome) {
    // The scene builders are empty, as the scene's name is what the rows vary. The home object is
    // made by hand below.
    platform::SceneManager::RegisterScene("Home", [] {});
    platform::SceneManager::RegisterScene("Gameplay", [] {});
    struct Case {
        std::string scene;
        int32_t coin;
        int blocksOnHide;
    };
    // Blocking takes both conditions: 500 coins on Home blocks once, Home without coins does not,
    // and neither does Gameplay with 500 coins.
    const Case cases[] = {{"Home", 500, 1}, {"Home", 0, 0}, {"Gameplay", 500, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene + " " + std::to_string(k.coin));
        platform::SceneManager::LoadScene(k.scene);
        // Gives the scene load frames to take effect before the home object is created.
        engine->RunFrames(2);
        // Made in each row, also for Gameplay. A row without a block therefore shows that the
        // scene counts and not merely the presence of a home frame.
        auto* home = platform::GameObject::Create("home")->AddComponent<HomeFrame>();
        blocks = unblocks = 0;
        auto c = Context(L::NoAdsVipPass1D);
        c.vipRecorded = true;
        c.coin = k.coin;
        int hides = 0, splashes = 0;
        c.onHide = [&] { ++hides; };
        c.onFinishSplash = [&] { ++splashes; };
        EXPECT_EQ(manager->RunRoute(c), 21);
        PurchaseSuccessPopup* popup = Shown();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->CountForm()->noAds, 0);
        EXPECT_EQ(popup->CountForm()->caGold, 0);
        // Instant hiding skips the animation, so the hide callback and the block can be checked on
        // the next lines without running frames.
        popup->Hide(nullptr, /*instant=*/true);
        EXPECT_EQ(hides, 1);
        EXPECT_EQ(blocks, k.blocksOnHide);
        EXPECT_EQ(unblocks, 0);  // without coins the info follows at once and no block was taken
        ASSERT_TRUE(popup->ActionOnFinishSplash());
        popup->ActionOnFinishSplash()();
        EXPECT_EQ(splashes, 1);
        EXPECT_EQ(unblocks, k.blocksOnHide);  // the info action releases what the hide took
        // Removes this row's home frame at once, so the next row does not start with two of them.
        platform::Object::DestroyImmediate(&home->gameObject());
    }
}

// With the override raised, the route keeps the placement the player already had and lowers the
// flag. The same context run a second time then writes its own placement, as the coin pack
// normally does.
TEST_F(IAPManagerRoutesTest, CardPlacementOverrideIsOneShot) {
    GameData::Instance()->SetPlaceClaimCardPack("level_reward");
    TempData::RiseForceOverrideIAPCardPlacementFlag();
    auto c = Context(L::_1800Coin);
    EXPECT_EQ(manager->RunRoute(c), 23);
    EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), "level_reward");
    // Reading the flag also lowers it. A false here means the route had consumed it already, so
    // the second run below is not helped by this check.
    EXPECT_FALSE(TempData::ConsumeForceOverrideIAPCardPlacementFlag());
    EXPECT_EQ(manager->RunRoute(c), 23);
    EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), "_1800Coin");
}

// The payload says the premium pass is already bought. Route 4 must then leave the 100 coins of
// the resolution ungranted, raise no pass event and show no popup.
TEST_F(IAPManagerRoutesTest, SecondPassProductShowsAndGrantsNothing) {
    // The context holds a plain pointer to this local, so it has to stay alive until RunRoute
    // returns.
    MasterPassPayload payload;
    payload.purchasePremiumPass = true;
    auto c = Context(L::MasterPassUltimate);
    c.isPassProduct = true;
    c.passPayload = &payload;
    c.resolution.Rewards = {Reward(Reward::Type::Coins, 100)};
    // Raised beforehand to show that the route lowers it even when it grants nothing; otherwise
    // the pause would outlast the purchase.
    TempData::IsPauseUpdateCoinBar = true;
    const int32_t coins = GameData::Instance()->Coin();
    EXPECT_EQ(manager->RunRoute(c), 4);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_EQ(GameData::Instance()->Coin(), coins);
    EXPECT_EQ(passBought, 0);
    EXPECT_EQ(Shown(), nullptr);
}

// ---- the popup operations ----

TEST_F(IAPManagerRoutesTest, CountPopupHiddenCallbackFollowsTheCoins) {
    // The coin amount picks which callback runs when the popup hides. With 100 coins the hide
    // callback runs and the splash one waits for its action; with 0 coins the splash callback runs
    // and the hide one is skipped.
    struct Case {
        int32_t coin;
        bool withHide, withSplash;
        int hidesOnHide, splashesOnHide;
    };
    // The last two rows leave out the callback that would have run. The other one does not step in
    // for it, so nothing is called.
    const Case cases[] = {
        {100, true, true, 1, 0}, {0, true, true, 0, 1}, {100, false, true, 0, 0}, {0, true, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.coin) + (k.withHide ? " hide" : "") + (k.withSplash ? " splash" : ""));
        int hides = 0, splashes = 0;
        // Left empty unless the row asks for them, so the popup is also given functions that must
        // not be called.
        std::function<void()> onHide, onSplash;
        if (k.withHide) onHide = [&] { ++hides; };
        if (k.withSplash) onSplash = [&] { ++splashes; };
        // The counts other than the coins run from 1 to 15 without a repeat, so two swapped
        // arguments would show in the comparison. The reward type sits between 13 and 14 and is
        // not part of the counts.
        PurchaseSuccessPopup* popup = manager->ShowPurchaseSuccessPopup(
            1, k.coin, 2, 3, 4, 5, 6, onHide, onSplash, 7, 8, 9, 10, 11, 12, 13, BigRewardType::ChainOffer, 14, 15);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(*popup->CountForm(), (Counts{1, k.coin, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        EXPECT_EQ(popup->Index(), BigRewardType::ChainOffer);
        EXPECT_EQ(static_cast<bool>(popup->ActionOnFinishSplash()), k.withSplash);
        popup->Hide(nullptr, /*instant=*/true);
        EXPECT_EQ(hides, k.hidesOnHide);
        EXPECT_EQ(splashes, k.splashesOnHide);
    }
}

// The instance handle takes the first count popup and holds it while that object exists. Later
// popups do not replace it, whichever count form opens them.
TEST_F(IAPManagerRoutesTest, InstanceKeepsTheFirstCountPopupUntilItIsDestroyed) {
    auto* list = manager->ShowPurchaseSuccessPopup(std::vector<Reward>{Reward(Reward::Type::Coins, 5)}, nullptr, false);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(manager->PurchaseSuccessPopupInstance);  // the list form never stores it

    auto* first = manager->ShowPurchaseSuccessPopup(0, 1, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0,
                                                    BigRewardType::Iap, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->PurchaseSuccessPopupInstance.Get(), first);
    // Opened while the first popup still exists, so the handle must go on naming the first.
    manager->ShowPurchaseSuccessPopupDele(BigRewardType::Iap, 0, 2, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0,
                                          0, 0);
    EXPECT_EQ(manager->PurchaseSuccessPopupInstance.Get(), first);

    // Destroyed, not hidden: the handle reads as empty once its object is gone, and the next count
    // popup may then take the place.
    platform::Object::DestroyImmediate(&first->gameObject());
    EXPECT_FALSE(manager->PurchaseSuccessPopupInstance);
    auto* next = manager->ShowPurchaseSuccessPopup(0, 3, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0,
                                                   BigRewardType::Iap, 0, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(manager->PurchaseSuccessPopupInstance.Get(), next);
}

// Checks where the shorter calls put their arguments in the full set of sixteen counts, and what
// they fill in for the rest.
TEST_F(IAPManagerRoutesTest, ShortFormsFillTheirFixedArguments) {
    manager->ShowPurchaseSuccessPopupDele(BigRewardType::PiggyBank, 1, 2, 3, 4, 5, 6, 7, nullptr, nullptr, 8, 9, 10,
                                          11, 12, 13, 14);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(*Shown()->CountForm(), (Counts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 0}));
    EXPECT_EQ(Shown()->Index(), BigRewardType::PiggyBank);
    // Takes the popup down so that Shown cannot hand back this one for the Christmas form checked
    // next.
    FrameManager::Instance()->TurnOffAllFrames();

    // The Christmas form takes six counts. They land from the second place on, with 0 before them
    // and nine zeros after, and the type is fixed to Iap.
    manager->ShowPurchaseChristmasIap(2, 3, 4, 5, 6, 7, nullptr, nullptr);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(*Shown()->CountForm(), (Counts{0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Shown()->Index(), BigRewardType::Iap);
    FrameManager::Instance()->TurnOffAllFrames();

    // The list form holds no coins here and still runs its callback on hiding. The callback is not
    // kept as a splash action, which stays empty.
    int hidden = 0;
    auto* list = manager->ShowPurchaseSuccessPopup(std::vector<Reward>{Reward(Reward::Type::Clean, 2)},
                                                   [&] { ++hidden; }, true);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->CountForm());
    EXPECT_TRUE(list->OverrideCoin());
    EXPECT_FALSE(list->ActionOnFinishSplash());
    list->Hide(nullptr, /*instant=*/true);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
