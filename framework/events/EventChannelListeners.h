#pragma once
// Scene components that connect a channel to callbacks wired on the component, so reactions are
// set up on the object rather than in code. A component joins its channel when it is created and
// leaves it when it is destroyed, so a channel holds exactly the listener components that exist.
// Set `_event` before the component is created (on an inactive object, then activate it).
#include <cstdint>

#include "framework/events/EventChannel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

namespace Observer {

// EventListener<> listens to an untyped channel, EventListener<T> to a typed one with its value.
// Without a channel, creation and destruction do nothing.
template <class... T>
class EventListener : public platform::Behaviour, public IEventListener<T...> {
  public:
    platform::Ref<BaseEvent<T...>> _event;
    platform::UIEvent<T...> _eventListener;

    void OnEventRaise(T... values) override { _eventListener.Invoke(values...); }

    void Awake() override {
        if (auto* channel = _event.Get()) channel->AddListener(this);
    }
    void OnDestroy() override {
        if (auto* channel = _event.Get()) channel->RemoveListener(this);
    }
};

// Joins its channel unconditionally: it needs one. A missing channel is a wiring fault, reported
// rather than dereferenced.
class EventListenerAwake : public platform::Behaviour, public IEventListener<> {
  public:
    platform::Ref<BaseEvent<>> _event;
    platform::UIEvent<> _eventListener;

    void OnEventRaise() override { _eventListener.Invoke(); }

    void Awake() override {
        if (auto* channel = _event.Get()) {
            channel->AddListener(this);
        } else {
            platform::Debug::LogError("EventListenerAwake on '" + gameObject().name() + "' has no channel.");
        }
    }
    void OnDestroy() override {
        if (auto* channel = _event.Get()) channel->RemoveListener(this);
    }
};

class BooleanEventListener : public EventListener<bool> {};
class IntEventListener : public EventListener<int32_t> {};
class Vector2IntListener : public EventListener<platform::Vector2Int> {};
class Vector3Listener : public EventListener<platform::Vector3> {};

}  // namespace Observer
