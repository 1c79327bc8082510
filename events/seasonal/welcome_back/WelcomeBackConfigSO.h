#pragma once
// The welcome-back gift's content ("Configs/WelcomeBackConfig"): the short cycle's one gift, the
// long cycle's three gifts in step order, and the icons of the three time rewards.
#include <cstdint>
#include <string>
#include <vector>

#include "events/seasonal/welcome_back/WelcomeBackGift.h"
#include "framework/bases/SingletonSO.h"
#include "player_data/record/WelcomeBackState.h"

class WelcomeBackConfigSO : public Quickfen::SingletonSO<WelcomeBackConfigSO> {
  public:
    static constexpr const char* Path = "Configs/WelcomeBackConfig";

    // The shared asset; null (with the singleton's log line) when it cannot be loaded. Registers
    // the asset type first.
    static WelcomeBackConfigSO* Instance();
    static void EnsureRegistered();
    // Installs a configuration in place of the shared asset (tests); null restores the asset.
    static void SetOverride(WelcomeBackConfigSO* config) { override_ = config; }
    // An asset with the built-in defaults (45/200/1/0/0 "Gold"; 30/150/0/1/0 "Silver",
    // 45/200/1/0/0 "Gold", 60/250/1/0/1 "Diamond").
    static WelcomeBackConfigSO Defaults();

    // A new asset carries the built-in gifts.
    WelcomeBackGift shortGift{45, 200, 1, 0, 0, "Gold", ""};
    std::vector<WelcomeBackGift> longGifts{{30, 150, 0, 1, 0, "Silver", ""},
                                           {45, 200, 1, 0, 0, "Gold", ""},
                                           {60, 250, 1, 0, 1, "Diamond", ""}};
    std::string heartIcon;
    std::string noAdsIcon;
    std::string addBoxIcon;

    // shortGift for Short; else longGifts[step - 1]. Null when that gift does not exist (a long
    // list shorter than the step, a step below 1).
    const WelcomeBackGift* Gift(WelcomeBackTier tier, int32_t step) const;

  private:
    static inline WelcomeBackConfigSO* override_ = nullptr;
};
