#pragma once
// What the analytics tests compare of a sent event: its parameters' names, in order, with the kind
// the backend received each as.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/analytics/EmbeddedAnalyticsService.h"

namespace analytics_test {

// A parameter's name and the kind the backend received: 'i' integer, 'd' floating point, 't' text.
using Signature = std::vector<std::pair<std::string, char>>;

inline Signature SignatureOf(const platform::AnalyticsRecord& record) {
    Signature out;
    for (const auto& p : record.parameters) out.emplace_back(p.name, p.IsLong() ? 'i' : p.IsDouble() ? 'd' : 't');
    return out;
}

inline Signature Join(Signature a, const Signature& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The booster balances the level, purchase and impression events end with.
inline const Signature kBalances{{"balance_add_hole", 'i'}, {"balance_magic_box", 'i'}, {"balance_clean", 'i'}};

}  // namespace analytics_test
