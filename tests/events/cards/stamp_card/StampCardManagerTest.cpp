// The stamp card manager on the small album's season (1 August to 30 September 2026; stamp windows
// on the Saturdays 08-01, 08-15, 08-29, 09-12 and 09-26, three days each) with the shipped stamp
// card configuration: joining, settling and the tier carried on, the clock guard with and without
// trusted time, stamps from the bus, the presentation queue and the home-start hook, claims (one
// flush for a milestone's mark and its grant), the two routines and the developer operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardRewardHandlers.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/stamp_card/StampCardConfig.h"
#include "events/cards/stamp_card/StampCardCycleStore.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardTrackingService.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/time/DateTimeOffset.h"
#include "remote_config/FirebaseManager.h"

namespace cards_test {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Reason = StampCardPresentationReason;

// Window starts in the form that At and SetNow read. They are compared as text in WindowKey, so a
// test should pass these constants and not another spelling of the same time.
constexpr const char* kW1 = "2026-08-01T00:00:00Z";
constexpr const char* kW3 = "2026-08-15T00:00:00Z";

// Starts each test as a new player at 10:00 on 2 August, the second day of the first window, with
// the manager already hooked in and the handlers counting its events.
class StampCardManagerTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        // Loaded records and the tracking state outlive a single test, so both are cleared before
        // Boot; a record left in memory would otherwise be picked up as this player's.
        EventPayloadStorage::ForgetAll();
        StampCardTrackingService::ResetSessionState();
        const auto config = resources.path() / "Configs" / "StampCardConfigSO.json";
        // copy_file does not create the Configs folder, so the base fixture's SetUp has to run
        // first and leave it in place.
        std::filesystem::copy_file(platform::Resources::DefaultRoot() / "Configs" / "StampCardConfigSO.json",
                                   config, std::filesystem::copy_options::overwrite_existing);
        RegisterCardRewardHandlers();
        // Remembered because the build kind is shared by the process. Tests need the development
        // setting for operations such as DebugResetData, and TearDown puts back what was found
        // here.
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        TempData::FromGamePlay = false;
        // The switch and the clock have to be set before Boot: the manager's first reconcile runs
        // in there and must find the card enabled and the first window open.
        SetRemote("ca_stampcard", true);
        SetNow("2026-08-02T10:00:00Z");
        Boot();
    }
    void TearDown() override {
        // Null after the test that destroys the manager. Otherwise the handlers are taken off
        // here, because they capture this fixture and must not be called once it is gone.
        if (manager) {
            manager->StateChanged.Remove(onChanged);
            manager->TimerTick.Remove(onTick);
        }
        // Time scale, reachability and the from-a-level flag are shared by the process, and single
        // tests change them, so they are reset whether or not this test touched them.
        platform::Time::SetTimeScale(1);
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        TempData::FromGamePlay = false;
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        // Also takes out the stand-in handlers some tests put in the card packs' place.
        UnregisterCardRewardHandlers();
        StampCardTrackingService::ResetSessionState();
        CardsFixture::TearDown();
    }

    // A manager as the boot makes it (switched on), hooked in after its 0.1 s wait.
    void Boot() {
        auto* object = platform::GameObject::Create("StampCardManager");
        // The object is inactive while the component is added, so that enableSystem is set before
        // the component starts and its start-up sees the switch on.
        object->SetActive(false);
        manager = object->AddComponent<StampCardManager>();
        manager->enableSystem = true;
        object->SetActive(true);
        engine->RunSeconds(0.2);
        // A failed ASSERT here returns from Boot, not from the calling test. The handlers are
        // added after the manager has initialized, so the counters leave out the events of its
        // first reconcile.
        ASSERT_TRUE(manager->IsInitialized());
        manager->StateChanged.Add(onChanged);
        manager->TimerTick.Add(onTick);
    }
    // A new process: the manager is made again; the loaded record is read again from the store.
    void Restart() {
        manager->StateChanged.Remove(onChanged);
        manager->TimerTick.Remove(onTick);
        // Destroyed at once and before the record is forgotten, so that the old manager is gone
        // when the new one reads the record from the store.
        platform::Object::DestroyImmediate(&manager->gameObject());
        manager = nullptr;
        EventPayloadStorage::ForgetAll();
        Boot();
    }
    TrustTimeProvider* Trusted(const std::string& utc) {
        platform::GameObject::Create("TrustTime")->AddComponent<TrustTimeProvider>();
        TrustTimeProvider* provider = TrustTimeProvider::Instance();
        // Hands the provider a server time directly, without a request, so trusted time starts
        // exactly at the given moment.
        provider->HandleSuccess(platform::DateTimeOffset(At(utc)));
        EXPECT_TRUE(provider->IsTrusted());
        return provider;
    }

    // The manager's own record, not a copy: a change made through it goes past the manager, which
    // reacts to it at its next reconcile.
    StampCardPayload& Record() { return *manager->GetPayload(); }
    // The fallback text contains no field names, so checks that something is absent also hold when
    // no record was ever stored.
    std::string StoredText() { return Store().GetString("event_stamp_card", "<none>"); }
    // Takes kW1 or kW3 only: the text of kW3 gives week 3 and anything else week 1. The start
    // ticks are appended, as in the keys the schedule builds.
    static std::string WindowKey(const char* start) {
        return std::string("card_album:20260801:w") + (std::string(start) == kW3 ? "3" : "1") + ":" +
               std::to_string(At(start).Ticks());
    }
    void HomeStart(HomeStartPhase phase = HomeStartPhase::PrePopup) {
        CommonHook::Home::InvokeOnHomeStart(phase);
    }
    static void Send(CardPackType type, int amount, bool participates = true, bool popup = true,
                     std::string placement = "shop") {
        CardPackEarnedEvent e;
        e.RequestedType = e.ResolvedType = type;
        e.Amount = amount;
        e.Reason = "purchase";
        e.Placement = std::move(placement);
        e.ParticipatesInStampCard = participates;
        e.ShowStampCardPopup = popup;
        // Goes over the bus rather than calling the manager, so a stamp appears only if the
        // manager is subscribed.
        platform::Bus::Send(e);
    }
    // The live card put at this tier and stamp count, as if saved so.
    void SetCard(StampCardTier tier, int stamps) {
        Record().currentTier = tier;
        Record().stamps = stamps;
        Record().pendingStampAnimationCount = 0;
        // The live fields were changed directly, so the archive entry is brought into line before
        // the reconcile, which then works out availability from the new stamps.
        StampCardCycleStore::CaptureActive(&Record());
        manager->Reconcile();
    }
    int Coins() { return Game().coin; }

    StampCardManager* manager = nullptr;
    bool wasDevelopment = false;
    int changes = 0;
    int ticks = 0;
    // Members rather than temporaries, because Remove needs the very handler that Add was given.
    platform::Delegate<> onChanged{[this] { ++changes; }};
    platform::Delegate<> onTick{[this] { ++ticks; }};
};

// ---- Reconcile ----

TEST_F(StampCardManagerTest, ANewPlayerJoinsTheOpenWindowAndItIsSettledWhenItEnds) {
    const std::string w1 = WindowKey(kW1);
    ASSERT_TRUE(manager->IsCurrentCycleAvailable());
    EXPECT_EQ(Record().currentCycleKey, w1);
    EXPECT_EQ(Record().currentTier, StampCardTier::Tier1);
    // Eligibility is stamped with the time of first sight and not with the window's start, yet the
    // player still joins the window that is already open.
    EXPECT_EQ(Record().eligibleSinceUtcTicks, At("2026-08-02T10:00:00Z").Ticks()) << "first seen mid-window";
    EXPECT_TRUE(Record().hasEverJoined);
    EXPECT_EQ(manager->ResolvedCycleKey(), w1);
    EXPECT_TRUE(manager->IsTimerRunning());
    EXPECT_TRUE(manager->IsAccessMonitorRunning());
    // Saved at once, the archive holding the active cycle.
    ASSERT_NE(StoredText().find("\"activeCycleKey\":\"" + w1 + "\""), std::string::npos) << StoredText();
    ASSERT_NE(StampCardCycleStore::Find(&Record(), w1), nullptr);
    TimeSpan remaining;
    ASSERT_TRUE(manager->TryGetTimeRemaining(remaining));
    // The window ends on its last included tick, so 38 hours less one tick are left from 10:00 on
    // the 2nd until midnight before the 4th.
    EXPECT_EQ(remaining, At("2026-08-04T00:00:00Z") - At("2026-08-02T10:00:00Z") - TimeSpan(1));

    // Nothing changed: nothing saved, nothing raised.
    changes = 0;
    // The store's change stamp moves with writes, so an equal stamp shows that the reconcile wrote
    // nothing, not even the same text again.
    const uint64_t stamp = Store().ChangeStamp();
    manager->Reconcile();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Store().ChangeStamp(), stamp);

    // Two of the three stamps a Tier1 card needs. The cycle will therefore end without reaching a
    // milestone, and the next tier stays at Tier1.
    Send(CardPackType::Ruby, 2);
    // Past the window's end: the countdown is over even before anything reconciles.
    SetNow("2026-08-04T00:00:01Z");
    EXPECT_FALSE(manager->TryGetTimeRemaining(remaining));
    EXPECT_EQ(remaining, TimeSpan::Zero());
    // The home start is what reconciles here: it settles the ended cycle, clears the live fields
    // and marks the archive entry as resolved.
    HomeStart();
    EXPECT_TRUE(Record().currentCycleKey.empty());
    EXPECT_EQ(Record().lastResolvedCycleKey, w1);
    EXPECT_EQ(Record().nextTier, StampCardTier::Tier1);
    ASSERT_NE(StampCardCycleStore::Find(&Record(), w1), nullptr);
    EXPECT_TRUE(StampCardCycleStore::Find(&Record(), w1)->isResolved);
    EXPECT_FALSE(manager->HasPendingExpiredReward()) << "two stamps reach no milestone";
    EXPECT_FALSE(manager->IsCurrentCycleAvailable());
    EXPECT_FALSE(manager->IsTimerRunning());
    EXPECT_FALSE(manager->GetSnapshot().has_value());
}

TEST_F(StampCardManagerTest, TheNextCycleTakesTheTierTheLastOneEarnedAndOneLessAfterAMissedWindow) {
    struct Case {
        const char* name;
        StampCardTier tier;
        int stamps;
        const char* nextWindow;  // kW3, or 08-29 (w3 missed)
        int pendingMask;
        StampCardTier joined;
    };
    // Results set the next tier: a complete card moves up one (Tier2 with 4 stamps to Tier3),
    // enough stamps hold it (Tier2 with 3), too few lose one (Tier2 with 1). A missed window then
    // costs one more: a complete Tier1 would give Tier2 and ends at Tier1. The mask is 1 where the
    // first milestone was reached, which on Tier3 takes 3 stamps.
    const Case cases[] = {
        {"Tier3 with four stamps", StampCardTier::Tier3, 4, kW3, 1, StampCardTier::Tier3},
        {"Tier3 with four stamps, a window missed", StampCardTier::Tier3, 4, "2026-08-29T09:00:00Z", 1,
         StampCardTier::Tier2},
        {"Tier3 with two stamps", StampCardTier::Tier3, 2, kW3, 0, StampCardTier::Tier2},
        {"Tier2 with three stamps", StampCardTier::Tier2, 3, kW3, 0, StampCardTier::Tier2},
        {"Tier2 with one stamp", StampCardTier::Tier2, 1, kW3, 0, StampCardTier::Tier1},
        {"Tier2 complete", StampCardTier::Tier2, 4, kW3, 1, StampCardTier::Tier3},
        {"Tier1 complete, a window missed", StampCardTier::Tier1, 3, "2026-08-29T09:00:00Z", 1,
         StampCardTier::Tier1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock goes back before the reset and the reset comes before the reconcile. With the
        // previous row's later cycle still in the record, the first window would count as older
        // and be blocked instead of joined.
        SetNow("2026-08-02T10:00:00Z");
        ASSERT_TRUE(manager->DebugResetData());
        manager->Reconcile();
        const std::string w1 = WindowKey(kW1);
        ASSERT_EQ(Record().currentCycleKey, w1);
        SetCard(c.tier, c.stamps);
        SetNow(c.nextWindow);
        manager->Reconcile();
        EXPECT_EQ(Record().currentTier, c.joined);
        const StampCardCyclePayload* ended = StampCardCycleStore::Find(&Record(), w1);
        if (c.pendingMask == 0) {
            EXPECT_TRUE(ended == nullptr || !StampCardCycleStore::HasPendingRewards(*ended))
                << "a cycle that owes nothing is pruned or empty";
        } else {
            ASSERT_NE(ended, nullptr);
            ASSERT_EQ(ended->pendingRewards.size(), 1u);
            EXPECT_EQ(ended->pendingRewards[0].cycleKey, w1);
            // The debt keeps the tier at which it was earned. The next cycle's tier may differ,
            // and must not change what is paid for the old one.
            EXPECT_EQ(ended->pendingRewards[0].tier, c.tier);
            EXPECT_EQ(ended->pendingRewards[0].milestoneMask, c.pendingMask);
        }
    }
}

// The safety rule without trusted time: the device clock set back into an older window earns
// nothing there, claims nothing, and trusted time puts the card back on the real window.
TEST_F(StampCardManagerTest, AnUntrustedClockSetBackIntoAnOlderWindowIsBlockedUntilTrustedTime) {
    // Three stamps fill the Tier1 card, and the claim leaves the first cycle with nothing owed. A
    // later payment for that window would thus be a second one.
    Send(CardPackType::Amethyst, 3);
    StampCardRewardGrant grant;
    ASSERT_TRUE(manager->TryClaimCurrentRewards(grant));
    SetNow("2026-08-15T10:00:00Z");
    manager->Reconcile();
    const std::string w3 = WindowKey(kW3);
    ASSERT_EQ(Record().currentCycleKey, w3);
    // Taken after the first claim, so the check further down covers whatever the set-back clock
    // might pay.
    const int coins = Coins();

    // By the device clock the first window is open again, but the archive holds the third week's
    // cycle, which starts later. That makes the window an older one, and the manager keeps to the
    // later cycle.
    SetNow("2026-08-02T12:00:00Z");
    manager->Reconcile();
    EXPECT_TRUE(manager->IsBlockedByCycleMismatch());
    EXPECT_EQ(manager->ResolvedCycleKey(), w3);
    EXPECT_FALSE(manager->IsCurrentCycleAvailable());
    EXPECT_FALSE(manager->IsTimerRunning());
    Send(CardPackType::Ruby, 2);
    // The two Ruby packs count nowhere: the third week's card stays at 0 and the archived first
    // cycle keeps its 3 stamps.
    EXPECT_EQ(Record().stamps, 0);
    EXPECT_EQ(StampCardCycleStore::Find(&Record(), WindowKey(kW1))->stamps, 3);
    EXPECT_FALSE(manager->TryClaimCurrentRewards(grant));
    EXPECT_FALSE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_FALSE(manager->HasPendingRewardToClaim());
    EXPECT_FALSE(manager->ShouldExecuteCurrentPresentation());
    EXPECT_EQ(Coins(), coins);

    // The monitor sees nothing new each second while the clock stays back.
    changes = 0;
    // Long enough for the monitor to look at least twice. A block reported anew at each look would
    // show up in the change count.
    engine->RunSeconds(2.5);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(manager->IsBlockedByCycleMismatch());

    // A provider appears (unable to reach its server) and then hears from it.
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    platform::GameObject::Create("TrustTime")->AddComponent<TrustTimeProvider>();
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    engine->RunSeconds(1.5);
    // No engine time runs between this reset and the check of the count, so the tick must come
    // from the countdown being started while HandleSuccess is handled.
    ticks = 0;
    provider->HandleSuccess(platform::DateTimeOffset(At("2026-08-15T11:00:00Z")));
    EXPECT_FALSE(manager->IsBlockedByCycleMismatch());
    EXPECT_EQ(manager->ResolvedCycleKey(), w3);
    EXPECT_TRUE(manager->IsCurrentCycleAvailable());
    EXPECT_TRUE(manager->IsTimerRunning());
    EXPECT_GE(ticks, 1);
    // The first cycle was kept for as long as the time was untrusted; it is removed only once
    // trusted time has confirmed the later window.
    EXPECT_EQ(StampCardCycleStore::Find(&Record(), WindowKey(kW1)), nullptr)
        << "trusted: the claimed cycle is pruned";
}

// The same rule on a trusted clock: the device clock moved back changes nothing.
TEST_F(StampCardManagerTest, ATrustedClockKeepsTheRealWindowWhateverTheDeviceClockSays) {
    Send(CardPackType::Amethyst, 3);
    StampCardRewardGrant grant;
    ASSERT_TRUE(manager->TryClaimCurrentRewards(grant));
    SetNow("2026-08-15T10:00:00Z");
    // Trusted time is given while both clocks agree on the third week. Moving the device clock
    // afterwards must no longer affect which window is chosen.
    Trusted("2026-08-15T10:00:00Z");
    manager->Reconcile();
    const std::string w3 = WindowKey(kW3);
    ASSERT_EQ(Record().currentCycleKey, w3);
    const int coins = Coins();

    SetNow("2026-08-02T12:00:00Z");
    // Lets the monitor run once with the clocks apart, so both its own look and the explicit
    // reconcile that follows are covered.
    engine->RunSeconds(1.5);
    manager->Reconcile();
    EXPECT_FALSE(manager->IsBlockedByCycleMismatch());
    EXPECT_EQ(Record().currentCycleKey, w3);
    Send(CardPackType::Ruby, 1);
    EXPECT_EQ(Record().stamps, 1) << "the stamp lands on the real window's card";
    EXPECT_EQ(StampCardCycleStore::Find(&Record(), WindowKey(kW1)), nullptr);
    EXPECT_FALSE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_EQ(Coins(), coins);
}

// A settled cycle whose owed milestone was paid, then the clock set back into its window: the
// cycle resumes with that milestone claimed, not owed again.
TEST_F(StampCardManagerTest, AResumedCycleKeepsTheMilestonesPaidAfterItEnded) {
    Send(CardPackType::Amethyst, 3);
    // Nine hours after the window closed. The home start settles the cycle, and its full Tier1
    // card becomes an owed reward worth 500 coins.
    SetNow("2026-08-04T09:00:00Z");
    HomeStart();
    ASSERT_TRUE(manager->HasPendingExpiredReward());
    const int coins = Coins();
    StampCardRewardGrant grant;
    ASSERT_TRUE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_EQ(grant.CycleKey, WindowKey(kW1));
    EXPECT_EQ(grant.MilestoneMask, 1);
    EXPECT_EQ(Coins(), coins + 500);
    EXPECT_FALSE(manager->HasPendingExpiredReward());

    // Back inside the first window. No later cycle is in the archive, so this is still the latest
    // one, and it is resumed rather than blocked.
    SetNow("2026-08-03T09:00:00Z");
    manager->Reconcile();
    EXPECT_EQ(Record().currentCycleKey, WindowKey(kW1)) << "resumed";
    // The payment after the end must have been recorded as a claimed milestone in the archive
    // entry. Resuming copies that entry back, and without the bit the 3 stamps would earn the
    // reward a second time.
    EXPECT_EQ(Record().claimedMilestoneMask, 1);
    EXPECT_FALSE(manager->IsCurrentCycleAvailable()) << "fully claimed";
    EXPECT_FALSE(manager->TryClaimCurrentRewards(grant));
    EXPECT_FALSE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_EQ(Coins(), coins + 500);
}

TEST_F(StampCardManagerTest, ARecordThatCannotBeReadIsKeptAsideAndReplaced) {
    manager->StateChanged.Remove(onChanged);
    manager->TimerTick.Remove(onTick);
    // The manager goes first, so that it cannot save its good record over the damaged text written
    // next.
    platform::Object::DestroyImmediate(&manager->gameObject());
    manager = nullptr;
    Store().SetString("event_stamp_card", "{not json");
    // Without this the record already in memory would be used and the damaged text never read.
    EventPayloadStorage::ForgetAll();
    Boot();
    EXPECT_EQ(Record().currentCycleKey, WindowKey(kW1));
    EXPECT_NE(StoredText().find("\"schemaVersion\":3"), std::string::npos);
    bool keptAside = false;
    // rfind with position 0 tests for a prefix. The trailing underscore leaves out the live
    // record's own key, so just a copy under a longer name counts.
    for (const std::string& key : Store().Keys()) keptAside |= key.rfind("event_stamp_card_", 0) == 0;
    EXPECT_TRUE(keptAside);
}

TEST_F(StampCardManagerTest, TheConfigurationOutlivesASceneChangeAndAMissingOneKeepsTheCardInactive) {
    // A scene change unloads the assets nothing holds; the manager's are held.
    platform::Resources::UnloadUnusedAssets();
    manager->Reconcile();
    EXPECT_TRUE(manager->IsCurrentCycleAvailable());
    // Reads a value out of the configuration, which shows that its content is still there after
    // the unload and not merely that a pointer is set.
    EXPECT_EQ(manager->GetSnapshot()->MaxStamps, 3);

    // Let go of and unloaded, then asked for again when it can no longer be read.
    std::filesystem::remove(resources.path() / "Configs" / "StampCardConfigSO.json");
    // The manager's reference is what keeps the asset loaded. It has to be dropped before the
    // unload, and the file removed before that, or the next reconcile would simply find the
    // configuration again.
    manager->stampCardConfig = nullptr;
    platform::Resources::UnloadUnusedAssets();
    const std::string before = StoredText();
    manager->Reconcile();
    EXPECT_FALSE(manager->IsCurrentCycleAvailable());
    EXPECT_FALSE(manager->HasActiveScheduleWindow());
    EXPECT_FALSE(manager->IsTimerRunning());
    // A stamp that arrives without a configuration must not be counted or saved, and the text
    // comparison below would catch either.
    Send(CardPackType::Amethyst, 1);
    EXPECT_EQ(StoredText(), before) << "the record is left alone";
}

// ---- stamps ----

TEST_F(StampCardManagerTest, PacksFromTheBusStampTheCardByTheirKind) {
    struct Case {
        const char* name;
        int startStamps;
        CardPackType type;
        int amount;
        bool participates;
        bool popup;
        const char* placement;
        bool systemOn;
        int stamps;
        int animation;
        Reason queued;  // None: nothing queued
    };
    // Stamps stop at the card's maximum and the animation counts those really gained: 3 Amethyst
    // on 2 of 3 stamps give 1. A Ruby on a full card gains none but still queues the popup. A
    // placement of the stamp card itself stamps without queueing. Silver never stamps, and queues
    // only with both flags set.
    const Case cases[] = {
        {"three Amethyst on two stamps", 2, CardPackType::Amethyst, 3, true, true, "shop", true, 3, 1,
         Reason::QualifyingPack},
        {"a Ruby on a full card", 3, CardPackType::Ruby, 1, true, true, "shop", true, 3, 0,
         Reason::QualifyingPack},
        {"a Ruby the stamp card itself granted", 0, CardPackType::Ruby, 1, true, true, "STAMP_CARD_STAGE_2",
         true, 1, 1, Reason::None},
        {"a purchased Silver", 0, CardPackType::Silver, 1, true, true, "shop", true, 0, 0,
         Reason::NonQualifyingPack},
        {"a Silver without participation", 0, CardPackType::Silver, 1, false, false, "shop", true, 0, 0,
         Reason::None},
        {"a Silver without the popup", 0, CardPackType::Silver, 1, true, false, "shop", true, 0, 0,
         Reason::None},
        {"no Amethyst at all", 0, CardPackType::Amethyst, 0, true, true, "shop", true, 0, 0, Reason::None},
        {"an Amethyst without participation", 0, CardPackType::Amethyst, 1, false, false, "shop", true, 0, 0,
         Reason::None},
        {"an Amethyst with the system off", 0, CardPackType::Amethyst, 1, true, true, "shop", false, 0, 0,
         Reason::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row from an empty record. The switch is turned on explicitly because a row
        // may leave it off, and with it off no cycle would be joined.
        ASSERT_TRUE(manager->DebugResetData());
        manager->EnableSystem(true);
        ASSERT_TRUE(manager->IsCurrentCycleAvailable());
        SetCard(StampCardTier::Tier1, c.startStamps);
        // Turned off only after the card has been joined and set, so that the switch is the one
        // thing that can refuse the pack.
        if (!c.systemOn) manager->EnableSystem(false);
        Send(c.type, c.amount, c.participates, c.popup, c.placement);
        EXPECT_EQ(Record().stamps, c.stamps);
        EXPECT_EQ(Record().pendingStampAnimationCount, c.animation);
        EXPECT_EQ(Record().presentationQueued, c.queued != Reason::None);
        // The reason is compared only for queued rows; it has a meaning only together with the
        // flag.
        if (c.queued != Reason::None) {
            EXPECT_EQ(Record().presentationReason, c.queued);
        }
    }
}

TEST_F(StampCardManagerTest, APackGrantedBeforeTheManagerHookedInStillStamps) {
    manager->StateChanged.Remove(onChanged);
    manager->TimerTick.Remove(onTick);
    platform::Object::DestroyImmediate(&manager->gameObject());
    auto* object = platform::GameObject::Create("StampCardManager");
    object->SetActive(false);
    manager = object->AddComponent<StampCardManager>();
    manager->enableSystem = true;
    object->SetActive(true);
    // No engine time has run since the object became active, so the manager is still in its first
    // wait when the pack arrives. The stamp must be there at once, as the next line runs no time
    // either.
    Send(CardPackType::Amethyst, 1);
    EXPECT_EQ(Record().stamps, 1);
}

TEST_F(StampCardManagerTest, TheCardDoorsGrantsStampTheCardAndTheCountIsSavedButNotTheQueue) {
    // Enters through the card code and not through Send, so the event it raises has to carry both
    // flags for the stamps and the queue to appear.
    CardConfig::AddCardPackWaitOpen(CardPackType::Amethyst, 2, "purchase", true, true);
    EXPECT_EQ(Record().stamps, 2);
    EXPECT_TRUE(manager->ShouldExecuteCurrentPresentation());
    EXPECT_EQ(manager->CurrentPresentationReason(), Reason::QualifyingPack);
    const std::string text = StoredText();
    EXPECT_NE(text.find("\"stamps\":2"), std::string::npos) << text;
    for (const char* memoryOnly : {"pendingStampAnimationCount", "presentationQueued", "presentationReason"})
        EXPECT_EQ(text.find(memoryOnly), std::string::npos) << memoryOnly;

    // Only what was stored comes back: the 2 stamps survive, while the popup that was never shown
    // and its animation are gone.
    Restart();
    EXPECT_EQ(Record().stamps, 2);
    EXPECT_FALSE(Record().presentationQueued);
    EXPECT_EQ(Record().pendingStampAnimationCount, 0);
}

// ---- the presentation queue and the home-start hook ----

TEST_F(StampCardManagerTest, TheQueueKeepsTheStrongestReasonAndALaterEqualOneReplacesIt) {
    enum Step { Cold, Qualifying, NonQualifying, DayThree, Manual };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Reason left;
    };
    // Order of strength as the rows show it: manual over a qualifying pack, a qualifying pack over
    // day three and over a non-qualifying pack, day three over cold launch. A weaker reason that
    // comes later leaves the queued one in place.
    const Case cases[] = {
        {"cold launch then a qualifying pack", {Cold, Qualifying}, Reason::QualifyingPack},
        {"a qualifying pack then day three", {Qualifying, DayThree}, Reason::QualifyingPack},
        {"cold launch then day three", {Cold, DayThree}, Reason::DayThreeHomeReturn},
        {"a non-qualifying pack then a qualifying one", {NonQualifying, Qualifying}, Reason::QualifyingPack},
        {"a qualifying pack then a non-qualifying one", {Qualifying, NonQualifying}, Reason::QualifyingPack},
        {"manual replaces anything", {Qualifying, Manual}, Reason::Manual},
        {"nothing replaces manual", {Manual, Qualifying, Cold}, Reason::Manual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Day one of the window, so that a home start in the first step cannot already count as
        // day three.
        SetNow("2026-08-01T10:00:00Z");
        ASSERT_TRUE(manager->DebugResetData());
        manager->Reconcile();
        // On Tier3 the first milestone needs 3 stamps. The single Amethyst of a row leaves nothing
        // to claim, and a claimable reward would keep the home start from queueing its popup.
        SetCard(StampCardTier::Tier3, 0);
        for (Step step : c.steps) {
            switch (step) {
                case Cold:
                    HomeStart();
                    ASSERT_TRUE(Record().presentationQueued);
                    break;
                case Qualifying:
                    Send(CardPackType::Amethyst, 1);
                    break;
                case NonQualifying:
                    Send(CardPackType::Silver, 1);
                    break;
                case DayThree:
                    manager->NotifyPopupShown(Reason::ColdLaunch, "");
                    // The third day of the window together with a return from a level; the
                    // day-three reason needs both. The flag is cleared after the home start so
                    // that it does not reach the next row.
                    SetNow("2026-08-03T10:00:00Z");
                    TempData::FromGamePlay = true;
                    HomeStart();
                    TempData::FromGamePlay = false;
                    break;
                case Manual:
                    ASSERT_TRUE(manager->DebugQueuePresentation());
                    break;
            }
        }
        EXPECT_TRUE(manager->ShouldExecuteCurrentPresentation());
        EXPECT_EQ(manager->CurrentPresentationReason(), c.left);
    }
}

TEST_F(StampCardManagerTest, AClaimClearsTheQueuedFlagButKeepsItsReason) {
    SetCard(StampCardTier::Tier3, 2);
    // The third stamp reaches Tier3's first milestone and queues the popup for a qualifying pack.
    Send(CardPackType::Ruby, 1);
    StampCardRewardGrant grant;
    ASSERT_TRUE(manager->TryClaimCurrentRewards(grant));
    EXPECT_EQ(grant.MilestoneMask, 1) << "the intermediate milestone";
    EXPECT_FALSE(manager->ShouldExecuteCurrentPresentation());
    // Silver alone would queue the weaker non-qualifying reason. The claim left the old reason in
    // the record, and the stronger one is kept when the flag is raised again.
    Send(CardPackType::Silver, 1);
    EXPECT_TRUE(manager->ShouldExecuteCurrentPresentation());
    EXPECT_EQ(manager->CurrentPresentationReason(), Reason::QualifyingPack);

    StampCardSnapshot snapshot;
    Reason reason = Reason::None;
    ASSERT_TRUE(manager->TryConsumeCurrentPresentation(snapshot, reason));
    EXPECT_EQ(reason, Reason::QualifyingPack);
    EXPECT_EQ(snapshot.Stamps, 3);
    EXPECT_EQ(snapshot.MaxStamps, 6);
    // The Ruby's stamp has not been animated yet: the claim cleared the queued flag but not the
    // animation count, so the stamp is still played here.
    EXPECT_EQ(snapshot.NewlyEarnedStampCount, 1);
    EXPECT_EQ(snapshot.ClaimedMilestoneMask, 1);
    EXPECT_TRUE(snapshot.IsMilestoneClaimed(0));
    EXPECT_FALSE(snapshot.HasClaimableRewards());
    // Consuming empties the queue. A second call fails and sets the reason to None instead of
    // leaving the earlier value with the caller.
    EXPECT_FALSE(manager->TryConsumeCurrentPresentation(snapshot, reason));
    EXPECT_EQ(reason, Reason::None);
    ASSERT_TRUE(manager->TryBuildManualSnapshot(snapshot));
    // A snapshot built by hand shows the same card but reports no new stamp, because consuming has
    // used up the animation.
    EXPECT_EQ(snapshot.NewlyEarnedStampCount, 0);
}

TEST_F(StampCardManagerTest, HomeStartsQueueTheColdLaunchOncePerProcessAndDayThreeFromALevel) {
    SetNow("2026-08-01T10:00:00Z");
    ASSERT_TRUE(manager->DebugResetData());
    manager->Reconcile();
    HomeStart();
    EXPECT_EQ(manager->CurrentPresentationReason(), Reason::ColdLaunch);
    StampCardSnapshot snapshot;
    Reason reason = Reason::None;
    ASSERT_TRUE(manager->TryConsumeCurrentPresentation(snapshot, reason));
    // Consuming alone does not record that the popup was seen; this call sets the first-popup flag
    // in the cycle's archive entry.
    manager->NotifyPopupShown(reason, snapshot.CycleKey);
    EXPECT_TRUE(StampCardCycleStore::HasShownFirstPopup(&Record(), snapshot.CycleKey));

    struct Case {
        const char* name;
        const char* now;
        bool fromLevel;
        Reason queued;
    };
    // The window began on 1 August, so the 3rd is day three. Rows two and three each meet one half
    // of the condition, the level or the day, and queue nothing; the last row meets both. None
    // repeats the cold launch, which this process has already had.
    const Case cases[] = {
        {"home again on day one", "2026-08-01T12:00:00Z", false, Reason::None},
        {"back from a level on day two", "2026-08-02T12:00:00Z", true, Reason::None},
        {"home on day three, not from a level", "2026-08-03T08:00:00Z", false, Reason::None},
        {"back from a level on day three", "2026-08-03T09:00:00Z", true, Reason::DayThreeHomeReturn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.now);
        TempData::FromGamePlay = c.fromLevel;
        HomeStart();
        EXPECT_EQ(manager->CurrentPresentationReason(), c.queued);
        // The result is ignored on purpose: most rows have nothing to consume, and the call is
        // there to leave the queue empty for the next row.
        manager->TryConsumeCurrentPresentation(snapshot, reason);
    }

    // A new process whose first home start comes from a level on day three: cold launch before
    // the popups, raised to day three by the end-of-show rerun.
    Restart();
    // The clock still stands at 09:00 on day three from the last row, so after the restart both
    // the cold launch and day three apply. The first phase queues the weaker one, and the later
    // phase replaces it.
    TempData::FromGamePlay = true;
    HomeStart(HomeStartPhase::PrePopup);
    EXPECT_EQ(manager->CurrentPresentationReason(), Reason::ColdLaunch);
    HomeStart(HomeStartPhase::Post);
    EXPECT_EQ(manager->CurrentPresentationReason(), Reason::DayThreeHomeReturn);
}

TEST_F(StampCardManagerTest, ACompleteCardLeftUnclaimedWaitsForThePendingRewardStep) {
    Send(CardPackType::Amethyst, 3);
    StampCardSnapshot snapshot;
    Reason reason = Reason::None;
    // Takes the popup off the queue without claiming, as when a player closes it, so the full card
    // is left with an open milestone.
    ASSERT_TRUE(manager->TryConsumeCurrentPresentation(snapshot, reason));
    EXPECT_TRUE(manager->HasPendingRewardToClaim());
    // The two questions differ: the reward waiting to be claimed belongs to the cycle still
    // running, so no ended cycle owes anything.
    EXPECT_FALSE(manager->HasPendingExpiredReward());
    HomeStart();
    EXPECT_FALSE(manager->ShouldExecuteCurrentPresentation()) << "the claim step offers it, not the popup";
    // The process's first home start is used up even though it queued nothing, so a later one will
    // not bring the cold launch after all.
    EXPECT_TRUE(manager->HasProcessedFirstHomeThisProcess());
    StampCardRewardGrant grant;
    // Despite its name the call also pays the running cycle's open milestone; the grant carries
    // the current window's key.
    ASSERT_TRUE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_EQ(grant.CycleKey, WindowKey(kW1));
    EXPECT_FALSE(manager->HasPendingRewardToClaim());
    EXPECT_FALSE(manager->IsCurrentCycleAvailable()) << "fully claimed";
}

// ---- claims ----

TEST_F(StampCardManagerTest, AFullTierThreeCardClaimsBothMilestonesInOneMergedGrant) {
    SetCard(StampCardTier::Tier3, 6);
    const int coins = Coins();
    // Re-entry: granting the Rainbow pack tries to claim again meanwhile.
    int heard = 0;
    bool refused = false;
    RewardTypeHandlers().Remove(Reward::Type::CARainbow);
    ASSERT_TRUE(RewardTypeHandlers().Add(Reward::Type::CARainbow,
                                         {[&](const Reward&, const RewardGrant&) {
                                              ++heard;
                                              StampCardRewardGrant again;
                                              // All three must hold while the reward is being
                                              // granted: the claim is marked as in progress, and
                                              // both ways of claiming are refused. Otherwise a
                                              // handler that claims again could be paid twice for
                                              // the same milestones.
                                              refused = manager->IsClaimInProgress() &&
                                                        !manager->TryClaimCurrentRewards(again) &&
                                                        !manager->TryClaimNextExpiredReward(again);
                                              return true;
                                          },
                                          {}}));
    StampCardRewardGrant grant;
    ASSERT_TRUE(manager->TryClaimCurrentRewards(grant));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(manager->IsClaimInProgress());
    EXPECT_EQ(grant.Tier, StampCardTier::Tier3);
    // Six stamps reach both milestones, so bits 1 and 2 are claimed together as 3.
    EXPECT_EQ(grant.MilestoneMask, 3);
    int coinEntries = 0;
    for (const Reward& reward : grant.Rewards) {
        if (reward.type != Reward::Type::Coins) continue;
        ++coinEntries;
        EXPECT_EQ(reward.amount, 2500);
    }
    // Coins from the two milestones are added into a single entry of 2500 rather than listed
    // twice, and the balance has to rise by that same amount once.
    EXPECT_EQ(coinEntries, 1);
    EXPECT_EQ(grant.Rewards.size(), 6u);
    EXPECT_EQ(Coins(), coins + 2500);
    EXPECT_EQ(Record().claimedMilestoneMask, 3);
    EXPECT_FALSE(manager->TryClaimCurrentRewards(grant));
    EXPECT_EQ(Coins(), coins + 2500);
}

TEST_F(StampCardManagerTest, EndedCyclesAreClaimedOneAtATimeInArchiveOrder) {
    Send(CardPackType::Amethyst, 3);  // w1, Tier1, complete
    SetNow("2026-08-15T10:00:00Z");
    manager->Reconcile();
    // The full Tier1 card moved the player up a tier, so the next window's card needs 4 stamps to
    // be complete, not 3.
    ASSERT_EQ(Record().currentTier, StampCardTier::Tier2);
    Send(CardPackType::Ruby, 4);  // w3, Tier2, complete
    // Falls between the windows: the third week ended with the 17th and the next opens on the
    // 29th. Both cycles have ended, and no live card is mixed in with the expired rewards.
    SetNow("2026-08-20T10:00:00Z");
    manager->Reconcile();
    ASSERT_TRUE(manager->HasPendingExpiredReward());

    const int coins = Coins();
    StampCardRewardGrant grant;
    ASSERT_TRUE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_EQ(grant.CycleKey, WindowKey(kW1));
    EXPECT_EQ(grant.Tier, StampCardTier::Tier1);
    EXPECT_EQ(Coins(), coins + 500);
    ASSERT_TRUE(manager->TryClaimNextExpiredReward(grant));
    EXPECT_EQ(grant.CycleKey, WindowKey(kW3));
    EXPECT_EQ(grant.Tier, StampCardTier::Tier2);
    // The balance is measured from before the first claim: 500 for the Tier1 card, then 1000 more
    // for the Tier2 card.
    EXPECT_EQ(Coins(), coins + 1500);
    EXPECT_FALSE(manager->TryClaimNextExpiredReward(grant));
    // A claim that finds nothing empties the grant, so the previous cycle's rewards cannot be
    // shown again by mistake.
    EXPECT_EQ(grant.Rewards.size(), 0u);
    EXPECT_FALSE(manager->HasPendingRewardToClaim());
}

// A milestone's mark and its grant reach the device file in one flush: a kill while the rewards
// are being granted keeps neither, and a grant that fails puts the mark back.
TEST_F(StampCardManagerTest, AMilestoneMarkAndItsGrantAreSavedTogether) {
    Send(CardPackType::Amethyst, 3);
    const int coins = Coins();
    RewardTypeHandlers().Remove(Reward::Type::CAGold);
    ASSERT_TRUE(RewardTypeHandlers().Add(Reward::Type::CAGold,
                                         {[](const Reward&, const RewardGrant&) -> bool {
                                              throw std::runtime_error("pack store unavailable");
                                          },
                                          {}}));
    StampCardRewardGrant grant;
    EXPECT_THROW(manager->TryClaimCurrentRewards(grant), std::runtime_error);
    // The in-progress mark has to be cleared on the way out of an exception as well; left set, it
    // would refuse the retry below.
    EXPECT_FALSE(manager->IsClaimInProgress());
    // The milestone is open again in memory and in the stored text, and no coins were added, so
    // the player loses nothing and can claim once more.
    EXPECT_EQ(Record().claimedMilestoneMask, 0);
    EXPECT_EQ(StoredText().find("\"claimedMilestoneMask\":1"), std::string::npos);
    EXPECT_EQ(Coins(), coins);

    // The grant reached mid-way: whatever was written so far (the mark) is not yet durable.
    uint64_t midStamp = 0;
    bool durableMidway = true;
    RewardTypeHandlers().Remove(Reward::Type::CAGold);
    ASSERT_TRUE(RewardTypeHandlers().Add(Reward::Type::CAGold, {[&](const Reward&, const RewardGrant&) {
                                                                    // Notes how far the store has been written at this
                                                                    // moment and asks whether that much has been
                                                                    // flushed. The mark is already among the writes, so
                                                                    // the answer must be no.
                                                                    midStamp = Store().ChangeStamp();
                                                                    durableMidway =
                                                                        Store().FlushedThrough(midStamp);
                                                                    return true;
                                                                },
                                                                {}}));
    ASSERT_TRUE(manager->TryClaimCurrentRewards(grant));
    EXPECT_FALSE(durableMidway);
    // Still 0 if the handler never ran, in which case the check on durability before it would
    // prove nothing.
    EXPECT_NE(midStamp, 0u);
    // After the claim returns, the flush covers the point noted mid-grant, so the mark and the
    // rewards became durable together.
    EXPECT_TRUE(Store().FlushedThrough(midStamp));
    EXPECT_NE(StoredText().find("\"claimedMilestoneMask\":1"), std::string::npos);
    EXPECT_EQ(Coins(), coins + 500);
    EXPECT_FALSE(manager->TryClaimCurrentRewards(grant));
    EXPECT_EQ(Coins(), coins + 500);
}

// ---- routines and the switch ----

TEST_F(StampCardManagerTest, TheCountdownRunsOnGameTimeAndTheMonitorOnRealTime) {
    ticks = 0;
    engine->RunSeconds(3.05);
    // One tick a second gives 3 in this time, or 4 when one was already nearly due at the start.
    // The extra 0.05 s keeps the third from falling just past the end.
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 4);

    // Game time stopped: no ticks, but the monitor still notices the window has gone.
    platform::Time::SetTimeScale(0);
    // Reset after the scale is set to 0. Real time still passes in the next run, so a count of 0
    // shows that the countdown follows the game clock.
    ticks = 0;
    engine->RunSeconds(3.05);
    EXPECT_EQ(ticks, 0);
    SetNow("2026-08-05T10:00:00Z");
    // More than one of the monitor's one-second rounds, with nothing else reconciling, so the
    // settled record must be its work.
    engine->RunSeconds(1.5);
    EXPECT_FALSE(manager->IsCurrentCycleAvailable());
    EXPECT_TRUE(Record().currentCycleKey.empty()) << "settled by the monitor's reconcile";
    EXPECT_FALSE(manager->IsTimerRunning());
}

TEST_F(StampCardManagerTest, TheRemoteSwitchTurnsTheCardOffAndOnAgain) {
    // Changing the value does nothing by itself; the manager takes it over when the fetch event is
    // raised.
    SetRemote("ca_stampcard", false);
    changes = 0;
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_FALSE(manager->IsEnabledSystem());
    EXPECT_FALSE(manager->IsCurrentCycleAvailable());
    EXPECT_FALSE(manager->IsTimerRunning());
    // The monitor stops together with the countdown, so while switched off the manager does not
    // look at the window, and the card comes back through the next fetch.
    EXPECT_FALSE(manager->IsAccessMonitorRunning());
    // One event for the whole switch-off, although the card, the countdown and the monitor all
    // stop.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(logs->Contains("[StampCardManager] System has been disabled"));
    EXPECT_TRUE(logs->Contains("[StampCardManager] remote fetched success=True, enabled=False"));

    SetRemote("ca_stampcard", true);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_TRUE(manager->IsCurrentCycleAvailable());
    EXPECT_TRUE(manager->IsTimerRunning());
    EXPECT_TRUE(manager->IsAccessMonitorRunning());
}

TEST_F(StampCardManagerTest, DestroyedItLeavesNoHookBehind) {
    platform::Object::DestroyImmediate(&manager->gameObject());
    // Cleared so that TearDown does not try to take the handlers off an object that no longer
    // exists.
    manager = nullptr;
    // Calls the bus, the home start and the remote fetch in turn. A subscription left behind would
    // run on the destroyed manager, and might save a stamp that the last check would find.
    Send(CardPackType::Amethyst, 1);
    HomeStart();
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(StoredText().find("\"stamps\":1"), std::string::npos);
}

// ---- developer operations ----

TEST_F(StampCardManagerTest, ADeveloperCycleIgnoresTheCalendarAndUndefinedTiersAreRefused) {
    // The tiers run from 1 to 3, so 4 and 0 are values the enumeration can carry after a cast but
    // does not define. Refusing them must leave the running cycle alone.
    EXPECT_FALSE(manager->DebugStartCycle(static_cast<StampCardTier>(4)));
    EXPECT_FALSE(manager->DebugStartCycle(static_cast<StampCardTier>(0)));
    EXPECT_EQ(Record().currentCycleKey, WindowKey(kW1));
    ASSERT_TRUE(manager->DebugStartCycle(StampCardTier::Tier2));
    const std::string key = Record().currentCycleKey;
    // The key is built from a fixed prefix, the tier and the start time in ticks, and the season
    // key is the prefix alone, which sets the cycle apart from the calendar's cycles.
    EXPECT_EQ(key, "devtool_stamp_card:Tier2:" + std::to_string(At("2026-08-02T10:00:00Z").Ticks()));
    EXPECT_EQ(Record().seasonKey, "devtool_stamp_card");
    EXPECT_EQ(manager->CurrentPresentationReason(), Reason::Manual);
    EXPECT_TRUE(manager->IsTimerRunning());
    // Inside the calendar's own window, and then past it: the developer cycle stays the card.
    manager->Reconcile();
    EXPECT_EQ(Record().currentCycleKey, key);
    // The first window is over by now. A calendar cycle would be settled here, as in the first
    // test, but the developer cycle stays active.
    SetNow("2026-08-05T10:00:00Z");
    manager->Reconcile();
    EXPECT_EQ(Record().currentCycleKey, key);
    EXPECT_TRUE(manager->IsCurrentCycleAvailable());
    ASSERT_TRUE(manager->DebugAddPack(CardPackType::Ruby, 2));
    EXPECT_EQ(Record().stamps, 2);
    // The packs would queue the qualifying reason, but starting the cycle had queued the manual
    // one, which nothing weaker replaces.
    EXPECT_EQ(Record().presentationReason, Reason::Manual);
    ASSERT_TRUE(manager->DebugExpireCurrentCycle());
    EXPECT_TRUE(Record().currentCycleKey.empty());
    // Expiring settles the cycle by the usual rules: 2 stamps on a Tier2 card are enough to hold
    // the tier, though not to complete the card.
    EXPECT_EQ(Record().nextTier, StampCardTier::Tier2);
    // No window is open on 5 August, so with the developer cycle gone there is no calendar cycle
    // to fall back on.
    EXPECT_FALSE(manager->IsCurrentCycleAvailable());
}

TEST_F(StampCardManagerTest, DeveloperOperationsAreRefusedOutsideDevelopmentBuilds) {
    platform::Application::SetDevelopmentBuild(false);
    // Taken before the calls, so the comparison afterwards shows that a refused operation leaves
    // no trace in the stored record.
    const std::string before = StoredText();
    EXPECT_FALSE(manager->DebugStartCycle(StampCardTier::Tier1));
    EXPECT_FALSE(manager->DebugSetStamps(3));
    EXPECT_FALSE(manager->DebugAddPack(CardPackType::Ruby, 1));
    EXPECT_FALSE(manager->DebugCompleteCurrentCycle());
    EXPECT_FALSE(manager->DebugQueuePresentation());
    EXPECT_FALSE(manager->DebugExpireCurrentCycle());
    EXPECT_FALSE(manager->DebugResetData());
    EXPECT_FALSE(manager->DebugSetSystemEnabled(false));
    // The operation before it asked to switch the system off; being refused, it must leave the
    // switch on.
    EXPECT_TRUE(manager->IsEnabledSystem());
    EXPECT_EQ(StoredText(), before);
    EXPECT_TRUE(logs->Contains("DebugResetData refused"));
}

}  // namespace
}  // namespace cards_test
