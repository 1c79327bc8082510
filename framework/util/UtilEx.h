#pragma once
// Small list, bounds and layout helpers.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/engine/Math.h"
#include "platform/render/Geometry.h"

namespace platform {
class Image;
}

class UtilEx {
  public:
    // The element at `i` clamped into 0 .. count - 1; an empty list is IndexOutOfRangeException.
    template <class T>
    static const T& GetClamped(const std::vector<T>& source, int32_t i) {
        if (source.empty()) throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
        const int64_t last = static_cast<int64_t>(source.size()) - 1;
        const int64_t at = i < 0 ? 0 : (i > last ? last : i);
        return source[static_cast<size_t>(at)];
    }

    // A lazy view of the elements [start, start + size) of a list, read when it is walked (clipped
    // to the list's count at that moment).
    template <class List>
    class Chunk {
      public:
        Chunk(const List* list, size_t start, size_t size) : list_(list), start_(start), size_(size) {}
        auto begin() const { return std::begin(*list_) + static_cast<std::ptrdiff_t>(Clip(start_)); }
        auto end() const { return std::begin(*list_) + static_cast<std::ptrdiff_t>(Clip(start_ + size_)); }
        size_t size() const { return Clip(start_ + size_) - Clip(start_); }
        bool empty() const { return size() == 0; }
        auto ToVector() const { return std::vector(begin(), end()); }

      private:
        size_t Clip(size_t at) const { return at < std::size(*list_) ? at : std::size(*list_); }
        const List* list_;
        size_t start_, size_;
    };

    // The lazy sequence of chunks of a list: chunk k starts at k * size; each walk starts over
    // from chunk 0 and reads the list's count as it goes.
    template <class List>
    class SplitRange {
      public:
        class iterator {
          public:
            using value_type = Chunk<List>;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            iterator(const List* list, int32_t size, int32_t k) : list_(list), size_(size), k_(k) {}
            Chunk<List> operator*() const {
                return Chunk<List>(list_, static_cast<size_t>(k_) * static_cast<size_t>(size_),
                                   static_cast<size_t>(size_));
            }
            iterator& operator++() {
                ++k_;
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++k_;
                return before;
            }
            // Compared with the end: done once k is no longer below count / size, in single
            // precision (so the last, shorter chunk is produced).
            bool operator==(std::default_sentinel_t) const {
                return !(static_cast<float>(k_) <
                         static_cast<float>(std::size(*list_)) / static_cast<float>(size_));
            }

          private:
            const List* list_ = nullptr;
            int32_t size_ = 1;
            int32_t k_ = 0;
        };

        SplitRange(const List& list, int32_t size) : list_(&list), size_(size) {}
        iterator begin() const { return iterator(list_, size_, 0); }
        std::default_sentinel_t end() const { return {}; }

      private:
        const List* list_;
        int32_t size_;
    };

    // Chunks of `size` elements (the last may be shorter); nothing is read until walked. The list
    // must outlive the sequence. A size below 1 (which would never end) is
    // ArgumentOutOfRangeException.
    template <class List>
    static SplitRange<List> Split(const List& array, int32_t size) {
        if (size < 1) throw platform::ArgumentOutOfRangeException("size");
        return SplitRange<List>(array, size);
    }

    // number 1: the first dark image hidden and the first light one shown; 2: the first two of
    // each; 3: every dark hidden and every light shown; any other: every dark shown and every light
    // hidden. Entries past the ends of shorter arrays, and missing images, are passed over.
    static void ActiveObject(const std::vector<platform::Image*>& darks, const std::vector<platform::Image*>& lights,
                             int32_t number);

    // The eight corners, x slowest and z fastest, min before max, written into the caller's array.
    // Fewer than eight places: IndexOutOfRangeException (nothing written).
    static void GetPointsNoAlloc(const platform::Bounds& bounds, std::span<platform::Vector3> points);

    // The box from the componentwise minimum to the componentwise maximum of the points.
    static platform::Bounds BoundsFromCorners(std::span<const platform::Vector3> corners);

    // How many items of `minSize` .. `maxSize` fill `availableSpace`, as near `defaultCount` as the
    // sizes allow; true when `defaultCount` itself fits.
    static bool CalculateIdealCount(float availableSpace, float minSize, float maxSize, int32_t defaultCount,
                                    int32_t& count, float& size);
};
