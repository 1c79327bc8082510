#include "shop/offers/piggy_bank/PiggyBankConfig.h"

#include "remote_config/CV_Data.h"

int32_t PiggyBankConfig::GetPiggyBankOption() {
    return CV_Data::GetIntData(OptionKey);
}
