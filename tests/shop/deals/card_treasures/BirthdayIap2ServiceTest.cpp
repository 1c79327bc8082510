// The card-treasures service and its saved record, on a device clock the tests set (20:00 local
// time, UTC+7, 1 May 2026) and a cycle manager answering listed windows: the stored form, the
// clock guard with and without trusted time, eligibility, the home-entry settlement, session
// start, the double-grant key, the once-a-day popup and the just-started flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "events/EventIndexStorage.h"
#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/offers/TimedOfferFixture.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Service = BirthdayIap2Service;
using Set = BirthdayIap2OfferSet;

// 13:00 UTC plus the fixture's seven-hour offset is 20:00 local, so local midnight lies exactly
// four hours ahead. The once-a-day test depends on that distance.
const DateTime T0(2026, 5, 1, 13, 0, 0, DateTimeKind::Utc);
// The login guard is stored in Unix seconds, so the tests compare it with this value instead of a
// DateTime.
const int64_t T0Unix = T0.ToUnixTimeSeconds();

// 20:00 local time (UTC+7) on 1 May 2026, the offer's remote switch on, a cycle manager answering
// listed windows, a player at level 30 past the card tutorial with the free season start claimed.
class BirthdayIap2ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The managers' event switches, cycle counters and purchase grants come through the boot's wiring.
        wiring::Cores();
        // The tier is process-wide; an earlier case may have left another one set.
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        // The zone is fixed before the clock is read, because DateTime::Now(), the listed windows
        // and the popup's day key are all in local time. On the machine's own zone the expected
        // +07:00 text and the midnight step would vary.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(T0);
        // The table turns the remote switch on by default, but that alone does not enable the
        // offer. EventService also needs a manager with enableSystem set, which SwitchOn supplies.
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "ca_cardtreasures", "Type": 1, "DefaultValue": "true"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        backend_test::RunUntilReady(*engine);
        // The list of snapshots starts empty, so no cycle window exists until a test adds one
        // through Window, CycleWindow or EndedWindow.
        cycles = platform::GameObject::Create("Cycles")->AddComponent<test::ListedCycles>();
        // The record has to be loaded first, because Record() dereferences GameData::Instance()
        // without a check.
        GameData::Load();
        // 30 is the lowest level that passes; the tests drop to 29 to see the refusal.
        Record().level = 30;
        Record().isShowTutDone = true;
        Record().isClaimFreeStartSeason = true;
        card = platform::ScriptableObject::CreateInstance<CardConfigSO>();
        // The probe reads featureOn at each call, so a test can flip it halfway through. It
        // captures this fixture while being stored in a static, so it must not outlive the test.
        Service::cardCollectionFeatureProbe = [this](const CardConfigSO* c) { return c && featureOn; };
    }
    // Much of what the tests touch is process-wide (tier, probe, player record, cached payloads,
    // coin bar flag, clock, time zone), so each is put back here or it would leak into the next
    // case. The manager and the cycle object are destroyed while the engine still exists.
    void TearDown() override {
        wiring::UnwireCores();
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        Service::cardCollectionFeatureProbe = nullptr;
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        TempData::IsPauseUpdateCoinBar = false;
        // The test that runs without a cycle manager destroys this object itself and nulls the
        // pointer, so the check prevents a second destruction.
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Lists a window under its event id, replacing any earlier snapshot of that id. The remaining
    // time is worked out once, at this call, and does not shrink when a test moves the clock
    // later. The active and finished flags keep their defaults, so callers set them afterwards.
    void Window(const std::string& id, DateTime start, DateTime end, bool joined = true) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = id;
        snapshot.joined = joined;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        const DateTime now = DateTime::Now();
        snapshot.remainingTime = end > now ? end - now : TimeSpan();
        cycles->snapshots[id] = snapshot;
    }
    // The offer switched on: its manager exists and is on (the remote switch is on by default).
    void SwitchOn() {
        manager = platform::GameObject::Create("CardTreasures")->AddComponent<BirthdayIap2Manager>();
        manager->enableSystem = true;
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(EventService::IsBirthdayIap2Enabled());
    }
    // A 48-hour window seen from one hour in: it began an hour ago and has 47 hours left. Window
    // fills in only the dates, so the active flag is set on the stored snapshot afterwards.
    void CycleWindow(bool joined = true) {
        Window(Service::EventId, DateTime::Now() - TimeSpan::FromHours(1), DateTime::Now() + TimeSpan::FromHours(47),
               joined);
        auto& s = cycles->snapshots[Service::EventId];
        s.isActiveNow = true;
    }
    // The same 48-hour length, shifted to have closed an hour ago. Because Window stores a new
    // snapshot, an active flag left by an earlier CycleWindow is dropped as well.
    void EndedWindow() {
        Window(Service::EventId, DateTime::Now() - TimeSpan::FromHours(49), DateTime::Now() - TimeSpan::FromHours(1));
        cycles->snapshots[Service::EventId].isFinishedByTime = true;
    }
    // Offsets count from T0 and not from the current clock, so successive calls do not add up:
    // At(-300) is 12:55 UTC whatever came before.
    void At(int64_t secondsFromT0) { DeviceClock::SetUtcNow(T0 + TimeSpan::FromSeconds(secondsFromT0)); }
    // Delivers a trusted reading without moving the device clock, so the two can disagree on
    // purpose.
    void TrustedAt(int64_t unixSeconds) {
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(unixSeconds));
        ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    }
    std::string Stored() { return engine->Store()->GetString(EventPayloadStorage::Key(Service::EventId)); }
    // Cached payloads are forgotten first so that checks see what was saved and not an object
    // still in memory. The result is a copy, so changing it does not touch the record. With no
    // record it returns a default payload, so use FindPayload where absence matters.
    BirthdayIap2Payload Reread() {
        EventPayloadStorage::ForgetAll();
        auto payload = Service::FindPayload();
        return payload ? *payload : BirthdayIap2Payload();
    }
    // Saves a copy of the argument, so the caller's struct and the stored record stay separate.
    std::shared_ptr<BirthdayIap2Payload> Saved(BirthdayIap2Payload payload) {
        Service::SavePayload(std::make_shared<BirthdayIap2Payload>(payload));
        return Service::FindPayload();
    }
    static GameData& Record() { return *GameData::Instance(); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::ListedCycles* cycles = nullptr;
    platform::ScopedLogCapture log;
    CardConfigSO* card = nullptr;
    bool featureOn = true;
    BirthdayIap2Manager* manager = nullptr;
};

TEST_F(BirthdayIap2ServiceTest, RecordKeepsItsFieldsInOrderAndReadsBadValuesSafely) {
    // The whole text is compared, so renaming, reordering or adding a field fails here. Records
    // already on devices use this form.
    EXPECT_EQ(platform::JsonUtility::ToJson(BirthdayIap2Payload()),
              R"({"startShowPopupTime":"0001-01-01T00:00:00.0000000","offerSet":3,"purchased":false,)"
              R"("purchasedProductId":"","processedPurchaseKey":"","pendingFinishedOnHome":false,)"
              R"("finalized":false,"lastValidLoginUnixTime":0,"lastAutoPopupLocalDate":"",)"
              R"("sessionJustStarted":false})");
    BirthdayIap2Payload payload;
    EXPECT_FALSE(payload.HasStarted());
    payload.SetStartShowPopupTime(DateTime::Now());
    // The offset is part of the text, so reading it back gives the same instant: 20:00 at +07:00
    // is 13:00 UTC, which is T0.
    EXPECT_EQ(payload.startShowPopupTime, "2026-05-01T20:00:00.0000000+07:00") << "local time, round-trip form";
    EXPECT_EQ(payload.StartShowPopupTime().ToUnixTimeSeconds(), T0Unix);
    // Text that is no date and text that only looks like one (month 13) both read as MinValue
    // instead of failing.
    for (const char* bad : {"not a date", "", "2026-13-45"}) {
        payload.startShowPopupTime = bad;
        EXPECT_EQ(payload.StartShowPopupTime(), DateTime::MinValue()) << bad;
    }
    // Stored numbers do not follow the tier order: 0 is SPlus while S is 4. Numbers outside the
    // known range, such as 5 and -1, fall back to the C_D_F set.
    const std::pair<int32_t, Set> sets[] = {{0, Set::SPlus}, {4, Set::S}, {5, Set::C_D_F}, {-1, Set::C_D_F}};
    for (const auto& [stored, read] : sets) {
        payload.offerSet = stored;
        EXPECT_EQ(payload.OfferSet(), read) << stored;
    }

    Service::InitPayload();
    EXPECT_NE(Stored().find(R"("lastValidLoginUnixTime":)" + std::to_string(T0Unix)), std::string::npos)
        << "a new record is saved under event_ca2_cardtreasures with the guard touched";
    EXPECT_EQ(Reread().OfferSet(), Set::C_D_F) << "a player without purchases is tier F";
}

TEST_F(BirthdayIap2ServiceTest, GuardToleratesThreeHundredSecondsOnlyWithoutTrustedTime) {
    Service::InitPayload();
    // The steps share one record whose guard stands at T0. At -300 the clock is exactly 300
    // seconds behind and still passes; at -301 it fails. The last step returns to T0 and passes
    // again with no repair to the record.
    const struct {
        int64_t at;
        bool valid;
    } steps[] = {{-300, true}, {-301, false}, {-3600, false}, {0, true}};
    for (const auto& s : steps) {
        At(s.at);
        EXPECT_EQ(Service::IsValidLoginTime(), s.valid) << s.at;
        Service::TouchLastSeenLocalTime();
        // This holds for the tolerated -300 step too. If each touch lowered the guard, repeated
        // small steps back could walk it down without limit.
        EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix) << "a clock behind never lowers the guard: " << s.at;
    }
    At(120);
    Service::TouchLastSeenLocalTime();
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix + 120);

    // A rolled-back clock blocks the popup and any start while untrusted ...
    At(120 - 301);
    // The guard now stands at T0 + 120 and the clock at T0 - 181, which is 301 seconds behind, one
    // past the tolerance.
    EXPECT_FALSE(Service::IsValidLoginTime());
    EXPECT_FALSE(Service::ShouldAutoPopupToday());
    // ... until trusted time arrives: it is followed exactly, also backwards.
    TrustedAt(T0Unix - 3600);
    // Trusted time is 3720 seconds below the stored guard, far beyond the 300-second tolerance,
    // yet the login counts as valid.
    EXPECT_TRUE(Service::IsValidLoginTime());
    Service::TouchLastSeenLocalTime();
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix - 3600) << "a stored time in the future moves back";
    // The rebase takes the time it is given: the guard goes to T0 - 7200 although the provider's
    // last reading was T0 - 3600.
    Service::RebaseLastSeenToTrustedTime(DateTime::FromUnixTimeSeconds(T0Unix - 7200));
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix - 7200);
    Service::RebaseLastSeenToTrustedTime(DateTime::FromUnixTimeSeconds(0));
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix - 7200) << "no trusted reading, no rebase";
}

TEST_F(BirthdayIap2ServiceTest, EligibilityNeedsLevelThirtyAndTheUnlockedAlbum) {
    EXPECT_TRUE(Service::IsEligibleToEnterFeature(card));
    EXPECT_FALSE(Service::IsEligibleToEnterFeature(nullptr)) << "no card configuration";
    Record().level = 29;
    EXPECT_FALSE(Service::IsEligibleLevel());
    Record().level = 30;
    featureOn = false;
    EXPECT_FALSE(Service::IsCardAlbumUnlocked(card));
    featureOn = true;

    // Without the free season start only a running cycle session of the offer unlocks it.
    Record().isClaimFreeStartSeason = false;
    EXPECT_FALSE(Service::IsCardAlbumUnlocked(card));
    CycleWindow();
    EXPECT_FALSE(Service::IsCardAlbumUnlocked(card)) << "an active window alone is no session";
    // Creating the record completes the cycle session; TryStartSession has not been called. A
    // running cycle session therefore means an active window plus a record, not a popup offer that
    // has begun.
    Service::InitPayload();
    EXPECT_TRUE(Service::HasRunningCycleSession());
    EXPECT_TRUE(Service::IsCardAlbumUnlocked(card));
}

TEST_F(BirthdayIap2ServiceTest, JoiningAndTheHomeEntrySettlement) {
    Service::EnsureJoinEvent(card);
    Service::EnsureHomePayload(card);
    EXPECT_FALSE(Service::FindPayload()) << "switched off: nothing joined or created";

    SwitchOn();
    CycleWindow();
    Service::EnsureHomePayload(card);
    ASSERT_TRUE(Service::FindPayload()) << "inside the window a record is created";

    // A window that ended without a session finalizes the record at the next home entry ...
    EndedWindow();
    Service::EnsureHomePayload(card);
    EXPECT_TRUE(Reread().finalized);

    // ... but a purchased one is only touched.
    BirthdayIap2Payload bought;
    bought.purchased = true;
    // Set a minute behind the clock so that the touch shows: the guard must move from T0 - 60 to
    // T0.
    bought.lastValidLoginUnixTime = T0Unix - 60;
    Saved(bought);
    Service::EnsureHomePayload(card);
    EXPECT_FALSE(Reread().finalized);
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix);

    using A = BirthdayIap2HomePayloadAction;
    // The six flags are passed by position, so inserting or swapping one in the signature still
    // compiles and silently changes what these calls test.
    EXPECT_EQ(Service::DecideEnsureHomePayloadAction(true, true, false, false, false, false), A::TouchExisting)
        << "a started session is left to the manager";
    EXPECT_EQ(Service::DecideEnsureHomePayloadAction(false, false, false, true, false, false), A::None);
}

TEST_F(BirthdayIap2ServiceTest, WithoutACycleManagerTheBuiltInWindowDecides) {
    platform::Object::DestroyImmediate(&cycles->gameObject());
    cycles = nullptr;
    // With no manager to ask, 1 May lies before the built-in window, so it is neither inside nor
    // after it.
    EXPECT_FALSE(Service::IsInsideActivationWindow());
    EXPECT_FALSE(Service::IsAfterActivationWindow());
    // The window's last second. One second later, at 00:00:00 UTC on 22 June (07:00 local), it is
    // already over, so the end is exclusive.
    DeviceClock::SetUtcNow(DateTime(2026, 6, 21, 23, 59, 59, DateTimeKind::Utc));
    EXPECT_TRUE(Service::IsInsideActivationWindow());
    EXPECT_TRUE(Service::TryStartSession(Set::B, card)) << "a record is made inside the window";
    DeviceClock::SetUtcNow(DateTime(2026, 6, 22, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(Service::IsInsideActivationWindow());
    EXPECT_TRUE(Service::IsAfterActivationWindow());
}

TEST_F(BirthdayIap2ServiceTest, SessionStartClearsTheKeyAndOnlyADifferentSessionIsGrantedAgain) {
    EXPECT_FALSE(Service::TryStartSession(Set::A, card)) << "outside any window, no record";
    CycleWindow();
    Record().level = 29;
    EXPECT_FALSE(Service::TryStartSession(Set::A, card));
    Record().level = 30;

    Service::InitPayload();
    // The key and the pending flag are planted so that the session start has something to clear.
    Service::MarkPurchaseProcessed("stale key");
    Service::MarkPendingFinishedOnHome(true);
    ASSERT_TRUE(Service::TryStartSession(Set::A, card));
    BirthdayIap2Payload started = Reread();
    EXPECT_EQ(started.OfferSet(), Set::A);
    EXPECT_EQ(started.StartShowPopupTime().ToUnixTimeSeconds(), T0Unix);
    EXPECT_EQ(started.processedPurchaseKey, "") << "a new session clears the stored key";
    EXPECT_FALSE(started.pendingFinishedOnHome);
    // Window and level still qualify, so it is the already started record that refuses, even for a
    // different offer set.
    EXPECT_FALSE(Service::TryStartSession(Set::B, card)) << "one start per record";

    // The key joins offer set, product id and session start time. A repeated delivery of one
    // purchase builds the same text and is recognised, while the same product bought in a session
    // with another start time gets a new key.
    const std::string key = BirthdayIap2SessionLogic::BuildPurchaseKey(Set::A, "p.a_1", Service::GetStartShowTime());
    EXPECT_EQ(key, "A:p.a_1:2026-05-01T20:00:00.0000000+07:00");
    EXPECT_FALSE(Service::WasPurchaseProcessed(key));
    Service::MarkPurchaseProcessed(key);
    EXPECT_TRUE(Service::WasPurchaseProcessed(key)) << "the second delivery finds the key";
    EXPECT_FALSE(Service::WasPurchaseProcessed(""));
    Service::MarkPurchaseProcessed("");
    EXPECT_EQ(Reread().processedPurchaseKey, key) << "an empty key stores nothing";

    Service::MarkBought("p.a_1", false);
    const BirthdayIap2Payload bought = Reread();
    EXPECT_TRUE(bought.purchased);
    EXPECT_FALSE(bought.finalized);
    EXPECT_EQ(bought.purchasedProductId, "p.a_1");
    EXPECT_FALSE(Service::TryStartSession(Set::A, card)) << "purchased";
    Service::FinalizeExpired();
    EXPECT_TRUE(Reread().finalized);
}

TEST_F(BirthdayIap2ServiceTest, AutoPopupOncePerLocalDayWithTheRecordsOlderMarkMigrated) {
    EXPECT_FALSE(Service::ShouldAutoPopupToday()) << "no record";
    Service::InitPayload();
    EXPECT_TRUE(Service::ShouldAutoPopupToday());
    Service::MarkAutoPopupShownToday();
    EXPECT_FALSE(Service::ShouldAutoPopupToday());
    // 13:00 UTC plus 3:59:59 is 16:59:59 UTC, or 23:59:59 local. One more second starts 2 May
    // locally, although the UTC date is still 1 May.
    DeviceClock::SetUtcNow(T0 + TimeSpan::FromHours(3) + TimeSpan::FromSeconds(59) + TimeSpan::FromMinutes(59));
    EXPECT_FALSE(Service::ShouldAutoPopupToday()) << "23:59:59 local, still the same day";
    DeviceClock::SetUtcNow(T0 + TimeSpan::FromHours(4));
    EXPECT_TRUE(Service::ShouldAutoPopupToday()) << "the next local day";

    // The player record's same-day mark counts when the record has no day key yet, and is kept.
    Service::SavePayload(std::make_shared<BirthdayIap2Payload>());
    Record().MarkShownBirthdayIap2FirstTimeInDay();
    // Asking is not free of side effects here: finding the player record's mark, the call also
    // writes the day key into the saved record.
    EXPECT_FALSE(Service::ShouldAutoPopupToday());
    EXPECT_EQ(Reread().lastAutoPopupLocalDate, "20260502");

    auto payload = Service::FindPayload();
    payload->lastAutoPopupLocalDate.clear();
    payload->purchased = true;
    Service::SavePayload(payload);
    // Both day marks are now empty, so the purchase is the only thing left that differs from a
    // record that may pop up.
    Record().lastShownBirthdayIap2.clear();
    EXPECT_FALSE(Service::ShouldAutoPopupToday()) << "purchased";
}

TEST_F(BirthdayIap2ServiceTest, JustStartedFlagIsMirroredInThePlayerRecord) {
    EXPECT_FALSE(Service::IsJustStartedSession());
    Record().SetIsBirthdayIap2SessionJustStarted(true);
    EXPECT_TRUE(Service::IsJustStartedSession()) << "without a record the player record answers";
    Service::InitPayload();
    // The player record's flag is still true at this point, so the answer really comes from the
    // new record, whose flag is false.
    EXPECT_FALSE(Service::IsJustStartedSession()) << "the saved record answers first";
    Service::SetJustStartedSession(true);
    EXPECT_TRUE(Reread().sessionJustStarted);
    Service::ConsumeJustStartedFlag();
    EXPECT_FALSE(Reread().sessionJustStarted);
    EXPECT_FALSE(Record().IsBirthdayIap2SessionJustStarted());
}

TEST_F(BirthdayIap2ServiceTest, GrantPaysThePackageAndHoldsTheCoinBarOnlyForCoins) {
    const int32_t coins = Record().Coin();
    // The emerald reward is what makes this package count as holding a card pack; coins alone do
    // not, as the second package shows.
    const BirthdayIap2Package withCoins("p.cdf_1", "$1.99", "ca2_cardtreasures_1", 25,
                                        {Reward(Reward::Type::Coins, 600), Reward(Reward::Type::CAEmerald, 1)});
    EXPECT_TRUE(Service::ContainsCardPackReward(&withCoins));
    Service::GrantPurchasedPackage(withCoins);
    EXPECT_EQ(Record().Coin(), coins + 600);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);

    const BirthdayIap2Package noCoins("p.x", "$1", "", 0, {Reward(Reward::Type::Coins, 0)});
    EXPECT_FALSE(Service::ContainsCardPackReward(&noCoins));
    EXPECT_FALSE(Service::ContainsCardPackReward(nullptr));
    // The flag is still true from the first grant, so this shows that a grant also resets it. A
    // coin reward of amount 0 counts as no coins.
    Service::GrantPurchasedPackage(noCoins);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
}

TEST_F(BirthdayIap2ServiceTest, PlacedCatalogueIsReadInOrderAndABrokenOneIsRefusedWithAReason) {
    EXPECT_EQ(BirthdayIap2Config::Load(), nullptr) << "no asset placed: the caller falls back to the defaults";
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "[BirthdayIap2] no configuration asset"));
    EXPECT_FALSE(log->Contains(platform::LogType::Error, "no asset at")) << "an absent catalogue is no error";

    const std::filesystem::path dir = resources.path() / "BirthdayIap2";
    std::filesystem::create_directories(dir);
    // Set 2 is listed before set 0 on purpose: the sets must come back in file order, not sorted
    // by number. A set with no packages is kept too.
    std::ofstream(dir / "BirthdayIap2Config.json")
        << R"({"offerSets": [{"offerSet": 2, "packages": [{"productId": "p.b", "priceDisplay": "$2", "packName": "",
              "discountPercent": 12.5, "rewards": [{"type": 0, "amount": 70}, {"type": 17, "amount": 1}]}]},
              {"offerSet": 0, "packages": []}]})";
    BirthdayIap2Config* placed = BirthdayIap2Config::Load();
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->OfferSets().size(), 2u);
    EXPECT_EQ(placed->OfferSets()[0].offerSet, Set::B);
    EXPECT_EQ(placed->OfferSets()[1].offerSet, Set::SPlus);
    const BirthdayIap2OfferSetConfig* set = nullptr;
    const BirthdayIap2Package* package = nullptr;
    ASSERT_TRUE(placed->TryFindPackage("p.b", set, package));
    EXPECT_EQ(package->PackName(), "p.b");
    EXPECT_FLOAT_EQ(package->DiscountPercent(), 12.5f);
    ASSERT_EQ(package->Rewards().size(), 2u);
    EXPECT_EQ(package->Rewards()[1], Reward(Reward::Type::CAEmerald, 1));

    // A package of the wrong shape: nothing half-read is kept, and the reason is logged.
    platform::Resources::UnloadAsset(placed);
    // The reward type is a name here, where the readable file above used a number. The product id
    // beside it is fine, yet the whole set is dropped.
    std::ofstream(dir / "BirthdayIap2Config.json")
        << R"({"offerSets": [{"offerSet": 2, "packages": [{"productId": "p.b", "rewards": [{"type": "Coins"}]}]}]})";
    BirthdayIap2Config* broken = BirthdayIap2Config::Load();
    // A broken file gives an empty configuration, while an absent one gives null, so a caller that
    // tests only for null will not fall back to the defaults here.
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->OfferSets().empty());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[BirthdayIap2] the configuration could not be read"));
}

}  // namespace
