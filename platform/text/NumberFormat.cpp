/*
 * Turns integers, floats and doubles into text by culture-aware formats and reads such text back.
 * When writing, a value becomes decimal digits plus a scale in a NumberBuffer, and then
 * NumberToString applies a standard letter format or NumberToStringFormat walks a custom pattern;
 * plain, D and X integer texts skip the buffer. When reading, ParseNumber fills the same kind of
 * buffer and ParseSigned or ParseBinaryFloat makes the value from it, while hexadecimal input goes
 * through ParseHex. Formatting rounds and scales the buffer in place, so one buffer serves one
 * text. Of the public functions at the end, the Parse ones throw on bad input and the TryParse
 * ones return false.
 */
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/text/NumberBuffer.h"

namespace platform {
namespace detail {
namespace {

// Significant digits kept for shortest and custom texts, by type.
constexpr int kDoubleRoundTripDigits = 17;
// Also the limit for plain notation of shortest texts: as a float, 1E8 has scale 9 and prints as
// 100000000, while 1E9 has scale 10 and prints as 1E+09.
constexpr int kSingleRoundTripDigits = 9;
// Custom formats start from fewer digits than a round trip needs, so binary noise drops out: 0.1 +
// 0.2 is 0.30000000000000004, and at 15 digits its buffer holds just "3".
constexpr int kDoubleCustomDigits = 15;
constexpr int kSingleCustomDigits = 7;
constexpr int kDefaultExponentDigits = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// ASCII only: the blank and the control characters from tab to carriage return. A non-breaking
// space does not count as white.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::string_view kPerMille = "\u2030";

// An empty prefix never matches. The parse loops rely on that, since an empty culture symbol would
// otherwise match without moving forward. `at` must not lie beyond the end of the text, because
// the subtraction is unsigned.
bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
    return !prefix.empty() && text.size() - at >= prefix.size() &&
           text.compare(at, prefix.size(), prefix) == 0;
}

// Rounds the buffer to `pos` digits. Floating-point digits were generated
// correctly rounded already, so they are only cut; the others round half up.
void RoundNumber(NumberBuffer& number, int pos, bool isCorrectlyRounded) {
    // i walks to the rounding position, then back over nines that a carry turns to zero, or over
    // trailing zeros; the digits below i are kept. "1996" at pos 3 drops the 6, walks back over
    // both nines and becomes "2" with the same scale. A negative pos leaves i at 0, so the value
    // turns into zero.
    std::string& dig = number.digits;
    int i = 0;
    const int count = static_cast<int>(dig.size());
    while (i < pos && i < count) ++i;
    if (i == pos && i < count && !isCorrectlyRounded && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') --i;
        if (i > 0) {
            ++dig[i - 1];
        } else {
            // There is no digit left to carry into: 0.999 rounded to two digits becomes "1" with
            // scale 1. With pos 0 the same step turns 0.6 into 1.
            ++number.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') --i;
    }
    if (i == 0) {
        // Only binary floating point has a negative zero.
        if (number.kind != NumberKind::FloatingPoint) number.negative = false;
        // A scale left over from the lost digits would make FormatGeneral write zeros or an
        // exponent for a plain zero.
        number.scale = 0;
    }
    dig.resize(static_cast<size_t>(i));
}

// Hands out the digits in order and then zeros without end, so the writers can fill places beyond
// the stored precision without checking a length. It refers to the buffer's string, which must
// outlive it and stay unchanged meanwhile.
class DigitReader {
  public:
    explicit DigitReader(const std::string& digits) : digits_(digits) {}
    char Next() { return pos_ < digits_.size() ? digits_[pos_++] : '0'; }
    bool HasMore() const { return pos_ < digits_.size(); }

  private:
    const std::string& digits_;
    size_t pos_ = 0;
};

// Builds the text backwards, because groups are counted from the decimal point. Sizes apply from
// right to left and the last one repeats: {3} gives 1,234,567 and {3, 2} gives 12,34,567. A later
// size of 0 ends the grouping, and the remaining digits stay together.
std::string GroupDigits(const std::string& integral, const std::vector<int>& sizes,
                        const std::string& separator) {
    if (sizes.empty() || separator.empty() || sizes[0] <= 0) return integral;
    // The whole result is reversed at the end, so a separator of several bytes goes in reversed to
    // come out in the right order.
    std::string reversedSeparator(separator.rbegin(), separator.rend());
    std::string out;
    size_t index = 0;
    int size = sizes[0];
    int count = 0;
    for (size_t i = integral.size(); i-- > 0;) {
        out.push_back(integral[i]);
        ++count;
        if (size > 0 && count == size && i > 0) {
            out += reversedSeparator;
            count = 0;
            if (index + 1 < sizes.size()) size = sizes[++index];
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Writes plain notation with exactly maxDigits decimals and no sign. It does not round: further
// digits are left out, so the caller has to round the buffer first. A null groupSizes means no
// grouping, which is how F differs from N.
void FormatFixed(std::string& sb, const NumberBuffer& number, int maxDigits,
                 const std::vector<int>* groupSizes, const std::string& decimalSeparator,
                 const std::string& groupSeparator) {
    int digPos = number.scale;
    DigitReader dig(number.digits);
    if (digPos > 0) {
        std::string integral;
        for (int k = 0; k < digPos; ++k) integral.push_back(dig.Next());
        sb += groupSizes != nullptr ? GroupDigits(integral, *groupSizes, groupSeparator) : integral;
    } else {
        sb.push_back('0');
    }
    if (maxDigits > 0) {
        sb += decimalSeparator;
        // A negative scale stands for zeros between the point and the first digit, and they use up
        // decimals: "5" with scale -2 and three decimals takes two zeros and then the 5, giving
        // 0.005. The minimum keeps the zeros within the requested decimals.
        if (digPos < 0) {
            const int zeroes = std::min(-digPos, maxDigits);
            sb.append(static_cast<size_t>(zeroes), '0');
            maxDigits -= zeroes;
        }
        while (maxDigits-- > 0) sb.push_back(dig.Next());
    }
}

// A negative exponent gets its sign in every case, a positive or zero one only when asked.
// minDigits pads with zeros and never cuts: 5 with a minimum of three gives E+005.
void FormatExponent(std::string& sb, const NumberFormatInfo& info, int value, char expChar, int minDigits,
                    bool positiveSign) {
    sb.push_back(expChar);
    if (value < 0) {
        sb += info.negativeSign;
        value = -value;
    } else if (positiveSign) {
        sb += info.positiveSign;
    }
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        sb.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    sb += digits;
}

// maxDigits includes the digit before the separator, so NumberToString passes the precision plus
// one. 1234.5 with E2 is rounded to "123" at scale 4 and comes out as 1.23E+003.
void FormatScientific(std::string& sb, const NumberBuffer& number, int maxDigits,
                      const NumberFormatInfo& info, char expChar) {
    DigitReader dig(number.digits);
    sb.push_back(dig.Next());
    if (maxDigits != 1) sb += info.numberDecimalSeparator;
    while (--maxDigits > 0) sb.push_back(dig.Next());
    // The buffer means 0.d1d2..., while the text has one digit before the separator, hence the
    // minus one. Zero has scale 0 and would otherwise show the exponent -1.
    const int exponent = number.digits.empty() ? 0 : number.scale - 1;
    FormatExponent(sb, info, exponent, expChar, 3, true);
}

void FormatGeneral(std::string& sb, const NumberBuffer& number, int maxDigits, const NumberFormatInfo& info,
                   char expChar, bool suppressScientific) {
    int digPos = number.scale;
    bool scientific = false;
    // Scientific notation starts when the integer part is longer than maxDigits or more than three
    // zeros follow the point: 0.0001 has scale -3 and stays plain, 0.00001 has scale -4 and
    // becomes 1E-05.
    if (!suppressScientific && (digPos > maxDigits || digPos < -3)) {
        digPos = 1;
        scientific = true;
    }
    DigitReader dig(number.digits);
    if (digPos > 0) {
        do {
            sb.push_back(dig.Next());
        } while (--digPos > 0);
    } else {
        sb.push_back('0');
    }
    // The separator is written only when something follows it. With suppressScientific, a buffer
    // without digits but with scale -2 still gives 0.00.
    if (dig.HasMore() || digPos < 0) {
        sb += info.numberDecimalSeparator;
        while (digPos < 0) {
            sb.push_back('0');
            ++digPos;
        }
        while (dig.HasMore()) sb.push_back(dig.Next());
    }
    if (scientific) FormatExponent(sb, info, number.scale - 1, expChar, 2, true);
}

// Pattern letters: '#' the number, '-' the negative sign, '$' the currency
// symbol, '%' the percent symbol.
constexpr const char* kNegativeNumberPatterns[] = {"(#)", "-#", "- #", "#-", "# -"};
constexpr const char* kPositiveCurrencyPatterns[] = {"$#", "#$", "$ #", "# $"};
constexpr const char* kNegativeCurrencyPatterns[] = {"($#)", "-$#",  "$-#",   "$#-",   "(#$)", "-#$",
                                                     "#-$",  "#$-",  "-# $",  "-$ #",  "# $-", "$ #-",
                                                     "$ -#", "#- $", "($ #)", "(# $)", "$- #"};
constexpr const char* kPositivePercentPatterns[] = {"# %", "#%", "%#", "% #"};
constexpr const char* kNegativePercentPatterns[] = {"-# %", "-#%",  "-%#",  "%-#",  "%#-",  "#-%",
                                                    "#%-",  "-% #", "# %-", "% #-", "% -#", "#- %"};

// An index outside the table falls back to the first pattern instead of reading past the end.
template <size_t N>
const char* PickPattern(const char* const (&patterns)[N], int index) {
    return patterns[index >= 0 && static_cast<size_t>(index) < N ? index : 0];
}

// The number goes in without a sign, so the pattern alone decides how a negative value looks:
// "(#)" turns -5 into (5.00) with two decimals. Characters other than the four letters, such as
// blanks and parentheses, are copied.
void ApplyPattern(std::string& sb, const char* pattern, const NumberBuffer& number, int maxDigits,
                  const NumberFormatInfo& info, const std::vector<int>& groups,
                  const std::string& decimalSeparator, const std::string& groupSeparator) {
    for (const char* p = pattern; *p != '\0'; ++p) {
        switch (*p) {
            case '#':
                FormatFixed(sb, number, maxDigits, &groups, decimalSeparator, groupSeparator);
                break;
            case '-':
                sb += info.negativeSign;
                break;
            case '$':
                sb += info.currencySymbol;
                break;
            case '%':
                sb += info.percentSymbol;
                break;
            default:
                sb.push_back(*p);
        }
    }
}

// Start of the given ';'-separated section, or 0 when there is none.
size_t FindSection(std::string_view format, int section) {
    // NumberToStringFormat uses section 0 for positive, 1 for negative and 2 for zero values.
    // Quoted and escaped semicolons do not separate. An empty section counts as absent: in "0;;z"
    // section 1 gives 0, so a negative value uses the first section, and section 2 gives the
    // position of the z.
    if (section == 0) return 0;
    size_t src = 0;
    while (true) {
        if (src >= format.size()) return 0;
        const char ch = format[src++];
        switch (ch) {
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) ++src;
                break;
            case ';':
                if (--section != 0) break;
                if (src < format.size() && format[src] != ';') return src;
                return 0;
            default:
                break;
        }
    }
}

// Digits of a finite binary float. mode 'S' shortest, 'P' `count`
// significant digits, 'F' `count` decimals.
template <class T>
NumberBuffer FloatDigits(T value, char mode, int count) {
    // std::to_chars does the decimal conversion, independent of the C locale, and its text is then
    // taken apart into digits and scale. Mode 'F' counts decimals, so a small value can lose all
    // its digits: 0.001 with two decimals gives "0.00" and an empty buffer.
    NumberBuffer number;
    number.kind = NumberKind::FloatingPoint;
    number.negative = std::signbit(value);
    // Zero leaves without digits but keeps its sign, which is why -0.0 can print as -0.
    if (value == 0) return number;
    const T magnitude = std::fabs(value);
    // Fixed notation is the longest case: the largest double has 309 integer digits, and a format
    // letter asks for at most 99 decimals, plus two for percent.
    char buffer[1200];
    std::to_chars_result result{};
    if (mode == 'S') {
        result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific);
    } else if (mode == 'P') {
        result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific,
                               count - 1);
    } else {
        result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::fixed, count);
    }
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    std::string digits;
    int integralLength = 0;
    if (mode == 'F') {
        const size_t point = text.find('.');
        integralLength = static_cast<int>(point == std::string_view::npos ? text.size() : point);
        for (char c : text) {
            if (IsDigit(c)) digits.push_back(c);
        }
    } else {
        const size_t e = text.find('e');
        for (char c : text.substr(0, e)) {
            if (IsDigit(c)) digits.push_back(c);
        }
        int exponent = 0;
        std::string_view exponentText = text.substr(e + 1);
        // std::from_chars accepts no leading plus, but std::to_chars writes one. "1.25e+02" gives
        // exponent 2 and so three integer digits: "125" with scale 3.
        if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
        integralLength = exponent + 1;
    }
    // The buffer wants a non-zero first digit, and each leading zero removed lowers the scale:
    // "0.050" has the digits "0050" and one integer digit; two zeros go, and "5" with scale -1
    // remains, which is 0.05.
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    number.scale = digits.empty() ? 0 : integralLength - static_cast<int>(lead);
    number.digits = std::move(digits);
    return number;
}

template <class T>
std::string FormatBinaryFloat(T value, std::string_view format, const CultureInfo& culture,
                              int roundTripDigits, int customDigits) {
    const NumberFormatInfo& info = culture.NumberFormat();
    if (std::isnan(value)) return info.nanSymbol;
    if (std::isinf(value)) return value > 0 ? info.positiveInfinitySymbol : info.negativeInfinitySymbol;

    int precision = -1;
    const char fmt = ParseFormatLetter(format, precision);
    if (fmt == '\0') {
        NumberBuffer number = FloatDigits(value, 'P', customDigits);
        return NumberToStringFormat(number, format, info);
    }
    NumberBuffer number;
    // The default precision is filled in here for FloatDigits, while maxDigits stays -1 and
    // NumberToString fills in the default once more. Both must pick the same one, or the text
    // would be padded with zeros or cut without rounding.
    int maxDigits = precision;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so one case serves both. fmt
    // itself keeps its case for the exponent letter.
    switch (fmt | 0x20) {
        case 'c':
            number = FloatDigits(value, 'F', precision < 0 ? info.currencyDecimalDigits : precision);
            break;
        case 'e':
            number = FloatDigits(value, 'P', (precision < 0 ? kDefaultExponentDigits : precision) + 1);
            break;
        case 'f':
        case 'n':
            number = FloatDigits(value, 'F', precision < 0 ? info.numberDecimalDigits : precision);
            break;
        case 'g':
            // G0 means the same as G without a precision.
            if (precision == 0) precision = -1;
            number = precision < 0 ? FloatDigits(value, 'S', 0) : FloatDigits(value, 'P', precision);
            break;
        case 'p':
            // NumberToString multiplies by 100 afterwards, so two more decimals are needed now:
            // 0.256 with P0 is generated as 0.26 and shows as 26 percent. Later would be too late,
            // as RoundNumber only cuts floating-point digits.
            number = FloatDigits(value, 'F', (precision < 0 ? info.percentDecimalDigits : precision) + 2);
            break;
        case 'r':
            // Digits after the letter are ignored: R5 writes the same text as R.
            precision = -1;
            number = FloatDigits(value, 'S', 0);
            break;
        default:
            ThrowBadFormat();
    }
    // Shortest texts stay in plain notation up to the round-trip digit count, so 60 reads "60", not "6E+01".
    const char lower = static_cast<char>(fmt | 0x20);
    if (precision == -1 && (lower == 'g' || lower == 'r')) {
        // As a double, 1E16 has scale 17 and prints in full, while 1E17 has scale 18 and turns
        // into 1E+17. The digit count takes part in the maximum so that NumberToString does not
        // cut a shortest text.
        maxDigits = std::max(static_cast<int>(number.digits.size()), roundTripDigits);
    }
    return NumberToString(number, fmt, maxDigits, info);
}

}  // namespace

[[noreturn]] void ThrowBadFormat() {
    throw FormatException("The number format is not valid.");
}
[[noreturn]] void ThrowBadInput() {
    throw FormatException("Input string was not in a correct format.");
}

// A letter followed by anything but one or two digits makes a custom format: F2 gives precision 2,
// while F100 and 0.00 return '\0'. The letter's meaning is not checked here; a lone Q is returned
// and the caller's switch throws.
char ParseFormatLetter(std::string_view format, int& precision) {
    precision = -1;
    if (format.empty()) return 'G';
    const char c = format[0];
    if (IsAsciiLetter(c)) {
        if (format.size() == 1) return c;
        if (format.size() == 2 && IsDigit(format[1])) {
            precision = format[1] - '0';
            return c;
        }
        if (format.size() == 3 && IsDigit(format[1]) && IsDigit(format[2])) {
            precision = (format[1] - '0') * 10 + (format[2] - '0');
            return c;
        }
    }
    return '\0';
}

// Rounds the buffer, then writes it in the layout of the letter. A maxDigits of -1 means that the
// format named no precision. For fixed layouts the digits kept are the scale plus the decimals:
// the Decimal 12.345 with F2 has scale 2, keeps 4 digits and, rounded half up, gives 12.35.
std::string NumberToString(NumberBuffer& number, char fmt, int maxDigits, const NumberFormatInfo& info) {
    const bool isCorrectlyRounded = number.kind == NumberKind::FloatingPoint;
    std::string sb;
    switch (fmt) {
        case 'C':
        case 'c': {
            if (maxDigits < 0) maxDigits = info.currencyDecimalDigits;
            RoundNumber(number, number.scale + maxDigits, isCorrectlyRounded);
            const char* pattern = number.negative
                                      ? PickPattern(kNegativeCurrencyPatterns, info.currencyNegativePattern)
                                      : PickPattern(kPositiveCurrencyPatterns, info.currencyPositivePattern);
            ApplyPattern(sb, pattern, number, maxDigits, info, info.currencyGroupSizes,
                         info.currencyDecimalSeparator, info.currencyGroupSeparator);
            return sb;
        }
        case 'F':
        case 'f':
            if (maxDigits < 0) maxDigits = info.numberDecimalDigits;
            RoundNumber(number, number.scale + maxDigits, isCorrectlyRounded);
            // The sign has to be read after rounding, which clears it for integers and Decimals
            // that became zero: -0.001 with F2 gives 0.00 as a Decimal and -0.00 as a double.
            if (number.negative) sb += info.negativeSign;
            FormatFixed(sb, number, maxDigits, nullptr, info.numberDecimalSeparator,
                        info.numberGroupSeparator);
            return sb;
        case 'N':
        case 'n': {
            if (maxDigits < 0) maxDigits = info.numberDecimalDigits;
            RoundNumber(number, number.scale + maxDigits, isCorrectlyRounded);
            const char* pattern =
                number.negative ? PickPattern(kNegativeNumberPatterns, info.numberNegativePattern) : "#";
            ApplyPattern(sb, pattern, number, maxDigits, info, info.numberGroupSizes,
                         info.numberDecimalSeparator, info.numberGroupSeparator);
            return sb;
        }
        case 'E':
        case 'e':
            if (maxDigits < 0) maxDigits = kDefaultExponentDigits;
            ++maxDigits;
            RoundNumber(number, maxDigits, isCorrectlyRounded);
            if (number.negative) sb += info.negativeSign;
            FormatScientific(sb, number, maxDigits, info, fmt);
            return sb;
        case 'P':
        case 'p': {
            if (maxDigits < 0) maxDigits = info.percentDecimalDigits;
            // Raising the scale by two multiplies by 100. It has to come before rounding: the
            // Decimal 0.125 with P1 becomes 12.5 and keeps its three digits.
            number.scale += 2;
            RoundNumber(number, number.scale + maxDigits, isCorrectlyRounded);
            const char* pattern = number.negative
                                      ? PickPattern(kNegativePercentPatterns, info.percentNegativePattern)
                                      : PickPattern(kPositivePercentPatterns, info.percentPositivePattern);
            ApplyPattern(sb, pattern, number, maxDigits, info, info.percentGroupSizes,
                         info.percentDecimalSeparator, info.percentGroupSeparator);
            return sb;
        }
        case 'R':
        case 'r':
            // R has a meaning for binary floating point only. The next line shifts R to G and r to
            // g, so the exponent letter keeps its case.
            if (number.kind != NumberKind::FloatingPoint) ThrowBadFormat();
            fmt = static_cast<char>(fmt - ('R' - 'G'));
            [[fallthrough]];
        case 'G':
        case 'g': {
            const char expChar = fmt == 'G' ? 'E' : 'e';
            if (maxDigits < 1) {
                if (number.kind == NumberKind::Decimal && maxDigits == -1) {
                    // A Decimal without precision keeps the trailing zeros of its scale and never goes
                    // scientific.
                    if (number.negative && !number.digits.empty()) sb += info.negativeSign;
                    // RoundNumber is skipped because it would strip trailing zeros: "150" with
                    // scale 1 gives 1.50 here.
                    FormatGeneral(sb, number, maxDigits, info, expChar, true);
                    return sb;
                }
                maxDigits = static_cast<int>(number.digits.size());
            }
            RoundNumber(number, maxDigits, isCorrectlyRounded);
            if (number.negative) sb += info.negativeSign;
            FormatGeneral(sb, number, maxDigits, info, expChar, false);
            return sb;
        }
        default:
            ThrowBadFormat();
    }
}

// Works in two passes over one section. The first counts placeholders and collects the scaling, so
// the value can be rounded to the places the pattern offers; the second copies literals and fills
// the placeholders. Both must treat quotes, escapes and exponents alike, or the counts would no
// longer fit the digits written.
std::string NumberToStringFormat(NumberBuffer& number, std::string_view format,
                                 const NumberFormatInfo& info) {
    const size_t length = format.size();
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;
    size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    size_t src = 0;

    // Runs again only when a non-zero value rounds to nothing and the zero section is a different
    // one: 0.001 with "0.00;-0.00;none" loses its digit in the first section and restarts with
    // "none". The counters are reset for that reason, and the empty buffer ends the second turn.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        src = section;
        while (src < length) {
            const char ch = format[src++];
            if (ch == ';') break;
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // firstDigit is the number of placeholders before the first 0, lastDigit the
                    // number up to and including the last 0. Places between them show a digit even
                    // where the pattern has #.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a placeholder and before the point. Commas in a
                    // row share one position and are counted together; a comma at a new position
                    // shows that the earlier one stood between placeholders, which asks for
                    // grouping.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < length && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < length) ++src;
                    break;
                case 'E':
                case 'e':
                    // Only E0, E+0 and E-0 make a pattern scientific. The zeros are skipped here
                    // because they set the width of the exponent and must not count as
                    // placeholders.
                    if ((src < length && format[src] == '0') ||
                        (src + 1 < length && (format[src] == '+' || format[src] == '-') &&
                         format[src + 1] == '0')) {
                        while (++src < length && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    if (StartsWith(format, src - 1, kPerMille)) {
                        scaleAdjust += 3;
                        src += kPerMille.size() - 1;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the decimal point divide by 1000 each.
            if (thousandPos == decimalPos) {
                // 1234567 with "0,," has both commas at the point, so the scale drops by 6 from 7
                // to 1 and the text is 1. In "#,##0" the comma sits at position 1 and the point at
                // 4, so it asks for grouping instead.
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            // A scientific pattern shows one digit per placeholder, any other the whole integer
            // part plus its decimal placeholders. 2.345 with "0.##" has scale 1, three
            // placeholders and the point after one, so 3 digits stay and the result is 2.35.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            // Passing false rounds floating-point digits half up too: they were generated for a
            // fixed count of significant digits, not for the places of this pattern.
            RoundNumber(number, pos, false);
            if (number.digits.empty()) {
                const size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            if (number.kind != NumberKind::FloatingPoint) number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // Both become distances from the point, positive to its left and negative to its right:
    // "#,##0.0#" has its point after 4 placeholders, so firstDigit goes from 3 to 1 and lastDigit
    // from 5 to -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit: 1 for the units, 0 and below for decimals. adjust
        // is the surplus of integer digits over placeholders: 1234.5 with "0.0" gives 3, and 5
        // with "000" gives -2, two places to pad or leave out.
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        adjust = number.scale - decimalPos;
    }
    src = section;

    // Positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> thousandsSepPos;
    int thousandsSepCtr = -1;
    if (thousandSeps && !info.numberGroupSeparator.empty()) {
        const std::vector<int>& groupDigits = info.numberGroupSizes;
        size_t groupSizeIndex = 0;
        int groupTotalSizeCount = groupDigits.empty() ? 0 : groupDigits[0];
        int groupSize = groupTotalSizeCount;
        // The integer digits to print are the value's own, or the forced zeros if those are more.
        // For 1234567 in groups of three the list becomes 3 and 6, and the counter ends on the
        // last entry because output starts from the left.
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        while (numDigits > groupTotalSizeCount) {
            // A size of 0 would not raise the total, and the loop would not end.
            if (groupSize == 0) break;
            thousandsSepPos.push_back(groupTotalSizeCount);
            ++thousandsSepCtr;
            if (groupSizeIndex + 1 < groupDigits.size()) groupSize = groupDigits[++groupSizeIndex];
            groupTotalSizeCount += groupSize;
        }
    }

    std::string sb;
    // Only the first section gets an automatic sign. A negative section writes its own: "00;(00)"
    // prints -5 as (05).
    if (number.negative && section == 0) sb += info.negativeSign;
    const size_t signLength = sb.size();
    bool digitWritten = false;

    const std::string& dig = number.digits;
    size_t cur = 0;
    bool decimalWritten = false;
    // Runs after a digit is written and before digPos moves on, so the separator follows the first
    // digit above a group border.
    auto maybeSeparator = [&] {
        if (thousandSeps && digPos > 1 && thousandsSepCtr >= 0 &&
            digPos == thousandsSepPos[thousandsSepCtr] + 1) {
            sb += info.numberGroupSeparator;
            --thousandsSepCtr;
        }
    };
    while (src < length) {
        char ch = format[src++];
        if (ch == ';') break;
        // 1234.5 with "0.0" writes 123 here and leaves the 4 to the placeholder itself. The point
        // is included for patterns such as ".00", which have no integer placeholder: 12.5 gives
        // 12.50.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: they all go before the first placeholder.
            while (adjust > 0) {
                sb.push_back(cur < dig.size() ? dig[cur++] : '0');
                digitWritten = true;
                maybeSeparator();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char out = '\0';
                // The value has no digit as far left as this place. Zeros start at the first 0 of
                // the pattern and nothing is written before it: "#00" prints 5 as 05.
                if (adjust < 0) {
                    ++adjust;
                    out = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Once the stored digits run out, zeros continue up to the last 0 of the
                    // pattern: 2.5 with "0.00#" gives 2.50.
                    out = cur < dig.size() ? dig[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (out != '\0') {
                    sb.push_back(out);
                    digitWritten = true;
                    maybeSeparator();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The separator needs a decimal after it, forced by a 0 or still left over for a
                // #. So "0.##" prints 5 without one.
                if (lastDigit < 0 || (decimalPos < digitCount && cur < dig.size())) {
                    sb += info.numberDecimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                sb += info.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < length && format[src] != ch) sb.push_back(format[src++]);
                if (src < length) ++src;
                break;
            case '\\':
                if (src < length) sb.push_back(format[src++]);
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int minDigits = 0;
                if (scientific) {
                    if (src < length && format[src] == '0') {
                        ++minDigits;
                    } else if (src + 1 < length && format[src] == '+' && format[src + 1] == '0') {
                        positiveSign = true;
                    } else if (src + 1 < length && format[src] == '-' && format[src + 1] == '0') {
                        // "E-0": a sign only for negative exponents.
                    } else {
                        sb.push_back(ch);
                        break;
                    }
                    while (++src < length && format[src] == '0') ++minDigits;
                    if (minDigits > 10) minDigits = 10;
                    // decimalPos digits stand before the point and the exponent covers the rest:
                    // 1234.5 with "0.0E+0" is rounded to "12" at scale 4 and prints 1.2E+3.
                    const int exponent = dig.empty() ? 0 : number.scale - decimalPos;
                    FormatExponent(sb, info, exponent, ch, minDigits, positiveSign);
                    digitWritten = true;
                    // Only the first exponent is filled in; a later E is copied as text.
                    scientific = false;
                } else {
                    sb.push_back(ch);
                    if (src < length) {
                        if (format[src] == '+' || format[src] == '-') sb.push_back(format[src++]);
                        while (src < length && format[src] == '0') sb.push_back(format[src++]);
                    }
                }
                break;
            }
            default:
                if (StartsWith(format, src - 1, kPerMille)) {
                    sb += info.perMilleSymbol;
                    src += kPerMille.size() - 1;
                } else {
                    sb.push_back(ch);
                }
                break;
        }
    }
    // A sign with no digit after it is never written: -0 (or a negative value
    // that rounds to nothing) through "#" or "#.##%" gives "" and "%", not "-".
    if (signLength != 0 && !digitWritten) sb.erase(0, signLength);
    return sb;
}

// Reads leading marks, digits, exponent and trailing marks in turn, and returns true only if there
// was a digit and the whole text was used up. The buffer is changed on failure too, and a text of
// zeros can leave a scale other than 0, so callers have to recognize zero by its empty digits.
bool ParseNumber(std::string_view s, NumberStyles styles, const NumberFormatInfo& info, size_t maxDigits,
                 NumberBuffer& number) {
    size_t p = 0;
    const size_t n = s.size();
    auto match = [&](const std::string& token) {
        if (StartsWith(s, p, token)) {
            p += token.size();
            return true;
        }
        return false;
    };

    number.negative = false;
    number.scale = 0;
    number.digits.clear();
    number.hasNonZeroTail = false;

    // With the currency symbol allowed, the currency separators come first and
    // the number separators are accepted too until a symbol has been read.
    const bool parsingCurrency = HasStyle(styles, NumberStyles::AllowCurrencySymbol);
    const std::string& decimalSeparator =
        parsingCurrency ? info.currencyDecimalSeparator : info.numberDecimalSeparator;
    const std::string& groupSeparator =
        parsingCurrency ? info.currencyGroupSeparator : info.numberGroupSeparator;
    bool currencyAllowed = parsingCurrency && !info.currencySymbol.empty();
    bool currencySeen = false;
    bool signSeen = false;
    bool parentheses = false;
    // Leading white, sign, "(" and currency symbol in any order, each once; no
    // white between a sign and the digits ("- 5") unless a currency symbol
    // came too ("-$ 5") or the culture writes its negative numbers "- n".
    while (p < n) {
        if (IsWhite(s[p]) && HasStyle(styles, NumberStyles::AllowLeadingWhite) &&
            !(signSeen && !currencySeen && info.numberNegativePattern != 2)) {
            ++p;
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowLeadingSign) &&
                   match(info.positiveSign)) {
            signSeen = true;
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowLeadingSign) &&
                   match(info.negativeSign)) {
            signSeen = true;
            number.negative = true;
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowParentheses) && s[p] == '(') {
            ++p;
            parentheses = true;
            // The parenthesis counts as the sign, so "(5)" reads as -5 and "(-5)" is refused.
            signSeen = true;
            number.negative = true;
        } else if (currencyAllowed && match(info.currencySymbol)) {
            currencyAllowed = false;
            currencySeen = true;
        } else {
            break;
        }
    }

    bool digitsSeen = false;
    bool nonZeroSeen = false;
    bool decimalSeen = false;
    // Group separators are skipped without checking group sizes, but only after a digit and before
    // the point: "1,23" reads as 123, while ",123" fails.
    while (p < n) {
        const char c = s[p];
        if (IsDigit(c)) {
            digitsSeen = true;
            // Leading zeros are not stored; after the point each one lowers the scale, so "0.005"
            // ends as "5" with scale -2. From the first other digit on, integer digits raise the
            // scale even beyond maxDigits, which keeps the magnitude right when digits are
            // dropped.
            if (c != '0' || nonZeroSeen) {
                if (number.digits.size() < maxDigits) {
                    number.digits.push_back(c);
                } else if (c != '0') {
                    number.hasNonZeroTail = true;
                }
                if (!decimalSeen) ++number.scale;
                nonZeroSeen = true;
            } else if (decimalSeen) {
                --number.scale;
            }
            ++p;
        } else if (HasStyle(styles, NumberStyles::AllowDecimalPoint) && !decimalSeen &&
                   (match(decimalSeparator) ||
                    (parsingCurrency && !currencySeen && match(info.numberDecimalSeparator)))) {
            decimalSeen = true;
        } else if (HasStyle(styles, NumberStyles::AllowThousands) && digitsSeen && !decimalSeen &&
                   (match(groupSeparator) ||
                    (parsingCurrency && !currencySeen && match(info.numberGroupSeparator)))) {
        } else {
            break;
        }
    }
    if (!digitsSeen) return false;

    if (HasStyle(styles, NumberStyles::AllowExponent) && p < n && (s[p] == 'e' || s[p] == 'E')) {
        // An E without digits after it is given back. It then fails the text unless it begins an
        // allowed currency symbol, as in "5EUR" where that is the symbol.
        const size_t saved = p;
        ++p;
        bool negativeExponent = false;
        if (!match(info.positiveSign) && match(info.negativeSign)) negativeExponent = true;
        if (p < n && IsDigit(s[p])) {
            int exponent = 0;
            while (p < n && IsDigit(s[p])) {
                // Past this bound the value is infinite or zero anyway.
                if (exponent < 100000000) exponent = exponent * 10 + (s[p] - '0');
                ++p;
            }
            number.scale += negativeExponent ? -exponent : exponent;
        } else {
            p = saved;
        }
    }

    // Trailing white, sign, ")" and currency symbol (unless one led), in any order.
    while (p < n) {
        if (IsWhite(s[p]) && HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
            ++p;
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowTrailingSign) &&
                   match(info.positiveSign)) {
            signSeen = true;
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowTrailingSign) &&
                   match(info.negativeSign)) {
            signSeen = true;
            number.negative = true;
        } else if (parentheses && s[p] == ')') {
            ++p;
            parentheses = false;
        } else if (currencyAllowed && match(info.currencySymbol)) {
            currencyAllowed = false;
        } else {
            break;
        }
    }
    if (parentheses) return false;
    return p == n;
}

// Sign and magnitude come apart because the magnitude of the lowest int64 does not fit an int64.
// bits is the width of the source type and matters only to X. Other formats than D, X and plain G
// go through the buffer.
std::string FormatInteger(uint64_t magnitude, bool negative, int bits, std::string_view format,
                          const CultureInfo& culture) {
    const NumberFormatInfo& info = culture.NumberFormat();
    int precision = -1;
    const char fmt = ParseFormatLetter(format, precision);
    const char lower = static_cast<char>(fmt | 0x20);
    if ((lower == 'g' && precision < 1) || lower == 'd') {
        std::string digits = std::to_string(magnitude);
        std::string out = negative ? info.negativeSign : std::string();
        // The precision is a minimum number of digits and leaves the sign out: -7 with D3 gives
        // -007.
        if (precision > static_cast<int>(digits.size())) out.append(precision - digits.size(), '0');
        return out + digits;
    }
    if (lower == 'x') {
        // Negative values show their two's complement in the type's own width: -1 is all ones in
        // 64 bits, and for 8 bits the mask leaves ff. 64 bits skip the mask, since shifting by the
        // full width is undefined.
        uint64_t bitsValue = negative ? 0 - magnitude : magnitude;
        if (bits < 64) bitsValue &= (uint64_t{1} << bits) - 1;
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), bitsValue, 16);
        std::string digits(buffer, result.ptr);
        if (fmt == 'X') {
            for (char& c : digits) {
                if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
            }
        }
        std::string out;
        if (precision > static_cast<int>(digits.size())) out.append(precision - digits.size(), '0');
        return out + digits;
    }
    NumberBuffer number;
    number.kind = NumberKind::Integer;
    number.negative = negative;
    if (magnitude != 0) {
        number.digits = std::to_string(magnitude);
        number.scale = static_cast<int>(number.digits.size());
    }
    if (fmt == '\0') return NumberToStringFormat(number, format, info);
    return NumberToString(number, fmt, precision, info);
}

}  // namespace detail

using detail::NumberBuffer;

std::string ToString(double value, std::string_view format, const CultureInfo& culture) {
    return detail::FormatBinaryFloat(value, format, culture, detail::kDoubleRoundTripDigits,
                                     detail::kDoubleCustomDigits);
}

// Shares the template with double but has its own digit counts and conversion. Widened to double
// first, 0.1f would print as 0.10000000149011612.
std::string ToString(float value, std::string_view format, const CultureInfo& culture) {
    return detail::FormatBinaryFloat(value, format, culture, detail::kSingleRoundTripDigits,
                                     detail::kSingleCustomDigits);
}

namespace {

// Keeps malformed text apart from a value out of range, because ParseInt32 and ParseInt64 throw a
// different exception for each. The TryParse functions treat both as failure.
enum class IntegerParse { Ok, Format, Overflow };

// Takes digits only, with white around them where the styles allow it; a sign or a 0x prefix gives
// Format. limit is a mask of ones in the width of the type.
IntegerParse ParseHex(std::string_view s, NumberStyles styles, uint64_t limit, uint64_t& value) {
    size_t begin = 0;
    size_t end = s.size();
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) {
        while (begin < end && detail::IsWhite(s[begin])) ++begin;
    }
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
        while (end > begin && detail::IsWhite(s[end - 1])) --end;
    }
    if (begin == end) return IntegerParse::Format;
    value = 0;
    bool overflow = false;
    for (size_t i = begin; i < end; ++i) {
        const char c = s[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return IntegerParse::Format;
        }
        // The coming shift would push bits out of the type. The loop still goes on, so a wrong
        // character further right reports Format rather than Overflow. Leading zeros do no harm,
        // as they leave the value at 0.
        if (value > (limit >> 4)) overflow = true;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return overflow ? IntegerParse::Overflow : IntegerParse::Ok;
}

// Reads a signed integer of `bits` bits; hexadecimal texts are its two's complement.
IntegerParse ParseSigned(std::string_view s, NumberStyles styles, const CultureInfo& culture, int bits,
                         int64_t& result) {
    const uint64_t maxPositive = (uint64_t{1} << (bits - 1)) - 1;
    if (HasStyle(styles, NumberStyles::AllowHexDigits)) {
        const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
        uint64_t raw = 0;
        const IntegerParse state = ParseHex(s, styles, mask, raw);
        if (state != IntegerParse::Ok) return state;
        // Values above the positive half are negative: for 32 bits, FFFFFFFF minus the mask minus
        // 1 wraps to -1. For 64 bits the mask plus 1 wraps to 0, so the bits stay as they are.
        result = raw > maxPositive ? static_cast<int64_t>(raw - mask - 1) : static_cast<int64_t>(raw);
        return IntegerParse::Ok;
    }
    NumberBuffer number;
    // 64 digits are far more than the 20 an unsigned 64-bit value can have. A non-zero digit cut
    // off is thus a decimal or part of a number that is too large, and both end as Overflow.
    if (!detail::ParseNumber(s, styles, culture.NumberFormat(), 64, number)) return IntegerParse::Format;
    if (number.digits.empty()) {
        result = 0;
        return IntegerParse::Ok;
    }
    // A fraction that is not zero does not fit an integer.
    if (number.scale <= 0 || number.scale > 20 || number.hasNonZeroTail) return IntegerParse::Overflow;
    // "5.00" has the digits "500" and scale 1 and passes; "5.50" stops at its second digit.
    for (size_t i = static_cast<size_t>(number.scale); i < number.digits.size(); ++i) {
        if (number.digits[i] != '0') return IntegerParse::Overflow;
    }
    uint64_t magnitude = 0;
    for (int i = 0; i < number.scale; ++i) {
        // With an exponent the number can reach beyond its stored digits: "5e2" has one digit and
        // scale 3, and the two missing places read as zero, giving 500.
        const uint64_t digit = static_cast<size_t>(i) < number.digits.size() ? number.digits[i] - '0' : 0;
        // Tested before multiplying, because unsigned arithmetic wraps silently. The scale check
        // alone is not enough, as only some numbers of 20 digits fit 64 bits.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return IntegerParse::Overflow;
        magnitude = magnitude * 10 + digit;
    }
    if (number.negative) {
        // The negative side reaches one further: with 32 bits, 2147483648 is accepted after a
        // minus. Negating as unsigned avoids the signed overflow that the lowest 64-bit value
        // would cause.
        if (magnitude > maxPositive + 1) return IntegerParse::Overflow;
        result = static_cast<int64_t>(0 - magnitude);
    } else {
        if (magnitude > maxPositive) return IntegerParse::Overflow;
        result = static_cast<int64_t>(magnitude);
    }
    return IntegerParse::Ok;
}

// Ignores case for ASCII letters only; other bytes must be equal. An empty symbol matches nothing,
// or an empty text could read as infinity or NaN.
bool MatchesSymbol(std::string_view text, const std::string& symbol) {
    if (symbol.empty() || text.size() != symbol.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char a = text[i], b = symbol[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

template <class T>
bool ParseBinaryFloat(std::string_view s, NumberStyles styles, const CultureInfo& culture, T& result) {
    // Tries the text as a number first and then as one of the culture's symbols. result is written
    // only on success.
    const NumberFormatInfo& info = culture.NumberFormat();
    NumberBuffer number;
    // Enough digits to decide every rounding; the sticky tail covers the rest.
    if (detail::ParseNumber(s, styles, info, 800, number)) {
        if (number.digits.empty()) {
            result = number.negative ? -T(0) : T(0);
            return true;
        }
        // Puts the number into one fixed form, because std::from_chars knows no culture: "1,234.5"
        // becomes 0.12345e4. The sign is applied afterwards.
        std::string text = "0." + number.digits;
        // The extra 1 keeps the value just above its kept digits, so a text slightly past the
        // middle between two floats is not rounded as an exact tie.
        if (number.hasNonZeroTail) text.push_back('1');
        text += "e" + std::to_string(number.scale);
        T value{};
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) {
            // std::from_chars stores nothing when out of range, so the scale tells the side:
            // "1e999" gives infinity and "1e-999" gives zero. Neither counts as a failed parse.
            value = number.scale > 0 ? std::numeric_limits<T>::infinity() : T(0);
        }
        result = number.negative ? -value : value;
        return true;
    }
    std::string_view trimmed = s;
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) {
        while (!trimmed.empty() && detail::IsWhite(trimmed.front())) trimmed.remove_prefix(1);
    }
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
        while (!trimmed.empty() && detail::IsWhite(trimmed.back())) trimmed.remove_suffix(1);
    }
    const T infinity = std::numeric_limits<T>::infinity();
    if (MatchesSymbol(trimmed, info.positiveInfinitySymbol) ||
        MatchesSymbol(trimmed, info.positiveSign + info.positiveInfinitySymbol)) {
        result = infinity;
        return true;
    }
    if (MatchesSymbol(trimmed, info.negativeInfinitySymbol) ||
        MatchesSymbol(trimmed, info.negativeSign + info.positiveInfinitySymbol)) {
        result = -infinity;
        return true;
    }
    // A sign before NaN is accepted and dropped.
    if (MatchesSymbol(trimmed, info.nanSymbol) ||
        MatchesSymbol(trimmed, info.positiveSign + info.nanSymbol) ||
        MatchesSymbol(trimmed, info.negativeSign + info.nanSymbol)) {
        result = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    return false;
}

}  // namespace

// The parse works on a local value, so result keeps its old content on failure. The range check
// for 32 bits has been made by then, and the cast loses nothing.
bool TryParseInt32(std::string_view text, int32_t& result, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = 0;
    if (ParseSigned(text, styles, culture, 32, value) != IntegerParse::Ok) return false;
    result = static_cast<int32_t>(value);
    return true;
}

int32_t ParseInt32(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = 0;
    switch (ParseSigned(text, styles, culture, 32, value)) {
        case IntegerParse::Ok:
            return static_cast<int32_t>(value);
        case IntegerParse::Overflow:
            throw OverflowException("Value was either too large or too small for an Int32.");
        case IntegerParse::Format:
            break;
    }
    detail::ThrowBadInput();
}

bool TryParseInt64(std::string_view text, int64_t& result, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = 0;
    if (ParseSigned(text, styles, culture, 64, value) != IntegerParse::Ok) return false;
    result = value;
    return true;
}

int64_t ParseInt64(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = 0;
    switch (ParseSigned(text, styles, culture, 64, value)) {
        case IntegerParse::Ok:
            return value;
        case IntegerParse::Overflow:
            throw OverflowException("Value was either too large or too small for an Int64.");
        case IntegerParse::Format:
            break;
    }
    detail::ThrowBadInput();
}

bool TryParseDouble(std::string_view text, double& result, NumberStyles styles, const CultureInfo& culture) {
    return ParseBinaryFloat(text, styles, culture, result);
}

// Only malformed text throws; a number too large for a double comes back as infinity.
double ParseDouble(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    double value = 0;
    if (!ParseBinaryFloat(text, styles, culture, value)) detail::ThrowBadInput();
    return value;
}

// Reads straight into a float, not through a double, so the text is rounded only once.
bool TryParseSingle(std::string_view text, float& result, NumberStyles styles, const CultureInfo& culture) {
    return ParseBinaryFloat(text, styles, culture, result);
}

float ParseSingle(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    float value = 0;
    if (!ParseBinaryFloat(text, styles, culture, value)) detail::ThrowBadInput();
    return value;
}

}  // namespace platform
