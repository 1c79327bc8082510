/*
 * Checks that ModelDragDebugPanel edits drag settings by field name: an accepted write lands in
 * the GameConfig and in a ModelDragRotate already in the scene, and a refused one returns false
 * and changes nothing. The fixture gives the test a fresh engine on a temporary data directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ads/MediationManager.h"
#include "ads/rules/MaxUserDataService.h"
#include "devtools/MaxUserDataDevPanel.h"
#include "devtools/kit/DevPanelKit.h"
#include "devtools/ModelDragDebugPanel.h"
#include "gameplay/GameConfig.h"
#include "gameplay/model/ModelDragRotate.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "player_data/account/UserIdentityStore.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

class DevPanelsTest : public ::testing::Test {
  protected:
    // The engine goes before the services are reset, and explicitly, because as a member it would
    // otherwise outlive this method.
    void TearDown() override {
        platform::Clipboard::Clear();
        engine.reset();
        platform::Services::Reset();
    }
    test::TempDir dir;
    // Built by a member initialiser that reads dir, so dir has to stay declared above it.
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    platform::ScopedLogCapture log;
};

// Writes reach the configuration and the model rotations already awake; bad values and unknown
// fields change nothing.
TEST_F(DevPanelsTest, ModelDragWritesCheckedValuesAndHandsThemToLiveRotations) {
    auto* config = platform::ScriptableObject::CreateInstance<GameConfig>();
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<ModelDragDebugPanel>();
    panel->gameConfig = config;
    // The component is added before any write, so a new speed has to be pushed to it; it cannot
    // have picked it up on waking.
    auto* rotate = platform::GameObject::Create("Model")->AddComponent<ModelDragRotate>();

    const auto fields = panel->ReadFields();
    ASSERT_EQ(fields.size(), ModelDragDebugPanel::FieldNames().size());
    EXPECT_EQ(fields.front().first, "rotationSpeed");
    EXPECT_FLOAT_EQ(fields.front().second, config->rotationSpeed);

    EXPECT_TRUE(panel->Write("rotationSpeed", 0.9f));
    EXPECT_TRUE(panel->Write("dragDamping", 30.f));
    EXPECT_FLOAT_EQ(config->rotationSpeed, 0.9f);
    EXPECT_FLOAT_EQ(config->dragDamping, 30.f);
    EXPECT_FLOAT_EQ(rotate->rotationSpeed, 0.9f);

    struct Bad {
        const char* field;
        float value;
    };
    // A negative, NaN or infinite speed is refused, and so is a name outside the panel's list,
    // even when the config does have such a field, as with maxWaitingSlots.
    const Bad bad[] = {
        {"rotationSpeed", -1.f},
        {"rotationSpeed", std::numeric_limits<float>::quiet_NaN()},
        {"rotationSpeed", std::numeric_limits<float>::infinity()},
        {"maxWaitingSlots", 3.f},  // not a drag field
        {"nope", 1.f},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.field);
        EXPECT_FALSE(panel->Write(b.field, b.value));
    }
    EXPECT_FLOAT_EQ(*panel->Read("rotationSpeed"), 0.9f);
    // Still 7, not the 3 tried above.
    EXPECT_EQ(config->maxWaitingSlots, 7);
    EXPECT_FALSE(panel->Read("nope").has_value());
}

}  // namespace
