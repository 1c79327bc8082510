// The level scene's fitting and backdrop as the scene builder makes them, with a level loaded:
// the add-box bonus countdown under its box, the model camera backing off on narrow screens, the
// backdrop covering the play area camera's view behind the model, and the garland rope hanging over
// the play area.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/GameConst.h"
#include "gameplay/GameplayWiring.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level/LevelExitGate.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level_data/Rope2D.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/play_area/AddBoxTimeTag.h"
#include "gameplay/play_area/BackgroundScaler.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/CameraZAdjuster.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/widgets/ScaleRelativeY.h"

namespace {

using platform::DateTime;

platform::EngineOptions ClockedEngine() {
    platform::EngineOptions options;
    options.clockStart = DateTime::FromUnixTimeSeconds(1'700'000'000);
    return options;
}

class GameplaySceneFittingTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>(ClockedEngine());
        platform::Random::InitState(1);
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 6;
        GameplayScene::RegisterTemplates();
    }
    void TearDown() override {
        LevelExitGate::ResetForTests();
        platform::TouchGestures::SetGuiHitTest({});
        platform::Input::Reset();
        platform::Screen::SetSize(1080, 1920);
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
    }
    // The scene as its load builds it, its level loaded and the intro over.
    void BuildAndPlay() {
        {
            platform::ConstructionScope scope;
            GameplayScene::Build();
        }
        manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        // The level loads a frame after the scene starts; until then nothing blocks input.
        ASSERT_TRUE(engine->RunUntil(
            [this] { return manager->CurrentLevelHolder() && manager->CanInteractWithGame(); }, 60 * 30))
            << Errors();
    }
    // A new engine on a screen of that size, a new player at level 6, and the scene built and played.
    void BuildAndPlayOn(int width, int height) {
        engine.reset();
        engine = std::make_unique<platform::Engine>(ClockedEngine());
        platform::Screen::SetSize(width, height);
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 6;
        BuildAndPlay();
    }
    std::string Errors() {
        std::string text;
        for (const auto& entry : log->Entries())
            if (entry.type != platform::LogType::Log) text += entry.message + "\n";
        return text;
    }
    static platform::Camera* CameraNamed(const std::string& name) {
        for (platform::Camera* camera : platform::FindObjectsOfType<platform::Camera>())
            if (camera->gameObject().name() == name) return camera;
        return nullptr;
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
};

TEST_F(GameplaySceneFittingTest, TheBonusBoxShowsTheBonusCountdownUnderItUntilTheBonusEnds) {
    GameData::Instance()->_endAddBoxUnixTime = DateTime::UtcNow().ToUnixTimeSeconds() + 600;
    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    auto* tag = platform::FindObjectOfType<AddBoxTimeTag>();
    ASSERT_NE(tag, nullptr) << "the scene carries the tag";
    BoxManager* boxes = BoxManager::Instance();
    ASSERT_NE(boxes, nullptr);
    // The level-start bonus opened the first place shut at the start, and the tag belongs to it.
    const platform::Transform* place = boxes->spawnPoints[static_cast<size_t>(manager->boxUnlockStart)].point.Get();
    ASSERT_EQ(tag->boxAnchor.Get(), place);
    ASSERT_TRUE(engine->RunUntil([&] { return tag->content->activeSelf(); }, 60 * 5)) << "shown once the box is there";
    EXPECT_NE(place->gameObject().GetComponentInChildren<Box>(), nullptr);
    EXPECT_TRUE(tag->IsCounting());
    const std::string shown = tag->countdown->text();
    EXPECT_TRUE(shown.rfind("9:", 0) == 0 || shown == "10:00") << shown;

    // Drawn under its box as the play area's camera shows it.
    const platform::Vector3 boxOnScreen = manager->OrthoCam()->WorldToScreenPoint(place->position());
    const platform::Rect rect = platform::RectTransformUtility::ScreenRect(
        *tag->content->GetComponent<platform::RectTransform>(), nullptr);
    EXPECT_NEAR(rect.center().x, boxOnScreen.x, 2.f);
    EXPECT_LT(rect.center().y, boxOnScreen.y) << "under the box";

    // A minute later it reads a minute less; once the bonus is over it hides and stops counting.
    engine->RunSeconds(60.0);
    EXPECT_TRUE(tag->countdown->text().rfind("8:", 0) == 0) << tag->countdown->text();
    GameData::Instance()->_endAddBoxUnixTime = DateTime::UtcNow().ToUnixTimeSeconds();
    GameConst::InvokeChangeAddBoxBonusTime({});
    EXPECT_FALSE(tag->content->activeSelf());
    EXPECT_FALSE(tag->IsCounting());
}

TEST_F(GameplaySceneFittingTest, WithoutBonusTimeTheTagStaysHidden) {
    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    auto* tag = platform::FindObjectOfType<AddBoxTimeTag>();
    ASSERT_NE(tag, nullptr);
    engine->RunSeconds(2.0);
    EXPECT_FALSE(tag->content->activeSelf());
    EXPECT_FALSE(tag->IsCounting());
}

// The model camera's distance and the garland's height at a tall phone, a 9:16 phone and a tablet.
TEST_F(GameplaySceneFittingTest, TheModelCameraBacksOffOnNarrowScreensAndTheGarlandKeepsItsShareOfTheView) {
    struct Case {
        int width, height;
        float cameraZ;
    };
    const std::vector<Case> cases{{1080, 2400, -12.5f}, {1080, 1920, -10.f}, {1536, 2048, -10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_NO_FATAL_FAILURE(BuildAndPlayOn(c.width, c.height));
        platform::Camera* model = platform::Camera::main();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->GetComponent<CameraZAdjuster>(), nullptr);
        EXPECT_NEAR(model->transform().position().z, c.cameraZ, 1e-3);
        EXPECT_EQ(model->transform().position().x, 0.f);
        // The garland keeps its share of the play area's view, whatever size that camera takes
        // (wider than the scene's 6.5 on the tall phone).
        const platform::Camera* ortho = manager->OrthoCam();
        ASSERT_NE(ortho, nullptr);
        if (c.height * 9 > c.width * 16) {
            EXPECT_GT(ortho->orthographicSize(), 6.6f);
        }
        auto* height = platform::FindObjectOfType<ScaleRelativeY>();
        ASSERT_NE(height, nullptr);
        EXPECT_NEAR((height->transform().position().y - ortho->transform().position().y) / ortho->orthographicSize(),
                    0.86f, 1e-3);
    }
}

// The shipped backdrop (7.2 x 12.8 units) at a 9:16 phone, where it just fits the 13-unit-high
// view, and a 9:20 one, where the view is 16.25 units high and the backdrop overflows the sides.
TEST_F(GameplaySceneFittingTest, TheBackdropCoversThePlayAreaCameraViewAndIsDrawnBehindTheModel) {
    struct Case {
        int width, height;
        float scale;
    };
    const std::vector<Case> cases{{1080, 1920, 1.015625f}, {1080, 2400, 1.2695313f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_NO_FATAL_FAILURE(BuildAndPlayOn(c.width, c.height));
        const platform::Camera* ortho = manager->OrthoCam();
        ASSERT_NE(ortho, nullptr);
        auto* scaler = platform::FindObjectOfType<BackgroundScaler>();
        ASSERT_NE(scaler, nullptr) << Errors();
        EXPECT_EQ(scaler->backgroundCamera.Get(), ortho);
        const auto* sprite = scaler->GetComponent<platform::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->sprite(), nullptr);
        EXPECT_EQ(sprite->sprite()->texture(), "GameplayBackground");
        const platform::Vector3 scale = scaler->transform().localScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-4);
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, 1.f);
        // Centred on the view and covering it on both axes, fitting one of them.
        const platform::Vector3 at = scaler->transform().position(), eye = ortho->transform().position();
        EXPECT_NEAR(at.x, eye.x, 1e-4);
        EXPECT_NEAR(at.y, eye.y, 1e-4);
        const float halfHigh = ortho->orthographicSize(), halfWide = halfHigh * ortho->aspect();
        const platform::Vector3 half = sprite->bounds().extents;
        EXPECT_GE(half.x, halfWide - 1e-3f);
        EXPECT_GE(half.y, halfHigh - 1e-3f);
        EXPECT_TRUE(std::abs(half.x - halfWide) < 1e-3f || std::abs(half.y - halfHigh) < 1e-3f);

        // Drawn first, by a twin of the play area camera that sees only the backdrop; the model's
        // camera leaves the backdrop out and keeps its picture, clearing only depth.
        const platform::Camera* backdrop = CameraNamed("BackgroundCamera");
        ASSERT_NE(backdrop, nullptr);
        const platform::Camera* model = platform::Camera::main();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(backdrop->orthographic());
        EXPECT_EQ(backdrop->orthographicSize(), ortho->orthographicSize());
        EXPECT_EQ(backdrop->transform().position(), eye);
        EXPECT_LT(backdrop->depth(), model->depth());
        const int32_t layer = int32_t{1} << scaler->gameObject().layer();
        EXPECT_EQ(backdrop->cullingMask(), layer);
        EXPECT_EQ(model->cullingMask() & layer, 0);
        EXPECT_EQ(ortho->cullingMask() & layer, 0);
        EXPECT_EQ(model->clearFlags(), platform::CameraClearFlags::Depth);
        EXPECT_EQ(backdrop->clearFlags(), platform::CameraClearFlags::SolidColor);
    }
}

// Every level scene shows the same picture: the clean-up between levels keeps it loaded, so the
// next scene takes the same one instead of reading its file again.
TEST_F(GameplaySceneFittingTest, TheBackdropsPictureOutlastsTheCleanUpsBetweenLevels) {
    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    auto* scaler = platform::FindObjectOfType<BackgroundScaler>();
    ASSERT_NE(scaler, nullptr) << Errors();
    const platform::Sprite* picture = scaler->GetComponent<platform::SpriteRenderer>()->sprite();
    ASSERT_NE(picture, nullptr);
    const int32_t id = picture->GetInstanceID();  // no handle held: it would count as a use
    platform::Object::Destroy(&scaler->gameObject());
    engine->Tick();
    platform::Resources::UnloadUnusedAssets();
    const platform::Sprite* again = platform::Resources::Load<platform::Sprite>("Sprites/GameplayBackground");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), id);
}

TEST_F(GameplaySceneFittingTest, TheGarlandHangsFromBothEndsAndComesToRest) {
    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    auto* rope = platform::FindObjectOfType<Rope2D::Rope>();
    ASSERT_NE(rope, nullptr) << "the backdrop's rope";
    const auto& nodes = rope->GetNodes();
    ASSERT_GE(nodes.size(), 8u);
    EXPECT_EQ(nodes.front()->GetFixedType(), 2) << "pinned by a hinge";
    EXPECT_EQ(nodes.back()->GetFixedType(), 2);
    const float firstX = nodes.front()->transform().position().x;
    const float lastX = nodes.back()->transform().position().x;
    // It comes to rest as it hangs: still spanning the play area camera's view from edge to
    // edge, its middle below its ends and above the box row, its line drawn through every node
    // and seen by that camera, and no node simulated any more.
    engine->RunSeconds(3.5);
    for (const auto& node : nodes) EXPECT_FALSE(node->rb->isActiveAndEnabled());
    EXPECT_FALSE(rope->isActiveAndEnabled()) << "its line keeps the rested shape";
    const platform::Vector3 rested = nodes[nodes.size() / 2]->transform().position();
    engine->RunSeconds(1.0);
    EXPECT_EQ(nodes[nodes.size() / 2]->transform().position(), rested) << "at rest it stays";
    EXPECT_NEAR(nodes.front()->transform().position().x, firstX, 0.3f);
    EXPECT_NEAR(nodes.back()->transform().position().x, lastX, 0.3f);
    const platform::Camera* ortho = manager->OrthoCam();
    ASSERT_NE(ortho, nullptr);
    EXPECT_LT(ortho->WorldToViewportPoint(nodes.front()->transform().position()).x, 0.02f);
    EXPECT_GT(ortho->WorldToViewportPoint(nodes.back()->transform().position()).x, 0.98f);
    const float middleY = nodes[nodes.size() / 2]->transform().position().y;
    EXPECT_LT(middleY, nodes.front()->transform().position().y);
    const float rowTop = BoxManager::Instance()->boxContainerTransform->position().y + 0.25f;
    EXPECT_GT(middleY, rowTop) << "above the box row";
    EXPECT_EQ(rope->lr->positionCount(), static_cast<int>(nodes.size()));
    EXPECT_NE(ortho->cullingMask() & (int32_t{1} << rope->gameObject().layer()), 0);
}

}  // namespace
