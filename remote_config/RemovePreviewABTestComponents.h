#pragma once
// The scene components that apply the remove-preview layout test (RemovePreviewABTestManager):
// moved objects, the booster buttons from level 3, the coin display and settings button from
// level 5. Each applies itself when enabled with the test on and again at every level start;
// disabled, it leaves its level-start hook. With the test off it changes nothing and registers
// nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class PreviewRemover : public platform::Behaviour {
  public:
    struct ObjectOffset {
        platform::Ref<platform::Transform> target;
        // True: the target is a user-interface rectangle and offset is its anchored position;
        // false: offset is the target's world position.
        bool isRectTransform = false;
        platform::Vector3 offset{0.f, 0.f, 0.f};
    };

    std::vector<ObjectOffset> objectOffsets;

    void OnEnable() override;
    void OnDisable() override;

    // Places every entry; a broken entry logs its error and the others are still placed.
    void ApplyOffsets();

  private:
    void OnLevelStart();
    void ApplyOffset(const ObjectOffset& entry);
};

class HideBoosterButton : public platform::Behaviour {
  public:
    // Shown from this level on while the test is on.
    static constexpr int32_t FirstLevelShown = 3;

    platform::Ref<platform::GameObject> boosterContainer;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnLevelStart();
    void Apply();
};

class HideCoinAndSettings : public platform::Behaviour {
  public:
    static constexpr int32_t FirstLevelShown = 5;

    platform::Ref<platform::GameObject> coinDisplayObject;
    platform::Ref<platform::GameObject> settingsButtonObject;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnLevelStart();
    void Apply();
};
