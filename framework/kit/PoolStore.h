#pragma once
// The stock of one pool, shared by KitPool and PoolManager: a stack of inactive instances and four
// actions its owner supplies (create, on-take, on-return, on-drop).
//   - Take pops the most recently returned instance (LIFO keeps warm objects in use), or creates
//     one when the stock is empty, then runs on-take.
//   - Return runs on-return, then stocks the instance while the stock is below its maximum;
//     past it the instance is dropped (on-drop) instead.
//   - The number handed out is not limited; only the stock is.
// The store does not refuse an instance returned twice: the services that need that check ask
// InStock first.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Exceptions.h"

template <class T>
class PoolStore {
  public:
    struct Actions {
        std::function<T()> create;
        std::function<void(T&)> onTake;
        std::function<void(T&)> onReturn;
        std::function<void(T&)> onDrop;
        // Optional: an instance in stock that answers false (its object was destroyed behind the
        // pool) is skipped by Take and forgotten, never handed out.
        std::function<bool(const T&)> isUsable;
    };

    // A maximum of 0 or less could never hold anything: refused with an argument error.
    PoolStore(Actions actions, int32_t initialCapacity, int32_t maxSize)
        : actions_(std::move(actions)), maxSize_(maxSize) {
        if (maxSize <= 0)
            throw platform::ArgumentException("The maximum pool size must be greater than 0 (maxSize " +
                                              std::to_string(maxSize) + ")");
        if (initialCapacity > 0) stock_.reserve(static_cast<size_t>(std::min(initialCapacity, maxSize)));
    }

    T Take() {
        T item{};
        bool found = false;
        while (!stock_.empty()) {
            item = std::move(stock_.back());
            stock_.pop_back();
            if (!actions_.isUsable || actions_.isUsable(item)) {
                found = true;
                break;
            }
        }
        if (!found) item = actions_.create();
        if (actions_.onTake) actions_.onTake(item);
        return item;
    }

    // A new instance from the create action, neither taken nor stocked (a preload returns it).
    T Create() { return actions_.create(); }

    void Return(T item) {
        if (actions_.onReturn) actions_.onReturn(item);
        if (static_cast<int32_t>(stock_.size()) < maxSize_) {
            stock_.push_back(std::move(item));
        } else if (actions_.onDrop) {
            actions_.onDrop(item);
        }
    }

    // Hands every instance in stock to the caller, untouched (no action runs), and empties it.
    std::vector<T> TakeStock() {
        std::vector<T> taken;
        taken.swap(stock_);
        return taken;
    }

    // Drops every instance in stock, then empties it.
    void Clear() {
        std::vector<T> dropped;
        dropped.swap(stock_);
        if (actions_.onDrop)
            for (T& item : dropped) actions_.onDrop(item);
    }

    template <class U>
    bool InStock(const U& item) const {
        for (const T& held : stock_)
            if (held == item) return true;
        return false;
    }

    // Instances in stock, usable or not.
    int32_t CountInStock() const { return static_cast<int32_t>(stock_.size()); }
    int32_t MaxSize() const { return maxSize_; }
    const std::vector<T>& Stock() const { return stock_; }

  private:
    Actions actions_;
    int32_t maxSize_;
    std::vector<T> stock_;
};
