#pragma once
// Animated icons for the three boosters that have them (AddSlot, Clean, MagicBox): a configuration
// asset naming each booster's animation template with a scale and an offset, the component that
// drives one instance and knows the box its graphics cover, and one shared pool that keeps
// released instances per type for reuse. Reward cells take an instance for their icon, fit it
// with BoosterIconAnimLayout::FitToIcon and give it back when they stop showing that booster.
//
// Configuration ("Configs/BoosterIconAnimConfig.json"), types by number, templates by key:
//   {"entries": [{"type": 3, "prefab": "BoosterAnims/Broom", "scale": 1.1, "offset": {"x": 0, "y": 4}}]}
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"

namespace platform {
class Animator;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Transform;
}  // namespace platform

class BoosterIconAnimConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* ResourcePath = "Configs/BoosterIconAnimConfig";

    struct Entry {
        Reward::Type type = Reward::Type::AddSlot;
        // The animation template's key; empty for none.
        std::string prefab;
        float scale = 1.f;
        // In hundredths of the icon's smaller side.
        platform::Vector2 offset{0.f, 0.f};
    };

    std::vector<Entry> entries;

    // The asset, loaded on first use. While the game runs the load is tried once only: after a
    // failure this stays none.
    static BoosterIconAnimConfig* Instance();
    // Forgets the asset and the load attempt (a new run, or a test).
    static void ResetForTests();

    const std::vector<Entry>& Entries() const { return entries; }
    static bool IsAnimatedType(Reward::Type type);
    // The first entry of an animated type that has a template.
    bool TryGetEntry(Reward::Type type, Entry& entry) const;
    // That entry's template key; empty without an asset or an entry.
    static std::string ResolvePrefab(Reward::Type type);

    static void EnsureRegistered();
};

class BoosterIconAnim : public platform::Behaviour {
  public:
    Reward::Type Type() const { return type_; }
    // The box its graphics cover, in the instance's own local space.
    platform::Vector2 ContentCenter() const { return contentCenter_; }
    platform::Vector2 ContentSize() const { return contentSize_; }
    platform::RectTransform* RectTransform() const;
    platform::Animator* Animator() const { return animator_.Get(); }

    // Takes the type, the animator, turns texts off, collects the graphics and their alphas and
    // measures the content.
    void Init(Reward::Type type);
    // Back to the default state at time 0, evaluated now (when the animator runs).
    void Restart();
    void Sample(float time);
    void Tick(float deltaTime);
    // Each graphic's alpha becomes its authored alpha × alpha.
    void SetAlpha(float alpha);

  private:
    void MeasureContent();

    Reward::Type type_ = Reward::Type::AddSlot;
    platform::Ref<platform::Animator> animator_;
    std::vector<platform::Ref<platform::Graphic>> graphics_;
    std::vector<float> baseAlphas_;
    platform::Vector2 contentCenter_{0.f, 0.f};
    platform::Vector2 contentSize_{100.f, 100.f};
};

class BoosterIconAnimPool {
  public:
    static constexpr int DefaultMaxPerType = 6;
    static constexpr const char* RootName = "[BoosterIconAnimPool]";

    using PrefabResolver = std::function<std::string(Reward::Type)>;
    using PoolingSwitch = std::function<bool()>;

    // The pool every cell uses: templates from the configuration, pooling while the game runs.
    static BoosterIconAnimPool& Shared();

    explicit BoosterIconAnimPool(PrefabResolver resolvePrefab, PoolingSwitch isPoolingEnabled = {},
                                 int maxPerType = DefaultMaxPerType);

    int MaxPerType = DefaultMaxPerType;

    // An active instance under the parent (its animation restarted, alpha 1), or none for a type
    // without animation or without template.
    BoosterIconAnim* Get(Reward::Type type, platform::Transform* parent);
    // Back to the idle stack, or destroyed when pooling is off or the stack is full. Releasing
    // an instance already idle does nothing.
    void Release(BoosterIconAnim* anim);
    int CountInactive(Reward::Type type) const;
    void Clear();
    platform::GameObject* Root() const;

  private:
    platform::Transform* EnsureRoot();

    PrefabResolver resolvePrefab_;
    PoolingSwitch isPoolingEnabled_;
    std::map<Reward::Type, std::vector<platform::Ref<BoosterIconAnim>>> free_;
    platform::Ref<platform::GameObject> root_;
};

namespace BoosterIconAnimLayout {
// Fits the instance into the icon: centred anchors and pivot, no rotation, scaled so its content
// fills the icon's displayed sprite (times the entry's scale), moved by the entry's offset, and
// made the icon's first child so the icon's other children draw over it.
void FitToIcon(BoosterIconAnim& anim, platform::Image& icon);
}  // namespace BoosterIconAnimLayout
