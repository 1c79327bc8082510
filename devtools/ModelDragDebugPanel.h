#pragma once
// Developer page for the feel of turning the model: the nine drag and rotation settings of the
// play configuration (GameConfig) in text fields, applied all together or not at all, and read
// back from the configuration. A change writes the loaded configuration (only for this run:
// nothing is saved) and is handed at once to the model rotations of the loaded scenes, so the
// running level turns with it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace platform

class GameConfig;
class ModelDragRotate;

class ModelDragDebugPanel : public platform::Behaviour {
  public:
    static constexpr size_t kFieldCount = 9;

    // The configuration the panel edits; when unset, the running level's. (Read and Write fall
    // back to the one loaded from the resource folder; the page never does.)
    platform::Ref<GameConfig> gameConfig;

    // The scene controls, in the order of FieldNames.
    platform::Ref<platform::InputField> rotationSpeedInput;
    platform::Ref<platform::InputField> autoRotateSpeedInput;
    platform::Ref<platform::InputField> idleDelayInput;
    platform::Ref<platform::InputField> smoothingInput;
    platform::Ref<platform::InputField> dragAccelerationInput;
    platform::Ref<platform::InputField> dragDampingInput;
    platform::Ref<platform::InputField> dragSlowGainInput;
    platform::Ref<platform::InputField> dragFastGainInput;
    platform::Ref<platform::InputField> dragFastSpeedInput;
    platform::Ref<platform::Button> applyButton;
    platform::Ref<platform::Button> reloadButton;
    platform::Ref<platform::Text> statusText;
    platform::Ref<platform::Text> gameStateText;

    // Adds the panel to the page root and builds its controls, each named as its field with the
    // first letter upper-cased ("RotationSpeedInput", "ApplyButton", ...).
    static void BuildPage(platform::GameObject& root);

    // The drag and rotation field names, in the panel's order (also the labels of its messages).
    static const std::vector<std::string>& FieldNames();

    // Every field with its current value; empty without a configuration.
    std::vector<std::pair<std::string, float>> ReadFields();
    std::optional<float> Read(const std::string& field);
    // Sets a known field to a finite value of 0 or more; anything else is refused with a
    // warning and changes nothing.
    bool Write(const std::string& field, float value);

    // A field's text as a number: ends trimmed, "," read as ".", sign, point, exponent; none for
    // anything else and for NaN and the infinities.
    static std::optional<float> ParseNumber(std::string_view text);
    // At most three decimals, no trailing zeros, a point (1.23456 -> "1.235", 2 -> "2").
    static std::string FormatNumber(float value);

    // The running level's configuration, or none outside a level.
    GameConfig* GetConfig();
    // The running level's model rotation, or none.
    ModelDragRotate* GetCurrentRotator();
    // The nine fields from the configuration (empty without one), without change events.
    void ReloadFromConfig();
    // All nine fields read, or nothing written; the status says which field did not read.
    void ApplyToConfig();
    void RefreshStatusText();
    const std::string& status() const { return status_; }

    void Awake() override;
    void OnEnable() override;

  private:
    GameConfig* Config();
    static float* FieldOf(GameConfig& config, const std::string& field);
    // The nine fields in the order of FieldNames (none where a field is missing).
    std::array<platform::InputField*, kFieldCount> Inputs() const;
    // Binds each button that exists, once.
    void Bind();

    std::string status_;
    bool applyBound_ = false;
    bool reloadBound_ = false;
};
