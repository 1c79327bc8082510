/*
 * Seeds come from an atomic call counter, so concurrent callers get different ones without a lock.
 */
#include "framework/util/CollectionUtils.h"

#include <atomic>
#include <random>

int32_t CollectionUtils::NextSeed() {
    static const uint32_t start = std::random_device{}();
    static std::atomic<uint32_t> calls{0};
    const uint32_t n = calls.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int32_t>(start + n * 0x9E3779B9u);
}
