/*
 * Edits the model-drag tuning in the game config while the game runs, by field name from code or
 * through a page of number inputs. Both routes end in Write, which checks the value, stores it in
 * the config and hands the config to the rotations found in the scene. The page copies config
 * values into its inputs on each show or reload, and nothing typed takes effect until Apply has
 * checked all the inputs. Names, input members and config members are tied together by FieldNames,
 * kFields and FieldOf, which must be kept in step.
 */
#include "devtools/ModelDragDebugPanel.h"

#include <cmath>

#include "devtools/ScenePageControls.h"
#include "gameplay/GameConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using Field = platform::Ref<platform::InputField> ModelDragDebugPanel::*;

// The fields in the order of FieldNames.
constexpr Field kFields[ModelDragDebugPanel::kFieldCount] = {
    &ModelDragDebugPanel::rotationSpeedInput,    &ModelDragDebugPanel::autoRotateSpeedInput,
    &ModelDragDebugPanel::idleDelayInput,        &ModelDragDebugPanel::smoothingInput,
    &ModelDragDebugPanel::dragAccelerationInput, &ModelDragDebugPanel::dragDampingInput,
    &ModelDragDebugPanel::dragSlowGainInput,     &ModelDragDebugPanel::dragFastGainInput,
    &ModelDragDebugPanel::dragFastSpeedInput,
};

// Changes ASCII letters only. It builds the page's object names: "idleDelay" gives
// "LabelIdleDelay" and "IdleDelayInput".
std::string UpperFirst(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

}  // namespace

// Position i here belongs to position i of kFields; swapping two names in one list alone would
// write one input's number into another setting. A new field needs an entry in both lists, a
// branch in FieldOf and a higher kFieldCount.
const std::vector<std::string>& ModelDragDebugPanel::FieldNames() {
    static const std::vector<std::string> names = {
        "rotationSpeed", "autoRotateSpeed", "idleDelay",    "smoothing",     "dragAcceleration",
        "dragDamping",   "dragSlowGain",    "dragFastGain", "dragFastSpeed",
    };
    return names;
}

// Returns a pointer into the given config, valid as long as that config is, or null for an unknown
// name. It has to know every name in FieldNames, because ReadFields and ReloadFromConfig use the
// result without a check.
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

// Falls back to the config resource when neither the panel nor the game manager supplies one, so
// the calls by name also work outside a level. The page's own actions use GetConfig and do without
// this fallback.
GameConfig* ModelDragDebugPanel::Config() {
    if (GameConfig* config = GetConfig()) return config;
    // Registration comes before the load, which looks the config up by its path.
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

// Unset both for an unknown name and for a missing config.
std::optional<float> ModelDragDebugPanel::Read(const std::string& field) {
    GameConfig* config = Config();
    float* value = config ? FieldOf(*config, field) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

// Leaves the config untouched whenever it answers false. Zero is accepted; negative, infinite and
// NaN values are refused.
bool ModelDragDebugPanel::Write(const std::string& field, float value) {
    GameConfig* config = Config();
    float* target = config ? FieldOf(*config, field) : nullptr;
    if (!target) {
        platform::Debug::LogWarning("[ModelDragDebugPanel] unknown field \"" + field + "\"");
        return false;
    }
    // The finite test is needed beside the range test: NaN < 0 is false, so NaN would pass the
    // second one alone.
    if (!std::isfinite(value) || value < 0.f) {
        platform::Debug::LogWarning("[ModelDragDebugPanel] refused " + field + " = " + std::to_string(value));
        return false;
    }
    *target = value;
    // The rotations copy their tuning when they wake: give them the change now.
    for (ModelDragRotate* rotate : platform::FindObjectsOfType<ModelDragRotate>()) rotate->ApplyConfig(*config);
    return true;
}

// ---------------------------------------------------------------- the page

std::optional<float> ModelDragDebugPanel::ParseNumber(std::string_view text) {
    // A comma is a decimal sign here, never a thousands separator: "0,35" gives 0.35 and "1,234"
    // gives 1.234, while "1,234.5" turns into "1.234.5" and is refused.
    std::string cleaned = platform::Unicode::Trim(text);
    for (char& c : cleaned)
        if (c == ',') c = '.';
    float value = 0.f;
    if (!platform::TryParseSingle(cleaned, value, platform::NumberStyles::Float)) return std::nullopt;
    // A value too large for a float reads as an infinity: refused with NaN.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// At most three decimals and no trailing zeros: 2 gives "2" and 0.12345 gives "0.123". Apply later
// reads its value from this text.
std::string ModelDragDebugPanel::FormatNumber(float value) {
    return platform::ToString(value, "0.###");
}

// The panel's own reference wins over the game manager's. It neither loads nor logs, so the status
// text can call it on each refresh.
GameConfig* ModelDragDebugPanel::GetConfig() {
    if (GameConfig* config = gameConfig.Get()) return config;
    GameManager* manager = GameManager::Instance();
    return manager ? manager->gameConfig.Get() : nullptr;
}

ModelDragRotate* ModelDragDebugPanel::GetCurrentRotator() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    if (ModelDragRotate* rotate = manager->GetModelDragRotate()) return rotate;
    LevelRuviInfoHolder* holder = manager->CurrentLevelHolder();
    // The search includes inactive children, so a model that is switched off at the moment still
    // counts as present.
    return holder ? holder->gameObject().GetComponentInChildren<ModelDragRotate>(true) : nullptr;
}

// Resolves the references in FieldNames order; an input that is missing or destroyed gives null at
// its position.
std::array<platform::InputField*, ModelDragDebugPanel::kFieldCount> ModelDragDebugPanel::Inputs() const {
    std::array<platform::InputField*, kFieldCount> inputs{};
    for (size_t i = 0; i < kFieldCount; ++i) inputs[i] = (this->*kFields[i]).Get();
    return inputs;
}

void ModelDragDebugPanel::ReloadFromConfig() {
    GameConfig* config = GetConfig();
    const std::array<platform::InputField*, kFieldCount> inputs = Inputs();
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (!inputs[i]) continue;
        // Set without notifying, so filling the inputs does not count as the user's typing.
        // Without a config they are emptied, so no old numbers stay behind.
        inputs[i]->SetTextWithoutNotify(config ? FormatNumber(*FieldOf(*config, FieldNames()[i])) : std::string());
    }
    status_ = config ? "Loaded current drag values." : "Cannot load values: GameManager/GameConfig unavailable.";
    RefreshStatusText();
}

void ModelDragDebugPanel::ApplyToConfig() {
    // Without this check Write would fall back to the loaded resource and change that one. Once it
    // passes, Write finds the same config.
    if (!GetConfig()) {
        status_ = "Apply failed: GameManager/GameConfig unavailable.";
        RefreshStatusText();
        return;
    }
    const std::array<platform::InputField*, kFieldCount> inputs = Inputs();
    std::array<float, kFieldCount> values{};
    // All inputs are checked before any is written. If the third one, idleDelay, holds "abc", the
    // status names it and the first two keep their old config values. A missing input is treated
    // like an unreadable number.
    for (size_t i = 0; i < kFieldCount; ++i) {
        const std::optional<float> value = inputs[i] ? ParseNumber(inputs[i]->text()) : std::nullopt;
        // Write refuses a negative value: refused here first, so that nothing is half applied.
        if (!value || *value < 0.f) {
            status_ = "Invalid number: " + FieldNames()[i];
            RefreshStatusText();
            return;
        }
        values[i] = *value;
    }
    // The values have passed the same limits Write applies. Each call also updates the rotations,
    // so they have the complete set after the last one.
    for (size_t i = 0; i < kFieldCount; ++i) Write(FieldNames()[i], values[i]);
    // Only the message depends on the current level's rotator; the config is already changed in
    // both cases.
    status_ = GetCurrentRotator() ? "Applied to GameConfig and current ModelDragRotate."
                                  : "Applied to GameConfig. Current ModelDragRotate not found.";
    RefreshStatusText();
}

// Looks the config and the rotator up anew on each call, but runs only after a reload or an apply,
// so the lines show the state at that moment.
void ModelDragDebugPanel::RefreshStatusText() {
    if (platform::Text* text = statusText.Get()) text->SetText(status_);
    if (platform::Text* text = gameStateText.Get())
        text->SetText(std::string(GetConfig() ? "GameConfig: OK" : "GameConfig: missing") + "\n" +
                      (GetCurrentRotator() ? "ModelDragRotate: OK" : "ModelDragRotate: missing"));
}

// May be called repeatedly. Each flag is set only once its button exists, so a call that comes too
// early leaves the work to a later one, and no button gets a second listener that would run its
// action twice.
void ModelDragDebugPanel::Bind() {
    if (!applyBound_) {
        if (platform::Button* button = applyButton.Get()) {
            applyBound_ = true;
            button->onClick.AddListener([this] { ApplyToConfig(); });
        }
    }
    if (!reloadBound_) {
        if (platform::Button* button = reloadButton.Get()) {
            reloadBound_ = true;
            button->onClick.AddListener([this] { ReloadFromConfig(); });
        }
    }
}

void ModelDragDebugPanel::Awake() {
    Bind();
}

void ModelDragDebugPanel::OnEnable() {
    // Each show starts from the config again, which drops numbers that were typed but not applied.
    ReloadFromConfig();
}

void ModelDragDebugPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<ModelDragDebugPanel>();
    constexpr platform::Vector2 labelSize{420, 70};
    constexpr platform::Vector2 fieldSize{420, 70};
    float y = 700;
    // Rows are 85 apart for a height of 70. After nine fields y has gone from 700 to -65, which
    // puts the buttons at -85, the status at -195 and the game state at -295, so another field
    // moves all of these down.
    for (size_t i = 0; i < kFieldCount; ++i, y -= 85) {
        const std::string& name = FieldNames()[i];
        UiTemplate::TextChild(root, "Label" + UpperFirst(name), {-220, y}, labelSize, name);
        platform::GameObject* go = UiTemplate::Child(root, UpperFirst(name) + "Input", {220, y}, fieldSize);
        go->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0.15f});
        auto* field = go->AddComponent<platform::InputField>();
        // Plain text: a comma and an exponent can be typed, and the apply reads them.
        field->SetTextComponent(UiTemplate::TextChild(*go, "Text", {0, 0}, fieldSize, ""));
        panel->*kFields[i] = field;
    }
    panel->applyButton = scene_page::CaptionedButton(root, "ApplyButton", {-170, y - 20}, "Apply");
    panel->reloadButton = scene_page::CaptionedButton(root, "ReloadButton", {170, y - 20}, "Reload");
    panel->statusText = UiTemplate::TextChild(root, "StatusText", {0, y - 130}, {900, 70}, "");
    panel->gameStateText = UiTemplate::TextChild(root, "GameStateText", {0, y - 230}, {900, 110}, "");
    // Awake can run as soon as the component is added, before the buttons exist; this call then
    // attaches the listeners.
    panel->Bind();
    // On an active page OnEnable may likewise have run before there were inputs to fill. An
    // inactive page is filled by OnEnable when it is first shown.
    if (panel->isActiveAndEnabled()) panel->ReloadFromConfig();
}
