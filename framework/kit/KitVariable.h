#pragma once
// The part every persistent kit value shares: its literal key (no prefix is added), its place in
// KitVariableRegistry for as long as it lives, and the store it reads. Every Get reads the device
// store; every Set writes the entry and flushes the store at once. Without a running engine (no
// store) a Get answers the fallback and a Set only changes it.
//
// Values are made once, usually as static members, so they can be neither copied nor moved: the
// registry lists the object itself.
#include <string>

#include "framework/kit/IKitVariable.h"

namespace platform {
class DeviceStore;
}

class KitVariable : public IKitVariable {
  public:
    KitVariable(const KitVariable&) = delete;
    KitVariable& operator=(const KitVariable&) = delete;
    ~KitVariable() override;

    const std::string& Key() const { return key_; }
    bool HasKey() const override;

  protected:
    explicit KitVariable(std::string key);
    static platform::DeviceStore* Store();
    // Saves the store after a write; the store logs a failed flush and keeps the write pending.
    static void Flush(platform::DeviceStore& store);

    std::string key_;
};
