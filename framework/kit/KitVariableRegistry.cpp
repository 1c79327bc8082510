#include "framework/kit/KitVariableRegistry.h"

#include <algorithm>
#include <vector>

#include "framework/kit/IKitVariable.h"
#include "platform/engine/Engine.h"

namespace {

// Never freed: static values of other translation units leave the lists from their destructors at
// exit, in an order the language does not fix.
std::vector<IKitVariable*>& Variables() {
    static auto* variables = new std::vector<IKitVariable*>();
    return *variables;
}

std::vector<kit_detail::RunScopedFallback*>& RunScoped() {
    static auto* fallbacks = new std::vector<kit_detail::RunScopedFallback*>();
    return *fallbacks;
}

}  // namespace

namespace kit_detail {

RunScopedFallback::RunScopedFallback() {
    KitVariableRegistry::HookRunEnd();
    RunScoped().push_back(this);
}

RunScopedFallback::~RunScopedFallback() {
    auto& list = RunScoped();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace kit_detail

void KitVariableRegistry::Register(IKitVariable* variable) {
    if (!variable) return;
    HookRunEnd();
    auto& list = Variables();
    if (std::find(list.begin(), list.end(), variable) == list.end()) list.push_back(variable);
}

void KitVariableRegistry::Unregister(IKitVariable* variable) {
    auto& list = Variables();
    list.erase(std::remove(list.begin(), list.end(), variable), list.end());
}

void KitVariableRegistry::ResetAll() {
    // A copy: a Reset is plain state, but the list must not shift under the walk whatever happens.
    const std::vector<IKitVariable*> list = Variables();
    for (IKitVariable* variable : list)
        if (!variable->HasKey()) variable->Reset();
}

std::size_t KitVariableRegistry::Count() {
    return Variables().size();
}

bool KitVariableRegistry::Contains(const IKitVariable* variable) {
    const auto& list = Variables();
    return std::find(list.begin(), list.end(), variable) != list.end();
}

void KitVariableRegistry::HookRunEnd() {
    static const bool hooked = [] {
        platform::Engine::destroyed().Add(&KitVariableRegistry::OnRunEnded);
        return true;
    }();
    (void)hooked;
}

void KitVariableRegistry::OnRunEnded() {
    // The store is gone with its engine: nothing is "present" any more, so every fallback goes.
    const std::vector<IKitVariable*> variables = Variables();
    for (IKitVariable* variable : variables) variable->Reset();
    const std::vector<kit_detail::RunScopedFallback*> fallbacks = RunScoped();
    for (kit_detail::RunScopedFallback* fallback : fallbacks) fallback->ResetFallback();
}
