#pragma once
// The holder of the ads key. Only the refresh the remote values call after every fetch cycle is
// here; the key itself, its two remote values and their decoding come with the ads.
#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"

class AdsConfigManager : public CV_Singleton<AdsConfigManager> {
  public:
    // Kept across scene loads: the remote values refresh it after every fetch cycle.
    void Awake() override;
    // Re-reads the key from the remote values; never throws (failures are logged inside).
    void FillDataAdsConfig();
    // Raised at each refresh, for whoever must follow the key.
    static inline platform::Event<> OnFilled;
};
