#include "devtools/ModelDragDebugPanel.h"

#include <cmath>

#include "gameplay/GameConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/ModelDragRotate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

const std::vector<std::string>& ModelDragDebugPanel::FieldNames() {
    static const std::vector<std::string> names = {
        "rotationSpeed", "smoothing",    "dragAcceleration", "dragDamping",     "dragSlowGain",
        "dragFastGain",  "dragFastSpeed", "idleDelay",       "autoRotateSpeed",
    };
    return names;
}

float* ModelDragDebugPanel::FieldOf(GameConfig& c, const std::string& field) {
    if (field == "rotationSpeed") return &c.rotationSpeed;
    if (field == "smoothing") return &c.smoothing;
    if (field == "dragAcceleration") return &c.dragAcceleration;
    if (field == "dragDamping") return &c.dragDamping;
    if (field == "dragSlowGain") return &c.dragSlowGain;
    if (field == "dragFastGain") return &c.dragFastGain;
    if (field == "dragFastSpeed") return &c.dragFastSpeed;
    if (field == "idleDelay") return &c.idleDelay;
    if (field == "autoRotateSpeed") return &c.autoRotateSpeed;
    return nullptr;
}

GameConfig* ModelDragDebugPanel::Config() {
    if (GameConfig* config = gameConfig.Get()) return config;
    if (GameManager* manager = GameManager::Instance()) {
        if (GameConfig* config = manager->gameConfig.Get()) return config;
    }
    GameConfig::EnsureRegistered();
    if (GameConfig* config = platform::Resources::Load<GameConfig>(GameConfig::Path)) return config;
    platform::Debug::LogWarning(std::string("[ModelDragDebugPanel] no play tuning at ") + GameConfig::Path);
    return nullptr;
}

std::vector<std::pair<std::string, float>> ModelDragDebugPanel::ReadFields() {
    std::vector<std::pair<std::string, float>> out;
    GameConfig* config = Config();
    if (!config) return out;
    for (const std::string& name : FieldNames()) out.emplace_back(name, *FieldOf(*config, name));
    return out;
}

std::optional<float> ModelDragDebugPanel::Read(const std::string& field) {
    GameConfig* config = Config();
    float* value = config ? FieldOf(*config, field) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

bool ModelDragDebugPanel::Write(const std::string& field, float value) {
    GameConfig* config = Config();
    float* target = config ? FieldOf(*config, field) : nullptr;
    if (!target) {
        platform::Debug::LogWarning("[ModelDragDebugPanel] unknown field \"" + field + "\"");
        return false;
    }
    if (!std::isfinite(value) || value < 0.f) {
        platform::Debug::LogWarning("[ModelDragDebugPanel] refused " + field + " = " + std::to_string(value));
        return false;
    }
    *target = value;
    // The rotations copy their tuning when they wake: give them the change now.
    for (ModelDragRotate* rotate : platform::FindObjectsOfType<ModelDragRotate>()) rotate->ApplyConfig(*config);
    return true;
}
