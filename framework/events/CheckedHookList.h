#pragma once
// An ordered hook list that refuses to be changed while it is walked: a handler that registers or
// unregisters during the walk ends it with an InvalidOperationException (the change itself stays).
// The purchase handlers and offer conditions answer for real money and visible offers, so a walk
// over a list that moved under it must not go on as if nothing happened.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Exceptions.h"

template <class F>
class CheckedHookList {
  public:
    void Add(F entry) {
        entries_.push_back(std::move(entry));
        ++version_;
    }
    bool Contains(const F& entry) const {
        for (const auto& existing : entries_)
            if (existing == entry) return true;
        return false;
    }
    // Removes the first equal entry; nothing when there is none.
    void RemoveFirst(const F& entry) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (*it == entry) {
                entries_.erase(it);
                ++version_;
                return;
            }
        }
    }
    void Clear() {
        entries_.clear();
        ++version_;
    }
    size_t Count() const { return entries_.size(); }

    // Calls visit(index, entry) in list order until it answers true. Each entry is copied before
    // the call, so a handler that changes the list never runs from freed storage.
    template <class Visit>
    void Walk(Visit&& visit) const {
        const uint64_t start = version_;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const F entry = entries_[i];
            if (visit(i, entry)) return;
            if (version_ != start)
                throw platform::InvalidOperationException("Collection was modified; the walk cannot go on.");
        }
    }

  private:
    std::vector<F> entries_;
    uint64_t version_ = 0;
};
