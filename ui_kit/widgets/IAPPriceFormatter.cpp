/*
 * Builds the text of a price label by choosing one path in Build and reporting it in Trace. A
 * store text is split by a regular expression into prefix, number and suffix; the label's font
 * then decides whether that text stands or the number is joined to an ISO code or table symbol.
 * The decimal price is used only when the store text is blank and a code is known. Two constant
 * tables, loaded into hash containers on first use, give the symbol and the side it stands on.
 */
#include "ui_kit/widgets/IAPPriceFormatter.h"

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/StoreService.h"
#include "platform/text/Font.h"
#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Text.h"

namespace {

// Only the letters a to z change; other bytes, those of UTF-8 sequences included, pass through,
// and the result does not depend on the locale.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// ISO code → symbol, in the order the table was written. Several codes share a symbol.
constexpr std::array<std::pair<std::string_view, std::string_view>, 112> kIsoToSymbol{{
    {"USD", "$"},     {"CAD", "CA$"},   {"MXN", "MX$"},  {"BRL", "R$"},   {"ARS", "$"},     {"CLP", "$"},
    {"COP", "$"},     {"PEN", "S/"},    {"UYU", "$U"},   {"CRC", "₡"},    {"GTQ", "Q"},     {"HNL", "L"},
    {"NIO", "C$"},    {"PAB", "B/."},   {"PYG", "₲"},    {"BOB", "Bs"},   {"DOP", "RD$"},   {"JMD", "J$"},
    {"TTD", "TT$"},   {"BZD", "BZ$"},   {"BSD", "B$"},   {"BBD", "Bds$"}, {"XCD", "EC$"},   {"EUR", "€"},
    {"GBP", "£"},     {"CHF", "CHF"},   {"SEK", "kr"},   {"NOK", "kr"},   {"DKK", "kr"},    {"ISK", "kr"},
    {"PLN", "zł"},    {"CZK", "Kč"},    {"HUF", "Ft"},   {"RON", "lei"},  {"BGN", "лв"},    {"RSD", "дин"},
    {"HRK", "kn"},    {"MKD", "ден"},   {"BAM", "KM"},   {"ALL", "L"},    {"MDL", "L"},     {"UAH", "₴"},
    {"BYN", "Br"},    {"RUB", "₽"},     {"TRY", "₺"},    {"GIP", "£"},    {"JPY", "¥"},     {"CNY", "¥"},
    {"KRW", "₩"},     {"TWD", "NT$"},   {"HKD", "HK$"},  {"MOP", "MOP$"}, {"SGD", "S$"},    {"MYR", "RM"},
    {"IDR", "Rp"},    {"THB", "฿"},     {"PHP", "₱"},    {"VND", "₫"},    {"LAK", "₭"},     {"KHR", "៛"},
    {"MMK", "K"},     {"BND", "B$"},    {"INR", "₹"},    {"PKR", "₨"},    {"LKR", "₨"},     {"NPR", "₨"},
    {"BDT", "৳"},     {"MNT", "₮"},     {"KZT", "₸"},    {"UZS", "сўм"},  {"KGS", "сом"},   {"TJS", "SM"},
    {"AZN", "₼"},     {"GEL", "₾"},     {"AMD", "֏"},    {"AFN", "؋"},    {"AUD", "A$"},    {"NZD", "NZ$"},
    {"FJD", "FJ$"},   {"PGK", "K"},     {"ILS", "₪"},    {"ZAR", "R"},    {"NGN", "₦"},     {"GHS", "₵"},
    {"KES", "KSh"},   {"TZS", "TSh"},   {"UGX", "USh"},  {"ETB", "Br"},   {"MZN", "MT"},    {"AOA", "Kz"},
    {"ZMW", "ZK"},    {"BWP", "P"},     {"MUR", "₨"},    {"NAD", "N$"},   {"XOF", "CFA"},   {"XAF", "FCFA"},
    {"EGP", "E£"},    {"AED", "د.إ"},   {"SAR", "﷼"},    {"QAR", "﷼"},    {"OMR", "﷼"},     {"IRR", "﷼"},
    {"YER", "﷼"},     {"KWD", "د.ك"},   {"BHD", "د.ب"},  {"JOD", "د.ا"},  {"LBP", "ل.ل"},   {"IQD", "ع.د"},
    {"MAD", "د.م."},  {"DZD", "د.ج"},   {"TND", "د.ت"},  {"LYD", "ل.د"},
}};

// std::array fills missing initialisers with empty pairs; a lost row must not compile.
static_assert([] {
    for (const auto& [iso, symbol] : kIsoToSymbol) {
        if (iso.size() != 3 || symbol.empty()) return false;
    }
    return true;
}());

// Codes whose symbol follows the number.
constexpr std::array<std::string_view, 23> kSymbolAfterNumber{
    "EUR", "SEK", "NOK", "DKK", "ISK", "PLN", "CZK", "HUF", "RON", "BGN", "RSD", "HRK",
    "MKD", "BAM", "ALL", "MDL", "UAH", "BYN", "RUB", "GEL", "VND", "KZT", "MNT"};

// The tables, built once; keys upper case so lookups ignore case.
struct Tables {
    std::unordered_map<std::string, std::string> isoToSymbol;
    std::unordered_set<std::string> symbolAfterNumber;
    // Built once together with the tables, because every store text that is not blank is matched
    // against it.
    platform::Regex priceNumber{IAPPriceFormatter::PriceNumberPattern, platform::RegexOptions::Compiled};

    Tables() {
        for (const auto& [iso, symbol] : kIsoToSymbol) isoToSymbol.emplace(std::string(iso), std::string(symbol));
        for (std::string_view iso : kSymbolAfterNumber) symbolAfterNumber.emplace(iso);
    }
};

const Tables& TheTables() {
    // Built on the first call, which the language makes thread-safe, and constant afterwards, so
    // the symbol pointers that FindSymbol gives out stay valid until the program ends.
    static const Tables tables;
    return tables;
}

std::string LabelName(const platform::Text* label) {
    return label != nullptr ? label->name() : std::string("<null>");
}

}  // namespace

const std::string* IAPPriceFormatter::FindSymbol(std::string_view iso) {
    const auto& table = TheTables().isoToSymbol;
    auto it = table.find(UpperAscii(iso));
    return it == table.end() ? nullptr : &it->second;
}

bool IAPPriceFormatter::IsSymbolAfterNumber(std::string_view iso) {
    return TheTables().symbolAfterNumber.contains(UpperAscii(iso));
}

std::string IAPPriceFormatter::Format(const IAPPriceMetadata* metadata, const platform::Text* targetText) {
    std::string branch;
    std::string result = Build(metadata, targetText, branch);
    Trace(metadata, targetText, branch, result);
    return result;
}

std::string IAPPriceFormatter::Format(const platform::StoreProduct& product, const platform::Text* targetText) {
    if (!product.hasMetadata) return Format(nullptr, targetText);
    // A local copy in the formatter's own type. It only has to live until Format returns, since
    // the result is a string of its own.
    const IAPPriceMetadata metadata{product.metadata.localizedPriceString, product.metadata.localizedPrice,
                                    product.metadata.isoCurrencyCode};
    return Format(&metadata, targetText);
}

std::string IAPPriceFormatter::Build(const IAPPriceMetadata* metadata, const platform::Text* targetText,
                                     std::string& branch) {
    using platform::Unicode;
    if (metadata == nullptr) {
        branch = "no-metadata";
        return {};
    }
    const std::string& iso = metadata->isoCurrencyCode;
    const bool hasIso = !iso.empty();
    // From here on an absent store text and an empty one are treated alike; only Trace tells them
    // apart.
    const std::string raw = metadata->localizedPriceString.value_or(std::string());

    if (!Unicode::IsNullOrWhiteSpace(raw)) {
        const platform::RegexMatch match = TheTables().priceNumber.Match(raw);
        // A text without a digit, such as a word meaning free, keeps the store's wording with the
        // outer blanks removed, and the font is not asked.
        if (!match.Success()) {
            branch = "unparsable-store-string";
            return Unicode::Trim(raw);
        }
        // The matched run may end in white space: in "4,99 €" it includes the blank, which has to
        // go because Join adds its own. The parts are then the number 4,99, an empty prefix and
        // the suffix €.
        const std::string number = Unicode::Trim(match.Value());
        const std::string prefix = Unicode::Trim(std::string_view(raw).substr(0, match.Index()));
        const std::string suffix = Unicode::Trim(std::string_view(raw).substr(match.Index() + match.Length()));

        if (!prefix.empty() || !suffix.empty()) {
            // With text on both sides the prefix decides; the suffix is then neither tested nor
            // carried into a rebuilt text.
            const bool symbolIsPrefix = !prefix.empty();
            if (CanRender(targetText, symbolIsPrefix ? prefix : suffix)) {
                branch = symbolIsPrefix ? "store-verbatim(prefix)" : "store-verbatim(suffix)";
                return Unicode::Trim(raw);
            }
            // Without a code there is nothing to put in the symbol's place, so the store's text is
            // returned although the font lacks a character.
            if (!hasIso) {
                branch = "font-missing-glyph+no-iso";
                return Unicode::Trim(raw);
            }
            // The code takes the symbol's place on the same side.
            branch = "font-missing-glyph->iso";
            // When the font lacks the sign, "₴99" with UAH becomes "UAH 99", and "4,99 €" with EUR
            // becomes "4,99 EUR".
            return Join(iso, number, symbolIsPrefix);
        }

        if (!hasIso) {
            branch = "no-symbol+no-iso";
            return number;
        }
        branch = "symbol-from-iso-table";
        // A bare 4.99 with EUR gives "4.99 €", or "4.99 EUR" when the font lacks the sign. A code
        // the table does not hold stands for itself in front of the number, as in "XYZ 4.99".
        return Join(ResolveSymbol(iso, targetText, iso), number, IsSymbolBeforeNumber(iso));
    }

    if (hasIso) {
        branch = "built-from-localizedPrice";
        // The decimal's own text serves as the number here; if it reads 4.99, the code USD gives
        // "$4.99".
        const std::string number = metadata->localizedPrice.ToString();
        return Join(ResolveSymbol(iso, targetText, iso), number, IsSymbolBeforeNumber(iso));
    }
    branch = "no-store-string+no-iso";
    return {};
}

std::string IAPPriceFormatter::ResolveSymbol(std::string_view iso, const platform::Text* targetText,
                                             std::string_view fallback) {
    if (!iso.empty()) {
        const std::string* symbol = FindSymbol(iso);
        // A code without a table row and a symbol the font cannot draw both end in the fallback,
        // for which Build passes the code itself.
        if (symbol != nullptr && CanRender(targetText, *symbol)) return *symbol;
    }
    return std::string(fallback);
}

bool IAPPriceFormatter::IsSymbolBeforeNumber(std::string_view iso) {
    // Being in front is the default: it holds for an empty code and for one that neither table
    // knows.
    return iso.empty() || !IsSymbolAfterNumber(iso);
}

std::string IAPPriceFormatter::Join(std::string_view symbol, std::string_view number, bool symbolFirst) {
    // Without a symbol there must be no separating blank either.
    if (symbol.empty()) return std::string(number);
    std::string out;
    if (symbolFirst) {
        out.append(symbol);
        // "CHF 4.99", "лв 4,99", but "$4.99" and "B/.4.99".
        if (platform::Unicode::EndsWithLetter(symbol)) out += ' ';
        out.append(number);
    } else {
        out.append(number);
        // After the number the blank is unconditional, while in front it depends on the symbol's
        // last character.
        out += ' ';
        out.append(symbol);
    }
    return out;
}

bool IAPPriceFormatter::CanRender(const platform::Text* targetText, std::string_view symbol) {
    // Missing information counts as drawable, which keeps the symbol being asked about. The null
    // test has to come first, as the last one reads the label's font.
    if (targetText == nullptr || symbol.empty() || targetText->font().empty()) return true;
    std::shared_ptr<platform::Font> font = platform::FontLibrary::Find(targetText->font());
    // A font nobody registered is one we know nothing of; keep the store's text rather than guess.
    if (!font) return true;
    // Adding characters on demand means that asking can change the font: a dynamic one may gain
    // the glyph during this test.
    return font->HasCharacters(symbol, /*searchFallbacks=*/true, /*tryAddCharacters=*/true);
}

void IAPPriceFormatter::Trace(const IAPPriceMetadata* metadata, const platform::Text* targetText,
                              std::string_view branch, std::string_view result) {
    // Leaving before any string is put together keeps a switched-off trace cheap.
    if (!LogEnabled) return;
    std::string line(LogTag);
    // Build returns the empty text for null metadata, so the result is written as a fixed pair of
    // quotes.
    if (metadata == nullptr) {
        line += " target=" + LabelName(targetText) + " metadata=<null> branch=";
        line.append(branch);
        line += " -> ''";
        platform::Debug::Log(line);
        return;
    }
    const std::string fontName =
        targetText != nullptr && !targetText->font().empty() ? targetText->font() : std::string("<null>");
    // Binding to a const reference keeps the temporary from value_or alive until the function
    // ends.
    const std::string& raw = metadata->localizedPriceString.value_or(std::string());
    // A length of -1 marks an absent store text and 0 an empty one, which would otherwise look the
    // same in the log. The count is in UTF-16 units, so € adds 1 although it takes three bytes in
    // raw.
    const long long rawLength = metadata->localizedPriceString
                                    ? static_cast<long long>(platform::Unicode::Utf16Length(raw))
                                    : -1;
    line += " target=" + LabelName(targetText) + " font=" + fontName + " raw='" + raw +
            "' rawLen=" + std::to_string(rawLength) + " ";
    line += "iso='" + metadata->isoCurrencyCode + "' localizedPrice=" + metadata->localizedPrice.ToString() +
            " branch=";
    line.append(branch);
    line += " -> '";
    line.append(result);
    line += "'";
    platform::Debug::Log(line);
}
