#pragma once
// The step types the home flow profile can name. The profile asset lists step type names; each
// name stands for one step asset, made the first time the name is asked for in the current engine
// and kept for the whole run (steps keep their flags and results between home visits). The step
// types are a registry by name that the features fill at boot (each registers its own step classes
// with HomeFlowSteps::Register<T>(name) from a function of its own folder), so the flow knows no
// feature; a name nobody registered loads as an empty entry.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/ScriptableObject.h"

class HomeFlowProfile;

class HomeFlowSteps {
  public:
    static constexpr const char* ProfilePath = "Configs/HomeFlowProfile";

    using Factory = std::function<HomeFlowStepSO*()>;

    // A second registration of a name already held is refused with an error line (the first stays).
    template <class T>
    static void Register(const std::string& name) {
        static_assert(std::is_base_of_v<HomeFlowStepSO, T>, "a home flow step derives from HomeFlowStepSO");
        RegisterFactory(name, [] { return platform::ScriptableObject::CreateInstance<T>(); });
    }
    static void RegisterFactory(const std::string& name, Factory factory);
    static void Unregister(const std::string& name);

    // The step asset of the name in the current engine, made once; its stepName is the name when
    // the class left it empty. Nullptr for an unknown name or without an engine.
    static HomeFlowStepSO* Get(const std::string& name);

    // The registered names, in registration order.
    static std::vector<std::string> Names();

    // Makes the profile type readable by the resource folder (its JSON: {"steps": [names]}, where
    // null, "" and unknown names are empty entries).
    static void EnsureProfileTypeRegistered();
    // The profile at ProfilePath (cached by the resource folder), its names resolved against the
    // step types registered so far; nullptr when missing or broken.
    static HomeFlowProfile* LoadProfile();
};
