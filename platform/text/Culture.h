#pragma once
// Cultures: the number conventions (separators, signs, symbols, patterns) that
// number formatting and parsing follow. The game writes almost every number in
// the invariant culture; a few screens use the device culture, which is the
// settable current culture here (en-US until the host or a test changes it).
// The table holds the invariant culture, en-US, de-DE and vi-VN (the last two
// write a comma as decimal separator and a dot between digit groups), then one
// region culture for each of the main store currencies: en-GB, ja-JP, ko-KR,
// zh-CN, es-MX, th-TH, en-IN (groups of 3 then 2), pt-BR, tr-TR, id-ID, and
// ru-RU, pl-PL, sv-SE (no-break space between digit groups). Each carries its
// region's ISO currency code, currency symbol, digits and patterns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Separators and patterns of one culture. Pattern numbers follow the usual
// tables: NumberNegativePattern 1 is "-n"; CurrencyPositivePattern 0 "$n",
// 1 "n$", 2 "$ n", 3 "n $"; CurrencyNegativePattern 0 "($n)", 1 "-$n", ...,
// 8 "-n $" ...; PercentPositivePattern 0 "n %", 1 "n%"; PercentNegativePattern
// 0 "-n %", 1 "-n%".
struct NumberFormatInfo {
    std::string numberDecimalSeparator = ".";
    std::string numberGroupSeparator = ",";
    std::vector<int> numberGroupSizes{3};
    int numberDecimalDigits = 2;
    int numberNegativePattern = 1;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    std::string currencySymbol = "\u00A4";
    std::string currencyDecimalSeparator = ".";
    std::string currencyGroupSeparator = ",";
    std::vector<int> currencyGroupSizes{3};
    int currencyDecimalDigits = 2;
    int currencyPositivePattern = 0;
    int currencyNegativePattern = 0;
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\u2030";
    std::string percentDecimalSeparator = ".";
    std::string percentGroupSeparator = ",";
    std::vector<int> percentGroupSizes{3};
    int percentDecimalDigits = 2;
    int percentPositivePattern = 0;
    int percentNegativePattern = 0;
};

class CultureInfo {
  public:
    CultureInfo(std::string name, std::string isoCurrencySymbol, NumberFormatInfo numberFormat);

    // "" for the invariant culture, else a language-region name such as "en-US".
    const std::string& Name() const { return name_; }
    // The region's three-letter currency code ("USD"); empty for the invariant culture.
    const std::string& IsoCurrencySymbol() const { return isoCurrencySymbol_; }
    const NumberFormatInfo& NumberFormat() const { return numberFormat_; }
    bool IsInvariant() const { return name_.empty(); }

    static const CultureInfo& InvariantCulture();
    // The device culture. Readable from any thread.
    static const CultureInfo& CurrentCulture();
    // The culture must outlive its use as current (those of the table live for the program).
    static void SetCurrentCulture(const CultureInfo& culture);
    // Moves with every SetCurrentCulture (never 0): what a caller works out from the current
    // culture stays true while it stays, without comparing the culture's name.
    static uint64_t CurrentGeneration();
    // By name, ignoring case; an unknown name logs a warning and keeps the current culture.
    static bool SetCurrentCulture(std::string_view name);
    // The culture of that name (case ignored), or nullptr when the table has none.
    static const CultureInfo* Find(std::string_view name);
    // The first specific (region) culture of the table whose region's ISO currency code is this
    // one (compared exactly, as store codes are upper case), or nullptr.
    static const CultureInfo* FindByCurrency(std::string_view isoCurrencySymbol);
    // Every culture of the table, the invariant one first.
    static const std::vector<const CultureInfo*>& All();

  private:
    std::string name_;
    std::string isoCurrencySymbol_;
    NumberFormatInfo numberFormat_;
};

}  // namespace platform
