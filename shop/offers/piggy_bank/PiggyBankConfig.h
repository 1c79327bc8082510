#pragma once
// The piggy bank's remote configuration.
#include <cstdint>

class PiggyBankConfig {
  public:
    static constexpr const char* OptionKey = "recurring_piggy_bank_option";
    // The remote integer "recurring_piggy_bank_option": 1 opens the bank only for players whose
    // segment tier and coin spend match (see the home entry); other values open it for all.
    static int32_t GetPiggyBankOption();
};
