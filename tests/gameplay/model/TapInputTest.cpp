#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/RuviInputRouter.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/WorldTapInput.h"
#include "level_flow/boosters/BoosterManager.h"
#include "gameplay/tutorials/TutorialState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace {

using platform::Vector2;
using platform::Vector3;

// The middle of the screen, where the model camera of the rig looks at the origin.
Vector2 Centre() {
    return {platform::Screen::width() / 2.f, platform::Screen::height() / 2.f};
}
// A point beside the pieces, on no collider.
constexpr Vector2 kAside{40, 40};

// The level scene's input rig with a level manager that takes input, the booster manager, a piece
// at the origin (in front of the camera) and a world button; every world tap is recorded.
class LevelInputTest : public ::testing::Test {
  public:
    gameplay_test::ScopedGameplayWiring wiring;
    // Public: the case tables arrange the fixture from outside.
    void SetUp() override {
        // A fresh engine each time: a case starts from an empty scene.
        engine.reset();
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>();
        engine->Tick();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        boosters = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        rig = GameplayInput::Build();
        piece = AddPiece("Piece", {0, 0, 0});
        other = AddPiece("Other", {3, 0, 0});

        auto* button = platform::GameObject::Create("Button");
        button->SetLayer(GameplayInput::WorldButtonLayer);
        button->transform().SetPosition({0, -3, 0});
        button->AddComponent<platform::BoxCollider>();
        buttonCollider = button->GetComponent<platform::Collider>();
        WorldTapInput::OnWorldTap.Add(onWorldTap);
    }
    void TearDown() override {
        WorldTapInput::OnWorldTap.Remove(onWorldTap);
        platform::TouchGestures::SetGuiHitTest({});
        TutorialState::Reset();
        TempData::IsGameplayClicked = false;
        platform::Input::Reset();
        worldTaps.clear();
    }

    RuviPart* AddPiece(const std::string& name, Vector3 at) {
        auto* go = platform::GameObject::Create(name);
        go->SetLayer(LevelTemplates::PieceLayer);
        go->transform().SetPosition(at);
        go->AddComponent<platform::BoxCollider>();
        auto* part = go->AddComponent<RuviPart>();
        part->ancestor = part;
        return part;
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = rig.camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A quick tap: down in the next frame, up and tap in the one after.
    void Tap(Vector2 at, int finger = 0) {
        platform::Input::TouchDown(finger, at);
        platform::Input::TouchUp(finger);
        engine->RunFrames(2);
    }

    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    BoosterManager* boosters = nullptr;
    GameplayInput::Rig rig;
    RuviPart* piece = nullptr;
    RuviPart* other = nullptr;
    platform::Collider* buttonCollider = nullptr;
    std::vector<platform::Collider*> worldTaps;
    platform::Delegate<const platform::RaycastHit&> onWorldTap{
        [this](const platform::RaycastHit& hit) { worldTaps.push_back(hit.collider); }};
};

// Each case changes one thing about the level or the screen before a finger taps the piece (and,
// on a second run, the world button).
struct GateCase {
    const char* name;
    std::function<void(LevelInputTest&)> arrange;
    bool pieceTaken;
    bool buttonTaken;
};

TEST_F(LevelInputTest, TapsReachPiecesAndWorldButtonsOnlyThroughTheirGates) {
    const std::vector<GateCase> cases{
        {"nothing in the way", [](LevelInputTest&) {}, true, true},
        {"a second touch on the screen",
         [](LevelInputTest& t) {
             platform::Input::TouchDown(1, kAside);
             t.engine->RunFrames(1);
         },
         false, true},
        {"over the user interface",
         [](LevelInputTest&) { platform::TouchGestures::SetGuiHitTest([](Vector2) { return true; }); }, false,
         false},
        {"the level takes no input", [](LevelInputTest& t) { t.manager->isGameOver = true; }, false, false},
        {"the intro plays", [](LevelInputTest& t) { t.manager->isAnimatingStartLevel = true; }, false, false},
        {"a booster locks the model", [](LevelInputTest& t) { t.boosters->isLockByUsingBooster = true; }, false,
         false},
        {"the tutorial waits for another piece",
         [](LevelInputTest& t) { TutorialState::Expect(t.other, TutorialState::InteractionMode::Tap); }, false,
         true},
        {"the tutorial waits for a hold on this piece",
         [](LevelInputTest& t) { TutorialState::Expect(t.piece, TutorialState::InteractionMode::Hold); }, false,
         true},
        {"the tutorial waits for a tap on this piece",
         [](LevelInputTest& t) { TutorialState::Expect(t.piece, TutorialState::InteractionMode::Tap); }, true,
         true},
        {"another collider hides the piece",
         [](LevelInputTest&) {
             auto* core = platform::GameObject::Create("Core");
             core->SetLayer(LevelTemplates::PieceLayer);
             core->transform().SetPosition({0, 0, -2});
             core->AddComponent<platform::BoxCollider>();
         },
         false, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange(*this);
        Tap(Centre());
        EXPECT_EQ(piece->IsDissolving(), c.pieceTaken);
        EXPECT_FALSE(other->IsDissolving());

        TearDown();
        SetUp();
        c.arrange(*this);
        Tap(ScreenOf({0, -3, 0}));
        EXPECT_EQ(worldTaps == std::vector<platform::Collider*>{buttonCollider}, c.buttonTaken);
    }
}

// One tap does one thing: where a world button and a piece lie on the same ray (the waiting
// row's plus drawn over a piece of a turned model), the nearer one takes the tap.
TEST_F(LevelInputTest, APieceAndAWorldButtonOnOneRayTheNearerTakesTheTap) {
    struct Case {
        const char* name;
        float buttonZ;  // the camera looks along +z at the piece at the origin
        bool pieceTaken;
    };
    for (const Case& c : {Case{"the button in front", -2.f, false}, Case{"the button behind", 2.f, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        buttonCollider->transform().SetPosition({0, 0, c.buttonZ});
        Tap(Centre());
        EXPECT_EQ(piece->IsDissolving(), c.pieceTaken);
        EXPECT_EQ(worldTaps.empty(), c.pieceTaken);
        if (!c.pieceTaken) EXPECT_EQ(worldTaps, std::vector<platform::Collider*>{buttonCollider});
    }
}

TEST_F(LevelInputTest, AMouseClickTapsLikeAFinger) {
    platform::Input::MouseDown(0, Centre());
    platform::Input::MouseUp(0);
    engine->RunFrames(2);
    EXPECT_TRUE(piece->IsDissolving());
}

TEST_F(LevelInputTest, AHoldEndsWithItsOwnFingerWhateverHappensMeanwhile) {
    RuviInputRouter* router = rig.router;
    platform::Input::TouchDown(0, Centre());
    engine->RunFrames(1);
    ASSERT_EQ(router->HoldingPart(), piece);
    engine->RunFrames(30);  // past the hold threshold: the preview shows
    EXPECT_TRUE(piece->isHolding);

    // Another finger comes and goes: the hold is not its own.
    platform::Input::TouchDown(1, kAside);
    engine->RunFrames(1);
    platform::Input::TouchUp(1);
    engine->RunFrames(1);
    EXPECT_EQ(router->HoldingPart(), piece);
    EXPECT_TRUE(piece->isHolding);

    // The level shuts its input, and the hold still ends with its finger.
    manager->isGameOver = true;
    platform::Input::TouchUp(0);
    engine->RunFrames(1);
    EXPECT_EQ(router->HoldingPart(), nullptr);
    EXPECT_FALSE(piece->isHolding);
}

TEST_F(LevelInputTest, AHoldNeedsTheTutorialsLeaveAndTheLevelsGate) {
    struct Case {
        const char* name;
        std::function<void(LevelInputTest&)> arrange;
        bool holds;
    };
    const std::vector<Case> cases{
        {"a hold expected on this piece",
         [](LevelInputTest& t) { TutorialState::Expect(t.piece, TutorialState::InteractionMode::Hold); }, true},
        {"a tap expected on this piece",
         [](LevelInputTest& t) { TutorialState::Expect(t.piece, TutorialState::InteractionMode::Tap); }, false},
        {"a booster locks the model", [](LevelInputTest& t) { t.boosters->isLockByUsingBooster = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange(*this);
        platform::Input::TouchDown(0, Centre());
        engine->RunFrames(1);
        EXPECT_EQ(rig.router->HoldingPart() == piece, c.holds);
    }
}

}  // namespace
