#pragma once
// The endless chain's stage configuration ("Configs/EndlessOfferConfig"): the same content and
// rules as the plain chain configuration, used for every chain whose payload has option 1.
#include "platform/engine/Object.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"

class EndlessOfferConfig : public ChainOfferConfig {
  public:
    static constexpr const char* Path = "Configs/EndlessOfferConfig";
    static constexpr const char* FallbackPath = "EndlessOfferConfig";
    static constexpr const char* MissingError = "[Singleton] EndlessOfferConfig not found in Resources!";

    // The loaded asset: "Configs/EndlessOfferConfig", else "EndlessOfferConfig" at the resource
    // root; none (with the error above) when neither loads. Registers the type first.
    static EndlessOfferConfig* EnlessOfferInstance();
    static void EnsureRegistered();

    void OnEnable() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<EndlessOfferConfig> instance_;
};
