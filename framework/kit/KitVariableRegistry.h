#pragma once
// Every live persistent kit value (KitInt, KitBoolean, KitFloat, KitString), in registration order.
// A value answers its fallback for an absent key, and the fallback is the last value Set: after a
// cloud restore has rewritten the store, ResetAll turns the fallback of each value whose key is
// gone back to its default, so the value does not outlive the restore.
//
// Values register themselves when constructed. They leave the list when destroyed, which the
// values of the shipped game (static members) never are before exit; a value made for a while (a
// test, a screen) must not leave a dangling entry behind.
//
// An engine's shutdown ends a run: every value's and every KitEnum's fallback returns to its
// default then, so the next engine (the next test) starts from the defaults as a fresh process
// would.
#include <cstddef>

class IKitVariable;
class KitVariableRegistry;

namespace kit_detail {
// A fallback that lives in a static object and belongs to one run (KitEnum): reset at engine
// shutdown. Registers on construction, leaves on destruction.
class RunScopedFallback {
  public:
    RunScopedFallback(const RunScopedFallback&) = delete;
    RunScopedFallback& operator=(const RunScopedFallback&) = delete;

  protected:
    RunScopedFallback();
    ~RunScopedFallback();
    virtual void ResetFallback() = 0;

  private:
    friend class ::KitVariableRegistry;
};
}  // namespace kit_detail

class KitVariableRegistry {
  public:
    // Appends the value unless this same object is already listed.
    static void Register(IKitVariable* variable);
    // Takes the value out of the list (its destructor does this).
    static void Unregister(IKitVariable* variable);
    // For each listed value in order: when its key is absent from the store, Reset.
    static void ResetAll();
    // How many values are listed, and whether this one is.
    static std::size_t Count();
    static bool Contains(const IKitVariable* variable);

  private:
    friend class kit_detail::RunScopedFallback;
    static void HookRunEnd();
    static void OnRunEnded();
};
