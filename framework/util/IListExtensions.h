#pragma once
// List helpers: the engine-generator shuffle the level code uses to pick key-token roots, random
// picks, insertion of a separator every n elements, and a debug print.
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/util/ArrayExtensions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"

class IListExtensions {
  public:
    // As the array form: a new list with `itemToInsert` after every `interval`-th element, after
    // the last one only when `insertAtLast` is set.
    template <class T>
    static std::vector<T> InsertEveryN(const std::vector<T>& source, const T& itemToInsert, int32_t interval,
                                       bool insertAtLast) {
        return ArrayExtensions::InsertEveryN(source, itemToInsert, interval, insertAtLast);
    }

    // A new list with `itemToInsert` at `startIndex` and then before every run of `interval`
    // source elements; at the very end only when `insertAtEnd` is set. `startIndex` outside
    // 0 .. count is ArgumentOutOfRangeException, and so is an `interval` below 1: each insertion
    // grows the list by one, so with 0 the walk would never reach its end.
    template <class T>
    static std::vector<T> InsertEveryN(const std::vector<T>& source, const T& itemToInsert, int32_t startIndex,
                                       int32_t interval, bool insertAtEnd) {
        if (startIndex < 0 || static_cast<size_t>(startIndex) > source.size())
            throw platform::ArgumentOutOfRangeException("startIndex");
        if (interval < 1) throw platform::ArgumentOutOfRangeException("interval");
        std::vector<T> result(source);
        size_t q = static_cast<size_t>(startIndex);
        while (q < result.size() || (insertAtEnd && q == result.size())) {
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(q), itemToInsert);
            q += static_cast<size_t>(interval) + 1;
        }
        return result;
    }

    // In place, front to back, with the engine's global generator: the element at i changes place
    // with one drawn uniformly from [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int32_t count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = platform::Random::Range(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // One element drawn uniformly with the engine's global generator. A missing or empty list is
    // InvalidOperationException.
    template <class T>
    static const T& GetRandomElement(const std::vector<T>* list) {
        if (!list || list->empty()) throw platform::InvalidOperationException("Danh sách null hoặc rỗng.");
        const int32_t count = static_cast<int32_t>(list->size());
        return (*list)[static_cast<size_t>(platform::Random::Range(0, count))];
    }
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        return GetRandomElement(&list);
    }

    // Logs "My List: [a, b, c]" with each element's text form.
    template <class T>
    static void Debug(const std::vector<T>& list) {
        std::ostringstream text;
        text << "My List: [";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) text << ", ";
            text << list[i];
        }
        text << "]";
        platform::Debug::Log(text.str());
    }
};
