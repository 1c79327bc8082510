#pragma once
// A registry a lower layer declares and the features above fill at boot: home entries, home-flow
// step types, purchase routes, shop groups, continue-screen banners, level-win grants,
// reward-type handlers. The lower layer walks the entries without knowing who added them.
//
// Entries are kept in their order value, then in registration order; a second entry for a key
// already held is refused with an error line (the first one stays). Tests register their own
// entries and remove or clear them when they end. A walker that keeps what it derives from the
// entries (a sorted list, an index) checks Version(), which every add, removal and clear moves on.
//
// Main thread only.
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"

template <class Key, class Entry>
class Registry {
  public:
    explicit Registry(std::string name) : name_(std::move(name)) {}

    // False, with an error line, when the key is already held.
    bool Add(const Key& key, Entry entry, int32_t order = 0) {
        if (Find(key)) {
            platform::Debug::LogError("[" + name_ + "] a second entry for " + KeyText(key) + " is refused");
            return false;
        }
        const auto at = std::upper_bound(items_.begin(), items_.end(), order,
                                         [](int32_t value, const Item& item) { return value < item.order; });
        items_.insert(at, Item{key, order, nextSerial_++, std::move(entry)});
        ++version_;
        return true;
    }

    bool Remove(const Key& key) {
        const auto it =
            std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.key == key; });
        if (it == items_.end()) return false;
        items_.erase(it);
        ++version_;
        return true;
    }

    void Clear() {
        items_.clear();
        ++version_;
    }

    const Entry* Find(const Key& key) const {
        for (const Item& item : items_)
            if (item.key == key) return &item.entry;
        return nullptr;
    }
    Entry* Find(const Key& key) {
        for (Item& item : items_)
            if (item.key == key) return &item.entry;
        return nullptr;
    }

    // Calls fn(key, entry), or fn(entry) for a walker that needs no key, in order. The walk is over
    // a snapshot of the entries taken as it starts, so an entry may remove itself or others (a
    // removed one is not called) or add others (seen from the next walk) while it is called. Each
    // entry is known by the serial it got when added, so a walk that changes nothing costs one
    // integer comparison an entry.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        std::vector<uint64_t> serials;
        serials.reserve(items_.size());
        for (const Item& item : items_) serials.push_back(item.serial);
        for (std::size_t i = 0; i < serials.size(); ++i) {
            const Item* item =
                i < items_.size() && items_[i].serial == serials[i] ? &items_[i] : BySerial(serials[i]);
            if (!item) continue;
            if constexpr (std::is_invocable_v<Fn&, const Entry&>) {
                fn(item->entry);
            } else {
                // The key is the caller's own copy: the call may remove the entry it is called for.
                const Key key = item->key;
                fn(key, item->entry);
            }
        }
    }

    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const std::string& Name() const { return name_; }
    uint64_t Version() const { return version_; }

  private:
    struct Item {
        Key key;
        int32_t order;
        uint64_t serial;
        Entry entry;
    };

    const Item* BySerial(uint64_t serial) const {
        for (const Item& item : items_)
            if (item.serial == serial) return &item;
        return nullptr;
    }

    static std::string KeyText(const Key& key) {
        if constexpr (std::is_arithmetic_v<Key>)
            return std::to_string(key);
        else if constexpr (std::is_enum_v<Key>)
            return std::to_string(static_cast<int64_t>(key));
        else
            return "\"" + std::string(key) + "\"";
    }

    std::string name_;
    std::vector<Item> items_;
    uint64_t nextSerial_ = 0;
    uint64_t version_ = 0;
};
