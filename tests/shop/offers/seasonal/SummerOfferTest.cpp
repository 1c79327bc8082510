// The summer offers on a device clock in UTC+7 with both switches on: the payloads as stored, the
// package choice, a session's timeline (the 3 s margin, the window's end, a clock set back), the
// purchases through the purchase manager with their presentation, and the home-flow steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizedText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer1StepSO.h"
#include "shop/offers/seasonal/SummerOffer2Config.h"
#include "shop/offers/seasonal/SummerOffer2Popup.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/SummerOffer2StepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "shop/support/StoreRoad.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Type = Reward::Type;

// An empty component on which the flow test starts StartFlow's routine.
class RoutineHost : public platform::Behaviour {};

// The purchases-left value the popup gave its localized available text.
std::string AvailableParam(const SummerOffer2Popup* popup) {
    // Each missing link gives its own text: no localized text or no parameters yields "(no
    // parameters)", a parameter without a value yields "(unset)". A failed comparison then shows
    // where the chain broke instead of crashing on a null pointer.
    const platform::LocalizedText* text = popup->AvailableLocalized();
    const platform::LocalizationParams* params = text ? text->Params() : nullptr;
    return params ? params->GetParameterValue("PARAM_0").value_or("(unset)") : "(no parameters)";
}

// The same id is written out in the product catalog that SetUp creates, so the two must be changed
// together for the store to know the product.
constexpr const char* kProduct2 = "puzzle.tanglory.mirthwind.summeroffer2";

// Summer offer 2's four packages: 100, 200, 300 and 400 coins (the last also 2 hammers); summer
// offer 1's first package 50 coins.
constexpr const char* kConfig2 = R"({"Packages":[
    {"packageName":"a","pack":[{"chestType":0,"rewards":[{"type":0,"amount":100}]}]},
    {"packageName":"b","pack":[{"chestType":0,"rewards":[{"type":0,"amount":200}]}]},
    {"packageName":"c","pack":[{"chestType":0,"rewards":[{"type":0,"amount":300}]}]},
    {"packageName":"d","pack":[{"chestType":0,"rewards":[{"type":0,"amount":400}]},
                               {"chestType":0,"rewards":[{"type":2,"amount":2}]}]}]})";
// One package is enough because the tests open summer offer 1 for a player without purchases, who
// gets package 0. The tier test asks for ids up to 4, which shows that GetPackID does not limit
// its answer to the packages configured here.
constexpr const char* kConfig1 = R"({"Packages":[
    {"packageName":"a","pack":[{"chestType":0,"rewards":[{"type":0,"amount":50}]}]}]})";

// 10:00 local (UTC+7) on 20 June, inside summer offer 2's window of 15 to 30 June (local), both
// switches and their lifecycles on, a player record, the popups' templates.
class SummerOfferTest : public ::testing::Test {
  protected:
    // The order matters: zone and clock come first, then the files in the resource folder, then
    // the engine that is given that folder, and after it the record, templates and cycle windows.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 6, 20, 3, 0, 0, DateTimeKind::Utc));
        // An ofstream does not create missing folders, so the directory must exist before the
        // configs are written.
        std::filesystem::create_directories(resources.path() / "Configs");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the engine starts.
        std::ofstream(resources.path() / "Configs" / "SummerOffer2Config.json") << kConfig2;
        std::ofstream(resources.path() / "Configs" / "SummerOffer1Config.json") << kConfig1;
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [
            {"id": "puzzle.tanglory.mirthwind.summeroffer2", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"}]})";
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "summer_offer1", "Type": 1, "DefaultValue": "true"},
                                          {"VariableName": "summer_offer2", "Type": 1, "DefaultValue": "true"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        // Indexing the map is enough to add a default entry for the id. The session end test
        // relies on this: it empties the map to stop the check and indexes it again to let the
        // check go on.
        EventCycleRemoteLifecycles::repeatableEventCycle["summer_offer1"];
        EventCycleRemoteLifecycles::repeatableEventCycle["summer_offer2"];
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        // Hands the record over, so from here on it is reached through Data() and not through the
        // local variable.
        GameData::Install(std::move(record));
        SummerOffer2Popup::RegisterTemplate();
        PurchaseSuccessPopup::RegisterTemplate();
        backend_test::RunUntilReady(*engine);
        cycles = platform::GameObject::Create("Cycles")->AddComponent<test::ListedCycles>();
        // Both windows are given in local time; midnight on 30 June in UTC+7 is 17:00 UTC on 29
        // June.
        Window("summer_offer2", DateTime(2026, 6, 15, 0, 0, 0), DateTime(2026, 6, 30, 0, 0, 0));
        Window("summer_offer1", DateTime(2026, 6, 15, 0, 0, 0), DateTime(2026, 6, 30, 0, 0, 0));
        SummerOffer1Service::NewSessionOpenPopup = SummerOffer2Service::NewSessionOpenPopup = false;
    }
    // Undoes the setup roughly backwards: the store and the cycles object go while the engine
    // still exists, then the engine, then the caches, hooks and services. The clock and time zone
    // come last.
    void TearDown() override {
        StopStore();
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        // These flags are static and would carry over into the next test, as would the pause flag,
        // the placement and the average spend flag below.
        SummerOffer1Service::NewSessionOpenPopup = SummerOffer2Service::NewSessionOpenPopup = false;
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        UserSegmentUtils::SetIsSetUpAvgCoinSpend(false);
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        GameData::Install(nullptr);
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Puts a joined cycle into the list under its id; a second call with the same id replaces the
    // first. Start and end are taken as local times and not converted.
    void Window(const std::string& id, DateTime start, DateTime end) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = id;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        cycles->snapshots[id] = snapshot;
    }
    // Valid only between SetUp installing the record and TearDown removing it, as the pointer is
    // not checked.
    GameData& Data() { return *GameData::Instance(); }
    void At(DateTime utc) { DeviceClock::SetUtcNow(utc); }
    // Moves the clock from where it stands now, whereas At sets it outright; two calls to Later
    // add up.
    void Later(TimeSpan span) { DeviceClock::SetUtcNow(DeviceClock::UtcNow() + span); }
    // Returns the raw saved text, so a test can tell what was written to the store from what is
    // merely changed in the cached payload.
    std::string Stored(const char* id) { return engine->Store()->GetString(EventPayloadStorage::Key(id)); }

    // Offers one product, whose logic id is what leads a purchase of it to summer offer 2. Tests
    // call this themselves, since those that buy nothing need no store.
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        IAPRewardCatalogSO::Entry entry;
        entry.productId = kProduct2;
        entry.logicId = IapLogicId::SummerOffer2;
        entry.packName = "summer_offer2_1";
        entries = {entry};
        road.Start(*engine, std::move(entries));
    }
    void StopStore() { road.Stop(); }
    void Buy() { road.Buy(*engine, kProduct2); }
    PurchaseSuccessPopup* Presented() { return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>(); }

    // Declared before the engine so that the folders are destroyed after it, members being
    // destroyed in reverse order.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::ListedCycles* cycles = nullptr;
    test::StoreRoad road;
    // Refers into road, so road must stay declared above it.
    std::vector<IAPManager::PurchaseReport>& reports = road.reports;
    platform::ScopedLogCapture log;
};

// ---------------------------------------------------------------- payloads and package choice

TEST_F(SummerOfferTest, PayloadsAreStoredUnderTheEventKeyInTheTabledFieldOrder) {
    SummerOffer2Service::InitPayload();
    SummerOffer1Service::InitPayload();
    // Read once for both payloads, which holds while the clock stands still. The sessions last 48
    // * 3600 = 172800 and 24 * 3600 = 86400 seconds.
    const int64_t now = TimedOffer::NowUnix();
    // An exact match of the stored text, field order included. Summer offer 2 has one more field
    // than summer offer 1, availablePack, which starts at 2 and counts the purchases left.
    EXPECT_EQ(Stored("summer_offer2"),
              "{\"endedSession\":false,\"isClosedSession\":false,\"endEventUnixTime\":" +
                  std::to_string(now + 48 * 3600) + ",\"lastLoginUnixTime\":" + std::to_string(now) +
                  ",\"packId\":0,\"firstOpenPopup\":false,\"availablePack\":2}");
    EXPECT_EQ(Stored("summer_offer1"),
              "{\"endedSession\":false,\"isClosedSession\":false,\"endEventUnixTime\":" +
                  std::to_string(now + 24 * 3600) + ",\"lastLoginUnixTime\":" + std::to_string(now) +
                  ",\"packId\":0,\"firstOpenPopup\":false}");
    EXPECT_TRUE(log->Contains("summer_offer_2: init payload data done!"));
    EXPECT_TRUE(log->Contains("summer_offer_1: init payload data done!"));
}

TEST_F(SummerOfferTest, SummerTwoChoosesItsPackageByTheSevenDayCoinSpend) {
    // The rows sit on both sides of each limit. 1000 and 3000 already belong to the higher
    // package, but 5000 still belongs to package 2 and only 5001 reaches package 3.
    const struct {
        int32_t averageSpend;
        int32_t packId;
    } rows[] = {{0, 0}, {999, 0}, {1000, 1}, {2999, 1}, {3000, 2}, {5000, 2}, {5001, 3}};
    const std::string yesterday = DateTime::Today().AddDays(-1).ToString("yyyy-MM-dd");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.averageSpend);
        // Puts the whole week's spend on one day: 999 * 7 = 6993 coins yesterday average to 999
        // over seven days.
        Data()._coinSpend8dHistory = {{yesterday, row.averageSpend * 7}};
        // Marks the average as not yet worked out, so that this row's history is used and not the
        // value from the row before.
        UserSegmentUtils::SetIsSetUpAvgCoinSpend(false);
        EXPECT_EQ(SummerOffer2Service::GetPackID(), row.packId);
    }
}

TEST_F(SummerOfferTest, SummerOneChoosesItsPackageBySpenderTier) {
    // Purchases one after another; the tier follows the running average price.
    const struct {
        // The purchases add up from row to row, so the order matters. The average prices are 1,
        // then 6 / 2 = 3, 15 / 3 = 5, 40 / 4 = 10, 75 / 5 = 15 and 156 / 6 = 26.
        float price;  // 0: no purchase yet
        UserSegmentTier tier;
        int32_t packId;
    } rows[] = {
        {0, UserSegmentTier::F, 0},   {1, UserSegmentTier::D, 0},  {5, UserSegmentTier::C, 1},
        {9, UserSegmentTier::B, 2},   {25, UserSegmentTier::A, 3}, {35, UserSegmentTier::S, 4},
        {81, UserSegmentTier::SS, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.price);
        // The first row logs nothing, so that it covers a player with no purchase at all and not
        // one with a purchase at price 0.
        if (row.price > 0) UserSegmentData::LogPurchase(row.price);
        // Checked first and fatally, so a wrong tier is not mistaken for a wrong choice of
        // package. Tiers F and D share package 0, S and SS share package 4.
        ASSERT_EQ(UserSegmentUtils::GetUserSegmentTier(), row.tier);
        EXPECT_EQ(SummerOffer1Service::GetPackID(), row.packId);
    }
}

// ---------------------------------------------------------------- session timeline

TEST_F(SummerOfferTest, ASessionsGatesCloseByTheStoredLoginWithTheMarginAndByTheClockAtTheEnd) {
    const DateTime opened = DeviceClock::UtcNow();
    SummerOffer2Service::InitPayload();
    const struct {
        const char* name;
        TimeSpan offset;
        // With 4 seconds left both gates are open, with 3 seconds left both are shut, so the
        // margin itself counts as over.
        bool canInteract, canShow;
    } rows[] = {
        {"at the opening", TimeSpan(), true, true},
        // The gate compares the login remembered before its own raise: the first call at a new
        // time still answers on the earlier one, the next on the new one.
        {"four seconds before the end", TimeSpan::FromHours(48) - TimeSpan::FromSeconds(4), true, true},
        {"three seconds before the end", TimeSpan::FromHours(48) - TimeSpan::FromSeconds(3), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        At(opened + row.offset);
        // The answer is dropped on purpose: this call raises the stored login to the row's time,
        // and the next one answers from it.
        SummerOffer2Service::CanInteractButton();
        EXPECT_EQ(SummerOffer2Service::CanInteractButton(), row.canInteract);
        EXPECT_EQ(SummerOffer2Service::CanShow(), row.canShow);
    }

    // A stored login left early (no tap since): the current clock alone hides the icon at the end.
    At(opened);
    auto payload = SummerOffer2Service::FindPayload();
    // The rows raised the stored login almost to the end, so it is lowered by hand; the service
    // itself does not lower it, as the next test shows.
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    At(opened + TimeSpan::FromHours(48));
    // By this login 100 seconds would remain, well outside the margin, so a false answer can only
    // come from the current clock.
    payload->lastLoginUnixTime = TimedOffer::NowUnix() - 100;
    EXPECT_FALSE(SummerOffer2Service::CanShow());
}

TEST_F(SummerOfferTest, AClockSetBackNeitherReopensNorLengthensASession) {
    const DateTime opened = DeviceClock::UtcNow();
    SummerOffer2Service::InitPayload();
    Later(TimeSpan::FromHours(1));
    SummerOffer2Service::CheckEndSession();  // stores the later login
    // The clock now reads 30 minutes after the opening while the stored login says one hour, and a
    // login ahead of the clock is what makes the time invalid.
    At(opened + TimeSpan::FromMinutes(30));
    EXPECT_FALSE(SummerOffer2Service::IsValidLoginTime()) << "the icon tap shows the mismatch tooltip";
    EXPECT_TRUE(SummerOffer2Service::CanInteractButton()) << "the session itself is still running";

    // Past the session's time, then back into it: the stored login keeps the session over.
    At(opened + TimeSpan::FromHours(49));
    SummerOffer2Service::CheckEndSession();
    // By the clock alone 46 hours would be left; the stored login of 49 hours decides instead, and
    // the session stays over.
    At(opened + TimeSpan::FromHours(2));
    EXPECT_FALSE(SummerOffer2Service::CanInteractButton());
    EXPECT_FALSE(SummerOffer2Service::CanShow());
    EXPECT_FALSE(SummerOffer2Service::IsValidLoginTime());
    // Run at the earlier time to show that the check raises the stored login but does not write a
    // smaller one.
    SummerOffer2Service::CheckEndSession();
    // Stored at 49 hours and read at 2 hours, the login is 47 hours ahead of the clock.
    EXPECT_GE(SummerOffer2Service::FindPayload()->lastLoginUnixTime,
              TimedOffer::NowUnix() + 47 * 3600) << "the stored login was not lowered";
}

TEST_F(SummerOfferTest, TheSessionEndsOnlyAfterItsTimeAndItsCycleWindow) {
    const DateTime opened = DeviceClock::UtcNow();
    SummerOffer2Service::InitPayload();
    // Joined beforehand so that the last line of the test can see the end of the session undo it.
    EventIndexStorage::EnsureJoined("summer_offer2");

    Later(TimeSpan::FromHours(1));
    SummerOffer2Service::CheckEndSession();
    // 48 hours less one is 47 hours, printed as one day and 23 hours.
    EXPECT_TRUE(log->Contains("summer_offer_2: the event remaining time: 1.23:00:00"));

    // Time over, window running: only the stored login moves.
    log->Clear();
    // 50 hours after the opening is 22 June 05:00 UTC, past the session but a week before the
    // window closes.
    At(opened + TimeSpan::FromHours(50));
    SummerOffer2Service::CheckEndSession();
    EXPECT_FALSE(SummerOffer2Service::FindPayload()->endedSession);
    EXPECT_FALSE(log->Contains("summer_offer_2: the event"));
    EXPECT_TRUE(EventIndexStorage::HasJoined("summer_offer2"));

    // The switch off stops the check before the end.
    At(DateTime(2026, 6, 29, 17, 0, 1, DateTimeKind::Utc));  // 30 June 00:00:01 local
    EventCycleRemoteLifecycles::ResetRemoteLifecycles();
    SummerOffer2Service::CheckEndSession();
    EXPECT_FALSE(SummerOffer2Service::FindPayload()->endedSession);

    // Adds the entry again with the clock unchanged, and the same check now ends the session.
    EventCycleRemoteLifecycles::repeatableEventCycle["summer_offer2"];
    SummerOffer2Service::CheckEndSession();
    EXPECT_TRUE(SummerOffer2Service::FindPayload()->endedSession);
    // The end must also reach the store, or the next launch would read a session that has not
    // ended.
    EXPECT_NE(Stored("summer_offer2").find("\"endedSession\":true"), std::string::npos);
    EXPECT_TRUE(log->Contains("summer_offer_2: the event ended"));
    EXPECT_FALSE(EventIndexStorage::HasJoined("summer_offer2")) << "the next cycle can start a session";
}

// ---------------------------------------------------------------- purchases

TEST_F(SummerOfferTest, TwoPurchasesGrantOnceEachReopenThePopupOnceThenResumeAndClose) {
    // 3000 * 7 = 21000 coins spent yesterday average to 3000, which selects package 2 with its 300
    // coins. This has to be in place before InitPayload stores the packId.
    Data()._coinSpend8dHistory = {{DateTime::Today().AddDays(-1).ToString("yyyy-MM-dd"), 3000 * 7}};
    UserSegmentUtils::SetIsSetUpAvgCoinSpend(false);
    SummerOffer2Service::InitPayload();
    // Fatal because the coin amounts below all depend on package 2.
    ASSERT_EQ(SummerOffer2Service::FindPayload()->packId, 2);
    StartStore();
    const int32_t coins = Data().Coin();

    Buy();
    ASSERT_EQ(reports.back().outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 300);
    EXPECT_EQ(SummerOffer2Service::FindPayload()->availablePack, 1);
    // The coins are already in the record at this point, while updates of the coin bar are held
    // back.
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    PurchaseSuccessPopup* shown = Presented();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Index(), BigRewardType::SummerOffer2);
    EXPECT_TRUE(shown->OverrideCoin());
    EXPECT_EQ(shown->Rewards()[0], Reward(Type::Coins, 300));
    // Calling an empty function object would throw, so its presence is required first.
    ASSERT_TRUE(shown->ActionOnFinishSplash());
    // Calls the splash's follow-up directly, so the test does not depend on the length of the
    // animation.
    shown->ActionOnFinishSplash()();
    SummerOffer2Popup* popup = FrameManager::Instance()->CheckShowingFrame<SummerOffer2Popup>();
    ASSERT_NE(popup, nullptr) << "a purchase is left: the splash reopens the offer";
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
    // One purchase left out of two; the value comes from availablePack, which the purchase
    // lowered.
    EXPECT_EQ(AvailableParam(popup), "1/2");
    EXPECT_EQ(popup->parts.txtDiscountPercentage->text(), "40%");
    // The reopened offer has to be gone before the second purchase, or the later check that none
    // is showing would find this one.
    popup->Hide(nullptr, true);

    // Uses up the last purchase: another 300 coins make 600 in all, and availablePack reaches 0.
    Buy();
    EXPECT_EQ(Data().Coin(), coins + 600);
    EXPECT_EQ(SummerOffer2Service::FindPayload()->availablePack, 0);
    Presented()->ActionOnFinishSplash()();
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<SummerOffer2Popup>(), nullptr)
        << "nothing left to buy: the splash resumes the flow instead";
    // No time has passed, so it is the used up purchases that close the session, and the closing
    // is saved as well.
    EXPECT_FALSE(SummerOffer2Service::CanInteractButton());
    EXPECT_NE(Stored("summer_offer2").find("\"isClosedSession\":true"), std::string::npos);
}

// A purchase confirmed after the session's payload is gone used to grant nothing.
TEST_F(SummerOfferTest, APurchaseWithoutASessionGrantsThePackageTheProductStandsFor) {
    // InitPayload is not called, so the purchase arrives with no session to name a package. With
    // no coin spend on record the choice falls on package 0 and its 100 coins.
    StartStore();
    const int32_t coins = Data().Coin();
    Buy();
    ASSERT_EQ(reports.back().outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 100) << "the package this player is offered now (0)";
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::SummerOffer2);
    EXPECT_EQ(SummerOffer2Service::FindPayload(), nullptr) << "no session is made up";

    // Without that package in the configuration nothing is granted, and it says so.
    SummerOffer2Config::Instance()->Packages.clear();
    log->Clear();
    const int32_t before = Data().Coin();
    // Called directly and without going through the store, to look at the service's own answer
    // when there is neither a payload nor a package.
    SummerOffer2Service::OnPurchaseComplete(nullptr);
    EXPECT_EQ(Data().Coin(), before);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "nothing granted"));
}

// ---------------------------------------------------------------- steps

TEST_F(SummerOfferTest, TheStepsOpenTheFirstTimeThenOncePerLaunch) {
    auto* step2 = platform::ScriptableObject::CreateInstance<SummerOffer2StepSO>();
    auto* step1 = platform::ScriptableObject::CreateInstance<SummerOffer1StepSO>();
    using R2 = SummerOffer2StepSO::Reason;
    EXPECT_FALSE(step2->CanExecute()) << "no payload";

    SummerOffer2Service::InitPayload();
    SummerOffer1Service::InitPayload();
    const struct {
        const char* name;
        // firstOpenPopup tells whether the offer has been shown before, newLaunch whether this
        // launch still owes a reminder. The first showing goes ahead in either case and wins over
        // the reminder as the reason.
        bool firstOpenPopup, newLaunch;
        bool ok;
        R2 reason;
    } rows[] = {
        {"first showing", false, false, true, R2::FirstTime},
        {"first showing on a new launch", false, true, true, R2::FirstTime},
        {"reminder of a new launch", true, true, true, R2::SessionReminder},
        {"reminded already", true, false, false, R2::FirstTime},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one payload and one static flag, so each row sets both and takes nothing
        // over from the row before.
        SummerOffer2Service::FindPayload()->firstOpenPopup = row.firstOpenPopup;
        SummerOffer2Service::NewSessionOpenPopup = row.newLaunch;
        ASSERT_EQ(step2->CanExecute(), row.ok);
        // A step that may not run has no meaningful reason, so the last row's FirstTime just fills
        // the column and is not compared.
        if (row.ok) {
            EXPECT_EQ(step2->GetReason(), static_cast<int32_t>(row.reason));
        }
    }

    // A clock set back blocks both reasons; a closed session too.
    SummerOffer2Service::FindPayload()->firstOpenPopup = false;
    // A login 60 seconds ahead of the clock looks like a clock that was set back.
    SummerOffer2Service::FindPayload()->lastLoginUnixTime = TimedOffer::NowUnix() + 60;
    EXPECT_FALSE(step2->CanExecute());
    // Summer offer 1's payload is otherwise fresh and unshown, so the closed flag alone explains
    // the refusal.
    SummerOffer1Service::FindPayload()->isClosedSession = true;
    EXPECT_FALSE(step1->CanExecute());

    platform::Object::DestroyImmediate(step1);
    platform::Object::DestroyImmediate(step2);
}

TEST_F(SummerOfferTest, TheFirstShowingPausesTheFlowUntilThePopupCloses) {
    SummerOffer2Service::InitPayload();
    // Set so that the test can see the first showing clear it; left standing, it would allow a
    // reminder later in the same launch.
    SummerOffer2Service::NewSessionOpenPopup = true;
    auto* manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    auto* step = platform::ScriptableObject::CreateInstance<SummerOffer2StepSO>();
    // The name the flow's log gives when it resumes, which is looked for near the end of the test.
    step->stepName = "SummerOffer2StepSO";
    profile->steps.emplace_back(step);
    // The profile with its step must be in place before StartFlow is started.
    manager->flowProfile = profile;
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::EntryToHome));
    // Three frames let the flow reach the step and open the popup; the checks below read the state
    // while it is showing.
    engine->RunFrames(3);

    SummerOffer2Popup* popup = FrameManager::Instance()->CheckShowingFrame<SummerOffer2Popup>();
    ASSERT_NE(popup, nullptr);
    // A showing started by the flow has its own placement; the same popup reopened after a
    // purchase is counted as home_popup.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level);
    EXPECT_NE(Stored("summer_offer2").find("\"firstOpenPopup\":true"), std::string::npos);
    EXPECT_FALSE(SummerOffer2Service::NewSessionOpenPopup) << "no reminder later in this launch";
    // The flow has to wait while the popup is open, or later steps could run behind it.
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(AvailableParam(popup), "2/2");
    EXPECT_EQ(popup->parts.txtDiscountPercentage->text(), "50%");
    // No coin spend on record means package 0, so 100 coins, formatted by the same helper the
    // expectation uses.
    EXPECT_EQ(popup->parts.txtCoin->text(), RewardUtils::FormatAmount(Type::Coins, 100));

    // Closed after the session's end in real time: the cached payload is marked closed, the flow
    // goes on.
    Later(TimeSpan::FromHours(49));
    popup->OnClose();
    // Leaves plenty of frames for the popup to close and the flow to resume.
    engine->RunFrames(60);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_TRUE(log->Contains("[HOMEFLOW] Resumed by SummerOffer2StepSO"));
    // Read from the cached payload, which closing the popup has marked without a call to
    // CheckEndSession by the test.
    EXPECT_TRUE(SummerOffer2Service::FindPayload()->isClosedSession);
    EXPECT_FALSE(SummerOffer2Service::CanShow());
    platform::Object::DestroyImmediate(&host->gameObject());
    platform::Object::DestroyImmediate(&manager->gameObject());
}

}  // namespace
