/*
 * Maps configuration keys to base reward types through one shared map. The pointer look-up only
 * screens out null, then hands over to the string_view one.
 */
#include "ui_kit/rewards/Reward.h"

#include <algorithm>

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Folds A to Z only and compares as unsigned bytes, so the order doesn't depend on whether plain
// char is signed.
bool RewardTypeKeys::IgnoreCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

const RewardTypeKeys::Map& RewardTypeKeys::BaseTypeByKey() {
    static const Map map = {
        {"coin", Reward::Type::Coins},        {"heart", Reward::Type::HeartTime},
        {"hammer", Reward::Type::AddSlot},    {"broom", Reward::Type::Clean},
        {"scissors", Reward::Type::MagicBox},
    };
    return map;
}

bool RewardTypeKeys::TryGetBase(const char* key, Reward::Type& type) {
    type = Reward::Type::Coins;
    // Must come before the string_view is made, since building one from a null pointer is
    // undefined.
    if (!key) return false;
    return TryGetBase(std::string_view(key), type);
}

bool RewardTypeKeys::TryGetBase(std::string_view key, Reward::Type& type) {
    type = Reward::Type::Coins;
    const auto& map = BaseTypeByKey();
    const auto found = map.find(key);
    if (found == map.end()) return false;
    type = found->second;
    return true;
}
