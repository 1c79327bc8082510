/*
 * Checks the switches of two A/B tests, one that hides or moves parts of the gameplay screen and
 * one that swaps the first level's template, together with the loader that puts a template under a
 * parent. Each test starts a real engine on a temporary folder and a new player record at level 1,
 * places a manager and components in the scene, then sets a level and calls the level hooks by
 * hand. The components look at the switch when they are enabled, so the manager has to be placed
 * before them. The hooks and the record are static, and TearDown clears the record and the
 * level-path listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/events/CommonHook.h"
#include "framework/events/LoadLevelHook.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "remote_config/GameplayOptionUtils.h"
#include "remote_config/LevelOneABTestManager.h"
#include "remote_config/RemovePreviewABTestComponents.h"
#include "remote_config/RemovePreviewABTestManager.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class ABTestSwitchesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        // A temporary folder keeps the engine's files apart from those of other runs.
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        SetLevel(1);
    }
    void TearDown() override {
        // The engine goes first, so the record is still installed while the engine shuts down.
        // Clearing the hook then drops listeners that a test registered and left there.
        engine.reset();
        GameData::Install(nullptr);
        LoadLevelHook::Clear();
    }

    static void SetLevel(int32_t level) { GameData::Instance()->level = level; }

    // A switched manager in the scene, as the scene file places it.
    template <class Manager>
    static Manager* PlaceManager(bool on) {
        // The template keyword is needed because the type of the call depends on Manager.
        // EnableSystem comes after the component is added, so turning the switch on later takes
        // the same path as in a running game.
        auto* manager = GameObject::Create(platform::TypeName<Manager>())->template AddComponent<Manager>();
        manager->EnableSystem(on);
        return manager;
    }

    // A component whose references are set before it wakes, as a scene sets them.
    template <class Component, class Setup>
    static Component* PlaceComponent(Setup setup) {
        auto* host = GameObject::Create("host");
        // While its host is inactive, a new component does not wake. Without this step it would be
        // enabled before setup had filled its references; activating the host at the end wakes it
        // with everything in place.
        host->SetActive(false);
        auto* component = host->AddComponent<Component>();
        setup(*component);
        host->SetActive(true);
        return component;
    }

    // Declared before the engine, so the folder is still there when the engine is destroyed.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ABTestSwitchesTest, RemovePreviewSwitchIsReadWithoutCreatingTheManager) {
    EXPECT_FALSE(RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled());
    // The question asked above must leave the scene as it was: with no manager the answer is
    // simply off, and none is created to give it.
    EXPECT_EQ(platform::FindObjectOfType<RemovePreviewABTestManager>(), nullptr);

    auto* manager = PlaceManager<RemovePreviewABTestManager>(false);
    EXPECT_FALSE(RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled());
    manager->EnableSystem(true);
    EXPECT_TRUE(RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled());
    // A manager to which nothing but the switch was applied must already hold these two offsets.
    EXPECT_FLOAT_EQ(manager->BoxOffsetPercent(), 0.518f);
    EXPECT_FLOAT_EQ(manager->WaitingOffsetPercent(), 0.85f);
}

// Shown from level 3 (boosters) and level 5 (coins, settings), applied at enable and again at
// every level start.
TEST_F(ABTestSwitchesTest, WidgetsShowFromTheirLevelsWhileTheTestIsOn) {
    PlaceManager<RemovePreviewABTestManager>(true);
    auto* boosters = GameObject::Create("boosters");
    auto* coin = GameObject::Create("coin");
    auto* settings = GameObject::Create("settings");
    // Level 2 lies below both limits, so the widgets are hidden as soon as the components are
    // enabled, before a level start is announced.
    SetLevel(2);
    PlaceComponent<HideBoosterButton>([&](HideBoosterButton& c) { c.boosterContainer = boosters; });
    PlaceComponent<HideCoinAndSettings>([&](HideCoinAndSettings& c) {
        c.coinDisplayObject = coin;
        c.settingsButtonObject = settings;
    });
    EXPECT_FALSE(boosters->activeSelf());
    EXPECT_FALSE(coin->activeSelf());

    struct Case {
        int32_t level;
        bool boosters, coinAndSettings;
    };
    // The last case drops from level 5 back to 1, which shows that a level start also hides
    // widgets that were showing, and does not only reveal them.
    for (const Case& c :
         {Case{3, true, false}, Case{4, true, false}, Case{5, true, true}, Case{1, false, false}}) {
        SetLevel(c.level);
        // Changing the level alone does nothing; the components look at it again when this hook is
        // called.
        CommonHook::InvokeOnStartLevel();
        EXPECT_EQ(boosters->activeSelf(), c.boosters) << "level " << c.level;
        EXPECT_EQ(coin->activeSelf(), c.coinAndSettings) << "level " << c.level;
        EXPECT_EQ(settings->activeSelf(), c.coinAndSettings) << "level " << c.level;
    }
}

TEST_F(ABTestSwitchesTest, TestOffOrDisabledComponentsChangeNothing) {
    auto* manager = PlaceManager<RemovePreviewABTestManager>(false);
    auto* boosters = GameObject::Create("boosters");
    SetLevel(1);
    auto* hide =
        PlaceComponent<HideBoosterButton>([&](HideBoosterButton& c) { c.boosterContainer = boosters; });
    EXPECT_TRUE(boosters->activeSelf()) << "test off: the component leaves the container alone";
    // Turning the switch on does not reach a component that is already enabled, since it left the
    // level-start hook alone when it found the test off.
    manager->EnableSystem(true);
    CommonHook::InvokeOnStartLevel();
    EXPECT_TRUE(boosters->activeSelf()) << "enabled with the test off: no level-start hook";

    // Disabling and enabling again repeats the check of the switch.
    hide->SetEnabled(false);
    hide->SetEnabled(true);  // now with the test on: hidden and hooked
    EXPECT_FALSE(boosters->activeSelf());
    hide->SetEnabled(false);
    // Boosters show from level 3, so a handler that was still registered would bring the container
    // back here.
    SetLevel(3);
    CommonHook::InvokeOnStartLevel();
    EXPECT_FALSE(boosters->activeSelf()) << "disabled: the level-start handler is gone";
    // A destroyed component must have left the static list too.
    platform::Object::DestroyImmediate(&hide->gameObject());
    CommonHook::InvokeOnStartLevel();
}

TEST_F(ABTestSwitchesTest, PreviewRemoverPlacesEntriesAndSkipsBrokenOnes) {
    PlaceManager<RemovePreviewABTestManager>(true);
    auto* world = GameObject::Create("world");
    auto* plain = GameObject::Create("plain");
    plain->transform().SetPosition(Vector3(7, 7, 7));
    auto* rect = GameObject::CreateWith<platform::RectTransform>("rect");
    // The capture has to be open before the component is placed, because the broken entries are
    // logged as it wakes.
    platform::ScopedLogCapture log;

    PlaceComponent<PreviewRemover>([&](PreviewRemover& c) {
        // The flag says whether the target is placed as a RectTransform, by its anchored position,
        // or by its world position. The first entry has no target, and the second claims to be a
        // RectTransform but is a plain one; both are logged and passed over, and the two after
        // them must still be placed.
        c.objectOffsets = {
            {nullptr, false, Vector3(1, 1, 1)},
            {&plain->transform(), true, Vector3(2, 2, 2)},
            {&world->transform(), false, Vector3(3, 4, 5)},
            {&rect->transform(), true, Vector3(6, 7, 0)},
        };
    });

    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Object offset target reference is missing!"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Object offset target is not a RectTransform"));
    EXPECT_EQ(plain->transform().position(), Vector3(7, 7, 7));
    EXPECT_EQ(world->transform().position(), Vector3(3, 4, 5));
    // transform() gives the base type, so the cast is needed to reach the anchored position.
    auto* rectTransform = dynamic_cast<platform::RectTransform*>(&rect->transform());
    ASSERT_NE(rectTransform, nullptr);
    EXPECT_EQ(rectTransform->anchoredPosition3D(), Vector3(6, 7, 0));

    // Moved away so that the check below can only pass if the level start places the object once
    // more.
    world->transform().SetPosition(Vector3(0, 0, 0));
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(world->transform().position(), Vector3(3, 4, 5)) << "placed again at the level start";
}

TEST_F(ABTestSwitchesTest, LevelOneTestReplacesOnlyTheFirstLevelsTemplate) {
    auto* manager = PlaceManager<LevelOneABTestManager>(false);
    manager->modelPath = "Levels/LevelOneVariant";
    std::string path;
    EXPECT_FALSE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path)) << "off: not registered";

    manager->EnableSystem(true);
    EXPECT_TRUE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path));
    EXPECT_EQ(path, "Levels/LevelOneVariant");

    // At level 2 the listener declines: the call returns false, and the path, which still held the
    // variant, is set to the one asked for.
    SetLevel(2);
    EXPECT_FALSE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level2", path));
    EXPECT_EQ(path, "Levels/Level2");

    SetLevel(1);
    // An empty path makes the load fail with an exception instead of quietly falling back to the
    // normal level, so a test group with a missing setting is noticed.
    manager->modelPath.clear();
    try {
        LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path);
        ADD_FAILURE() << "an empty model path must fail the load";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Model path is not set for Level One AB Test.");
    }

    // The path is filled in again so that the refusal after the destroy comes from the missing
    // listener and not from the empty path.
    manager->modelPath = "Levels/LevelOneVariant";
    platform::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_FALSE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path)) << "destroyed: unregistered";
}

// A higher-priority listener answers first; the test's listener sits at priority 0.
TEST_F(ABTestSwitchesTest, LevelOneListenerHasPriorityZero) {
    auto* manager = PlaceManager<LevelOneABTestManager>(false);
    manager->modelPath = "Levels/LevelOneVariant";
    manager->EnableSystem(true);
    // Both extra listeners accept every path, so the path that comes out shows which one was asked
    // first.
    LoadLevelHook::OnLevelPathDefinedDelegate above([](const std::string&, std::string& out) {
        out = "above";
        return true;
    });
    LoadLevelHook::OnLevelPathDefinedDelegate below([](const std::string&, std::string& out) {
        out = "below";
        return true;
    });
    // Registered after the manager's listener but at a lower priority. The variant path must come
    // out, so the manager answers first and this listener does not overwrite its result.
    LoadLevelHook::RegisterOnLevelPathDefined(below, -1);
    std::string path;
    LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path);
    EXPECT_EQ(path, "Levels/LevelOneVariant");
    // At priority 1 this listener goes ahead of the manager's, although it was registered last.
    LoadLevelHook::RegisterOnLevelPathDefined(above, 1);
    LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path);
    EXPECT_EQ(path, "above");
}

// The panel loader replaces the parent's children with the template at the origin; a path with
// no template leaves the children where they were.
TEST_F(ABTestSwitchesTest, TemplateLoaderReplacesChildrenOnlyWhenTheTemplateExists) {
    // The template sets an odd position and scale on purpose, so the checks at the end prove that
    // the loader reset them to 0 and 1.
    platform::Templates::Register("Tests/ABTestPanelProbe", [](GameObject& root) {
        root.transform().SetLocalPosition(Vector3(5, 5, 5));
        root.transform().SetLocalScale(Vector3(3, 3, 3));
    });
    auto* parent = GameObject::Create("parent");
    GameObject::Create("old", &parent->transform());
    platform::ScopedLogCapture log;

    // An empty path and an unknown one both give null; for the unknown one an error must name the
    // path.
    EXPECT_EQ(GameplayOptionUtils::LoadTemplate(&parent->transform(), ""), nullptr);
    EXPECT_EQ(GameplayOptionUtils::LoadTemplate(&parent->transform(), "Tests/NoSuchPanel"), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Tests/NoSuchPanel"));
    // A tick gives a delayed removal the chance to happen before the children are counted; without
    // it a child already marked for removal could still be counted.
    engine->Tick();
    ASSERT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0)->gameObject().name(), "old");

    GameObject* made = GameplayOptionUtils::LoadTemplate(&parent->transform(), "Tests/ABTestPanelProbe");
    ASSERT_NE(made, nullptr);
    engine->Tick();
    // One child and not two: the old one is gone, and the one left is the object the loader
    // returned.
    ASSERT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0), &made->transform());
    EXPECT_EQ(made->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(made->transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace
