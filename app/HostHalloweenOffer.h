#pragma once
// The Halloween treats offer's lines, in every run. Internal to the host (Host.cpp polls it per
// frame).
//
// After the purchase line of a treats pack: "halloween offer: +<n> candies (<total>)" when the
// candy event took the pack's candies, "halloween offer: <n> candies owed (<owed>), no candy event
// to take them" when they were kept for later, and "halloween offer: refused, <why>" when the offer
// did not take the purchase (a second pack of the cycle, or no offer running). "halloween offer:
// +<n> owed candies credited (<total>)" when a home entry hands owed candies to the candy event.
#include <cstdint>
#include <memory>

namespace tanglory {

class HalloweenOfferLines {
  public:
    HalloweenOfferLines();
    ~HalloweenOfferLines();
    HalloweenOfferLines(const HalloweenOfferLines&) = delete;
    HalloweenOfferLines& operator=(const HalloweenOfferLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanglory
