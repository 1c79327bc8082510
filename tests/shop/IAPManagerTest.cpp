/*
 * Runs purchases end to end: an embedded store sells a small catalogue, its completions are
 * forwarded to the manager, and cases check the player record, the store's unconfirmed list, the
 * events sent and the manager's reports. Buy is the usual way in, starting a purchase and running
 * the engine until a report arrives. Launch, Stop, ShutDown and Relaunch split a run so that a
 * case can restart over the same data folder. A granted purchase is credited and entered in the
 * ledger, offered to handlers or a route, confirmed to the store and then announced. Much of this
 * state is static, so Clean clears it around each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IAPProxy.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ProductCatalog.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "shop/support/WriteSnapshots.h"
#include "support/TempDir.h"

namespace {

using T = Reward::Type;

// These ids are repeated as plain text in the JSON written by WriteProductCatalog. An id changed
// here has to be changed there too, or the store no longer sells the product.
constexpr const char* kCoin = "puzzle.tanglory.mirthwind.coin600";
constexpr const char* kNoAds = "puzzle.tanglory.mirthwind.puzzle.noads";
constexpr const char* kNoAdsBundle = "puzzle.tanglory.mirthwind.puzzle.noadsbundle";
constexpr const char* kBundle = "puzzle.tanglory.mirthwind.beginnerbundle";
constexpr const char* kShower = "puzzle.tanglory.mirthwind.coinshower1";
constexpr const char* kVip = "puzzle.tanglory.mirthwind.noadsvippass7d";
constexpr const char* kOrphan = "puzzle.tanglory.mirthwind.orphan";  // sold, but not in the reward catalogue

// Keeps errors and exceptions and drops the rest, so a check for no errors is not upset by
// ordinary log lines.
class LogCapture : public platform::ILogSink {
  public:
    void Write(platform::LogType type, std::string_view message) override {
        if (type == platform::LogType::Error || type == platform::LogType::Exception)
            errors.emplace_back(message);
    }
    std::vector<std::string> errors;
};

// Builds one reward catalogue entry. The rewards are taken by value and moved in, and the product
// does not remove ads unless the caller says so.
IAPRewardCatalogSO::Entry Entry(const char* productId, IapLogicId logicId, std::vector<Reward> rewards,
                                const char* packName, bool removeAds = false) {
    IAPRewardCatalogSO::Entry entry;
    entry.productId = productId;
    entry.logicId = logicId;
    entry.rewards = std::move(rewards);
    entry.packName = packName;
    entry.removeAds = removeAds;
    return entry;
}

// A player record, the embedded store selling a small catalogue, a reward catalogue, and the
// manager created as the scene creates it. The store's answers reach the manager as the store
// listener forwards them; every report is kept.
class IAPManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // The managers' event switches, cycle counters and purchase grants come through the boot's wiring.
        wiring::Cores();
        WriteProductCatalog();
        // The remote value 70 is the percentage of the price reported as revenue: 1.99 becomes
        // about 1.393 in the purchase event checked below.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "af_net_IAP_android", "Type": 0, "DefaultValue": "70"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Clean();
        catalog = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        // The coin pack mixes cases on purpose: a second coin amount, a heart bonus and event
        // tokens. The grant takes the first amount per type, so it gives 600 coins and not 650.
        // kOrphan has no entry, which makes it the unknown product.
        catalog->entries = {
            Entry(kCoin, IapLogicId::_600Coin,
                  {{T::Coins, 600},
                   {T::Coins, 50},
                   {T::HeartTime, 30},
                   {T::CASilver, 1},
                   {T::HeartBonus, 5},
                   {T::RvTicket, 2},
                   {T::Event, 9, "tokens"}},
                  "coin_600"),
            Entry(kNoAds, IapLogicId::NoAd, {}, "no_ads", true),
            Entry(kNoAdsBundle, IapLogicId::NoAdBundle, {{T::Coins, 100}}, "no_ads_bundle", true),
            Entry(kBundle, IapLogicId::BeginnerBundle, {{T::Coins, 200}}, "beginner_bundle"),
            Entry(kShower, IapLogicId::CoinShower1, {{T::Coins, 300}}, "coin_shower_1"),
            Entry(kVip, IapLogicId::NoAdsVipPass7D, {{T::Coins, 70}}, "no_ads_vip_pass_7d"),
        };
        // A replacement for the coin pack's rewards that starts switched off. It has no effect
        // until a case turns it on with SetChangeEntry.
        catalog->entryRewardChanges = {{IapLogicId::_600Coin, false, {{T::Coins, 100}, {T::Coins, 20}}}};
        platform::Services::EmbeddedAnalytics().SetReady(true);
        Launch();
        // Notes the placement under which currency was earned; spending and other resources are
        // passed over. It is added after the launch, so what happens while starting is not in the
        // list.
        earn = [this](const ResourceEvent& e) {
            if (e.earn && e.type == ResourceType::currency) coinPlacements.push_back(e.placement);
        };
        ResourceEvents::OnResource.Add(earn);
    }
    // The sink exists only in cases that called CaptureLogs, hence the check. ShutDown comes last
    // because it drops the record and the engine.
    void TearDown() override {
        wiring::UnwireFoundation();
        wiring::UnwireCores();
        ResourceEvents::OnResource.Remove(earn);
        if (logs) platform::Debug::RemoveSink(logs);
        ShutDown();
    }
    // Ends the run: the manager, the record, the event stores and the engine, then the statics.
    void ShutDown() {
        // Stop comes first: it reaches the store through the services and destroys the manager's
        // object, so the engine must still be there.
        Stop();
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        engine.reset();
        Clean();
    }
    // Clears statics that resetting the engine leaves behind. Several cases compare the sent
    // events or cloud requests with an exact list, which works only if each run starts with empty
    // ones.
    void Clean() {
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        RuzIRE::ClearSentEvents();
        CloudSyncService::ClearRequests();
    }

    // Writes both files the shop reads from the resource folder. It has to run before the launch,
    // which loads the product catalogue to start the store.
    void WriteProductCatalog() {
        // A chain offer whose paid stage sells the coin pack under its second product id; a free
        // stage naming the same id comes first and must be passed over.
        std::filesystem::create_directories(resources.path() / "Configs");
        // Stage 2 pays 300 coins in one chest and 30 coins plus 10 of type 1 in another, 330 coins
        // together. The chest between them has no reward list and must be passed over.
        std::ofstream(resources.path() / "Configs" / "ChainOfferConfig.json")
            << R"({"LoopStart": 1, "Stages": [
            {"Id": 1, "ChainOfferType": 0, "IAPProductId": "puzzle.tanglory.mirthwind.coin600",
             "RewardInfo": [{"chestType": 0, "rewards": [{"type": 0, "amount": 999}]}]},
            {"Id": 2, "ChainOfferType": 1, "IAPProductId": "puzzle.tanglory.mirthwind.chainoffer1",
             "IAPProductId2": "puzzle.tanglory.mirthwind.coin600",
             "RewardInfo": [{"chestType": 0, "rewards": [{"type": 0, "amount": 300}]}, {"chestType": 0},
                            {"chestType": 2, "rewards": [{"type": 0, "amount": 30}, {"type": 1, "amount": 10}]}]}]})";
        // Seven products, the number the fetch case looks for in the log. The two no-ads products
        // are non-consumable, so the store can report them as owned later.
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [
            {"id": "puzzle.tanglory.mirthwind.coin600", "type": "Consumable", "googlePrice": "1.99", "applePrice": "1.99"},
            {"id": "puzzle.tanglory.mirthwind.puzzle.noads", "type": "NonConsumable", "googlePrice": "2.99", "applePrice": "2.99"},
            {"id": "puzzle.tanglory.mirthwind.puzzle.noadsbundle", "type": "NonConsumable", "googlePrice": "4.99", "applePrice": "4.99"},
            {"id": "puzzle.tanglory.mirthwind.beginnerbundle", "type": "Consumable", "googlePrice": "1.99", "applePrice": "1.99"},
            {"id": "puzzle.tanglory.mirthwind.coinshower1", "type": "Consumable", "googlePrice": "0.99", "applePrice": "0.99"},
            {"id": "puzzle.tanglory.mirthwind.noadsvippass7d", "type": "Consumable", "googlePrice": "3.99", "applePrice": "3.99"},
            {"id": "puzzle.tanglory.mirthwind.orphan", "type": "Consumable", "googlePrice": "0.99", "applePrice": "0.99"}]})";
    }

    // The manager made as the scene makes it (fields set before it wakes), and the store started
    // with the catalogue. With forward false the test hands completions over itself.
    void Launch(bool forward = true) {
        {
            // The scope holds back the component's waking until the catalogue is assigned. It
            // closes before the store is started, so the manager is awake by the time products
            // arrive.
            platform::ConstructionScope scope;
            manager = platform::GameObject::Create("IAP")->AddComponent<IAPManager>();
            manager->rewardCatalogSO = catalog;
        }
        platform::IStoreService& store = platform::Services::Store();
        // The product is recorded first, so the hook and the manager's callbacks can read
        // delivered.back() as the purchase at hand. The forward argument is fixed for the launch,
        // while the forwarding member can be switched in the middle of a run.
        completed = [this, forward](const platform::StoreProduct& product) {
            delivered.push_back(product);
            if (beforeDelivery) beforeDelivery();
            if (forward && forwarding && manager) manager->OnPurchaseComplete(product);
        };
        fetched = [this](const std::vector<platform::StoreProduct>& products) {
            if (manager) manager->OnProductsFetched(products);
        };
        // Subscribed before the store starts. A purchase left over from the previous run is
        // delivered during the start and would be missed by a later listener.
        store.PurchaseCompleted().Add(completed);
        store.ProductsFetched().Add(fetched);
        processed = [this](const IAPManager::PurchaseReport& report) { reports.push_back(report); };
        IAPManager::PurchaseProcessed.Add(processed);
        store.Initialize(platform::ProductCatalog::LoadDefault().Definitions());
        // The purchase events go through the analytics bridge, which holds them until it is ready.
        backend_test::RunUntilReady(*engine);
        // Gives the store frames to deliver what an earlier run left, so reports are complete when
        // Launch returns.
        engine->RunFrames(3);
    }
    // Removes the delegate objects that Launch added and then destroys the manager. The pointer is
    // cleared afterwards, and the store callbacks check it before using it.
    void Stop() {
        IAPManager::PurchaseProcessed.Remove(processed);
        platform::IStoreService& store = platform::Services::Store();
        store.PurchaseCompleted().Remove(completed);
        store.ProductsFetched().Remove(fetched);
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = nullptr;
    }
    // A new run on the same device: a new engine over the same data directory, the stored record.
    // beforeLaunch runs once the record is loaded, before the store delivers anything.
    // The no-ads pass with its 7-day pack sold as kVip.
    static void InstallVipPassConfig() {
        auto* config = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        // The sold pack sits at index 1, the number VipPassPack returns after the purchase. Pack 0
        // keeps its defaults, so a result of 0 would point to the wrong pack.
        config->packs.resize(2);
        config->packs[1].days = 7;
        config->packs[1].logicId = IapLogicId::NoAdsVipPass7D;
        config->packs[1].productId = kVip;
        NoAdsVipPass::SetConfig(config);
    }
    void Relaunch(bool forward = true, const std::function<void()>& beforeLaunch = {}) {
        ShutDown();
        reports.clear();
        delivered.clear();
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "af_net_IAP_android", "Type": 0, "DefaultValue": "70"})");
        // Loaded from disk and not carried over in memory, so a case sees what the previous run
        // really saved.
        GameData::Load();
        // A fresh catalogue for the new engine, filled from relaunchEntries. The reward change of
        // the first launch is not carried over.
        catalog = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        catalog->entries = relaunchEntries;
        if (beforeLaunch) beforeLaunch();
        Launch(forward);
    }
    // What the reward catalogue holds after a relaunch. A case that expects another product to be
    // delivered again has to replace this list first, or that product is unknown.
    std::vector<IAPRewardCatalogSO::Entry> relaunchEntries = {
        Entry(kCoin, IapLogicId::_600Coin, {{T::Coins, 600}}, "coin_600")};
    // Called with each completion before the manager gets it (the store has written it by then).
    std::function<void()> beforeDelivery;

    // The player signs in on a second phone and gets this phone's record as the cloud holds it:
    // the second phone's store has never sold anything.
    void SignInOnAnotherPhone() {
        // Taken before ShutDown, which drops the record it is read from.
        const std::string record = Data().ToJson();
        ShutDown();
        reports.clear();
        delivered.clear();
        // An empty folder, so this store starts with no purchases and no numbering of its own.
        otherPhone = std::make_unique<test::TempDir>();
        engine = test::EngineWithTable(
            otherPhone->path(), resources.path(),
            R"({"VariableName": "af_net_IAP_android", "Type": 0, "DefaultValue": "70"})");
        // Puts the record where Load looks for it, so it comes in through the ordinary loading
        // path and brings its ledger along.
        GameData::SetString(GameData::Key, record);
        GameData::Load();
        catalog = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        catalog->entries = {Entry(kCoin, IapLogicId::_600Coin, {{T::Coins, 600}}, "coin_600")};
        Launch();
    }

    // Returns a reference into the reports, which a later purchase may invalidate when the vector
    // grows. Cases that buy again copy the report first.
    const IAPManager::PurchaseReport& Buy(const std::string& productId) {
        const size_t before = reports.size();
        platform::Services::Store().InitiatePurchase(productId);
        engine->RunUntil([&] { return reports.size() > before; }, 10);
        // On a timeout the failure is noted and an empty report is added, so the reference
        // returned is valid and the caller's own checks can go on.
        if (reports.size() == before) {
            ADD_FAILURE() << "no report for " << productId;
            reports.emplace_back();
        }
        return reports.back();
    }
    // Looked up on each call, since a relaunch or a sign-in replaces the record. A reference kept
    // across either would dangle.
    GameData& Data() { return *GameData::Instance(); }
    // Transactions the store still holds as paid but not confirmed, which it delivers again at a
    // later launch.
    std::vector<std::string> Unconfirmed() {
        return platform::Services::EmbeddedStore().UnconfirmedTransactions();
    }
    static bool Has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    // Kept for the whole case. Relaunch opens the same folder again, so the record and the store's
    // purchase file survive like files on a device.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<test::TempDir> otherPhone;
    std::unique_ptr<platform::Engine> engine;
    IAPRewardCatalogSO* catalog = nullptr;
    IAPManager* manager = nullptr;
    platform::Delegate<const platform::StoreProduct&> completed;
    platform::Delegate<const std::vector<platform::StoreProduct>&> fetched;
    platform::Delegate<const IAPManager::PurchaseReport&> processed;
    std::vector<platform::StoreProduct> delivered;
    std::vector<IAPManager::PurchaseReport> reports;
    // Set to false to hold completions back. They are still recorded in delivered, and the case
    // hands them to the manager when it is ready.
    bool forwarding = true;
    platform::Delegate<const ResourceEvent&> earn;
    std::vector<std::string> coinPlacements;
    std::shared_ptr<LogCapture> logs;
    // Starts listening from this point, so errors logged earlier are not counted. TearDown takes
    // the sink off.
    void CaptureLogs() {
        logs = std::make_shared<LogCapture>();
        platform::Debug::AddSink(logs);
    }
};

// Writes a reward as its type number, an x and its amount, so 600 coins read "0x600". That is
// decimal text and not a hexadecimal number.
std::vector<std::string> Texts(const std::vector<Reward>& rewards) {
    std::vector<std::string> out;
    for (const Reward& r : rewards)
        out.push_back(std::to_string(static_cast<int>(r.type)) + "x" + std::to_string(r.amount));
    return out;
}

// Turns a text, whole or real value into text so that one comparison serves them. Reals get six
// decimals from to_string, so the expected price has to be made the same way. A missing name gives
// "(absent)".
std::string ParameterText(const platform::AnalyticsRecord& record, const std::string& name) {
    for (const auto& p : record.parameters) {
        if (p.name != name) continue;
        if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
        if (const auto* number = std::get_if<int64_t>(&p.value)) return std::to_string(*number);
        if (const auto* real = std::get_if<double>(&p.value)) return std::to_string(*real);
    }
    return "(absent)";
}

// ---------------------------------------------------------------------------- the pipeline

TEST_F(IAPManagerTest, ANewPurchaseGrantsSavesRunsTheHandlersThenConfirmsAndRaisesSucceededLast) {
    // Below the 5 that the heart bonus fills up to, so the moment it is applied can be seen. The
    // bonus raises 3 to 5 and not to 8.
    Data()._heart = 3;
    const int32_t coins = Data().Coin();
    std::vector<std::string> trace;
    // Puts into one text how far the pipeline has come when a callback runs: coins, hearts,
    // ledger, store confirmation and cloud requests. Comparing the text then checks the order of
    // the steps.
    const auto state = [&] {
        const std::string& txn = delivered.back().transactionId;
        return std::string(" coins+") + std::to_string(Data().Coin() - coins) + " hearts " +
               std::to_string(Data().Heart()) + (Data().IsIapTransactionProcessed(txn) ? " ledger" : " -") +
               (Has(Unconfirmed(), txn) ? " unconfirmed" : " confirmed") + " cloud " +
               std::to_string(CloudSyncService::Requests().size());
    };
    // Returning false leaves the purchase to its route. Taking it over would make the report's
    // route 0 and fail the range check below.
    const CommonHook::HandleIAPProcessDelegate handler = [&](const std::string& id, const IAPProxy& proxy) {
        trace.push_back("handler " + id + state() + (proxy._showPurchaseSuccessPopup ? " popup" : ""));
        return false;
    };
    CommonHook::IAP::RegisterOnIAPProcess(handler);
    const platform::Delegate<const platform::StoreProduct&> succeeded = [&](const platform::StoreProduct& p) {
        trace.push_back("succeeded " + p.Id() + state());
    };
    IAPManager::PurchaseSucceeded.Add(succeeded);
    const IAPManager::PurchaseReport report = Buy(kCoin);
    IAPManager::PurchaseSucceeded.Remove(succeeded);

    // Handlers run after the coins and the ledger entry but before the heart bonus, the
    // confirmation and the cloud request. Confirming only after the grant matters: until then the
    // store keeps the purchase and can deliver it again.
    EXPECT_EQ(trace,
              (std::vector<std::string>{
                  std::string("handler ") + kCoin + " coins+600 hearts 3 ledger unconfirmed cloud 0 popup",
                  std::string("succeeded ") + kCoin + " coins+600 hearts 5 ledger confirmed cloud 1",
              }));
    EXPECT_EQ(report.outcome, "granted");
    EXPECT_EQ(report.transactionId, delivered.back().transactionId);
    // Real routes are numbered 1 to 23. The pipeline reports 0 when a handler took the purchase
    // over and -1 for an unknown product.
    EXPECT_GE(report.route, 1);
    EXPECT_LE(report.route, 23);
    // The first amount of each type, in presentation order; no heart bonus, no event tokens.
    EXPECT_EQ(Texts(report.granted), (std::vector<std::string>{"0x600", "1x30", "13x1", "23x2"}));
    EXPECT_EQ(Data().RvTicket(), 2);
    EXPECT_EQ(Metricove::Data().IAPCount, 1);

    ASSERT_EQ(RuzIRE::SentAppsflyerEvents(), std::vector<std::string>{"af_purchase"});
    // 1.99 x (70 / 100 in single precision), written with a point and every digit it needs.
    EXPECT_EQ(RuzIRE::SentAppsflyerValues()[0],
              (std::map<std::string, std::string>{{"af_currency", "USD"},
                                                  {"af_revenue", "1.3929999762773513"},
                                                  {"af_quantity", "1"},
                                                  {"product_id", kCoin}}));
    const auto& firebase = RuzIRE::SentFirebaseEvents();
    // The no-ads event belongs to products that remove ads, so a coin pack must send the package
    // event alone.
    EXPECT_TRUE(Has(firebase, "ev_package_success"));
    EXPECT_FALSE(Has(firebase, "ev_no_ads_success"));
    const auto iap = platform::Services::EmbeddedAnalytics().Events("iap_purchase");
    ASSERT_EQ(iap.size(), 1u);
    EXPECT_EQ(ParameterText(iap[0], "pack_name"), "coin_600");
    EXPECT_EQ(ParameterText(iap[0], "currency"), "USD");
    // The full price, unlike the revenue event above, which carries 70 percent of it.
    EXPECT_EQ(ParameterText(iap[0], "price"), std::to_string(1.99));
}

// The rows run in order on one record, and each setup stays in force. By the third row the change
// is still switched on, which is what shows that the chain stage goes before it.
TEST_F(IAPManagerTest, OneRewardSourceIsUsedPassOverChainStageOverSwitchedChangeOverEntry) {
    struct Row {
        const char* name;
        std::function<void()> setup;
        int32_t coins;
        std::vector<std::string> granted;
    };
    // The sources replace one another and do not add up. The change gives 100 + 20 = 120 coins and
    // none of the entry's other rewards; the stage gives 300 + 30 = 330. Both sum repeated types,
    // while the entry takes the first amount.
    const std::vector<Row> rows = {
        {"the entry: first amount of each type", [] {}, 600, {"0x600", "1x30", "13x1", "23x2"}},
        {"a switched-on change: its sums",
         [&] { catalog->SetChangeEntry(IapLogicId::_600Coin, true); },
         120,
         {"0x120"}},
        {"a paid chain stage selling it as its second product: the stage's rewards, change ignored",
         [] { ChainOfferService::GetPayLoad(); },
         330,
         {"0x330", "1x10"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.setup();
        const int32_t before = Data().Coin();
        const IAPManager::PurchaseReport report = Buy(kCoin);
        EXPECT_EQ(report.outcome, "granted");
        EXPECT_EQ(Data().Coin() - before, row.coins);
        EXPECT_EQ(Texts(report.granted), row.granted);
    }
}

// A bundle or coin shower credits its coins under its own placement and leaves that in force. The
// next purchase of another kind has to bring back the placement that stood before, or its coins
// would be credited to the bundle.
TEST_F(IAPManagerTest, TheEarnPlacementOfABundleOrCoinShowerIsUndoneForTheNextOtherPurchase) {
    // A step buys a product, or ("set") sets the placement as a buy button does.
    struct Step {
        // A product id to buy, or the word "set". In a "set" step no purchase is made, and the
        // step's placement is simply assigned.
        const char* product;
        ResourceEarnPlacement after;
        const char* coinsCreditedTo;  // the placement of that purchase's coins
    };
    struct Row {
        const char* name;
        ResourceEarnPlacement start;
        std::vector<Step> steps;
        const char* claimPlacement;
    };
    using P = ResourceEarnPlacement;
    // The third row is the exception to undoing: a placement set after the bundle is newer than
    // the remembered one and must win. In the fourth the earn placement stays put, yet the card
    // packs still open under NoAdBundle.
    const std::vector<Row> rows = {
        {"bundle, then a coin pack",
         P::home_screen,
         {{kBundle, P::BeginnerBundle, "BeginnerBundle"}, {kCoin, P::home_screen, "home_screen"}},
         "BeginnerBundle"},
        {"coin shower, then a coin pack",
         P::revive_screen,
         {{kShower, P::coin_shower1, "coin_shower1"}, {kCoin, P::revive_screen, "revive_screen"}},
         "coin_shower1"},
        {"set between: the cache is cleared",
         P::home_screen,
         {{kBundle, P::BeginnerBundle, "BeginnerBundle"},
          {"set", P::more_booster, ""},
          {kCoin, P::more_booster, "more_booster"}},
         "BeginnerBundle"},
        {"the no-ads bundle keeps the placement",
         P::shop_screen,
         {{kNoAdsBundle, P::shop_screen, "shop_screen"}, {kCoin, P::shop_screen, "shop_screen"}},
         "NoAdBundle"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Setting the placement also drops what an earlier row had remembered, so each row begins
        // afresh.
        Metricove::Data().SetResourceEarnPlacement(row.start);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(step.product);
            if (std::string_view(step.product) == "set") {
                Metricove::Data().SetResourceEarnPlacement(step.after);
                continue;
            }
            // Emptied before each purchase, so the first entry afterwards is the placement of this
            // purchase's coins.
            coinPlacements.clear();
            EXPECT_EQ(Buy(step.product).outcome, "granted");
            EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, step.after);
            ASSERT_FALSE(coinPlacements.empty());
            EXPECT_EQ(coinPlacements.front(), step.coinsCreditedTo);
            // Where its card packs open (a later pack's route sets its own).
            if (&step == &row.steps.front()) {
                // Checked after the first step, because the coin pack bought later writes its own
                // claim placement over it.
                EXPECT_EQ(Data().PlaceClaimCardPack(), row.claimPlacement);
            }
        }
    }
}

// The 70 coins are credited to the pack's name and not to the home screen set before. The single
// entry in the list also shows that they were credited once.
TEST_F(IAPManagerTest, ANoAdsPassPackIsCreditedUnderItsPackNameAndRecorded) {
    InstallVipPassConfig();
    Metricove::Data().SetResourceEarnPlacement(ResourceEarnPlacement::home_screen);
    EXPECT_EQ(Buy(kVip).outcome, "granted");
    // Drops the static pass configuration so that later cases do not inherit it. The checks below
    // read the player record and do not need it.
    NoAdsVipPass::ResetState();
    EXPECT_EQ(coinPlacements, std::vector<std::string>{"no_ads_vip_pass_7d"});
    EXPECT_EQ(Data().VipPassPack(), 1);
    EXPECT_EQ(Data().VipPassPurchaseCount(), 1);
}

// ------------------------------------------------------------------------- faults mended

// A kill right after any write of a no-ads pass purchase (the store's numbering, the store's
// keeping of the paid purchase, each save of the record, the store's confirmation): the next
// launch, on what that kill left on disk, ends with the pack's coins and its pass recorded once,
// the transaction in the ledger and nothing left unconfirmed. The pass used to be saved after the
// grant and its ledger entry, so a kill in between lost the pass for good.
TEST_F(IAPManagerTest, AKillAtAnyWriteOfAPassPurchaseLeavesAllOfItOrNoneAndTheStoreDeliversTheRest) {
    InstallVipPassConfig();
    // The relaunches have to sell the pass pack, as the store may deliver it again and the default
    // list knows just the coin pack.
    relaunchEntries = {Entry(kVip, IapLogicId::NoAdsVipPass7D, {{T::Coins, 70}}, "no_ads_vip_pass_7d")};
    const int32_t coins = Data().Coin();
    std::vector<test::WriteSnapshots::Disk> disks;
    std::string transaction;
    {
        test::WriteSnapshots snapshots(data.path(), *engine->Store());
        // Runs when the store has written the paid purchase and the manager has not yet been
        // called, which is the state after a kill between the two.
        beforeDelivery = [&] { snapshots.Take("the store kept the paid purchase"); };
        platform::Services::Store().InitiatePurchase(kVip);
        // Taken straight after the purchase is started: a transaction number exists, but no
        // payment does.
        snapshots.Take("the store numbered the transaction");
        engine->RunUntil([&] { return !reports.empty(); }, 10);
        beforeDelivery = nullptr;
        snapshots.Stop();
        snapshots.Take("the store confirmed the purchase");
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].outcome, "granted");
        transaction = reports[0].transactionId;
        disks = snapshots.Disks();
        // The copies outlive the helper only as long as their folder does: relaunch from each now.
        for (const auto& disk : disks) {
            SCOPED_TRACE(disk.label);
            const platform::JsonDocument saved = disk.Record();
            // The saved slot 2 is the pack that VipPassPack reports as 1, the only pack set up for
            // this case.
            const bool passSaved = saved.value("vipPassSlot", 0) == 2;
            const bool coinsSaved = saved.value("coin", 0) == coins + 70;
            // On disk: all of it with the transaction marked, or none of it and the store still
            // holding the purchase.
            if (disk.Granted(transaction)) {
                EXPECT_TRUE(passSaved && coinsSaved) << saved.dump();
            } else {
                // Without the ledger mark neither half may be on disk. Coins or a pass saved alone
                // would be granted a second time when the store delivers the purchase again.
                EXPECT_FALSE(passSaved || coinsSaved) << saved.dump();
                // The copy made before payment is left out, since the store owes the player
                // nothing at that point.
                if (disk.label != "the store numbered the transaction") {
                    EXPECT_TRUE(disk.StoreRedelivers(transaction));
                }
            }
            if (disk.label == "the store numbered the transaction") continue;  // no payment yet

            // The next launch on it.
            ShutDown();
            // The folder is replaced only after ShutDown, so the ended run has let go of it. The
            // copy then stands in for what the kill left behind.
            std::filesystem::remove_all(data.path());
            std::filesystem::copy(disk.dir, data.path(), std::filesystem::copy_options::recursive);
            // The pass configuration is installed before the store starts, because the purchase
            // may be delivered again during the launch and needs it to record the pass.
            Relaunch(true, InstallVipPassConfig);
            // The same total from each copy, measured from the coins before the purchase: a kill
            // before the grant is made up by the new delivery, and one after it adds nothing.
            EXPECT_EQ(Data().Coin(), coins + 70);
            EXPECT_EQ(Data().VipPassPack(), 1);
            EXPECT_EQ(Data().VipPassPurchaseCount(), 1);
            EXPECT_TRUE(Data().IsIapTransactionProcessed(transaction));
            EXPECT_TRUE(Unconfirmed().empty());
        }
    }
    // The numbering, the kept purchase, the confirmation and at least one save of the record.
    // Fewer copies would mean that the helper missed a write.
    EXPECT_GE(disks.size(), 4u);
    NoAdsVipPass::ResetState();
}

// The manager's own counter and the store's restored flag can disagree. A purchase must be granted
// whenever the store does not flag it as restored, and a restore must not pay out again.
TEST_F(IAPManagerTest, RestoreOrPurchaseIsDecidedByTheStoreNotByTheBuyCounter) {
    // No buy button was pressed in this run: the counter says "restore", the store says purchase.
    ASSERT_TRUE(manager->IsResotred());
    const int32_t coins = Data().Coin();
    EXPECT_EQ(Buy(kCoin).outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 600);
    EXPECT_EQ(Buy(kNoAds).outcome, "granted");
    EXPECT_TRUE(Data().IsRemoveAds());
    EXPECT_TRUE(Has(RuzIRE::SentFirebaseEvents(), "ev_no_ads_success"));

    // A store-flagged restore re-applies the permanent no-ads product only.
    Data().isRemoveAds = false;
    int succeeded = 0;
    // Added after the two real purchases, so the count covers the restores that follow and has to
    // stay 0.
    const platform::Delegate<const platform::StoreProduct&> count = [&](const platform::StoreProduct&) {
        ++succeeded;
    };
    IAPManager::PurchaseSucceeded.Add(count);
    bool done = false;
    // The flag takes over the store's answer, so a failed restore leaves it false and the case
    // ends at the assertion.
    platform::Services::Store().RestoreTransactionsApple([&](bool ok, const std::string&) { done = ok; });
    engine->RunUntil([&] { return done; }, 10);
    ASSERT_TRUE(done);
    EXPECT_EQ(reports.back().productId, kNoAds);
    EXPECT_EQ(reports.back().outcome, "restored");
    EXPECT_TRUE(Data().IsRemoveAds());

    // A consumable handed over as restored grants nothing again.
    platform::StoreProduct consumable = delivered.front();
    ASSERT_EQ(consumable.Id(), kCoin);
    // A copy of the genuine delivery with just the restored flag changed, so the flag is what the
    // outcome depends on.
    consumable.isRestored = true;
    manager->OnPurchaseComplete(consumable);
    IAPManager::PurchaseSucceeded.Remove(count);
    EXPECT_EQ(reports.back().outcome, "ignored");
    EXPECT_EQ(Data().Coin(), coins + 600);
    EXPECT_EQ(succeeded, 0) << "restores raise no PurchaseSucceeded";
    // The coin pack and the no-ads purchase. Neither of the two restores was counted.
    EXPECT_EQ(Metricove::Data().IAPCount, 2);
}

// A product without a reward entry cannot be granted, so it is not reported as revenue either.
// Left unconfirmed, the payment stays with the store and is not lost to the player.
TEST_F(IAPManagerTest, AnUnknownProductSendsNoSuccessOrRevenueAndStaysUnconfirmed) {
    CaptureLogs();
    const int32_t coins = Data().Coin();
    const IAPManager::PurchaseReport report = Buy(kOrphan);
    EXPECT_EQ(report.outcome, "unknown");
    EXPECT_EQ(report.route, -1);
    EXPECT_TRUE(RuzIRE::SentAppsflyerEvents().empty());
    EXPECT_FALSE(Has(RuzIRE::SentFirebaseEvents(), "ev_package_success"));
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("iap_purchase").empty());
    EXPECT_EQ(Metricove::Data().IAPCount, 0);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_TRUE(Has(Unconfirmed(), report.transactionId));
    EXPECT_TRUE(Has(logs->errors, std::string("[IAPManager] Unknown productId: ") + kOrphan));
}

TEST_F(IAPManagerTest, AThrowingHandlerFallsThroughToTheRouteAndThePipelineStillEnds) {
    // Low enough to show the heart bonus after the throw: the check below expects 5.
    Data()._heart = 1;
    bool laterAsked = false;
    const CommonHook::HandleIAPProcessDelegate throwing = [](const std::string&, const IAPProxy&) -> bool {
        throw std::runtime_error("handler broke");
    };
    const CommonHook::HandleIAPProcessDelegate later = [&](const std::string&, const IAPProxy&) {
        laterAsked = true;
        return true;
    };
    CommonHook::IAP::RegisterOnIAPProcess(throwing);
    // Registered second and willing to take the purchase over. Had it been asked, the route would
    // be reported as 0.
    CommonHook::IAP::RegisterOnIAPProcess(later);
    int succeeded = 0;
    const platform::Delegate<const platform::StoreProduct&> count = [&](const platform::StoreProduct&) {
        ++succeeded;
    };
    IAPManager::PurchaseSucceeded.Add(count);
    const IAPManager::PurchaseReport report = Buy(kCoin);
    IAPManager::PurchaseSucceeded.Remove(count);

    EXPECT_EQ(report.outcome, "granted");
    EXPECT_FALSE(laterAsked) << "the registry stops at the throw";
    EXPECT_GE(report.route, 1) << "the route ran";
    EXPECT_EQ(Data().Heart(), 5) << "the heart bonus";
    // Exactly one request, so the throw neither skipped the cloud save nor made it happen twice.
    EXPECT_EQ(CloudSyncService::Requests(), std::vector<SyncReason>{SyncReason::SaveTrigger});
    EXPECT_TRUE(Unconfirmed().empty());
    EXPECT_EQ(succeeded, 1);
}

// Handlers are asked in the order they were registered until one returns true. That replaces the
// route alone; the coins, the ledger entry and the confirmation still come from the pipeline.
TEST_F(IAPManagerTest, AHandlerThatTakesThePurchaseOverReplacesTheRouteOnly) {
    std::vector<std::string> asked;
    const CommonHook::HandleIAPProcessDelegate first = [&](const std::string& id, const IAPProxy&) {
        asked.push_back("first");
        return id == kCoin;
    };
    const CommonHook::HandleIAPProcessDelegate second = [&](const std::string&, const IAPProxy&) {
        asked.push_back("second");
        return true;
    };
    CommonHook::IAP::RegisterOnIAPProcess(first);
    CommonHook::IAP::RegisterOnIAPProcess(second);
    const int32_t coins = Data().Coin();
    const IAPManager::PurchaseReport report = Buy(kCoin);
    EXPECT_EQ(asked, std::vector<std::string>{"first"});
    // Zero stands for no route, since a handler dealt with the purchase.
    EXPECT_EQ(report.route, 0);
    EXPECT_EQ(Data().Coin(), coins + 600) << "the catalogue grant is the pipeline's";
    EXPECT_TRUE(Unconfirmed().empty());
}

// The store hands over one transaction twice. The ledger must stop the second before the handlers
// are asked, as a handler can grant things of its own.
TEST_F(IAPManagerTest, ASecondDeliveryOfATransactionGrantsNothingAndIsConfirmedAgain) {
    const int32_t coins = Data().Coin();
    // A handler grants through its proxy: it is asked for the handled purchase only.
    int asked = 0;
    const CommonHook::HandleIAPProcessDelegate handler = [&](const std::string&, const IAPProxy& proxy) {
        ++asked;
        // Adds 10 per call, so one call gives 600 + 10 = 610 coins. Asking the handler again for
        // the duplicate would make it 620.
        proxy.AddCoin(10, "shop_screen", "reward", true);
        return false;
    };
    CommonHook::IAP::RegisterOnIAPProcess(handler);
    platform::Services::EmbeddedStore().DeliverTwiceNext();
    Buy(kCoin);
    // Buy returns once the first report is in, so the case goes on running until the second
    // delivery has been reported.
    engine->RunUntil([&] { return reports.size() >= 2; }, 10);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].outcome, "granted");
    EXPECT_EQ(reports[1].outcome, "duplicate");
    EXPECT_EQ(reports[1].transactionId, reports[0].transactionId);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Data().Coin(), coins + 610);
    EXPECT_EQ(Metricove::Data().IAPCount, 1);
    EXPECT_TRUE(Unconfirmed().empty());
}

// The ledger has to be saved with the record. Held in memory alone, it would be empty after the
// restart and the same transaction would pay out again.
TEST_F(IAPManagerTest, TheLedgerSurvivesARestartSoAPurchaseDeliveredAgainGrantsNothing) {
    EXPECT_EQ(Buy(kCoin).outcome, "granted");
    // Copied, because Relaunch empties the list of deliveries.
    const platform::StoreProduct bought = delivered.back();
    Relaunch();
    const int32_t coins = Data().Coin();
    manager->OnPurchaseComplete(bought);  // as a store that missed the confirmation would
    EXPECT_EQ(reports.back().outcome, "duplicate");
    EXPECT_EQ(Data().Coin(), coins);
}

// The ledger travels with the record; the store that sells the next purchase may know nothing of
// the ids in it.
TEST_F(IAPManagerTest, APurchaseAfterTheRecordMovedToAnotherPhoneOrTheStoreLostItsFileIsGrantedAndConfirmed) {
    // Each move leaves the record with its ledger while the store forgets what it sold. The next
    // purchase has to get an id the ledger does not hold.
    struct Case {
        const char* name;
        std::function<void()> move;
    };
    const std::vector<Case> cases = {
        {"a damaged store file on this phone",
         [&] {
             // Cuts the store's file off in the middle of a key, so it can no longer be parsed at
             // the next launch.
             std::ofstream(data.path() / platform::EmbeddedStoreService::kPurchasesFileName, std::ios::trunc)
                 << "{\"nextTransaction\": 1, \"purch";
             Relaunch();
         }},
        // Last: the test goes on on the other phone.
        {"another phone signed in with this record", [&] { SignInOnAnotherPhone(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Buy(kCoin).outcome, "granted");
        const std::string first = reports.back().transactionId;
        c.move();
        // The old id is still marked as granted. If the store gave it out again, the new payment
        // would count as a duplicate and the player would get nothing.
        ASSERT_TRUE(Data().IsIapTransactionProcessed(first));
        const int32_t coins = Data().Coin();
        const IAPManager::PurchaseReport report = Buy(kCoin);
        EXPECT_EQ(report.outcome, "granted");
        EXPECT_NE(report.transactionId, first);
        EXPECT_EQ(Data().Coin(), coins + 600);
        EXPECT_TRUE(Unconfirmed().empty());
    }
}

// A transaction already in the ledger is confirmed again only when its entry is that purchase:
// anything else may be a new payment under a repeated id, and the store must keep it to deliver
// again or refund.
TEST_F(IAPManagerTest, ATransactionInTheLedgerIsConfirmedAgainOnlyForTheProductItGranted) {
    // Completions are held back so that the case can plant a ledger entry for the very transaction
    // before the manager sees it.
    forwarding = false;
    CaptureLogs();
    struct Row {
        const char* name;
        std::string product;  // the ledger entry's product; empty: the bare id of an older save
        bool confirmed;
    };
    // An entry saved before the product was kept is taken at its word: ids this store issues are
    // unique, so the only one with that id is the transaction granted then.
    const std::vector<Row> rows = {
        {"granted for another product", kShower, false},
        {"an entry saved before the product was kept", "", true},
        {"granted for this product", kCoin, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied so that the wait below ends with this row's purchase and not at once with the
        // previous one.
        delivered.clear();
        platform::Services::Store().InitiatePurchase(kCoin);
        engine->RunUntil([&] { return !delivered.empty(); }, 10);
        ASSERT_EQ(delivered.size(), 1u);
        const platform::StoreProduct real = delivered.back();
        const int32_t coins = Data().Coin();
        // A ledger entry is the transaction id, a space and the product id. The form from older
        // saves is the bare id, used here when the row names no product.
        Data().processedIapTransactions = {row.product.empty() ? real.transactionId
                                                               : real.transactionId + " " + row.product};
        logs->errors.clear();
        manager->OnPurchaseComplete(real);
        // The same outcome and no coins in the three rows. What the entry's product decides is
        // whether the store may forget the payment.
        EXPECT_EQ(reports.back().outcome, "duplicate");
        EXPECT_EQ(Data().Coin(), coins);
        EXPECT_EQ(Has(Unconfirmed(), real.transactionId), !row.confirmed);
        // Keeping a payment back is logged as one error; a duplicate that is confirmed logs none.
        EXPECT_EQ(logs->errors.size(), row.confirmed ? 0u : 1u);
    }
}

// A pending payment must neither grant nor be dropped. It is granted in the launch in which the
// store delivers it, and the launch after that has nothing left to deliver.
TEST_F(IAPManagerTest, APaymentLeftPendingIsGrantedAtTheNextLaunchOnce) {
    const int32_t coins = Data().Coin();
    // Has to come before the purchase is started, as it applies to the next one.
    platform::Services::EmbeddedStore().PendNext();
    platform::Services::Store().InitiatePurchase(kCoin);
    engine->RunFrames(5);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Data().Coin(), coins);

    Relaunch();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 600);
    // Reports are emptied by the relaunch, so an empty list means that the store delivered
    // nothing. The previous run's confirmation must have reached its file.
    Relaunch();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Data().Coin(), coins + 600);
}

// Each row changes one thing in a copy of a genuine delivery and has to be refused. The log line
// must name the product and the transaction but must not contain the receipt.
TEST_F(IAPManagerTest, AForgedOrAlteredReceiptIsRefusedWithoutItsTextAndGrantsNothing) {
    // Keeps the genuine purchase from being granted first. Otherwise the altered copies would meet
    // the ledger entry and not the receipt check alone.
    forwarding = false;
    platform::Services::Store().InitiatePurchase(kCoin);
    engine->RunUntil([&] { return !delivered.empty(); }, 10);
    ASSERT_EQ(delivered.size(), 1u);
    const platform::StoreProduct real = delivered.back();
    ASSERT_FALSE(real.receipt.empty());
    CaptureLogs();

    struct Row {
        const char* name;
        std::function<void(platform::StoreProduct&)> forge;
    };
    const std::vector<Row> rows = {
        {"no receipt", [](platform::StoreProduct& p) { p.receipt.clear(); }},
        {"another product written into the receipt",
         [](platform::StoreProduct& p) {
             const std::string from = std::string("\"") + kCoin + "\"";
             // The id is searched with its quotation marks, so the whole JSON string is swapped
             // and the receipt keeps its shape.
             const size_t at = p.receipt.find(from);
             ASSERT_NE(at, std::string::npos);
             p.receipt.replace(at, from.size(), std::string("\"") + kShower + "\"");
         }},
        {"an altered signature",
         [](platform::StoreProduct& p) {
             const size_t at = p.receipt.find("\"signature\":\"");
             ASSERT_NE(at, std::string::npos);
             // The marker is 13 characters long, so at + 14 is the second character of the
             // signature. Putting B for A and A for anything else makes sure that the character
             // changes.
             char& c = p.receipt[at + 14];
             c = c == 'A' ? 'B' : 'A';
         }},
        {"the receipt of another transaction",
         [](platform::StoreProduct& p) { p.transactionId = "txn-forged"; }},
    };
    const int32_t coins = Data().Coin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy per row, so the changes do not pile up and each refusal has a single cause.
        platform::StoreProduct forged = real;
        row.forge(forged);
        logs->errors.clear();
        manager->OnPurchaseComplete(forged);
        EXPECT_EQ(reports.back().outcome, "refused");
        EXPECT_EQ(Data().Coin(), coins);
        ASSERT_FALSE(logs->errors.empty());
        const std::string& line = logs->errors.front();
        // The line carries the product and transaction ids, enough to find the purchase at the
        // store without the receipt.
        EXPECT_NE(line.find(kCoin), std::string::npos) << line;
        EXPECT_NE(line.find(forged.transactionId), std::string::npos) << line;
        // An empty text is found at position 0 of any line, so the row without a receipt would
        // fail this check for no reason.
        if (!forged.receipt.empty()) {
            EXPECT_EQ(line.find(forged.receipt), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(Has(Unconfirmed(), real.transactionId));
    EXPECT_TRUE(RuzIRE::SentAppsflyerEvents().empty());

    // A refusal does not mark the transaction: the genuine delivery still grants.
    manager->OnPurchaseComplete(real);
    EXPECT_EQ(reports.back().outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 600);
    EXPECT_TRUE(Unconfirmed().empty());
}

// ------------------------------------------------------------------- products and lookups

TEST_F(IAPManagerTest, EveryFetchIsRaisedAndAnOwnedNoAdsProductRemovesAds) {
    // The launch has already fetched once by now. The listener is added afterwards, so the count
    // starts with the first fetch in the loop.
    int fetches = 0;
    const platform::Delegate<const std::vector<platform::StoreProduct>&> count =
        [&](const std::vector<platform::StoreProduct>&) { ++fetches; };
    IAPManager::ProductsFetched.Add(count);
    EXPECT_EQ(Buy(kNoAds).outcome, "granted");
    for (int i = 1; i <= 2; ++i) {
        // Cleared before each fetch. The flag can then come back only because the fetched list
        // shows the no-ads product as owned.
        Data().isRemoveAds = false;
        // A new capture per pass, so the log checks see the lines of this fetch alone.
        platform::ScopedLogCapture log;
        platform::Services::Store().Initialize(platform::ProductCatalog::LoadDefault().Definitions());
        engine->RunFrames(3);
        EXPECT_EQ(fetches, i);
        EXPECT_TRUE(Data().IsRemoveAds()) << "fetch " << i;
        // The fetched list is written out, the owned product's receipt is not.
        EXPECT_TRUE(log->Contains("ProductCollection count: 7"));
        EXPECT_EQ(log->CountContaining("\"signature\""), 0);
    }
    IAPManager::ProductsFetched.Remove(count);

    // Reused for both lookups on purpose: a lookup that fails has to empty it, or the caller would
    // go on with the coin pack found before.
    platform::StoreProduct product;
    EXPECT_TRUE(IAPManager::TryGetProduct(kCoin, product));
    EXPECT_EQ(product.metadata.localizedPriceString, "$1.99");
    EXPECT_FALSE(IAPManager::TryGetProduct("puzzle.tanglory.mirthwind.nothing", product));
    EXPECT_EQ(product.Id(), "");
}

TEST_F(IAPManagerTest, TheSmallOperationsSumFlattenAndFilter) {
    // Coins occur twice and are summed, 5 + 7 = 12. This differs from the grant of a catalogue
    // entry, which takes the first amount of a type. A null list gives an empty result.
    const std::vector<Reward> rewards{{T::Coins, 5}, {T::Clean, 1}, {T::Coins, 7}};
    EXPECT_EQ(IAPManager::GetAllRewardAmounts(&rewards),
              (std::map<T, int32_t>{{T::Coins, 12}, {T::Clean, 1}}));
    EXPECT_TRUE(IAPManager::GetAllRewardAmounts(nullptr).empty());
    // Flattening joins the lists in order and drops the chest levels. The middle preview has no
    // list at all, so it adds nothing and must not be read.
    const std::vector<RewardPreview> previews{
        {ChestType::None, std::vector<Reward>{{T::Coins, 1}}},
        {ChestType::Level1, std::nullopt},
        {ChestType::None, std::vector<Reward>{{T::HeartTime, 2}, {T::Event, 3, "e"}}}};
    EXPECT_EQ(Texts(IAPManager::FlattenRewardPreviews(&previews)),
              (std::vector<std::string>{"0x1", "1x2", "6x3"}));
    EXPECT_TRUE(IAPManager::FlattenRewardPreviews(nullptr).empty());
    // Two kinds of event token with coins between them. The filter keeps the tokens in order and
    // does not add them up, so 1 and 3 stay apart.
    IAPRewardCatalogSO::Entry entry =
        Entry(kCoin, IapLogicId::_600Coin, {{T::Event, 1, "a"}, {T::Coins, 2}, {T::Event, 3, "b"}}, "x");
    EXPECT_EQ(Texts(IAPManager::FilterAllToken(entry)), (std::vector<std::string>{"6x1", "6x3"}));
}

// The ledger is saved with the record, so it has a limit. The oldest ids go first, because a
// recent transaction is the likelier one to be delivered again.
TEST_F(IAPManagerTest, TheLedgerIsBoundedAndKeepsTheNewestTransactions) {
    Data().CommitRewardMutation([&] {
        // Five more than fit, so t0 to t4 have to drop out while the last one recorded is kept.
        for (size_t i = 0; i < GameData::MaxProcessedIapTransactions + 5; ++i)
            Data().RecordIapTransaction("t" + std::to_string(i));
        // Still in the ledger when it is recorded a second time. The size has to stay at the
        // limit.
        Data().RecordIapTransaction("t7");
    });
    EXPECT_EQ(Data().ProcessedIapTransactions().size(), GameData::MaxProcessedIapTransactions);
    EXPECT_FALSE(Data().IsIapTransactionProcessed("t0"));
    EXPECT_TRUE(
        Data().IsIapTransactionProcessed("t" + std::to_string(GameData::MaxProcessedIapTransactions + 4)));
    // An empty id reads as not processed, so a purchase without one is not mistaken for a
    // duplicate.
    EXPECT_FALSE(Data().IsIapTransactionProcessed(""));
}

}  // namespace
