#pragma once
// The rotating boost packs' configuration ("Configs/RotationIAPRandomServiceConfig"): the
// high-value rotation (event "rotation_random_boost_pack_odd") and the low-value rotation
// ("rotation_random_boost_pack_even"), each a list of packages walked by position. The positions,
// stored tier and times live in the rotation payloads; these records only answer lookups.
// Read-only at run time; main thread only.
#include <cstdint>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "shop/offers/rotation/RotationIAPPackage.h"

// One rotation. Kept inside the service asset rather than as an asset of its own.
struct RotationIAPRandomConfig {
    std::vector<RotationIAPPackage> packages;

    // The entry at the position; none for a negative position or one past the list (no wrap).
    const RotationIAPPackage* GetPackageAtIndex(int32_t index) const;
    // -1 for a negative position; else the position modulo the list's length (an empty list
    // leaves it unchanged).
    int32_t GetIndexAvailable(int32_t index) const;
    // -1 for a negative position; else (position + step) modulo the length, the remainder taking
    // the sign of the sum (an empty list gives position + step).
    int32_t GetNextIndexOfIndex(int32_t index, int32_t step) const;
    // GetPackageAtIndex of GetNextIndexOfIndex, handing that index back.
    const RotationIAPPackage* GetNextPackageAtIndex(int32_t index, int32_t step, int32_t& nextIndex) const;
};

class RotationIAPRandomServiceConfig : public Quickfen::SingletonSO<RotationIAPRandomServiceConfig> {
  public:
    static constexpr const char* Path = "Configs/RotationIAPRandomServiceConfig";

    static RotationIAPRandomServiceConfig* Instance();
    static void EnsureRegistered();

    // The high-value rotation (lucky chance, same price bigger prize).
    RotationIAPRandomConfig oddFailureRandomConfig;
    // The low-value rotation (surprise boost, happy hour).
    RotationIAPRandomConfig evenFailureRandomConfig;
};
