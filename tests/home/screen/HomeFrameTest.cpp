/*
 * Drives a HomeFrame inside a test engine through creation, its delayed show, focus changes,
 * disabling and destruction, and checks what it does at those points. Most tests let a
 * HomeController make the screen, run frames until its show trace is no longer empty, and then
 * look at widgets, subscriptions, the input block or the popup flow. One fixture runs with the
 * usual wiring; the fixture derived from it puts recording doubles behind the live-ops seams and
 * collects their calls in one shared journal. Much of the state is static (GameData, TempData,
 * hooks, the gate, seams), so set-up and tear-down order matters, and hooks must be unregistered
 * before the locals they capture go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "events/EventBusMessages.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/streaks/season_pass/HalloweenNotify.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/widgets/HomeController.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizedText.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "shop/offers/secret_deal/SecretDealHomeEntries.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "support/TempDir.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/HomeUIOption.h"
#include "ui_kit/widgets/BetterUIPattern.h"
#include "platform/render/Material.h"

namespace {

// A flow step that runs whenever it is allowed to, and records what the flow asked it.
class ProbeStep : public HomeFlowStepSO {
  public:
    // Refuses before noting anything when runnable is false, so askedTrigger stays empty in that
    // case. Otherwise it copies the manager's trigger at the moment of asking, which is what the
    // trigger test compares, and reports a positive result through SetResultOk.
    bool OnCanExecute() override {
        if (!runnable) return false;
        if (HomeFlowManager* manager = HomeFlowManager::Instance()) askedTrigger = manager->CurrentTrigger();
        return SetResultOk(1);
    }
    // Counts the run at its start, not its end, so a test can see that a long step has begun while
    // its routine is still going. With frames at 0 the loop is skipped and the routine ends
    // without waiting for a frame.
    platform::Routine OnExecute() override {
        ++executed;
        for (int i = 0; i < frames; ++i) co_await platform::WaitForNextFrame{};
    }
    // Set to false to give the flow a step that declines, which leaves it with nothing to run.
    bool runnable = true;
    // How many frames the step's routine lasts.
    int frames = 0;
    // Number of times the routine was started; a value of 2 would mean that a second flow had run
    // the step again.
    int executed = 0;
    // Empty until the flow asks a runnable step, so a test can tell "never asked" from any real
    // trigger value.
    std::optional<HomeFlowTrigger> askedTrigger;
};

// Base fixture: a new engine with new player data for every test, plus helpers that build a screen
// and bring it to its show. It makes no screen in SetUp, so a test can first set the level, hooks,
// flow steps or stale values that the screen should meet.
class HomeFrameTest : public ::testing::Test {
  protected:
    // Everything a screen relies on has to be in place before a test calls CreateHome: the wiring,
    // the engine, the player data, the templates and the rollback plugin. The static flags are set
    // back to false here as well, so that a value left by an earlier test can't change how the
    // entry behaves.
    void SetUp() override {
        wiring::HomeScreen();
        platform::EngineOptions options;
        // Points the engine's data directory at this test's own temporary directory, which keeps
        // its files apart from those of other tests.
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        TempData::FromGamePlay = false;
        RuzIRE::IsEnterGameUseForAdsResume = false;
        HomeFrame::RegisterTemplates();
        // Home sessions belong to the rollback plugin (without one the hooks answer token 0).
        EventCycleRollbackPlugin::ResetAndBootstrap(
            [] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    // The plugin and the live-ops handlers go first, then the engine. Player data is taken away
    // after the engine is gone, so objects that are destroyed along with the engine can still
    // reach it. Live-ops handlers registered by a test body are dropped here, and tests that
    // register one may rely on that.
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
        engine.reset();
        GameData::Install(nullptr);
        TempData::FromGamePlay = false;
        wiring::UnwireHomeScreen();
    }

    // A flow manager whose profile holds one probe step.
    ProbeStep* AddFlowWithProbe(bool runnable = true) {
        // The profile is assigned after AddComponent, so it must be complete before the screen's
        // show starts asking for steps. Tests therefore call this helper before CreateHome.
        auto* manager = platform::GameObject::Create("HomeFlowManager")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* step = platform::ScriptableObject::CreateInstance<ProbeStep>();
        step->stepName = "Probe";
        step->runnable = runnable;
        profile->steps.push_back(step);
        manager->flowProfile = profile;
        // The returned pointer lets the test change the step later, for instance its length in
        // frames, and read its counters.
        return step;
    }

    // The controller makes the screen on its first frame.
    HomeFrame* CreateHome() {
        // The controller is kept in a member because some tests later ask it for a replacement
        // screen or for the current one.
        controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        engine->RunFrames(1);
        // Can be null if no screen was made, so callers check the result before using it.
        return controller->HomeFrame();
    }

    // Runs frame by frame until the screen has shown (bounded).
    bool RunUntilShown(HomeFrame* frame) {
        // The trace is empty until the show has run its steps, which makes it the sign of a
        // finished wait. The result is false when the limit is reached first, so callers must test
        // it rather than assume a show.
        return engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120);
    }

    // Uses EXPECT rather than ASSERT because a fatal gtest assertion can only be used in a
    // function returning void. A failure here therefore doesn't stop the test, and the callers
    // assert on the returned pointer again before they use it.
    HomeFrame* CreateShownHome() {
        HomeFrame* frame = CreateHome();
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_TRUE(RunUntilShown(frame));
        }
        return frame;
    }

    // Declared before the engine, so as a member it is destroyed after it and the directory
    // outlives its user.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Not owned: the controller is a component of an engine object and is gone once the engine is
    // reset.
    HomeController* controller = nullptr;
    // Collects log output for the life of the fixture, so a test can look for a message that was
    // written at any point since the fixture was built.
    platform::ScopedLogCapture log;
};

// ---------------------------------------------------------------- creation and show

TEST_F(HomeFrameTest, ShowsItselfThreeQuartersOfASecondAfterCreation) {
    HomeFrame* frame = CreateHome();
    ASSERT_NE(frame, nullptr);
    // Taken after CreateHome has already run the frame in which the screen was made, so the
    // measured delay can be off by about a frame. The tolerance of 0.04 s further down leaves room
    // for that and for the frame in which the show is noticed.
    const float created = platform::Time::time();
    // The session is opened at creation, not at the show: the token is already non-zero while the
    // trace is still empty.
    EXPECT_NE(EventCycleRollbackHooks::OpenHomeSession(), 0);

    // Stops just short of the 0.75 s delay to prove that the show is really waiting and that the
    // ads flag is not set early.
    engine->RunSeconds(0.7);
    EXPECT_TRUE(frame->ShowTrace().empty());
    EXPECT_FALSE(RuzIRE::IsEnterGameUseForAdsResume);

    ASSERT_TRUE(RunUntilShown(frame));
    EXPECT_NEAR(platform::Time::time() - created, HomeFrame::ShowDelay, 0.04f);
    // The flag was false before the show and is true after it, so it is the show that sets it, not
    // the creation.
    EXPECT_TRUE(RuzIRE::IsEnterGameUseForAdsResume);
    EXPECT_FALSE(TempData::InsideGamePlay);
}

// The second skin: the screen's settings button takes the skin asset's art, at its native size,
// when the screen starts.
TEST_F(HomeFrameTest, TheSettingsButtonTakesTheSecondSkinWhenTheScreenStarts) {
    const GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
    ASSERT_NE(config, nullptr);
    ASSERT_FALSE(config->btnSettingNewSprite.empty());
    // The size has to be known before the screen starts, since the native size is looked up by
    // sprite name. The 132 by 128 given here is what the button's sizeDelta must equal later.
    platform::SpriteCatalog::Register(config->btnSettingNewSprite, {132, 128});
    HomeFrame* frame = CreateHome();
    ASSERT_NE(frame, nullptr);
    auto* option = frame->gameObject().GetComponent<HomeUIOption>();
    ASSERT_NE(option, nullptr);
    platform::Image* face = frame->btnSetting->gameObject().GetComponent<platform::Image>();
    ASSERT_NE(face, nullptr);
    // Makes sure the option component is bound to the same image the test inspects; otherwise the
    // sprite check below would say nothing about the settings button.
    EXPECT_EQ(option->btnSettingUI.Get(), face);
    engine->RunFrames(2);
    EXPECT_EQ(face->sprite(), config->btnSettingNewSprite);
    EXPECT_EQ(face->rectTransform()->sizeDelta(), platform::Vector2(132, 128));
    // The catalog is static, so the registered sprite would otherwise still be there for later
    // tests.
    platform::SpriteCatalog::Clear();
}

// The home backdrop carries a faint tiled pattern over its whole rectangle; it takes no touches, and
// its runtime material carries the tiling and the backdrop's size after each frame.
TEST_F(HomeFrameTest, TheBackdropPatternTilesTheWholeBackdropAndTakesNoTouches) {
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    engine->RunFrames(2);
    auto* pattern = frame->GetComponentInChildren<BetterUIPattern>();
    ASSERT_NE(pattern, nullptr);
    EXPECT_FALSE(pattern->raycastTarget());
    platform::Material* material = pattern->runtimeMaterial();
    ASSERT_NE(material, nullptr);
    // The graphic refers to its material by name, so the names must match for the values set on
    // the runtime material to be the ones the pattern is drawn with.
    EXPECT_EQ(pattern->material(), material->name());
    EXPECT_EQ(material->GetVector("_TileSize"), platform::Vector4(160, 160, 0, 0));
    EXPECT_FLOAT_EQ(material->GetFloat("_StaggerMode"), 1.f);
    // The pattern follows its backdrop's rectangle.
    auto* backdrop = pattern->transform().parent()->GetComponent<platform::RectTransform>();
    // With both anchors at the same point the rectangle no longer stretches with its parent, and
    // sizeDelta is its actual size. That is why 1080 by 2400 can be expected unchanged in
    // _RectSize.
    backdrop->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    backdrop->SetSizeDelta({1080, 2400});
    // One frame is needed because the size is written to the material during the frame, not when
    // the rectangle changes.
    engine->RunFrames(1);
    EXPECT_EQ(material->GetVector("_RectSize"), platform::Vector4(1080, 2400, 0, 0));
    EXPECT_FALSE(log->Contains(platform::LogType::Error, "BetterPattern"));
}

// Checks both halves of the localization: the parameter handed to the text, and the finished
// string that shows it. A right parameter with a template that never uses it would pass the first
// check and fail the second.
TEST_F(HomeFrameTest, TheTokenUnlockTextNamesLevelFifteenFromTheFirstFrame) {
    HomeFrame* frame = CreateHome();
    ASSERT_NE(frame, nullptr);
    engine->RunFrames(1);
    ASSERT_NE(frame->txtUnlockTokenCollectionLocalized, nullptr);
    ASSERT_NE(frame->txtUnlockTokenCollectionLocalized->Params(), nullptr);
    EXPECT_EQ(frame->txtUnlockTokenCollectionLocalized->Params()->GetParameterValue("PARAM_0"), "15");
    EXPECT_NE(frame->txtUnlockTokenCollection->text().find("15"), std::string::npos)
        << frame->txtUnlockTokenCollection->text();
}

// Follows two ways a screen can end: being replaced by the controller, and being destroyed
// outright. After a replacement a session must still be open, because the new screen has one;
// after a plain destruction the hooks must answer 0.
TEST_F(HomeFrameTest, ANewScreenReplacesTheOldOneAndDestructionEndsItsSession) {
    HomeFrame* first = CreateHome();
    ASSERT_NE(first, nullptr);
    // A Ref turns false once its object is destroyed, whereas the raw pointer would still look
    // valid, so the old screen is watched through the Ref.
    platform::Ref<HomeFrame> firstRef(first);
    controller->UpdateHomeUI();
    engine->RunFrames(1);
    EXPECT_FALSE(firstRef);
    ASSERT_NE(controller->HomeFrame(), nullptr);
    EXPECT_NE(EventCycleRollbackHooks::OpenHomeSession(), 0);

    platform::Object::Destroy(&controller->HomeFrame()->gameObject());
    // Destruction takes effect when the engine runs a frame, so the session is looked at only
    // after one.
    engine->RunFrames(1);
    EXPECT_EQ(EventCycleRollbackHooks::OpenHomeSession(), 0);
}

// Pins the whole entry sequence, so adding, dropping or moving a step of the show means changing
// this list on purpose. CheckShowButtonWinStreak stands in it twice, once among the buttons and
// once right after the PrePopup hook.
TEST_F(HomeFrameTest, ShowRunsTheEntryInOrder) {
    // Hooks see the show at their own place in it.
    std::vector<std::string> seenAt;
    // Notes the last name in the trace when a hook fires. A step's name goes in after its hooks
    // have run: the Pre hook still sees "FrameBase.OnShow" at the end, not "HomeStart.Pre". If
    // there is no screen, or its trace is empty, a dash is stored instead.
    auto lastStep = [&] {
        auto* shown = platform::FindObjectOfType<HomeFrame>();
        seenAt.push_back(shown && !shown->ShowTrace().empty() ? shown->ShowTrace().back() : "-");
    };
    platform::Delegate<> pre(lastStep), other(lastStep);
    CommonHook::Home::RegisterOnHomeStart(pre, HomeStartPhase::Pre);
    // This one registration is called twice during a show, at the PrePopup and at the Post place,
    // so three entries are expected from two delegates.
    CommonHook::Home::RegisterOnHomeStart(other, HomeStartPhase::Post);

    HomeFrame* frame = CreateShownHome();
    // Unregistered before the assertion, because a failing ASSERT returns at once and would leave
    // the static hook lists holding delegates that capture this test's locals.
    CommonHook::Home::UnregisterOnHomeStart(pre);
    CommonHook::Home::UnregisterOnHomeStart(other);
    ASSERT_NE(frame, nullptr);

    const std::vector<std::string> expected = {"ResetEntryState",
                                               "FrameBase.OnShow",
                                               "HomeStart.Pre",
                                               "EnsureJoinAllEvent",
                                               "ProcessEventsOnHomeEnter",
                                               "MenuBarManager.Init",
                                               "LevelHome.Init",
                                               "NoAds",
                                               "CheckBtnJoin",
                                               "CheckShowDailyIcon",
                                               "CheckShowCoinOffersIcon",
                                               "CheckEventEndSession",
                                               "CheckResetSpecialDeal",
                                               "RefreshStatusButtonSpecialDeal",
                                               "CheckShowChainOfferButton",
                                               "CheckShowThanksGivingButton",
                                               "CheckShowUmbrellaButton",
                                               "CheckShowButtonIAPRotationOdd",
                                               "CheckShowButtonIAPRotationEven",
                                               "CheckShowButtonCardGuaranteedPack",
                                               "CheckShowButtonHallowWeen",
                                               "UpdatePreHalloweenProgress",
                                               "CheckShowButtonChristmas",
                                               "CheckShowButtonMasterPass",
                                               "UpdatePreMasterPassProgress",
                                               "CheckShowButtonBlackFriday",
                                               "CheckShowButtonPiggyBank",
                                               "CheckShowButtonDazzlingDrop",
                                               "CheckShowButtonAnniversary",
                                               "CheckShowSOOC",
                                               "CheckShowButtonValentineIap",
                                               "CheckShowButtonWomenDayIap",
                                               "CheckShowHardLevelKitButtons",
                                               "CheckShowButtonWinStreak",
                                               "CheckShowButtonSpringDayIap",
                                               "CheckShowButtonStarterPackIap",
                                               "CheckShowButtonRecurring1Plus1Iap",
                                               "CheckShowButtonRecurringOneOrAll",
                                               "CheckShowButtonSecretDeal",
                                               "HomeStart.PrePopup",
                                               "CheckShowButtonWinStreak",
                                               "CheckShowButtonSummerOffer1",
                                               "CheckShowButtonSummerOffer2",
                                               "BlockInput",
                                               "HomeAutoPopupGate.Init",
                                               "HandleShowTokenBar",
                                               "HandleUpdateAvatarAndFrame",
                                               "WinStreakHomeBtn.UpdateProgression",
                                               "CheckChristmasEndSession",
                                               "CheckChristmasMinigameEndSession",
                                               "HomeAutoPopupGate.FireIfIdle",
                                               "PlayHomeMusic",
                                               "CheckToHideBannerOutsideGameplay",
                                               "CheckShowCoinOfferIconAndCountDown",
                                               "HomeStart.Post"};
    // Compares the full vectors, so an extra, missing, repeated or swapped step fails, not just a
    // wrong one.
    EXPECT_EQ(frame->ShowTrace(), expected);
    // Pre runs right after the base show; the shared list runs after the buttons and again last.
    EXPECT_EQ(seenAt, (std::vector<std::string>{"FrameBase.OnShow", "CheckShowButtonSecretDeal",
                                                "CheckShowCoinOfferIconAndCountDown"}));
}

// ---------------------------------------------------------------- the entry as the services see it

// What the screen asks of the services and widgets, in the order it asked.
struct Journal {
    // Kept in call order with repeats, since tests compare sequences as well as presence. Tests
    // clear it to cut off the calls of an earlier phase.
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    // Matches the whole string, including a suffix such as "own" or "other", so a call made with
    // the wrong payload is not found under the right name.
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// The live-ops seam, scripted: the token collection switched on, every event joinable, and the
// calls that mark the steps of a show recorded. Everything else forwards to the services.
class RecordingLiveOps : public HomeLiveOps,
                         public SecretDealHomeOps,
                         public SeasonalOfferHomeOps,
                         public StarterPackHomeOps,
                         public CardPackHomeOps,
                         public WinStreakHomeOps {
  public:
    // Keeps a reference, so the journal must be built before this object and outlive it.
    explicit RecordingLiveOps(Journal& journal) : journal_(journal) {}

    // Switches the token collection on, without which the entry would have no token event to join
    // and process in the journal.
    bool IsTokenCollectionEnabled() override { return true; }
    // Reports no event as joined yet, while EnsureJoined below accepts any event and notes its id.
    bool HasJoined(const std::string&) override { return false; }
    bool EnsureJoined(const std::string& eventId) override {
        journal_.Add("EnsureJoined " + eventId);
        return true;
    }
    // Only the event id is noted. The callback is dropped and never called, so nothing that waits
    // for it will continue in these tests.
    void ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()>, bool) override {
        journal_.Add("ProcessCycleOnHomeEnter " + eventId);
    }
    void ValentineCheckEndSession() override { journal_.Add("ValentineCheckEndSession"); }
    void SecretDealCheckEndSession() override { journal_.Add("SecretDealCheckEndSession"); }
    // The comma operator records the call first and then yields false. All the offers answer no,
    // so their buttons stay unwanted while the order of the questions can still be read from the
    // journal.
    bool StarterPackCanShow() override { return journal_.Add("StarterPackCanShow"), false; }
    bool SecretDealCanShow() override { return journal_.Add("SecretDealCanShow"), false; }
    bool SummerOffer1CanShow() override { return journal_.Add("SummerOffer1CanShow"), false; }
    bool SummerOffer2CanShow() override { return journal_.Add("SummerOffer2CanShow"), false; }
    bool WinStreakIsHalloweenTheme() override { return false; }

    // Points into the optional held by this object, or is null when it is empty. The pointer stays
    // good until the optional is reset or given a new value.
    MasterPassPayload* MasterPassFindPayload() override { return masterPass ? &*masterPass : nullptr; }
    // Compares the argument with the payload handed out, to show that the caller passes on the one
    // it found and not a different object. A null argument with no payload set also compares equal
    // and would be written as "own".
    bool MasterPassRefreshTimeCheatState(MasterPassPayload* payload) override {
        journal_.Add(std::string("MasterPassRefreshTimeCheatState ") +
                     (payload == MasterPassFindPayload() ? "own" : "other"));
        return false;
    }
    HalloweenPayload* HalloweenFindPayload() override { return halloween ? &*halloween : nullptr; }
    bool HalloweenRefreshTimeCheatState(HalloweenPayload* payload) override {
        journal_.Add(std::string("HalloweenRefreshTimeCheatState ") +
                     (payload == HalloweenFindPayload() ? "own" : "other"));
        return false;
    }
    // Unlike the two payloads above, this one is shared: the caller gets its own reference, while
    // the raw pointer passed to the refresh is compared with the one stored here.
    std::shared_ptr<HalloweenIapPayload> HalloweenIapFindPayload() override { return halloweenIap; }
    bool HalloweenIapRefreshTimeCheatState(HalloweenIapPayload* payload) override {
        journal_.Add(std::string("HalloweenIapRefreshTimeCheatState ") +
                     (payload == halloweenIap.get() ? "own" : "other"));
        return false;
    }
    // Returns a reference to one of two long-lived handlers, so a listener added by the screen can
    // be counted on the member directly. Any type other than Rainbow is given the gold handler.
    CardGuaranteedPackHandler& CardGuaranteedPackGetHandler(ECardGuaranteedPackType type) override {
        return type == ECardGuaranteedPackType::Rainbow ? rainbow : gold;
    }
    // Notes which pack was asked about and answers no, so a repeated decision shows in the journal
    // without a pack being offered.
    bool CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type) override {
        journal_.Add(type == ECardGuaranteedPackType::Rainbow ? "RainbowAvailable" : "GoldAvailable");
        return false;
    }

    // Payloads start out empty, meaning no session of that event. A test that needs one fills it
    // in before the step that should find it.
    std::optional<MasterPassPayload> masterPass;
    std::optional<HalloweenPayload> halloween;
    std::shared_ptr<HalloweenIapPayload> halloweenIap;
    // Held by value and public, so tests can both read the number of listeners and fire the state
    // change themselves.
    CardGuaranteedPackHandler gold{ECardGuaranteedPackType::Gold};
    CardGuaranteedPackHandler rainbow{ECardGuaranteedPackType::Rainbow};

  private:
    Journal& journal_;
};

// A win-streak button that records what the screen asks of it.
class RecordingWinStreakBtn : public WinStreakHomeBtn {
  public:
    // Must be set before the screen calls this button, because the overrides use it without a null
    // check.
    Journal* journal = nullptr;
    // Replaces the base behaviour rather than adding to it. The object's name is written too, so
    // the normal and the Halloween button can be told apart.
    void Init() override { journal->Add("WinStreak.Init " + gameObject().name()); }
    // The flag is part of the text because the entry is expected to pass true; a call with false
    // would be a different journal line and not match.
    void UpdateProgression(bool getGate) override {
        journal->Add(std::string("WinStreak.UpdateProgression ") + (getGate ? "true" : "false"));
    }
    void CheckShowButton() override { journal->Add("WinStreak.CheckShowButton"); }
};

// A probe step that writes into the journal when the flow asks whether it can run.
class JournalStep : public HomeFlowStepSO {
  public:
    Journal* journal = nullptr;
    // Records whether the initial popup gate had resolved when the flow asked, which shows that
    // the flow waits for the gate. Declining afterwards keeps the step from ever running, so the
    // journal holds the question alone.
    bool OnCanExecute() override {
        journal->Add(std::string("Flow.CanExecute gate=") +
                     (HomeAutoPopupGate::IsInitialAutoPopupResolved() ? "resolved" : "armed"));
        return false;
    }
    // The co_return makes this a valid coroutine that ends at once; the override is needed for the
    // class to be complete, but OnCanExecute never lets it be reached.
    platform::Routine OnExecute() override { co_return; }
};

// Adds the recording double to the base fixture. One object implements all six seams and writes to
// one journal, so calls that go through different interfaces can still be compared in a single
// order.
class HomeFrameEntryTraceTest : public HomeFrameTest {
  protected:
    // Installs the double after the base set-up and before any test makes a screen, so the
    // screen's questions during creation reach it too.
    void SetUp() override {
        HomeFrameTest::SetUp();
        HomeLiveOps::Install(&ops);
        SecretDealHomeOps::Install(&ops);
        SeasonalOfferHomeOps::Install(&ops);
        StarterPackHomeOps::Install(&ops);
        CardPackHomeOps::Install(&ops);
        WinStreakHomeOps::Install(&ops);
    }
    // The seams hold a plain pointer to a fixture member, so they are cleared here before that
    // member is destroyed. The engine is still up at this point and goes down in the base
    // tear-down that follows.
    void TearDown() override {
        HomeLiveOps::Install(nullptr);
        SecretDealHomeOps::Install(nullptr);
        SeasonalOfferHomeOps::Install(nullptr);
        StarterPackHomeOps::Install(nullptr);
        CardPackHomeOps::Install(nullptr);
        WinStreakHomeOps::Install(nullptr);
        HomeFrameTest::TearDown();
    }
    // Builds the button under a given parent and hands it its journal. The name matters to
    // callers, since Init writes it into the journal.
    RecordingWinStreakBtn* AddWinStreakButton(platform::GameObject& parent, const std::string& name) {
        auto* button =
            platform::GameObject::Create(name, &parent.transform())->AddComponent<RecordingWinStreakBtn>();
        button->journal = &journal;
        return button;
    }

    // Must stay above ops: members are built in declaration order, and ops keeps a reference to
    // the journal.
    Journal journal;
    RecordingLiveOps ops{journal};
};

// Checks the order from the outside, by what services, hooks, widgets and the flow are asked,
// where the trace test goes by the names the screen gives its own steps. The two can disagree if a
// step is named in the trace but asks its services elsewhere.
TEST_F(HomeFrameEntryTraceTest, TheShowTalksToTheServicesInTheEntryOrder) {
    GameData::Instance()->level = 20;
    // Set to true on purpose so that the Pre hook's "inside=0" proves something: the flag must
    // have been cleared by the time that hook runs.
    TempData::InsideGamePlay = true;
    auto* manager = platform::GameObject::Create("HomeFlowManager")->AddComponent<HomeFlowManager>();
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    auto* step = platform::ScriptableObject::CreateInstance<JournalStep>();
    step->stepName = "Probe";
    step->journal = &journal;
    profile->steps.push_back(step);
    manager->flowProfile = profile;

    platform::Delegate<> pre(
        [&] { journal.Add(std::string("hook.Pre inside=") + (TempData::InsideGamePlay ? "1" : "0")); });
    // PrePopup and Post share one list.
    platform::Delegate<> shared([&] { journal.Add("hook.Shared"); });
    CommonHook::Home::RegisterOnHomeStart(pre, HomeStartPhase::Pre);
    CommonHook::Home::RegisterOnHomeStart(shared, HomeStartPhase::Post);
    platform::Delegate<HomeBlockInputArgs> onBlock([&](HomeBlockInputArgs) { journal.Add("BlockInput"); });
    GameConst::OnHomeBlockInput.Add(onBlock);
    // Takes no hold on the gate and returns false, so the gate can resolve in the same show. The
    // journal is expected to say "armed" here and "resolved" when the flow asks its step.
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([&] {
        journal.Add(std::string("LiveOpsUpdate gate=") +
                    (HomeAutoPopupGate::IsInitialAutoPopupResolved() ? "resolved" : "armed"));
        return false;
    });

    HomeFrame* frame = CreateHome();
    ASSERT_NE(frame, nullptr);
    // The win streak's home entry keeps its buttons on the screen.
    ASSERT_NE(WinStreakHomeButtons::Of(*frame), nullptr);
    // The button is added after the screen exists but before its delayed show, so the show finds
    // it. Its Init, which belongs to waking, is not among the calls expected here.
    WinStreakHomeButtons::Of(*frame)->normal = AddWinStreakButton(frame->gameObject(), "WinStreakNormal");
    // Drops whatever was asked during creation, leaving only the calls of the show to be compared.
    journal.calls.clear();
    const bool shown = RunUntilShown(frame);
    // The outcome was stored first so that the hooks can be taken off before an ASSERT might leave
    // the test.
    CommonHook::Home::UnregisterOnHomeStart(pre);
    CommonHook::Home::UnregisterOnHomeStart(shared);
    GameConst::OnHomeBlockInput.Remove(onBlock);
    ASSERT_TRUE(shown);

    // The marks of each step, repeats within a step folded.
    const std::vector<std::string> marks = {"hook.Pre inside=0",
                                            "EnsureJoined token_collection",
                                            "ProcessCycleOnHomeEnter token_collection",
                                            "ValentineCheckEndSession",
                                            "SecretDealCheckEndSession",
                                            "WinStreak.CheckShowButton",
                                            "StarterPackCanShow",
                                            "SecretDealCanShow",
                                            "hook.Shared",
                                            "SummerOffer1CanShow",
                                            "SummerOffer2CanShow",
                                            "BlockInput",
                                            "LiveOpsUpdate gate=armed",
                                            "WinStreak.UpdateProgression true",
                                            "Flow.CanExecute gate=resolved",
                                            "hook.Shared"};
    std::vector<std::string> seen;
    // Calls that are not marks are skipped before the comparison with the last kept one. So
    // SecretDealCanShow, GoldAvailable, SecretDealCanShow becomes a single SecretDealCanShow,
    // while a mark that returns after a different mark is kept and must be expected a second time.
    for (const std::string& call : journal.calls) {
        if (std::find(marks.begin(), marks.end(), call) == marks.end()) continue;
        if (seen.empty() || seen.back() != call) seen.push_back(call);
    }
    // Step 9 asks the win-streak button again, right after the PrePopup hook.
    const std::vector<std::string> expected = {"hook.Pre inside=0",
                                               "EnsureJoined token_collection",
                                               "ProcessCycleOnHomeEnter token_collection",
                                               "ValentineCheckEndSession",
                                               "SecretDealCheckEndSession",
                                               "WinStreak.CheckShowButton",
                                               "StarterPackCanShow",
                                               "SecretDealCanShow",
                                               "hook.Shared",
                                               "WinStreak.CheckShowButton",
                                               "SummerOffer1CanShow",
                                               "SummerOffer2CanShow",
                                               "BlockInput",
                                               "LiveOpsUpdate gate=armed",
                                               "WinStreak.UpdateProgression true",
                                               "Flow.CanExecute gate=resolved",
                                               "hook.Shared"};
    EXPECT_EQ(seen, expected);
    // The handler was registered as a bare lambda that captures the journal, so the whole list is
    // cleared instead of one entry being removed.
    CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
}

// Looks at what the screen does when it wakes: it sets up the win-streak buttons, checks the
// master pass clock, hides buttons that wait for the show and listens to both pack handlers.
// Destroying it must undo that listening, because the handlers live longer than the screen.
TEST_F(HomeFrameEntryTraceTest, CreationBindsTheWidgetsAndDestructionLetsGoOfThePackHandlers) {
    // Filled in before the screen wakes, since the clock check is made then and is skipped without
    // a payload.
    ops.masterPass.emplace();
    // Made by hand so the win-streak buttons are in place when the screen wakes.
    auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Home");
    // While the root is inactive, components can be added and fields filled in without the screen
    // waking; activating it below starts everything at once with its parts in place.
    root->SetActive(false);
    auto* frame = root->AddComponent<HomeFrame>();
    // The win streak's buttons, where its home entry's template puts them.
    auto* streak = root->AddComponent<WinStreakHomeButtons>();
    streak->normal = AddWinStreakButton(*root, "Normal");
    streak->halloween = AddWinStreakButton(*root, "Halloween");
    std::vector<platform::Button*> hiddenUntilShown;
    // Loops over the addresses of the two fields, so the new button can be written into the screen
    // and remembered for the visibility check in one go.
    for (auto* field : {&frame->tokenBarActive, &frame->tokenBarEnd}) {
        auto* button = platform::GameObject::CreateWith<platform::RectTransform>("Button", &root->transform())
                           ->AddComponent<platform::Button>();
        *field = button;
        hiddenUntilShown.push_back(button);
    }
    // The starter pack's, one-plus-one's and the secret deal's buttons are their home entries', found
    // by their places in the left column.
    auto* left = platform::GameObject::CreateWith<platform::RectTransform>("LeftButtons", &root->transform());
    // These objects are found by name under LeftButtons, so a changed name here or in the home
    // entries would leave a button unbound and still visible.
    for (const char* name : {"BtnStarterPack", "BtnRecurring1Plus1", "BtnSecretDeal"})
        hiddenUntilShown.push_back(platform::GameObject::CreateWith<platform::RectTransform>(name, &left->transform())
                                       ->AddComponent<platform::Button>());
    // The rainbow pack's button is the card packs' home entry's, found by its name there too.
    platform::GameObject::CreateWith<platform::RectTransform>("BtnCardGuaranteedPackRainbow", &left->transform())
        ->AddComponent<platform::Button>();
    root->SetActive(true);

    EXPECT_TRUE(journal.Has("WinStreak.Init Normal"));
    EXPECT_TRUE(journal.Has("WinStreak.Init Halloween"));
    EXPECT_TRUE(journal.Has("MasterPassRefreshTimeCheatState own"));
    // New objects start active, so an inactive one here was hidden by the waking screen or its
    // home entries.
    for (platform::Button* button : hiddenUntilShown) EXPECT_FALSE(button->gameObject().activeSelf());
    // Exactly one listener per handler: zero would mean that state changes are missed, two that
    // the buttons are decided twice for each change.
    EXPECT_EQ(ops.gold.OnStateChanged.Count(), 1u);
    EXPECT_EQ(ops.rainbow.OnStateChanged.Count(), 1u);

    // A pack's state change re-decides the pack buttons.
    journal.calls.clear();
    // Fired by hand before any show has run, so the availability question in the journal can only
    // come from the subscription.
    ops.rainbow.OnStateChanged.Invoke();
    EXPECT_TRUE(journal.Has("RainbowAvailable"));

    platform::Object::Destroy(root);
    // The listeners are let go when the destruction is carried out in the next frame, not at the
    // Destroy call.
    engine->RunFrames(1);
    EXPECT_EQ(ops.gold.OnStateChanged.Count(), 0u);
    EXPECT_EQ(ops.rainbow.OnStateChanged.Count(), 0u);
}

TEST_F(HomeFrameEntryTraceTest, TheMasterPassClockIsCheckedOnlyWithAPayload) {
    HomeFrame* frame = CreateHome();
    ASSERT_NE(frame, nullptr);
    // Both spellings are needed. If the screen passed null on, the double would write "own", as
    // null equals the null it hands out; "other" would mean a payload from somewhere else.
    EXPECT_FALSE(journal.Has("MasterPassRefreshTimeCheatState own"));
    EXPECT_FALSE(journal.Has("MasterPassRefreshTimeCheatState other"));
}

// First without payloads, where a focus change must ask nothing at all, then with both, where each
// clock is refreshed once with its own payload, Halloween before its shop offer.
TEST_F(HomeFrameEntryTraceTest, FocusRefreshesTheHalloweenClocksOfTheirPayloads) {
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    // Without payloads there is no session to guard.
    journal.calls.clear();
    frame->OnApplicationFocus(true);
    EXPECT_TRUE(journal.calls.empty());

    ops.halloween.emplace();
    ops.halloweenIap = std::make_shared<HalloweenIapPayload>();
    // Losing and regaining focus are both tried, as the refresh is expected in either direction.
    // Clearing the journal for each round keeps the exact comparison free of the previous round's
    // calls.
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        journal.calls.clear();
        frame->OnApplicationFocus(focused);
        EXPECT_EQ(journal.calls, (std::vector<std::string>{"HalloweenRefreshTimeCheatState own",
                                                           "HalloweenIapRefreshTimeCheatState own"}));
    }
}

// Three stages: a screen without a clock must not create one, a screen made while a clock exists
// follows it, and a disabled screen stops following. The Halloween button serves as the probe,
// because without a payload any new decision hides it.
TEST_F(HomeFrameEntryTraceTest, TheTrustedClockIsFollowedWhileEnabledAndOnlyWhenOneExists) {
    // No clock: the screen makes none.
    HomeFrame* first = CreateShownHome();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(platform::FindObjectOfType<TrustTimeProvider>(), nullptr);

    // Asking for the instance is what brings the clock into being here; the check above used a
    // search instead so as not to create one itself.
    TrustTimeProvider* clock = TrustTimeProvider::Instance();
    ASSERT_NE(clock, nullptr);
    // A second screen is made because the first one was enabled before there was a clock to
    // follow.
    controller->UpdateHomeUI();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(RunUntilShown(frame));

    // Trusted time arrives: the Halloween button (no payload: hidden) and its notice are decided again.
    auto* halloween =
        platform::GameObject::CreateWith<platform::RectTransform>("Halloween", &frame->transform());
    frame->btnHalloween = halloween->AddComponent<platform::Button>();
    auto* notify = halloween->AddComponent<HalloweenNotify>();
    notify->dot = platform::GameObject::CreateWith<platform::RectTransform>("Dot", &halloween->transform());
    frame->halloweenNotify = notify;
    // Both objects are switched on by hand, so finding them off afterwards shows that the clock's
    // event caused a new decision.
    halloween->SetActive(true);
    notify->dot->SetActive(true);
    // Goes through the clock's own success path rather than firing the event directly, so the link
    // from a received time to the listeners is covered as well.
    clock->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(1798675200));
    EXPECT_FALSE(halloween->activeSelf());
    EXPECT_FALSE(notify->dot->activeSelf());

    // Disabled, the screen no longer listens, nor does its no-ads countdown.
    const size_t listening = clock->OnTrustedTime.Count();
    frame->gameObject().SetActive(false);
    EXPECT_EQ(clock->OnTrustedTime.Count(), listening - 2);
    // Switched on again so that the next event would visibly hide it if the screen still listened.
    halloween->SetActive(true);
    clock->OnTrustedTime.Invoke();
    EXPECT_TRUE(halloween->activeSelf());
}

// ---------------------------------------------------------------- subscriptions

TEST_F(HomeFrameTest, HubAndBusSubscriptionsLiveWhileEnabled) {
    struct Counted {
        const char* name;
        size_t (*count)();
    };
    // The entries without captures convert to plain function pointers. OnRemoveAds has to stay
    // first, as its baseline is adjusted by index further down.
    const std::vector<Counted> events = {
        {"OnRemoveAds", [] { return GameConst::OnRemoveAds.Count(); }},
        {"OnCollectDaily", [] { return GameConst::OnCollectDaily.Count(); }},
        {"OnClaimChainOffer", [] { return GameConst::OnClaimChainOffer.Count(); }},
        {"OnBuySpecialDeal", [] { return GameConst::OnBuySpecialDeal.Count(); }},
        {"OnFinishCoinOffers", [] { return GameConst::OnFinishCoinOffers.Count(); }},
        {"OnChangeProfile", [] { return GameConst::OnChangeProfile.Count(); }},
        {"OnPurchasedIapBonus", [] { return GameConst::OnPurchasedIapBonus.Count(); }},
        {"OnCheckShowButtonWishlist", [] { return GameConst::OnCheckShowButtonWishlist.Count(); }},
        {"OnChangeWinterTrinkets", [] { return GameConst::OnChangeWinterTrinkets.Count(); }},
        {"OnCloseChristmasEndlessPopup", [] { return GameConst::OnCloseChristmasEndlessPopup.Count(); }},
        {"OnChangePiggyBank", [] { return GameConst::OnChangePiggyBank.Count(); }},
        {"OnPurchaseHardLevelKit", [] { return GameConst::OnPurchaseHardLevelKit.Count(); }},
        {"OnPurchaseSuperHardLevelKit", [] { return GameConst::OnPurchaseSuperHardLevelKit.Count(); }},
        {"OnChangeWomenDay", [] { return GameConst::OnChangeWomenDay.Count(); }},
        {"OnChangeRecurring1Plus1", [] { return GameConst::OnChangeRecurring1Plus1.Count(); }},
    };
    // Counted before the screen is made, so listeners that other objects already have are part of
    // the baseline and don't disturb the result.
    std::vector<size_t> before;
    for (const auto& e : events) before.push_back(e.count());

    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    // The no-ads VIP pass's home icon on the screen listens to the no-ads event for its whole life
    // (only its content shows and hides): counted in from here.
    before[0] += 1;
    // For OnRemoveAds the raised baseline means two more listeners than at the start while
    // enabled, and one more after disabling, since the icon goes on listening. The other events go
    // up by one and return to where they began.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].count(), before[i] + 1) << events[i].name;
    EXPECT_TRUE(platform::Bus::IsSubscribed<GameEvent>(frame));
    EXPECT_TRUE(platform::Bus::IsSubscribed<EventExpiredEvent>(frame));
    EXPECT_TRUE(platform::Bus::IsSubscribed<TokenCollectionGraceDisplayFinishedEvent>(frame));

    // A live subscription reacts: the no-ads event re-decides the button (no level test there).
    frame->btnNoAds->gameObject().SetActive(false);
    // Only the event can have shown the button, as it was hidden by hand just before. The level
    // was left untouched, so this also holds for a new player who is below the eligible level.
    GameConst::InvokeRemoveAds(RemoveAdsArgs{});
    EXPECT_TRUE(frame->btnNoAds->gameObject().activeSelf());

    // Disabling alone must end the subscriptions; the screen is not destroyed here and its pointer
    // can still be used.
    frame->gameObject().SetActive(false);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].count(), before[i]) << events[i].name;
    EXPECT_FALSE(platform::Bus::IsSubscribed<GameEvent>(frame));
    EXPECT_FALSE(platform::Bus::IsSubscribed<EventExpiredEvent>(frame));
    EXPECT_FALSE(platform::Bus::IsSubscribed<TokenCollectionGraceDisplayFinishedEvent>(frame));

    frame->btnNoAds->gameObject().SetActive(false);
    // The same event as before now changes nothing, which confirms by behaviour what the counts
    // say.
    GameConst::InvokeRemoveAds(RemoveAdsArgs{});
    EXPECT_FALSE(frame->btnNoAds->gameObject().activeSelf());
}

TEST_F(HomeFrameTest, NoAdsButtonFollowsOwnershipAndTheEligibleLevel) {
    // Below the remote eligible level (10 by default) the offer waits, even though no-ads was
    // never bought.
    GameData::Instance()->level = 9;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->btnNoAds->gameObject().activeSelf());

    GameData::Instance()->level = 10;
    frame->CheckShowNoAdsButton(true);
    EXPECT_TRUE(frame->btnNoAds->gameObject().activeSelf());

    // Owning no-ads outweighs the level: the player is still at level 10, yet the button goes
    // away.
    RuzIRE::SetIsNoAds(true);
    frame->CheckShowNoAdsButton(true);
    EXPECT_FALSE(frame->btnNoAds->gameObject().activeSelf());
}

// ---------------------------------------------------------------- input blocking

TEST_F(HomeFrameTest, ABlockLiftsFiveSecondsAfterTheLastBlock) {
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->IsInputBlocked());

    frame->BlockInput();
    EXPECT_TRUE(frame->IsInputBlocked());
    engine->RunSeconds(4.0);
    frame->BlockInput();
    engine->RunSeconds(4.9);
    EXPECT_TRUE(frame->IsInputBlocked());
    // Checked while still blocked, so that the same message found afterwards must come from the
    // second block's timeout.
    EXPECT_FALSE(log->Contains(platform::LogType::Log, "Auto Unblock"));
    engine->RunSeconds(0.2);
    EXPECT_FALSE(frame->IsInputBlocked());
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Auto Unblock"));
}

TEST_F(HomeFrameTest, WithNothingToRunTheInputUnblocksInTheFrameOfTheShow) {
    AddFlowWithProbe(/*runnable=*/false);
    // Counts the blocks announced, since the block is already lifted by the time the show can be
    // looked at. Without the count, the test would also pass if the input had never been blocked.
    int blocks = 0;
    platform::Delegate<HomeBlockInputArgs> onBlock([&](HomeBlockInputArgs) { ++blocks; });
    GameConst::OnHomeBlockInput.Add(onBlock);

    HomeFrame* frame = CreateShownHome();
    GameConst::OnHomeBlockInput.Remove(onBlock);
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(blocks, 1);
    EXPECT_FALSE(frame->IsInputBlocked());
    EXPECT_FALSE(HomeFrame::IsHomeEntryBusy());
    // With no step willing to run there is no reason for the 0.75 s wait, so no start may be left
    // pending.
    EXPECT_FALSE(frame->IsFlowStartPending());
}

// ---------------------------------------------------------------- the auto-popup flow

TEST_F(HomeFrameTest, AHeldGateDelaysTheFlowUntilReleasedAndThreeQuartersOfASecond) {
    ProbeStep* step = AddFlowWithProbe();
    // Lives in the test body so that the hold taken inside the handler lasts beyond the handler's
    // return and can be released later by hand.
    HomeAutoPopupGate::GateHandle hold;
    // Returns true along with taking a hold, which stands for a live-ops animation still playing.
    // The gate can't resolve until that hold is given back.
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([&] {
        hold = HomeAutoPopupGate::Acquire("token_flow");
        return true;
    });

    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    // Longer than the flow's own 0.75 s delay, so a step that hasn't run is being kept back by the
    // hold and not by the wait. For the same reason the start isn't pending yet: the wait hasn't
    // begun.
    engine->RunSeconds(1.0);
    EXPECT_TRUE(frame->IsInputBlocked());
    EXPECT_TRUE(HomeFrame::IsHomeEntryBusy());
    EXPECT_FALSE(frame->IsFlowStartPending());
    EXPECT_EQ(step->executed, 0);

    // The animation ends: the gate fires, the (empty) claim chain ends at once, then the wait.
    hold.Dispose();
    EXPECT_TRUE(frame->IsFlowStartPending());
    EXPECT_TRUE(HomeFlowManager::Instance()->IsFlowPending);
    // Stops 0.05 s before the delay ends, and the next run goes 0.05 s past it. Together they
    // bracket the start of the flow, which is measured from the release and not from the show.
    engine->RunSeconds(HomeFrame::FlowStartDelay - 0.05);
    EXPECT_EQ(step->executed, 0);
    EXPECT_TRUE(frame->IsInputBlocked());
    engine->RunSeconds(0.1);
    EXPECT_EQ(step->executed, 1);
    // The block lasts through the hold and the wait, and is lifted once the step has run.
    EXPECT_FALSE(frame->IsInputBlocked());
    EXPECT_FALSE(HomeFlowManager::Instance()->IsFlowPending);
}

TEST_F(HomeFrameTest, TheTriggerFollowsWhereThePlayerCameFrom) {
    struct Case {
        bool fromGamePlay;
        HomeFlowTrigger trigger;
    };
    for (const Case c :
         {Case{true, HomeFlowTrigger::GameToHome}, Case{false, HomeFlowTrigger::EntryToHome}}) {
        SCOPED_TRACE(c.fromGamePlay);
        // gtest calls SetUp once per test, so the loop restarts the world by hand for each case.
        // The first round takes down what gtest set up, and the last round is left for gtest to
        // take down.
        TearDown();
        SetUp();
        // Has to follow SetUp, which sets the flag to false, and come before the screen is made.
        TempData::FromGamePlay = c.fromGamePlay;
        ProbeStep* step = AddFlowWithProbe();
        HomeFrame* frame = CreateShownHome();
        ASSERT_NE(frame, nullptr);
        engine->RunSeconds(HomeFrame::FlowStartDelay + 0.1);
        EXPECT_EQ(step->executed, 1);
        // Tells a step that was never asked from one asked with the wrong trigger, and guards the
        // dereference below.
        ASSERT_TRUE(step->askedTrigger.has_value());
        EXPECT_EQ(*step->askedTrigger, c.trigger);
    }
}

TEST_F(HomeFrameTest, AGateFiringAgainWhileTheFlowIsPendingOrRunningStartsNoSecondFlow) {
    ProbeStep* step = AddFlowWithProbe();
    // Keeps the step running for 60 frames, long enough for the second attempt to arrive in the
    // middle of it.
    step->frames = 60;
    // A widget taking and giving back a hold after the gate resolved fires it again.
    auto fireAgain = [] {
        HomeAutoPopupGate::GateHandle late = HomeAutoPopupGate::Acquire("win_streak");
        late.Dispose();
    };
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsFlowStartPending());

    fireAgain();  // during the 0.75 s wait
    // Just past the wait: the step has started once, despite the early second firing, and the next
    // assertion makes sure it is still running.
    engine->RunSeconds(HomeFrame::FlowStartDelay + 0.1);
    EXPECT_EQ(step->executed, 1);
    ASSERT_TRUE(HomeFlowManager::Instance()->IsRunningFlow());

    fireAgain();  // while the step runs
    // Long enough for the 60 frames to finish. The count must still be 1, so the late firing
    // neither started a flow at the time nor queued one for afterwards.
    engine->RunSeconds(2.0);
    EXPECT_EQ(step->executed, 1);
    EXPECT_FALSE(frame->IsFlowStartPending());
    EXPECT_FALSE(HomeFlowManager::Instance()->IsRunningOrPendingFlow());
    EXPECT_FALSE(frame->IsInputBlocked());
    // The message shows that the repeated firing did reach the screen and was turned away; the
    // counters alone would look the same if it had never fired.
    EXPECT_TRUE(
        log->Contains(platform::LogType::Log,
                      "[HOMEFLOW] auto popup fired again while the flow runs or is pending: skipped"));
}

TEST_F(HomeFrameTest, TheControllerUpdatesTheSegmentBeforeTheScreenIsMade) {
    // A fresh low-level player is a new user of tier F; stale values must not reach the screen.
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::PayerWhale);
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::SS);
    std::vector<std::pair<UserSegmentType, UserSegmentTier>> seenAtAwake;
    // Reads the segment while the screen wakes, the earliest moment at which a stale value could
    // be used by it.
    platform::Delegate<> onAwake([&] {
        seenAtAwake.emplace_back(UserSegmentUtils::CurrentSegmentType(),
                                 UserSegmentUtils::CurrentSegmentTier());
    });
    CommonHook::Home::RegisterOnHomeAwake(onAwake);
    HomeFrame* frame = CreateHome();
    CommonHook::Home::UnregisterOnHomeAwake(onAwake);
    // Worked out anew by the Get functions rather than read from the current values, so it doesn't
    // depend on the update being tested.
    const auto expected =
        std::make_pair(UserSegmentUtils::GetUserSegment(), UserSegmentUtils::GetUserSegmentTier());
    // The segment is static, so it is put back before the first assertion that could leave the
    // test early.
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NewUser);
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(seenAtAwake.size(), 1u);
    // Pins the expected pair itself; otherwise a wrong calculation would agree with an equally
    // wrong update.
    EXPECT_EQ(expected, std::make_pair(UserSegmentType::NewUser, UserSegmentTier::F));
    EXPECT_EQ(seenAtAwake.front(), expected);
}

// The wait belongs to the screen while the pending flag sits on the manager, which survives it.
// The destruction must therefore clear the manager's flag, or it would report a pending flow that
// can never start.
TEST_F(HomeFrameTest, DestroyedDuringTheDelayStartsNoFlowAndLeavesNothingPending) {
    ProbeStep* step = AddFlowWithProbe();
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsFlowStartPending());
    ASSERT_TRUE(HomeFlowManager::Instance()->IsFlowPending);

    // Well inside the 0.75 s wait. The 1.5 s run after the destruction goes far beyond the
    // remaining 0.45 s, so a start that had not been cancelled would show in the step's counter.
    engine->RunSeconds(0.3);
    platform::Object::Destroy(&frame->gameObject());
    engine->RunSeconds(1.5);
    EXPECT_EQ(step->executed, 0);
    EXPECT_FALSE(HomeFlowManager::Instance()->IsFlowPending);
    EXPECT_FALSE(HomeFrame::IsHomeEntryBusy());
}

}  // namespace
