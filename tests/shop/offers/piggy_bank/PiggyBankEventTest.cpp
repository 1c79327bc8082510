// The piggy bank event: the session start and its stored record, the segment sets, wins and claims
// and what the home screen asks of them, the last-chance window, the popup marks, and a piggy-bank
// purchase on the real store road with and without its session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventBusMessages.h"
#include "events/EventService.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/piggy_bank/PiggyBankFixture.h"
#include "shop/offers/piggy_bank/PiggyBankItem.h"
#include "shop/support/WriteSnapshots.h"

namespace {

using S = PiggyBankService;
using T = UserSegmentTier;

class PiggyBankEventTest : public test::PiggyBankFixture {};

// Counts the bus messages for the piggy bank's window.
class WindowListener : public platform::IListener<CycleWindowUpdatedEvent> {
  public:
    int count = 0;
    void React(const CycleWindowUpdatedEvent& e) override { count += e.eventId == EventIds::PiggyBank; }
};

// The asset reader on its own: a text it refuses, wherever the fault, leaves the asset it reads into
// as it was; a sound one replaces the lists it names.
TEST(PiggyBankConfigTest, ARefusedAssetTextLeavesTheAssetAsItWas) {
    platform::Engine engine;
    PiggyBankConfig::EnsureRegistered();
    const platform::TypeRegistry::Entry* entry = platform::TypeRegistry::Find(platform::TypeName<PiggyBankConfig>());
    ASSERT_TRUE(entry && entry->reader);
    auto asset = entry->factory();
    auto& config = static_cast<PiggyBankConfig&>(*asset);
    auto read = [&](const std::string& text) { entry->reader(text, *asset); };
    auto describe = [&config] {
        std::string text;
        for (const PiggyBankStage& stage : config.stages) text += std::to_string(stage.requiredLevelWin) + " ";
        for (const SegmentPiggyBank& segment : config.segments)
            text += segment.name + ":" + std::to_string(segment.stages.size()) + " ";
        return text;
    };
    read(R"({"stages":[{"stage":1,"requiredLevelWin":3}],"segments":[{"name":"low","stages":[{"stage":1}]}]})");
    ASSERT_EQ(describe(), "3 low:1 ");

    platform::ScopedLogCapture log;
    for (const char* broken : {
             R"({"stages":[{"stage":1,"requiredLevelWin":9}],"segments":[{"name":7}]})",
             R"({"stages":[{"stage":1,"requiredLevelWin":9}],"segments":[{"name":"a"},{"name":"b","stages":[{"stage":"x"}]}]})",
             R"({"stages":[{"stage":1,"requiredLevelWin":9}],)",
         }) {
        SCOPED_TRACE(broken);
        log->Clear();
        read(broken);
        EXPECT_EQ(describe(), "3 low:1 ");
        EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    }
    read(R"({"segments":[{"name":"high","stages":[{"stage":1},{"stage":2}]}]})");
    EXPECT_EQ(describe(), "3 high:2 ");
}

TEST_F(PiggyBankEventTest, SegmentSetsByTierAndSpend) {
    const struct {
        T tier;
        float spend;
        int32_t set;
    } rows[] = {
        {T::F, 999.f, 0},  {T::D, 0.f, 0},      {T::D, 1000.f, -1}, {T::C, 499.f, -1}, {T::C, 500.f, 1},
        {T::B, 3000.f, 1}, {T::A, 3001.f, -1},  {T::S, 3000.f, -1}, {T::S, 3001.f, 2}, {T::SS, 9000.f, 2},
        {T::SS, 100.f, -1}, {static_cast<T>(9), 100.f, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.tier)) + " / " + std::to_string(row.spend));
        EXPECT_EQ(S::SegmentPackIdFor(row.tier, row.spend), row.set);
    }
}

TEST_F(PiggyBankEventTest, ASessionIsStoredInItsFieldOrderAndEndsThreeSecondsEarly) {
    S::InitPayload();
    const int64_t now = TimedOffer::NowUnix();
    const int64_t end = DateTime(2026, 3, 16, 0, 0, 0).ToUnixTimeSeconds();
    EXPECT_EQ(Stored(), "{\"levelWinCount\":0,\"preLevelWinCount\":0,\"iAPBoughtCount\":0,\"iapName\":\"\","
                        "\"claims\":[],\"lastShowPopupDate\":\"0001-01-01T00:00:00.0000000\",\"endedSession\":false,"
                        "\"lastLoginUnixTime\":" + std::to_string(now) + ",\"endEventUnixTime\":" +
                            std::to_string(end) +
                            ",\"numberOfFinisedStagesShowLastTime\":0,\"currentSegmentPackId\":-1,"
                            "\"isUsingSegmentOption\":false}");
    EXPECT_FALSE(S::EndSesion());
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(end - 4));
    EXPECT_FALSE(S::EndSesion());
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(end - 3));
    EXPECT_TRUE(S::EndSesion());

    // The segment option: a player without purchases (tier F) who spends nothing gets set 0.
    engine->Store()->SetInt(PiggyBankConfig::OptionKey, 1);
    EXPECT_FALSE(S::IsUsingSegmentOption());  // the running session keeps its own flag
    EventService::ResetPayload(EventIds::PiggyBank);
    EXPECT_TRUE(S::IsUsingSegmentOption());
    S::InitPayload();
    EXPECT_TRUE(S::FindPayload()->isUsingSegmentOption);
    EXPECT_EQ(S::GetCurrentSegmentPackId(), 0);
}

TEST_F(PiggyBankEventTest, WithoutAJoinedCycleNoSessionStartsAndEveryTestAnswersNone) {
    cycles->snapshots.clear();
    S::InitPayload();
    EXPECT_EQ(S::FindPayload(), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "piggy_bank: no joined cycle"));
    S::IncrementLevelWinCount(3);
    S::ClaimStage(0);
    S::SetLastShowDate(DateTime::Now());
    EXPECT_EQ(S::FindPayload(), nullptr);
    EXPECT_TRUE(S::EndSesion());
    EXPECT_FALSE(S::IsNotice() || S::IsClaimAllStage() || S::HasUnpurchasedProgress() || S::IsStageClaimed(0));
    EXPECT_EQ(S::GetLastShowPopupDate(), DateTime::MinValue());
}

// Wins before the purchase count; buying unlocks every reached stage at once; claims are unique and
// the last one tells the countdowns.
TEST_F(PiggyBankEventTest, WinsClaimsAndWhatTheHomeScreenAsks) {
    WindowListener listener;
    platform::Bus::Subscribe<CycleWindowUpdatedEvent>(&listener);
    S::InitPayload();
    const struct {
        const char* step;
        std::function<void()> op;
        bool notice, unpurchasedProgress, allClaimed;
    } steps[] = {
        {"fresh", [] {}, false, false, false},
        {"two wins, not bought", [] { S::IncrementLevelWinCount(2); }, false, true, false},
        {"bought",
         [] {
             auto p = S::FindPayload();
             p->iAPBoughtCount = 1;
             S::SavePayLoad(p);
         },
         true, false, false},
        {"claimed both reached stages, twice", [] { S::ClaimStage(0), S::ClaimStage(1), S::ClaimStage(1); }, false,
         false, false},
        {"twelve wins", [] { S::IncrementLevelWinCount(10); }, true, false, false},
        {"claimed the rest", [] { S::ClaimStage(2), S::ClaimStage(3), S::ClaimStage(4), S::ClaimStage(5); }, false,
         false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.op();
        EXPECT_EQ(S::IsNotice(), step.notice);
        EXPECT_EQ(S::HasUnpurchasedProgress(), step.unpurchasedProgress);
        EXPECT_EQ(S::IsClaimAllStage(), step.allClaimed);
    }
    EXPECT_EQ(S::FindPayload()->claims, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(listener.count, 1);
    EventPayloadStorage::ResetCache(EventIds::PiggyBank);
    EXPECT_EQ(S::FindPayload()->levelWinCount, 12);
    platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(&listener);
}

TEST_F(PiggyBankEventTest, TheLastChanceWindowNeedsAFinishedCycleAndNoPurchase) {
    Session(3, 0);
    EXPECT_FALSE(S::IsInLastChanceWindow());
    FinishWindow();
    EXPECT_TRUE(S::IsInLastChanceWindow());  // no next cycle start known
    EXPECT_TRUE(S::CanPurchaseInLastChanceWindow());
    Session(3, 0, 1);
    EXPECT_FALSE(S::CanPurchaseInLastChanceWindow());
}

TEST_F(PiggyBankEventTest, TheShowDateRoundTripsAndABadOneReadsAsNeverShown) {
    Session(0, 0);
    const DateTime shown = DateTime::Now();
    S::SetLastShowDate(shown);
    EventPayloadStorage::ResetCache(EventIds::PiggyBank);
    EXPECT_EQ(S::FindPayload()->lastShowPopupDate, shown.ToString("o"));
    EXPECT_EQ(S::GetLastShowPopupDate(), shown);

    auto payload = S::FindPayload();
    payload->lastShowPopupDate = "";
    S::SavePayLoad(payload);
    EXPECT_EQ(S::GetLastShowPopupDate(), DateTime::MinValue());
    EXPECT_EQ(S::FindPayload()->lastShowPopupDate, DateTime::MinValue().ToString("o"));
    payload->lastShowPopupDate = "yesterday";
    S::SavePayLoad(payload);
    EXPECT_EQ(S::GetLastShowPopupDate(), DateTime::MinValue());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "unreadable last show date"));
    EXPECT_EQ(S::FindPayload()->levelWinCount, 0);  // the session stays
}

// ---------------------------------------------------------------- purchases on the store road

TEST_F(PiggyBankEventTest, AVerifiedPurchaseWithoutItsSessionIsLeftUnconfirmedAndGrantsNothing) {
    StartStore();
    const int32_t coins = Data().Coin();
    const auto report = road.Buy(*engine, Product1);
    EXPECT_EQ(report.outcome, "unresolved");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "left unconfirmed"));
    EXPECT_EQ(platform::Services::EmbeddedStore().UnconfirmedTransactions(),
              std::vector<std::string>{report.transactionId});
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_FALSE(S::IsPiggyBankPurchased());
    EXPECT_FALSE(Data().IsIapTransactionProcessed(report.transactionId));
}

// The purchase itself pays nothing (the shipped catalogue used to add 4000 coins on top of the
// stages): the reached stages' claims pay the bank, each once.
TEST_F(PiggyBankEventTest, APurchaseUnlocksTheSessionAndTheRepeatPriceOutlivesIt) {
    Session(4, 0);
    StartStore();
    const int32_t coins = Data().Coin();
    const auto report = road.Buy(*engine, Product1);
    EXPECT_EQ(report.outcome, "granted");
    EXPECT_EQ(report.route, 7);
    EXPECT_TRUE(report.granted.empty());
    EXPECT_EQ(report.grantedBy, "the piggy bank's stage claims");
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_TRUE(platform::Services::EmbeddedStore().UnconfirmedTransactions().empty());
    EXPECT_TRUE(TempData::PurchasedPiggyBank);
    EXPECT_EQ(S::FindPayload()->iAPBoughtCount, 1);
    EXPECT_EQ(S::FindPayload()->iapName, "piggy_bank_1");
    EXPECT_TRUE(S::IsNotice());  // the wins before the purchase unlock three stages at once
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<PiggyBankPurchaseSuccessPopup>(), nullptr);

    // Four wins reach stages 0 to 2 (100, 200 and 300 coins); every row is tapped twice.
    PiggyBankPopup* bank = FrameManager::Instance()->Push<PiggyBankPopup>();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->piggyBankItems.size(), 6u);
    for (int tap = 0; tap < 2; ++tap)
        for (const auto& row : bank->piggyBankItems) {
            row->OnClickClaimStage();
            engine->RunSeconds(1.1);  // the tooltip's one-second gap
        }
    EXPECT_EQ(Data().Coin(), coins + 600);
    EXPECT_EQ(S::FindPayload()->claims, (std::vector<int32_t>{0, 1, 2}));

    // The next session starts unbought, with the repeat price.
    EventService::ResetPayload(EventIds::PiggyBank);
    S::InitPayload();
    EXPECT_EQ(S::FindPayload()->iAPBoughtCount, 0);
    EXPECT_TRUE(S::IsPiggyBankPurchased());
    EXPECT_EQ(engine->Store()->GetInt(S::IapCountKey, 0), 1);
}

// A kill right after any write of the purchase leaves the bank bought, counted and its transaction
// in the ledger, or none of it with the store still holding the purchase to deliver again: the
// route's marks used to be saved each on its own, after the ledger entry.
TEST_F(PiggyBankEventTest, AKillAtAnyWriteOfAPurchaseLeavesAllOfItOrNone) {
    Session(4, 0);
    StartStore();
    test::WriteSnapshots snapshots(data.path(), *engine->Store());
    road.beforeDelivery = [&] { snapshots.Take("the store kept the paid purchase"); };
    const auto report = road.Buy(*engine, Product1);
    road.beforeDelivery = nullptr;
    snapshots.Stop();
    snapshots.Take("the store confirmed the purchase");
    ASSERT_EQ(report.outcome, "granted");
    int whole = 0;
    for (const auto& disk : snapshots.Disks()) {
        SCOPED_TRACE(disk.label);
        const auto payload = test::WriteSnapshots::Disk::Json(disk.Text(EventPayloadStorage::Key(EventIds::PiggyBank)));
        const bool bought = payload.value("iAPBoughtCount", 0) == 1;
        const bool counted = disk.Int(S::IapCountKey) == 1;
        if (disk.Granted(report.transactionId)) {
            EXPECT_TRUE(bought && counted) << payload.dump();
            ++whole;
        } else {
            EXPECT_FALSE(bought || counted) << payload.dump();
            EXPECT_TRUE(disk.StoreRedelivers(report.transactionId));
        }
    }
    EXPECT_GT(whole, 0);
}

}  // namespace
