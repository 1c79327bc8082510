#pragma once
// The callback list of UI controls (a button's click, a slider's value): an Event
// with the listener names game code uses. RemoveListener takes out every entry
// equal to the callback.
#include "platform/bus/Event.h"

namespace platform {

template <class... Args>
class UIEvent : public Event<Args...> {
  public:
    using Callback = Delegate<Args...>;

    void AddListener(Callback callback) { this->Add(std::move(callback)); }
    template <class C, class M>
    void AddListener(C* object, M method) {
        this->Add(object, method);
    }
    void RemoveListener(const Callback& callback) {
        while (this->Contains(callback)) this->Remove(callback);
    }
    template <class C, class M>
    void RemoveListener(C* object, M method) {
        RemoveListener(Callback(object, method));
    }
    void RemoveAllListeners() { this->Clear(); }
    int listenerCount() const { return static_cast<int>(this->Count()); }
};

}  // namespace platform
