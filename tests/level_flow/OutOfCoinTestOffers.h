#pragma once
// The out-of-coin offers as the popup tests see them: none is due, so a chain ends at the shop.
// Records each chain's source and counts the shops opened; a test that needs an offer to show
// overrides what it shows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level_flow/lives/OutOfCoinChain.h"

namespace test {

class NoDueOffers : public OutOfCoinOffers {
  public:
    std::vector<std::string> sources;
    int shops = 0;

    void StarterPackTryInitPayload() override {}
    bool StarterPackCanShow() override { return false; }
    bool StarterPackShowBeforeOutOfCoin(std::function<void()>) override { return false; }
    bool StarterPackIsPurchase() override { return false; }
    bool TryShowOutOfCoinPopup(const std::string& source, std::function<void()>, std::function<void()>,
                               std::function<void()>) override {
        sources.push_back(source);
        return false;
    }
    int32_t FailOffer() override { return 0; }
    bool RotationAvailableAfterOutOfCoin(RotationPackValue, int32_t) override { return false; }
    bool RotationProcessAfterOutOfCoin(RotationPackValue, int32_t, std::function<void()>) override { return false; }
    bool BlackFridayUnlocked() override { return false; }
    bool BlackFridayShowChain(std::function<void()>) override { return false; }
    bool ChristmasBonusCanShow() override { return false; }
    bool ChristmasBonusShow(std::function<void()>) override { return false; }
    bool PushShop() override {
        ++shops;
        return true;
    }
};

}  // namespace test
