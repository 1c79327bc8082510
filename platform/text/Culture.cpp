/*
 * Builds a fixed table of cultures and keeps track of which culture is current. Each format starts
 * from the defaults of NumberFormatInfo or from one of the shared builders and then changes what
 * differs. Find and FindByCurrency walk the table from All in order, so its order decides which
 * match wins. The current culture is an atomic pointer with a generation counter beside it:
 * readers take the pointer without a lock, and SetCurrentCulture replaces it and then moves the
 * counter, so results cached under an older number can be told apart.
 */
#include "platform/text/Culture.h"

#include <atomic>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

// Folds only A to Z, whatever the process locale, which is enough for names such as "en-US"; other
// bytes must match exactly.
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

// Fields not set here keep the invariant defaults. The patterns differ from those: a negative
// amount is "-$n" rather than "($n)", a percentage "n%" rather than "n %".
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
    // Number, currency and percent each have separators of their own, so the three must change
    // together or one kind would keep the dot.
    f.numberDecimalSeparator = f.currencyDecimalSeparator = f.percentDecimalSeparator = ",";
    f.numberGroupSeparator = f.currencyGroupSeparator = f.percentGroupSeparator = ".";
    f.positiveInfinitySymbol = "\u221E";
    f.negativeInfinitySymbol = "-\u221E";
    f.currencySymbol = std::move(currencySymbol);
    // Applies to money only: vi-VN writes amounts with no decimals, yet its plain numbers keep the
    // default two.
    f.currencyDecimalDigits = currencyDigits;
    f.currencyPositivePattern = 3;
    f.currencyNegativePattern = 8;
    f.percentPositivePattern = 0;
    f.percentNegativePattern = 0;
    return f;
}

// Currency conventions of a culture that writes "n.nn": symbol, digits and the positive and
// negative currency patterns.
NumberFormatInfo DotDecimalCurrency(std::string currencySymbol, int currencyDigits, int positivePattern,
                                    int negativePattern) {
    NumberFormatInfo f = EnUsFormat();
    f.currencySymbol = std::move(currencySymbol);
    f.currencyDecimalDigits = currencyDigits;
    f.currencyPositivePattern = positivePattern;
    f.currencyNegativePattern = negativePattern;
    return f;
}

// A comma-decimal culture whose digit groups are split by a no-break space.
NumberFormatInfo SpaceGroupFormat(std::string currencySymbol, int currencyDigits) {
    NumberFormatInfo f = CommaDecimalFormat(std::move(currencySymbol), currencyDigits);
    f.numberGroupSeparator = f.currencyGroupSeparator = f.percentGroupSeparator = "\u00A0";
    return f;
}

// Built at first use, so code that runs during static initialization in another file can already
// ask for the current culture.
const CultureInfo& EnUs() {
    static const CultureInfo culture("en-US", "USD", EnUsFormat());
    return culture;
}

std::atomic<const CultureInfo*>& CurrentSlot() {
    static std::atomic<const CultureInfo*> current{&EnUs()};
    return current;
}

std::atomic<uint64_t>& GenerationSlot() {
    // Starts at 1, so a caller can use 0 for "nothing worked out yet".
    static std::atomic<uint64_t> generation{1};
    return generation;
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
    // Region cultures of the main store currencies. Lookups by currency take the first culture of
    // this list whose region uses it, so each currency's usual culture comes first.
    static const CultureInfo british("en-GB", "GBP", DotDecimalCurrency("\u00A3", 2, 0, 1));
    static const CultureInfo japanese("ja-JP", "JPY", DotDecimalCurrency("\u00A5", 0, 0, 1));
    static const CultureInfo korean("ko-KR", "KRW", DotDecimalCurrency("\u20A9", 0, 0, 1));
    static const CultureInfo chinese("zh-CN", "CNY", DotDecimalCurrency("\u00A5", 2, 0, 1));
    static const CultureInfo mexican("es-MX", "MXN", DotDecimalCurrency("$", 2, 0, 1));
    static const CultureInfo thai("th-TH", "THB", DotDecimalCurrency("\u0E3F", 2, 0, 1));
    static const CultureInfo indian = [] {
        NumberFormatInfo f = DotDecimalCurrency("\u20B9", 2, 0, 1);
        // Three digits in the lowest group and two in those above: 1234567 reads 12,34,567.
        f.numberGroupSizes = f.currencyGroupSizes = f.percentGroupSizes = {3, 2};
        return CultureInfo("en-IN", "INR", std::move(f));
    }();
    static const CultureInfo brazilian = [] {
        NumberFormatInfo f = CommaDecimalFormat("R$", 2);
        f.currencyPositivePattern = 2;  // "R$ n"
        f.currencyNegativePattern = 9;  // "-R$ n"
        return CultureInfo("pt-BR", "BRL", std::move(f));
    }();
    static const CultureInfo turkish = [] {
        NumberFormatInfo f = CommaDecimalFormat("\u20BA", 2);
        f.currencyPositivePattern = 0;
        f.currencyNegativePattern = 1;
        return CultureInfo("tr-TR", "TRY", std::move(f));
    }();
    static const CultureInfo indonesian = [] {
        NumberFormatInfo f = CommaDecimalFormat("Rp", 2);
        f.currencyPositivePattern = 0;
        f.currencyNegativePattern = 1;
        return CultureInfo("id-ID", "IDR", std::move(f));
    }();
    static const CultureInfo russian("ru-RU", "RUB", SpaceGroupFormat("\u20BD", 2));
    static const CultureInfo polish("pl-PL", "PLN", SpaceGroupFormat("z\u0142", 2));
    static const CultureInfo swedish("sv-SE", "SEK", SpaceGroupFormat("kr", 2));
    // A euro region that writes the sign before the amount ("€ 4,99"); after de-DE, so the euro's
    // usual culture stays German.
    static const CultureInfo dutch = [] {
        NumberFormatInfo f = CommaDecimalFormat("\u20AC", 2);
        f.currencyPositivePattern = 2;   // "€ n"
        f.currencyNegativePattern = 12;  // "€ -n"
        return CultureInfo("nl-NL", "EUR", std::move(f));
    }();
    // Only cultures listed here can be found; a new static above has no effect until its address
    // is added. Place it after the usual culture when it shares a currency, as nl-NL follows
    // de-DE.
    static const std::vector<const CultureInfo*> all{
        &InvariantCulture(), &EnUs(),   &german,   &vietnamese, &british,    &japanese, &korean, &chinese,
        &mexican,            &thai,     &indian,   &brazilian,  &turkish,    &indonesian, &russian, &polish,
        &swedish,            &dutch};
    return all;
}

const CultureInfo* CultureInfo::FindByCurrency(std::string_view isoCurrencySymbol) {
    if (isoCurrencySymbol.empty()) return nullptr;
    for (const CultureInfo* culture : All()) {
        if (!culture->IsInvariant() && culture->IsoCurrencySymbol() == isoCurrencySymbol) return culture;
    }
    return nullptr;
}

// An empty name finds the invariant culture, since that is its name in the table.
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
    // The pointer goes first: a thread that sees the new generation then also sees the new
    // culture. A caller that caches should read the generation before the culture, so that a
    // change in between leaves it with an old number and it works the result out again. Setting
    // the same culture again still moves the counter.
    CurrentSlot().store(&culture, std::memory_order_release);
    GenerationSlot().fetch_add(1, std::memory_order_acq_rel);
}

uint64_t CultureInfo::CurrentGeneration() {
    return GenerationSlot().load(std::memory_order_acquire);
}

bool CultureInfo::SetCurrentCulture(std::string_view name) {
    const CultureInfo* culture = Find(name);
    if (culture == nullptr) {
        Debug::LogWarning("[Culture] Unknown culture '" + std::string(name) + "'; keeping '" +
                          CurrentCulture().Name() + "'");
        // Neither slot was touched, so the generation stands and cached results remain valid.
        return false;
    }
    SetCurrentCulture(*culture);
    return true;
}

}  // namespace platform
