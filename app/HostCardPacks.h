#pragma once
// The guaranteed card packs in every run. Internal to the host (Host.cpp polls it per frame).
//
// The card collection has no season calendar yet, so the host supplies the shipped card season
// (2026-12-01 00:00:00 to 2027-01-31 23:59:59, local) for as long as this object lives. Each frame
// "home button: CardGuaranteed<Gold|Rainbow> shown|hidden" is printed when that pack's home button
// starts or stops showing.
#include <memory>

namespace tanglory {

class CardPackLines {
  public:
    CardPackLines();
    ~CardPackLines();
    CardPackLines(const CardPackLines&) = delete;
    CardPackLines& operator=(const CardPackLines&) = delete;

    void Poll();

  private:
    bool goldShown_ = false;
    bool rainbowShown_ = false;
};

}  // namespace tanglory
