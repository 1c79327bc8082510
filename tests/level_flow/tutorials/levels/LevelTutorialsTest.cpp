// The level tutorials (fill wool, preview layer, rotate camera, complete level, streak-assist
// introduction), the streak-assist information popup and the tutorial data the level scene ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/LevelGenerator.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/tutorials/PointerAnimationCallback.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "gameplay/tutorials/TutorialState.h"
#include "gameplay/tutorials/TutorialTargetMarker.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "level_flow/tutorials/levels/CompleteLevelTutorial.h"
#include "level_flow/tutorials/levels/FillWoolTutorial.h"
#include "level_flow/tutorials/levels/LevelTutorialScene.h"
#include "level_flow/tutorials/levels/PreviewLayerTutorial.h"
#include "level_flow/tutorials/levels/RotateCameraTutorial.h"
#include "events/streaks/streak_assist/StreakAssistInfoPopup.h"
#include "events/streaks/streak_assist/StreakAssistUnlockTutorial.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeName.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;

// Runs the level tutorials on a real engine, frame by frame, and checks the shared state they
// change. The fixture supplies an overlay, a pointer template and a self-turning model; a case
// adds marked pieces, starts a tutorial and then stands in for the player with bus messages,
// touches or a changed piece count. Progress is read back from the current tutorial, the tap gate
// in TutorialState, the visible pointers and the completion counter. Much of that state is static,
// so it has to be reset between cases. Two further tests do without the fixture: one reads the
// built tutorial data, the other plays the first level up to its first tap.
constexpr int kFramesPerSecond = 60;

// A level scene with the tutorial overlay, the hand-pointer template, a level manager whose model
// spins by itself, and a player record; pieces are added by the cases.
class LevelTutorialsTest : public ::testing::Test {
  protected:
    // Declared ahead of the other members, so it is constructed before them and destroyed after
    // them, and the wiring outlasts the engine.
    gameplay_test::ScopedGameplayWiring wiring;
    // Must also work on a used fixture, because the streak-assist case calls it again for each row
    // of its table. The completions counter is not reset here, so a case that repeats SetUp cannot
    // expect it to start from zero.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        // One engine at a time: a case table starts each case afresh.
        engine.reset();
        engine = std::make_unique<platform::Engine>(options);
        platform::Input::Reset();
        GameData::Install(GameData::CreateGameData());
        RuzIRE::ClearSentEvents();
        ui = TutorialUIManager::Build();
        LevelTutorialScene::RegisterTemplates();
        // The pointer is looked up by template name, so this has to follow RegisterTemplates.
        pointer = platform::Resources::Load<GameObject>(LevelTutorialScene::HandPointerTemplate);

        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject* level = GameObject::Create("Level");
        rotate = level->AddComponent<ModelDragRotate>();
        // Set before EnableAutoRotate, whose effect the cases read back from the ModelDragRotate
        // on this same object.
        manager->targetLevelTransform = &level->transform();
        manager->EnableAutoRotate(true);
        engine->Tick();
    }
    // Clears the static state that would otherwise reach the next case. The engine is not dropped
    // here: it goes with the fixture or at the next SetUp, so this can run twice in a row.
    void TearDown() override {
        TutorialState::Reset();
        TutorialBase::SetCurrentTutorial(nullptr);
        platform::Input::Reset();
        RuzIRE::ClearSentEvents();
        GameData::Install(nullptr);
    }

    // The piece is its own ancestor, so it stands as a whole piece and not as a part of another.
    // The default position at the origin is enough, because the fixture's cases report taps by
    // message and not by screen point.
    RuviPart* AddPiece(const std::string& name, platform::Vector3 at = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* part = go->AddComponent<RuviPart>();
        part->ancestor = part;
        return part;
    }
    // The category and the order decide whether a tutorial picks the piece and when: FillWool
    // pieces with orders 2, 0 and 1 are visited as 0, 1, 2.
    RuviPart* AddMarked(const std::string& name, MarkerCategory category, int32_t order) {
        RuviPart* part = AddPiece(name);
        auto* marker = part->gameObject().AddComponent<TutorialTargetMarker>();
        marker->category = category;
        marker->order = order;
        return part;
    }
    // Returns the tutorial wired to the pointer and the completion counter but not started. The
    // case calls StartTutorial itself, so it can check the targets or count listeners first.
    template <class T>
    T* AddTutorial() {
        T* tutorial = GameObject::Create(platform::TypeName<T>())->template AddComponent<T>();
        tutorial->pointerPrefab = pointer;
        tutorial->OnTutorialComplete.Add(onComplete);
        return tutorial;
    }
    // Searches everything sent since the last ClearSentEvents, so it tells that an event went out,
    // not when or how often.
    bool Sent(const std::string& event) const {
        const auto& sent = RuzIRE::SentFirebaseEvents();
        return std::find(sent.begin(), sent.end(), event) != sent.end();
    }
    bool OverlayShown() const { return ui->tutorialCanvas && ui->tutorialCanvas->activeSelf(); }
    // Counts pointers that are both switched on and alive, so a hidden or destroyed one left under
    // the container does not count. It looks at each pointer's own switch, so hiding the overlay
    // alone would not bring the number to zero.
    int ActivePointers() const {
        int n = 0;
        for (platform::Transform* child : ui->pointerContainer->children())
            n += child->gameObject().activeSelf() && child->gameObject().IsAlive();
        return n;
    }
    // Runs a single frame, so a check right after it sees what the press alone did, before any
    // release.
    void Press() {
        platform::Input::TouchDown(0, {40, 40});
        engine->RunFrames(1);
    }
    // Lifts finger 0, the one Press uses and the one cases put down before a tutorial starts, so
    // it also ends such an earlier touch.
    void Release() {
        platform::Input::TouchUp(0);
        engine->RunFrames(2);
    }
    // The cast drops a fraction of a frame, and the added frame makes up for it: 2 s gives 2 * 60
    // + 1 = 121 frames, just past the end of a two-second pause.
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * kFramesPerSecond) + 1); }

    // Declared before the engine, so the engine is destroyed while its data directory still
    // exists.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    TutorialUIManager* ui = nullptr;
    GameObject* pointer = nullptr;
    GameManager* manager = nullptr;
    ModelDragRotate* rotate = nullptr;
    int completions = 0;
    // Adds one for each completion reported, so an expected count of 1 also rules out a tutorial
    // that finishes twice.
    platform::Delegate<> onComplete{[this] { ++completions; }};
};

// ------------------------------------------------------------------ fill wool

TEST_F(LevelTutorialsTest, FillWoolGuidesOnlyTheMarkedPiecesInMarkerOrder) {
    // The pieces are created out of order on purpose: if the tutorial followed creation order, it
    // would begin with the piece whose order is 2.
    RuviPart* third = AddMarked("Third", MarkerCategory::FillWool, 2);
    RuviPart* first = AddMarked("First", MarkerCategory::FillWool, 0);
    RuviPart* second = AddMarked("Second", MarkerCategory::FillWool, 1);
    // Order 3 makes this the fourth FillWool piece, and the tutorial takes three, so it must be
    // left out.
    RuviPart* fourth = AddMarked("BeyondCount", MarkerCategory::FillWool, 3);
    // Order -1 would sort ahead of all the others, so this piece would come first if the category
    // were not checked.
    RuviPart* preview = AddMarked("Preview", MarkerCategory::PreviewLayer, -1);
    RuviPart* plain = AddPiece("Plain");
    auto* tutorial = AddTutorial<FillWoolTutorial>();
    EXPECT_EQ(tutorial->FindTargets(), (std::vector<RuviPart*>{first, second, third}));

    tutorial->StartTutorial();
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    EXPECT_TRUE(OverlayShown());
    // The pointer aims at one piece, so the model has to stop turning while the tutorial runs,
    // although the fixture switched the rotation on.
    EXPECT_FALSE(rotate->AllowAutoRotate());
    for (RuviPart* expected : {first, second, third}) {
        SCOPED_TRACE(expected->gameObject().name());
        // Gives the tutorial a frame to put its pointer on the next piece before the gate is
        // checked.
        engine->RunFrames(1);
        EXPECT_EQ(ActivePointers(), 1);
        // The gate passes the pointed piece only, and only a tap of it.
        for (RuviPart* part : {first, second, third, fourth, preview, plain})
            EXPECT_EQ(TutorialState::CanTap(part), part == expected) << part->gameObject().name();
        EXPECT_FALSE(TutorialState::CanHold(expected));
        // A message about another piece does not move the tutorial on.
        platform::Bus::Send(RuviClickedMessage{plain});
        engine->RunFrames(1);
        EXPECT_EQ(TutorialState::ExpectedPart(), expected);
        // The matching message ends the wait, and the next frame moves on to the following piece.
        // After the third there is none, so the loop leaves the tutorial in its closing pause.
        platform::Bus::Send(RuviClickedMessage{expected});
        engine->RunFrames(1);
    }

    // The end event goes out as soon as the last piece is tapped, before the pause. The pointer
    // goes then too, while the tutorial stays current until the pause is over.
    EXPECT_TRUE(Sent(FillWoolTutorial::EndEvent));
    EXPECT_EQ(ActivePointers(), 0);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);  // the 2 s pause before the end
    RunSeconds(FillWoolTutorial::EndDelay);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_FALSE(TutorialState::IsActive());
    EXPECT_TRUE(TutorialState::CanTap(plain));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(completions, 1);
    // The model turns again once the lesson ends: the rest of the level lies all round it.
    EXPECT_TRUE(rotate->AllowAutoRotate());
}

// With no targets there is no tap to wait for, so the tutorial goes straight to its closing pause.
// It still reports completion, so whatever waits for that is not held up.
TEST_F(LevelTutorialsTest, FillWoolWithoutMarkersOnlyShowsItsTextAndEndsAfterTwoSeconds) {
    AddPiece("Plain");
    auto* tutorial = AddTutorial<FillWoolTutorial>();
    tutorial->StartTutorial();
    // Still being current after a frame shows that the pause is kept and the text is not gone at
    // once.
    engine->RunFrames(1);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    RunSeconds(FillWoolTutorial::EndDelay);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_FALSE(TutorialState::IsActive());
    EXPECT_EQ(completions, 1);
}

// A destroyed piece can never be tapped, so the wait must also end when its piece disappears.
// Otherwise the tutorial would stay current and keep the gate closed to the other pieces.
TEST_F(LevelTutorialsTest, FillWoolDoesNotWaitForEverOnAPieceThatWentAway) {
    RuviPart* first = AddMarked("First", MarkerCategory::FillWool, 0);
    RuviPart* second = AddMarked("Second", MarkerCategory::FillWool, 1);
    auto* tutorial = AddTutorial<FillWoolTutorial>();
    tutorial->StartTutorial();
    engine->RunFrames(1);
    platform::Object::Destroy(&first->gameObject());
    // Two frames leave room for the destroy to take effect and for the tutorial to step on to the
    // second piece.
    engine->RunFrames(2);
    EXPECT_EQ(TutorialState::ExpectedPart(), second);
    platform::Bus::Send(RuviClickedMessage{second});
    // No frame runs between the tap and this wait, so the extra 0.1 s covers the step that notices
    // the tap before the pause begins.
    RunSeconds(FillWoolTutorial::EndDelay + 0.1f);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(LevelTutorialsTest, FillWoolStartsOverOnARetryWithoutLeftovers) {
    RuviPart* first = AddMarked("First", MarkerCategory::FillWool, 0);
    RuviPart* second = AddMarked("Second", MarkerCategory::FillWool, 1);
    auto* tutorial = AddTutorial<FillWoolTutorial>();
    // Taken before the first start, so the later check for one more than this shows that the
    // second start dropped the first run's listener and did not add another.
    const size_t listeners = platform::Bus::ListenerCount<RuviClickedMessage>();
    tutorial->StartTutorial();
    // Sent before any frame has run, so StartTutorial itself must already be listening. If it
    // subscribed a frame later, this tap would be lost.
    platform::Bus::Send(RuviClickedMessage{first});
    engine->RunFrames(1);
    ASSERT_EQ(TutorialState::ExpectedPart(), second);

    // The level starts again: the run under way gives way to a new one from the first piece.
    tutorial->StartTutorial();
    engine->RunFrames(1);
    EXPECT_EQ(TutorialState::ExpectedPart(), first);
    // A pointer left from the first run would make this 2.
    EXPECT_EQ(ActivePointers(), 1);
    EXPECT_EQ(platform::Bus::ListenerCount<RuviClickedMessage>(), listeners + 1);
    platform::Bus::Send(RuviClickedMessage{first});
    engine->RunFrames(1);
    EXPECT_EQ(TutorialState::ExpectedPart(), second);
    EXPECT_EQ(ActivePointers(), 1);
}

// ------------------------------------------------------------------ preview layer

TEST_F(LevelTutorialsTest, PreviewEndsOnAFreshPressAndReleaseAnywhere) {
    // The preview tutorial accepts FillWool markers too and takes the lowest order: the target's 1
    // wins over this 5, although this piece was added first.
    AddMarked("Later", MarkerCategory::FillWool, 5);
    RuviPart* target = AddMarked("Target", MarkerCategory::FillWool, 1);
    RuviPart* other = AddPiece("Other");
    // A finger already down when the tutorial starts does not count.
    platform::Input::TouchDown(0, {40, 40});
    engine->RunFrames(1);

    auto* tutorial = AddTutorial<PreviewLayerTutorial>();
    tutorial->StartTutorial();
    // No frame has run since the start, so the pointer callback and its target are set up inside
    // StartTutorial.
    ASSERT_NE(tutorial->cb.Get(), nullptr);
    EXPECT_EQ(tutorial->cb->targetPart.Get(), target);
    EXPECT_FALSE(tutorial->cb->disable);
    EXPECT_EQ(ActivePointers(), 1);
    // Ruvi input stays free.
    EXPECT_TRUE(TutorialState::CanTap(other));
    EXPECT_TRUE(TutorialState::CanHold(other));

    // Another piece's hold changes nothing; the target's hides the pointer and stops its animation.
    platform::Bus::Send(RuviStartHoldMessage{other});
    EXPECT_EQ(ActivePointers(), 1);
    // The hold only clears the pointer out of the way. The tutorial stays current and still needs
    // a new press and its release.
    platform::Bus::Send(RuviStartHoldMessage{target});
    EXPECT_TRUE(tutorial->cb->disable);
    EXPECT_EQ(ActivePointers(), 0);

    engine->RunFrames(3);
    Release();  // the old finger leaves
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    // The finger was up for two frames before this, so this press is a fresh one, and the frames
    // that follow show that a press alone does not end the tutorial.
    Press();
    engine->RunFrames(3);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);  // it waits for the release
    Release();
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_TRUE(Sent(PreviewLayerTutorial::EndEvent));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(completions, 1);
}

// With nothing to point at, the tutorial ends inside StartTutorial, without a single frame run. It
// reports completion so that play goes on, but it does not send its end event, because the player
// was shown nothing.
TEST_F(LevelTutorialsTest, PreviewWithoutAMarkerStillFinishesAndLeavesNothingBehind) {
    AddPiece("Plain");
    platform::ScopedLogCapture log;
    auto* tutorial = AddTutorial<PreviewLayerTutorial>();
    tutorial->StartTutorial();
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(ActivePointers(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[PreviewLayerTutorial] no TutorialTargetMarker"));
    EXPECT_FALSE(Sent(PreviewLayerTutorial::EndEvent));
}

// ------------------------------------------------------------------ rotate camera, complete level

TEST_F(LevelTutorialsTest, RotateEndsOnTheNextFreshPressAndTurnsAutoRotationBackOn) {
    // The fixture switched rotation on, so it is turned off first. Otherwise the check at the end
    // would pass even if the tutorial never touched it.
    manager->EnableAutoRotate(false);
    platform::Input::TouchDown(0, {40, 40});
    engine->RunFrames(1);
    auto* tutorial = AddTutorial<RotateCameraTutorial>();
    tutorial->StartTutorial();
    engine->RunFrames(5);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    Release();
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    // Press runs one frame and lifts nothing, so the tutorial ends on the press itself, unlike the
    // preview tutorial, which waits for the release.
    Press();
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_TRUE(rotate->AllowAutoRotate());
    EXPECT_TRUE(Sent(RotateCameraTutorial::EndEvent));
    EXPECT_EQ(completions, 1);
}

// The tutorial follows the manager's count of remaining pieces and needs no message or touch. One
// left is not enough, even after a full second; at zero it ends within a frame.
TEST_F(LevelTutorialsTest, CompleteLevelEndsOnlyWhenNoPieceIsLeftOnTheModel) {
    manager->countRuviRemain = 2;
    auto* tutorial = AddTutorial<CompleteLevelTutorial>();
    tutorial->StartTutorial();
    manager->countRuviRemain = 1;
    RunSeconds(1);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    EXPECT_TRUE(OverlayShown());
    manager->countRuviRemain = 0;
    engine->RunFrames(1);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_EQ(completions, 1);
}

// ------------------------------------------------------------------ streak assist

TEST_F(LevelTutorialsTest, StreakAssistIntroRunsOnceAndOnlyWithATarget) {
    // The popupOpens field also picks the rows in which the tutorial really runs. Without a target
    // the flag stays false, so the introduction is not used up and can still be shown later.
    struct Case {
        const char* what;
        bool seen;
        bool withTarget;
        bool popupOpens;
        bool recordedAfter;
    };
    const std::vector<Case> cases{
        {"already seen", true, true, false, true},
        {"no target", false, false, false, false},
        {"the button is tapped", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp once for this test, and each row calls it again
        // to get a new engine and record. TearDown therefore also runs once more after the last
        // row.
        SetUp();
        platform::ScopedLogCapture log;
        // Has to follow SetUp, which installs a new player record and would drop the flag.
        GameData::Instance()->SetHasSeenStreakAssistIntro(c.seen);
        auto* tutorial = AddTutorial<StreakAssistUnlockTutorial>();
        platform::Button* button = nullptr;
        if (c.withTarget) {
            GameObject* canvas = GameObject::CreateWith<platform::RectTransform>("Hud");
            button = UiTemplate::ButtonChild(*canvas, "BtnStreakAssist");
            // Hidden at first, so the later checks prove that the tutorial itself shows the button
            // and hides it again after the tap.
            button->gameObject().SetActive(false);
            tutorial->explicitTargetRect = UiTemplate::RectOf(button->gameObject());
        }
        RuviPart* piece = AddPiece("Piece");
        tutorial->StartTutorial();
        engine->RunFrames(1);
        if (c.popupOpens) {
            // While it points at the button, every piece is refused and the interface is held back.
            EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
            EXPECT_FALSE(TutorialState::CanTap(piece));
            EXPECT_TRUE(ui->IsInputBlocked());
            EXPECT_TRUE(button->gameObject().activeSelf());
            button->onClick.Invoke();
            engine->RunFrames(2);
            EXPECT_FALSE(button->gameObject().activeSelf());
            EXPECT_FALSE(ui->IsInputBlocked());
            EXPECT_TRUE(TutorialState::CanTap(piece));
        }
        EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
        EXPECT_EQ(GameData::Instance()->HasSeenStreakAssistIntro(), c.recordedAfter);
        StreakAssistInfoPopup* popup = FrameManager::Instance()->CheckShowingFrame<StreakAssistInfoPopup>();
        EXPECT_EQ(popup != nullptr, c.popupOpens);
        // The warning is tied to the missing target alone: the row already seen opens no popup
        // either, but it has a target and must stay quiet.
        EXPECT_EQ(log->Contains(platform::LogType::Warning,
                                "[StreakAssistUnlockTutorial] Cannot find target for Streak Assist tutorial"),
                  !c.withTarget);
        TearDown();
    }
}

// Strategies 0 and 2 lie on either side of 1, so a comparison such as "1 or more" in place of
// equality would fail one of the rows.
TEST_F(LevelTutorialsTest, InfoPopupPlaysSetOneOnlyForStrategyOne) {
    struct Case {
        int32_t strategy;
        const char* animation;
    };
    StreakAssistInfoPopup::RegisterTemplates();
    for (const Case& c : {Case{1, "Set1"}, Case{0, "Set2"}, Case{2, "Set2"}}) {
        SCOPED_TRACE(c.strategy);
        // The strategy is supplied in Push's set-up callback, so the popup has it before it picks
        // its animation. The inner lambda copies the number and does not refer to the loop
        // variable.
        auto* popup = FrameManager::Instance()->Push<StreakAssistInfoPopup>([&c](StreakAssistInfoPopup* p) {
            p->currentStrategyId = [strategy = c.strategy] { return strategy; };
        });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->animationName, c.animation);
        platform::SkeletonGraphic* graphic = popup->skeletonGraphic.Get();
        ASSERT_TRUE(graphic && graphic->IsValid());
        auto entry = graphic->animationState()->GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        // The name checked above is only the popup's choice; the entry on track 0 shows that this
        // animation is really the one playing.
        EXPECT_EQ(entry->animation()->name(), c.animation);
        EXPECT_FALSE(entry->loop());
        // Either button closes it.
        popup->btnOke->onClick.Invoke();
        engine->RunFrames(30);
        EXPECT_FALSE(popup->gameObject().activeSelf());
    }
}

// ------------------------------------------------------------------ the shipped scene data

TEST(LevelTutorialSceneTest, TheFirstLevelsCarryTheirStepsAndMarkers) {
    platform::Engine engine;
    LevelTemplates::Register();
    auto* controller = GameObject::Create("Tutorials")->AddComponent<TutorialSequenceController>();
    LevelTutorialScene::Build(*controller);
    // Flattened to pairs so that one comparison covers the levels, the types and their order.
    // Level 1 has two steps, with fill wool ahead of complete level.
    std::vector<std::pair<int32_t, std::string>> steps;
    for (const TutorialStepEntry& step : controller->steps) {
        ASSERT_NE(step.controller.Get(), nullptr);
        EXPECT_EQ(step.triggerType, TutorialTrigger::OnLevelStart);
        EXPECT_NE(step.controller->pointerPrefab.Get(), nullptr);
        steps.emplace_back(step.levelIndex, step.controller->TypeNameOf());
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int32_t, std::string>>{{1, "FillWoolTutorial"},
                                                                    {1, "CompleteLevelTutorial"},
                                                                    {2, "PreviewLayerTutorial"},
                                                                    {4, "RotateCameraTutorial"}}));

    // The fill-wool level marks one whole box of one colour; the preview level a stacked piece.
    auto markersOf = [](int32_t level) {
        // Includes inactive pieces, so a marked piece that starts hidden is still counted. A
        // missing template records a failure and gives an empty list, so the checks after it do
        // not use a null root.
        std::vector<TutorialTargetMarker*> markers;
        GameObject* root = platform::Resources::Load<GameObject>(LevelTemplates::Prefix + std::to_string(level));
        EXPECT_NE(root, nullptr) << level;
        if (root)
            for (RuviPart* part : root->GetComponentsInChildren<RuviPart>(true))
                if (auto* marker = part->GetComponent<TutorialTargetMarker>()) markers.push_back(marker);
        return markers;
    };
    const auto fill = markersOf(LevelTutorialScene::FillWoolLevel);
    ASSERT_EQ(fill.size(), static_cast<size_t>(LevelGenerator::FillWoolMarkerCount));
    std::vector<int32_t> orders;
    for (TutorialTargetMarker* marker : fill) {
        EXPECT_EQ(marker->category, MarkerCategory::FillWool);
        EXPECT_EQ(marker->GetComponent<RuviPart>()->initColor, fill[0]->GetComponent<RuviPart>()->initColor);
        orders.push_back(marker->order);
    }
    // Markers come in the order of the template's pieces, not by their own order. Once sorted, an
    // exact 0, 1, 2 rules out both gaps and duplicates.
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int32_t>{0, 1, 2}));
    const auto preview = markersOf(LevelTutorialScene::PreviewLevel);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0]->category, MarkerCategory::PreviewLayer);
    // The preview shows what lies beneath a piece, so the marked one must have at least one inner
    // layer.
    EXPECT_GT(preview[0]->GetComponent<RuviPart>()->totalInnerCount, 0);
    EXPECT_TRUE(markersOf(LevelTutorialScene::RotateLevel).empty());
}

// The first level as the game plays it: the scene's steps start the fill-wool tutorial after the
// intro, it points at the template's first marked piece, and a real tap on that piece takes it
// into an open box of its colour.
TEST(LevelTutorialSceneTest, TheFirstLevelStartsFillWoolOnItsMarkedPieces) {
    gameplay_test::ScopedGameplayWiring wiring;
    test::TempDir dir;
    platform::Input::Reset();
    platform::EngineOptions options;
    options.dataDir = dir.path();
    // Held by pointer so that the end of the test can drop the engine at a chosen moment, before
    // the player record is removed.
    auto engine = std::make_unique<platform::Engine>(options);
    LevelTemplates::Register();
    LevelExitGate::ResetForTests();
    TempData::IsNightmareLevel = false;
    GameData::Install(GameData::CreateGameData());
    // Set before the scene is built, so that the level it starts is the one with the fill-wool
    // step.
    GameData::Instance()->level = LevelTutorialScene::FillWoolLevel;
    GameplayScene::RegisterTemplates();
    {
        // Objects built inside this scope wake only when it closes, so no part of the scene runs
        // while others are still missing.
        platform::ConstructionScope scope;
        GameplayScene::Build();
    }
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Stops as soon as a tutorial starts and gives up after 60 * 30 = 1800 frames, which is 30 s
    // of play.
    ASSERT_TRUE(engine->RunUntil([] { return TutorialBase::CurrentTutorial() != nullptr; }, 60 * 30));
    auto* fill = dynamic_cast<FillWoolTutorial*>(TutorialBase::CurrentTutorial());
    ASSERT_NE(fill, nullptr);
    // The overlay built with the scene is found and stays shown for the tutorial, though a scene
    // under construction wakes its objects only afterwards and the hidden canvas wakes on its show.
    TutorialUIManager* overlay = TutorialUIManager::Instance();
    ASSERT_NE(overlay, nullptr);
    engine->RunFrames(2);
    ASSERT_TRUE(overlay->tutorialCanvas);
    EXPECT_TRUE(overlay->tutorialCanvas->activeInHierarchy());
    RuviPart* expected = TutorialState::ExpectedPart();
    ASSERT_NE(expected, nullptr);
    const TutorialTargetMarker* marker = expected->GetComponent<TutorialTargetMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->order, 0);

    // A tap can only take the piece if a box of its colour is open, so this is checked first to
    // tell a bad level layout from a tap that failed.
    bool boxOfItsColour = false;
    if (BoxManager* boxes = manager->boxManager.Get())
        for (Box* box : boxes->GetOpenBoxes()) boxOfItsColour = boxOfItsColour || box->boxColor == expected->initColor;
    EXPECT_TRUE(boxOfItsColour) << "the marked colour has an open box at the start";

    engine->RunFrames(30);
    const std::optional<platform::Vector2> at = AutoPlayer::ScreenPointOf(*expected);
    ASSERT_TRUE(at) << "the marked piece faces the camera";
    // Down and up are given with no frame between them, so the touch cannot last long enough to
    // count as a hold.
    platform::Input::TouchDown(0, *at);
    platform::Input::TouchUp(0);
    engine->RunFrames(3);
    // After three frames the piece may still be dissolving or may already be switched off; either
    // shows that the tap took it.
    EXPECT_TRUE(expected->IsDissolving() || !expected->isActiveAndEnabled());
    EXPECT_NE(TutorialState::ExpectedPart(), expected);

    // There is no fixture here to clean up, so the static state is put back by hand for the tests
    // that follow.
    TutorialState::Reset();
    TutorialBase::SetCurrentTutorial(nullptr);
    LevelExitGate::ResetForTests();
    TempData::IsGameplayClicked = false;  // set by the tap: the level's first one happened
    platform::TouchGestures::SetGuiHitTest({});
    platform::Input::Reset();
    engine.reset();
    GameData::Install(nullptr);
}

}  // namespace
