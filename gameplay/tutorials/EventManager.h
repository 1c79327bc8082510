#pragma once
// The tutorial event table: gameplay code fires a named trigger ("CleanBoosterTut", fired by the
// waiting area) and the tutorials registered under that name start. A name -> callback list map,
// created empty at first use; registrations stay until removed, so their owners remove them (the
// sequence controller drops its own at every level load, the trigger component when destroyed).
#include <cstddef>
#include <string>

#include "platform/bus/Event.h"

class EventManager {
  public:
    // A callback without arguments. Equal callbacks (the same bound member, or copies of one
    // Delegate made from a lambda) are the same registration for RemoveListener.
    using Callback = platform::Delegate<>;

    // Creates the name's entry when missing, then appends the callback (duplicates allowed).
    static void AddListener(const std::string& name, Callback callback);
    // Removes the last equal callback from the name's entry; nothing when there is none.
    static void RemoveListener(const std::string& name, const Callback& callback);
    // Calls the name's callbacks in the order added, over a snapshot: a callback that removes
    // itself (or adds another) changes the next raise, not this one. A name nobody registered
    // does nothing.
    static void Trigger(const std::string& name);

    // Registrations under the name (tests, diagnostics).
    static size_t ListenerCount(const std::string& name);
    // Forgets every registration (test clean-up).
    static void Clear();

    // Raised with the name on every Trigger, after the name's callbacks: for observers of any
    // raise (tests of the code that fires).
    static platform::Event<const std::string&>& OnTriggered();
};
