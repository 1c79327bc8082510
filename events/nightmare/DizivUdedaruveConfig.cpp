#include "events/nightmare/DizivUdedaruveConfig.h"

#include <algorithm>
#include <exception>
#include <limits>

DizivUdedaruveConfig DizivUdedaruveConfig::Parse(std::string_view text) {
    if (text.empty()) return CreateDefault();
    // Read over a record whose missing keys stand as "not given": a missing unlock level reads 0
    // and missing lists read empty, which the rules below turn into the defaults.
    DizivUdedaruveConfig read;
    read.unlockLevel = 0;
    read.cadence.clear();
    read.reviveCosts.clear();
    try {
        platform::JsonUtility::FromJsonOverwrite(text, read);
    } catch (const std::exception&) {
        return CreateDefault();
    }
    if (read.unlockLevel < 1) read.unlockLevel = DefaultUnlockLevel;
    read.cadence = Sanitize(read.cadence, DefaultCadence());
    read.reviveCosts = Sanitize(read.reviveCosts, DefaultReviveCost());
    return read;
}

std::vector<int32_t> DizivUdedaruveConfig::Sanitize(const std::vector<int32_t>& values,
                                                    const std::vector<int32_t>& fallback) {
    if (values.empty()) return fallback;
    std::vector<int32_t> result(values);
    for (int32_t& value : result) value = std::max(value, 0);
    return result;
}

int32_t DizivUdedaruveConfig::AtOrLast(const std::vector<int32_t>& list, int32_t index) {
    if (list.empty()) return 0;
    const size_t at = static_cast<size_t>(std::max(index, 0));
    return at < list.size() ? list[at] : list.back();
}

int32_t DizivUdedaruveConfig::GetFullReviveCost() const {
    return AtOrLast(reviveCosts, std::numeric_limits<int32_t>::max());
}
