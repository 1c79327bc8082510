#pragma once
// The step types the home flow profile can name. The profile asset lists step type names; each
// name stands for one step asset, made the first time the name is asked for in the current engine
// and kept for the whole run (steps keep their flags and results between home visits). Features
// register their step classes at start-up with HomeFlowSteps::Register<T>(name).
#include <functional>
#include <string>
#include <type_traits>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/ScriptableObject.h"

class HomeFlowProfile;

class HomeFlowSteps {
  public:
    static constexpr const char* ProfilePath = "Configs/HomeFlowProfile";

    using Factory = std::function<HomeFlowStepSO*()>;

    // A later registration of the same name replaces the earlier one (its made asset too).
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

    // The step classes the game itself ships, each under its class name; a name already
    // registered is left as it is. LoadProfile calls it.
    static void RegisterShippedSteps();

    // Makes the profile type readable by the resource folder (its JSON: {"steps": [names]}, where
    // null, "" and unknown names are empty entries).
    static void EnsureProfileTypeRegistered();
    // The profile at ProfilePath (cached by the resource folder), after the shipped step classes
    // are registered; nullptr when missing or broken.
    static HomeFlowProfile* LoadProfile();
};
