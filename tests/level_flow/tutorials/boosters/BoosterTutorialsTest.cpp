/*
 * Drives booster tutorials through their real popups, overlay and player record inside a headless
 * engine, advancing time by ticking frames. A fixture builds the scene and tears down the shared
 * static state. Its helpers carry a run from StartTutorial through the claim in the unlock popup
 * to the guided tap on a copy of the booster button. The tests check what is granted, marked,
 * shown and reported at these stages, and what is handed back when a run ends or is cut short. A
 * derived fixture adds a waiting area, so that a tutorial is started by filling slots instead of
 * by a direct call. Steps must keep that order, because the grant follows the claim and the copy
 * exists only once the run reaches the tap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "analytics/SessionPlayData.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/BoxManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "level_flow/boosters/UnlockBoosterPopup.h"
#include "gameplay/tutorials/EventManager.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "gameplay/tutorials/TutorialState.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "level_flow/tutorials/boosters/BoosterTutorialBase.h"
#include "level_flow/tutorials/boosters/BoosterTutorialScene.h"
#include "level_flow/tutorials/boosters/OlderBoosterTutorial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/EffectUIManager.h"

namespace {

using platform::GameObject;

// Falls back to the term itself when the lookup gives an empty string, so expected texts can be
// compared whether or not a translation is loaded.
std::string Term(const std::string& term) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    return text.empty() ? term : text;
}

// The level scene's pieces a booster tutorial talks to: the player record, the level and booster
// managers, the popup manager, the tutorial overlay and the booster buttons of the level screen.
class BoosterTutorialTest : public ::testing::Test {
  public:  // the case tables build their tutorials through it
    // As the first member it is constructed before the engine and the temporary directory and
    // destroyed after them, so the wiring covers their whole lifetime.
    gameplay_test::ScopedGameplayWiring wiring;
    // The engine comes first because the objects and components below are created in it. The
    // player record is installed before the managers, and the static event log and the grant
    // listener are prepared last, so a test body starts with nothing recorded.
    void SetUp() override {
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        NewPlayer(5);
        level = GameObject::Create("GameManager")->AddComponent<GameManager>();
        boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        GameObject::Create("Effects")->AddComponent<EffectUIManager>();
        ui = TutorialUIManager::Build();
        UnlockBoosterPopup::RegisterTemplates();
        KitTooltipManager::ResetForTests();
        RuzIRE::ClearSentEvents();
        granted.clear();
        BoosterTutorialBase::OnGranted.Add(onGranted);
        engine->Tick();
    }
    // Undoes what outlives a fixture: static delegates, the current tutorial, session counters and
    // the installed record. The grant listener has to go because it captures this fixture, and a
    // later grant would otherwise call into a dead object. Objects and statics are released while
    // the engine still exists, then the engine, then the services.
    void TearDown() override {
        BoosterTutorialBase::OnGranted.Remove(onGranted);
        MoreBoosterPopup::FlyBoughtBooster = nullptr;
        TutorialBase::SetCurrentTutorial(nullptr);
        TutorialState::Reset();
        EventManager::Clear();
        RuzIRE::ClearSentEvents();
        KitTooltipManager::ResetForTests();
        SessionPlayData::Current().Reset();
        TempData::IsGameplayClicked = false;
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }

    // Replaces the whole record, so booster counts and shown flags start over along with the
    // level. Tests use it again after SetUp to change level or to forget earlier introductions.
    void NewPlayer(int32_t playerLevel) {
        auto record = GameData::CreateGameData();
        record->level = playerLevel;
        GameData::Install(std::move(record));
    }
    // Needs an installed record, since the pointer is dereferenced unchecked. Call it anew after
    // NewPlayer instead of keeping the reference, which would still name the previous record.
    GameData& Data() { return *GameData::Instance(); }

    // A booster button as the level screen's template builds it, under the booster bar.
    BoosterItem* MakeButton(BoosterType type) {
        platform::ConstructionScope scope;
        // The bar is created on first use and shared by later buttons of the same test, so two
        // tutorials can have their buttons side by side.
        if (!bar) bar = GameObject::CreateWith<platform::RectTransform>("BoosterContainer");
        auto* root = UiTemplate::ButtonChild(*bar, "Booster" + std::to_string(int(type)));
        auto* item = root->gameObject().AddComponent<BoosterItem>();
        item->type = type;
        item->buttonBooster = root;
        item->iconActive = UiTemplate::Child(root->gameObject(), "Icon")->AddComponent<platform::Image>();
        item->objLock = UiTemplate::Child(root->gameObject(), "Lock");
        GameObject* noti = UiTemplate::Child(root->gameObject(), "Noti");
        item->objNoti = noti;
        item->countText = UiTemplate::TextChild(*noti, "Count");
        item->objPlus = UiTemplate::Child(root->gameObject(), "Plus");
        // Setup is not called here; a test that needs the locked or unlocked state before the run
        // has to call it itself.
        return item;
    }
    // Gives a tutorial the two scene links the runs here rely on, its real button and its unlock
    // icon. It needs the overlay from SetUp, as the icon is placed on the tutorial canvas. The
    // icon starts inactive, so seeing it active later means a run or a flight turned it on.
    template <class T>
    T* MakeTutorial(BoosterType type) {
        auto* tutorial = GameObject::Create("Tutorial")->AddComponent<T>();
        tutorial->realBoosterItem = MakeButton(type);
        auto* icon = UiTemplate::Child(*ui->tutorialCanvas, "Icon")->AddComponent<platform::Image>();
        icon->gameObject().SetActive(false);
        tutorial->boosterUnlockIcon = icon;
        return tutorial;
    }

    void RunSeconds(float seconds) {
        // Counts 60 ticks to the second and adds a half so that the cast rounds to the nearest
        // frame: 0.3 seconds gives 18 ticks and 0.1 gives 6, even if the float product falls
        // slightly short.
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) engine->Tick();
    }
    // Checks the condition before each tick, so one that already holds costs no frame, and once
    // more at the end, so the result of the last tick still counts. The default limit of 10
    // seconds is 600 ticks. The condition may be evaluated twice in the same frame and should have
    // no side effects.
    bool RunUntil(const std::function<bool()>& done, float most = 10.f) {
        for (int i = 0; i < static_cast<int>(most * 60.f) && !done(); ++i) engine->Tick();
        return done();
    }
    UnlockBoosterPopup* ShownPopup() { return FrameManager::Instance()->CheckShowingFrame<UnlockBoosterPopup>(); }
    // Waits out the claim block and claims.
    void Claim() {
        // The claim button is blocked and then faded in, so the wait covers both spans plus 6
        // frames of margin. The assertion below leaves just this helper, not the calling test;
        // callers notice a missing popup when AtGuidedTap then fails.
        RunSeconds(UnlockBoosterPopup::ClaimBlockedSeconds + UnlockBoosterPopup::ClaimFadeSeconds + 0.1f);
        UnlockBoosterPopup* popup = ShownPopup();
        ASSERT_NE(popup, nullptr);
        popup->btnClaim->Press();
    }
    // The button copy on the overlay, once the run has put it there.
    platform::Button* Copy() {
        // Walks the overlay's children and returns the first button whose object is alive, or null
        // if there is none or the container is gone. The alive check keeps a destroyed copy from
        // being taken for a current one.
        platform::RectTransform* container = ui->boosterTutContainer.Get();
        for (int i = 0; container && i < container->childCount(); ++i)
            if (auto* b = container->GetChild(i)->gameObject().GetComponentInChildren<platform::Button>())
                if (b->gameObject().IsAlive()) return b;
        return nullptr;
    }
    // Uses the appearance of the copy as the sign that the claim, the grant and the icon's flight
    // are over. Returns false if that takes longer than 10 seconds.
    bool AtGuidedTap() {
        return RunUntil([this] { return Copy() != nullptr; });
    }

    // Declared before the engine, so the directory the engine was given is removed after the
    // engine is gone.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameManager* level = nullptr;
    BoosterManager* boosters = nullptr;
    TutorialUIManager* ui = nullptr;
    GameObject* bar = nullptr;
    // Keeps each grant in order of arrival, so comparing the whole list also catches a second or
    // unexpected grant.
    std::vector<std::pair<BoosterType, int32_t>> granted;
    // Held as a member because TearDown must pass the same delegate to Remove that SetUp passed to
    // Add.
    platform::Delegate<BoosterType, int32_t> onGranted{
        [this](BoosterType type, int32_t count) { granted.emplace_back(type, count); }};
};

// Follows one complete run and checks the state at each stop: popup open, copy waiting, copy
// pressed, tutorial over. The grant and the shown flag must be in place before the tap, so a
// player who quits at that point loses nothing.
TEST_F(BoosterTutorialTest, TheRunGrantsAndMarksBeforeTheGuidedTapWhichSpendsOneAndEndsIt) {
    // A remote value of 2 leads to a grant of 3 below, as this tutorial gives one more than the
    // configured number.
    engine->Store()->SetInt("tut_booster", 2);
    auto* tutorial = MakeTutorial<BoosterScissorsTutorial>(BoosterType::MagicBox);
    BoosterItem* real = tutorial->realBoosterItem.Get();
    real->Setup();
    ASSERT_FALSE(real->IsUnlocked());  // its unlock level waits for the tutorial

    tutorial->StartTutorial();
    // No frame has run since StartTutorial, so these checks also require that the tutorial becomes
    // current, locks the level and opens its popup within the call itself.
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    EXPECT_TRUE(level->isLockByTut);
    UnlockBoosterPopup* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentBoosterType(), BoosterType::MagicBox);
    // Nothing is granted while the popup waits for its claim.
    RunSeconds(1.f);
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 0);
    EXPECT_FALSE(Data().IsBoosterTutShown(BoosterType::MagicBox));

    Claim();
    ASSERT_TRUE(AtGuidedTap());
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 3);
    EXPECT_TRUE(Data().IsBoosterTutShown(BoosterType::MagicBox));
    EXPECT_EQ(granted, (std::vector<std::pair<BoosterType, int32_t>>{{BoosterType::MagicBox, 3}}));
    // The effect manager is new for this test, so the absolute count is one burst for the one
    // landing.
    EXPECT_EQ(EffectUIManager::Find()->PopEffectCount(), 1);
    EXPECT_FALSE(tutorial->boosterUnlockIcon->gameObject().activeSelf());
    // The copy is the only thing to press: the real button is hidden, the rest blocked, the level locked.
    EXPECT_FALSE(real->gameObject().activeSelf());
    EXPECT_TRUE(ui->IsInputBlocked());
    EXPECT_TRUE(level->isLockByTut);
    // The text box may still be opening when the copy appears, so either state is accepted here.
    // The text itself is read 18 frames later, when it has been filled in.
    EXPECT_TRUE(ui->popupBox->activeInHierarchy() || ui->IsTextBoxRoutineRunning());
    RunSeconds(0.3f);
    EXPECT_EQ(ui->popupText->text(), Term("TUT_BOOSTER_MAGIC_BOX"));
    EXPECT_TRUE(RuzIRE::SentFirebaseEvents().empty());

    // Two taps in one frame spend one booster.
    const int usesBefore = SessionPlayData::Current().BoosterMagicBox;
    // The pointer is fetched once and pressed twice with no tick between, so both presses reach
    // the same button. The count goes from 3 to 2, not to 1, and the session counter rises by one.
    platform::Button* copy = Copy();
    copy->Press();
    copy->Press();
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 2);
    EXPECT_EQ(SessionPlayData::Current().BoosterMagicBox - usesBefore, 1);

    ASSERT_TRUE(RunUntil([&] { return TutorialBase::CurrentTutorial() == nullptr; }));
    // Six more frames let the removal of the copy and the return of the real button finish before
    // they are checked.
    RunSeconds(0.1f);
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_TRUE(real->gameObject().activeSelf());
    EXPECT_TRUE(real->IsUnlocked());
    EXPECT_FALSE(ui->IsInputBlocked());
    EXPECT_FALSE(level->isLockByTut);
    // Comparing the full list shows that completion is reported exactly once, after the earlier
    // check found nothing sent at the tap.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), std::vector<std::string>{"tutorial_booster_3"});
}

// Runs eight tutorials up to the guided tap and compares the grant, the instruction text and the
// kind of landing effect. It stops short of the tap, as spending the booster is covered by the
// full run above.
TEST_F(BoosterTutorialTest, GrantCountsTextsAndLandingsOfBothSets) {
    struct Case {
        const char* name;
        // A factory is needed because each tutorial is a different template argument. It is called
        // inside the loop, after that case's player and remote values are in place.
        std::function<TutorialBase*(BoosterTutorialTest&)> make;
        BoosterType type;
        int32_t remote;  // "tut_booster"
        bool scissorsNew;
        // Most rows give the remote number plus one, with negative numbers treated as zero: 2
        // gives 3, 1 gives 2, 0 gives 1 and -3 gives 1. The knit picker and paint brush rows
        // expect 4 with remote values of 2 and 0, so their grant does not follow that number.
        int32_t grant;
        // The new scissors setting changes the text of BoosterScissorsTutorial, while
        // BoosterMagicBoxTutorial keeps its own term under the same setting.
        const char* term;
        bool popBurst;  // else the coin-collect burst
    };
    using T = BoosterTutorialTest;
    const Case cases[] = {
        {"hammer", [](T& t) { return t.MakeTutorial<BoosterHammerTutorial>(BoosterType::AddSlot); },
         BoosterType::AddSlot, 2, false, 3, "TUT_BOOSTER_ADD_HOLE", true},
        {"hammer, remote 0", [](T& t) { return t.MakeTutorial<BoosterHammerTutorial>(BoosterType::AddSlot); },
         BoosterType::AddSlot, 0, false, 1, "TUT_BOOSTER_ADD_HOLE", true},
        {"broom, remote negative", [](T& t) { return t.MakeTutorial<BoosterBroomTutorial>(BoosterType::Clean); },
         BoosterType::Clean, -3, false, 1, "TUT_BOOSTER_CLEAN", true},
        {"new scissors", [](T& t) { return t.MakeTutorial<BoosterScissorsTutorial>(BoosterType::MagicBox); },
         BoosterType::MagicBox, 1, true, 2, "TOOLTIP_BOOSTER_SCISSORS_NEW", true},
        {"knit picker", [](T& t) { return t.MakeTutorial<BoosterKnitPickerTutorial>(BoosterType::KnitPicker); },
         BoosterType::KnitPicker, 2, false, 4, "TOOLTIP_BOOSTER_HOOK", true},
        {"paint brush", [](T& t) { return t.MakeTutorial<BoosterPaintBrushTutorial>(BoosterType::PaintBrush); },
         BoosterType::PaintBrush, 0, false, 4, "TOOLTIP_BOOSTER_PAINT1", true},
        {"older add hole", [](T& t) { return t.MakeTutorial<BoosterAddHoleTutorial>(BoosterType::AddSlot); },
         BoosterType::AddSlot, 2, false, 3, "TUT_BOOSTER_ADD_HOLE", false},
        {"older magic box, new scissors",
         [](T& t) { return t.MakeTutorial<BoosterMagicBoxTutorial>(BoosterType::MagicBox); }, BoosterType::MagicBox,
         2, true, 3, "TUT_BOOSTER_MAGIC_BOX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddSlot and MagicBox occur in more than one row. Without a new record their shown flag
        // would still be set, and the later row would finish at once with no popup to claim.
        NewPlayer(12);
        granted.clear();
        engine->Store()->SetInt("tut_booster", c.remote);
        // Written for each row, including the old setting, so that a row with new scissors does
        // not leak its choice into the next one.
        engine->Store()->SetString("booster_config", c.scissorsNew ? R"({"scissors_old": false, "scissors_new": true})"
                                                                   : R"({"scissors_old": true})");
        EffectUIManager* effects = EffectUIManager::Find();
        // The effect manager lives through all rows and its counters keep growing, so each row is
        // judged by the difference from here.
        const int pops = effects->PopEffectCount(), coins = effects->GetCoinEffectCount();

        TutorialBase* tutorial = c.make(*this);
        tutorial->StartTutorial();
        Claim();
        ASSERT_TRUE(AtGuidedTap());
        EXPECT_EQ(granted, (std::vector<std::pair<BoosterType, int32_t>>{{c.type, c.grant}}));
        EXPECT_EQ(Data().GetCount(c.type), c.grant);
        EXPECT_EQ(effects->PopEffectCount() - pops, c.popBurst ? 1 : 0);
        EXPECT_EQ(effects->GetCoinEffectCount() - coins, c.popBurst ? 0 : 1);
        RunSeconds(0.3f);
        EXPECT_EQ(ui->popupText->text(), Term(c.term));

        // Ends the run where it waits; the next case starts from a fresh level screen.
        GameObject::Destroy(&tutorial->gameObject());
        RunSeconds(0.1f);
        // A leftover copy would make the next row's AtGuidedTap succeed before its own run got
        // there, so the loop stops instead of going on.
        ASSERT_EQ(Copy(), nullptr);
    }
}

// Covers a booster whose shown flag is already set: starting still reports completion, so whatever
// waits on the tutorial can move on, but there is no popup, lock, grant or event.
TEST_F(BoosterTutorialTest, AnIntroducedBoosterFinishesAtOnceAndChangesNothing) {
    Data().MarkBoosterTutShown(BoosterType::AddSlot);
    auto* tutorial = MakeTutorial<BoosterHammerTutorial>(BoosterType::AddSlot);
    int completed = 0;
    // Has to be attached before StartTutorial, because completion is raised inside that call and
    // no tick follows before the count is checked.
    tutorial->OnTutorialComplete.Add([&completed] { ++completed; });

    tutorial->StartTutorial();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_EQ(ShownPopup(), nullptr);
    EXPECT_FALSE(level->isLockByTut);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), 0);
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(RuzIRE::SentFirebaseEvents().empty());
}

// Destroying the tutorial in the middle of the tap must clean up as completion does, with the copy
// removed, the real button back and both the input block and the level lock lifted. The grant and
// the flag stay, and no completion event is sent.
TEST_F(BoosterTutorialTest, LeavingDuringTheGuidedTapKeepsTheGrantAndGivesTheLevelBack) {
    auto* tutorial = MakeTutorial<BoosterHammerTutorial>(BoosterType::AddSlot);
    BoosterItem* real = tutorial->realBoosterItem.Get();
    tutorial->StartTutorial();
    Claim();
    ASSERT_TRUE(AtGuidedTap());

    // The tutorial's object goes (its scene part ended) while the hand points at the copy.
    GameObject::Destroy(&tutorial->gameObject());
    RunSeconds(0.1f);
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_TRUE(real->gameObject().activeSelf());
    EXPECT_FALSE(level->isLockByTut);
    EXPECT_FALSE(ui->IsInputBlocked());
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_TRUE(Data().IsBoosterTutShown(BoosterType::AddSlot));
    // No remote value is set in this test, so the expected count comes from the same config call
    // and follows its default.
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), Configs::TUT_BOOSTER_GRANT_COUNT());
    EXPECT_TRUE(RuzIRE::SentFirebaseEvents().empty());  // it never completed
}

TEST_F(BoosterTutorialTest, WatchedBoostersStartOnlyByTheirRule) {
    // The pure rule.
    struct Rule {
        int32_t level, unlock;
        bool shown, enabled, otherRunning, situation, start;
    };
    // The first row meets all conditions with the level exactly at the unlock level, so the
    // comparison is inclusive. The other five rows each break a single one: level 2 below 3,
    // already shown, switched off, another tutorial running, and the situation absent. Any
    // condition dropped from the rule therefore fails one row.
    for (const Rule& r : {Rule{3, 3, false, true, false, true, true}, Rule{2, 3, false, true, false, true, false},
                          Rule{12, 12, true, true, false, true, false}, Rule{12, 12, false, false, false, true, false},
                          Rule{20, 12, false, true, true, true, false}, Rule{20, 12, false, true, false, false, false}})
        EXPECT_EQ(WatchedBoosterTutorial::ShouldStart(r.level, r.unlock, r.shown, r.enabled, r.otherRunning,
                                                      r.situation),
                  r.start)
            << r.level << " " << r.unlock << r.shown << r.enabled << r.otherRunning << r.situation;

    // With the game's values: the switch, the unlock level, the flag, another tutorial, the button.
    auto* picker = MakeTutorial<BoosterKnitPickerTutorial>(BoosterType::KnitPicker);
    auto* brush = MakeTutorial<BoosterPaintBrushTutorial>(BoosterType::PaintBrush);
    EXPECT_FALSE(picker->ShouldStartNow(5, true));  // switches off by default
    engine->Store()->SetString("booster_config", R"({"knit_picker": true, "paint_brush": true})");
    // The level passed in decides, not the record's, which stays at 5 throughout: the picker
    // starts at 3 but not at 2, and the brush at 12 but not at 11.
    EXPECT_TRUE(picker->ShouldStartNow(3, true));
    EXPECT_FALSE(picker->ShouldStartNow(2, true));
    EXPECT_FALSE(picker->ShouldStartNow(3, false));
    EXPECT_FALSE(brush->ShouldStartNow(11, true));
    EXPECT_TRUE(brush->ShouldStartNow(12, true));
    // Making the brush current without starting it is enough to hold the picker back. It is
    // cleared again so that the next refusal can come from the shown flag alone.
    TutorialBase::SetCurrentTutorial(brush);
    EXPECT_FALSE(picker->ShouldStartNow(5, true));
    TutorialBase::SetCurrentTutorial(nullptr);
    // Placed after the positive checks, because the flag is not taken back and the picker would
    // refuse from here on.
    Data().MarkBoosterTutShown(BoosterType::KnitPicker);
    EXPECT_FALSE(picker->ShouldStartNow(5, true));
    // The same call returned true at level 12 a few lines earlier, so losing the button is what
    // turns it down.
    brush->realBoosterItem.Reset();
    EXPECT_FALSE(brush->ShouldStartNow(12, true));
}

// The buy popup reaches the flight through a static function that is set by the time the tutorial
// scene is built. The flight borrows the broom tutorial's icon and the overlay canvas without
// starting the tutorial, and must switch both off when it lands.
TEST_F(BoosterTutorialTest, TheBuyPopupFliesTheBoughtBoosterWithTheTutorialsIcon) {
    auto* controller = GameObject::Create("Tutorials")->AddComponent<TutorialSequenceController>();
    BoosterTutorialScene::Build(*controller, nullptr);
    BoosterTutorialBase* broom = BoosterTutorialScene::Find(controller, BoosterType::Clean);
    ASSERT_NE(broom, nullptr);
    EXPECT_EQ(broom->Type(), BoosterType::Clean);
    EXPECT_EQ(controller->knitPickerTutorial.Get(), BoosterTutorialScene::Find(controller, BoosterType::KnitPicker));
    // Without a button there is nothing to fly to: the flight ends at once.
    ASSERT_TRUE(MoreBoosterPopup::FlyBoughtBooster);
    // The coroutine runs on the level's manager and ends within StartCoroutine, so the handle is
    // already finished with no frame ticked.
    auto handle = level->StartCoroutine(MoreBoosterPopup::FlyBoughtBooster(BoosterType::Clean, controller));
    EXPECT_FALSE(handle.IsRunning());

    broom->realBoosterItem = MakeButton(BoosterType::Clean);
    // With a button present, the first step again runs inside StartCoroutine, so the icon and
    // canvas are visible before any tick. The flight then has 5 seconds, or 300 ticks, to finish.
    handle = level->StartCoroutine(MoreBoosterPopup::FlyBoughtBooster(BoosterType::Clean, controller));
    EXPECT_TRUE(broom->boosterUnlockIcon->gameObject().activeSelf());
    EXPECT_TRUE(ui->tutorialCanvas->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !handle.IsRunning(); }, 5.f));
    EXPECT_FALSE(broom->boosterUnlockIcon->gameObject().activeSelf());
    EXPECT_FALSE(ui->tutorialCanvas->activeSelf());
}

// ---------------------------------------------------------------- the Clean trigger

// The waiting area of level 8 with the scene's booster tutorials: the fourth filled slot starts the
// broom's introduction inside the event, once ever.
class CleanTriggerTest : public BoosterTutorialTest {
  protected:
    // The base fixture installs a level 5 player, so the record is replaced here and the manager's
    // two level numbers are set by hand to match. Scene building creates the tutorials and their
    // icons; the broom still needs a button to work with.
    void SetUp() override {
        BoosterTutorialTest::SetUp();
        NewPlayer(8);
        level->currentLevel = 8;
        level->realCurrentLevel = 8;
        const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
        slots = play.slots;
        area = play.waitingArea;
        boxRow = play.boxes;
        controller = GameObject::Create("Tutorials")->AddComponent<TutorialSequenceController>();
        BoosterTutorialScene::Build(*controller, nullptr);
        BoosterTutorialScene::Find(controller, BoosterType::Clean)->realBoosterItem = MakeButton(BoosterType::Clean);
    }
    // A level load and its start, as the level manager runs them.
    void StartLevel() {
        // Clears the lock, the tutorial state, the registrations and the slots before setting up
        // again, so it can be called repeatedly in one test and a retry begins with empty slots.
        // The sequence starts last, when the waiting area and boxes it works with are ready.
        level->isLockByTut = false;
        TutorialState::Reset();
        controller->DropLevelRegistrations();
        slots->UnregisterAllSlots();
        area->Initialize();
        boxRow->Initialize(level, 2, 2);
        boxRow->SpawnAllAtStart();
        controller->StartSequenceForLevel(8);
    }
    // Four pieces of a colour no box takes go to the waiting area.
    void FillFourSlots(RuviColor color) {
        // Each message carries a newly added piece, and all four are sent without a tick, so
        // whatever the fourth fill triggers happens before this method returns.
        for (int i = 0; i < 4; ++i) platform::Bus::Send(RuviClickedMessage{pieces.Add(*level, color)});
    }

    SlotManager* slots = nullptr;
    WaitingAreaManager* area = nullptr;
    BoxManager* boxRow = nullptr;
    TutorialSequenceController* controller = nullptr;
    gameplay_test::LinkedPieces pieces;
};

TEST_F(CleanTriggerTest, TheBroomIntroductionStartsAtTheFourthFillOnceAcrossRetries) {
    // Blue is the colour present when StartLevel spawns the boxes, so the Pink and Lime pieces
    // added later find no box and end up in the waiting area.
    pieces.Add(*level, RuviColor::Blue, 6);
    StartLevel();
    std::vector<std::string> fired;
    platform::Delegate<const std::string&> listen([&](const std::string& name) { fired.push_back(name); });
    EventManager::OnTriggered().Add(listen);

    FillFourSlots(RuviColor::Pink);
    EXPECT_EQ(fired, std::vector<std::string>{"CleanBoosterTut"});
    // Started inside the event: its first step saw the flag still unset and opened the popup.
    EXPECT_NE(dynamic_cast<BoosterBroomTutorial*>(TutorialBase::CurrentTutorial()), nullptr);
    EXPECT_NE(ShownPopup(), nullptr);
    // Unlike in the scissors run, the flag is set while the popup still waits for its claim.
    // Leaving now therefore counts as introduced, which the retries below depend on.
    EXPECT_TRUE(Data().IsBoosterTutShown(BoosterType::Clean));

    // The player leaves before claiming (the run stops with its part of the scene) and plays
    // level 8 again, twice: the event never fires again and nothing starts.
    controller->gameObject().SetActive(false);
    // The popup belongs to the popup manager, not to the controller, so it may still be showing
    // after the controller is switched off and is closed separately.
    if (UnlockBoosterPopup* popup = ShownPopup()) popup->Hide(nullptr, true);
    controller->gameObject().SetActive(true);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    // StartLevel empties the slots, so each retry really reaches a fourth fill again. The list of
    // fired events is not cleared between passes, so a size of one means that neither retry added
    // to it.
    for (int retry = 0; retry < 2; ++retry) {
        SCOPED_TRACE(retry);
        StartLevel();
        FillFourSlots(RuviColor::Lime);
        EXPECT_EQ(fired.size(), 1u);
        EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
        EXPECT_EQ(ShownPopup(), nullptr);
        EXPECT_FALSE(level->isLockByTut);
    }
    // The listener refers to the local list, so it is removed before that list goes out of scope.
    EventManager::OnTriggered().Remove(listen);
}

}  // namespace
