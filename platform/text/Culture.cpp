#include "platform/text/Culture.h"

#include <atomic>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

NumberFormatInfo EnUsFormat() {
    NumberFormatInfo f;
    f.positiveInfinitySymbol = "\u221E";
    f.negativeInfinitySymbol = "-\u221E";
    f.currencySymbol = "$";
    f.currencyPositivePattern = 0;
    f.currencyNegativePattern = 1;
    f.percentPositivePattern = 1;
    f.percentNegativePattern = 1;
    return f;
}

// The conventions shared by the comma-decimal cultures of the table.
NumberFormatInfo CommaDecimalFormat(std::string currencySymbol, int currencyDigits) {
    NumberFormatInfo f;
    f.numberDecimalSeparator = f.currencyDecimalSeparator = f.percentDecimalSeparator = ",";
    f.numberGroupSeparator = f.currencyGroupSeparator = f.percentGroupSeparator = ".";
    f.positiveInfinitySymbol = "\u221E";
    f.negativeInfinitySymbol = "-\u221E";
    f.currencySymbol = std::move(currencySymbol);
    f.currencyDecimalDigits = currencyDigits;
    f.currencyPositivePattern = 3;
    f.currencyNegativePattern = 8;
    f.percentPositivePattern = 0;
    f.percentNegativePattern = 0;
    return f;
}

const CultureInfo& EnUs() {
    static const CultureInfo culture("en-US", "USD", EnUsFormat());
    return culture;
}

std::atomic<const CultureInfo*>& CurrentSlot() {
    static std::atomic<const CultureInfo*> current{&EnUs()};
    return current;
}

}  // namespace

CultureInfo::CultureInfo(std::string name, std::string isoCurrencySymbol, NumberFormatInfo numberFormat)
    : name_(std::move(name)),
      isoCurrencySymbol_(std::move(isoCurrencySymbol)),
      numberFormat_(std::move(numberFormat)) {}

const CultureInfo& CultureInfo::InvariantCulture() {
    static const CultureInfo culture("", "", NumberFormatInfo{});
    return culture;
}

const std::vector<const CultureInfo*>& CultureInfo::All() {
    static const CultureInfo german("de-DE", "EUR", CommaDecimalFormat("\u20AC", 2));
    static const CultureInfo vietnamese("vi-VN", "VND", CommaDecimalFormat("\u20AB", 0));
    static const std::vector<const CultureInfo*> all{&InvariantCulture(), &EnUs(), &german, &vietnamese};
    return all;
}

const CultureInfo* CultureInfo::Find(std::string_view name) {
    for (const CultureInfo* culture : All()) {
        if (EqualsIgnoreCase(culture->Name(), name)) return culture;
    }
    return nullptr;
}

const CultureInfo& CultureInfo::CurrentCulture() {
    return *CurrentSlot().load(std::memory_order_acquire);
}

void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
    CurrentSlot().store(&culture, std::memory_order_release);
}

bool CultureInfo::SetCurrentCulture(std::string_view name) {
    const CultureInfo* culture = Find(name);
    if (culture == nullptr) {
        Debug::LogWarning("[Culture] Unknown culture '" + std::string(name) + "'; keeping '" +
                          CurrentCulture().Name() + "'");
        return false;
    }
    SetCurrentCulture(*culture);
    return true;
}

}  // namespace platform
