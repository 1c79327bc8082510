#pragma once
// The anniversary's change notifications: the pickaxe count or the session changed, pickaxes were
// earned, pickaxes were spent on the board. Listeners run synchronously in subscription order; a
// listener's failure is not caught. Adding and removing is safe from any thread; raising happens
// on the main thread.
#include <cstdint>

#include "platform/bus/Event.h"

class AnniversaryEvents {
  public:
    using Listener = platform::AtomicEvent<>::Callback;
    using AmountListener = platform::AtomicEvent<int32_t>::Callback;

    static void AddChangePickaxes(const Listener& listener) { onChangePickaxes_.Add(listener); }
    static void RemoveChangePickaxes(const Listener& listener) { onChangePickaxes_.Remove(listener); }
    static void AddEarnPickaxes(const AmountListener& listener) { onEarnPickaxes_.Add(listener); }
    static void RemoveEarnPickaxes(const AmountListener& listener) { onEarnPickaxes_.Remove(listener); }
    static void AddSpendPickaxes(const AmountListener& listener) { onSpendPickaxes_.Add(listener); }
    static void RemoveSpendPickaxes(const AmountListener& listener) { onSpendPickaxes_.Remove(listener); }

    static void InvokeChangePickaxes() { onChangePickaxes_.Invoke(); }
    static void InvokeEarnPickaxes(int32_t amount) { onEarnPickaxes_.Invoke(amount); }
    static void InvokeSpendPickaxes(int32_t amount) { onSpendPickaxes_.Invoke(amount); }

  private:
    static inline platform::AtomicEvent<> onChangePickaxes_;
    static inline platform::AtomicEvent<int32_t> onEarnPickaxes_;
    static inline platform::AtomicEvent<int32_t> onSpendPickaxes_;
};
