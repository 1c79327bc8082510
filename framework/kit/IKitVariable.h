#pragma once
// What the registry needs of a persistent kit value: whether its key is in the device store, and a
// way to drop the value remembered from the last Set back to the default given at construction.

class IKitVariable {
  public:
    virtual ~IKitVariable() = default;
    // The device store holds the key (of any type).
    virtual bool HasKey() const = 0;
    // The fallback returns to the default; the store is not touched.
    virtual void Reset() = 0;
};
