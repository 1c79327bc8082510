#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "gameplay/level/BarInfoController.h"
#include "gameplay/level/GameUIController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "gameplay/GameplayTestSupport.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::Vector3;

class GameUIControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A device store of the test's own: the no-ads flag and the remote values live there.
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        TempData::IsNightmareLevel = false;
        RuzIRE::SetIsNoAds(false);
        GameData::Install(GameData::CreateGameData());
        ui = GameUIController::BuildDefault();
    }
    void TearDown() override {
        TempData::IsNightmareLevel = false;
        RuzIRE::SetIsNoAds(false);
        Metricove::Data().IAPPlacement = {};
    }
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine->Tick();
    }
    // A booster button of the bar: its own object under the HUD's main group.
    platform::Transform* AddBooster(BoosterType type, bool unlocked, Vector3 scale = {1, 1, 1}) {
        auto* button = platform::GameObject::Create("Booster" + std::to_string(ui->boosterItems.size()),
                                                    &ui->canvasGroupBase->transform());
        button->transform().SetLocalScale(scale);
        ui->boosterItems.push_back(GameUIController::BoosterButton{type, &button->transform(), unlocked});
        return &button->transform();
    }

    platform::ScopedLogCapture log;
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameUIController* ui = nullptr;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Transform* button = AddBooster(BoosterType::AddSlot, true, {1.2f, 1.2f, 1});
        for (int i = 0; i < c.acquires; ++i) ui->AcquireBoosterPulse(button);
        // Into the breath: the scale leaves its base.
        for (int i = 0; i < 60 && button->localScale().x <= 1.2f; ++i) engine->Tick();
        EXPECT_GT(button->localScale().x, 1.2f);
        for (int i = 0; i < c.releases; ++i) ui->ReleaseBoosterPulse(button);
        EXPECT_EQ(ui->FindBoosterPulse(button) != nullptr, c.stillPulsing);
        if (!c.stillPulsing) {
            EXPECT_EQ(button->localScale(), Vector3(1.2f, 1.2f, 1)) << "the scale before the first request";
        } else {
            EXPECT_EQ(ui->FindBoosterPulse(button)->Owners, c.acquires - c.releases);
            while (ui->FindBoosterPulse(button)) ui->ReleaseBoosterPulse(button);
        }
    }
}

TEST_F(GameUIControllerTest, PulsingButtonsBreatheInStepBetweenOneAndOnePointZeroFiveEachSecond) {
    platform::Transform* a = AddBooster(BoosterType::AddSlot, true, {1, 1, 1});
    platform::Transform* b = AddBooster(BoosterType::Clean, true, {2, 2, 2});
    ui->AcquireBoosterPulse(a);
    ui->AcquireBoosterPulse(b);
    // Ticks until the engine time is at that fraction of a second (within half a frame).
    auto tickToFraction = [this](double fraction) {
        for (int i = 0; i < 120; ++i) {
            engine->Tick();
            const double t = platform::Time::timeAsDouble();
            if (std::fabs((t - std::floor(t)) - fraction) < 1.0 / 120) return;
        }
        FAIL() << "never reached " << fraction;
    };
    struct Sample {
        double fraction;
        float factor;
    };
    for (const Sample& s : std::vector<Sample>{{0.5, 1.05f}, {0.0, 1.0f}, {0.25, 1.025f}, {0.5, 1.05f}}) {
        SCOPED_TRACE(s.fraction);
        tickToFraction(s.fraction);
        EXPECT_NEAR(a->localScale().x, s.factor, 2e-3);
        EXPECT_NEAR(b->localScale().x, 2 * s.factor, 4e-3) << "in step, from its own base";
    }
}

TEST_F(GameUIControllerTest, ADestroyedPulsingButtonLeavesThePulseMapAtTheNextFrame) {
    platform::Transform* button = AddBooster(BoosterType::AddSlot, true);
    ui->AcquireBoosterPulse(button);
    platform::Object::Destroy(&button->gameObject());
    engine->Tick();
    engine->Tick();
    EXPECT_EQ(ui->BoosterPulseCount(), 0u);
}

TEST_F(GameUIControllerTest, InitUIShowsTheKeyGroupOnlyWithKeysAndOnlyTheTitleOfTheLevel) {
    ui->InitUI(12, 90, false);
    EXPECT_FALSE(ui->keyCollectContainer->activeSelf());
    EXPECT_EQ(ui->txtRuviRemain->barText->text(), "0 / 90");
    EXPECT_TRUE(ui->txtLevel->gameObject().activeSelf());
    EXPECT_FALSE(ui->txtLevelHard->gameObject().activeSelf());
    EXPECT_FALSE(ui->txtLevelVeryHard->gameObject().activeSelf());
    EXPECT_FALSE(ui->objNightmareTitle->activeSelf());
    for (LevelModeType mode : {LevelModeType::Normal, LevelModeType::Hard, LevelModeType::VeryHard})
        EXPECT_EQ(ui->TitleLocalization(mode)->Params()->GetParameterValue("PARAM_0"), "12");

    ui->InitUI(12, 90, true);
    EXPECT_TRUE(ui->keyCollectContainer->activeSelf());

    TempData::IsNightmareLevel = true;
    ui->sprRuviIconNightmare = "ruvi_icon_nightmare";
    ui->InitUI(12, 90, false);
    EXPECT_TRUE(ui->objNightmareTitle->activeSelf());
    EXPECT_FALSE(ui->txtLevel->gameObject().activeSelf());
    EXPECT_EQ(ui->imgRuviIcon->sprite(), "ruvi_icon_nightmare");
}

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
    EXPECT_FLOAT_EQ(ui->imgBlack->color().a, 0.f);
    RunSeconds(0.4f);
    EXPECT_NEAR(ui->imgBlack->color().a, 0.98f, 1e-3);
    RunSeconds(1.5f);  // 1.9 s: the dimmer has faded out (1.5 s delay + 0.3 s)
    EXPECT_FALSE(ui->imgBlack->gameObject().activeSelf());
    const Vector3 restAt = ui->transWarningHard->position();
    EXPECT_EQ(restAt, ui->transWarningHard->parent()->position()) << "the banner waits 2 s";
    RunSeconds(0.7f);  // 2.6 s: moved in 0.5 s after 2 s
    EXPECT_NEAR(ui->transWarningHard->position().y, ui->txtLevelHard->transform().position().y + 20, 1e-3);

    ui->ResetData();
    ui->PlayWarningVFX(LevelModeType::Normal);
    EXPECT_FALSE(ui->imgBlack->gameObject().activeSelf()) << "a normal level has no warning";
}

TEST_F(GameUIControllerTest, TheLoseWarningHidesAfterTwoSecondsAndThenPulsesAUsableClassicBooster) {
    platform::Transform* locked = AddBooster(BoosterType::Clean, false);
    platform::Transform* modern = AddBooster(BoosterType::PaintBrush, true);
    platform::Transform* usable = AddBooster(BoosterType::MagicBox, true);
    ui->PlayWarningLose(true);
    EXPECT_TRUE(ui->warningLose->gameObject().activeSelf());
    RunSeconds(1.9f);
    EXPECT_TRUE(ui->warningLose->gameObject().activeSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(ui->warningLose->gameObject().activeSelf());
    EXPECT_EQ(ui->ChosenTweenBooster(), usable);
    EXPECT_EQ(ui->FindBoosterPulse(locked), nullptr);
    EXPECT_EQ(ui->FindBoosterPulse(modern), nullptr);

    ui->PlayWarningLose(false);
    EXPECT_EQ(ui->ChosenTweenBooster(), nullptr);
    EXPECT_EQ(ui->FindBoosterPulse(usable), nullptr);
}

TEST_F(GameUIControllerTest, HintAndWarningPulsesOnOneButtonAreHeldApart) {
    platform::Transform* button = AddBooster(BoosterType::AddSlot, true);
    ui->SetBoosterHintPulse(BoosterType::AddSlot, true);
    ui->PulseRandomUnlockedBooster();
    ASSERT_EQ(ui->ChosenTweenBooster(), button);
    EXPECT_EQ(ui->FindBoosterPulse(button)->Owners, 2);
    ui->ResetAllBoosters();
    EXPECT_NE(ui->FindBoosterPulse(button), nullptr) << "the tutorial hint still holds it";
    ui->SetBoosterHintPulse(BoosterType::AddSlot, false);
    EXPECT_EQ(ui->FindBoosterPulse(button), nullptr);
}

TEST_F(GameUIControllerTest, ButtonsIgnoreClicksWhileTheEndOfALevelLocksThem) {
    ui->isLockClick = true;
    ui->btnRemoveAds->UiButton()->Press();
    EXPECT_NE(Metricove::Data().IAPPlacement, IAPPlacement::ingame_icon);
    ui->isLockClick = false;
    ui->btnRemoveAds->UiButton()->Press();
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::ingame_icon);
}

}  // namespace
