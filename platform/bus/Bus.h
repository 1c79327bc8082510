#pragma once
// The global event bus of typed value messages.
//
//   struct SlotFilledEvent { Slot* slot; };
//   class LevelManager : public Behaviour, public IListener<SlotFilledEvent> {
//       void OnEnable() override { Bus::Subscribe<SlotFilledEvent>(this); }
//       void OnDisable() override { Bus::Unsubscribe<SlotFilledEvent>(this); }
//       void React(const SlotFilledEvent& message) override { ... }
//   };
//   Bus::Send(SlotFilledEvent{slot});
//
// Rules:
//   - Delivery is synchronous: Send returns after every listener of the message's
//     type has reacted. It is re-entrant: a React may send further messages, which
//     are delivered at once, depth first.
//   - Order: higher priority first (the default is 0; a listener that must come
//     after the default ones subscribes with a negative priority); equal
//     priorities in the order they subscribed.
//   - A listener is subscribed at most once per message type. Subscribing again
//     moves it to the given priority as the newest subscriber of that priority.
//   - Changes during a dispatch: an unsubscribed listener is not called from then
//     on, also in the dispatch under way; a new subscriber gets the messages sent
//     after it subscribed, not the one being delivered.
//   - Each React runs inside its own guard: an exception is logged and the next
//     listener still gets the message.
//   - A listener leaves every list it is in when it is destroyed (IListener's
//     destructor), so a listener destroyed without unsubscribing is simply dropped.
//   - Main thread only.
#include <cstddef>
#include <string>
#include <typeinfo>

#include "platform/engine/TypeName.h"

namespace platform {

template <class T>
class IListener;

namespace detail {

class BusChannel;
using BusReactFn = void (*)(void* listener, const void* message);

BusChannel& BusChannelFor(const std::type_info& type, const std::string& typeName);
void BusSubscribe(BusChannel& channel, void* listener, BusReactFn react, int priority);
void BusUnsubscribe(BusChannel& channel, const void* listener);
void BusSend(BusChannel& channel, const void* message);
bool BusIsSubscribed(const BusChannel& channel, const void* listener);
size_t BusListenerCount(const BusChannel& channel);

template <class T>
BusChannel& BusChannelOf() {
    static BusChannel& channel = BusChannelFor(typeid(T), TypeName<T>());
    return channel;
}

template <class T>
void BusReact(void* listener, const void* message) {
    static_cast<IListener<T>*>(listener)->React(*static_cast<const T*>(message));
}

}  // namespace detail

// A listener of messages of type T. A class may listen to several types by
// deriving from several IListener<T>.
template <class T>
class IListener {
  public:
    virtual void React(const T& message) = 0;

  protected:
    IListener() = default;
    // A copy is a new listener: it is not subscribed.
    IListener(const IListener&) {}
    IListener& operator=(const IListener&) { return *this; }
    virtual ~IListener() { detail::BusUnsubscribe(detail::BusChannelOf<T>(), this); }
};

class Bus {
  public:
    static constexpr int DefaultPriority = 0;
    // Sends nested deeper than this are dropped with a logged error: a message
    // that keeps sending itself is a bug, and the stack must not run out.
    static constexpr int MaxNestedSends = 64;

    template <class T>
    static void Subscribe(IListener<T>* listener, int priority = DefaultPriority) {
        detail::BusSubscribe(detail::BusChannelOf<T>(), listener, &detail::BusReact<T>, priority);
    }

    // Nothing when the listener is not subscribed.
    template <class T>
    static void Unsubscribe(IListener<T>* listener) {
        detail::BusUnsubscribe(detail::BusChannelOf<T>(), listener);
    }

    template <class T>
    static void Send(const T& message) {
        detail::BusSend(detail::BusChannelOf<T>(), &message);
    }

    template <class T>
    static bool IsSubscribed(const IListener<T>* listener) {
        return detail::BusIsSubscribed(detail::BusChannelOf<T>(), listener);
    }

    template <class T>
    static size_t ListenerCount() {
        return detail::BusListenerCount(detail::BusChannelOf<T>());
    }

    // Drops every subscription of every message type.
    static void Clear();
};

}  // namespace platform
