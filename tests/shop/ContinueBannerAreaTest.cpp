/*
 * Runs the continue-offer carousel in a live engine with a canvas and simulated touches, and
 * checks which banners it builds, when it moves and what its page dots show. The fixture wires the
 * shop's features, builds canvas, carousel and dots, and assigns a template key per banner kind. A
 * test then overrides the offer conditions and calls Init, runs frames so that touches, timers and
 * animations take effect, and reads the result back from the carousel and the dots. Input, wiring
 * and the localization instance are shared beyond one test, so the fixture resets them around it.
 * The later tests use the same canvas for the dots, the fail offer and the scroll-list indicator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/input/Input.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "shop/ContinueBannerArea.h"
#include "shop/ContinueBannerEntries.h"
#include "shop/ContinueBanners.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using Kind = ContinueBannerKind;

// Stand-in banners for the offers whose banners belong to other features: a plain card the
// carousel can place. Registered under test keys so the shipped keys stay untouched.
std::string StandInKey(Kind kind) { return std::string("Test/ContinueBanner/") + ContinueBannerKindName(kind); }

// Called from SetUp before each test, while the registry is shared by all of them. The Has check
// makes later calls skip keys that are already registered, so the function can be repeated freely.
void RegisterStandIns() {
    for (int k = 0; k < kContinueBannerKindCount; ++k) {
        const std::string key = StandInKey(static_cast<Kind>(k));
        if (platform::Templates::Has(key)) continue;
        platform::Templates::Register(
            key,
            [](GameObject& root) {
                // At 900 x 340 a centred card fits inside the 1000 x 360 area, with 50 units free
                // on the left and right and 10 above and below.
                static_cast<RectTransform&>(root.transform()).SetSizeDelta({900, 340});
                // Gives the card a graphic of its own, so that a raycast at the centre can hit a
                // banner and not just the area behind it.
                root.AddComponent<platform::Image>();
            },
            platform::Templates::TransformOf<RectTransform>());
    }
}

// The two special-deal flags keep their defaults, with which the deal is offered; setting either
// one takes it out. Level 12 is above the level 10 from which the pouch appears, so the result is
// the full list of six banners.
ContinueBannerConditions AllOffers() {
    ContinueBannerConditions c;
    c.nightmareLevel = c.nightmareIapAvailable = true;
    c.playerLevel = 12;
    c.hardLevelKitActive = c.superHardLevelKitActive = true;
    return c;
}

// A 1000 x 360 carousel in the middle of a 1080 x 1920 overlay canvas, with page dots, every
// banner built from a stand-in except the fail offer and the pouch (their own templates).
class ContinueBannerAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A manager of our own: the shared one would load its tables from this test's empty
        // resource folder and keep them for the tests after.
        platform::LocalizationManager::SetInstance(&localization);
        // The feature banners (Nightmare, kits, special deal, pass pack) come from the wiring.
        wiring::ShopPage();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        // Touch state is static. A finger still down from an earlier test would count as a press
        // here, so it is cleared before the test and again in TearDown.
        platform::Input::Reset();
        // Fixes the screen centre at (540, 960), the value of kCentre. The touch points in the
        // tests are offsets from it, so a different size here would shift them off their targets.
        platform::Screen::SetSize(1080, 1920);
        RegisterStandIns();
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::GraphicRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
        GameObject* object = GameObject::CreateWith<RectTransform>("BannerArea", &canvas->transform());
        static_cast<RectTransform&>(object->transform()).SetSizeDelta({1000, 360});
        // Gives the whole 1000 x 360 rectangle something to raycast against, including the margin
        // a 900-wide card leaves uncovered.
        object->AddComponent<platform::Image>();
        area = object->AddComponent<ContinueBannerArea>();
        // The loop fills the slots of all kinds, then two are overwritten. With the loop last, the
        // fail offer would be a plain card and the discount test would find no FailOffer component
        // on it.
        for (int k = 0; k < kContinueBannerKindCount; ++k) area->bannerTemplates[k] = StandInKey(static_cast<Kind>(k));
        area->bannerTemplates[static_cast<int>(Kind::FailOffer)] = FailOffer::TemplateName;
        area->bannerTemplates[static_cast<int>(Kind::DecoratedPouch)] = DecoratedPouchOffer::TemplateName;
        GameObject* dotsObject = GameObject::CreateWith<RectTransform>("Dots", &canvas->transform());
        // The carousel ends 180 below the middle, so dots centred 250 below it are 70 units past
        // its lower edge.
        static_cast<RectTransform&>(dotsObject->transform()).SetAnchoredPosition({0, -250});
        dots = dotsObject->AddComponent<IndicatorHolder>();
        area->indicatorHolder = dots;
        // Runs the first frame after the templates and the dots have been assigned, so whatever
        // the area does on that frame finds them in place.
        engine->RunFrames(1);
    }
    // The engine goes while the banners' wiring and the localization manager are still there, so
    // objects shut down with it can still use them. The manager is a member of this fixture, so
    // the shared pointer to it has to be cleared before the fixture is destroyed.
    void TearDown() override {
        platform::Input::Reset();
        engine.reset();
        wiring::UnwireShopPage();
        platform::LocalizationManager::SetInstance(nullptr);
    }

    // The override goes in before Init, because Init decides from the conditions in force when it
    // runs. Returns Init's answer: true when at least one banner was built, false when none was.
    // Calling it again rebuilds the carousel from index 0.
    bool InitWith(const ContinueBannerConditions& c) {
        area->SetConditionsOverride(c);
        return area->Init();
    }
    // Only the listed banners, in build order.
    void InitWithCount(int count) {
        // Steps up one kind at a time: 1 is the fail offer, 2 adds the pouch, 3 the hard level
        // kit, 4 the super hard one. The kits go between the first two, so a count of 3 gives fail
        // offer, hard level kit, pouch, and index 1 is the kit. Counts outside 1 to 4 fail the
        // last assertion.
        ContinueBannerConditions c;
        // Without this the special deal would be offered too, and the counts would be one too
        // high.
        c.specialDealBought = true;
        c.playerLevel = count >= 2 ? 10 : 8;  // fail offer, then the pouch
        if (count >= 3) c.hardLevelKitActive = true;
        if (count >= 4) c.superHardLevelKitActive = true;
        // A failed ASSERT leaves this helper but not the calling test, which runs on with whatever
        // was built.
        ASSERT_TRUE(InitWith(c));
        ASSERT_EQ(area->BannerCount(), count);
    }
    // The index is not checked: i must be at least 0 and below BannerCount(). A pointer kept
    // across an Init refers to a banner the rebuild has replaced, so fetch it again afterwards.
    RectTransform* Banner(int i) const { return area->Banners()[static_cast<size_t>(i)].Get(); }
    RectTransform* Current() const { return Banner(area->CurrentIndex()); }
    // The carousel's centre on screen.
    static constexpr Vector2 kCentre{540, 960};

    // Press, move and release get a frame each, so the carousel sees them as three separate steps.
    // The move is a single jump, which makes to minus from the full swipe distance. The release
    // may start an animation, so call Settle before reading the index or positions.
    void Drag(Vector2 from, Vector2 to) {
        platform::Input::TouchDown(0, from);
        engine->RunFrames(1);
        platform::Input::TouchMove(0, to);
        engine->RunFrames(1);
        platform::Input::TouchUp(0);
        engine->RunFrames(1);
    }
    // Gives a running move time to finish. These frames also count towards the automatic move, so
    // a much larger number would let the carousel turn once more and break the index checks.
    void Settle() { engine->RunFrames(60); }

    // Members are destroyed in reverse order, so the engine declared below goes before the folders
    // and the manager even without TearDown's reset.
    platform::LocalizationManager localization;
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    // These three are borrowed: the objects belong to the engine and are gone once TearDown resets
    // it.
    GameObject* canvas = nullptr;
    ContinueBannerArea* area = nullptr;
    IndicatorHolder* dots = nullptr;
};

// ------------------------------------------------------------------ build order

TEST_F(ContinueBannerAreaTest, BuildsTheOffersThatApplyInTheirOrder) {
    struct Case {
        const char* name;
        ContinueBannerConditions conditions;
        std::vector<Kind> expected;
    };
    // This variant and the three after it change one field of the full set, so a banner missing
    // from the result can be put down to that field.
    ContinueBannerConditions notNightmare = AllOffers();
    notNightmare.nightmareLevel = false;
    ContinueBannerConditions unavailable = AllOffers();
    unavailable.nightmareIapAvailable = false;
    ContinueBannerConditions dealBought = AllOffers();
    dealBought.specialDealBought = true;
    ContinueBannerConditions lastChance = AllOffers();
    lastChance.specialDealLastChance = true;
    // Starts from the defaults instead, with no nightmare level and no kits, so the level alone
    // decides. Levels 7, 9 and 10 here and 8 in InitWithCount mark both limits: the fail offer
    // appears from level 8, the pouch from level 10.
    ContinueBannerConditions level9;
    level9.playerLevel = 9;
    level9.specialDealBought = true;
    ContinueBannerConditions level10 = level9;
    level10.playerLevel = 10;
    ContinueBannerConditions level7;
    level7.playerLevel = 7;
    level7.specialDealBought = true;
    const std::vector<Case> cases = {
        {"all", AllOffers(),
         {Kind::Nightmare, Kind::FailOffer, Kind::HardLevelKit, Kind::SuperHardLevelKit, Kind::SpecialDeal,
          Kind::DecoratedPouch}},
        {"not a nightmare level", notNightmare,
         {Kind::FailOffer, Kind::HardLevelKit, Kind::SuperHardLevelKit, Kind::SpecialDeal, Kind::DecoratedPouch}},
        {"nightmare offer unavailable", unavailable,
         {Kind::FailOffer, Kind::HardLevelKit, Kind::SuperHardLevelKit, Kind::SpecialDeal, Kind::DecoratedPouch}},
        {"special deal bought", dealBought,
         {Kind::Nightmare, Kind::FailOffer, Kind::HardLevelKit, Kind::SuperHardLevelKit, Kind::DecoratedPouch}},
        {"special deal last chance", lastChance,
         {Kind::Nightmare, Kind::FailOffer, Kind::HardLevelKit, Kind::SuperHardLevelKit, Kind::DecoratedPouch}},
        {"level 9", level9, {Kind::FailOffer}},
        {"level 10", level10, {Kind::FailOffer, Kind::DecoratedPouch}},
        {"level 7", level7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error logged for one cannot be mistaken for an error
        // of the next.
        platform::ScopedLogCapture log;
        // Level 7 is the empty case: Init returns false, the index still reads 0 and the error
        // below is logged. In the other cases that error must be absent.
        EXPECT_EQ(InitWith(c.conditions), !c.expected.empty());
        EXPECT_EQ(area->OfferedBanners(), c.expected);
        EXPECT_EQ(area->CurrentIndex(), 0);
        EXPECT_EQ(log->Contains(platform::LogType::Error, "ContinueBannerArea: Không tạo được banner nào."),
                  c.expected.empty());
        // Only the first banner shows, at the centre; the rest wait off to the right.
        for (int i = 0; i < area->BannerCount(); ++i) {
            EXPECT_EQ(Banner(i)->gameObject().activeSelf(), i == 0);
            EXPECT_EQ(Banner(i)->anchoredPosition(), i == 0 ? area->Center() : area->OffRight());
        }
    }
    // A rebuild replaces the earlier banners instead of adding to them.
    InitWith(level10);
    InitWith(level10);
    // Lets pending destructions finish before the children are counted. Level 10 builds two
    // banners per Init, so leftovers of an earlier build would push the count above 2.
    engine->RunFrames(1);
    EXPECT_EQ(area->transform().childCount(), 2);
}

// A kind no feature registered is never offered (only the carousel's own two remain); a
// registered entry's banner takes its kind's place, is set up once built and released when the
// carousel is rebuilt.
TEST_F(ContinueBannerAreaTest, ARegisteredBannerTakesItsPlaceAndAnUnregisteredOneLeavesNothing) {
    // Removes the entries that SetUp wired. The conditions still say yes to all offers, so a kind
    // missing below lacks an entry and not a condition. TearDown unwires once more, which means
    // unwiring has to tolerate being repeated.
    wiring::UnwireShopPage();
    ASSERT_TRUE(InitWith(AllOffers()));
    EXPECT_EQ(area->OfferedBanners(), (std::vector<Kind>{Kind::FailOffer, Kind::DecoratedPouch}));

    std::vector<std::string> trace;
    // Declared after trace and therefore destroyed before it, so the entry whose callbacks refer
    // to trace leaves the shared registry first. It also runs when an ASSERT ends the test early.
    struct Cleanup {
        ~Cleanup() { ContinueBannerEntries().Remove(Kind::HardLevelKit); }
    } cleanup;
    ContinueBannerEntry kit;
    kit.offered = [](const ContinueBannerConditions& c) { return c.hardLevelKitActive; };
    kit.setUp = [&trace](ContinueBannerArea&, GameObject& banner) { trace.push_back("set up " + banner.name()); };
    kit.release = [&trace](ContinueBannerArea&, GameObject&) { trace.push_back("release"); };
    ContinueBannerEntries().Add(Kind::HardLevelKit, std::move(kit), static_cast<int32_t>(Kind::HardLevelKit));
    ASSERT_TRUE(InitWith(AllOffers()));
    // The kit was registered last but stands between the carousel's own two banners, so the place
    // in the row does not depend on when an entry was added.
    EXPECT_EQ(area->OfferedBanners(), (std::vector<Kind>{Kind::FailOffer, Kind::HardLevelKit, Kind::DecoratedPouch}));
    // One line so far: the kit was set up once, and replacing the two earlier banners called no
    // release, since no entry had supplied them.
    ASSERT_EQ(trace.size(), 1u);
    // rfind with start position 0 is a prefix test; the banner's name after the prefix is left
    // open.
    EXPECT_EQ(trace[0].rfind("set up ", 0), 0u);
    ContinueBannerConditions noKit = AllOffers();
    noKit.hardLevelKitActive = false;
    ASSERT_TRUE(InitWith(noKit));
    EXPECT_EQ(area->OfferedBanners(), (std::vector<Kind>{Kind::FailOffer, Kind::DecoratedPouch}));
    // The rebuild without the kit adds the release and no second set-up.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "release");
}

TEST_F(ContinueBannerAreaTest, AnUnsetTemplateLeavesItsBannerOut) {
    // Neither kit's key leads to a registered template. Their conditions hold, yet both are
    // skipped without stopping the build, and Init still returns true because two other banners
    // remain.
    area->bannerTemplates[static_cast<int>(Kind::HardLevelKit)] = "";
    area->bannerTemplates[static_cast<int>(Kind::SuperHardLevelKit)] = "Test/NoSuchTemplate";
    ContinueBannerConditions c = AllOffers();
    c.nightmareLevel = false;
    c.specialDealBought = true;
    EXPECT_TRUE(InitWith(c));
    EXPECT_EQ(area->OfferedBanners(), (std::vector<Kind>{Kind::FailOffer, Kind::DecoratedPouch}));
}

TEST_F(ContinueBannerAreaTest, TheOffScreenPlacesAreTheContainerWidthAndATenth) {
    InitWithCount(2);
    // The area is 1000 wide, so the distance is 1000 + 100 = 1100. A 900-wide card centred there
    // has its near edge at 650, well past the area's own edge at 500.
    EXPECT_FLOAT_EQ(area->OffRight().x, 1100.f);
    EXPECT_FLOAT_EQ(area->OffLeft().x, -1100.f);
}

// ------------------------------------------------------------------ gestures

TEST_F(ContinueBannerAreaTest, OneBannerNeverMovesSwipesOrShowsDots) {
    InitWithCount(1);
    EXPECT_FALSE(dots->gameObject().activeSelf());
    // Eight seconds is more than two automatic intervals of 3.5, and the drag below is twice the
    // 200-unit swipe threshold, so nothing but the single banner can keep the carousel still.
    engine->RunSeconds(8.f);
    Drag(kCentre, kCentre + Vector2{-400, 0});
    Settle();
    EXPECT_EQ(area->CurrentIndex(), 0);
    EXPECT_FALSE(area->IsDragging());
    EXPECT_EQ(Current()->anchoredPosition(), area->Center());
}

// The threshold is inclusive: -199 springs back to index 0, -200 moves to 1. Extra distance adds
// nothing, so -450 still moves one banner and not two.
TEST_F(ContinueBannerAreaTest, ASwipeMovesOnlyFromTheThresholdOn) {
    struct Case {
        float dx;
        int expectedIndex;
    };
    // Three banners: left goes to the next, right to the previous (wrapping to the last).
    const std::vector<Case> cases = {{-150.f, 0}, {-199.f, 0}, {-200.f, 1}, {-450.f, 1}, {150.f, 0}, {200.f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        InitWithCount(3);
        // Kept from before the swipe, because Current() returns another banner once the index has
        // changed.
        RectTransform* first = Current();
        platform::Input::TouchDown(0, kCentre);
        engine->RunFrames(1);
        EXPECT_TRUE(area->IsDragging());
        // The 30 units of vertical movement give the check on y something to catch.
        platform::Input::TouchMove(0, kCentre + Vector2{c.dx, 30});
        engine->RunFrames(1);
        // The banner follows the finger horizontally only.
        EXPECT_FLOAT_EQ(first->anchoredPosition().x, area->Center().x + c.dx);
        EXPECT_FLOAT_EQ(first->anchoredPosition().y, area->Center().y);
        platform::Input::TouchUp(0);
        engine->RunFrames(1);
        Settle();
        EXPECT_EQ(area->CurrentIndex(), c.expectedIndex);
        EXPECT_EQ(Current()->anchoredPosition(), area->Center());
        EXPECT_TRUE(Current()->gameObject().activeSelf());
        // Below the threshold the first banner is still the current one and stays visible, so it
        // is expected to be hidden only after a real move.
        if (c.expectedIndex != 0) {
            EXPECT_FALSE(first->gameObject().activeSelf());
        }
        EXPECT_EQ(dots->HighlightIndex(), c.expectedIndex);
    }
}

TEST_F(ContinueBannerAreaTest, ATouchOutsideOrUnderAnotherPanelStartsNoDrag) {
    InitWithCount(3);
    // Another panel's button lying over the carousel's left half, drawn above it.
    GameObject* cover = GameObject::CreateWith<RectTransform>("OtherPanelButton", &canvas->transform());
    static_cast<RectTransform&>(cover->transform()).SetSizeDelta({400, 360});
    // At 400 wide and centred on -300 the cover spans -500 to -100. The touch at -300 hits its
    // middle, the one at +300 misses it.
    static_cast<RectTransform&>(cover->transform()).SetAnchoredPosition({-300, 0});
    cover->AddComponent<platform::Image>();
    struct Case {
        const char* name;
        Vector2 point;
        bool drags;
    };
    // The last point lies 200 below the centre, 20 past the carousel's lower edge at 180.
    const std::vector<Case> cases = {
        {"on the carousel", kCentre + Vector2{300, 0}, true},
        {"under the other panel", kCentre + Vector2{-300, 0}, false},
        {"below the carousel", kCentre + Vector2{300, -200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.point, c.point + Vector2{-400, 0});
        Settle();
        EXPECT_EQ(area->CurrentIndex(), c.drags ? 1 : 0);
        // Returns the carousel to index 0, since a successful drag leaves it at 1 and the next
        // case counts from 0.
        InitWithCount(3);
    }
    // A hit on the carousel's own banner counts as the carousel.
    EXPECT_FALSE(area->IsPointerBlockedByOtherUI(kCentre + Vector2{300, 0}));
    EXPECT_TRUE(area->IsPointerBlockedByOtherUI(kCentre + Vector2{-300, 0}));
}

TEST_F(ContinueBannerAreaTest, MovesOnItsOwnEveryThreeAndAHalfSecondsUnlessHeldOrPaused) {
    InitWithCount(3);
    // 3.4 seconds and then 0.2 more put one check just before the 3.5-second mark and one just
    // after it, while the move is still animating.
    engine->RunSeconds(3.4f);
    EXPECT_EQ(area->CurrentIndex(), 0);
    EXPECT_FALSE(area->IsAnimating());
    engine->RunSeconds(0.2f);
    EXPECT_TRUE(area->IsAnimating());
    Settle();
    EXPECT_EQ(area->CurrentIndex(), 1);

    // A finger resting on the carousel holds the timer at zero.
    InitWithCount(3);
    platform::Input::TouchDown(0, kCentre);
    engine->RunSeconds(5.f);
    EXPECT_EQ(area->CurrentIndex(), 0);
    EXPECT_FALSE(area->IsAnimating());
    platform::Input::TouchUp(0);
    engine->RunFrames(1);
    Settle();

    // A banner's own purchase pauses the moves; the next Init clears the pause.
    InitWithCount(3);
    area->PauseAutoMove();
    engine->RunSeconds(5.f);
    EXPECT_EQ(area->CurrentIndex(), 0);
    // The timer reads zero after five paused seconds, so paused time does not count towards the
    // next move.
    EXPECT_FLOAT_EQ(area->AutoMoveTimer(), 0.f);
    InitWithCount(3);
    EXPECT_FALSE(area->IsAutoMovePaused());
}

// ------------------------------------------------------------------ removals

TEST_F(ContinueBannerAreaTest, RemovalsKeepOrderAndClampTheIndex) {
    // After each removal the index is clamped to the last entry. With the pouch shown as the last
    // of five it is 4, then 3, 2 and 1 as four, three and two banners remain, so the pouch stays
    // current throughout.
    ContinueBannerConditions c;
    c.playerLevel = 10;
    c.hardLevelKitActive = c.superHardLevelKitActive = true;  // fail, hard, super, deal, pouch
    ASSERT_TRUE(InitWith(c));
    ASSERT_EQ(area->BannerCount(), 5);
    // Show the last banner (the pouch), then take banners out.
    for (int i = 0; i < 4; ++i) {
        area->MoveNext();
        Settle();
    }
    ASSERT_EQ(area->CurrentIndex(), 4);
    ASSERT_EQ(dots->HighlightIndex(), 4);
    // Set so that two kinds of removal can be told apart: taking out the special deal keeps the
    // pause, taking out a kit clears it.
    area->PauseAutoMove();
    area->RemoveSpecialDeal();
    EXPECT_TRUE(area->IsAutoMovePaused());  // the deal's removal leaves the pause alone
    EXPECT_EQ(area->OfferedBanners(),
              (std::vector<Kind>{Kind::FailOffer, Kind::HardLevelKit, Kind::SuperHardLevelKit, Kind::DecoratedPouch}));
    EXPECT_EQ(area->CurrentIndex(), 3);
    area->RemoveHardLevelKitOffer();
    EXPECT_FALSE(area->IsAutoMovePaused());
    EXPECT_EQ(area->OfferedBanners(), (std::vector<Kind>{Kind::FailOffer, Kind::SuperHardLevelKit, Kind::DecoratedPouch}));
    // The last one shown goes: the new last becomes current, in the centre.
    EXPECT_EQ(area->CurrentIndex(), 2);
    EXPECT_EQ(dots->EllipseNumber(), 3);
    EXPECT_EQ(dots->HighlightIndex(), 4);  // the dots keep their highlight through a rebuild
    area->RemoveSuperHardLevelKitOffer();
    EXPECT_EQ(area->CurrentIndex(), 1);
    EXPECT_EQ(Current()->anchoredPosition(), area->Center());
    EXPECT_TRUE(Current()->gameObject().activeSelf());
    area->RemoveSuperHardLevelKitOffer();  // no such banner any more: nothing changes
    EXPECT_EQ(area->BannerCount(), 2);
    engine->RunFrames(1);
    EXPECT_EQ(area->transform().childCount(), 2);  // removed banners are destroyed
}

TEST_F(ContinueBannerAreaTest, RemovingTheOnlyBannerLeavesNone) {
    // The level is not set, so neither the fail offer nor the pouch applies; with the deal bought,
    // the kit is the single banner.
    ContinueBannerConditions c;
    c.hardLevelKitActive = true;
    c.specialDealBought = true;
    ASSERT_TRUE(InitWith(c));
    area->RemoveHardLevelKitOffer();
    EXPECT_FALSE(area->HasBanner());
    // An empty carousel reports index 0 and not -1, so HasBanner() has to be asked before the
    // index is used.
    EXPECT_EQ(area->CurrentIndex(), 0);
    area->RemoveSpecialDeal();  // empty: nothing
    EXPECT_FALSE(area->HasBanner());
}

TEST_F(ContinueBannerAreaTest, TheNightmareRemovalRaisesItsEvent) {
    int raised = 0;
    auto onRemoved = [&raised] { ++raised; };
    platform::Delegate<> handler(onRemoved);
    ContinueBannerArea::OnNightmareIapBannerRemoved.Add(handler);
    ContinueBannerConditions c = AllOffers();
    ASSERT_TRUE(InitWith(c));
    area->RemoveNightmareIapBanner();
    area->RemoveNightmareIapBanner();  // gone already: no second event
    // The event is static while the handler refers to a local counter, so it must come off before
    // the counter goes out of scope. The delegate has a name so that Remove gets the same one as
    // Add.
    ContinueBannerArea::OnNightmareIapBannerRemoved.Remove(handler);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(area->OfferedBanners().front(), Kind::FailOffer);
}

TEST_F(ContinueBannerAreaTest, APassItemItsManagerDestroyedLeavesAndTheCarouselMovesOn) {
    InitWithCount(3);
    // The manager destroys its item itself, then tells the carousel.
    RectTransform* passItem = Banner(1);
    // Any banner can play the destroyed item; slot 1 holds the hard level kit. Destroying it
    // immediately means its entry is already empty when the check runs on the next line.
    GameObject::DestroyImmediate(&passItem->gameObject());
    area->CheckRemoveMasterPass();
    EXPECT_EQ(area->BannerCount(), 2);
    EXPECT_EQ(dots->EllipseNumber(), 2);
    Settle();
    // The entry at 1 is dropped and the pouch moves up from 2 to 1. The carousel then goes on from
    // 0 to 1, which is now the pouch.
    EXPECT_EQ(area->CurrentIndex(), 1);
    EXPECT_EQ(area->OfferedBanners(), (std::vector<Kind>{Kind::FailOffer, Kind::DecoratedPouch}));
    area->CheckRemoveMasterPass();  // no empty entry and no pass banner: nothing
    EXPECT_EQ(area->BannerCount(), 2);
}

// ------------------------------------------------------------------ dots and banners

TEST_F(ContinueBannerAreaTest, DotsHighlightOneAndFallBackToTheFirst) {
    // Only the red, green and blue parts count. The alpha is expected to be the holder's own
    // HighlightAlpha or NormalAlpha, whatever is given here.
    dots->normalColor = {0.2f, 0.3f, 0.4f, 1.f};
    dots->highlightColor = {1.f, 0.f, 0.f, 0.1f};
    dots->Init(3);
    EXPECT_TRUE(dots->gameObject().activeSelf());
    dots->ChooseHighlightEllipse2(2);
    EXPECT_EQ(dots->HighlightIndex(), 2);
    dots->ChooseHighlightEllipse2(3);  // equal to the count
    EXPECT_EQ(dots->HighlightIndex(), 0);
    const auto& list = dots->Ellipses();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0]->color().r, 1.f);
    EXPECT_FLOAT_EQ(list[0]->color().a, IndicatorHolder::HighlightAlpha);
    EXPECT_FLOAT_EQ(list[1]->color().b, 0.4f);
    EXPECT_FLOAT_EQ(list[1]->color().a, IndicatorHolder::NormalAlpha);
    // Dots are reused, not piled up.
    dots->Init(2);
    // Going from 3 to 2 and back must leave three children; if each Init added its own dots there
    // would be 3 + 2 + 3 = 8.
    dots->Init(3);
    EXPECT_EQ(dots->transform().childCount(), 3);
}

TEST_F(ContinueBannerAreaTest, TheFailOfferShowsItsDiscountUntilBought) {
    ContinueBannerConditions c;
    c.playerLevel = 8;
    c.specialDealBought = true;
    ASSERT_TRUE(InitWith(c));
    auto* offer = Banner(0)->gameObject().GetComponent<FailOffer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->IsBought());
    EXPECT_TRUE(offer->objDiscountGroup->activeSelf());
    EXPECT_FALSE(offer->objNoDiscountGroup->activeSelf());
    // Written to the store directly: the setter would also keep the flag in memory for later tests.
    platform::Engine::CurrentStore()->SetInt(RuzIRE::IsBuyFailOfferKey, 1);
    // The groups are switched by Init, so a changed store value shows on the banner only after
    // this call.
    offer->Init();
    EXPECT_TRUE(offer->IsBought());
    EXPECT_FALSE(offer->objDiscountGroup->activeSelf());
    EXPECT_TRUE(offer->objNoDiscountGroup->activeSelf());
    EXPECT_TRUE(offer->objTagYellow->activeSelf());
    offer->ResetData();
    EXPECT_FALSE(offer->IsBought());
}

TEST_F(ContinueBannerAreaTest, ScrollListDotsFollowTheShownPagesAndTheSelectedPanel) {
    GameObject* indicatorObject = GameObject::CreateWith<RectTransform>("Indicator", &canvas->transform());
    GameObject* items = GameObject::CreateWith<RectTransform>("Items", &canvas->transform());
    GameObject* row = GameObject::CreateWith<RectTransform>("Row", &canvas->transform());
    static_cast<RectTransform&>(row->transform()).SetSizeDelta({640, 100});
    std::vector<GameObject*> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(GameObject::CreateWith<RectTransform>("Page", &items->transform()));
    // One of the four pages is hidden, so three dots are expected: the dots count active children,
    // not all of them.
    pages[3]->SetActive(false);
    GameObject* snapObject = GameObject::CreateWith<RectTransform>("Snap", &canvas->transform());
    auto* snap = snapObject->AddComponent<platform::ScrollSnap>();
    auto* indicator = [&] {
        // The scope stays open until the lambda returns, by which time the holder, the container,
        // the row and the snap have all been assigned.
        platform::ConstructionScope scope;
        auto* c = indicatorObject->AddComponent<IndicatorChanged>();
        c->holder = dots;
        c->itemContainer = items;
        c->rectRow = static_cast<RectTransform*>(&row->transform());
        c->scrollSnap = snap;
        return c;
    }();
    std::vector<std::string> raised;
    platform::Delegate<> onChange([&] { raised.push_back("change"); });
    platform::Delegate<> onEnable([&] { raised.push_back("enable"); });
    platform::Delegate<> onDisable([&] { raised.push_back("disable"); });
    indicator->OnChangeIndicator.Add(onChange);
    indicator->OnEnableIndicator.Add(onEnable);
    indicator->OnDisnableIndicator.Add(onDisable);
    const auto height = [&] { return static_cast<RectTransform&>(row->transform()).sizeDelta().y; };

    indicator->DoRefresh();
    EXPECT_EQ(dots->EllipseNumber(), 3);
    EXPECT_FLOAT_EQ(height(), 850.f);
    EXPECT_FLOAT_EQ(static_cast<RectTransform&>(row->transform()).sizeDelta().x, 640.f);
    snap->onPanelSelected.Invoke(2);
    EXPECT_EQ(dots->HighlightIndex(), 2);
    snap->onPanelSelected.Invoke(3);  // past the dots
    EXPECT_EQ(dots->HighlightIndex(), 0);
    indicator->DoRefresh();  // same count: only the change notice
    pages[1]->SetActive(false);
    pages[2]->SetActive(false);
    indicator->DoRefresh();
    // With a single page left the row shrinks from 850 to 750, while the indicator object stays
    // active; it is switched off only when no page is left.
    EXPECT_FLOAT_EQ(height(), 750.f);
    EXPECT_TRUE(indicatorObject->activeSelf());
    pages[0]->SetActive(false);
    indicator->DoRefresh();
    EXPECT_FALSE(indicatorObject->activeSelf());
    // Four refreshes in sequence: three pages give change and enable, the same three change alone,
    // one page change and disable, no page change and disable again.
    EXPECT_EQ(raised, (std::vector<std::string>{"change", "enable", "change", "change", "disable", "change", "disable"}));
    // The indicator's handler must leave the snap's event with it, or the Invoke below would call
    // into a destroyed component.
    GameObject::DestroyImmediate(indicatorObject);  // leaves the snap's event
    snap->onPanelSelected.Invoke(1);
    EXPECT_EQ(dots->HighlightIndex(), 0);
}

}  // namespace
