// A home entry (the home screen's OnShow and the frame after it) for a player who holds a running
// session of every offer whose saved payload the entry reads: both recurring offers, both
// boost-pack rotations, both guaranteed card packs, the four Christmas records, the chain offer,
// the Dazzling Drop, the pick-your-poison pack, the starter pack, the secret deal, both summer
// offers, Valentine, spring day and women's day. (The piggy bank, the super out-of-coin modes,
// card treasures, the purchase bonus, the one-plus-two deal and Black Friday keep payloads too,
// but the entry never reads them in this state: they are not stored.) Every switch is on through
// a scripted event seam (each event joined and inside a week-long window) and through the offers'
// own switches for tests, so the entry's per-offer processing, end checks and button rules all
// run.
//  - Cold: the payload cache is dropped before each entry, so every payload the entry asks for is
//    read from the store and parsed again. Only that cache is cold: the store's memory copy of its
//    file, the remote values, the home screen's objects and the processor's caches stay warm
//    (the label says so), so this is less than the first entry after a launch pays.
//  - Cached: the payloads stay cached between entries (every later entry of a session).
// The device clock is frozen, so an entry finds the same sessions each time. Whatever an entry
// still writes is put back before the next one, outside the timed part: "restored_per_entry"
// counts those payloads (0 when the entry leaves its data as it found it). "payloads_read" is how
// many of the stored payloads one cold entry actually read (the label names any left unread).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/ChristmasIapWishListPayload.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/offers/card_packs/CardGuaranteedPackPayload.h"
#include "shop/offers/chain_offer/ChainOfferPayload.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapEndlessPayload.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"
#include "shop/offers/dazzling_drop/DazzlingDropPayload.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/seasonal/SpringDayIapPayload.h"
#include "shop/offers/seasonal/SummerOffer1Payload.h"
#include "shop/offers/seasonal/SummerOffer2Payload.h"
#include "shop/offers/seasonal/ValentineIapPayload.h"
#include "shop/offers/secret_deal/SecretDealPayload.h"
#include "shop/offers/starter_pack/StarterPackIapPayload.h"
#include "shop/offers/womens_day/WomenDayPayload.h"
#include "support/BenchFolder.h"
#include "support/EveryEventOn.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// A Friday in December, local time UTC: every seasonal offer has a session running now.
const DateTime kNow(2026, 12, 18, 10, 0, 0, DateTimeKind::Utc);
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;

// One stored payload: how to write it, and whether the payload cache holds it now.
struct StoredPayload {
    std::string eventId;
    std::function<void()> seed;
    std::function<bool()> isCached;
};

// Whether the cache holds the payload: with its row out of the store for a moment, only a cached
// object can still be found. The row goes back unchanged.
template <class T>
bool IsCached(const std::string& eventId) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    const std::string key = EventPayloadStorage::Key(eventId);
    if (!store || !store->HasKey(key)) return false;
    const std::string text = store->GetString(key);
    store->DeleteKey(key);
    const bool cached = EventPayloadStorage::Find<T>(eventId) != nullptr;
    store->SetString(key, text);
    return cached;
}

template <class T>
StoredPayload Stored(const std::string& eventId, std::function<void(T&)> fill) {
    return {eventId,
            [eventId, fill] {
                auto payload = std::make_shared<T>();
                fill(*payload);
                EventService::SavePayload<T>(eventId, payload);
            },
            [eventId] { return IsCached<T>(eventId); }};
}

// A running session of every payload-owning offer: started an hour or a day ago, its window ending
// within the week, last seen now (so no entry has a newer login to record).
std::vector<StoredPayload> EveryOfferPayload() {
    const int64_t now = kNow.ToUnixTimeSeconds();
    std::vector<StoredPayload> all;
    all.push_back(Stored<Recurring1Plus1Payload>(EventIds::Recurring1Plus1, [now](auto& p) {
        p.isInitialized = p.startedSession = true;
        p.startEventUnixTime = now - kHour;
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.expiredOfferUnixTime = now + 23 * kHour;
        p.currentPackId = 2;
        p.cardAlbumPackOption = 0;
    }));
    all.push_back(Stored<RecurringOneOrAllPayload>(EventIds::RecurringOneOrAll, [now](auto& p) {
        p.isInitialized = p.startedSession = true;
        p.startEventUnixTime = now - kHour;
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.expiredOfferUnixTime = now + 23 * kHour;
        p.currentPackId = 2;
    }));
    for (const char* rotation : {EventIds::RotationRandomBoostPackOdd, EventIds::RotationRandomBoostPackEven}) {
        all.push_back(Stored<RotationRandomBoostPackPayload>(rotation, [now](auto& p) {
            p.isActive = true;
            p.currentActivePackageIndex = 0;
            p.nextActivePackageIndex = 1;
            p.endCurrentPackageUnixTime = now + kDay;
            p.endUserResetTime = now + 6 * kDay;
            p.startTimeActiveEvent = now - kHour;
            p.packageUserSegment = 0;
        }));
    }
    for (const char* pack : {EventIds::GoldCardPack, EventIds::RainbowCardPack}) {
        all.push_back(Stored<CardGuaranteedPackPayload>(pack, [now](auto& p) {
            p.isActive = true;
            p.activeStartUnixTime = now - kHour;
            p.activeEndUnixTime = now + 23 * kHour;
            p.packageUserSegment = 0;
            p.hasShownPopUpEver = true;
        }));
    }
    all.push_back(Stored<ChristmasIapBonusPayload>(EventIds::ChristmasIapBonus, [now](auto& p) {
        p.isInitialized = p.startedSession = true;
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.expiredOfferUnixTime = now + 12 * kHour;
        p.countShowPopup = 1;
        p.currentPackageId = 1;
    }));
    all.push_back(Stored<ChristmasIapWishListPayload>(EventIds::ChristmasIapWishList, [now](auto& p) {
        p.isInitialized = p.startedSession = true;
        p.lastLoginUnixTime = now;
        p.endEventUnixTime = now + 2 * kDay;
        p.purchasedIapIds = {"christmas_iap_santa_wishlist_1"};
        p.stampedCount = 1;
    }));
    all.push_back(Stored<ChristmasIapEndlessPayload>(EventIds::ChristmasIapEndless, [now](auto& p) {
        p.token = 20;
        p.currentStage = 1;
        p.isInitialized = p.startedSession = p.firstOpenPopup = true;
        p.lastLoginUnixTime = now;
        p.endEventUnixTime = now + 6 * kDay;
    }));
    all.push_back(Stored<WinterTrinketsPayload>(EventIds::ChristmasMinigame, [now](auto& p) {
        p.isInitialized = p.startedSession = p.startedMinigame = true;
        p.lastLoginUnixTime = now;
        p.endEventUnixTime = now + 6 * kDay;
    }));
    all.push_back(Stored<ChainOfferPayload>(EventIds::ChainOffer, [](auto& p) {
        p.currentStage = 2;
        p.IAPBoughtCount = 1;
        p.chainOfferOption = 1;
    }));
    all.push_back(Stored<DazzlingDropPayload>(EventIds::DazzlingDrop, [now](auto& p) {
        p.isInitialized = p.startedSession = p.firstOpenPopup = true;
        p.lastLoginUnixTime = now;
        p.endEventUnixTime = now + kDay;
        p.currentIapStage = 1;
    }));
    all.push_back(Stored<NightmareIapPayload>(EventIds::NightmareIap, [now](auto& p) {
        p.cycleStartUnix = now - kDay;
        p.selected = {0, 1};
        p.firstAutoPopupShown = true;
    }));
    all.push_back(Stored<StarterPackIapPayload>(EventIds::StarterPackIap, [now](auto& p) {
        p.endEventUnixTime = now + kDay;
        p.lastLoginUnixTime = now;
        p.firstOpenPopup = p.dailyOpenPopup = true;
        p.firstPackId = 1;
    }));
    all.push_back(Stored<SecretDealPayload>(EventIds::SecretDeal, [now](auto& p) {
        p.endEventUnixTime = now + kDay;
        p.lastLoginUnixTime = now;
        p.packId = 1;
        p.firstOpenPopup = true;
    }));
    all.push_back(Stored<SummerOffer1Payload>(EventIds::SummerOffer1, [now](auto& p) {
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.packId = 1;
        p.firstOpenPopup = true;
    }));
    all.push_back(Stored<SummerOffer2Payload>(EventIds::SummerOffer2, [now](auto& p) {
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.packId = 1;
        p.firstOpenPopup = true;
        p.availablePack = 2;
    }));
    all.push_back(Stored<ValentineIapPayload>(EventIds::ValentineIap, [now](auto& p) {
        p.isInitialized = p.startedSession = p.firstOpenPopup = true;
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.expiredOfferUnixTime = now + 12 * kHour;
        p.currentPackId = 1;
    }));
    all.push_back(Stored<SpringDayIapPayload>(EventIds::SpringDay, [now](auto& p) {
        p.isInitialized = p.startedSession = p.firstOpenPopup = true;
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.packId = 1;
        p.progress = 1;
    }));
    all.push_back(Stored<WomenDayPayload>(EventIds::WomenDayIap, [now](auto& p) {
        p.isInitialized = p.startedSession = p.firstOpenPopup = true;
        p.endEventUnixTime = now + 6 * kDay;
        p.lastLoginUnixTime = now;
        p.expiredOfferUnixTime = now + 12 * kHour;
    }));
    return all;
}

// A high-level player on the home screen, shown once, with every offer's session stored, the seam
// installed and the offers' own switches on.
struct OfferHome {
    BenchFolder folder;
    std::unique_ptr<platform::Engine> engine;
    EveryEventOn events;
    std::vector<StoredPayload> payloads;
    // The payload rows as the entry leaves them once it has settled, by key (none: no row).
    std::map<std::string, std::optional<std::string>> settled;
    HomeFrame* frame = nullptr;

    OfferHome() {
        platform::Debug::SetLogEnabled(false);
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::Zero()));
        platform::DeviceClock::SetUtcNow(kNow);
        engine = std::make_unique<platform::Engine>(folder.Options(false));
        EventPayloadStorage::ForgetAll();
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 120;
        // The chain offer's popup showed today: its chain runs, so its button and stages are read.
        GameData::Instance()->SetLastShowChainOfferPopupDate(DateTime::Now());
        TempData::FromGamePlay = true;
        SwitchOffers(true);
        payloads = EveryOfferPayload();
        for (const StoredPayload& payload : payloads) payload.seed();
        EventPayloadStorage::ForgetAll();

        events.Install();
        frame = ShowHomeScreen(*engine, "offer_home_entry");
        // A second entry settles whatever the first one recorded; its rows are what each measured
        // entry starts from.
        Enter();
        for (const StoredPayload& payload : payloads) {
            const std::string key = EventPayloadStorage::Key(payload.eventId);
            settled[key] = Store().HasKey(key) ? std::optional<std::string>(Store().GetString(key)) : std::nullopt;
        }
    }
    ~OfferHome() {
        engine.reset();
        EveryEventOn::Uninstall();
        wiring::UnwireHomeScreen();
        HomeAutoPopupGate::Init(nullptr);
        GameData::Install(nullptr);
        TempData::FromGamePlay = false;
        SwitchOffers(false);
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        platform::Debug::SetLogEnabled(true);
    }

    // The offers whose services read their own switch (not the seam's) are switched by their
    // overrides for tests; off again when done.
    static void SwitchOffers(bool on) {
        const std::optional<bool> value = on ? std::optional<bool>(true) : std::nullopt;
        ChristmasIapService::OverrideBonusSwitchForTests(value);
        ChristmasIapService::OverrideWishlistSwitchForTests(value);
        ChristmasIapService::OverrideEndlessSwitchForTests(value);
        ChristmasIapService::OverrideMinigameSwitchForTests(value);
        DazzlingDropService::OverrideSwitchForTests(value);
        NightmareIapService::OverrideAvailabilityForTests(value);
        EventService::TestOverrideValentineIap = on;
        EventService::TestOverrideWomenDayIap = on;
        EventService::TestOverrideSpringDayIap = on;
    }

    platform::DeviceStore& Store() const {
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (!store) {
            std::fprintf(stderr, "offer_home_entry: no device store\n");
            std::exit(1);
        }
        return *store;
    }

    void Enter() {
        frame->OnShow({}, true);
        engine->Tick();
    }

    // Puts back every payload row the last entry changed (dropping its cached object, which no
    // longer matches the row); answers how many.
    int Restore() {
        int restored = 0;
        platform::DeviceStore& store = Store();
        for (const StoredPayload& payload : payloads) {
            const std::string key = EventPayloadStorage::Key(payload.eventId);
            const std::optional<std::string>& text = settled[key];
            const bool present = store.HasKey(key);
            if (!text) {
                if (!present) continue;
                store.DeleteKey(key);
            } else {
                if (present && store.GetString(key) == *text) continue;
                store.SetString(key, *text);
            }
            EventPayloadStorage::ResetCache(payload.eventId);
            ++restored;
        }
        return restored;
    }

    // How many stored payloads one entry reads from a dropped cache; the ids it leaves unread go
    // to `unread` (offers whose entry path never asks for its payload in this state).
    int CountReadByColdEntry(std::string& unread) {
        Restore();
        EventPayloadStorage::ForgetAll();
        Enter();
        int read = 0;
        for (const StoredPayload& payload : payloads) {
            if (payload.isCached()) {
                ++read;
            } else {
                unread += (unread.empty() ? "unread: " : " ") + payload.eventId;
            }
        }
        return read;
    }
};

void Entries(benchmark::State& state, bool cold) {
    OfferHome home;
    std::string unread;
    const int read = home.CountReadByColdEntry(unread);
    int64_t restored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restored += home.Restore();
        if (cold) EventPayloadStorage::ForgetAll();
        state.ResumeTiming();
        home.Enter();
        benchmark::DoNotOptimize(home.frame->ShowTrace().size());
    }
    state.counters["payloads_stored"] = static_cast<double>(home.payloads.size());
    state.counters["payloads_read"] = static_cast<double>(read);
    state.counters["restored_per_entry"] =
        state.iterations() ? static_cast<double>(restored) / static_cast<double>(state.iterations()) : 0.0;
    std::string label = cold ? "cold: the payload cache; warm: the store's memory copy, remote values, "
                               "the home screen, the processor's caches"
                             : "warm: everything";
    if (!unread.empty()) label += "; " + unread;
    state.SetLabel(label);
}

void BM_OfferHomeEntry_Cold(benchmark::State& state) {
    Entries(state, true);
}
BENCHMARK(BM_OfferHomeEntry_Cold)->Unit(benchmark::kMicrosecond);

void BM_OfferHomeEntry_Cached(benchmark::State& state) {
    Entries(state, false);
}
BENCHMARK(BM_OfferHomeEntry_Cached)->Unit(benchmark::kMicrosecond);

}  // namespace
