#pragma once
// What the progression-override parser may ask of one order set: how many positions its order
// has and whether its level table holds an id. The catalogue answers for the set it runs.
#include <cstdint>

class IProgressionSetData {
  public:
    virtual ~IProgressionSetData() = default;
    virtual int32_t TotalLevel() const = 0;
    virtual bool HasLevel(int32_t levelId) const = 0;
};
