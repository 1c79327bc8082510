/*
 * Answers the home screen's questions about live events with fixed values, and brings that screen
 * up on a running engine. One object stands behind sixteen seams; Install puts it there, and
 * Uninstall clears them all. The set of joined ids is the only state the answers share:
 * EnsureJoined fills it, and the snapshot calls read it. ShowHomeScreen installs no seam itself,
 * so a benchmark that wants these answers from the first frame calls Install before it.
 */
#pragma once
// The home screen for benchmarks: an event seam with every switch on, every event joined on its first ask
// and inside a week-long window around now; the services behind the rest answer as they stand.
// No cycle starts a new session over what the benchmark stored.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <cstdio>
#include <cstdlib>

#include "boot/wiring/Wiring.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/AnniversaryHomeEntries.h"
#include "events/seasonal/ThanksGivingHomeEntries.h"
#include "events/seasonal/UmbrellaHomeEntries.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "shop/deals/anniversary/Anniversary1Plus2HomeEntries.h"
#include "shop/deals/card_treasures/BirthdayIap2HomeEntries.h"
#include "shop/deals/purchase_bonus/PurchaseBonusHomeEntries.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/dazzling_drop/DazzlingDropHomeEntries.h"
#include "shop/offers/out_of_coins/SOOCHomeEntries.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "shop/offers/womens_day/WomenDayHomeEntries.h"

// Where several of these bases declare a virtual with the same signature, the single override here
// answers for all of them. The class has no destructor that clears the seams, so the object has to
// stay alive from Install until Uninstall. A new base needs a line in both of those methods.
class EveryEventOn : public HomeLiveOps,
                     public PurchaseBonusHomeOps,
                     public Anniversary1Plus2HomeOps,
                     public BirthdayIap2HomeOps,
                     public SOOCHomeOps,
                     public DazzlingDropHomeOps,
                     public SeasonalOfferHomeOps,
                     public WomenDayHomeOps,
                     public StarterPackHomeOps,
                     public RecurringOfferHomeOps,
                     public RotationHomeOps,
                     public WinStreakHomeOps,
                     public ThanksGivingHomeOps,
                     public UmbrellaHomeOps,
                     public AnniversaryHomeOps,
                     public ChristmasHomeOps {
  public:
    // The home seam and the features' own home seams.
    void Install() {
        // The qualified names are needed: this class's own Install hides the inherited ones, and
        // each call converts this to a different base pointer.
        HomeLiveOps::Install(this);
        PurchaseBonusHomeOps::Install(this);
        Anniversary1Plus2HomeOps::Install(this);
        BirthdayIap2HomeOps::Install(this);
        SOOCHomeOps::Install(this);
        DazzlingDropHomeOps::Install(this);
        SeasonalOfferHomeOps::Install(this);
        WomenDayHomeOps::Install(this);
        StarterPackHomeOps::Install(this);
        RecurringOfferHomeOps::Install(this);
        RotationHomeOps::Install(this);
        WinStreakHomeOps::Install(this);
        ThanksGivingHomeOps::Install(this);
        UmbrellaHomeOps::Install(this);
        AnniversaryHomeOps::Install(this);
        ChristmasHomeOps::Install(this);
    }
    static void Uninstall() {
        // Being static, this clears the seams whichever object was installed, and needs no
        // instance. It leaves the joined ids of that object as they are.
        HomeLiveOps::Install(nullptr);
        PurchaseBonusHomeOps::Install(nullptr);
        Anniversary1Plus2HomeOps::Install(nullptr);
        BirthdayIap2HomeOps::Install(nullptr);
        SOOCHomeOps::Install(nullptr);
        DazzlingDropHomeOps::Install(nullptr);
        SeasonalOfferHomeOps::Install(nullptr);
        WomenDayHomeOps::Install(nullptr);
        StarterPackHomeOps::Install(nullptr);
        RecurringOfferHomeOps::Install(nullptr);
        RotationHomeOps::Install(nullptr);
        WinStreakHomeOps::Install(nullptr);
        ThanksGivingHomeOps::Install(nullptr);
        UmbrellaHomeOps::Install(nullptr);
        AnniversaryHomeOps::Install(nullptr);
        ChristmasHomeOps::Install(nullptr);
    }

    // Only looks the id up; asking here never joins the event.
    bool HasJoined(const std::string& eventId) override { return joined_.count(eventId) != 0; }
    // The comma drops the insert's result, so the answer is true for a new id and for a repeated
    // one, which leaves the set unchanged.
    bool EnsureJoined(const std::string& eventId) override { return joined_.insert(eventId), true; }
    bool GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        // The clock is read once so that the three times agree: at noon on the 10th the window
        // runs from noon on the 9th to noon on the 16th, with exactly six days remaining. Each
        // call reads it anew, so the window slides along and never runs out during a benchmark.
        const platform::DateTime now = platform::DateTime::Now();
        out.eventId = eventId;
        // An unjoined event still gets a filled, active snapshot and a true result; only this flag
        // tells the difference.
        out.joined = HasJoined(eventId);
        out.cycleStartLocal = now.AddDays(-1);
        out.cycleEndLocal = now.AddDays(6);
        out.remainingTime = out.cycleEndLocal - now;
        out.isFinishedByTime = false;
        out.isActiveNow = true;
        return true;
    }
    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        // For an unjoined id the second call is skipped, so out keeps whatever the caller had in
        // it.
        return HasJoined(eventId) && GetSnapshot(eventId, out);
    }
    // The callback is neither kept nor called, so nothing that depends on it will run.
    void ProcessCycleOnHomeEnter(const std::string&, std::function<void()>, bool) override {}
    bool IsEventFrameworkPresent() override { return true; }

    // The switches from here on are constants that read neither the joined set nor the clock, so
    // an event can be enabled while HasJoined still says false.
    bool IsTokenCollectionEnabled() override { return true; }
    bool IsHalloWeenEnabled() override { return true; }
    bool IsHalloweenIAPEnabled() override { return true; }
    bool IsMasterPassEnabled() override { return true; }
    bool IsMasterPassEnabled(std::vector<std::string>& keys) override {
        // Replaces whatever the caller's list held, rather than adding to it.
        keys = {"master_pass"};
        return true;
    }
    bool IsChainOfferEnabled() override { return true; }
    bool IsThanksGivingEnable() override { return true; }
    bool UmbrellaIsEnable() override { return true; }
    bool AnniversaryIsEnabled() override { return true; }
    bool IsPiggyBankEnabled() override { return true; }
    bool IsSuperOutOfCoinsEnabled() override { return true; }
    bool IsRotationRandomBoostPackEnabled() override { return true; }
    bool IsRecurring1Plus1Enabled() override { return true; }
    bool IsRecurringOneOrAllEnabled() override { return true; }
    bool IsSummerOffer1() override { return true; }
    bool IsSummerOffer2() override { return true; }
    bool IsLaborDayIapEnabled() override { return true; }
    bool IsStarterPackIapEnabled() override { return true; }
    bool IsWinStreakEnabled() override { return true; }
    bool IsPurchaseBonusEnabled() override { return true; }
    bool IsAnniversary1Plus2Enabled() override { return true; }
    bool IsBirthdayIap2Enabled() override { return true; }
    bool IsLuckyChanceRotationEnabled() override { return true; }
    bool IsSPBPRotationEnabled() override { return true; }
    bool IsSurpriseBoostEnabled() override { return true; }
    bool IsHappyHourEnabled() override { return true; }
    bool IsChristmasIapEndless() override { return true; }
    bool IsChristmasIapWishList() override { return true; }
    bool IsChristmasIapBonus() override { return true; }
    bool IsChristmasMinigame() override { return true; }
    bool IsDazzlingDropEnabled() override { return true; }
    bool IsValentineIapEnabled() override { return true; }
    bool IsWomenDayIapEnabled() override { return true; }
    bool IsSpringDayIapEnabled() override { return true; }

    // Counts distinct ids: asking EnsureJoined for the same event twice adds one.
    size_t JoinedCount() const { return joined_.size(); }

  private:
    // Starts empty and only grows; a benchmark that needs first asks again needs a new object.
    std::set<std::string> joined_;
};

// The home screen, shown once with every feature's home entry: its controller made and the first
// show awaited (at most 120 frames). A benchmark whose home never shows stops with its name.
inline HomeFrame* ShowHomeScreen(platform::Engine& engine, const char* benchmark) {
    // The wiring and the templates are in place before the controller exists, so its first frame
    // already finds them.
    wiring::HomeScreen();
    HomeFrame::RegisterTemplates();
    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    // This frame gives the controller its chance to make the home frame before the pointer is
    // read, and comes on top of the 120 allowed below.
    engine.RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    // The null test comes first because the lambda dereferences the pointer on each check. A
    // non-empty show trace is what counts as shown.
    if (!frame || !engine.RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120)) {
        std::fprintf(stderr, "%s: the home screen did not show\n", benchmark);
        // Ends the whole process, so callers never receive null and need no check of their own;
        // their local objects are not destroyed on this path.
        std::exit(1);
    }
    return frame;
}
