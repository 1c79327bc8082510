/*
 * Holds one list of plain function pointers per startup phase behind a single mutex, and calls a
 * phase's list on request. Registration, removal and queries lock the mutex and work on the list
 * itself. Run locks it only to copy the list, then calls the hooks from that copy.
 */
#include "platform/bus/StartupHooks.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

struct HookLists {
    std::mutex mutex;
    std::vector<StartupHooks::Hook> lists[2];

    std::vector<StartupHooks::Hook>& Of(StartupPhase phase) {
        // Any value other than BeforeFirstScene selects the second list.
        return lists[phase == StartupPhase::BeforeFirstScene ? 0 : 1];
    }
};

// Built on first use: static registrars in other files run before main, in an
// order nobody controls.
HookLists& Lists() {
    // Allocated and never deleted, so the lists stay usable while other static objects are
    // destroyed at exit.
    static HookLists* lists = new HookLists();
    return *lists;
}

}  // namespace

const char* StartupPhaseName(StartupPhase phase) {
    switch (phase) {
        case StartupPhase::BeforeFirstScene:
            return "BeforeFirstScene";
        case StartupPhase::AfterFirstSceneLoad:
            return "AfterFirstSceneLoad";
    }
    return "?";
}

void StartupHooks::Register(StartupPhase phase, Hook hook) {
    if (!hook) {
        Debug::LogError(std::string("StartupHooks: empty hook for ") + StartupPhaseName(phase) + " ignored");
        return;
    }
    auto& lists = Lists();
    std::lock_guard lock(lists.mutex);
    auto& list = lists.Of(phase);
    // Erasing before appending keeps a hook at most once per phase: registering A, B, A leaves B,
    // A.
    std::erase(list, hook);
    list.push_back(hook);
}

void StartupHooks::Unregister(StartupPhase phase, Hook hook) {
    auto& lists = Lists();
    std::lock_guard lock(lists.mutex);
    std::erase(lists.Of(phase), hook);
}

void StartupHooks::Run(StartupPhase phase) {
    std::vector<Hook> snapshot;
    {
        // The lock ends with this block because std::mutex is not recursive: a hook that registers
        // another would lock it twice on one thread. A hook unregistered while the copy is being
        // run is still called.
        auto& lists = Lists();
        std::lock_guard lock(lists.mutex);
        snapshot = lists.Of(phase);
    }
    for (Hook hook : snapshot) {
        try {
            hook();
        } catch (...) {
            Debug::LogError(std::string("StartupHooks: a ") + StartupPhaseName(phase) + " hook failed");
            Debug::LogException(std::current_exception());
        }
    }
}

size_t StartupHooks::Count(StartupPhase phase) {
    auto& lists = Lists();
    std::lock_guard lock(lists.mutex);
    return lists.Of(phase).size();
}

bool StartupHooks::Contains(StartupPhase phase, Hook hook) {
    auto& lists = Lists();
    std::lock_guard lock(lists.mutex);
    auto& list = lists.Of(phase);
    return std::find(list.begin(), list.end(), hook) != list.end();
}

void StartupHooks::Clear() {
    auto& lists = Lists();
    std::lock_guard lock(lists.mutex);
    for (auto& list : lists.lists) list.clear();
}

}  // namespace platform
