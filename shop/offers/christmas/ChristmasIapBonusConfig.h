#pragma once
// The Christmas bonus offer's packages ("Configs/ChristmasIapBonusConfig"): one package shows at a
// time, chosen by the player's segment and by what was already bought. Read-only at run time;
// main thread only.
#include <cstdint>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "framework/events/IapLogicId.h"
#include "remote_config/UserSegmentUtils.h"

class ChristmasIapBonusConfig : public Quickfen::SingletonSO<ChristmasIapBonusConfig> {
  public:
    static constexpr const char* Path = "Configs/ChristmasIapBonusConfig";

    class Package {
      public:
        int32_t id = 0;
        // Which visual of the shop item shows this package.
        int32_t index = 0;
        // The segments offered this package first.
        std::vector<UserSegmentType> segmentsType;
        IapLogicId iapLogicId{};

        int32_t Id() const { return id; }
        int32_t Index() const { return index; }
        bool Contains(UserSegmentType segment) const;
        bool Contains(IapLogicId logicId) const { return iapLogicId == logicId; }
    };

    static ChristmasIapBonusConfig* Instance();
    static void EnsureRegistered();

    std::vector<Package> packages;

    // The first package with that id / that product logic; none when no package has it.
    const Package* FindPackage(int32_t packageId) const;
    const Package* FindPackage(IapLogicId logicId) const;
    // The first package listing the segment, with its position; none and -1 when none lists it.
    const Package* GePackageBySegment(UserSegmentType segment, int32_t& position) const;
    // The package at the position clamped into the list (negative: the first; too large: the
    // last). None only for an empty list, which the asset must not have.
    const Package* GetPackageAt(int32_t position) const;
    int32_t TotalPackage() const { return static_cast<int32_t>(packages.size()); }
};
