/*
 * Keeps a table from step name to factory and uses it to turn the profile's JSON into step assets.
 * LoadProfile first makes sure ReadProfile is registered as the reader of the profile type, then
 * loads the asset; the reader asks Get for each name, which makes the step on the first request
 * and hands out the same one later. Factories have to be in the table before the profile is read,
 * because a name unknown at that moment becomes an empty entry.
 */
#include "home/flow/HomeFlowSteps.h"

#include <utility>

#include "framework/bases/Registry.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"

namespace {

struct StepType {
    HomeFlowSteps::Factory factory;
    // The asset made for the name; reads empty once its engine is gone, then a new one is made.
    platform::Ref<HomeFlowStepSO> asset;
};

// The table is built on the first call, so features can register at boot without depending on the
// initialization order of globals.
Registry<std::string, StepType>& Table() {
    static Registry<std::string, StepType> table("HomeFlowSteps");
    return table;
}

void ReadProfile(std::string_view json, platform::Object& target) {
    auto& profile = static_cast<HomeFlowProfile&>(target);
    std::string error;
    auto doc = platform::TryParseJson(json, &error);
    if (!doc || !doc->is_object()) throw platform::ArgumentException("HomeFlowProfile: " + error);
    // Emptied before anything is read, so a second read replaces the steps rather than appending,
    // and a missing or null "steps" leaves an empty list.
    profile.steps.clear();
    auto it = doc->find("steps");
    if (it == doc->end() || it->is_null()) return;
    if (!it->is_array()) throw platform::ArgumentException("HomeFlowProfile: steps is not a list");
    // With A registered, ["A", null, 3] gives three entries: the step A and two empty ones. Only
    // the 3 logs an error; null and "" are accepted silently as empty places.
    for (const auto& entry : *it) {
        HomeFlowStepSO* step = nullptr;
        if (entry.is_string()) {
            const std::string name = entry.get<std::string>();
            if (!name.empty()) {
                step = HomeFlowSteps::Get(name);
                if (!step) platform::Debug::LogError("HomeFlowProfile: unknown step type '" + name + "'");
            }
        } else if (!entry.is_null()) {
            platform::Debug::LogError("HomeFlowProfile: a step entry is not a name");
        }
        // An empty entry keeps its place; the flow skips it.
        profile.steps.emplace_back(step);
    }
}

}  // namespace

void HomeFlowSteps::RegisterFactory(const std::string& name, Factory factory) {
    if (name.empty() || !factory) return;
    Table().Add(name, StepType{std::move(factory), {}});
}

void HomeFlowSteps::Unregister(const std::string& name) {
    Table().Remove(name);
}

std::vector<std::string> HomeFlowSteps::Names() {
    std::vector<std::string> names;
    Table().ForEach([&](const std::string& name, const StepType&) { names.push_back(name); });
    return names;
}

HomeFlowStepSO* HomeFlowSteps::Get(const std::string& name) {
    StepType* found = Table().Find(name);
    if (!found || !platform::Engine::Current()) return nullptr;
    StepType& type = *found;
    if (!type.asset) {
        HomeFlowStepSO* made = type.factory();
        if (!made) return nullptr;
        made->SetName(name);
        // A stepName set by the class itself wins. By default it is also part of the key of the
        // stored first-open flag, so changing it makes the step read as never opened.
        if (made->stepName.empty()) made->stepName = name;
        // Keeps the asset through an unload of unused assets, which would otherwise lose the flags
        // and the result it carries between visits.
        made->SetDontUnloadUnusedAsset(true);
        type.asset = made;
    }
    return type.asset.Get();
}

void HomeFlowSteps::EnsureProfileTypeRegistered() {
    // The static's initializer runs once, so later calls register nothing again.
    static const bool registered = [] {
        platform::TypeRegistry::Register<HomeFlowProfile>(ReadProfile);
        return true;
    }();
    (void)registered;
}

HomeFlowProfile* HomeFlowSteps::LoadProfile() {
    EnsureProfileTypeRegistered();
    return platform::Resources::Load<HomeFlowProfile>(ProfilePath);
}
