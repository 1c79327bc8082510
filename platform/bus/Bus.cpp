/*
 * Delivers messages synchronously to listeners kept per message type, with one channel for each
 * type in a process-wide registry. Subscribing and unsubscribing edit a channel's list while
 * BusSend walks a snapshot, so a listener may change subscriptions or send again from inside its
 * reaction. A listener holds at most one subscription per channel. Listeners are plain pointers
 * that the bus does not own, so each must unsubscribe before it dies.
 */
#include "platform/bus/Bus.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Debug.h"

namespace platform {
namespace detail {

struct BusSubscription {
    void* listener;
    BusReactFn react;
    int priority;
    bool active = true;  // cleared on unsubscribe, so a dispatch under way skips it
};

using SubscriptionList = std::vector<std::shared_ptr<BusSubscription>>;

// One message type's listeners, sorted by priority (highest first) and, within a
// priority, by subscription. The list is copy-on-write: a dispatch walks the list
// it started with while changes build a new one.
class BusChannel {
  public:
    explicit BusChannel(std::string typeName) : typeName_(std::move(typeName)) {}

    const std::string& TypeName() const { return typeName_; }
    // The copied pointer raises the use count, which is how Writable() knows that a dispatch is
    // reading the list.
    std::shared_ptr<const SubscriptionList> Snapshot() const { return list_; }

    // Clones the list only while a snapshot shares it and otherwise edits in place. A clone shares
    // its entries with the old list, so clearing an entry's active flag reaches dispatches that
    // walk either one.
    SubscriptionList& Writable() {
        if (!list_) {
            list_ = std::make_shared<SubscriptionList>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<SubscriptionList>(*list_);
        }
        return *list_;
    }

    // Deactivates and drops the listener's subscription; false when there is none.
    bool Drop(const void* listener) {
        if (!list_) return false;
        auto found = std::find_if(list_->begin(), list_->end(),
                                  [&](const auto& entry) { return entry->listener == listener; });
        if (found == list_->end()) return false;
        (*found)->active = false;
        // Taken as an index because Writable() may swap in a clone, to which the found iterator
        // would not belong.
        auto index = found - list_->begin();
        auto& list = Writable();
        list.erase(list.begin() + index);
        return true;
    }

    void DropAll() {
        if (!list_) return;
        // A running dispatch keeps its own reference to the list, so the flags are what stop it
        // from calling the remaining listeners.
        for (auto& entry : *list_) entry->active = false;
        list_.reset();
    }

  private:
    std::string typeName_;
    std::shared_ptr<SubscriptionList> list_;
};

namespace {

struct BusRegistry {
    std::unordered_map<std::type_index, std::unique_ptr<BusChannel>> channels;
    int depth = 0;
};

// Never destroyed: listeners that die during static destruction still unsubscribe.
BusRegistry& Registry() {
    static BusRegistry* registry = new BusRegistry();
    return *registry;
}

class DepthGuard {
  public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth_;
};

}  // namespace

BusChannel& BusChannelFor(const std::type_info& type, const std::string& typeName) {
    auto& slot = Registry().channels[std::type_index(type)];
    if (!slot) slot = std::make_unique<BusChannel>(typeName);
    return *slot;
}

void BusSubscribe(BusChannel& channel, void* listener, BusReactFn react, int priority) {
    if (!listener) {
        Debug::LogError("Bus: Subscribe to " + channel.TypeName() + " with no listener ignored");
        return;
    }
    // Subscribing again replaces the old entry, so the listener takes the new priority and goes
    // behind its equals.
    channel.Drop(listener);
    auto& list = channel.Writable();
    // After every entry of the same or a higher priority: equal priorities keep
    // subscription order.
    auto at =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry->priority < priority; });
    // With priorities 5, 3, 3, 1 a new 3 goes in just before the 1; with no lower priority it goes
    // at the end.
    list.insert(at, std::make_shared<BusSubscription>(BusSubscription{listener, react, priority}));
}

void BusUnsubscribe(BusChannel& channel, const void* listener) {
    if (listener) channel.Drop(listener);
}

void BusSend(BusChannel& channel, const void* message) {
    auto& registry = Registry();
    // The depth is shared by all channels, so listeners of different types that keep sending to
    // each other also reach the limit. The message is dropped, not queued.
    if (registry.depth >= Bus::MaxNestedSends) {
        Debug::LogError("Bus: " + channel.TypeName() + " dropped: sends nested deeper than " +
                        std::to_string(Bus::MaxNestedSends));
        return;
    }
    auto snapshot = channel.Snapshot();
    if (!snapshot) return;
    DepthGuard guard(registry.depth);
    // Listeners that join during this loop are not in the snapshot and first hear the next send,
    // which may be a nested one.
    for (const auto& entry : *snapshot) {
        if (!entry->active) continue;
        // Caught per listener, so one that throws does not keep the message from the rest.
        try {
            entry->react(entry->listener, message);
        } catch (...) {
            Debug::LogError("Bus: a listener of " + channel.TypeName() + " failed");
            Debug::LogException(std::current_exception());
        }
    }
}

bool BusIsSubscribed(const BusChannel& channel, const void* listener) {
    auto snapshot = channel.Snapshot();
    if (!snapshot || !listener) return false;
    return std::any_of(snapshot->begin(), snapshot->end(),
                       [&](const auto& entry) { return entry->listener == listener; });
}

size_t BusListenerCount(const BusChannel& channel) {
    auto snapshot = channel.Snapshot();
    return snapshot ? snapshot->size() : 0;
}

}  // namespace detail

void Bus::Clear() {
    // The channels themselves stay in the registry, so references from BusChannelFor() remain
    // valid.
    for (auto& [type, channel] : detail::Registry().channels) channel->DropAll();
}

}  // namespace platform
