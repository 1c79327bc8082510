#pragma once
// Array helpers that leave the source as it is and answer a new array.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Exceptions.h"

class ArrayExtensions {
  public:
    // A copy of the source with `item` at `index` (0 .. length). Out of range:
    // ArgumentOutOfRangeException naming "index".
    template <class T>
    static std::vector<T> InsertAt(const std::vector<T>& source, T item, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) > source.size())
            throw platform::ArgumentOutOfRangeException("index");
        std::vector<T> result;
        result.reserve(source.size() + 1);
        result.insert(result.end(), source.begin(), source.begin() + index);
        result.push_back(std::move(item));
        result.insert(result.end(), source.begin() + index, source.end());
        return result;
    }

    // After every `interval`-th element a copy of `itemToInsert`; after the last element only when
    // `insertAfterLast` is set. The remainder truncates, so a negative interval counts as its
    // magnitude; an interval of 0 inserts nothing.
    template <class T>
    static std::vector<T> InsertEveryN(const std::vector<T>& source, const T& itemToInsert, int32_t interval,
                                       bool insertAfterLast) {
        std::vector<T> result;
        result.reserve(source.size() + (interval != 0 ? source.size() / AbsInterval(interval) + 1 : 0));
        for (size_t p = 0; p < source.size(); ++p) {
            result.push_back(source[p]);
            const bool last = p + 1 == source.size();
            if (interval != 0 && (p + 1) % AbsInterval(interval) == 0 && (!last || insertAfterLast))
                result.push_back(itemToInsert);
        }
        return result;
    }

  private:
    friend class IListExtensions;
    static size_t AbsInterval(int32_t interval) {
        return interval < 0 ? static_cast<size_t>(-static_cast<int64_t>(interval)) : static_cast<size_t>(interval);
    }
};
