#pragma once
// Array and dictionary helpers: insertion into an array that the caller's variable then names,
// and shuffles that draw from a generator of their own, so one shuffle never replays another's
// sequence.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"

class CollectionUtils {
  public:
    // A new array with `newItem` at `index` (0 .. length, the end appends) replaces the caller's.
    // Out of range: ArgumentOutOfRangeException for "index" and the array stays as it was.
    template <class T>
    static void InsertAt(std::vector<T>& array, int32_t index, T newItem) {
        if (index < 0 || static_cast<size_t>(index) > array.size())
            throw platform::ArgumentOutOfRangeException("Index is out of range. (Parameter 'index')");
        std::vector<T> result;
        result.reserve(array.size() + 1);
        const auto at = array.begin() + index;
        result.insert(result.end(), array.begin(), at);
        result.push_back(std::move(newItem));
        result.insert(result.end(), at, array.end());
        array = std::move(result);
    }

    // In place, back to front (Fisher-Yates), with a fresh generator seeded from the process-wide
    // seed source: for n, n - 1, ... 2 the element at n - 1 changes place with one drawn from
    // [0, n). Fewer than two elements: nothing, and no seed is taken.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int32_t count = static_cast<int32_t>(list.size());
        if (count < 2) return;
        platform::SystemRandom random(NextSeed());
        for (int32_t n = count; n > 1; --n) {
            const int32_t k = random.Next(n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }

    // A dictionary in a random order. Neither standard map keeps the order entries were added in
    // (one sorts, one hashes), so the shuffled dictionary is answered as its entries in that order:
    // each entry gets a fresh version-4 identifier and the entries follow their identifiers
    // ascending. The caller keeps the result in place of the dictionary it enumerates.
    template <class Map>
    requires requires { typename Map::mapped_type; }
    static std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> Shuffle(const Map& input) {
        struct Keyed {
            platform::Guid id;
            std::pair<typename Map::key_type, typename Map::mapped_type> entry;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(input.size());
        for (const auto& [key, value] : input) keyed.push_back({platform::Guid::NewGuid(), {key, value}});
        // The identifier's text order: its bytes are kept in the order they are written.
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return std::lexicographical_compare(std::begin(a.id.bytes), std::end(a.id.bytes),
                                                std::begin(b.id.bytes), std::end(b.id.bytes));
        });
        std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> out;
        out.reserve(keyed.size());
        for (auto& k : keyed) out.push_back(std::move(k.entry));
        return out;
    }

    // A seed no earlier call got: a device-seeded start stepped by an odd constant, which visits
    // every 32-bit value once before any repeats.
    static int32_t NextSeed();
};
