#pragma once
// Developer panel for the feel of turning the model: reads and writes the drag and rotation
// tuning of the play configuration (GameConfig) while a level runs. Least form: the fields by
// name with their values, and a checked set; the sliders that drive it come with the developer
// tools' screens. A change writes the loaded configuration (only for this run: nothing is saved)
// and is handed at once to the model rotations of the loaded scenes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GameConfig;

class ModelDragDebugPanel : public platform::Behaviour {
  public:
    // The configuration the panel edits; when unset, the running level's, else the one loaded
    // from the resource folder.
    platform::Ref<GameConfig> gameConfig;

    // The drag and rotation field names, in the panel's order.
    static const std::vector<std::string>& FieldNames();

    // Every field with its current value; empty without a configuration.
    std::vector<std::pair<std::string, float>> ReadFields();
    std::optional<float> Read(const std::string& field);
    // Sets a known field to a finite value of 0 or more; anything else is refused with a
    // warning and changes nothing.
    bool Write(const std::string& field, float value);

  private:
    GameConfig* Config();
    static float* FieldOf(GameConfig& config, const std::string& field);
};
