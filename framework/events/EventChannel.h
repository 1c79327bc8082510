#pragma once
// Event channels: configuration assets that scene objects share by reference. One object raises
// a channel and listeners anywhere react, without either side knowing the other. A module of its
// own, apart from the static event hub and the global bus.
//
// The untyped and typed forms share their names as in the rest of the module: IEventListener<> is
// the untyped listener, IEventListener<T> the typed one; BaseEvent<> is the untyped channel and
// BaseEvent<T> the typed one, which also carries the untyped listeners.
//
// A raise calls the listeners in the order they were added, with no guard: an error in one stops
// the raise and reaches the raiser. A listener added twice is called twice. Adding or removing a
// listener while the channel is raised ends the raise with an InvalidOperationException: the
// lists hold plain listener pointers, and a copy would call a listener removed (and perhaps
// destroyed) by an earlier one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/events/CheckedHookList.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Math.h"
#include "platform/engine/ScriptableObject.h"

namespace Observer {

// OnEventRaise with as many values as the channel carries. The two-value form is declared for
// listeners of their own; no channel of the module raises it.
template <class... T>
class IEventListener {
  public:
    virtual ~IEventListener() = default;
    virtual void OnEventRaise(T... values) = 0;
};

template <class... T>
class IEvent;

template <>
class IEvent<> {
  public:
    virtual ~IEvent() = default;
    virtual void RaiseEvent() = 0;
    virtual void AddListener(IEventListener<>* listener) = 0;
    virtual void RemoveListener(IEventListener<>* listener) = 0;
    virtual void RemoveAllListeners() = 0;
};

template <class T>
class IEvent<T> {
  public:
    virtual ~IEvent() = default;
    virtual void RaiseEvent(T value) = 0;
    virtual void AddListener(IEventListener<T>* listener) = 0;
    virtual void RemoveListener(IEventListener<T>* listener) = 0;
};

namespace detail {

// An ordered listener list that notices a change made during a raise: the raise ends with an
// InvalidOperationException, since the listeners are plain pointers that may already be gone.
template <class Listener>
class ListenerList : public CheckedHookList<Listener*> {
  public:
    // Removes the first occurrence; nothing when absent.
    void Remove(Listener* listener) { this->RemoveFirst(listener); }

    template <class... Args>
    void Raise(Args&&... values) const {
        this->Walk([&](size_t, Listener* listener) {
            listener->OnEventRaise(values...);
            return false;
        });
    }
};

}  // namespace detail

template <class... T>
class BaseEvent;

// The untyped channel. Its listener list lives in memory only and is empty when the asset loads.
template <>
class BaseEvent<> : public platform::ScriptableObject, public IEvent<> {
  public:
    void RaiseEvent() override { eventListeners.Raise(); }
    // The same listener may be added twice and is then called twice.
    void AddListener(IEventListener<>* listener) override { eventListeners.Add(listener); }
    void RemoveListener(IEventListener<>* listener) override { eventListeners.Remove(listener); }
    void RemoveAllListeners() override { eventListeners.Clear(); }

    size_t ListenerCount() const { return eventListeners.Count(); }

  protected:
    detail::ListenerList<IEventListener<>> eventListeners;
};

// A channel with a payload: a raise reaches the untyped listeners first, then the typed ones.
template <class T>
class BaseEvent<T> : public BaseEvent<>, public IEvent<T> {
  public:
    using BaseEvent<>::AddListener;
    using BaseEvent<>::RaiseEvent;
    using BaseEvent<>::RemoveListener;

    // The value RaiseTestEvent raises (set by a designer, for a test button).
    T testValueOnly{};

    // Empties both lists.
    void RemoveAllListeners() override {
        BaseEvent<>::RemoveAllListeners();
        eventListenersT.Clear();
    }
    void RaiseEvent(T value) override {
        BaseEvent<>::RaiseEvent();
        eventListenersT.Raise(value);
    }
    void AddListener(IEventListener<T>* listener) override { eventListenersT.Add(listener); }
    void RemoveListener(IEventListener<T>* listener) override { eventListenersT.Remove(listener); }

    void RaiseTestEvent() { RaiseEvent(testValueOnly); }

    size_t TypedListenerCount() const { return eventListenersT.Count(); }

  protected:
    detail::ListenerList<IEventListener<T>> eventListenersT;
};

class SimpleEvent : public BaseEvent<> {};
class BooleanEvent : public BaseEvent<bool> {};
class IntEvent : public BaseEvent<int32_t> {};
class Vector2IntEvent : public BaseEvent<platform::Vector2Int> {};
class Vector3Event : public BaseEvent<platform::Vector3> {};

// Makes the channel types loadable by path from the resource folder ("$type" names the channel;
// "testValueOnly" the test value, {"x","y"} and {"x","y","z"} for the vectors). Once per run,
// before the first channel asset loads.
void EnsureChannelTypesRegistered();

}  // namespace Observer
