/*
 * Drives the play screen's heads-up display and its booster buttons through a headless engine and
 * checks what the player would see: titles, counters, warnings, pulses, layout and taps. The
 * fixture makes a device store, a player record and a new screen for the test, and a test then
 * calls the screen's methods directly. Time moves only when the engine is ticked, so animations
 * are checked by ticking to a moment and reading the scale, position or alpha there. Level,
 * nightmare flag, no-ads flag and remote values are read when the screen or a button is set up, so
 * a test changes them first and calls InitUI or Setup afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "gameplay/level/BarInfoController.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/tutorials/boosters/BoosterCleanTutorial.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "gameplay/GameplayTestSupport.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::Vector3;

// Members are destroyed in reverse order of declaration, which the fixture relies on: the engine
// goes before the temporary directory that holds its store, and the gameplay wiring, declared
// first, goes last.
class GameUIControllerTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    // The engine comes first because the no-ads flag is written to its store. The screen comes
    // last, once the player record and the booster manager exist.
    void SetUp() override {
        // A device store of the test's own: the no-ads flag and the remote values live there.
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        TempData::IsNightmareLevel = false;
        RuzIRE::SetIsNoAds(false);
        GameData::Install(GameData::CreateGameData());
        BoosterButtonBar::ResetForTests();
        boosters = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        ui = GameUIController::BuildDefault();
    }
    // The flags, the placement and the record are static and outlive the fixture, so they are put
    // back here for the next test. The engine member is still alive at this point, which the
    // no-ads write needs.
    void TearDown() override {
        TempData::IsNightmareLevel = false;
        RuzIRE::SetIsNoAds(false);
        Metricove::Data().IAPPlacement = {};
        BoosterButtonBar::ResetForTests();
        GameData::Install(nullptr);
    }
    // One second counts as 60 ticks, so 0.4 s is 24 and 0.25 s is 15. Rounding to the nearest tick
    // keeps a float product that falls just under a whole number from losing a frame.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine->Tick();
    }
    // The template's button of a type, at the given scale.
    platform::Transform* Booster(BoosterType type, Vector3 scale = {1, 1, 1}) {
        BoosterItem* item = ui->FindBoosterItem(type);
        EXPECT_NE(item, nullptr);
        // Set before a pulse is requested, since a pulse takes the scale it finds as its base.
        // Calling this without a scale also puts the button back to 1.
        item->transform().SetLocalScale(scale);
        return &item->transform();
    }
    // The player at that level; every button set up for it (locks from the level and tutorials).
    void AtLevel(int32_t level) {
        // The level has to be written before the loop, because Setup works out the locks from it.
        // A tutorial mark that a test needs must likewise be made before this call.
        GameData::Instance()->level = level;
        for (const auto& item : ui->boosterItems) item->Setup();
    }
    // The cast to a reference throws std::bad_cast if the button has no RectTransform, so a wrong
    // template fails the test instead of giving a false position.
    platform::Vector2 AnchoredOf(BoosterType type) {
        return dynamic_cast<platform::RectTransform&>(ui->FindBoosterItem(type)->transform()).anchoredPosition();
    }

    platform::ScopedLogCapture log;
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Plain pointers that the fixture does not own or delete; they point at components living on
    // game objects.
    GameUIController* ui = nullptr;
    BoosterManager* boosters = nullptr;
};

TEST_F(GameUIControllerTest, BoosterPulsesAreCountedAndRestoreTheScaleTheyFound) {
    struct Case {
        const char* name;
        int acquires;
        int releases;
        bool stillPulsing;
    };
    const std::vector<Case> cases{
        {"one request, released", 1, 1, false},
        {"two requests, one released", 2, 1, true},
        {"two requests, both released", 2, 2, false},
        {"released more often than asked", 1, 3, false},
    };
    // The cases share one screen and one button, so each must end with no owner left or the next
    // would start with a wrong count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Transform* button = Booster(BoosterType::AddSlot, {1.2f, 1.2f, 1});
        for (int i = 0; i < c.acquires; ++i) ui->AcquireBoosterPulse(button);
        // Into the breath: the scale leaves its base.
        for (int i = 0; i < 60 && button->localScale().x <= 1.2f; ++i) engine->Tick();
        // The loop above stops at the first tick over the base, or after 60 ticks. That is a whole
        // one-second breath, so the moment at which the pulse was requested does not matter.
        EXPECT_GT(button->localScale().x, 1.2f);
        for (int i = 0; i < c.releases; ++i) ui->ReleaseBoosterPulse(button);
        // In the last case the second and third release find no pulse and must do nothing; the
        // count may not fall below zero.
        EXPECT_EQ(ui->FindBoosterPulse(button) != nullptr, c.stillPulsing);
        if (!c.stillPulsing) {
            // No tick runs between the last release and this check, so the release itself must put
            // back the saved scale, and exactly, not nearly.
            EXPECT_EQ(button->localScale(), Vector3(1.2f, 1.2f, 1)) << "the scale before the first request";
        } else {
            // Two requests and one release leave one owner. The loop then releases the rest so
            // that the next case starts clear.
            EXPECT_EQ(ui->FindBoosterPulse(button)->Owners, c.acquires - c.releases);
            while (ui->FindBoosterPulse(button)) ui->ReleaseBoosterPulse(button);
        }
    }
}

TEST_F(GameUIControllerTest, PulsingButtonsBreatheInStepBetweenOneAndOnePointZeroFiveEachSecond) {
    platform::Transform* a = Booster(BoosterType::AddSlot, {1, 1, 1});
    // A base of 2 beside a base of 1 shows that the breath multiplies the button's own scale: at
    // the peak the two stand at 2.1 and 1.05.
    platform::Transform* b = Booster(BoosterType::Clean, {2, 2, 2});
    ui->AcquireBoosterPulse(a);
    ui->AcquireBoosterPulse(b);
    // Ticks until the engine time is at that fraction of a second (within half a frame).
    auto tickToFraction = [this](double fraction) {
        // 120 ticks are two seconds, enough to pass any fraction once. A tick comes before the
        // first comparison, so a sample is always read after a fresh frame.
        for (int i = 0; i < 120; ++i) {
            engine->Tick();
            const double t = platform::Time::timeAsDouble();
            if (std::fabs((t - std::floor(t)) - fraction) < 1.0 / 120) return;
        }
        // FAIL returns from the lambda only; the caller carries on and its scale checks run too.
        FAIL() << "never reached " << fraction;
    };
    struct Sample {
        double fraction;
        float factor;
    };
    // The factor is 1 on the whole second, 1.05 on the half and 1.025 midway. Asking for 0.5 a
    // second time shows that the breath repeats.
    for (const Sample& s : std::vector<Sample>{{0.5, 1.05f}, {0.0, 1.0f}, {0.25, 1.025f}, {0.5, 1.05f}}) {
        SCOPED_TRACE(s.fraction);
        tickToFraction(s.fraction);
        // A sample may lie up to 1/120 s from its fraction. At the mean slope of 0.1 per second
        // that is about 0.0008, inside the tolerance, which is doubled below for the doubled base.
        EXPECT_NEAR(a->localScale().x, s.factor, 2e-3);
        EXPECT_NEAR(b->localScale().x, 2 * s.factor, 4e-3) << "in step, from its own base";
    }
}

TEST_F(GameUIControllerTest, ADestroyedPulsingButtonLeavesThePulseMapAtTheNextFrame) {
    platform::Transform* button = Booster(BoosterType::AddSlot);
    ui->AcquireBoosterPulse(button);
    // The pulse is never released here, so the screen has to drop the entry by itself. From here
    // on the button pointer must not be used, which is why the count is checked and not the
    // button's pulse.
    platform::Object::Destroy(&button->gameObject());
    engine->Tick();
    engine->Tick();
    EXPECT_EQ(ui->BoosterPulseCount(), 0u);
}

TEST_F(GameUIControllerTest, InitUIShowsTheKeyGroupOnlyWithKeysAndOnlyTheTitleOfTheLevel) {
    ui->InitUI(12, 90, false);
    EXPECT_FALSE(ui->keyCollectContainer->activeSelf());
    // The counter shows cleared pieces out of the total, so a new level starts at 0 of 90.
    EXPECT_EQ(ui->txtRuviRemain->barText->text(), "0 / 90");
    EXPECT_TRUE(ui->txtLevel->gameObject().activeSelf());
    EXPECT_FALSE(ui->txtLevelHard->gameObject().activeSelf());
    EXPECT_FALSE(ui->txtLevelVeryHard->gameObject().activeSelf());
    EXPECT_FALSE(ui->objNightmareTitle->activeSelf());
    // All three titles get the level number, although only one of them is visible.
    for (LevelModeType mode : {LevelModeType::Normal, LevelModeType::Hard, LevelModeType::VeryHard})
        EXPECT_EQ(ui->TitleLocalization(mode)->Params()->GetParameterValue("PARAM_0"), "12");

    ui->InitUI(12, 90, true);
    EXPECT_TRUE(ui->keyCollectContainer->activeSelf());

    // The flag and the sprite must both be set before InitUI, which picks the title and the icon
    // while it runs.
    TempData::IsNightmareLevel = true;
    ui->sprRuviIconNightmare = "ruvi_icon_nightmare";
    ui->InitUI(12, 90, false);
    EXPECT_TRUE(ui->objNightmareTitle->activeSelf());
    EXPECT_FALSE(ui->txtLevel->gameObject().activeSelf());
    EXPECT_EQ(ui->imgRuviIcon->sprite(), "ruvi_icon_nightmare");
}

// Both conditions have to hold: level 9 is just below the threshold and level 10 just on it, while
// level 25 without ads shows that the flag wins over the level.
TEST_F(GameUIControllerTest, TheRemoveAdsButtonShowsFromTheEligibleLevelWhileAdsRun) {
    struct Case {
        int level;
        bool noAds;
        bool shown;
    };
    // "lv_no_ads_eligible" defaults to 10.
    for (const Case& c : std::vector<Case>{{9, false, false}, {10, false, true}, {25, false, true}, {25, true, false}}) {
        SCOPED_TRACE(c.level);
        RuzIRE::SetIsNoAds(c.noAds);
        ui->InitUI(c.level, 30, false);
        EXPECT_EQ(ui->btnRemoveAds->gameObject().activeSelf(), c.shown);
    }
}

TEST_F(GameUIControllerTest, TheCountersShowClearedOfTotalAndTheKeysWithoutATotal) {
    // The arguments are pieces remaining and total, and the text shows the cleared ones: 1234 -
    // 1000 = 234. Thousands are grouped with a comma.
    ui->UpdatePartCounter(1000, 1234);
    EXPECT_EQ(ui->txtRuviRemain->barText->text(), "234 / 1,234");
    ui->UpdateKeyCounter(3, false);
    EXPECT_EQ(ui->txtKeyCollected->barText->text(), "3");
}

TEST_F(GameUIControllerTest, TheDifficultyWarningDimsShowsItsBannerAndClearsOnTime) {
    ui->InitUI(5, 30, false);
    ui->PlayWarningVFX(LevelModeType::Hard);
    EXPECT_TRUE(ui->transWarningHard->gameObject().activeSelf());
    EXPECT_FALSE(ui->transWarningVeryHard->gameObject().activeSelf());
    EXPECT_TRUE(ui->imgBlack->gameObject().activeSelf());
    // Read before any tick: the dimmer is already active but still fully transparent, so the fade
    // starts from nothing.
    EXPECT_FLOAT_EQ(ui->imgBlack->color().a, 0.f);
    RunSeconds(0.4f);
    EXPECT_NEAR(ui->imgBlack->color().a, 0.98f, 1e-3);
    RunSeconds(1.5f);  // 1.9 s: the dimmer has faded out (1.5 s delay + 0.3 s)
    EXPECT_FALSE(ui->imgBlack->gameObject().activeSelf());
    // Taken at 1.9 s, a tenth of a second before the banner starts to move, so it must match the
    // parent's position exactly.
    const Vector3 restAt = ui->transWarningHard->position();
    EXPECT_EQ(restAt, ui->transWarningHard->parent()->position()) << "the banner waits 2 s";
    RunSeconds(0.7f);  // 2.6 s: moved in 0.5 s after 2 s
    // The banner comes to rest 20 units above the title of its own difficulty.
    EXPECT_NEAR(ui->transWarningHard->position().y, ui->txtLevelHard->transform().position().y + 20, 1e-3);

    // Clears the Hard warning first, so that the check below is about the Normal call alone.
    ui->ResetData();
    ui->PlayWarningVFX(LevelModeType::Normal);
    EXPECT_FALSE(ui->imgBlack->gameObject().activeSelf()) << "a normal level has no warning";
}

TEST_F(GameUIControllerTest, TheLoseWarningHidesAfterTwoSecondsAndThenPulsesAUsableClassicBooster) {
    // Level 8: the broom waits for its tutorial, the knit picker's has run (not a classic booster),
    // the scissors are open and always usable; the hammer has no waiting area to grow.
    GameData::Instance()->MarkBoosterTutShown(BoosterType::KnitPicker);
    // Comes after the tutorial mark above, as the knit picker would otherwise be set up as still
    // locked.
    AtLevel(8);
    platform::Transform* locked = Booster(BoosterType::Clean);
    platform::Transform* modern = Booster(BoosterType::KnitPicker);
    platform::Transform* usable = Booster(BoosterType::MagicBox);
    ASSERT_FALSE(ui->FindBoosterItem(BoosterType::Clean)->IsUnlocked());
    ASSERT_TRUE(ui->FindBoosterItem(BoosterType::KnitPicker)->IsUnlocked());
    // With the hammer hidden and the broom locked, the scissors are the only classic booster left,
    // so the random choice has one possible result.
    ui->FindBoosterItem(BoosterType::AddSlot)->gameObject().SetActive(false);
    ui->PlayWarningLose(true);
    EXPECT_TRUE(ui->warningLose->gameObject().activeSelf());
    // The checks at 1.9 s and 2.1 s lie on either side of the two seconds that the warning stays
    // up.
    RunSeconds(1.9f);
    EXPECT_TRUE(ui->warningLose->gameObject().activeSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(ui->warningLose->gameObject().activeSelf());
    EXPECT_EQ(ui->ChosenTweenBooster(), usable);
    EXPECT_EQ(ui->FindBoosterPulse(locked), nullptr);
    EXPECT_EQ(ui->FindBoosterPulse(modern), nullptr);

    // Turning the warning off drops the choice and its pulse at once, without a tick.
    ui->PlayWarningLose(false);
    EXPECT_EQ(ui->ChosenTweenBooster(), nullptr);
    EXPECT_EQ(ui->FindBoosterPulse(usable), nullptr);
}

// Every level scene builds the screen again and its warning shares the animation read once: the
// warning plays on the screen that shows it, and a screen built after starts idle.
TEST_F(GameUIControllerTest, TheLoseWarningOfAScreenBuiltAgainStartsIdleWhileAnotherPlays) {
    ui->PlayWarningLose(true);
    RunSeconds(0.5f);
    ASSERT_EQ(ui->warningLose->GetCurrentStateName(0), "Warning_slot");
    GameUIController* again = GameUIController::BuildDefault();
    // Activated by hand so that its animator runs in the tick below; an idle state read from a
    // part that never ran would prove little.
    again->warningLose->gameObject().SetActive(true);
    engine->Tick();
    EXPECT_EQ(again->warningLose->GetCurrentStateName(0), "Idle");
    EXPECT_EQ(ui->warningLose->GetCurrentStateName(0), "Warning_slot");
    EXPECT_NE(again->warningLose.Get(), ui->warningLose.Get());
}

// Over the play area only the buttons take taps: every graphic of the screen outside a button
// (inactive parts included) lets them through to the pieces and boxes beneath.
TEST_F(GameUIControllerTest, OnlyTheScreensButtonsTakeTaps) {
    int buttons = 0, others = 0;
    for (platform::Graphic* graphic : ui->gameObject().GetComponentsInChildren<platform::Graphic>(true)) {
        SCOPED_TRACE(graphic->gameObject().name());
        if (graphic->GetComponentInParent<platform::Button>(true)) {
            buttons += graphic->raycastTarget() ? 1 : 0;
        } else {
            EXPECT_FALSE(graphic->raycastTarget());
            ++others;
        }
    }
    // These lower bounds show that both branches of the loop were reached; on an empty screen the
    // checks inside it would pass without testing anything.
    EXPECT_GE(buttons, 5) << "the booster buttons' own images take taps";
    EXPECT_GT(others, 0);
    // A part added later is let through the same way; a destroyed one is passed over.
    auto* late = platform::GameObject::CreateWith<platform::RectTransform>("Late", &ui->transform());
    auto* lateImage = late->AddComponent<platform::Image>();
    auto* gone = platform::GameObject::CreateWith<platform::RectTransform>("Gone", &ui->transform());
    auto* goneImage = gone->AddComponent<platform::Image>();
    // Destruction takes effect at a later tick, and none runs before the end of the test, so the
    // image can still be read below. Its flag staying true shows that it was skipped.
    platform::Object::Destroy(gone);
    GameUIController::KeepTapsForButtons(ui->gameObject());
    EXPECT_FALSE(lateImage->raycastTarget());
    EXPECT_TRUE(goneImage->raycastTarget());
}

TEST_F(GameUIControllerTest, HintAndWarningPulsesOnOneButtonAreHeldApart) {
    AtLevel(6);
    platform::Transform* button = Booster(BoosterType::MagicBox);
    // Hiding the other two classic boosters forces the random choice onto the scissors, the button
    // that already carries the hint.
    for (BoosterType other : {BoosterType::AddSlot, BoosterType::Clean})
        ui->FindBoosterItem(other)->gameObject().SetActive(false);
    ui->SetBoosterHintPulse(BoosterType::MagicBox, true);
    ui->PulseRandomUnlockedBooster();
    ASSERT_EQ(ui->ChosenTweenBooster(), button);
    EXPECT_EQ(ui->FindBoosterPulse(button)->Owners, 2);
    // Gives up only the warning's share, taking the owners from 2 to 1; switching the hint off
    // then takes them to 0 and ends the pulse.
    ui->ResetAllBoosters();
    EXPECT_NE(ui->FindBoosterPulse(button), nullptr) << "the tutorial hint still holds it";
    ui->SetBoosterHintPulse(BoosterType::MagicBox, false);
    EXPECT_EQ(ui->FindBoosterPulse(button), nullptr);

    // A locked or hidden button takes no hint; the clean tutorial holds back the waiting hint.
    ui->SetBoosterHintPulse(BoosterType::PaintBrush, true);
    ui->SetBoosterHintPulse(BoosterType::Clean, true);
    EXPECT_EQ(ui->BoosterPulseCount(), 0u);
    auto* tutorial = platform::GameObject::Create("CleanTutorial")->AddComponent<BoosterCleanTutorial>();
    // The scissors are still open and visible, so without a running tutorial they would be chosen.
    // The current tutorial is static and is cleared again right after the call.
    TutorialBase::SetCurrentTutorial(tutorial);
    ui->PulseRandomUnlockedBooster();
    TutorialBase::SetCurrentTutorial(nullptr);
    EXPECT_EQ(ui->ChosenTweenBooster(), nullptr);
}

TEST_F(GameUIControllerTest, ButtonsIgnoreClicksWhileTheEndOfALevelLocksThem) {
    // The locked press has to come first: the placement stays set once a press has gone through,
    // and could not then show that a press was ignored.
    ui->isLockClick = true;
    ui->btnRemoveAds->UiButton()->Press();
    EXPECT_NE(Metricove::Data().IAPPlacement, IAPPlacement::ingame_icon);
    ui->isLockClick = false;
    ui->btnRemoveAds->UiButton()->Press();
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::ingame_icon);
}

// Every button of the play screen is a kit button: a tap sounds and vibrates before the screen
// answers, and the corner buttons shrink while pressed (the booster buttons keep their scale for
// the hint pulse and the row layout).
TEST_F(GameUIControllerTest, EveryHudButtonIsAKitButton) {
    SettingManager* audio = SettingManager::Find();
    // An audio manager is created only if none is found, and the tick below lets it start before
    // sounds are counted.
    if (!audio) audio = platform::GameObject::Create("Audio")->AddComponent<SettingManager>();
    engine->Tick();
    int tapped = 0;
    for (const auto& item : ui->boosterItems) {
        SCOPED_TRACE(item->gameObject().name());
        auto* kit = item->gameObject().GetComponent<KitButton>();
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->highlightMode, KitButton::ButtonHighlightMode::ActiveObject);
        // Hidden buttons are checked for their kit part and highlight mode but not pressed.
        if (!item->gameObject().activeInHierarchy()) continue;
        const size_t before = audio->PlayedSounds().size();
        item->buttonBooster->Press();
        // Comparing with the count before the press shows that one tap gives exactly one sound,
        // not merely that a sound was played.
        ASSERT_EQ(audio->PlayedSounds().size(), before + 1);
        EXPECT_EQ(audio->PlayedSounds().back(), EnumAudio::button);
        ++tapped;
    }
    EXPECT_GE(tapped, 3);

    platform::PointerEventData data;
    for (KitButton* corner : {ui->btnSetting.Get(), ui->btnRemoveAds.Get()}) {
        SCOPED_TRACE(corner->gameObject().name());
        // InitUI has not run in this test, so the visibility of the corner buttons is not settled;
        // they are shown by hand before the press.
        corner->gameObject().SetActive(true);
        EXPECT_EQ(corner->highlightMode, KitButton::ButtonHighlightMode::ScaleObject);
        corner->OnPointerDown(data);
        RunSeconds(0.2f);
        EXPECT_NEAR(corner->transform().localScale().x, 0.9f, 1e-5);
        corner->OnPointerUp(data);
        RunSeconds(0.2f);
        EXPECT_NEAR(corner->transform().localScale().x, 1.f, 1e-5);
    }
}

// ---------------------------------------------------------------- the booster bar

TEST_F(GameUIControllerTest, TheScreenHasOneBoosterButtonPerTypeSetUpAndLaidOutAtEachLevelBuild) {
    // The order matters: it is the template's order from left to right, and the spread row below
    // works out each position from the index.
    const std::vector<BoosterType> types{BoosterType::AddSlot, BoosterType::Clean, BoosterType::MagicBox,
                                         BoosterType::KnitPicker, BoosterType::PaintBrush};
    ASSERT_EQ(ui->boosterItems.size(), types.size());
    for (BoosterType type : types) ASSERT_NE(ui->FindBoosterItem(type), nullptr);
    // Read before the first InitUI, so this is the place given by the template, and later layouts
    // are compared with it.
    const platform::Vector2 scissorsAt = AnchoredOf(BoosterType::MagicBox);

    // Level 10, two hammers owned: the default switches show the classic three where the template
    // put them, with their states.
    GameData::Instance()->level = 10;
    GameData::Instance()->AddCount(BoosterType::AddSlot, 2, "test", "test");
    ui->InitUI(10, 30, false);
    BoosterItem* hammer = ui->FindBoosterItem(BoosterType::AddSlot);
    EXPECT_EQ(hammer->GetButtonState(), ButtonBoosterState::Noti);
    EXPECT_EQ(hammer->countText->text(), "2");
    EXPECT_EQ(ui->FindBoosterItem(BoosterType::Clean)->GetButtonState(), ButtonBoosterState::Plus);
    EXPECT_FALSE(ui->FindBoosterItem(BoosterType::KnitPicker)->gameObject().activeSelf());
    EXPECT_FALSE(ui->FindBoosterItem(BoosterType::PaintBrush)->gameObject().activeSelf());
    EXPECT_EQ(AnchoredOf(BoosterType::MagicBox), scissorsAt);

    // Every count change sets the shown buttons up again.
    GameData::Instance()->AddCount(BoosterType::AddSlot, -1, "use", "use_booster");
    // Neither InitUI nor a tick comes between the change and this check, so the count change
    // itself must refresh the button.
    EXPECT_EQ(hammer->countText->text(), "1");

    // Switched on remotely, the next level build shows all five spread over the row (no layout for
    // five: 220 apart, scaled 220 / 230), left to right in the template's order.
    engine->Store()->SetString("booster_config", R"({"knit_picker":true,"paint_brush":true})");
    ui->InitUI(11, 30, false);
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(types[i]));
        BoosterItem* item = ui->FindBoosterItem(types[i]);
        EXPECT_TRUE(item->gameObject().activeSelf());
        // The row is centred on the third button: index 0 gives 220 * (0 - 2) = -440, index 2
        // gives 0 and index 4 gives 440.
        EXPECT_NEAR(AnchoredOf(types[i]).x, 220.f * (static_cast<float>(i) - 2.f), 1e-3);
        EXPECT_FLOAT_EQ(AnchoredOf(types[i]).y, scissorsAt.y);
        EXPECT_NEAR(item->transform().localScale().x, 220.f / 230.f, 1e-5);
    }

    // Switched back, the classic row is the template's again.
    engine->Store()->SetString("booster_config", "{}");
    // The empty object names no switch, so both extra boosters fall back to their defaults. The
    // check is exact because positions and scale must be restored, not calculated back from the
    // spread row.
    ui->InitUI(12, 30, false);
    EXPECT_EQ(AnchoredOf(BoosterType::MagicBox), scissorsAt);
    EXPECT_EQ(hammer->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(GameUIControllerTest, TheRemoveAdsButtonMakesRoomForTheTemporaryBoxAndComesBack) {
    auto& rect = dynamic_cast<platform::RectTransform&>(ui->btnRemoveAds->transform());
    const platform::Vector2 rest = rect.anchoredPosition();
    ui->ShiftNoAdsForTempBox(35.f, 0.2f);
    RunSeconds(0.1f);
    // Halfway through the 0.2 s the button must lie strictly between rest and target, which rules
    // out a jump to either end. Downwards means a smaller y.
    EXPECT_LT(rect.anchoredPosition().y, rest.y);
    EXPECT_GT(rect.anchoredPosition().y, rest.y - 35.f);
    RunSeconds(0.15f);
    EXPECT_NEAR(rect.anchoredPosition().y, rest.y - 35.f, 1e-3);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, rest.x);

    // A second shift goes to the same place (from the remembered rest, not from where it is).
    ui->ShiftNoAdsForTempBox(35.f, 0.2f);
    RunSeconds(0.25f);
    // Were the shift added to the current position, the button would now be 70 below its rest, not
    // 35.
    EXPECT_NEAR(rect.anchoredPosition().y, rest.y - 35.f, 1e-3);
    ui->ResetNoAdsButtonPosition(0.2f);
    RunSeconds(0.25f);
    EXPECT_NEAR(rect.anchoredPosition().y, rest.y, 1e-3);
}

}  // namespace
