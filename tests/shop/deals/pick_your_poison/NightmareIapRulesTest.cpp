// The pick-your-poison pack's rules: the strict slot text, the saved record and its repair on
// load, the sale window and its cycle, availability, picking and the purchase's frozen pick, the
// countdown, the double-token boost and the automatic-popup rule. The device runs at UTC+7 so a
// window read as local time would show.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Service = NightmareIapService;
using Reason = NightmareIapAutoPopupReason;
using Type = Reward::Type;

// ---------------------------------------------------------------- slot text

std::string Slots(const std::vector<std::string>& items) {
    // Each string goes in raw as the content of one "item" array, so one string may carry several
    // rewards joined by commas, and an empty string gives an empty array. Two strings a and b
    // become [{"item":[a]},{"item":[b]}].
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + std::string(R"({"item":[)") + items[i] + "]}";
    return text + "]";
}

// RewardsFor joins the rewards of the six slots into one flat list. A missing slot would shorten
// it and a second reward in a slot would lengthen it, so the comparison covers the number of slots
// and rewards as well as their values.
bool IsDefault(const NightmareIapConfig& config) {
    const std::vector<Reward> firsts = config.RewardsFor({0, 1, 2, 3, 4, 5});
    return firsts == std::vector<Reward>{{Type::Coins, 1000}, {Type::CARainbow, 1}, {Type::NightmareDoubleToken, 60},
                                         {Type::Clean, 4},    {Type::AddSlot, 6},   {Type::MagicBox, 8}};
}

// TryParse reports the refusal, while Parse hides it and hands back the built-in slots. Both are
// asked about the same text, so a half-read configuration that mixes given and built-in slots
// would fail here.
TEST(NightmareIapConfigTest, AnyFaultInTheSlotTextFallsBackWhollyToTheBuiltInSlots) {
    const std::string coin = R"({"type":"coin","amount":5})";
    const std::string wholeTexts[] = {
        "", "   ", "not json", "{}", Slots({coin, coin, coin, coin, coin}), Slots({coin, coin, coin, coin, coin, coin, coin}),
        Slots({"", coin, coin, coin, coin, coin}),                   // an empty "item"
        R"([{"items":[]},{},{},{},{},{}])",
    };
    // One bad reward in the last slot spoils the whole text.
    const char* const badRewards[] = {
        R"({"type":"coin","amount":0})",  R"({"type":"coin","amount":-3})",         R"({"type":"coin","amount":"5"})",
        R"({"type":"coin","amount":5.0})", R"({"type":"coin","amount":2147483648})", R"({"type":7,"amount":5})",
        R"({"type":"crown","amount":5})", R"({"type":"coin"})",                     R"("coin")",
    };
    std::vector<std::string> texts(std::begin(wholeTexts), std::end(wholeTexts));
    // The bad reward follows a good coin in the sixth slot, so five good slots and a good first
    // reward are already read when the fault turns up. Among the faults are 2147483648, one above
    // the largest 32-bit amount, and 5.0, which is refused although its value is whole.
    for (const char* bad : badRewards) texts.push_back(Slots({coin, coin, coin, coin, coin, coin + "," + bad}));
    for (const std::string& text : texts) {
        NightmareIapConfig parsed;
        EXPECT_FALSE(NightmareIapConfig::TryParse(text, parsed)) << text;
        EXPECT_TRUE(IsDefault(NightmareIapConfig::Parse(text))) << text;
    }
    EXPECT_TRUE(IsDefault(NightmareIapConfig::Parse(NightmareIapConfig::DefaultJson)));
}

TEST(NightmareIapConfigTest, TypesAreTrimmedAndMatchedInAnyCaseAndEveryRewardOfASlotCounts) {
    // The spaces around PACK_RAINBOW and the mixed case of the other names must not matter. The
    // first slot holds two rewards, and 2147483647 is the largest amount that still fits.
    const std::string text = Slots({R"({"type":" PACK_RAINBOW ","amount":2},{"type":"Coin","amount":2147483647})",
                                    R"({"type":"Double_Nightmare_Token","amount":30})", R"({"type":"HEART","amount":1})",
                                    R"({"type":"broom","amount":1})", R"({"type":"hammer","amount":1})",
                                    R"({"type":"scissors","amount":1})"});
    NightmareIapConfig config;
    ASSERT_TRUE(NightmareIapConfig::TryParse(text, config));
    ASSERT_EQ(config.Slots().size(), 6u);
    EXPECT_EQ(config.Slots()[0], (std::vector<Reward>{{Type::CARainbow, 2}, {Type::Coins, 2147483647}}));
    // In the order given, out-of-range indices skipped, a slot given twice granted twice.
    EXPECT_EQ(config.RewardsFor({1, 9, -1, 2, 1}),
              (std::vector<Reward>{{Type::NightmareDoubleToken, 30}, {Type::HeartTime, 1}, {Type::NightmareDoubleToken, 30}}));
    EXPECT_TRUE(config.RewardsFor({}).empty());
}

// ---------------------------------------------------------------- the service on a running engine

const DateTime SaleStart(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc);
// The time carries no zone and is meant as UTC. Three days from the start give the window from 6
// Nov 00:00 up to 9 Nov 00:00.
const std::string kSaleLifecycle =
    R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":3,"hours":0,"minutes":0,"seconds":0}}]})";
// This window runs from 5 to 12 Nov. It contains the whole pack sale but starts a day earlier, so
// the start of a window tells which of the two lifecycles it came from.
const std::string kNightmareLifecycle =
    R"({"events":[{"realStartTime":"2026-11-05 00:00:00","realDuration":{"days":7,"hours":0,"minutes":0,"seconds":0}}]})";

// Each test gets its own engine on fresh directories and a device clock standing one hour into the
// sale. The services keep static caches, so those are dropped on the way in and on the way out;
// otherwise one test's configuration or record could answer in the next.
class NightmareIapServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // The clock stays at this instant until a test moves it. The countdown test counts on it:
        // three days of sale less this one hour.
        At(SaleStart + TimeSpan::FromHours(1));
        DeviceClock::SetTickCount64(5'000'000);  // the Nightmare clock's real time stands still
        // The four keys are declared with an empty default, so a test that sets none of them runs
        // on the built-in slots and the built-in Nightmare lifecycle.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "IAP_pick_your_poison_pack_config", "Type": 2, "DefaultValue": ""},
               {"VariableName": "IAP_pick_your_poison_pack_lifecycle", "Type": 2, "DefaultValue": ""},
               {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},
               {"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""})");
        GameData::Load();
        Service::ForgetCaches();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
    }
    // These are process-wide values, so whatever a test changed must be undone here. The attempt
    // start is one of them: left as the boost test sets it, it would reach the token factor of a
    // later test.
    void TearDown() override {
        wiring::UnwireCores();
        Service::ForgetCaches();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        TempData::NightmareAttemptStartUnix = 0;
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        engine.reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void At(DateTime utc) { DeviceClock::SetUtcNow(utc); }
    // The text is written straight into the store under the remote key. Tests change a key several
    // times in a row and expect the next call to follow the new text, with no cache dropped in
    // between.
    void Remote(const char* key, const std::string& text) { engine->Store()->SetString(key, text); }
    // A joined player at level 60 of a running Nightmare event, both lifecycles set.
    void OnSale() {
        // This meets the conditions of availability together: level 60 is above the unlock level
        // 50, the player has joined, and the clock of SetUp lies inside both windows. A test can
        // then break one of them and know what caused the refusal.
        Remote(NightmareIapConfig::LifecycleRemoteKey, kSaleLifecycle);
        Remote(DizivUdedaruveService::LifecycleRemoteKey, kNightmareLifecycle);
        Remote(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true,"unlock_level":50})");
        NightmarePayload(R"({"joined":true,"nightmaresPlayed":2})");
        GameData::Instance()->level = 60;
    }
    // The Nightmare record rewritten underneath the payload cache, as a cloud restore does.
    void NightmarePayload(const std::string& text) {
        // The order matters: the new text is stored first and the cached record dropped after it,
        // so that the next lookup reads the new text and not the record loaded before.
        engine->Store()->SetString(DizivUdedaruveService::PayloadKey, text);
        EventPayloadStorage::ResetCache(DizivUdedaruveService::EventId);
    }
    // This reads the raw stored text and goes past the shared record in memory, which lets a test
    // tell a saved change from an unsaved one.
    std::string Stored() { return engine->Store()->GetString(EventPayloadStorage::Key(Service::EventId)); }

    // Members are destroyed in reverse order, so the directories outlive the engine that was given
    // their paths.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

// The expected text is compared whole, so renaming, moving or adding a field of the record shows
// up here. A key of -1 and empty dates are what a record holds before any popup was shown.
TEST_F(NightmareIapServiceTest, RecordKeepsItsFieldsInOrderAndImpossiblePicksAreRepairedOnLoad) {
    EXPECT_EQ(platform::JsonUtility::ToJson(NightmareIapPayload()),
              R"({"cycleStartUnix":0,"purchasedCount":0,"selected":[],"pendingSelection":[],)"
              R"("firstAutoPopupShown":false,"firstAutoPopupNightmareKey":-1,"firstAutoPopupLocalDate":"",)"
              R"("lastArrivalPopupLocalDate":"","doubleTokenEndUnix":0})");
    // In the selected list 7 is outside the slots 0 to 5 and the second 1 is a repeat; of the
    // remaining 1, 2, 3, 4 the first three are kept. In the pending list -1 and the second 5 go,
    // which leaves 5, 0 in their given order and not filled up to three.
    engine->Store()->SetString(EventPayloadStorage::Key(Service::EventId),
                               R"({"purchasedCount":-2,"selected":[7,1,1,2,3,4],"pendingSelection":[-1,5,5,0]})");
    const auto payload = Service::FindOrCreatePayload();
    EXPECT_EQ(payload->selected, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(payload->pendingSelection, (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(payload->purchasedCount, 0);
    // The comparison is of pointers, not of contents. Callers change the record in place, so two
    // separate copies would lose each other's changes.
    EXPECT_EQ(Service::FindOrCreatePayload(), payload) << "every caller shares the cached record";
}

// The first part checks the pack's own window at its edges; the second takes away the usable texts
// step by step to show which lifecycle is asked next.
TEST_F(NightmareIapServiceTest, SaleWindowIsHalfOpenInUtcAndFallsBackToTheNightmareLifecycle) {
    // The pack's own window [6 Nov, 9 Nov) UTC, whatever the device's zone.
    Remote(NightmareIapConfig::LifecycleRemoteKey, kSaleLifecycle);
    // The start belongs to the window and the end does not. Read as local time at UTC+7 the window
    // would open at 17:00 UTC on 5 Nov, and the first instant, 23:59:59 that day, would wrongly be
    // inside.
    const std::pair<DateTime, bool> instants[] = {
        {SaleStart - TimeSpan::FromSeconds(1), false},
        {SaleStart, true},
        {SaleStart + TimeSpan::FromDays(3) - TimeSpan::FromSeconds(1), true},
        {SaleStart + TimeSpan::FromDays(3), false},
    };
    for (const auto& [utc, inside] : instants) EXPECT_EQ(Service::IsInSaleWindow(utc), inside) << utc.ToString("O");

    // An unusable pack text yields to the Nightmare event's lifecycle, remote or built in.
    const char* const unusable[] = {"", "{bad", R"({"events":[]})",
                                    R"({"events":[{"realStartTime":"2026-11-06T00:00:00","realDuration":{"days":1}}]})",
                                    R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":0}}]})"};
    for (const char* text : unusable) {
        Remote(NightmareIapConfig::LifecycleRemoteKey, text);
        // Both values are declared anew for each text, so a result left over from the previous
        // round cannot satisfy the checks.
        DateTime start, end;
        ASSERT_TRUE(Service::TryGetSaleWindowNow(start, end)) << text;
        EXPECT_EQ(start, SaleStart) << "the built-in Nightmare lifecycle: " << text;
        // The end is what identifies the source. The built-in Nightmare window starts at the same
        // instant as the pack's, but it ends on 13 Nov where the pack's ends on 9 Nov.
        EXPECT_EQ(end, SaleStart + TimeSpan::FromDays(7)) << text;
    }
    // The pack key still holds the last unusable text, so the remote Nightmare lifecycle answers
    // now. Its start on 5 Nov shows that it takes the place of the built-in one.
    Remote(DizivUdedaruveService::LifecycleRemoteKey, kNightmareLifecycle);
    DateTime start, end;
    ASSERT_TRUE(Service::TryGetSaleWindowNow(start, end));
    EXPECT_EQ(start, SaleStart - TimeSpan::FromDays(1));
    // An empty Nightmare text gives the built-in lifecycle, but a broken one does not: it leaves
    // no window, and then even the sale's own start instant counts as outside.
    Remote(DizivUdedaruveService::LifecycleRemoteKey, "{broken");
    EXPECT_FALSE(Service::TryGetSaleWindowNow(start, end)) << "no window at all";
    EXPECT_FALSE(Service::IsInSaleWindow(SaleStart));
}


TEST_F(NightmareIapServiceTest, ANewSaleStartResetsTheCycleButKeepsTheBoostAndAPickInFlight) {
    const int64_t start = SaleStart.ToUnixTimeSeconds();
    // Every field gets a value other than its default, so a field that is wrongly reset or wrongly
    // kept can be seen.
    NightmareIapPayload running;
    running.cycleStartUnix = start;
    running.purchasedCount = 5;
    running.selected = {1, 2, 3};
    running.pendingSelection = {4, 5, 0};
    running.firstAutoPopupShown = true;
    running.firstAutoPopupNightmareKey = 2;
    running.firstAutoPopupLocalDate = "2026-11-06";
    running.lastArrivalPopupLocalDate = "2026-11-07";
    running.doubleTokenEndUnix = start + 600;

    struct Case {
        DateTime saleStart;
        bool reset;
    };
    // An earlier sale start resets the cycle just as a later one does. What counts is that the
    // start differs from the stored one, not that it is newer.
    const Case cases[] = {{SaleStart, false}, {SaleStart + TimeSpan::FromDays(14), true}, {SaleStart - TimeSpan::FromDays(14), true}};
    for (const Case& c : cases) {
        // Each case works on a copy, because EnsureCycle changes the record it is given.
        NightmareIapPayload payload = running;
        Service::EnsureCycle(payload, c.saleStart);
        EXPECT_EQ(payload.cycleStartUnix, c.saleStart.ToUnixTimeSeconds());
        EXPECT_EQ(payload.purchasedCount, c.reset ? 0 : 5);
        EXPECT_EQ(payload.selected.empty(), c.reset);
        EXPECT_EQ(payload.firstAutoPopupShown, !c.reset);
        EXPECT_EQ(payload.firstAutoPopupNightmareKey, c.reset ? -1 : 2);
        EXPECT_EQ(payload.firstAutoPopupLocalDate.empty(), c.reset);
        EXPECT_EQ(payload.lastArrivalPopupLocalDate.empty(), c.reset);
        EXPECT_EQ(payload.pendingSelection, (std::vector<int32_t>{4, 5, 0})) << "a purchase in flight is still granted";
        EXPECT_EQ(payload.doubleTokenEndUnix, start + 600) << "the boost outlives the cycle";
    }

    // Live: five packs bought in an old cycle are available again once the sale start moves, and
    // the reset reaches storage only with the next save.
    OnSale();
    // This is the shared cached record, so the assignment below changes what the service itself
    // sees, with no further call.
    auto payload = Service::FindOrCreatePayload();
    *payload = running;
    // The record now belongs to a sale 14 days before the current one, with five packs bought.
    // Unless the cycle is brought up to date before the packs are counted, the offer would look
    // sold out.
    payload->cycleStartUnix = start - 86400 * 14;
    Service::Save();
    // The text is taken after the save and before the availability check, so an equal text
    // afterwards proves that asking wrote nothing.
    const std::string before = Stored();
    EXPECT_TRUE(Service::IsAvailableNow());
    EXPECT_EQ(payload->purchasedCount, 0);
    EXPECT_EQ(Stored(), before) << "not saved by itself";
}

// The table feeds the pure check with explicit inputs; the live part after it goes through the
// store, the player's level and the clock.
TEST_F(NightmareIapServiceTest, AvailabilityFailsOnEachCheckInTurn) {
    const DizivUdedaruvePayload joined = [] {
        DizivUdedaruvePayload p;
        p.joined = true;
        return p;
    }();
    DizivUdedaruvePayload notJoined = joined;
    notJoined.joined = false;
    DizivUdedaruvePayload finished = joined;
    finished.finishedPopupShown = true;
    NightmareIapPayload fresh, soldOut;
    soldOut.purchasedCount = 5;
    const DateTime end = SaleStart + TimeSpan::FromDays(3);

    struct Case {
        const char* name;
        const NightmareIapPayload* payload;
        bool active;
        const DizivUdedaruvePayload* nightmare;
        int32_t level;
        DateTime now;
        bool available;
    };
    // The first row sits on both lower limits, level 50 against unlock level 50 and the very start
    // of the sale, and passes. Each later row spoils one input, so a failure points to a single
    // condition. The limits are sharp: level 49, one second before the start and the exact end are
    // refused.
    const Case cases[] = {
        {"on sale", &fresh, true, &joined, 50, SaleStart, true},
        {"no record", nullptr, true, &joined, 60, SaleStart, false},
        {"no Nightmare record", &fresh, true, nullptr, 60, SaleStart, false},
        {"event not active", &fresh, false, &joined, 60, SaleStart, false},
        {"not joined", &fresh, true, &notJoined, 60, SaleStart, false},
        {"below the unlock level", &fresh, true, &joined, 49, SaleStart, false},
        {"finish popup seen", &fresh, true, &finished, 60, SaleStart, false},
        {"before the sale", &fresh, true, &joined, 60, SaleStart - TimeSpan::FromSeconds(1), false},
        {"at the sale's end", &fresh, true, &joined, 60, end, false},
        {"five packs bought", &soldOut, true, &joined, 60, SaleStart, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Service::IsAvailable(c.payload, c.active, c.nightmare, c.level, 50, SaleStart, end, c.now), c.available)
            << c.name;
    }

    // Live inputs; the banner and the home icon wait for the cycle's first automatic popup.
    EXPECT_FALSE(Service::IsAvailableNow()) << "the event is off";
    OnSale();
    EXPECT_TRUE(Service::IsAvailableNow());
    EXPECT_FALSE(Service::IsLeaderboardBannerAvailableNow());
    // The flag is set in the shared record without a save, and the banner and the icon follow it
    // at once. The offer itself was on sale before that, so they ask for more than availability
    // does.
    Service::FindOrCreatePayload()->firstAutoPopupShown = true;
    EXPECT_TRUE(Service::IsLeaderboardBannerAvailableNow());
    EXPECT_TRUE(Service::IsHomeIconAvailableNow());
    NightmarePayload("{unreadable");
    EXPECT_FALSE(Service::IsAvailableNow()) << "an unreadable Nightmare record sells nothing";
    // The test asks for at least one error, since it does not fix how often the record is read.
    EXPECT_GE(log->Count(platform::LogType::Error), 1);
}

// One record is carried through the whole test, so each step builds on the picks and the count
// left by the one before.
TEST_F(NightmareIapServiceTest, PicksTheBuyerMakesAreFrozenForThePurchaseAndCountedUpToFive) {
    NightmareIapPayload payload;
    // Picks are kept in the order they were made, not sorted, and that order is also the order of
    // the grant.
    for (const int32_t slot : {4, 1, 2}) EXPECT_TRUE(Service::ToggleSlot(payload, slot));
    // A refused toggle returns false and leaves the list as it was; the fourth pick does not push
    // out an older one.
    EXPECT_FALSE(Service::ToggleSlot(payload, 0)) << "a fourth pick";
    EXPECT_EQ(payload.selected, (std::vector<int32_t>{4, 1, 2}));
    EXPECT_TRUE(Service::ToggleSlot(payload, 1)) << "a picked slot is removed";
    EXPECT_EQ(payload.selected, (std::vector<int32_t>{4, 2}));
    EXPECT_FALSE(Service::CanBuy(payload)) << "two picked";
    // The list is now 4, 2, 5. Three picks are needed to buy, and there must also be packs left in
    // the cycle.
    Service::ToggleSlot(payload, 5);
    ASSERT_TRUE(Service::CanBuy(payload));

    // The pick frozen at the buy press is granted even when the player changes it meanwhile.
    Service::SnapshotForPurchase(payload);
    // Slot 5 was picked, so this removes it, and the next call adds 0. The current pick is now 4,
    // 2, 0 while the frozen one stays 4, 2, 5.
    Service::ToggleSlot(payload, 5);
    Service::ToggleSlot(payload, 0);
    EXPECT_EQ(Service::CommitPurchase(payload), (std::vector<int32_t>{4, 2, 5}));
    // The frozen pick is used up by the commit. Were it kept, the next purchase would be granted
    // this old choice again.
    EXPECT_TRUE(payload.pendingSelection.empty());
    EXPECT_EQ(payload.selected, (std::vector<int32_t>{4, 2, 0})) << "the current pick stays for the next pack";
    // Without a frozen pick the current one counts; with neither, nothing (the flow falls back).
    EXPECT_EQ(Service::CommitPurchase(payload), (std::vector<int32_t>{4, 2, 0}));
    // Two commits so far out of five leave three.
    EXPECT_EQ(Service::PacksLeft(payload), 3);
    payload.selected.clear();
    // A commit with nothing to grant still counts as a purchase. This one and the two after it
    // take the count from 2 to 5.
    EXPECT_TRUE(Service::CommitPurchase(payload).empty());
    Service::CommitPurchase(payload);
    Service::CommitPurchase(payload);
    EXPECT_EQ(Service::PacksLeft(payload), 0);
    // Three slots are picked again, so the count is the one remaining reason for the refusal.
    payload.selected = {0, 1, 2};
    EXPECT_FALSE(Service::CanBuy(payload)) << "five packs per cycle";
    // A count above the limit gives zero packs left, not 5 - 9 = -4.
    payload.purchasedCount = 9;
    EXPECT_EQ(Service::PacksLeft(payload), 0);
}

TEST_F(NightmareIapServiceTest, CountdownRunsToTheEarlierEndAndStopsAtZero) {
    EXPECT_EQ(Service::GetTimerEndUtc(SaleStart, SaleStart), SaleStart);
    TimeSpan left;
    // Sale [6 Nov, 9 Nov); the built-in Nightmare window [6 Nov, 13 Nov): the sale ends first.
    Remote(NightmareIapConfig::LifecycleRemoteKey, kSaleLifecycle);
    ASSERT_TRUE(Service::TryGetTimeRemaining(left));
    // From 6 Nov 01:00 to 9 Nov 00:00 there are 71 hours.
    EXPECT_EQ(left, TimeSpan::FromDays(3) - TimeSpan::FromHours(1));
    // A server window that ends sooner wins.
    const auto state = [](DateTime now, DateTime start, DateTime end) {
        // The server state speaks in milliseconds, unlike the seconds kept in the pack's record.
        DizivUdedaruveLbState s;
        s.ServerNowMs = now.ToUnixTimeMilliseconds();
        s.StartAtMs = start.ToUnixTimeMilliseconds();
        s.EndAtMs = end.ToUnixTimeMilliseconds();
        return s;
    };
    // The server's clock agrees with the device's here, so its end alone makes the difference:
    // hour five less hour one leaves four hours.
    DizivUdedaruveService::ApplyServerState(state(SaleStart + TimeSpan::FromHours(1), SaleStart, SaleStart + TimeSpan::FromHours(5)));
    ASSERT_TRUE(Service::TryGetTimeRemaining(left));
    EXPECT_EQ(left, TimeSpan::FromHours(4));
    // The server's clock is now 20 days past the start while the device still stands at hour one.
    // By the device's clock four hours would remain; zero shows that the server's clock is used
    // and that the result does not go negative.
    DizivUdedaruveService::ApplyServerState(state(SaleStart + TimeSpan::FromDays(20), SaleStart, SaleStart + TimeSpan::FromHours(5)));
    ASSERT_TRUE(Service::TryGetTimeRemaining(left)) << "past the end: zero, still true";
    EXPECT_EQ(left, TimeSpan::Zero());
    // With the server state gone and neither lifecycle usable there is no end to count towards,
    // which is reported as false and differs from a countdown that has run out.
    DizivUdedaruveService::ForgetServerState();
    Remote(NightmareIapConfig::LifecycleRemoteKey, "");
    Remote(DizivUdedaruveService::LifecycleRemoteKey, "{broken");
    EXPECT_FALSE(Service::TryGetTimeRemaining(left));
    EXPECT_EQ(left, TimeSpan::Zero());
}

TEST_F(NightmareIapServiceTest, BoostExtendsFromItsRunningEndOrFromNowAndDoublesAttemptsStartedInsideIt) {
    // The device clock stands still, so the ends below can be checked to the exact second.
    const DateTime now = DateTime::UtcNow();
    const int64_t nowUnix = now.ToUnixTimeSeconds();
    EXPECT_EQ(Service::GetDoubleTokenEndUnix(), 0) << "nothing stored";
    EXPECT_FALSE(Service::IsDoubleTokenActive(now));

    Service::ActivateDoubleToken(TimeSpan::FromMinutes(60));
    // The first call ends one hour from now. The second adds its hour to that end and not to the
    // current time, which makes 7200 seconds.
    Service::ActivateDoubleToken(TimeSpan::FromMinutes(60));
    EXPECT_EQ(Service::GetDoubleTokenEndUnix(), nowUnix + 7200) << "a running boost is extended";
    // Dropping the cached record forces the next read to come from the store, so the activation
    // must have saved by itself.
    EventPayloadStorage::ForgetAll();
    EXPECT_EQ(Service::GetDoubleTokenEndUnix(), nowUnix + 7200) << "saved";
    TimeSpan left;
    ASSERT_TRUE(Service::TryGetDoubleTokenRemaining(left));
    EXPECT_EQ(left, TimeSpan::FromHours(2));

    // The boost ended at hour two and it is now hour five. The new hour is counted from now,
    // giving hour six; counted from the old end it would be hour three and already over.
    At(now + TimeSpan::FromHours(5));
    EXPECT_FALSE(Service::TryGetDoubleTokenRemaining(left));
    Service::ActivateDoubleToken(TimeSpan::FromMinutes(60));
    EXPECT_EQ(Service::GetDoubleTokenEndUnix(), nowUnix + 5 * 3600 + 3600) << "an expired boost restarts from now";
    // The given end is 100 seconds ahead and so still running; one minute on top of it makes 160.
    EXPECT_EQ(Service::ExtendBoost(nowUnix + 100, now, TimeSpan::FromMinutes(1)).ToUnixTimeSeconds(), nowUnix + 160);

    const int64_t end = 1'000'000;
    struct Case {
        int64_t boostEnd, attemptStart;
        int32_t multiplier;
    };
    // An attempt counts double if it started before the boost's end; starting exactly at the end
    // is too late. A start of 0 gives no doubling although it is less than the end, and neither
    // does a boost end of 0.
    const Case cases[] = {{end, end - 1, 2}, {end, end, 1}, {end, 0, 1}, {0, 5, 1}, {end, end + 1, 1}};
    for (const Case& c : cases) {
        // The greatest possible time is passed as the current one. The first row still doubles, so
        // a level begun inside the boost keeps its factor after the boost has run out.
        EXPECT_EQ(Service::GetTokenMultiplier(c.boostEnd, c.attemptStart, DateTime::MaxValue()), c.multiplier)
            << c.boostEnd << " " << c.attemptStart << ": the current time plays no part";
    }

    // The level's token factor asks the stored boost with the attempt's start.
    TempData::NightmareAttemptStartUnix = Service::GetDoubleTokenEndUnix() - 1;
    EXPECT_EQ(DizivUdedaruveGameplay::GetTokenMultiplier(), 2);
    TempData::NightmareAttemptStartUnix = Service::GetDoubleTokenEndUnix();
    EXPECT_EQ(DizivUdedaruveGameplay::GetTokenMultiplier(), 1);
}

TEST_F(NightmareIapServiceTest, AutomaticPopupShowsFirstOnceThenOnceADayWhenANightmareIsNext) {
    NightmareIapPayload payload;
    struct Step {
        const char* day;
        bool available, nextIsNightmare;
        int32_t key;
        Reason expected;
    };
    // The rows are one story on a shared record and depend on their order. The first popup comes
    // without a Nightmare next, so no key is stored and the arrival popup is still due that same
    // day. Once it is shown, key 3 gets nothing until the date changes.
    const Step steps[] = {
        {"2026-11-06", false, true, 2, Reason::None},             // not on sale
        {"2026-11-06", true, false, 2, Reason::FirstTime},        // first even without a Nightmare next
        {"2026-11-06", true, true, 2, Reason::NightmareArrival},  // a Nightmare now next: the key was not recorded
        {"2026-11-06", true, true, 3, Reason::None},              // once a day
        {"2026-11-07", true, false, 3, Reason::None},             // no Nightmare next
        {"2026-11-07", true, true, 3, Reason::NightmareArrival},
    };
    for (const Step& s : steps) {
        const Reason reason = Service::GetAutoPopupReason(&payload, s.available, s.nextIsNightmare, s.key, s.day);
        EXPECT_EQ(reason, s.expected) << s.day << " key " << s.key;
        // Marking is also called with None and must then record nothing: after the first row the
        // first popup is still due in the second.
        Service::MarkAutoPopupShown(payload, reason, s.nextIsNightmare, s.key, s.day);
    }
    EXPECT_EQ(payload.firstAutoPopupNightmareKey, -1);
    EXPECT_EQ(payload.lastArrivalPopupLocalDate, "2026-11-07");

    // The first popup shown with a Nightmare next covers that Nightmare for the day.
    NightmareIapPayload other;
    // Key 4 is stored together with the day, which silences the same Nightmare on that day. Key 5
    // is another Nightmare, and the first popup did not use up the day's arrival popup, so it is
    // still announced.
    Service::MarkAutoPopupShown(other, Reason::FirstTime, true, 4, "2026-11-06");
    EXPECT_EQ(Service::GetAutoPopupReason(&other, true, true, 4, "2026-11-06"), Reason::None);
    EXPECT_EQ(Service::GetAutoPopupReason(&other, true, true, 5, "2026-11-06"), Reason::NightmareArrival);
    EXPECT_EQ(Service::GetAutoPopupReason(nullptr, true, true, 4, "2026-11-06"), Reason::None);
}

// The sources are added from the weakest to the strongest. Each gives a different value, two hours
// ahead or ten minutes behind the device, so the result shows which one answered.
TEST_F(NightmareIapServiceTest, AttemptClockIsTrustedTimeElseTheNightmareClock) {
    const int64_t device = DateTime::UtcNow().ToUnixTimeSeconds();
    EXPECT_EQ(Service::NowUnix(), device);
    Service::SetServerNowUnix(device + 7200);
    // SetUp froze the tick count, so no time passes on the server's clock and the equality is
    // exact.
    EXPECT_EQ(Service::NowUnix(), device + 7200) << "the leaderboard server's clock";
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(device - 600));
    ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    EXPECT_EQ(Service::NowUnix(), device - 600) << "trusted time wins";
}
}  // namespace
