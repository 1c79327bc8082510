// The home menu bar: the order of a tab switch, the sideways page slide, arrival at Home, the
// re-entry guard of the tab actions and the tab buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/ui/CardEndPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "framework/events/GameConst.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/haptics/Vibrator.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using Trace = std::vector<std::string>;

// MakeBar gives the canvas this width, and the slide test measures page offsets in multiples of
// it, so both sides of those checks change together.
constexpr float kWidth = 1080.f;

// Recording stand-ins for the two offer managers the bar settles.
class RecordingPurchaseBonus : public PurchaseBonusManager {
  public:
    // Writes through a pointer that starts null, so AddOfferManagers must set it before the bar
    // settles an offer. Both managers get the fixture's own trace, which puts their entries in one
    // sequence with the bar's events.
    void FinalizePendingExpiredOfferNow() override { trace->push_back("bonus"); }
    Trace* trace = nullptr;
};
class RecordingAnniversary : public Anniversary1Plus2Manager {
  public:
    void FinalizePendingExpiredOfferOnHomeContextExit() override { trace->push_back("anniversary"); }
    Trace* trace = nullptr;
};
class FakeCardAlbumStep : public CardAlbumStepSO {
  public:
    // Only the return value decides whether the album counts as closed. The old-season flag is set
    // to true on each call, even when the method answers false.
    bool IsEndOrOutOfSeason(bool& isOldSeason) override {
        isOldSeason = true;
        return outOfSeason;
    }
    // The co_return makes this a coroutine that ends without waiting for a frame. The test reads
    // the counter right after OpenCard, with no tick between, so the body has to run within that
    // call.
    platform::Routine ExecuteEndSeasonFlow() override {
        ++endSeasonFlows;
        co_return;
    }
    bool outOfSeason = false;
    int endSeasonFlows = 0;
};

class MenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The deals' and the card album's work on the bar, as the boot wires them.
        wiring::HomeFlow();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        platform::Vibrator::Device().Clear();
        audio = GameObject::Create("Audio")->AddComponent<SettingManager>();
        GameConst::OnClickHomeBarButton.Add(clickHome_);
        StampCardPopupFlow::ClearQueue();
    }
    // Undoes what SetUp put into shared state: the delegate, the stamp queue, the sent events, the
    // vibrator records, the installed record and the wiring. Anything left here would be seen by
    // the next test in the same process.
    void TearDown() override {
        GameConst::OnClickHomeBarButton.Remove(clickHome_);
        StampCardPopupFlow::ClearQueue();
        RuzIRE::ClearSentEvents();
        platform::Vibrator::Device().Clear();
        GameData::Install(nullptr);
        wiring::UnwireHomeFlow();
    }

    MenuBarManager* MakeBar() {
        platform::ConstructionScope scope;
        auto* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvasObject->AddComponent<platform::Canvas>();
        static_cast<RectTransform&>(canvasObject->transform()).SetSizeDelta({kWidth, 1920.f});
        // The bar is a sibling of the three pages under the canvas, while the tab buttons are its
        // children. Destroying the bar alone therefore leaves the pages, and a test that wants
        // everything gone destroys the canvas.
        auto* barObject = GameObject::CreateWith<RectTransform>("MenuBar", &canvasObject->transform());
        auto* bar = barObject->AddComponent<MenuBarManager>();
        const char* names[] = {"Shop", "Home", "Card"};
        // These arrays run parallel to the names: index i picks the name, page and button of one
        // tab. With i = 2 the loop builds the page "Card" and the button "BtnCard" and stores them
        // in rectCard and buttonCard, so a reordering has to touch all three arrays.
        platform::Ref<RectTransform>* pages[] = {&bar->rectShop, &bar->rectHome, &bar->rectCard};
        platform::Ref<MenuBarButton>* buttons[] = {&bar->buttonShop, &bar->buttonHome, &bar->buttonCard};
        for (int i = 0; i < 3; ++i) {
            *pages[i] = static_cast<RectTransform*>(
                &GameObject::CreateWith<RectTransform>(names[i], &canvasObject->transform())->transform());
            auto* tab = GameObject::CreateWith<RectTransform>(std::string("Btn") + names[i], &barObject->transform());
            tab->AddComponent<platform::Button>();
            auto* button = tab->AddComponent<MenuBarButton>();
            button->icon = GameObject::CreateWith<RectTransform>("Icon", &tab->transform())
                               ->AddComponent<platform::Image>();
            button->focusBackground = GameObject::Create("Focus", &tab->transform());
            *buttons[i] = button;
        }
        // The handlers append to the same trace as the offer managers and the home bar delegate,
        // so one comparison checks the order across all of them.
        bar->OnOpenShop.Add([this] { trace.push_back("shop"); });
        bar->OnOpenHome.Add([this] { trace.push_back("home"); });
        bar->OnOpenCard.Add([this] { trace.push_back("card"); });
        bar->OnClickOrSwipeOpenHome.Add([this] { trace.push_back("clickOrSwipeHome"); });
        return bar;
    }
    void AddOfferManagers() {
        GameObject::Create("Bonus")->AddComponent<RecordingPurchaseBonus>()->trace = &trace;
        GameObject::Create("Anniversary")->AddComponent<RecordingAnniversary>()->trace = &trace;
    }
    // One digit per page in the order shop, home, card: "010" is Home alone and "110" is Shop and
    // Home together.
    static std::string Pages(MenuBarManager* bar) {
        std::string shown;
        for (auto* page : {&bar->rectShop, &bar->rectHome, &bar->rectCard})
            shown += (*page)->gameObject().activeSelf() ? '1' : '0';
        return shown;
    }
    static float X(const platform::Ref<RectTransform>& page) { return page->anchoredPosition().x; }
    static float Scale(const platform::Ref<RectTransform>& page) { return page->localScale().x; }
    static const platform::Ref<RectTransform>& PageOf(MenuBarManager* bar, MenuBarOption option) {
        return option == MenuBarOption::Shop ? bar->rectShop : option == MenuBarOption::Home ? bar->rectHome
                                                                                            : bar->rectCard;
    }
    // Runs frames until the slide ends (bounded); answers the game seconds it took.
    float FinishSlide() {
        // The limit of 120 frames is two seconds at 60 frames a second, far above the 18 or so of
        // a normal slide, so a stuck slide fails the test instead of hanging it. With no slide
        // running the loop is skipped and the answer is 0.
        int frames = 0;
        while (MenuBarManager::IsContentMoving() && frames < 120) {
            engine->Tick();
            ++frames;
        }
        // An EXPECT, because gtest's fatal ASSERT macros need a function that returns void.
        EXPECT_FALSE(MenuBarManager::IsContentMoving()) << "the slide never ended";
        return static_cast<float>(frames) / 60.f;
    }
    int Played(EnumAudio sound) const {
        const auto& all = audio->PlayedSounds();
        return static_cast<int>(std::count(all.begin(), all.end(), sound));
    }

    // Declared before the engine so that it is destroyed after it: the data directory still exists
    // while the engine shuts down.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    SettingManager* audio = nullptr;
    Trace trace;
    // Kept as a member because TearDown has to remove the same delegate that SetUp added.
    platform::Delegate<> clickHome_{[this] { trace.push_back("clickHomeBar"); }};
};

TEST_F(MenuBarTest, TabSwitchesRunTheirStepsInOrderAndLeaveOnePageAfterTheSlide) {
    AddOfferManagers();
    MenuBarManager* bar = MakeBar();
    EXPECT_EQ(MenuBarManager::Instance(), bar);

    // Each home show: Home without a click, so none of the click handlers, no settlement (same
    // tab) and no slide.
    bar->Init();
    EXPECT_EQ(trace, Trace{"home"});
    EXPECT_FALSE(MenuBarManager::IsContentMoving());
    EXPECT_EQ(Pages(bar), "010");
    EXPECT_TRUE(bar->buttonHome->IsFocused());
    EXPECT_FALSE(bar->buttonShop->IsFocused());

    // From here the trace is left to grow through all three switches, so the long comparison below
    // covers the whole tour.
    trace.clear();
    bar->OpenShop();
    EXPECT_EQ(trace, (Trace{"bonus", "shop"}));
    EXPECT_EQ(Played(EnumAudio::shop_open), 1);
    EXPECT_TRUE(bar->buttonShop->IsFocused());
    EXPECT_FALSE(bar->buttonHome->IsFocused());
    EXPECT_EQ(Pages(bar), "110") << "both pages show while they slide";
    FinishSlide();
    EXPECT_EQ(Pages(bar), "100");

    bar->OpenCard();
    FinishSlide();
    EXPECT_EQ(Pages(bar), "001");
    bar->OpenHome();
    FinishSlide();
    // Read it per switch: Shop gives "bonus", "shop"; Card gives "bonus", "card"; Home gives
    // "bonus", "home" and the two click entries. "anniversary" comes last because it waits for the
    // slide to end.
    EXPECT_EQ(trace, (Trace{"bonus", "shop", "bonus", "card", "bonus", "home", "clickOrSwipeHome",
                            "clickHomeBar", "anniversary"}));
    EXPECT_EQ(Pages(bar), "010");
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
}

TEST_F(MenuBarTest, PagesSlideSidewaysFromTheSideOfTheirTab) {
    struct Case {
        MenuBarOption before, after;
        // +1 is one width to the right, -1 one to the left. The tabs lie in the order Shop, Home,
        // Card, and a page enters from the side its tab lies on. Shop to Card is still +1, not +2,
        // since the page between them takes no part.
        float startX;  // where the new page comes from, in canvas widths
    };
    using O = MenuBarOption;
    const std::vector<Case> cases{
        {O::Home, O::Card, +1}, {O::Home, O::Shop, -1}, {O::Shop, O::Home, +1},
        {O::Card, O::Home, -1}, {O::Shop, O::Card, +1}, {O::Card, O::Shop, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.before)) + " -> " + std::to_string(static_cast<int>(c.after)));
        MenuBarManager* bar = MakeBar();
        // Puts the bar on the starting tab, and any slide this causes is run out, so the positions
        // set below are not overwritten by it.
        bar->Focus(c.before, false);
        FinishSlide();
        const auto& oldPage = PageOf(bar, c.before);
        const auto& newPage = PageOf(bar, c.after);
        oldPage->SetAnchoredPosition({0, 40});
        // A nonzero y, so that a slide which reset y instead of leaving it alone would show in the
        // check below.
        newPage->SetAnchoredPosition({0, 70});

        bar->Focus(c.after, true);
        EXPECT_TRUE(MenuBarManager::IsContentMoving());
        EXPECT_FLOAT_EQ(X(newPage), c.startX * kWidth);
        EXPECT_FLOAT_EQ(newPage->anchoredPosition().y, 70) << "only x moves";
        // Only the Home page scales: it grows from 0.3 to 1 when it comes in and shrinks from 1 to
        // 0.3 when it leaves.
        if (c.after == O::Home) {
            EXPECT_FLOAT_EQ(Scale(newPage), 0.3f);
        }
        if (c.before == O::Home) {
            // The leaving Home page shrinks toward the edge that meets the incoming page. When
            // Card comes from the right the pivot is 1, the right edge; when Shop comes from the
            // left it is 0.
            EXPECT_FLOAT_EQ(oldPage->pivot().x, c.startX > 0 ? 1.f : 0.f);
        }

        // Out-quad: three quarters of the way at half the time (give or take the first frame).
        engine->RunFrames(9);
        // The part of the way already covered. At 0.15 of 0.3 s out-quad gives 1 - 0.5 * 0.5 =
        // 0.75, so the new page stands 270 from its goal and the old one 810 from its start. The
        // lower bound still admits a slide two frames late (7 of 18 frames gives about 0.627) but
        // not a linear one, which would be at 0.5.
        const float share = 1.f - std::abs(X(newPage)) / kWidth;
        EXPECT_GT(share, 0.62f);
        EXPECT_LT(share, 0.8f);
        EXPECT_NEAR(X(oldPage), -c.startX * kWidth * share, 1.f) << "both pages move together";

        // Counts the nine frames already run. The tolerance of 2.5 frames around 18 accepts totals
        // from 16 to 20.
        EXPECT_NEAR(9.f / 60.f + FinishSlide(), 0.3f, 2.5f / 60.f) << "0.3 s in all";
        EXPECT_FLOAT_EQ(X(newPage), 0);
        EXPECT_FLOAT_EQ(X(oldPage), -c.startX * kWidth);
        if (c.after == O::Home) {
            EXPECT_FLOAT_EQ(Scale(newPage), 1.f);
        }
        if (c.before == O::Home) {
            EXPECT_FLOAT_EQ(Scale(oldPage), 0.3f);
        }
        EXPECT_FALSE(oldPage->gameObject().activeSelf());
        EXPECT_TRUE(newPage->gameObject().activeSelf());
        // Destroys the canvas, the bar's parent, so the pages go with it and the next case starts
        // from its own set.
        platform::Object::Destroy(&bar->gameObject().transform().parent()->gameObject());
        engine->Tick();
    }
}

TEST_F(MenuBarTest, OnlyArrivingAtHomeFromAnotherTabSettlesTheOfferAndShowsTheQueuedStamp) {
    AddOfferManagers();
    MenuBarManager* bar = MakeBar();
    int stamps = 0;
    // Queued before Init, so a first showing of Home that wrongly counted as an arrival would
    // already run it.
    StampCardPopupFlow::QueueOnHomeTab([&] { ++stamps; });
    bar->Init();
    bar->Focus(MenuBarOption::Home, true);  // Home to Home: no slide, no arrival
    // Half a second, longer than a slide, so an arrival wrongly started by Home to Home would have
    // landed before the counts are read.
    engine->RunFrames(30);
    bar->OpenShop();
    FinishSlide();
    bar->OpenCard();
    FinishSlide();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "anniversary"), 0);
    EXPECT_EQ(stamps, 0);

    bar->OpenHome();
    EXPECT_EQ(stamps, 0) << "on arrival, not on the tap";
    FinishSlide();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "anniversary"), 1);
    EXPECT_EQ(trace.back(), "anniversary");
    EXPECT_EQ(stamps, 1);
}

TEST_F(MenuBarTest, TabActionsWaitForTheSlideButADirectFocusCutsIt) {
    MenuBarManager* bar = MakeBar();
    bar->Init();
    bar->OpenShop();
    // Cleared while the slide to Shop is still running, so any entry after this comes from the two
    // taps below.
    trace.clear();
    bar->OpenCard();
    bar->OpenHome();
    EXPECT_TRUE(trace.empty()) << "taps during a slide do nothing";
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Shop);

    // A feature's Focus kills the running slide and starts its own; the tabs stay held until the
    // new one ends, and the cut slide's completion never lands.
    engine->RunFrames(5);
    bar->Focus(MenuBarOption::Card, false);
    EXPECT_TRUE(MenuBarManager::IsContentMoving());
    // 5 + 16 = 21 frames since OpenShop, past the 18 of the first slide, but only 16 into the
    // second. Still moving here means the hold belongs to the new slide and was not released on
    // the old one's schedule.
    engine->RunFrames(16);
    EXPECT_TRUE(MenuBarManager::IsContentMoving());
    FinishSlide();
    EXPECT_EQ(Pages(bar), "001");
    EXPECT_FLOAT_EQ(X(bar->rectCard), 0);
}

// A slide that never completes must not lock the tabs for the rest of the run.
TEST_F(MenuBarTest, ASlideEndedWithoutCompletingFreesTheTabs) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the bar and the
        // engine as arguments.
        void (*cut)(MenuBarManager*, platform::Engine&);
    };
    const std::vector<Case> cases{
        {"tweens killed (a scene change)", [](MenuBarManager*, platform::Engine&) { platform::Tweens::KillAll(); }},
        {"bar destroyed", [](MenuBarManager* bar, platform::Engine& engine) {
             platform::Object::Destroy(&bar->gameObject());
             engine.Tick();
         }},
        {"home shown again", [](MenuBarManager* bar, platform::Engine&) { bar->Init(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarManager* bar = MakeBar();
        bar->Init();
        bar->OpenCard();
        // Three frames of about 18, so each cut lands in the middle of the slide.
        engine->RunFrames(3);
        ASSERT_TRUE(MenuBarManager::IsContentMoving());
        // The raw pointer cannot be tested once the bar is destroyed; the Ref turns false then,
        // and the steps below branch on it.
        platform::Ref<MenuBarManager> kept(bar);
        c.cut(bar, *engine);
        if (kept) {
            // Init focuses Home: a slide back from Card runs and completes normally.
            FinishSlide();
        }
        EXPECT_FALSE(MenuBarManager::IsContentMoving());

        // A surviving bar is used again, and a destroyed one is replaced, which shows that the
        // hold does not carry over to a new bar either.
        MenuBarManager* next = kept ? kept.Get() : MakeBar();
        next->Init();
        // Init may start a slide back to Home, and OpenShop would be ignored during it, so it has
        // to finish first.
        FinishSlide();
        next->OpenShop();
        EXPECT_EQ(next->OptionMenu(), MenuBarOption::Shop) << "the tab action is not held";
        FinishSlide();
    }
}

TEST_F(MenuBarTest, TheCardTabShowsTheSeasonEndInsteadWhileTheAlbumIsClosed) {
    MenuBarManager* bar = MakeBar();
    auto* step = platform::ScriptableObject::CreateInstance<FakeCardAlbumStep>();
    bar->cardAlbumStepSO = step;
    bar->Init();

    // Set only after Init, so the bar is already on Home when the album closes.
    step->outOfSeason = true;
    bar->OpenCard();
    EXPECT_EQ(step->endSeasonFlows, 1);
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home) << "the tab does not change";
    EXPECT_FALSE(MenuBarManager::IsContentMoving());

    // Nothing while a season's start, end or unclaimed-reward popup shows.
    CardStartPopup::RegisterTemplate();
    CardEndPopup::RegisterTemplate();
    CardUnclaimRewardPopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    // Push takes the popup type as a template argument, so each type needs its own lambda; the
    // common FrameBase result lets one loop run them all.
    const std::vector<std::function<FrameBase*()>> pushes = {
        [frames] { return frames->Push<CardStartPopup>(); },
        [frames] { return frames->Push<CardEndPopup>(); },
        [frames] { return frames->Push<CardUnclaimRewardPopup>(); },
    };
    for (const auto& push : pushes) {
        FrameBase* popup = push();
        ASSERT_NE(popup, nullptr);
        SCOPED_TRACE(popup->gameObject().name());
        bar->OpenCard();
        // The album is still closed here, so without the popup this tap would have raised the
        // count to 2.
        EXPECT_EQ(step->endSeasonFlows, 1);
        EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
        // Hidden at once, so that the next round meets its own popup alone and none is left for
        // the last tap.
        popup->Hide(nullptr, /*instant=*/true);
    }
    step->outOfSeason = false;
    bar->OpenCard();
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Card);
}

TEST_F(MenuBarTest, TabButtonsSoundVibrateAndScaleTheirIcon) {
    MenuBarManager* bar = MakeBar();
    bar->Init();
    // Half a second, enough for the 0.35 s icon scaling started by Init to settle before the sizes
    // are read.
    engine->RunFrames(30);
    MenuBarButton* shop = bar->buttonShop.Get();
    EXPECT_FLOAT_EQ(shop->icon->transform().localScale().x, 0.65f);
    EXPECT_FLOAT_EQ(bar->buttonHome->icon->transform().localScale().x, 1.f);
    EXPECT_FALSE(shop->focusBackground->activeSelf());

    // Reset first, so that the home_shop found below can only come from the press.
    Metricove::Data().IAPPlacement = IAPPlacement::none;
    RuzIRE::ClearSentEvents();
    // Played counts since the start of the test, so the press is measured against this baseline.
    const size_t clicks = static_cast<size_t>(Played(EnumAudio::button));
    shop->gameObject().GetComponent<platform::Button>()->Press();
    EXPECT_EQ(static_cast<size_t>(Played(EnumAudio::button)), clicks + 1);
    const auto pulses = platform::Vibrator::Device().Records();
    ASSERT_FALSE(pulses.empty());
    EXPECT_EQ(pulses.back().amplitude, 80);
    EXPECT_EQ(pulses.back().milliseconds, 100);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_shop);
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Shop);
    EXPECT_TRUE(shop->focusBackground->activeSelf());
    FinishSlide();
    // 0.35 s is 21 frames, and one more is allowed for the start.
    engine->RunFrames(22);  // the icon's 0.35 s
    EXPECT_FLOAT_EQ(shop->icon->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(bar->buttonHome->icon->transform().localScale().x, 0.65f);

    // Tapping the current Shop tab again reports no new shop display; a silent tab only vibrates.
    shop->noSound = true;
    // The slide has ended by now, so this press is not turned away by the slide guard: the tab
    // being current already is what keeps the event count at 1.
    shop->gameObject().GetComponent<platform::Button>()->Press();
    EXPECT_EQ(static_cast<size_t>(Played(EnumAudio::button)), clicks + 1);
    const auto& sent = RuzIRE::SentFirebaseEvents();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "btn_shop_display"), 1);
}

}  // namespace
